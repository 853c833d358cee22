/*
 * Checks the database the tool's demo command builds: its users, table counts, the rules no row
 * may break, rates and hours against the database's own procedures, and a worker-availability
 * check that accepts every job. The DemoDatabase fixture runs the tool once per suite into a
 * temporary folder and shares the path and result with its three tests. Each of those tests first
 * asserts the exit code, then reads through a DbReader of its own. The remaining tests make their
 * own databases: one compares two demo runs, one opens a created file with isql-fb, and one runs
 * the tool while the test holds an open transaction.
 */
#include "admintool.h"
#include "firebirdenv.h"
#include "passwordhash.h"
#include "shifthours.h"
#include "tdm.h"
#include "testdb.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One demo database for the tests that only read it.
class DemoDatabase : public ::testing::Test
{
protected:
    // Runs once before the suite's tests. The tool's exit code and output are kept, not asserted,
    // so each test reports a failed run itself, with the tool's stderr.
    static void SetUpTestSuite()
    {
        // Made on the heap so the folder and the database in it last until TearDownTestSuite,
        // across every test of the suite.
        s_dir = new QTemporaryDir;
        s_path = s_dir->filePath(QStringLiteral("KVELARDB.GDB"));
        s_result = runTool({QStringLiteral("demo"), s_path});
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the folder together with the demo database.
        delete s_dir;
        s_dir = nullptr;
    }

    // Set once in SetUpTestSuite and only read by the tests.
    static QTemporaryDir *s_dir;
    static QString s_path;
    static ToolResult s_result;
};

QTemporaryDir *DemoDatabase::s_dir = nullptr;
QString DemoDatabase::s_path;
ToolResult DemoDatabase::s_result;

}   // namespace

// Matches each login to a line of the tool's standard output and checks the printed password
// against the stored hash.
TEST_F(DemoDatabase, ThreeUsersWithPrintedPasswordsStoredOnlyAsHashes)
{
    ASSERT_EQ(s_result.exitCode, 0) << qPrintable(s_result.err);
    DbReader rd(s_path);
    const auto users = rd.rows(QStringLiteral("select LOGIN, PASS, ISADMIN from USERS order by ISADMIN"));
    ASSERT_EQ(users.size(), 3);
    const QStringList logins = {QStringLiteral("director"), QStringLiteral("head"), QStringLiteral("manager")};
    QSet<QString> passwords;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(users[i][0].toString(), logins[i]);
        // The query sorts on ISADMIN, so the three rows must hold 1, 2 and 3 in order: director,
        // head, manager.
        EXPECT_EQ(users[i][2].toInt(), i + 1);
        const QString stored = users[i][1].toString();
        EXPECT_TRUE(stored.startsWith(QLatin1String("$argon2id$"))) << qPrintable(stored);
        // Multiline mode lets ^ and $ match one output line: two spaces, the login, any text in
        // parentheses, then the password as one run of non-space characters.
        const QRegularExpression line(QStringLiteral("^  %1 \\(.*\\): пароль (\\S+)$").arg(logins[i]),
                                      QRegularExpression::MultilineOption);
        const auto m = line.match(s_result.out);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(s_result.out);
        // A printed password must be at least ten characters long.
        EXPECT_GE(m.captured(1).size(), 10);
        EXPECT_TRUE(PasswordHash::verify(m.captured(1), stored));
        // The plain password must not appear anywhere inside the stored string.
        EXPECT_FALSE(stored.contains(m.captured(1)));
        passwords.insert(m.captured(1));
    }
    // Three distinct entries in the set mean no two users were given the same password.
    EXPECT_EQ(passwords.size(), 3);
}

