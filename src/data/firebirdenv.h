#pragma once

#include <QString>

// The embedded engine reads its settings from the folder in FIREBIRD and keeps
// its lock files in FIREBIRD_LOCK. Both must be set before the first attach;
// every process that opens the same database must use the same values.
namespace FirebirdEnv {

// Uses `programDir`/firebird when it exists, else the folder laid out by the
// build; variables already set by the caller are kept. Returns the root used.
QString prepare(const QString &programDir);

QString lockFolder();

} // namespace FirebirdEnv
