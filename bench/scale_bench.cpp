// The statements of the orders, planning and report screens on a generated
// agency of about a million jobs:
//
//   build/bin/kvelar-admin generate /work/bigdb/big.fdb --workers 100000 --orders 205000
//   BRANTEL_BIG_DB=/work/bigdb/big.fdb build/bench/scale_bench
//
// Without BRANTEL_BIG_DB every benchmark is skipped with a message. Each one
// prints the server's plan of its statement once. Statements that have a
// replacement are measured in both forms ("fixed" and "replacement"). The
// figures of a database with stale index statistics come from a file made
// with `generate ... --no-statistics` (the same data when the seed is the
// same); `kvelar-admin statistics FILE` makes them fresh.
#include "benchmain.h"
#include "fbclient.h"
#include "firebirdenv.h"
#include "indexstats.h"
#include "scalesql.h"
#include "sqlparams.h"
#include "statementplan.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QSet>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// The fixed texts of the screens that have no replacement, as they will send them.
const char *const OrderCountsSql =
    "select NEEDED_COUNT, PLANED_COUNT, REP_PLANED_COUNT, REP_HOURS_COUNT, REP_SUMM, PLANED_HOURS_COUNT, "
    "(select sum(Tarif) from worker_jobs j  inner join order_points op on (op.id = j.order_point_id) "
    "where op.odr_id =  :order_id) as PLANED_MONEY_SUMM, "
    "(PLANED_COUNT - (select count (j.id) from worker_jobs j  inner join order_points op on (op.id = j.order_point_id) "
    "where op.odr_id = :order_id and j.hours =0)) as PLANED_COUNT_MZ FROM GET_ORDER_COUNTS(:Order_ID)";

const char *const PointJobsSql =
    "select ID, ORDER_POINT_ID, WORKER_ID, (select Closed from CHECK_ORD_CLOSED(0, ORDER_POINT_ID)) IS_CLOSED, "
    "(select UchNum from getuchnum(Worker_ID)) UchNum, (select workers.fio_short from workers where workers.id = worker_ID) WorkerName, "
    "START_TIME, Spec_Id, (select Name from specs where specs.id = Spec_Id) specName, END_TIME, hours, Tarif, UNIFORM, "
    "(Select Stavka from Get_DefJob_Stavka(Order_Point_ID,Spec_ID,Hours,Worker_ID, (select lastMonthHours from getworkedhours(Worker_ID)))) Stavka, "
    "SHTRAF, COMMS, UPDATEUSER_ID, (select lastMonthHours from getworkedhours(Worker_ID)) lastMonthHours, "
    "(select LOGIN from users where Users.id = UPDATEUSER_ID) UserName, UPDATE_DATETIME "
    "from worker_jobs where ORDER_POINT_ID = :ORDER_POINT_ID order by ID Desc";

// The planning worker's own figures: his hours of this month and the last,
// and what he has not been paid yet.
const char *const PlanWorkerHoursSql =
    "select w.ID, w.FIO, (select CURMONTHHOURS from getworkedhours(w.ID)) CurMonthHours, "
    "(select lastMonthHours from getworkedhours(w.ID)) lastMonthHours from workers w where w.ID = :Worker_ID and  w.ISOLD = 0";
const char *const UnpaidSql = "select sum(Tarif) from worker_jobs where payed <> 1 and Worker_ID = :Worker_ID";

using Params = QHash<QString, QVariant>;

class BigDb;
// Made by the first benchmark, closed before the program ends.
std::unique_ptr<BigDb> g_bigDb;

// The big database and the keys the benchmarks look at: the largest order
// and one of its points, the worker with the most jobs, the client with the
// most orders and one of the middle, the previous month.
class BigDb
{
public:
    static BigDb *get(benchmark::State &state)
    {
        std::unique_ptr<BigDb> &db = g_bigDb;
        static QString problem;
        static bool tried = false;
        if (!tried) {
            tried = true;
            const QString path = qEnvironmentVariable("BRANTEL_BIG_DB");
            if (path.isEmpty()) {
                problem = QStringLiteral(
                    "BRANTEL_BIG_DB is not set: make the database with kvelar-admin generate FILE --workers 100000 "
                    "--orders 205000 and name it there");
            } else {
                try {
                    db = std::make_unique<BigDb>(path);
                } catch (const DbError &e) {
                    problem = e.message();
                }
            }
            if (!problem.isEmpty()) { std::fprintf(stderr, "scale_bench: %s\n", problem.toLocal8Bit().constData()); }
        }
        if (!db) { state.SkipWithError(problem.toStdString().c_str()); }
        return db.get();
    }