TEST_F(DemoDatabase, HoldsAConsistentAgency)
{
    ASSERT_EQ(s_result.exitCode, 0) << qPrintable(s_result.err);
    DbReader rd(s_path);
    struct Range
    {
        const char *sql;
        int min, max;
    };
    // Both bounds are inclusive. For example, 60 workers passes 50..70, and count(distinct
    // GEND_ID) must be exactly 2.
    const Range counts[] = {
        {"select count(*) from METRO_STATIONS", 8, 15},
        {"select count(*) from SPECS where WORKER_TAX_DEF > 0 and EMPL_TAX_DEF > WORKER_TAX_DEF", 8, 12},
        {"select count(*) from WORKERS", 50, 70},
        {"select count(*) from WORKERS where ISOLD = 1 and WSTATUS_ID = 4004", 1, 10},
        {"select count(distinct GEND_ID) from WORKERS", 2, 2},
        {"select count(distinct WORKER_ID) from WORKER_SPECS", 30, 70},
        {"select count(*) from WORKER_COMMENTS", 20, 400},
        {"select count(*) from CLIETNS", 6, 10},
        {"select count(distinct CLIENT_ID) from CLIENT_CONTACTS", 6, 10},
        {"select count(distinct CLIENT_ID) from CLIENT_DEPS", 6, 10},
        {"select count(distinct CLIENT_ID) from CLIENT_TAXES where IS_COMMON = 1 and ORDER_ID is null", 6, 10},
        {"select count(*) from ORDERS", 20, 40},
        {"select count(*) from ORDERS where IS_CLOSED = 1", 5, 40},
        {"select count(*) from ORDER_POINTS", 20, 120},
        {"select count(*) from WORKER_JOBS", 30, 500},
        {"select count(*) from WORKER_JOBS where PAYED = 1", 1, 500},
        {"select count(*) from ORDER_POINTS_REPORTS", 5, 120},
        // The order rate lines come from the client's default lines.
        {"select count(distinct ORDER_ID) from CLIENT_TAXES where ORDER_ID is not null", 20, 40},
    };
    for (const Range &c : counts) {
        const int n = rd.scalar(QString::fromLatin1(c.sql)).toInt();
        EXPECT_GE(n, c.min) << c.sql;
        EXPECT_LE(n, c.max) << c.sql;
    }
    // The earliest order may be at most 20 days before the test's date, and the latest at most 10
    // days after it.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(rd.scalar(QStringLiteral("select min(ORD_DATETIME) from ORDERS")).toDate().daysTo(today) <= 20, true);
    EXPECT_EQ(today.daysTo(rd.scalar(QStringLiteral("select max(ORD_DATETIME) from ORDERS")).toDate()) <= 10, true);
    struct Zero
    {
        const char *what;
        const char *sql;
    };
    // Each query counts rows that break a rule, and every count must be zero; the first field
    // names the rule on failure. For example, a billing line with MANSNUM 2, HOURS 8 and
    // DOGOVOR_PRICE 300 must have SUMM 4800.
    const Zero none[] = {
        {"open past order", "select count(*) from ORDERS where ORD_DATETIME < current_date and IS_CLOSED <> 1"},
        {"closed future order", "select count(*) from ORDERS where ORD_DATETIME >= current_date and IS_CLOSED = 1"},
        {"billing sum", "select count(*) from ORDER_POINTS_REPORTS where SUMM <> MANSNUM * HOURS * DOGOVOR_PRICE"},
        {"job without hours or pay",
         "select count(*) from WORKER_JOBS where HOURS is null or HOURS <= 0 or TARIF is null or TARIF <= 0"},
        {"paid job of an open order",
         "select count(*) from WORKER_JOBS j join ORDER_POINTS p on p.ID = j.ORDER_POINT_ID join ORDERS o on o.ID = p.ODR_ID "
         "where j.PAYED = 1 and o.IS_CLOSED <> 1"},
        {"two shifts of a worker on one date",
         "select count(*) from (select j.WORKER_ID, o.ORD_DATETIME from WORKER_JOBS j join ORDER_POINTS p on p.ID = j.ORDER_POINT_ID "
         "join ORDERS o on o.ID = p.ODR_ID group by 1, 2 having count(*) > 1)"},
        {"job of a dismissed worker",
         "select count(*) from WORKER_JOBS j join WORKERS w on w.ID = j.WORKER_ID where w.ISOLD = 1"},
        {"job of another gender",
         "select count(*) from WORKER_JOBS j join ORDER_POINTS p on p.ID = j.ORDER_POINT_ID join WORKERS w on w.ID = j.WORKER_ID "
         "where p.GEND_ID in (1001, 1002) and p.GEND_ID <> w.GEND_ID"},
    };
    for (const Zero &z : none) { EXPECT_EQ(rd.scalar(QString::fromLatin1(z.sql)).toInt(), 0) << z.what; }

    // For every worker, FIO_SHORT must equal what TDM::GetShortName makes from FIO.
    for (const auto &row : rd.rows(QStringLiteral("select FIO, FIO_SHORT from WORKERS"))) {
        EXPECT_EQ(row[1].toString(), TDM::GetShortName(row[0].toString()));
    }
}

