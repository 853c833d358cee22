#pragma once

#include "fbclient.h"

#include <QString>

// Users of the program as the tool writes them: passwords only as hashes.
namespace AdminUsers {

// A random password of `length` letters and digits (no look-alike characters),
// from the system's secure random source.
QString generatePassword(int length = 12);

// ID of the user with this login, matched without regard to case; 0 when none.
qint64 findLogin(Connection *db, Transaction *tr, const QString &login);

qint64 addUser(Connection *db, Transaction *tr, const QString &login, const QString &password, int role);

void setPassword(Connection *db, Transaction *tr, qint64 userId, const QString &password);

}   // namespace AdminUsers
