// A large agency in small: the statements that replace fixed statements of
// the screens give the very rows of those, on the demo data and on generated
// data; with fresh statistics none of the screens' statements (nor the
// procedures they call) reads WORKER_JOBS, ORDERS, ORDER_POINTS or WORKERS
// in full; and the generated data follows the screens' rules.
#include "bulkdata.h"
#include "demodata.h"
#include "indexstats.h"
#include "rowwriter.h"
#include "scalesql.h"
#include "shifthours.h"
#include "sqlparams.h"
#include "statementplan.h"
#include "testdb.h"
#include "win1251.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

namespace {

using Params = QHash<QString, QVariant>;

// Compares three replacement statements with the fixed statements of the screens they replace,
// running each pair with the same parameters on two suite-wide databases, one filled with demo
// data and one with generated data. Result holds one statement's column names and every fetched
// row as text, read() fills it inside a read-only read-committed transaction, and expectSameRows()
// compares two of them. A plans test asks the server for the plan of each screen statement and of
// the SELECT ... INTO statements of the procedures they call, and rejects any full read of the
// four big tables. The remaining tests query the generated data for the agency's rules.
// SetUpTestSuite must fill both databases and refresh their index statistics before any test runs.
struct Result
{
    QStringList columns;
    QList<QStringList> rows;
};

// Turns a value into text that compares exactly. A null becomes "<null>", so it never equals an
// empty string. Money goes through its SQL text. Times and datetimes keep milliseconds, so rows
// that differ only in a fraction of a second still differ.
QString text(const QVariant &v)
{
    if (v.isNull()) { return QStringLiteral("<null>"); }
    if (v.typeId() == qMetaTypeId<Money>()) { return v.value<Money>().toSqlText(); }
    if (v.typeId() == QMetaType::QTime) { return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")); }
    if (v.typeId() == QMetaType::QDateTime) { return v.toDateTime().toString(Qt::ISODateWithMs); }
    return v.toString();
}

// Binds parameters by position in the order parseNamedParams found the names. A name missing from
// params fails the expectation but is still bound, with the default QVariant that QHash::value
// returns.
Result read(TestDb &db, const QString &sql, const Params &params = {})
{
    const ParsedSql parsed = parseNamedParams(sql);
    Transaction tr(db.dm().DB, QStringLiteral("ReadTr"), Isolation::ReadCommittedReadOnly);
    Statement st(db.dm().DB, &tr, parsed.sql);
    for (int i = 0; i < parsed.names.size(); ++i) {
        EXPECT_TRUE(params.contains(parsed.names.at(i))) << qPrintable(parsed.names.at(i));
        st.setParam(i, params.value(parsed.names.at(i)));
    }
    Result r;
    // Column names come from the prepared statement, so a statement that returns no rows still has
    // columns to compare.
    r.columns = st.columnNames();
    st.openCursor();
    while (st.fetch()) {
        QStringList row;
        for (const QVariant &v : st.row()) {
            // A blob is read through the same transaction tr that fetched its row, then decoded
            // from WIN1251, so blob columns compare as text like every other column.
            row << (v.typeId() == qMetaTypeId<BlobRef>() ? Win1251::decode(Statement::readBlob(&tr, v.value<BlobRef>()))
                                                         : text(v));
        }
        r.rows << row;
    }
    return r;
}

// Reads the first column of each row as an id. Text that is not a number becomes 0 through
// toLongLong.
QList<qint64> ids(TestDb &db, const QString &sql)
{
    QList<qint64> list;
    for (const QStringList &row : read(db, sql).rows) { list << row.at(0).toLongLong(); }
    return list;
}

// Fails with the first row that differs.
void expectSameRows(const Result &fixed, const Result &replacement, const QString &what)
{
    // A column mismatch is only an EXPECT, so the rows are still compared. The ASSERTs below
    // return from this helper only, so the calling test goes on with its next case.
    EXPECT_EQ(fixed.columns, replacement.columns) << qPrintable(what);
    ASSERT_EQ(fixed.rows.size(), replacement.rows.size()) << qPrintable(what);
    for (int i = 0; i < fixed.rows.size(); ++i) {
        ASSERT_EQ(fixed.rows.at(i), replacement.rows.at(i)) << qPrintable(what) << ", row " << i;
    }
}

// Both databases are created once for the whole suite and shared through static pointers, so no
// test may change their data.
class ScaleData : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_demo = new TestDb;
        // The ids returned for role 1 and role 3 are passed to DemoData::fill as its director and
        // manager.
        const qint64 director = s_demo->signInAs(QStringLiteral("director"), 1);
        const qint64 manager = s_demo->signInAs(QStringLiteral("manager"), 3);
        {
            // Committed before the statistics are refreshed, so the refresh and every later read
            // transaction see the filled rows.
            Transaction tr(s_demo->dm().DB, QStringLiteral("FillTr"), Isolation::Snapshot);
            DemoData::fill(s_demo->dm().DB, &tr, director, manager, QDate::currentDate());
            tr.commit();
        }
        // Fresh statistics let the server choose index plans; the plans test checks that no table
        // is stale.
        IndexStats::refreshAll(s_demo->dm().DB);

        // Four years of a small agency: a few workers on most days, a large
        // order now and then.
        s_generated = new TestDb;
        s_generated->signInAs(QStringLiteral("director"), 1);
        {
            Transaction tr(s_generated->dm().DB, QStringLiteral("FillTr"), Isolation::Snapshot);
            // A fixed seed with 2000 workers and 4000 orders. Today is the run's date, so the
            // generated dates move with the day the suite runs.
            BulkOptions o;
            o.workers = 2000;
            o.orders = 4000;
            o.seed = 5;
            o.today = QDate::currentDate();
            // The summary keeps the generator's counts (jobs, reports, workers, large orders,
            // heavy workers), which the later tests compare against queries.
            s_summary = BulkData::generate(s_generated->dm().DB, &tr, o);
            tr.commit();
        }
        IndexStats::refreshAll(s_generated->dm().DB);
    }
    static void TearDownTestSuite()
    {
        delete s_demo;
        delete s_generated;
        s_demo = s_generated = nullptr;
    }
    // Demo first, then generated; every test that loops over both checks them in this order.
    static QList<TestDb *> both() { return {s_demo, s_generated}; }
    // Any pointer other than s_demo is reported as "generated".
    static QString nameOf(TestDb *db) { return db == s_demo ? QStringLiteral("demo") : QStringLiteral("generated"); }

