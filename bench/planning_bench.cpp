// The planning tab's data on the generated agency (about 100,000 workers and
// a million jobs), through the data module's own datasets:
//
//   BRANTEL_BIG_DB=/path/copy-of-big.fdb build/bench/planning_bench
//
// The database is only read; give it a copy when the file must stay as it
// is (attaching writes the server's bookkeeping into the file). Without
// BRANTEL_BIG_DB every benchmark is skipped with a message. Each benchmark
// prints the server's plan of its statements once.
//
//  - the order-point search over the most recent dates that hold about
//    60,000 points, with every procedure column: the first block the grid
//    shows with the counters under it, and the list read to its end;
//  - loading the planning worker with the most jobs: the worker, his
//    specialties and comments, his (at most 1,000) jobs read to the end and
//    his unpaid sum;
//  - finding workers in the worker combo by name, by number and all of them.
#include "benchmain.h"
#include "fbclient.h"
#include "firebirdenv.h"
#include "scalesql.h"
#include "statementplan.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QDate>
#include <QSet>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int WantedPoints = 60000;

class Planning
{
public:
    static Planning *get(benchmark::State &state)
    {
        static std::unique_ptr<Planning> p;
        static QString problem;
        static bool tried = false;
        if (!tried) {
            tried = true;
            const QString path = qEnvironmentVariable("BRANTEL_BIG_DB");
            if (path.isEmpty()) {
                problem = QStringLiteral("BRANTEL_BIG_DB is not set: name a copy of the generated database there");
            } else {
                try {
                    p = std::make_unique<Planning>(path);
                } catch (const DbError &e) {
                    problem = e.message();
                }
            }
            if (!problem.isEmpty()) { std::fprintf(stderr, "planning_bench: %s\n", qPrintable(problem)); }
            s_instance = &p;
        }
        if (!p) { state.SkipWithError(problem.toStdString().c_str()); }
        return p.get();
    }
    static void release()
    {
        if (s_instance) { s_instance->reset(); }
    }

    explicit Planning(const QString &path)
    {
        ConnectionSettings s;
        s.database = path;
        s.password = TDM::defaultDbPassword();
        dm.connectTo(s);
        dm.CurrentUser.ID = 1;
        dm.CurrentUser.Role = 1;
        // The most recent order dates holding about 60,000 points.
        Dataset *q = dm.CustRQuery;
        q->setSelectSql(QStringLiteral("select o.ORD_DATETIME, count(*) from ORDER_POINTS op join ORDERS o on o.ID = op.ODR_ID "
                                       "group by o.ORD_DATETIME order by o.ORD_DATETIME desc"));
        q->openFresh();
        q->fetchAll();
        qint64 total = 0;
        for (int r = 0; r < q->rowCount() && total < WantedPoints; ++r) {
            total += q->value(r, 1).toLongLong();
            from = q->value(r, 0).toDate();
            if (r == 0) { to = from; }
        }
        q->close();
        worker =
            dm.readValue(QStringLiteral(
                             "select first 1 WORKER_ID from WORKER_JOBS group by WORKER_ID order by count(*) desc, WORKER_ID"))
                .toLongLong();
        dm.CustRTr->commitIfActive();
        PlanFilter f;
        f.dateFrom = from.toString(QStringLiteral("dd.MM.yyyy"));
        f.dateTo = to.toString(QStringLiteral("dd.MM.yyyy"));
        clause = GetPlanFiltrSQL(f);
        std::printf("points %s..%s (%lld), worker with the most jobs %lld\n", qPrintable(f.dateFrom), qPrintable(f.dateTo), total,
                    worker);
        std::fflush(stdout);
    }

    void printPlanOnce(const std::string &name, const QString &sql)
    {
        if (m_printed.contains(name)) { return; }
        m_printed.insert(name);
        Transaction tr(dm.DB, QStringLiteral("PlanTr"), Isolation::ReadCommittedReadOnly);
        QString plan;
        try {
            plan = StatementPlan::of(dm.DB, &tr, sql);
        } catch (const DbError &e) {
            plan = QStringLiteral("(no plan: %1)").arg(e.message());
        }
        const QStringList scans = StatementPlan::fullScans(plan);
        std::printf("---- %s%s\n%s\n", name.c_str(),
                    scans.isEmpty() ? "" : qPrintable(QStringLiteral(" (full scans: ") + scans.join(QStringLiteral(", ")) + ')'),
                    qPrintable(plan));
        std::fflush(stdout);
    }

