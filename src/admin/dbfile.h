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
// and the error is passed on. Refuses an existing `path`. Temporary files
// that runs killed before their end left for the same name are removed first.
// With `bulkLoad` the file is written without forced writes while `fill`
// runs (the engine then leaves page writes to the system's cache), and,
// unless `keepIndexes`, the indexes that back no constraint are switched off
// meanwhile and built again afterwards (one sorted pass instead of a million
// scattered inserts, which also counts their statistics); forced writes are
// turned back on before the rename. Only for a file nobody else can have
// open yet.
void createNew(const QString &path, const std::function<void(Connection &)> &fill, bool bulkLoad = false,
               bool keepIndexes = false);

// Turns the database's forced (synchronous) writes on or off; a setting
// kept in the file.
void setForcedWrites(const QString &path, bool on);

// The temporary name a new file for `path` is built under (".NAME.<pid>.part"
// beside it), and the removal of such files that runs killed before their
// end left for the same name.
QString temporaryName(const QString &path);
void removeLeftovers(const QString &path);

// Opens an existing database; a clear error when the file is missing.
void openExisting(Connection &db, const QString &path);

}   // namespace DbFile
