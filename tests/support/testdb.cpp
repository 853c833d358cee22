/*
 * Creates a throw-away database with a data module over it. make builds a new TDM and sets it as
 * the global DM. It then creates the database through a separate connection, which is closed
 * before the module connects. insert builds a parameterized insert with returning ID in its own
 * transaction, and signInAs uses insert to add a user and fill the module's current user.
 */
#include "testdb.h"

#include <QDir>

TestDb::TestDb()
{
    m_settings.database = dbPath();
    m_settings.forcedWrites = false;   // throw-away databases need not wait on the disk
    make();
}

TestDb::TestDb(const ConnectionSettings &where) : m_settings(where) { make(); }

void TestDb::make()
{
    m_dm = std::make_unique<TDM>();
    // DM now points into m_dm, so it is valid only while this TestDb lives.
    DM = m_dm.get();
    m_dm->PRGDIR = m_dir.path() + QDir::separator();
    Connection maker;
    try {
        TDM::createDatabase(&maker, m_settings);
    } catch (const DbError &e) {
        // A creation failure ends the whole test process through qFatal.
        qFatal("cannot create the test database: %s", qPrintable(e.message()));
    }
    maker.close();
    m_dm->connectTo(m_settings);
}

TestDb::~TestDb() { m_dm.reset(); }

QString TestDb::dbPath() const { return m_dir.filePath(QString::fromLatin1(TDM::DbFileName)); }

ConnectionSettings TestDb::settings() const { return m_settings; }

void TestDb::exec(const QString &sql) { m_dm->UpdateDBbySQL(sql); }

QVariant TestDb::scalar(const QString &sql) { return m_dm->readValue(sql); }

qint64 TestDb::insert(const QString &table, const Columns &values)
{
    QStringList names, marks;
    for (const auto &[name, value] : values) {
        names << name;
        marks << QStringLiteral("?");
    }
    // Example: table T with {{"FIO", x}, {"HAVELKM", 1}} gives "insert into T (FIO, HAVELKM)
    // values (?, ?) returning ID", with x and 1 bound as parameters 0 and 1.
    const QString sql = values.isEmpty() ? QStringLiteral("insert into %1 default values returning ID").arg(table)
                                         : QStringLiteral("insert into %1 (%2) values (%3) returning ID")
                                               .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // A transaction of its own: rolled back by its destructor when the server refuses the row.
    Transaction tr(m_dm->DB, QStringLiteral("TestInsertTr"), Isolation::Snapshot);
    qint64 id = 0;
    {
        Statement st(m_dm->DB, &tr, sql);
        for (int i = 0; i < values.size(); ++i) { st.setParam(i, values.at(i).second); }
        st.execute();
        id = st.value(0).toLongLong();
    }
    tr.commit();
    return id;
}

qint64 TestDb::signInAs(const QString &login, int role)
{
    const qint64 id = insert(
        QStringLiteral("USERS"),
        {{QStringLiteral("LOGIN"), login}, {QStringLiteral("PASS"), QStringLiteral("x")}, {QStringLiteral("ISADMIN"), role}});
    // The new key is narrowed to qint16 and the role to quint8 to fit the module's CurrentUser
    // fields.
    m_dm->CurrentUser.ID = static_cast<qint16>(id);
    m_dm->CurrentUser.UserName = login;
    m_dm->CurrentUser.Role = static_cast<quint8>(role);
    return id;
}