    explicit BigDb(const QString &path)
    {
        ConnectionSettings s;
        s.database = path;
        s.password = TDM::defaultDbPassword();
        m_db.open(s);
        stale = IndexStats::staleTables(&m_db);
        tr = std::make_unique<Transaction>(&m_db, QStringLiteral("BenchTr"), Isolation::ReadCommittedReadOnly);
        // Full scans, once, to find the keys whatever the statistics.
        largestOrder =
            scalar("select first 1 ODR_ID from ORDER_POINTS group by ODR_ID order by count(*) desc, ODR_ID").toLongLong();
        recentOrder = scalar("select max(ID) from ORDERS where ORD_DATETIME < current_date").toLongLong();
        pointOfLargest =
            scalar("select min(ID) from ORDER_POINTS where ODR_ID = :ID", {{QStringLiteral("ID"), largestOrder}}).toLongLong();
        heaviestWorker =
            scalar("select first 1 WORKER_ID from WORKER_JOBS group by WORKER_ID order by count(*) desc, WORKER_ID").toLongLong();
        busiestClient =
            scalar("select first 1 CLIENT_ID from ORDERS group by CLIENT_ID order by count(*) desc, CLIENT_ID").toLongLong();
        middleClient =
            scalar("select first 1 skip 100 CLIENT_ID from ORDERS group by CLIENT_ID order by count(*) desc, CLIENT_ID")
                .toLongLong();
        QStringList ids;
        {
            Statement st(&m_db, tr.get(), QStringLiteral("select ID from CLIETNS where ISOLD = 0 order by ID"));
            st.openCursor();
            while (st.fetch()) { ids << st.value(0).toString(); }
        }
        allClients = ids.join(QLatin1Char(','));
        const QDate today = QDate::currentDate();
        monthEnd = QDate(today.year(), today.month(), 1).addDays(-1);
        monthStart = QDate(monthEnd.year(), monthEnd.month(), 1);
        std::printf("database %s: index statistics %s\n", path.toLocal8Bit().constData(),
                    stale.isEmpty() ? "fresh" : ("stale (" + stale.join(QStringLiteral(", ")) + ")").toLocal8Bit().constData());
        std::printf(
            "largest order %lld (point %lld), recent order %lld, busiest worker %lld, clients %lld (most orders) and %lld (middle), month %s..%s\n",
            largestOrder, pointOfLargest, recentOrder, heaviestWorker, busiestClient, middleClient,
            monthStart.toString(Qt::ISODate).toLatin1().constData(), monthEnd.toString(Qt::ISODate).toLatin1().constData());
        std::fflush(stdout);
    }

    QVariant scalar(const char *sql, const Params &params = {})
    {
        QVariant v;
        run(QString::fromUtf8(sql), params, [&](Statement &st) {
            v = st.value(0);
            return false;
        });
        return v;
    }

    // Prepares, opens and reads to the end; `row` says whether to go on.
    int run(const QString &sql, const Params &params, const std::function<bool(Statement &)> &row = {})
    {
        const ParsedSql parsed = parseNamedParams(sql);
        Statement st(&m_db, tr.get(), parsed.sql);
        for (int i = 0; i < parsed.names.size(); ++i) { st.setParam(i, params.value(parsed.names.at(i))); }
        st.openCursor();
        int rows = 0;
        while (st.fetch()) {
            ++rows;
            if (row && !row(st)) { break; }
        }
        st.closeCursor();
        return rows;
    }

    void printPlanOnce(const std::string &name, const QString &sql)
    {
        if (m_printed.contains(name)) { return; }
        m_printed.insert(name);
        QString plan;
        try {
            plan = StatementPlan::of(&m_db, tr.get(), sql);
        } catch (const DbError &e) {
            plan = QStringLiteral("(no plan: %1)").arg(e.message());
        }
        const QStringList scans = StatementPlan::fullScans(plan);
        std::printf("---- %s%s\n%s\n", name.c_str(),
                    scans.isEmpty() ? ""
                                    : (QStringLiteral(" (full scans: ") + scans.join(QStringLiteral(", ")) + QLatin1Char(')'))
                                          .toLocal8Bit()
                                          .constData(),
                    plan.toLocal8Bit().constData());
        std::fflush(stdout);
    }

private:
    Connection m_db;

public:
    QStringList stale;
    std::unique_ptr<Transaction> tr;
    qint64 largestOrder = 0, recentOrder = 0, pointOfLargest = 0, heaviestWorker = 0, busiestClient = 0, middleClient = 0;
    QString allClients;
    QDate monthStart, monthEnd;

private:
    QSet<std::string> m_printed;
};

