// Sign-in against USERS: matching, legacy passwords, rows CurrentUser cannot hold.
#include "passwordhash.h"
#include "signin.h"
#include "testdb.h"

#include <gtest/gtest.h>

namespace {

// Each test builds its own TestDb and adds the users it needs with addUser.
class SignInTest : public ::testing::Test
{
protected:
    void addUser(qint64 id, const QString &login, const QString &stored, int role)
    {
        // The login and the stored password go in as quoted literals, the ID and role as bare
        // numbers.
        db.exec(QStringLiteral("insert into USERS (ID, LOGIN, PASS, ISADMIN) values (%1, %2, %3, %4)")
                    .arg(id)
                    .arg(TDM::quoted(login), TDM::quoted(stored))
                    .arg(role));
    }
    // Reads PASS back so tests can see whether a sign-in rewrote it.
    QString storedPass(qint64 id) { return db.scalar(QStringLiteral("select PASS from USERS where ID = %1").arg(id)).toString(); }
    TestDb db;
};

TEST_F(SignInTest, MatchesLoginWithoutCaseAndPasswordExactly)
{
    // The password holds a quote and the second login does too, so both must reach the query
    // intact.
    addUser(5, QStringLiteral("Мария"), PasswordHash::hash(QStringLiteral("Пароль'1")), 2);
    addUser(6, QStringLiteral("o'brien"), PasswordHash::hash(QStringLiteral("x")), 3);
    addUser(7, QStringLiteral("nopass"), QString(), 1);
    // PASS is set to SQL null here, so the "nopass" case shows that a null column does not match
    // an empty password.
    db.exec(QStringLiteral("update USERS set PASS = null where ID = 7"));
    const struct
    {
        const char *login, *password;
        bool accepted;
        int id;
    } cases[] = {
        {"Мария", "Пароль'1", true, 5},        {"МАРИЯ", "Пароль'1", true, 5}, {"мария", "пароль'1", false, 0},
        {"Мария", "Пароль'1 ", false, 0},      {"Мария", "", false, 0},        {"O'BRIEN", "x", true, 6},
        {"o'brien' or '1'='1", "x", false, 0}, {"nobody", "x", false, 0},      {"nopass", "", false, 0},
    };
    // Login case is ignored ("МАРИЯ" and "O'BRIEN" pass) but password case and a trailing space
    // count; the injected login and "nobody" match no row, and every refusal leaves ID 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.login);
        const SignIn::Result r = SignIn::attempt(db.dm(), QString::fromUtf8(c.login), QString::fromUtf8(c.password));
        EXPECT_EQ(r.outcome == SignIn::Outcome::Accepted, c.accepted);
        EXPECT_EQ(r.user.ID, c.id);
        // Compared ignoring case, since UserName comes back as stored, not as typed.
        if (c.accepted) { EXPECT_EQ(r.user.UserName.toUpper(), QString::fromUtf8(c.login).toUpper()); }
    }
    // The login comes back as stored.
    EXPECT_EQ(SignIn::attempt(db.dm(), QStringLiteral("МАРИЯ"), QStringLiteral("Пароль'1")).user.UserName,
              QStringLiteral("Мария"));
    // Role carries the row's ISADMIN value.
    EXPECT_EQ(SignIn::attempt(db.dm(), QStringLiteral("МАРИЯ"), QStringLiteral("Пароль'1")).user.Role, 2);
}

TEST_F(SignInTest, ALoginLongerThanTheColumnIsNoUserNotAnError)
{
    // A login of exactly MaxLoginLength characters still signs in; one more, or 10000, gives Wrong
    // and must not throw.
    const QString longest(SignIn::MaxLoginLength, QChar(u'ж'));
    addUser(5, longest, PasswordHash::hash(QStringLiteral("p")), 1);
    EXPECT_EQ(SignIn::attempt(db.dm(), longest, QStringLiteral("p")).outcome, SignIn::Outcome::Accepted);
    for (const int length : {SignIn::MaxLoginLength + 1, 10000}) {
        SignIn::Result r;
        EXPECT_NO_THROW(r = SignIn::attempt(db.dm(), QString(length, QChar(u'ж')), QStringLiteral("p"))) << length;
        EXPECT_EQ(r.outcome, SignIn::Outcome::Wrong) << length;
    }
}

TEST_F(SignInTest, KeyZeroNeverSignsIn)
{
    // A row whose ID is 0 is refused as Wrong even with its own password.
    addUser(0, QStringLiteral("zero"), QStringLiteral("z"), 1);
    EXPECT_EQ(SignIn::attempt(db.dm(), QStringLiteral("zero"), QStringLiteral("z")).outcome, SignIn::Outcome::Wrong);
}