    static TestDb *s_demo;
    static TestDb *s_generated;
    static BulkSummary s_summary;
};

TestDb *ScaleData::s_demo = nullptr;
TestDb *ScaleData::s_generated = nullptr;
BulkSummary ScaleData::s_summary;

// ---------------------------------------------------------------- replacements

TEST_F(ScaleData, TheClientFilterOfTheSelectionDialogListsTheSameWorkers)
{
    // The dialog's other conditions, appended after the client's as the dialog does.
    const QStringList more = {
        QString(), QStringLiteral(" and GEND_ID = 1002"),
        QStringLiteral(" and  ((SELECT Res FROM CHECK_WORKER_BYSPEC(ID,%1)) =1)"),
        QStringLiteral(
            " and HAVELKM = 1 and ((extract(year from current_date) - extract(year from w.birthdate)) between 20 and 55)")};
    // For each database, the first specialty id is put into the CHECK_WORKER_BYSPEC condition. The
    // first 10 clients by ID are each combined with all four extra conditions, which gives 40
    // comparisons per database.
    for (TestDb *db : both()) {
        const qint64 spec = read(*db, QStringLiteral("select min(ID) from SPECS")).rows.at(0).at(0).toLongLong();
        int listed = 0;
        for (qint64 client : ids(*db, QStringLiteral("select first 10 ID from CLIETNS order by ID"))) {
            for (const QString &m : more) {
                // Only the specialty condition has a %1 placeholder, so arg() is applied only to
                // that one.
                const QString extra = m.contains(QLatin1String("%1")) ? m.arg(spec) : m;
                const Result fixed =
                    read(*db, QString::fromUtf8(ScaleSql::Fixed::WorkerSelectList)
                                  + QString::fromUtf8(ScaleSql::Fixed::WorkerSelectClientCondition).arg(client) + extra);
                // The replacement takes the client as the named parameter WORKED_FOR_CLIENT, where
                // the fixed statement has it formatted into its text.
                const Result replacement = read(*db, QString::fromUtf8(ScaleSql::WorkerSelectForClient) + extra,
                                                {{QStringLiteral("WORKED_FOR_CLIENT"), client}});
                expectSameRows(fixed, replacement, QStringLiteral("%1, client %2%3").arg(nameOf(db)).arg(client).arg(extra));
                listed += static_cast<int>(fixed.rows.size());
            }
        }
        // More than 20 listed workers in total keeps the comparison from passing only on empty
        // lists.
        EXPECT_GT(listed, 20) << qPrintable(nameOf(db));
    }
}

