// The planning tab's statements stay on index plans whatever the statistics:
// the jobs of a point, the planning worker, his jobs and unpaid sum, and
// finding workers by number or by the beginning of their short name. (The
// order-point search joins by statistics: on an empty database it starts from
// the points; its plan on the generated database is the benchmark's.)
#include "dbtest.h"
#include "statementplan.h"

TEST(PlanningPlans, SearchesReadTheBigTablesByIndex)
{
    CleanBoxes boxes;
    TestDb db;
    TDM &dm = db.dm();
    const struct
    {
        const char *name;
        QString sql;
    } cases[] = {
        {"point jobs", dm.Plan_PointJobs_Q->selectSql()},
        {"worker jobs", dm.Plan_WorkerJobs_Q->selectSql()},
        {"worker", dm.PlanWorker_Q->selectSql()},
        {"unpaid", QStringLiteral("select sum(Tarif) from worker_jobs where payed <> 1 and Worker_ID = 1")},
        {"worker by name", QStringLiteral("Select ID from Workers w where upper(w.fio_short) starting :FIO and IsOLD = 0")},
        {"worker by number", QStringLiteral("Select ID from Workers w where ID = 1 and IsOLD = 0")},
    };
    Transaction tr(dm.DB, QStringLiteral("PlansTr"), Isolation::ReadCommittedReadOnly);
    for (const auto &c : cases) {
        const QString plan = StatementPlan::of(dm.DB, &tr, c.sql);
        EXPECT_EQ(StatementPlan::fullScans(plan), QStringList()) << c.name << "\n" << plan.toStdString();
    }
}