TEST_F(DemoDatabase, ShowsTheOrdersTabWithEveryJobFreeByTheAvailabilityCheck)
{
    ASSERT_EQ(s_result.exitCode, 0) << qPrintable(s_result.err);
    DbReader rd(s_path);
    struct Some
    {
        const char *what;
        const char *sql;
    };
    // Unlike the zero checks, each case here must occur at least once, so the demo holds every
    // kind of row listed.
    const Some some[] = {
        {"open order around today",
         "select count(*) from ORDERS where coalesce(IS_CLOSED, 0) = 0 and ORD_DATETIME >= current_date"},
        {"closed order with jobs",
         "select count(*) from ORDERS o where o.IS_CLOSED = 1 and exists(select 1 from ORDER_POINTS p join WORKER_JOBS j on "
         "j.ORDER_POINT_ID = p.ID where p.ODR_ID = o.ID)"},
        {"night shift", "select count(*) from WORKER_JOBS where END_TIME <= START_TIME"},
        {"day shift", "select count(*) from WORKER_JOBS where END_TIME > START_TIME"},
        {"billing line without a department", "select count(*) from ORDER_POINTS_REPORTS where CLIENT_DEP_ID = 0"},
        {"billing line of a department", "select count(*) from ORDER_POINTS_REPORTS where CLIENT_DEP_ID > 0"},
        {"order rate of its own",
         "select count(*) from CLIENT_TAXES t join ORDERS o on o.ID = t.ORDER_ID join CLIENT_TAXES d on d.CLIENT_ID = o.CLIENT_ID "
         "and d.ORDER_ID is null and d.IS_COMMON = 1 and d.SPEC_ID = t.SPEC_ID and d.HAVE_LKM = t.HAVE_LKM and d.HOURS_OT = t.HOURS_OT "
         "and d.HOURS_DO = t.HOURS_DO where t.STAVKA <> d.STAVKA"},
        {"job with fine or uniform", "select count(*) from WORKER_JOBS where SHTRAF > 0 or UNIFORM > 0"},
    };
    for (const Some &c : some) { EXPECT_GT(rd.scalar(QString::fromLatin1(c.sql)).toInt(), 0) << c.what; }
    // Hours by the hours rule, pay by the pay rule on the gross the rates give.
    for (const auto &row : rd.rows(QStringLiteral("select START_TIME, END_TIME, HOURS from WORKER_JOBS"))) {
        // HOURS must equal shiftHours for the stored start and end. This covers the night shifts
        // counted above, whose END_TIME is not after START_TIME.
        EXPECT_EQ(row[2].value<Money>(), shiftHours(row[0].toTime(), row[1].toTime()));
    }
    // Each job's TARIF must equal the GET_DEFJOB_STAVKA rate, less SHTRAF and UNIFORM. The rate is
    // called with the job's point, spec, hours and worker, plus the worker's LASTMONTHHOURS from
    // GETWORKEDHOURS.
    EXPECT_EQ(
        rd.scalar(QStringLiteral(
                      "select count(*) from WORKER_JOBS where TARIF <> (select STAVKA from GET_DEFJOB_STAVKA(ORDER_POINT_ID, "
                      "SPEC_ID, HOURS, WORKER_ID, (select LASTMONTHHOURS from GETWORKEDHOURS(WORKER_ID)))) - SHTRAF - UNIFORM"))
            .toInt(),
        0);

    // No demo job would be refused or questioned by the check.
    TDM dm;
    // The TDM attaches to the demo file itself, so CheckWorkerFree sees the same jobs the reader
    // lists.
    ConnectionSettings settings;
    settings.database = s_path;
    dm.connectTo(settings);
    const auto jobs =
        rd.rows(QStringLiteral("select j.ID, j.WORKER_ID, j.START_TIME, j.END_TIME, o.ORD_DATETIME from WORKER_JOBS j "
                               "join ORDER_POINTS p on p.ID = j.ORDER_POINT_ID join ORDERS o on o.ID = p.ODR_ID"));
    ASSERT_FALSE(jobs.isEmpty());
    // Each job is passed with its own ID first, and every result must be free. On failure the
    // message from TDM::workerFreeMessage is printed.
    for (const auto &j : jobs) {
        const WorkerFreeResult r =
            dm.CheckWorkerFree(j[0].toLongLong(), j[1].toLongLong(), j[2].toTime(), j[3].toTime(), j[4].toDate());
        EXPECT_TRUE(r.isFree()) << "job " << j[0].toLongLong() << ": " << qPrintable(TDM::workerFreeMessage(r));
    }
}

// Two demo runs into separate files must give equal worker rows. Their stored hashes and printed
// output must differ, since the passwords do.
TEST(DemoData, IsTheSameOnEveryRunExceptThePasswords)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.gdb")), b = dir.filePath(QStringLiteral("b.gdb"));
    const ToolResult ra = runTool({QStringLiteral("demo"), a});
    const ToolResult rb = runTool({QStringLiteral("demo"), b});
    ASSERT_EQ(ra.exitCode, 0) << qPrintable(ra.err);
    ASSERT_EQ(rb.exitCode, 0) << qPrintable(rb.err);
    const QString sql = QStringLiteral("select FIO, PHONE1, BIRTHDATE from WORKERS order by ID");
    // Worker names, phones and birth dates are compared in ID order across the two runs.
    EXPECT_EQ(DbReader(a).rows(sql), DbReader(b).rows(sql));
    EXPECT_NE(DbReader(a).rows(QStringLiteral("select PASS from USERS")),
              DbReader(b).rows(QStringLiteral("select PASS from USERS")));
    EXPECT_NE(ra.out, rb.out);
}

