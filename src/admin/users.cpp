/*
 * Manages admin users inside the caller's transaction. It creates random passwords with libsodium,
 * looks up logins ignoring case, inserts a user with a hashed password and replaces a stored hash.
 */
#include "users.h"

#include "passwordhash.h"
#include "rowwriter.h"

#include <sodium.h>

namespace AdminUsers {

QString generatePassword(int length)
{
    if (sodium_init() < 0) { throw DbError(QStringLiteral("Нет источника случайных чисел (libsodium).")); }
    // The alphabet leaves out l, o, I, O, 0 and 1, leaving 56 characters. randombytes_uniform
    // picks among them evenly.
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const auto n = static_cast<uint32_t>(sizeof alphabet - 1);
    QString out;
    for (int i = 0; i < length; ++i) { out += QLatin1Char(alphabet[randombytes_uniform(n)]); }
    return out;
}

qint64 findLogin(Connection *db, Transaction *tr, const QString &login)
{
    // Both sides are upper-cased, so "admin" finds "Admin". A missing login returns 0, because
    // scalarOf gives a null value.
    return scalarOf(db, tr, QStringLiteral("select ID from USERS where upper(LOGIN) = ?"), {login.toUpper()}).toLongLong();
}

qint64 addUser(Connection *db, Transaction *tr, const QString &login, const QString &password, int role)
{
    RowWriter w(db, tr, QStringLiteral("USERS"), {QStringLiteral("LOGIN"), QStringLiteral("PASS"), QStringLiteral("ISADMIN")});
    // The role goes into ISADMIN, and the new row's ID comes back through the returning clause.
    return w.insert({login, PasswordHash::hash(password), role});
}

void setPassword(Connection *db, Transaction *tr, qint64 userId, const QString &password)
{
    Statement st(db, tr, QStringLiteral("update USERS set PASS = ? where ID = ?"));
    st.setParam(0, PasswordHash::hash(password));
    st.setParam(1, userId);
    st.execute();
}

}   // namespace AdminUsers
