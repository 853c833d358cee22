#pragma once

#include <QString>
#include <QStringList>

// The embedded engine reads its settings from the folder in FIREBIRD and keeps
// its lock files in FIREBIRD_LOCK. Both must be set before the first attach;
// every process that opens the same database must use the same values.
namespace FirebirdEnv {

// Sets FIREBIRD to the engine root and FIREBIRD_LOCK to the lock folder.
// False, with `problem` saying which folder or file is wrong and how, when
// either cannot be used; nothing may be attached then.
bool prepare(const QString &programDir, QString &problem);

// The engine root: the folder named by FIREBIRD when the caller set it, else
// `programDir`/firebird; always by its canonical path (the engine refuses its
// own modules when they are reached through a symbolic link). Empty, with
// `problem` set, when the folder is missing or incomplete.
QString engineRoot(const QString &programDir, QString &problem);
// The files the engine root must hold, relative to it.
QStringList engineFiles();

// Where the lock files go: FIREBIRD_LOCK when set; else "brantel-firebird" in
// $XDG_RUNTIME_DIR when that is the user's private folder; else
// "brantel-firebird-<uid>" in the temporary folder.
QString lockFolder();

// Creates the lock folder when it is missing (mode 0700, one level, never
// through a symbolic link) and checks it with lstat: a real folder owned by
// the user with mode 0700. Another user who made the folder first could
// otherwise plant links there that the engine follows and overwrites. A
// folder the user named in FIREBIRD_LOCK may also belong to root and have
// other permissions (a folder shared on purpose). Empty when the folder can
// be used, else the message to show.
QString checkLockFolder(const QString &path, bool namedByUser);

}   // namespace FirebirdEnv