TEST_F(ScaleData, AnOrdersJobsAreTheSameRowsThroughItsPoints)
{
    for (TestDb *db : both()) {
        // Every order of the demo; of the generated data the orders of a few
        // days around today, the large ones and every 300th.
        const QList<qint64> orders = ids(
            *db, db == s_demo
                     ? QStringLiteral("select ID from ORDERS order by ID")
                     : QStringLiteral(
                         "select o.ID from ORDERS o where (select count(*) from ORDER_POINTS p where p.ODR_ID = o.ID) > 3 "
                         "or o.ORD_DATETIME between current_date - 3 and current_date + 3 or mod(o.ID, 300) = 0 order by o.ID"));
        // An empty selection would let the loop pass without comparing anything.
        ASSERT_FALSE(orders.isEmpty());
        int jobs = 0;
        for (qint64 order : orders) {
            const Params p = {{QStringLiteral("ORD_ID"), order}};
            const Result fixed = read(*db, QString::fromUtf8(ScaleSql::Fixed::OrderJobs), p);
            const Result replacement = read(*db, QString::fromUtf8(ScaleSql::OrderJobs), p);
            expectSameRows(fixed, replacement, QStringLiteral("%1, order %2").arg(nameOf(db)).arg(order));
            jobs += static_cast<int>(fixed.rows.size());
            // A job read back alone is its row of the list.
            for (const QStringList &row : replacement.rows.mid(0, 2)) {
                // The refresh statement is given the job's ID from the first column, as text. It
                // must return exactly that one row with the list's columns, so a row read back
                // after an edit matches the grid.
                const Result one = read(*db, QString::fromUtf8(ScaleSql::OrderJobsRefresh), {{QStringLiteral("ID"), row.at(0)}});
                ASSERT_EQ(one.rows.size(), 1);
                EXPECT_EQ(one.columns, replacement.columns);
                EXPECT_EQ(one.rows.at(0), row) << qPrintable(nameOf(db));
            }
        }
        // More than 50 jobs in total ensures the orders compared actually had jobs.
        EXPECT_GT(jobs, 50) << qPrintable(nameOf(db));
    }
}

TEST_F(ScaleData, ThePlanningWorkersJobsAreTheSameWithHisHoursPassedIn)
{
    for (TestDb *db : both()) {
        // Workers with many jobs. (The fixed statement reads all his jobs
        // once for each of his jobs: the two who work most days would take
        // seconds here.)
        const QList<qint64> workers = ids(
            *db, QStringLiteral(
                     "select first 30 skip 2 WORKER_ID from WORKER_JOBS group by WORKER_ID order by count(*) desc, WORKER_ID"));
        ASSERT_FALSE(workers.isEmpty());
        int withHours = 0;
        for (qint64 worker : workers) {
            // The worker's last-month hours as text; the text "0" means he had none.
            const Result hours =
                read(*db, QStringLiteral("select LASTMONTHHOURS from GETWORKEDHOURS(:W)"), {{QStringLiteral("W"), worker}});
            if (hours.rows.at(0).at(0) != QLatin1String("0")) { ++withHours; }
            const Result fixed =
                read(*db, QString::fromUtf8(ScaleSql::Fixed::PlanWorkerJobs), {{QStringLiteral("WORKER_ID"), worker}});
            // The same hours go to the replacement as a Money parameter. Text that does not parse
            // falls back to a default Money.
            const Money last = Money::parse(hours.rows.at(0).at(0)).value_or(Money());
            const Result replacement =
                read(*db, QString::fromUtf8(ScaleSql::PlanWorkerJobs),
                     {{QStringLiteral("WORKER_ID"), worker}, {QStringLiteral("LASTMONTHHOURS"), QVariant::fromValue(last)}});
            expectSameRows(fixed, replacement, QStringLiteral("%1, worker %2").arg(nameOf(db)).arg(worker));
        }
        // The generated data has worked last month: the rates depend on it.
        if (db == s_generated) { EXPECT_GT(withHours, 10); }
    }
}