    TDM dm;
    QDate from, to;
    qint64 worker = 0;
    QString clause;

private:
    QSet<std::string> m_printed;
    static std::unique_ptr<Planning> *s_instance;
};

std::unique_ptr<Planning> *Planning::s_instance = nullptr;

// range(0): 0 the first block the grid shows with the counters under it
// (what the search button waits for), 1 the list read to its end, 2 the
// counters alone, 3 the first block alone.
void BM_PlanPointSearch(benchmark::State &state)
{
    Planning *p = Planning::get(state);
    if (!p) { return; }
    TDM &dm = p->dm;
    const int what = static_cast<int>(state.range(0));
    const bool all = what == 1;
    p->printPlanOnce("point search", dm.PlanOrdPointsDefSQL + p->clause + QStringLiteral(" order by ord_dateTime, StartTime"));
    p->printPlanOnce("point counters", QStringLiteral("select sum(op.PLANWORKERSNUM), sum((select count(*) from WORKER_JOBS j "
                                                      "where j.ORDER_POINT_ID = op.ID)) from ORDER_POINTS op inner join orders "
                                                      "o on (op.odr_id = o.id)")
                                           + p->clause);
    int rows = 0;
    PlanCounts counts;
    try {
        for (auto _ : state) {
            if (what != 2) { dm.Plan_Search(p->clause); }
            if (all) { dm.Plan_Ord_Points_Q->fetchAll(); }
            if (what == 0 || what == 2) { counts = dm.Plan_CountPoints(p->clause); }
            rows = dm.Plan_Ord_Points_Q->rowCount();
        }
    } catch (const DbError &e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    state.counters["rows"] = rows;
    if (what == 0 || what == 2) { state.counters["needed"] = static_cast<double>(counts.needed); }
}
BENCHMARK(BM_PlanPointSearch)->ArgName("what")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_PlanWorkerLoad(benchmark::State &state)
{
    Planning *p = Planning::get(state);
    if (!p) { return; }
    TDM &dm = p->dm;
    p->printPlanOnce("planning worker", dm.PlanWorker_Q->selectSql());
    p->printPlanOnce("planning worker's jobs", dm.Plan_WorkerJobs_Q->selectSql());
    p->printPlanOnce("planning worker's unpaid sum",
                     QStringLiteral("select sum(Tarif) from worker_jobs where payed <> 1 and Worker_ID = %1").arg(p->worker));
    int rows = 0;
    try {
        for (auto _ : state) {
            dm.Plan_OpenWorker(p->worker);
            dm.Plan_OpenWorkerLists(p->worker);
            dm.Plan_OpenWorkerJobs(p->worker);
            dm.Plan_WorkerJobs_Q->fetchAll();
            rows = dm.Plan_WorkerJobs_Q->rowCount();
            benchmark::DoNotOptimize(dm.Plan_WorkerUnpaid(p->worker));
        }
    } catch (const DbError &e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    state.counters["jobs"] = rows;
}
BENCHMARK(BM_PlanWorkerLoad)->Unit(benchmark::kMillisecond);

// Typing in the worker combo: range(0) 0 the third letter of a surname
// (every worker whose short name starts with it), 1 a number, 2 the
// drop-down opened empty (every worker not dismissed).
void BM_PlanWorkerFind(benchmark::State &state)
{
    Planning *p = Planning::get(state);
    if (!p) { return; }
    TDM &dm = p->dm;
    const bool byNumber = state.range(0) == 1;
    const bool everyone = state.range(0) == 2;
    const QString typed = byNumber ? QString::number(p->worker) : QStringLiteral("Ива");
    p->printPlanOnce(
        byNumber ? "worker by number" : "worker by name",
        byNumber ? QStringLiteral("Select ID, w.fio_short from Workers w where ID = %1 and IsOLD = 0").arg(p->worker)
                 : QStringLiteral("Select ID, w.fio_short from Workers w where upper(w.fio_short) starting :FIO and IsOLD = 0"));
    qsizetype found = 0;
    try {
        for (auto _ : state) { found = everyone ? dm.Plan_AllWorkers().size() : dm.Plan_FindWorkers(typed).size(); }
    } catch (const DbError &e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_PlanWorkerFind)->ArgName("what")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!prepareBenchEngine()) { return 1; }
    const int rc = runBenchmarks(argc, argv);
    Planning::release();
    return rc;
}
