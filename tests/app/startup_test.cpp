// Start-up of the data module against temporary program folders: every way it
// can end, the configuration file it writes and the schema upgrade.
#include "localusers.h"
#include "mainform.h"
#include "passwordhash.h"
#include "programfolder.h"
#include "shots.h"
#include "tdm.h"

#include "boxes.h"
#include "messages.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the data module's start-up, DataModuleCreate, against throwaway program folders and checks
// each way it can end through the calls a recording interface logs: a missing or endless
// configuration, a missing database or engine folder, an abandoned or failed sign-in, a bad stored
// version, and the stepwise schema upgrade with the changes it leaves. The fixture owns a
// ProgramFolder, a TDM that is also published through the global DM, and a RecordingUi built on
// that module. start() rebuilds both and returns the start-up result, and stop() releases them.
// Most database checks go through the folder's own scalar and exec after stop().
// writeStatementsDuring() gathers the write statements the module traces while an action runs.
const QString UpgradeError = QStringLiteral("message:Ошибка обновления базы данных. Обратитесь к разработчику!");
// A database at version 1, as the oldest ones are.
const QStringList Version1 = {QStringLiteral("nojobdates.sql"), QStringLiteral("version1.sql")};

class StartupTest : public ::testing::Test
{
protected:
    // Runs start-up in a fresh data module; `ui` records what it shows.
    bool start(const QString &login = QStringLiteral("ivan"), const QString &password = QStringLiteral("secret"))
    {
        // A new module on every start, so nothing from an earlier run carries over; DM points at
        // the same instance before start-up runs, so code reading the global sees this module.
        dm = std::make_unique<TDM>();
        DM = dm.get();
        // The interface is built on the module and given the answers it types at sign-in; tests
        // needing other answers, such as abandoning, build it themselves.
        ui = std::make_unique<RecordingUi>(dm.get());
        ui->login = login;
        ui->password = password;
        // False for every ending other than a completed sign-in; the folder path is where start-up
        // looks for the configuration and the database.
        return dm->DataModuleCreate(*ui, folder.path());
    }
    void stop()
    {
        // The interface goes first because it was built on the module, so it never outlives dm.
        ui.reset();
        dm.reset();
    }
    QString dbVer()
    {
        // Read as text straight from the folder's database, so a non-numeric value such as 'seven'
        // or '-3' comes back exactly as stored.
        return folder.scalar(QStringLiteral("select \"VALUE\" from SYSTEM_PARAMS where NAME = 'DB_VER'")).toString();
    }
    void setDbVer(const QString &v)
    {
        // The value passes through TDM::quoted before it is spliced into the statement, so callers
        // give bare text like "3".
        folder.exec({QStringLiteral("update SYSTEM_PARAMS set \"VALUE\" = %1 where NAME = 'DB_VER'").arg(TDM::quoted(v))});
    }
    // A usable folder: configuration, database at the current version, one user "ivan".
    void prepare(const QStringList &fixtures = {}, int role = 1)
    {
        // An empty configuration file exists, so start-up gets past the file check and reaches the
        // database.
        folder.writeCfg(QByteArray());
        // With no fixtures the database is at the current version, which these tests treat as "7";
        // fixtures such as Version1 make an older one.
        folder.makeDatabase(fixtures);
        // Current databases get a hashed password; older fixtures get the plain text, because
        // their password column is too narrow for a hash and sign-in must still accept it.
        folder.addUser(QStringLiteral("ivan"),
                       fixtures.isEmpty() ? PasswordHash::hash(QStringLiteral("secret")) : QStringLiteral("secret"), role);
    }
    // dm must already exist, because the handler hooks dm->DB; the action is expected to run
    // start-up on that same module.
    QStringList writeStatementsDuring(const std::function<void()> &action)
    {
        QStringList writes;
        QObject ctx;
        // ctx is the connection's context object, so the handler is disconnected when ctx is
        // destroyed at return and later traces never reach the local list.
        QObject::connect(dm->DB, &Connection::traced, &ctx, [&](TraceKind kind, const QString &text, const QDateTime &) {
            // Anchored at the start and case-insensitive: "update SYSTEM_PARAMS ..." counts, while
            // "select UPDATE_DATETIME ..." does not, since only leading spaces may come before the
            // keyword.
            static const QRegularExpression write(QStringLiteral("^\\s*(alter|create|update|insert|drop|delete|recreate)\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
            if (kind == TraceKind::Statement && write.match(text).hasMatch()) { writes << text; }
        });
        action();
        return writes;
    }

    CleanBoxes boxes;
    // Fields are destroyed in reverse order, so ui, then dm, go before the folder they were using.
    ProgramFolder folder;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<RecordingUi> ui;
};

// The database exists, so the only failure left is the missing file: exactly three calls, the file
// error naming the file, and no open connection.
TEST_F(StartupTest, MissingConfigurationEndsWithTheFileErrorOnly)
{
    folder.makeDatabase();
    EXPECT_FALSE(start());
    ASSERT_EQ(ui->calls.size(), 3) << qPrintable(ui->calls.join(QLatin1Char('\n')));
    EXPECT_EQ(ui->calls.at(0), QStringLiteral("title:Kvelar"));
    EXPECT_TRUE(ui->calls.at(1).startsWith(QStringLiteral("fileError:"))) << qPrintable(ui->calls.at(1));
    EXPECT_TRUE(ui->calls.at(1).contains(QStringLiteral("Kvelar.cfg")));
    EXPECT_EQ(ui->calls.at(2), QStringLiteral("terminate"));
    EXPECT_FALSE(dm->DB->isOpen());
    EXPECT_TRUE(dm->TerminateNeed);
    // The designed texts are saved before the file is read.
    EXPECT_EQ(dm->WorkerSelectDefSql, dm->WorkerSelectList_Q->selectSql());
    // PRGDIR is set from the passed path, with a trailing separator, even when start-up fails.
    EXPECT_EQ(dm->PRGDIR, folder.path() + QDir::separator());
}

// Only the configuration exists; the title changes once the database is found missing, before the
// connect error is shown.
TEST_F(StartupTest, MissingDatabaseShowsTheConnectErrorAndEnds)
{
    folder.writeCfg("LastLogin=ivan\n");
    EXPECT_FALSE(start());
    EXPECT_EQ(ui->calls, (QStringList{QStringLiteral("title:Kvelar"), QStringLiteral("title:Brantel"),
                                      QStringLiteral("connectError"), QStringLiteral("terminate")}));
    EXPECT_TRUE(dm->TerminateNeed);
    // A failed connection leaves the configuration untouched, LastLogin included.
    EXPECT_EQ(folder.readCfg(), QByteArray("LastLogin=ivan\n"));
}

// The sign-in is offered with the stored last login; abandoning it ends without a message and the
// CRLF file must come back byte for byte.
TEST_F(StartupTest, AbandonedSignInEndsSilentlyAndKeepsTheConfiguration)
{
    prepare();
    folder.writeCfg("Other=1\r\nLastLogin=petr\r\n");
    dm = std::make_unique<TDM>();
    ui = std::make_unique<RecordingUi>(dm.get());
    ui->abandon = true;
    EXPECT_FALSE(dm->DataModuleCreate(*ui, folder.path()));
    EXPECT_EQ(ui->calls,
              (QStringList{QStringLiteral("title:Kvelar"), QStringLiteral("signIn:petr"), QStringLiteral("terminate")}));
    EXPECT_EQ(folder.readCfg(), QByteArray("Other=1\r\nLastLogin=petr\r\n"));
    // Lists open only after a completed sign-in.
    EXPECT_FALSE(dm->WorkersList_Q->isOpen());
}

// The password is compared with case: "Secret" fails, no user id is set and the empty
// configuration gets no LastLogin.
TEST_F(StartupTest, WrongPasswordIsNotASignIn)
{
    prepare();
    EXPECT_FALSE(start(QStringLiteral("ivan"), QStringLiteral("Secret")));
    EXPECT_EQ(ui->calls.last(), QStringLiteral("terminate"));
    EXPECT_EQ(dm->CurrentUser.ID, 0);
    EXPECT_TRUE(folder.readCfg().isEmpty());
}

// The key is matched without case: "lastlogin=petr" is replaced where it stood by "LastLogin=IVAN"
// as typed, keeping the comment, the other key and the LF endings, while the user name comes from
// the database as "ivan".
TEST_F(StartupTest, LoginTypedInAnotherCaseIsRememberedAsTyped)
{
    prepare();
    folder.writeCfg("# kept\nlastlogin=petr\nWidth=3\n");
    ASSERT_TRUE(start(QStringLiteral("IVAN"), QStringLiteral("secret"))) << qPrintable(ui->calls.join(QLatin1Char('\n')));
    EXPECT_EQ(ui->calls, (QStringList{QStringLiteral("title:Kvelar"), QStringLiteral("signIn:petr")}));
    EXPECT_EQ(dm->CurrentUser.UserName, QStringLiteral("ivan"));
    EXPECT_EQ(dm->CurrentUser.Role, 1);
    EXPECT_GT(dm->CurrentUser.ID, 0);
    EXPECT_EQ(folder.readCfg(), QByteArray("# kept\nLastLogin=IVAN\nWidth=3\n"));
    EXPECT_TRUE(dm->WorkersList_Q->isOpen());
    EXPECT_TRUE(dm->Gend_Cat_Q->isOpen());
    EXPECT_FALSE(dm->TerminateNeed);
}

// An empty file gets exactly one LF-ended line, nothing more.
TEST_F(StartupTest, EmptyConfigurationGetsASingleLine)
{
    prepare();
    ASSERT_TRUE(start());
    EXPECT_EQ(folder.readCfg(), QByteArray("LastLogin=ivan\n"));
}

// A missing row, an empty value, a non-numeric value and an outsized number all end with the
// upgrade error; after each case the row is put back to '7' so the next case starts from a valid
// database.
TEST_F(StartupTest, BadStoredVersionEndsWithTheUpgradeError)
{
    prepare();
    const struct
    {
        const char *sql;
    } cases[] = {
        {"delete from SYSTEM_PARAMS where NAME = 'DB_VER'"},
        {"update SYSTEM_PARAMS set \"VALUE\" = '' where NAME = 'DB_VER'"},
        {"update SYSTEM_PARAMS set \"VALUE\" = 'seven' where NAME = 'DB_VER'"},
        {"update SYSTEM_PARAMS set \"VALUE\" = '70000' where NAME = 'DB_VER'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        folder.exec({QString::fromLatin1(c.sql)});
        EXPECT_FALSE(start());
        ASSERT_GE(ui->calls.size(), 2);
        // The error is the call just before terminate.
        EXPECT_EQ(ui->calls.at(ui->calls.size() - 2), UpgradeError);
        EXPECT_EQ(ui->calls.last(), QStringLiteral("terminate"));
        EXPECT_FALSE(dm->WorkersList_Q->isOpen());
        // The module is released before the folder changes the database directly.
        stop();
        folder.exec({QStringLiteral("delete from SYSTEM_PARAMS where NAME = 'DB_VER'"),
                     QStringLiteral("insert into SYSTEM_PARAMS (NAME, \"VALUE\") values ('DB_VER', '7')")});
    }
}

// Versions at or above the current one, and zero or below, start without any write statement and
// keep the stored value exactly as set.
TEST_F(StartupTest, CurrentOrNewerOrNonPositiveVersionSendsNoChange)
{
    prepare();
    for (const char *v : {"7", "8", "0", "-3"}) {
        SCOPED_TRACE(v);
        setDbVer(QString::fromLatin1(v));
        // Built by hand instead of through start(), because the connection must be hooked before
        // DataModuleCreate runs.
        dm = std::make_unique<TDM>();
        DM = dm.get();
        ui = std::make_unique<RecordingUi>(dm.get());
        ui->login = QStringLiteral("ivan");
        ui->password = QStringLiteral("secret");
        bool ok = false;
        const QStringList writes = writeStatementsDuring([&] { ok = dm->DataModuleCreate(*ui, folder.path()); });
        EXPECT_TRUE(ok);
        EXPECT_TRUE(writes.isEmpty()) << qPrintable(writes.join(QLatin1Char('\n')));
        EXPECT_TRUE(dm->WorkersList_Q->isOpen());
        stop();
        EXPECT_EQ(dbVer(), QString::fromLatin1(v));
    }
}

// A database of the current version made before the jobs carried the date
// of their order gets it at the next start, once: the stored jobs are dated
// without counting as edited, and the hours are read by the dates.
TEST_F(StartupTest, JobsOfAnOlderDatabaseGetTheirOrderDatesOnce)
{
    // The fixture gives a current-version database whose jobs still lack their order dates.
    prepare({QStringLiteral("nojobdates.sql")});
    // One order a month back with one point, one worker and one 4-hour job, all with ID 900, to be
    // dated by the step.
    folder.exec(
        {QStringLiteral("insert into CLIETNS (ID, CLIENTNAME, SHORTNAME) values (900, 'Вега', 'Вега')"),
         QStringLiteral("insert into ORDERS (ID, CLIENT_ID, ORD_DATETIME) values (900, 900, dateadd(-1 month to current_date))"),
         QStringLiteral("insert into SPECS (ID, NAME) values (900, 'Грузчик')"),
         QStringLiteral("insert into ORDER_POINTS (ID, ODR_ID, SPEC_ID, STARTTIME, ENDTIME, PLANWORKERSNUM) "
                        "values (900, 900, 900, '09:00', '13:00', 1)"),
         QStringLiteral("insert into WORKERS (ID, FIO, FIO_SHORT) values (900, 'Рабочий', 'Рабочий')"),
         QStringLiteral("insert into WORKER_JOBS (ID, ORDER_POINT_ID, WORKER_ID, HOURS) values (900, 900, 900, 4)")});
    // Kept to show the dating leaves UPDATE_DATETIME as it was.
    const QVariant jobStamp = folder.scalar("select UPDATE_DATETIME from WORKER_JOBS where ID = 900");
    ASSERT_TRUE(start()) << qPrintable(ui->calls.join(QLatin1Char('\n')));
    // The user sees what he waits for while the jobs are dated, and then no more.
    const QStringList busy = ui->calls.filter(QStringLiteral("busy:"));
    ASSERT_EQ(busy.size(), 2) << qPrintable(ui->calls.join(QLatin1Char('\n')));
    EXPECT_TRUE(busy.at(0).contains(QStringLiteral("Подождите")));
    EXPECT_EQ(busy.at(1), QStringLiteral("busy:"));
    stop();

    auto count = [&](const char *sql) { return folder.scalar(sql).toInt(); };
    // The stored job now carries exactly its order's ORD_DATETIME.
    EXPECT_EQ(
        count("select count(*) from WORKER_JOBS j join ORDERS o on o.ID = 900 where j.ID = 900 and j.JOB_DATE = o.ORD_DATETIME"),
        1);
    EXPECT_EQ(folder.scalar("select UPDATE_DATETIME from WORKER_JOBS where ID = 900"), jobStamp);
    // The step also adds the index over worker and date.
    EXPECT_EQ(count("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'WORKER_JOBS_WORKER_DATE'"), 1);
    // The job is a month old, so whichever month it lands in, current plus last month's hours give
    // its 4 hours.
    EXPECT_EQ(count("select cast(CURMONTHHOURS + LASTMONTHHOURS as integer) from GETWORKEDHOURS(900)"), 4);
    // New jobs are dated by the triggers the step made.
    folder.exec({QStringLiteral("insert into WORKER_JOBS (ID, ORDER_POINT_ID, WORKER_ID, HOURS) values (901, 900, 900, 2)")});
    EXPECT_EQ(count("select count(*) from WORKER_JOBS where ID = 901 and JOB_DATE is not null"), 1);

    // Done once: the next start changes nothing.
    dm = std::make_unique<TDM>();
    DM = dm.get();
    ui = std::make_unique<RecordingUi>(dm.get());
    ui->login = QStringLiteral("ivan");
    ui->password = QStringLiteral("secret");
    bool ok = false;
    const QStringList writes = writeStatementsDuring([&] { ok = dm->DataModuleCreate(*ui, folder.path()); });
    EXPECT_TRUE(ok);
    // Other writes may happen on the second start; only one mentioning JOB would mean the step ran
    // again.
    EXPECT_TRUE(writes.filter(QStringLiteral("JOB")).isEmpty()) << qPrintable(writes.join(QLatin1Char('\n')));
    stop();
}

TEST_F(StartupTest, UpgradeFromVersionOneRunsEverySixSteps)
{
    // Role 0 for "ivan", as old databases stored it; "boss" is stored with 1.
    prepare(Version1, 0);
    folder.addUser(QStringLiteral("boss"), QStringLiteral("b"), 1);
    // The steps need the update scripts in the folder; without them start-up stops at the first
    // step that reads one.
    folder.copyUpdateScripts();
    // A legacy plain password in the narrow column signs in; the column is too narrow for a hash.
    ASSERT_TRUE(start()) << qPrintable(ui->calls.join(QLatin1Char('\n')));
    EXPECT_EQ(dm->CurrentUser.Role, 0);   // read before the upgrade
    stop();

    // One start takes the database from version 1 to 7.
    EXPECT_EQ(dbVer(), QStringLiteral("7"));
    auto count = [&](const QString &sql) { return folder.scalar(sql).toInt(); };
    EXPECT_EQ(
        count("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ORDERS' and RDB$FIELD_NAME = 'IS_CLOSED'"), 1);
    EXPECT_EQ(
        count("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'WORKER_JOBS' and RDB$FIELD_NAME = 'UNIFORM'"),
        1);
    EXPECT_EQ(count("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'CHECK_ORD_CLOSED'"), 1);
    EXPECT_EQ(
        count("select count(*) from RDB$INDICES where RDB$INDEX_NAME in ('ORDERS_IDX1', 'ORDERS_IDX2', 'WORKER_JOBS_IDX1')"), 3);
    // The indexes of the register and of a client's orders, which the oldest databases lack, are added too.
    EXPECT_EQ(count("select count(*) from RDB$INDICES where RDB$INDEX_NAME in ('WORKERS_FIO_SHORT_IDX', "
                    "'WORKERS_FIO_UPPER_IDX', 'ORDERS_CLIENT_DATE_DESC')"),
              3);
    // ISADMIN now takes its type from the PKINT domain.
    EXPECT_EQ(
        folder
            .scalar(
                "select trim(RDB$FIELD_SOURCE) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'USERS' and RDB$FIELD_NAME = 'ISADMIN'")
            .toString(),
        QStringLiteral("PKINT"));
    // Users stored with 0 are managers now; directors stay.
    EXPECT_EQ(count("select ISADMIN from USERS where LOGIN = 'ivan'"), 3);
    EXPECT_EQ(count("select ISADMIN from USERS where LOGIN = 'boss'"), 1);
    // The password column was widened after the upgrade.
    EXPECT_EQ(count("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = "
                    "rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = 'USERS' and rf.RDB$FIELD_NAME = 'PASS'"),
              255);
    // Still plain text: the upgrade widens the column but leaves the stored value alone.
    EXPECT_EQ(folder.scalar("select PASS from USERS where LOGIN = 'ivan'").toString(), QStringLiteral("secret"));

    // The next start signs in as a manager and now stores the hash.
    ASSERT_TRUE(start());
    EXPECT_EQ(dm->CurrentUser.Role, 3);
    {
        TMF mf;
        // The main form's version label reads the upgraded version.
        mf.FormCreate();
        EXPECT_EQ(mf.Db_ver_lbl->text(), QStringLiteral("Версия БД: 7"));
    }
    stop();
    // The second sign-in rewrote the stored password as a hash that still verifies "secret".
    const QString stored = folder.scalar("select PASS from USERS where LOGIN = 'ivan'").toString();
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("secret"), stored));
}

// Indexes made on empty tables (every new database, every upgrade of an old
// one) show selectivity 0 once the tables have rows; start-up counts them
// again after the upgrade and before the register's list is read, and
// leaves fresh figures alone.
TEST_F(StartupTest, StaleIndexStatisticsAreCountedBeforeTheFirstListIsRead)
{
    // Once on a current database and once on a version-1 database that the start also upgrades.
    for (const QStringList &fixture : {QStringList(), Version1}) {
        SCOPED_TRACE(qPrintable(fixture.join(QLatin1Char(' '))));
        folder.writeCfg(QByteArray());
        QFile::remove(folder.file(QString::fromLatin1(TDM::DbFileName)));
        folder.makeDatabase(fixture);
        folder.addUser(QStringLiteral("ivan"),
                       fixture.isEmpty() ? PasswordHash::hash(QStringLiteral("secret")) : QStringLiteral("secret"), 1);
        folder.copyUpdateScripts();
        QStringList workers;
        // Forty rows: once counted, PK_WORKERS shows 1/40 = 0.025, while its figure is still 0
        // before the start.
        for (int i = 0; i < 40; ++i) {
            workers << QStringLiteral("insert into WORKERS (FIO, FIO_SHORT) values ('Рабочий %1', 'Рабочий %1')").arg(i);
        }
        folder.exec(workers);
        auto selectivity = [&](const char *index) {
            return folder
                .scalar(
                    QStringLiteral("select RDB$STATISTICS from RDB$INDICES where RDB$INDEX_NAME = '%1'").arg(QLatin1String(index)))
                .toDouble();
        };
        ASSERT_EQ(selectivity("PK_WORKERS"), 0.0);

        // What a start sends, in order: the version read, statistics, the register's list.
        auto startAndWatch = [&] {
            dm = std::make_unique<TDM>();
            DM = dm.get();
            ui = std::make_unique<RecordingUi>(dm.get());
            ui->login = QStringLiteral("ivan");
            ui->password = QStringLiteral("secret");
            QStringList sent;
            QObject ctx;
            // Each traced statement is reduced to a label; removeDuplicates keeps the first
            // occurrence of each, so the list shows the order in which each kind was first sent.
            QObject::connect(dm->DB, &Connection::traced, &ctx, [&](TraceKind kind, const QString &text, const QDateTime &) {
                if (kind != TraceKind::Statement) { return; }
                if (text.startsWith(QLatin1String("SET STATISTICS"))) { sent << QStringLiteral("statistics"); }
                if (text.contains(QLatin1String("from workers w where w.ISOLD = 0"))) { sent << QStringLiteral("register"); }
                if (text.contains(QLatin1String("DB_VER"))) { sent << QStringLiteral("version"); }
            });
            EXPECT_TRUE(dm->DataModuleCreate(*ui, folder.path())) << qPrintable(ui->calls.join(QLatin1Char('\n')));
            stop();
            sent.removeDuplicates();
            return sent;
        };
        EXPECT_EQ(startAndWatch(),
                  (QStringList{QStringLiteral("version"), QStringLiteral("statistics"), QStringLiteral("register")}));
        // Forty distinct keys give 1/40.
        EXPECT_NEAR(selectivity("PK_WORKERS"), 1.0 / 40, 1e-9);
        // The next start finds them fresh.
        EXPECT_EQ(startAndWatch(), (QStringList{QStringLiteral("version"), QStringLiteral("register")}));
    }
}

// No scripts were copied: from version 3 the first step needs folder 4 and from 5 folder 6, so
// each start stops there with a message naming that folder and leaves the version as it was.
TEST_F(StartupTest, MissingScriptFolderStopsAtItsStep)
{
    prepare();
    const struct
    {
        const char *from;
        int folder;
        const char *text;
    } cases[] = {
        {"3", 4, "Отсутствует скрипты обновления в папке \"UpdateScripts\\4\". Проверьте ее наличие в папке с программой."},
        {"5", 6, "Отсутствует скрипты обновления в папке \"UpdateScripts\\6\". Проверьте ее наличие в папке с программой."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        setDbVer(QString::fromLatin1(c.from));
        EXPECT_FALSE(start());
        EXPECT_EQ(ui->calls.at(ui->calls.size() - 2), QStringLiteral("message:") + QString::fromUtf8(c.text));
        EXPECT_EQ(ui->calls.last(), QStringLiteral("terminate"));
        stop();
        EXPECT_EQ(dbVer(), QString::fromLatin1(c.from));
    }
}

// Script 4 is replaced by one holding two UPDATE statements; start-up ends with the upgrade error
// and the version stays at 3, so no part counts as a step done.
TEST_F(StartupTest, ScriptWithTwoStatementsFailsAsAWhole)
{
    prepare();
    folder.copyUpdateScripts();
    folder.writeScript(
        4,
        "UPDATE WORKER_JOBS SET UNIFORM = 0 WHERE UNIFORM IS NULL;\nUPDATE ORDERS SET IS_CLOSED = 0 WHERE IS_CLOSED IS NULL;\n");
    setDbVer(QStringLiteral("3"));
    EXPECT_FALSE(start());
    EXPECT_EQ(ui->calls.at(ui->calls.size() - 2), UpgradeError);
    stop();
    EXPECT_EQ(dbVer(), QStringLiteral("3"));
}

// A step that failed half-way left part of its work behind; the next start completes it.
TEST_F(StartupTest, HalfDoneStepCompletesOnTheNextStart)
{
    // leftOver repeats what the earlier steps and the half-done step had changed, then the version
    // is set back; the start must meet those objects already there and still reach 7.
    const struct
    {
        const char *name;
        const char *version;
        QStringList leftOver;
    } cases[] = {
        {"step 1", "1", {QStringLiteral("ALTER TABLE ORDERS ADD IS_CLOSED \"BOOLEAN\"")}},
        {"step 2",
         "2",
         {QStringLiteral("ALTER TABLE ORDERS ADD IS_CLOSED \"BOOLEAN\""),
          QStringLiteral("ALTER TABLE WORKER_JOBS ADD UNIFORM MONEY DEFAULT 0")}},
        {"step 4",
         "4",
         {QStringLiteral("ALTER TABLE ORDERS ADD IS_CLOSED \"BOOLEAN\""),
          QStringLiteral("ALTER TABLE WORKER_JOBS ADD UNIFORM MONEY DEFAULT 0"),
          QStringLiteral("ALTER TABLE USERS ALTER ISADMIN TYPE PKINT")}},
        {"step 6",
         "6",
         {QStringLiteral("ALTER TABLE ORDERS ADD IS_CLOSED \"BOOLEAN\""),
          QStringLiteral("ALTER TABLE WORKER_JOBS ADD UNIFORM MONEY DEFAULT 0"),
          QStringLiteral("ALTER TABLE USERS ALTER ISADMIN TYPE PKINT"),
          QStringLiteral("CREATE INDEX ORDERS_IDX1 ON ORDERS (ORD_DATETIME)")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case, so one case's leftovers never reach the next.
        ProgramFolder f;
        f.writeCfg(QByteArray());
        f.makeDatabase(Version1);
        f.addUser(QStringLiteral("ivan"), QStringLiteral("secret"), 1);
        f.copyUpdateScripts();
        f.exec(c.leftOver);
        f.exec({QStringLiteral("update SYSTEM_PARAMS set \"VALUE\" = '%1' where NAME = 'DB_VER'").arg(QLatin1String(c.version))});
        dm = std::make_unique<TDM>();
        DM = dm.get();
        ui = std::make_unique<RecordingUi>(dm.get());
        ui->login = QStringLiteral("ivan");
        ui->password = QStringLiteral("secret");
        EXPECT_TRUE(dm->DataModuleCreate(*ui, f.path())) << qPrintable(ui->calls.join(QLatin1Char('\n')));
        stop();
        EXPECT_EQ(f.scalar(QStringLiteral("select \"VALUE\" from SYSTEM_PARAMS where NAME = 'DB_VER'")).toString(),
                  QStringLiteral("7"));
    }
}

// The Database key names another folder's database file; the empty signIn argument shows no last
// login was stored yet.
TEST_F(StartupTest, DatabaseNamedInTheConfigurationIsUsed)
{
    ProgramFolder elsewhere;
    elsewhere.makeDatabase();
    elsewhere.addUser(QStringLiteral("ivan"), PasswordHash::hash(QStringLiteral("secret")), 2);
    // DbPassword is set only to see that the key is kept when the file is written.
    folder.writeCfg(("Database=" + elsewhere.file(QStringLiteral("KVELARDB.GDB")).toUtf8() + "\nDbPassword=whatever\n"));
    ASSERT_TRUE(start()) << qPrintable(ui->calls.join(QLatin1Char('\n')));
    // The named database exists: the title stays.
    EXPECT_EQ(ui->calls, (QStringList{QStringLiteral("title:Kvelar"), QStringLiteral("signIn:")}));
    EXPECT_EQ(dm->CurrentUser.Role, 2);
    stop();
    // Connection settings are read, never written.
    EXPECT_TRUE(folder.readCfg().contains("DbPassword=whatever\n"));
    // LastLogin is added at the end after the connection settings.
    EXPECT_TRUE(folder.readCfg().endsWith("LastLogin=ivan\n"));
}

// /dev/zero never ends, so reading is refused at the 1 MB limit named in the message and no
// connection is opened.
TEST_F(StartupTest, AConfigurationThatNeverEndsIsRefusedWithItsMessage)
{
    folder.makeDatabase();
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder.file(QStringLiteral("Kvelar.cfg"))));
    EXPECT_FALSE(start());
    EXPECT_EQ(ui->calls,
              (QStringList{QStringLiteral("title:Kvelar"),
                           QStringLiteral("fileError:Не удается прочитать файл \"%1\". Файл настроек не может быть больше 1 МБ.")
                               .arg(folder.file(QStringLiteral("Kvelar.cfg"))),
                           QStringLiteral("terminate")}));
    EXPECT_FALSE(dm->DB->isOpen());
}

// The engine's folders are checked before anything is attached; what is
// wrong with them ends start-up with a message naming the folder or file.
TEST_F(StartupTest, AnUnusableEngineFolderEndsStartUpBeforeTheConnection)
{
    prepare();
    ScopedEnv env{"FIREBIRD", "FIREBIRD_LOCK"};
    QTemporaryDir other;
    const QString link = other.filePath(QStringLiteral("locks"));
    // A symbolic link that leads to a folder is still refused as the lock folder.
    ASSERT_TRUE(QFile::link(other.path(), link));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(link));
    EXPECT_FALSE(start());
    ASSERT_EQ(ui->calls.size(), 3) << qPrintable(ui->calls.join(QLatin1Char('\n')));
    EXPECT_EQ(ui->calls.at(1),
              QStringLiteral("fileError:Папка блокировок базы данных %1 не может быть использована: это символическая "
                             "ссылка, а не папка. Удалите её (при необходимости с помощью администратора) или укажите "
                             "другую папку в переменной окружения FIREBIRD_LOCK.")
                  .arg(link));
    EXPECT_EQ(ui->calls.at(2), QStringLiteral("terminate"));
    EXPECT_FALSE(dm->DB->isOpen());
    EXPECT_TRUE(dm->TerminateNeed);
    stop();

    // With FIREBIRD unset, start-up looks for the engine in the program folder's firebird
    // subfolder, which this temporary folder lacks.
    qunsetenv("FIREBIRD");
    EXPECT_FALSE(start()) << "the folder has no firebird/ of its own";
    ASSERT_EQ(ui->calls.size(), 3) << qPrintable(ui->calls.join(QLatin1Char('\n')));
    EXPECT_EQ(ui->calls.at(1),
              QStringLiteral("fileError:Не найдена папка встроенного сервера базы данных %1/firebird.").arg(folder.path()));
    EXPECT_FALSE(dm->DB->isOpen());
}

// The whole road for a director, ending in the main window (a picture of it
// is kept when BRANTEL_SHOTS_DIR is set).
TEST_F(StartupTest, DirectorGetsTheMainWindow)
{
    // Role 1 is shown in the window title as director.
    prepare({}, 1);
    ASSERT_TRUE(start());
    TMF mf;
    mf.FormCreate();
    EXPECT_EQ(mf.windowTitle(), QStringLiteral("\"Brantel\" v.1.31 - Пользователь 'ivan' (директор)"));
    mf.resize(1400, 860);
    mf.show();
    EXPECT_TRUE(Shots::take(&mf, QStringLiteral("shot_main_window")));
}

}   // namespace