// ---------------------------------------------------------------- plans

// The SELECT ... INTO statements of a procedure's body, with its variables
// as parameters: what the server plans when the procedure runs.
QStringList bodySelects(TestDb &db, const QString &procedure)
{
    // Reads the procedure's source from the system table by name. An unknown name yields no row,
    // and value(0) then gives an empty string, so no statements are found.
    const QString source =
        read(db, QStringLiteral("select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :P"),
             {{QStringLiteral("P"), procedure}})
            .rows.value(0)
            .value(0);
    // Matches from the word select up to the next semicolon, provided the word into comes before
    // it. The non-greedy part keeps each match to a single statement.
    static const QRegularExpression select(QStringLiteral("\\bselect\\b[^;]*?\\binto\\b[^;]*;"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression into(QStringLiteral("\\binto\\b[^;]*;$"), QRegularExpression::CaseInsensitiveOption);
    QStringList list;
    for (auto it = select.globalMatch(source); it.hasNext();) {
        QString s = it.next().captured(0);
        // Drops the INTO clause so the SELECT can be planned on its own, with the procedure's
        // variables left as parameters. For example, "select x from t where id = :a into :v;"
        // becomes "select x from t where id = :a ".
        s.remove(into);
        list << s;
    }
    return list;
}

TEST_F(ScaleData, WithFreshStatisticsNoStatementOfTheScreensReadsABigTableInFull)
{
    TestDb &db = *s_generated;
    // Statistics refreshed in SetUpTestSuite, so the plans below are the ones the server picks
    // with fresh statistics.
    EXPECT_TRUE(IndexStats::staleTables(db.dm().DB).isEmpty());
    const QString workerColumns =
        QStringLiteral("select w.ID, w.FIO, (select CURMONTHHOURS from getworkedhours(w.ID)) CurMonthHours, "
                       "(select lastMonthHours from getworkedhours(w.ID)) lastMonthHours from workers w ");
    // Days 1 to 28 of the previous month; a run in March gives '01.02.<year>' and '28.02.<year>'.
    const QString month = QStringLiteral(" where   (ord_datetime between '01.%1' and '28.%1') order by ord_dateTime, StartTime")
                              .arg(QDate::currentDate().addMonths(-1).toString(QStringLiteral("MM.yyyy")));
    QStringList clients;
    // Every client id goes into the payroll statement's in-list, so it is planned with the full
    // list.
    for (qint64 id : ids(db, QStringLiteral("select ID from CLIETNS order by ID"))) { clients << QString::number(id); }
    const QStringList statements = {
        // Order counts
        QStringLiteral(
            "select NEEDED_COUNT, PLANED_COUNT, REP_PLANED_COUNT, REP_HOURS_COUNT, REP_SUMM, PLANED_HOURS_COUNT, "
            "(select sum(Tarif) from worker_jobs j  inner join order_points op on (op.id = j.order_point_id) "
            "where op.odr_id =  :order_id) as PLANED_MONEY_SUMM, "
            "(PLANED_COUNT - (select count (j.id) from worker_jobs j  inner join order_points op on (op.id = j.order_point_id) "
            "where op.odr_id = :order_id and j.hours =0)) as PLANED_COUNT_MZ FROM GET_ORDER_COUNTS(:Order_ID)"),
        // An order's jobs (read and read back)
        QString::fromUtf8(ScaleSql::OrderJobs),
        QString::fromUtf8(ScaleSql::OrderJobsRefresh),
        // A point's jobs
        QStringLiteral(
            "select ID, ORDER_POINT_ID, WORKER_ID, (select Closed from CHECK_ORD_CLOSED(0, ORDER_POINT_ID)) IS_CLOSED, "
            "(select UchNum from getuchnum(Worker_ID)) UchNum, (select workers.fio_short from workers where workers.id = worker_ID) WorkerName, "
            "START_TIME, Spec_Id, (select Name from specs where specs.id = Spec_Id) specName, END_TIME, hours, Tarif, UNIFORM, "
            "(Select Stavka from Get_DefJob_Stavka(Order_Point_ID,Spec_ID,Hours,Worker_ID, (select lastMonthHours from getworkedhours(Worker_ID)))) Stavka, "
            "SHTRAF, COMMS, UPDATEUSER_ID, (select lastMonthHours from getworkedhours(Worker_ID)) lastMonthHours, "
            "(select LOGIN from users where Users.id = UPDATEUSER_ID) UserName, UPDATE_DATETIME "
            "from worker_jobs where ORDER_POINT_ID = :ORDER_POINT_ID order by ID Desc"),
        // A worker's month on the planning tab
        workerColumns + QStringLiteral("where w.ID = :Worker_ID and  w.ISOLD = 0"),
        QString::fromUtf8(ScaleSql::PlanWorkerJobs),
        QStringLiteral("select sum(Tarif) from worker_jobs where payed <> 1 and Worker_ID = :Worker_ID"),
        // The planning search for a month
        db.dm().Plan_Ord_Points_Q->selectSql() + month,
        // The payroll rows of a month for every client
        db.dm().Rep_ZP_Q->selectSql()
            + QStringLiteral("and o.client_id in(%1) order by w.id, o.id,  op.id").arg(clients.join(QLatin1Char(','))),
        // The selection dialog's client filter
        QString::fromUtf8(ScaleSql::WorkerSelectForClient),
    };
    // The statements checked are the screens' statements followed by the selects of every
    // procedure listed below.
    QStringList checked = statements;
    // The procedures these call, with the number of statements each reads by.
    const QList<QPair<const char *, int>> procedures = {
        {"GET_ORDER_COUNTS", 3}, {"GETWORKEDHOURS", 1},     {"GET_DEFJOB_STAVKA", 5}, {"GET_ORD_FILLSTATE", 2},
        {"GET_CLIENT_BYORD", 1}, {"GET_CLIENT_BYPOINT", 1}, {"CHECK_ORD_CLOSED", 2},  {"GETNAMEFROMCAT", 1}};
    // A different count of selects fails and prints the selects found, so a changed procedure body
    // is noticed before its plans are checked.
    for (const auto &[procedure, selects] : procedures) {
        const QStringList body = bodySelects(db, QString::fromLatin1(procedure));
        EXPECT_EQ(body.size(), selects) << procedure << "\n" << qPrintable(body.join(QLatin1Char('\n')));
        checked << body;
    }
    const QStringList big = {QStringLiteral("WORKER_JOBS"), QStringLiteral("ORDERS"), QStringLiteral("ORDER_POINTS"),
                             QStringLiteral("WORKERS")};
    // One read-only transaction serves to plan every statement.
    Transaction tr(db.dm().DB, QStringLiteral("PlanTr"), Isolation::ReadCommittedReadOnly);
    for (const QString &sql : checked) {
        const QString plan = StatementPlan::of(db.dm().DB, &tr, sql);
        // An empty plan would give no full scans and so pass, which is why it fails here.
        ASSERT_FALSE(plan.isEmpty()) << qPrintable(sql);
        // Each table that the plan reads in full is reported with the statement and the plan.
        for (const QString &table : StatementPlan::fullScans(plan)) {
            EXPECT_FALSE(big.contains(table)) << qPrintable(table) << " read in full by\n"
                                              << qPrintable(sql) << "\n"
                                              << qPrintable(plan);
        }
    }

    // The fixed statements that the replacements stand in for do read them in full.
    EXPECT_EQ(StatementPlan::fullScans(StatementPlan::of(db.dm().DB, &tr, QString::fromUtf8(ScaleSql::Fixed::OrderJobs))),
              QStringList{QStringLiteral("WORKER_JOBS")});
    // Compared as a list, so a full scan of any table besides WORKERS fails as well.
    EXPECT_EQ(
        StatementPlan::fullScans(StatementPlan::of(db.dm().DB, &tr,
                                                   QString::fromUtf8(ScaleSql::Fixed::WorkerSelectList)
                                                       + QString::fromUtf8(ScaleSql::Fixed::WorkerSelectClientCondition).arg(1))),
        QStringList{QStringLiteral("WORKERS")});
}

// ---------------------------------------------------------------- generated data

TEST_F(ScaleData, GeneratedJobsFollowTheHoursAndPayRules)
{
    // Checks the generated data only.
    TestDb &db = *s_generated;
    // Hours by the hours rule from the job's times; 0 only for a no-show.
    const Result jobs = read(db, QStringLiteral("select START_TIME, END_TIME, HOURS, COMMS from WORKER_JOBS"));
    // The job count must equal the generator's own count.
    ASSERT_EQ(jobs.rows.size(), s_summary.jobs);
    int noShows = 0;
    for (const QStringList &j : jobs.rows) {
        // Parsed with the same format that text() writes times in.
        const QTime start = QTime::fromString(j.at(0), QStringLiteral("HH:mm:ss.zzz"));
        const QTime end = QTime::fromString(j.at(1), QStringLiteral("HH:mm:ss.zzz"));
        // A job with this comment is a no-show and must have zero hours; every other job is
        // checked against the hours rule.
        if (j.at(3) == QStringLiteral("Не вышел на смену")) {
            ++noShows;
            EXPECT_EQ(j.at(2), QStringLiteral("0"));
            continue;
        }
        // The stored hours and the hours that shiftHours computes from the job's times are
        // compared as the same SQL text.
        ASSERT_EQ(j.at(2), shiftHours(start, end).toSqlText()) << qPrintable(j.join(QLatin1Char(' ')));
    }
    // At least one no-show keeps the zero-hours branch tested.
    EXPECT_GT(noShows, 0);

    // Pay = rate x hours - fine - uniform, with the rate the server chooses
    // by the previous month's hours: for this month's jobs exactly what the
    // jobs grid shows as STAVKA.
    const QString thisMonth =
        QStringLiteral("from WORKER_JOBS j join ORDER_POINTS p on p.ID = j.ORDER_POINT_ID join ORDERS o on o.ID = p.ODR_ID "
                       "where o.ORD_DATETIME >= current_date - extract(day from current_date) + 1");
    // More than 20 jobs this month, so the rate check below is not vacuous.
    EXPECT_GT(read(db, QStringLiteral("select count(*) ") + thisMonth).rows.at(0).at(0).toInt(), 20);
    // Counts this month's jobs whose TARIF is not the server's rate minus the fine and the uniform
    // deduction; that count must be zero.
    EXPECT_EQ(
        read(db,
             QStringLiteral("select count(*) ") + thisMonth
                 + QStringLiteral(
                     " and j.TARIF <> (select STAVKA from GET_DEFJOB_STAVKA(j.ORDER_POINT_ID, j.SPEC_ID, j.HOURS, j.WORKER_ID, "
                     "(select LASTMONTHHOURS from GETWORKEDHOURS(j.WORKER_ID)))) - j.SHTRAF - j.UNIFORM"))
            .rows.at(0)
            .at(0),
        QStringLiteral("0"));
    // Fines and deductions occur; a no-show with a fine is paid a negative amount.
    EXPECT_GT(read(db, QStringLiteral("select count(*) from WORKER_JOBS where SHTRAF > 0")).rows.at(0).at(0).toInt(), 0);
    // Uniform deductions must occur as well as fines.
    EXPECT_GT(read(db, QStringLiteral("select count(*) from WORKER_JOBS where UNIFORM > 0")).rows.at(0).at(0).toInt(), 0);
    // One shift a day per worker.
    EXPECT_EQ(read(db, QStringLiteral("select count(*) from (select j.WORKER_ID, o.ORD_DATETIME from WORKER_JOBS j "
                                      "join ORDER_POINTS p on p.ID = j.ORDER_POINT_ID join ORDERS o on o.ID = p.ODR_ID "
                                      "group by 1, 2 having count(*) > 1)"))
                  .rows.at(0)
                  .at(0),
              QStringLiteral("0"));
    // Billing lines: count x hours x price, people who worked on the point.
    EXPECT_EQ(read(db, QStringLiteral("select count(*) from ORDER_POINTS_REPORTS where SUMM <> MANSNUM * HOURS * DOGOVOR_PRICE"))
                  .rows.at(0)
                  .at(0),
              QStringLiteral("0"));
    // At least one billing line, so the sum check above covered some rows.
    EXPECT_GT(s_summary.reports, 0);
}

TEST_F(ScaleData, GeneratedOrdersLookLikeYearsOfWork)
{
    TestDb &db = *s_generated;
    // The first cell of the first row, as text.
    auto value = [&](const char *sql) { return read(db, QString::fromUtf8(sql)).rows.at(0).at(0); };
    // Four years back and two weeks ahead; the old ones closed, the coming ones open.
    EXPECT_LE(QDate::fromString(value("select min(ORD_DATETIME) from ORDERS"), Qt::ISODate),
              QDate::currentDate().addYears(-4).addDays(7));
    // The latest order falls exactly 14 days after today.
    EXPECT_EQ(
        QDate::fromString(value("select max(ORD_DATETIME) from ORDERS"), Qt::ISODate).daysTo(QDate::currentDate().addDays(14)),
        0);
    // Orders more than a week old are all closed and orders from today on are all open; the last
    // week may be either.
    EXPECT_EQ(value("select count(*) from ORDERS where ORD_DATETIME < current_date - 7 and IS_CLOSED <> 1"), QStringLiteral("0"));
    EXPECT_EQ(value("select count(*) from ORDERS where ORD_DATETIME >= current_date and IS_CLOSED <> 0"), QStringLiteral("0"));
    // Paid long ago, unpaid of late; open orders are never paid.
    EXPECT_EQ(
        value(
            "select count(*) from WORKER_JOBS j join ORDER_POINTS p on p.ID = j.ORDER_POINT_ID join ORDERS o on o.ID = p.ODR_ID "
            "where o.IS_CLOSED = 0 and j.PAYED = 1"),
        QStringLiteral("0"));
    // More than 20 closed, unpaid jobs in the last 30 days.
    EXPECT_GT(
        value(
            "select count(*) from WORKER_JOBS j join ORDER_POINTS p on p.ID = j.ORDER_POINT_ID join ORDERS o on o.ID = p.ODR_ID "
            "where o.IS_CLOSED = 1 and j.PAYED = 0 and o.ORD_DATETIME > current_date - 30")
            .toInt(),
        20);
    // More than half of all jobs are paid and more than 90 days old.
    EXPECT_GT(
        value(
            "select count(*) from WORKER_JOBS j join ORDER_POINTS p on p.ID = j.ORDER_POINT_ID join ORDERS o on o.ID = p.ODR_ID "
            "where j.PAYED = 1 and o.ORD_DATETIME < current_date - 90")
            .toInt(),
        s_summary.jobs / 2);
    // Points: one to three, a hundred for a large order of 5-worker points.
    EXPECT_EQ(
        value(
            "select count(*) from ORDERS o where (select count(*) from ORDER_POINTS p where p.ODR_ID = o.ID) not in (1, 2, 3, 100)"),
        QStringLiteral("0"));
    EXPECT_EQ(s_summary.largeOrders, 2);
    // One order carries more than 450 jobs, which needs the large orders' points to be almost
    // full.
    EXPECT_GT(
        value("select max(c) from (select p.ODR_ID, count(*) c from WORKER_JOBS j join ORDER_POINTS p on p.ID = j.ORDER_POINT_ID "
              "group by 1)")
            .toInt(),
        450);
    // Every order has its own copy of its client's default lines.
    EXPECT_EQ(
        value("select count(*) from ORDERS o where (select count(*) from CLIENT_TAXES t where t.ORDER_ID = o.ID) <> "
              "(select count(*) from CLIENT_TAXES d where d.CLIENT_ID = o.CLIENT_ID and d.ORDER_ID is null and d.IS_COMMON = 1)"),
        QStringLiteral("0"));
    // Some order lines have no identical default line, so the copies are not all unchanged.
    EXPECT_GT(
        value("select count(*) from CLIENT_TAXES t where t.ORDER_ID is not null and not exists(select 1 from CLIENT_TAXES d "
              "where d.CLIENT_ID = t.CLIENT_ID and d.ORDER_ID is null and d.SPEC_ID = t.SPEC_ID and d.HAVE_LKM = t.HAVE_LKM "
              "and d.HOURS_OT = t.HOURS_OT and d.HOURS_DO = t.HOURS_DO and d.STAVKA = t.STAVKA)")
            .toInt(),
        0);
    // The busiest workers have a thousand jobs and more; some never worked.
    EXPECT_EQ(s_summary.heavyWorkers, 2);
    // The busiest worker has at least 1000 jobs.
    EXPECT_GE(value("select first 1 count(*) from WORKER_JOBS group by WORKER_ID order by 1 desc").toInt(), 1000);
    // More than 100 workers have no job at all.
    EXPECT_GT(
        value("select count(*) from WORKERS w where not exists(select 1 from WORKER_JOBS j where j.WORKER_ID = w.ID)").toInt(),
        100);
}

TEST_F(ScaleData, GeneratedWorkersAndClientsHaveTheirDetails)
{
    TestDb &db = *s_generated;
    // The first cell as a number.
    auto value = [&](const char *sql) { return read(db, QString::fromUtf8(sql)).rows.at(0).at(0).toInt(); };
    const int workers = s_summary.workers;
    // With 2000 workers the bounds come out as 1200 with bank name and card, and 200 with no bank
    // details at all.
    EXPECT_GT(value("select count(*) from WORKERS where BANKNAME is not null and BANKCARD is not null"), workers * 6 / 10);
    EXPECT_GT(value("select count(*) from WORKERS where BANKNAME is null and BANKBILL is null and BANKCARD is null"),
              workers / 10);
    // Every worker has at least one specialty.
    EXPECT_EQ(value("select count(*) from WORKERS w where not exists(select 1 from WORKER_SPECS s where s.WORKER_ID = w.ID)"), 0);
    EXPECT_GT(value("select count(*) from WORKER_SPECS where CLIENT_ID is not null"), workers / 20);
    EXPECT_GT(value("select count(*) from WORKER_COMMENTS"), workers / 5);
    EXPECT_GT(value("select count(*) from WORKERS where ISOLD = 1"), workers / 20);
    // A worker's specialty is the trade he worked most.
    EXPECT_EQ(
        value(
            "select count(*) from WORKERS w where exists(select 1 from WORKER_JOBS j where j.WORKER_ID = w.ID) and not exists("
            "select 1 from WORKER_SPECS s where s.WORKER_ID = w.ID and s.SPEC_ID = (select first 1 j.SPEC_ID from WORKER_JOBS j "
            "where j.WORKER_ID = w.ID group by j.SPEC_ID order by count(*) desc, j.SPEC_ID))"),
        0);
    // Every client has a department, a common tax line and a contact.
    EXPECT_EQ(value("select count(*) from CLIETNS c where not exists(select 1 from CLIENT_DEPS d where d.CLIENT_ID = c.ID) "
                    "or not exists(select 1 from CLIENT_TAXES t where t.CLIENT_ID = c.ID and t.IS_COMMON = 1) "
                    "or not exists(select 1 from CLIENT_CONTACTS k where k.CLIENT_ID = c.ID)"),
              0);
}

}   // namespace
