#pragma once

#include <QString>

// Backups in the engine's own format, made and read by the engine's own tool
// gbak (Debian firebird3.0-utils), so that a server's tools read them too.
// A database is a file of this machine (opened by the embedded engine with
// the program's settings, also while the program has it open) or host:path
// on a server (read and written through the server; the backup file itself
// is always on this machine). The password goes to gbak through a pipe
// (-fetch_password stdin): it never appears on a command line or in the
// environment of a process.
namespace DbBackup {

// The gbak program: BRANTEL_GBAK when set, else gbak on the PATH, else /usr/bin/gbak.
QString gbakProgram();

// Writes the backup of `database` to `out`: into a temporary file beside it,
// renamed to `out` only when gbak has finished, so that a failed backup
// leaves an older file of that name as it was. Throws DbError.
void backup(const QString &database, const QString &out, const QString &password);

// Restores the backup `in` as `database`. A file of this machine is restored
// under a temporary name beside it, checked (it opens and holds DB_VER) and
// only then renamed into place; an existing file is replaced only with
// `replace`, and never while a program is attached to it. On a server the
// database must be new (gbak refuses an existing one) and is dropped again
// when the check fails. Returns the DB_VER of the restored database.
// Throws DbError.
QString restore(const QString &in, const QString &database, const QString &password, bool replace);

}   // namespace DbBackup
