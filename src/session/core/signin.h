#pragma once

#include "currentuser.h"

#include <QString>

class TDM;

// Checking a login and password against USERS. The login is matched without
// regard to case and goes to the server as a bound parameter; the password is
// checked here against the stored hash (or legacy plain text), never sent.
namespace SignIn {

// The length of USERS.LOGIN: no login is longer.
constexpr int MaxLoginLength = 63;

enum class Outcome {
    Accepted,   // `user` filled
    Wrong,      // no such login or a wrong password
    Unusable,   // the row cannot be held by CurrentUser; `message` says why
};

struct Result
{
    Outcome outcome = Outcome::Wrong;
    CurrentUserRec user;
    QString message;
};

// Database errors (a dropped connection, text the code page cannot hold) reach the caller.
Result attempt(TDM &dm, const QString &login, const QString &password);

// Replaces a legacy plain password of user `id` by its hash when the column
// can hold it. Never throws: the sign-in stands whatever happens here.
void upgradeStoredPassword(TDM &dm, qint64 id, const QString &password);

}   // namespace SignIn
