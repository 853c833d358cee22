/*
 * Builds a temporary program folder for start-up tests. settings points at the database file
 * inside it. makeDatabase creates that database through TDM's schema code and then runs fixture
 * scripts on it. exec and scalar open a fresh connection on each call, so they need no data
 * module. RecordingUi logs each start-up screen into calls and drives the real sign-in form with
 * the login and password the test set.
 */
#include "programfolder.h"

#include "loginform.h"
#include "sqlparams.h"
#include "tdm.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

ProgramFolder::ProgramFolder() = default;

ConnectionSettings ProgramFolder::settings() const
{
    ConnectionSettings s;
    s.database = file(QString::fromLatin1(TDM::DbFileName));
    s.password = TDM::defaultDbPassword();
    return s;
}

void ProgramFolder::writeCfg(const QByteArray &bytes)
{
    QFile f(file(QString::fromLatin1(TDM::CfgFileName)));
    // On failure ASSERT_TRUE returns from this void function, so nothing is written.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ProgramFolder::readCfg() const
{
    QFile f(file(QString::fromLatin1(TDM::CfgFileName)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ProgramFolder::makeDatabase(const QStringList &fixtures)
{
    {
        // The creating connection lives in its own block, so it is destroyed before the fixtures
        // open their own connections.
        Connection maker;
        TDM::createDatabase(&maker, settings());
    }
    for (const QString &fixture : fixtures) {
        QFile f(QStringLiteral(BRANTEL_SOURCE_DIR "/tests/fixtures/") + fixture);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
        // splitSqlScript turns the file into separate statements, and exec commits each of them.
        exec(splitSqlScript(QString::fromUtf8(f.readAll())));
    }
}

void ProgramFolder::exec(const QStringList &statements)
{
    Connection db;
    db.open(settings());
    Transaction tr(&db, QStringLiteral("FixtureTr"), Isolation::Snapshot);
    for (const QString &sql : statements) {
        Statement s(&db, &tr, sql);
        s.execute();
        tr.commit();
    }
}

QVariant ProgramFolder::scalar(const QString &sql)
{
    Connection db;
    db.open(settings());
    Transaction tr(&db, QStringLiteral("FixtureTr"), Isolation::Snapshot);
    Statement s(&db, &tr, sql);
    s.openCursor();
    // A query that returns no row gives a null QVariant.
    const QVariant v = s.fetch() ? s.value(0) : QVariant();
    s.closeCursor();
    tr.commit();
    return v;
}

void ProgramFolder::addUser(const QString &login, const QString &storedPass, int role)
{
    // Login and password go in as literals through TDM::quoted, and storedPass is written exactly
    // as given.
    exec({QStringLiteral("insert into USERS (LOGIN, PASS, ISADMIN) values (%1, %2, %3)")
              .arg(TDM::quoted(login), TDM::quoted(storedPass))
              .arg(role)});
}

void ProgramFolder::writeScript(int folder, const QByteArray &text)
{
    const QString dir = file(QStringLiteral("UpdateScripts/%1").arg(folder));
    QDir().mkpath(dir);
    QFile f(dir + QStringLiteral("/1.sql"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

void ProgramFolder::copyUpdateScripts()
{
    // Only the scripts of folders 4 and 6 are copied, each as UpdateScripts/<folder>/1.sql.
    for (int folder : {4, 6}) {
        QFile src(QStringLiteral(BRANTEL_SOURCE_DIR "/db/UpdateScripts/%1/1.sql").arg(folder));
        ASSERT_TRUE(src.open(QIODevice::ReadOnly));
        writeScript(folder, src.readAll());
    }
}

bool RecordingUi::signIn(const QString &lastLogin, QString &typedLogin)
{
    calls << QStringLiteral("signIn:") + lastLogin;
    // The call is recorded even when abandon is set; in that case the sign-in fails before any
    // form is made.
    if (abandon) { return false; }
    TLogin_Frm frm(m_dm);
    frm.Login_edt->setText(login);
    frm.Pass_edt->setText(password);
    frm.WorkerEdit_btnClick();
    // Any result other than Accepted counts as a failed sign-in, and typedLogin is set only on
    // success.
    if (frm.result() != QDialog::Accepted) { return false; }
    typedLogin = frm.Login_edt->text();
    return true;
}
