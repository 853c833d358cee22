#pragma once

#include "fbclient.h"

#include <QString>
#include <functional>

// The database file a command works on.
namespace DbFile {

// Embedded connection settings for a file: SYSDBA with the built-in
// administrator password (the embedded engine does not check it).
ConnectionSettings settingsFor(const QString &path);

// Creates a database at the current schema version under a temporary name
// beside `path`, lets `fill` write into it, and renames it to `path` only
// when everything succeeded; on any failure the temporary file is removed
// and the error is passed on. Refuses an existing `path`.
void createNew(const QString &path, const std::function<void(Connection &)> &fill);

// Opens an existing database; a clear error when the file is missing.
void openExisting(Connection &db, const QString &path);

} // namespace DbFile
