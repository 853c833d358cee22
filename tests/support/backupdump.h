#pragma once

#include "fbclient.h"

#include <QStringList>

// Every row of every table of the program's schema as text, for comparing
// a database with its copy: one line per row, "TABLE|value|value|...", the
// tables by name and each one's rows by its first column, blobs by their
// contents.
namespace BackupDump {

ConnectionSettings fileSettings(const QString &path);
QStringList rows(const ConnectionSettings &where);

}   // namespace BackupDump