// Runs `sql` with `params` every iteration; rows read go into a counter.
void measure(benchmark::State &state, const std::string &name, BigDb *db, const QString &sql, const Params &params)
{
    db->printPlanOnce(name, sql);
    int rows = 0;
    try {
        for (auto _ : state) { rows = db->run(sql, params); }
    } catch (const DbError &e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    state.counters["rows"] = rows;
}

void BM_OrderCounts(benchmark::State &state)
{
    BigDb *db = BigDb::get(state);
    if (!db) { return; }
    measure(state, "order counts", db, QString::fromUtf8(OrderCountsSql), {{QStringLiteral("ORDER_ID"), db->largestOrder}});
}
BENCHMARK(BM_OrderCounts)->Unit(benchmark::kMillisecond);

// range(0): 0 the fixed statement, 1 the replacement; range(1): 0 the
// largest order (100 points, about 500 jobs), 1 the last order of yesterday.
void BM_OrderJobs(benchmark::State &state)
{
    BigDb *db = BigDb::get(state);
    if (!db) { return; }
    const bool replacement = state.range(0) != 0;
    const bool recent = state.range(1) != 0;
    std::string name =
        std::string("order jobs") + (recent ? " (recent order)" : "") + (replacement ? ", replacement" : ", fixed");
    measure(state, name, db, QString::fromUtf8(replacement ? ScaleSql::OrderJobs : ScaleSql::Fixed::OrderJobs),
            {{QStringLiteral("ORD_ID"), recent ? db->recentOrder : db->largestOrder}});
}
BENCHMARK(BM_OrderJobs)
    ->ArgNames({"replacement", "recent"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_PointJobs(benchmark::State &state)
{
    BigDb *db = BigDb::get(state);
    if (!db) { return; }
    measure(state, "point jobs", db, QString::fromUtf8(PointJobsSql), {{QStringLiteral("ORDER_POINT_ID"), db->pointOfLargest}});
}
BENCHMARK(BM_PointJobs)->Unit(benchmark::kMillisecond);

// The planning worker's panel for the worker with the most jobs: his hours,
// his (at most 1000 newest) jobs with their rates, his unpaid sum.
void BM_WorkerMonth(benchmark::State &state)
{
    BigDb *db = BigDb::get(state);
    if (!db) { return; }
    const bool replacement = state.range(0) != 0;
    const Params worker = {{QStringLiteral("WORKER_ID"), db->heaviestWorker}};
    const QString jobs = QString::fromUtf8(replacement ? ScaleSql::PlanWorkerJobs : ScaleSql::Fixed::PlanWorkerJobs);
    const std::string name = replacement ? "worker month, replacement" : "worker month, fixed";
    db->printPlanOnce(name + ": hours", QString::fromUtf8(PlanWorkerHoursSql));
    db->printPlanOnce(name + ": jobs", jobs);
    db->printPlanOnce(name + ": unpaid", QString::fromUtf8(UnpaidSql));
    int rows = 0;
    try {
        for (auto _ : state) {
            QVariant lastMonth;
            db->run(QString::fromUtf8(PlanWorkerHoursSql), worker, [&](Statement &st) {
                lastMonth = st.value(3);
                return false;
            });
            Params p = worker;
            p.insert(QStringLiteral("LASTMONTHHOURS"), lastMonth);
            rows = db->run(jobs, p);
            db->run(QString::fromUtf8(UnpaidSql), worker);
        }
    } catch (const DbError &e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_WorkerMonth)->ArgName("replacement")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The planning tab's order points of the previous month, with the text the
// tab appends for the two dates.
void BM_PlanningMonth(benchmark::State &state)
{
    BigDb *db = BigDb::get(state);
    if (!db) { return; }
    TDM dm;
    const QString sql =
        dm.Plan_Ord_Points_Q->selectSql()
        + QStringLiteral(" where   (ord_datetime between '%1' and '%2') order by ord_dateTime, StartTime")
              .arg(db->monthStart.toString(QStringLiteral("dd.MM.yyyy")), db->monthEnd.toString(QStringLiteral("dd.MM.yyyy")));
    measure(state, "planning month", db, sql, {});
}
BENCHMARK(BM_PlanningMonth)->Unit(benchmark::kMillisecond);

// The payroll report's rows for the previous month and every client.
void BM_PayrollMonth(benchmark::State &state)
{
    BigDb *db = BigDb::get(state);
    if (!db) { return; }
    TDM dm;
    const QString sql =
        dm.Rep_ZP_Q->selectSql() + QStringLiteral("and o.client_id in(%1) order by w.id, o.id,  op.id").arg(db->allClients);
    measure(state, "payroll month", db, sql,
            {{QStringLiteral("DATE1"), db->monthStart}, {QStringLiteral("DATE2"), db->monthEnd}});
}
BENCHMARK(BM_PayrollMonth)->Unit(benchmark::kMillisecond);

// The selection dialog filtered by a client: range(0) 0 fixed, 1 replacement;
// range(1) 0 the client with the most orders, 1 one of the middle.
void BM_SelectionClientFilter(benchmark::State &state)
{
    BigDb *db = BigDb::get(state);
    if (!db) { return; }
    const qint64 client = state.range(1) == 0 ? db->busiestClient : db->middleClient;
    if (state.range(0) == 0) {
        const QString sql = QString::fromUtf8(ScaleSql::Fixed::WorkerSelectList)
                            + QString::fromUtf8(ScaleSql::Fixed::WorkerSelectClientCondition).arg(client);
        measure(state, state.range(1) == 0 ? "client filter, fixed" : "client filter (middle client), fixed", db, sql, {});
    } else {
        measure(state, state.range(1) == 0 ? "client filter, replacement" : "client filter (middle client), replacement", db,
                QString::fromUtf8(ScaleSql::WorkerSelectForClient), {{QStringLiteral("WORKED_FOR_CLIENT"), client}});
    }
}
BENCHMARK(BM_SelectionClientFilter)
    ->ArgNames({"replacement", "middle"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!prepareBenchEngine()) { return 1; }
    const int rc = runBenchmarks(argc, argv);
    g_bigDb.reset();
    return rc;
}