TEST_F(SignInTest, RowsThatDoNotFitAreRefusedWithAMessage)
{
    addUser(40000, QStringLiteral("big"), QStringLiteral("b"), 1);
    addUser(9, QStringLiteral("odd"), QStringLiteral("o"), 300);
    addUser(10, QStringLiteral("neg"), QStringLiteral("n"), -1);
    addUser(32767, QStringLiteral("edge"), QStringLiteral("e"), 255);
    // ID 40000, or ISADMIN 300 or -1, makes a row Unusable, with the message naming that value and
    // the ID left 0; ID 32767 with role 255 is still accepted.
    const struct
    {
        const char *login, *password, *mentioned;
    } refused[] = {{"big", "b", "40000"}, {"odd", "o", "300"}, {"neg", "n", "-1"}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.login);
        const SignIn::Result r = SignIn::attempt(db.dm(), QString::fromUtf8(c.login), QString::fromUtf8(c.password));
        EXPECT_EQ(r.outcome, SignIn::Outcome::Unusable);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.mentioned))) << qPrintable(r.message);
        EXPECT_EQ(r.user.ID, 0);
    }
    const SignIn::Result edge = SignIn::attempt(db.dm(), QStringLiteral("edge"), QStringLiteral("e"));
    EXPECT_EQ(edge.outcome, SignIn::Outcome::Accepted);
    EXPECT_EQ(edge.user.ID, 32767);
    EXPECT_EQ(edge.user.Role, 255);
}

TEST_F(SignInTest, LegacyPlainPasswordIsReplacedByItsHash)
{
    addUser(5, QStringLiteral("ivan"), QStringLiteral("plain-pw"), 3);
    EXPECT_EQ(SignIn::attempt(db.dm(), QStringLiteral("Ivan"), QStringLiteral("plain-pw")).outcome, SignIn::Outcome::Accepted);
    // After a plain-text match, PASS holds a hash of the same password, and later sign-ins go
    // through that hash, still case-sensitive in the password.
    const QString stored = storedPass(5);
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("plain-pw"), stored));
    // and the hash signs in from then on
    EXPECT_EQ(SignIn::attempt(db.dm(), QStringLiteral("ivan"), QStringLiteral("plain-pw")).outcome, SignIn::Outcome::Accepted);
    EXPECT_EQ(SignIn::attempt(db.dm(), QStringLiteral("ivan"), QStringLiteral("plain-PW")).outcome, SignIn::Outcome::Wrong);
}

TEST_F(SignInTest, NarrowPasswordColumnKeepsThePlainPassword)
{
    // PASS is rebuilt as VARCHAR(20); the plain password is kept rather than replaced, and only
    // after WidenUserPass does the next sign-in store a hash.
    db.exec(QStringLiteral("ALTER TABLE USERS DROP PASS"));
    db.exec(QStringLiteral("ALTER TABLE USERS ADD PASS VARCHAR(20)"));
    addUser(5, QStringLiteral("ivan"), QStringLiteral("plain-pw"), 1);
    EXPECT_EQ(SignIn::attempt(db.dm(), QStringLiteral("ivan"), QStringLiteral("plain-pw")).outcome, SignIn::Outcome::Accepted);
    EXPECT_EQ(storedPass(5), QStringLiteral("plain-pw"));
    db.dm().WidenUserPass();
    EXPECT_EQ(SignIn::attempt(db.dm(), QStringLiteral("ivan"), QStringLiteral("plain-pw")).outcome, SignIn::Outcome::Accepted);
    EXPECT_TRUE(PasswordHash::isHash(storedPass(5)));
}

TEST_F(SignInTest, PasswordNeverReachesTheStatementLog)
{
    addUser(5, QStringLiteral("ivan"), QStringLiteral("Tr4ce-Me"), 1);
    QStringList traced;
    QObject ctx;
    // ctx is the receiver, so the connection ends when ctx goes out of scope.
    QObject::connect(db.dm().DB, &Connection::traced, &ctx,
                     [&](TraceKind, const QString &text, const QDateTime &) { traced << text; });
    SignIn::attempt(db.dm(), QStringLiteral("ivan"), QStringLiteral("wrong"));
    SignIn::attempt(db.dm(), QStringLiteral("ivan"), QStringLiteral("Tr4ce-Me"));   // accepted, rehashed
    // Fails if nothing was traced, which would make the checks below pass vacuously.
    ASSERT_FALSE(traced.isEmpty());
    const QString hash = storedPass(5);
    // No traced text may show the typed passwords, the new hash or the login, so these must never
    // be written into statement text.
    for (const QString &t : traced) {
        EXPECT_FALSE(t.contains(QStringLiteral("Tr4ce-Me"))) << qPrintable(t);
        EXPECT_FALSE(t.contains(QStringLiteral("wrong"))) << qPrintable(t);
        EXPECT_FALSE(t.contains(hash)) << qPrintable(t);
        EXPECT_FALSE(t.contains(QStringLiteral("ivan"))) << qPrintable(t);
    }
}

}   // namespace
