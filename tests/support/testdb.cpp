#include "testdb.h"

#include <QDir>

TestDb::TestDb()
{
    m_dm = std::make_unique<TDM>();
    DM = m_dm.get();
    m_dm->PRGDIR = m_dir.path() + QDir::separator();
    Connection maker;
    try {
        TDM::createDatabase(&maker, settings());
    } catch (const DbError &e) {
        qFatal("cannot create the test database: %s", qPrintable(e.message()));
    }
    maker.close();
    m_dm->connectTo(settings());
}

TestDb::~TestDb()
{
    m_dm.reset();
}

QString TestDb::dbPath() const { return m_dir.filePath(QString::fromLatin1(TDM::DbFileName)); }

ConnectionSettings TestDb::settings() const
{
    ConnectionSettings s;
    s.database = dbPath();
    s.forcedWrites = false; // throw-away databases need not wait on the disk
    return s;
}

void TestDb::exec(const QString &sql) { m_dm->UpdateDBbySQL(sql); }

QVariant TestDb::scalar(const QString &sql) { return m_dm->readValue(sql); }

qint64 TestDb::signInAs(const QString &login, int role)
{
    exec(QStringLiteral("insert into USERS (LOGIN, PASS, ISADMIN) values (%1, 'x', %2)").arg(TDM::quoted(login)).arg(role));
    const qint64 id = scalar(QStringLiteral("select ID from USERS where LOGIN = %1").arg(TDM::quoted(login))).toLongLong();
    m_dm->CurrentUser.ID = static_cast<qint16>(id);
    m_dm->CurrentUser.UserName = login;
    m_dm->CurrentUser.Role = static_cast<quint8>(role);
    return id;
}