TEST(EmbeddedEngine, IsqlOpensADatabaseTheToolCreated)
{
    // Skipped where isql-fb is not found on PATH.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) { GTEST_SKIP() << "isql-fb is not installed"; }
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("isql.gdb"));
    const ToolResult r = runTool({QStringLiteral("create"), db, QStringLiteral("--login"), QStringLiteral("Админ"),
                                  QStringLiteral("--password"), QStringLiteral("p")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points isql at the build's engine folder and at the lock folder that FirebirdEnv::lockFolder
    // gives.
    env.insert(QStringLiteral("FIREBIRD"), QStringLiteral(BRANTEL_BIN_DIR "/firebird"));
    env.insert(QStringLiteral("FIREBIRD_LOCK"), FirebirdEnv::lockFolder());
    p.setProcessEnvironment(env);
    // -ch UTF8 sets the connection character set so the Cyrillic login comes back intact; -q keeps
    // isql quiet.
    p.start(isql, {QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-q"), db});
    ASSERT_TRUE(p.waitForStarted(30000));
    // The commands go on standard input. Closing it ends the session, so waitForFinished can
    // return.
    p.write("show tables;\nselect LOGIN from USERS;\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Any text on stderr fails the test, such as an attach or lock error.
    EXPECT_TRUE(err.trimmed().isEmpty()) << qPrintable(err);
    const QStringList tables = {QStringLiteral("CATALOG"),       QStringLiteral("CLIETNS"),
                                QStringLiteral("CLIENT_TAXES"),  QStringLiteral("ORDERS"),
                                QStringLiteral("ORDER_POINTS"),  QStringLiteral("ORDER_POINTS_REPORTS"),
                                QStringLiteral("SYSTEM_PARAMS"), QStringLiteral("USERS"),
                                QStringLiteral("WORKERS"),       QStringLiteral("WORKER_JOBS")};
    for (const QString &t : tables) {
        // The word boundaries stop ORDER_POINTS from being matched only by the text of
        // ORDER_POINTS_REPORTS.
        EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(t)))) << qPrintable(t) << "\n"
                                                                                         << qPrintable(out);
    }
    EXPECT_TRUE(out.contains(QStringLiteral("Админ"))) << qPrintable(out);
}

// The program and the tool (or a second copy of the program) work on one
// embedded database at the same time.
TEST(EmbeddedEngine, TheToolWorksWhileAnotherProcessHoldsTheDatabase)
{
    TestDb db;
    db.signInAs(QStringLiteral("Кассир"), 3);
    // Keep an attachment with a running transaction and an open cursor.
    Transaction tr(db.dm().DB, QStringLiteral("HoldTr"), Isolation::Snapshot);
    // Snapshot isolation fixes the transaction's view at its start, which is why the later count
    // through it still reads 0.
    Statement hold(db.dm().DB, &tr, QStringLiteral("select ID from CATALOG"));
    hold.openCursor();
    // The fetched row shows the cursor is open before the tool attaches.
    ASSERT_TRUE(hold.fetch());

    // passwd is given the lower-case login. The final check expects the new hash on the row stored
    // as 'Кассир'.
    ToolResult r = runTool(
        {QStringLiteral("passwd"), db.dbPath(), QStringLiteral("кассир"), QStringLiteral("--password"), QStringLiteral("новый")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    // generate adds 20 workers and 5 orders; the fresh count at the end expects exactly 20
    // workers.
    r = runTool({QStringLiteral("generate"), db.dbPath(), QStringLiteral("--workers"), QStringLiteral("20"),
                 QStringLiteral("--orders"), QStringLiteral("5")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);

    // The snapshot still sees the old state; a fresh read sees the tool's work.
    Statement old(db.dm().DB, &tr, QStringLiteral("select count(*) from WORKERS"));
    old.openCursor();
    ASSERT_TRUE(old.fetch());
    // Zero shows the snapshot began before generate added its workers.
    EXPECT_EQ(old.value(0).toInt(), 0);
    old.closeCursor();
    hold.closeCursor();
    // Committing ends the snapshot, so the next read sees what the tool committed.
    tr.commit();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from WORKERS")).toInt(), 20);
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("новый"),
                                     db.scalar(QStringLiteral("select PASS from USERS where LOGIN = 'Кассир'")).toString()));
}
