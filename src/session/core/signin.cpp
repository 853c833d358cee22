/*
 * Signs a user in: attempt reads every USERS row whose login matches without regard to case, then
 * checks the password against each row's stored text in turn, and the first match decides the
 * outcome. A match whose id or role does not fit CurrentUserRec is Unusable; an accepted legacy
 * plain password is replaced by its hash through upgradeStoredPassword before returning.
 */
#include "signin.h"

#include "passwordhash.h"
#include "tdm.h"
#include "writescope.h"

#include <limits>

namespace SignIn {

namespace {

struct UserRow
{
    qint64 id = 0;
    QString login;
    qint64 role = 0;
    QVariant pass;   // null: no password, never signs in
};

int passColumnLength(TDM &dm)
{
    // The declared character length of USERS.PASS, read from the database's own catalogue tables.
    return dm
        .readValue(QStringLiteral("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf join RDB$FIELDS f on "
                                  "f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = 'USERS' and "
                                  "rf.RDB$FIELD_NAME = 'PASS'"))
        .toInt();
}

}   // namespace

Result attempt(TDM &dm, const QString &login, const QString &password)
{
    // A longer text names no user; the server would refuse the parameter.
    if (login.size() > MaxLoginLength) { return {}; }
    QList<UserRow> rows;
    Dataset *q = dm.CustRQuery;
    q->close();
    q->setSelectSql(QStringLiteral("select id,Login,IsAdmin,Pass from Users where Upper(Login) = Upper(:LOGIN)"));
    q->setParam(QStringLiteral("LOGIN"), login);
    // The rows are copied out before any password is checked, and the dataset is closed on both
    // the normal and the throwing path.
    try {
        q->openFresh();
        q->fetchAll();
        for (int r = 0; r < q->rowCount(); ++r) {
            rows.append({q->value(r, 0).toLongLong(), q->value(r, 1).toString(), q->value(r, 2).toLongLong(), q->value(r, 3)});
        }
    } catch (...) {
        q->close();
        throw;
    }
    q->close();

    Result res;
    for (const UserRow &u : rows) {
        // A row without a usable key never signs in.
        if (u.id <= 0 || u.pass.isNull()) { continue; }
        const QString stored = u.pass.toString();
        if (!PasswordHash::verify(password, stored)) { continue; }
        // The id goes into the qint16 CurrentUserRec.ID, so 32767 is the largest accepted; 32768
        // gives Unusable rather than a wrapped number.
        if (u.id > std::numeric_limits<qint16>::max()) {
            res.outcome = Outcome::Unusable;
            res.message = QStringLiteral("Пользователь \"%1\" не может войти в систему: его номер %2 больше 32767. Обратитесь к "
                                         "администратору.")
                              .arg(u.login)
                              .arg(u.id);
            return res;
        }
        // The role goes into the quint8 CurrentUserRec.Role, so only 0 to 255 is accepted.
        if (u.role < 0 || u.role > std::numeric_limits<quint8>::max()) {
            res.outcome = Outcome::Unusable;
            res.message = QStringLiteral("Пользователь \"%1\" не может войти в систему: его роль %2 не входит в пределы 0..255. "
                                         "Обратитесь к администратору.")
                              .arg(u.login)
                              .arg(u.role);
            return res;
        }
        // Reached only after both range checks pass; the upgrade catches its own errors, so
        // acceptance follows whatever it does.
        if (!PasswordHash::isHash(stored)) { upgradeStoredPassword(dm, u.id, password); }
        res.outcome = Outcome::Accepted;
        res.user.ID = static_cast<qint16>(u.id);
        res.user.UserName = u.login;
        res.user.Role = static_cast<quint8>(u.role);
        return res;
    }
    // No row matched: the default outcome Wrong, with an empty message.
    return res;
}

void upgradeStoredPassword(TDM &dm, qint64 id, const QString &password)
{
    try {
        const QString hashed = PasswordHash::hash(password);
        // When USERS.PASS holds fewer characters than the hash text, the plain password stays as
        // stored.
        if (passColumnLength(dm) < hashed.size()) { return; }
        WriteScope scope(dm.CustRWTr);
        scope.execute(QStringLiteral("update USERS set PASS = ? where ID = ?"), {hashed, id});
        scope.commit();
    } catch (...) {
        // The sign-in stands with the password as it is stored; the scope
        // has rolled back what it began.
    }
}

}   // namespace SignIn
