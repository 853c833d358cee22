// Two users saving jobs of the same worker at the same moment: the second
// save waits for the first and then finds its job.
#include "ordersfixture.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The orders tab of one user on one order: a new job of the worker on its point.
void startJob(TDM &dm, qint64 client, qint64 order, qint64 worker)
{
    dm.Men_OpenClientOrders(client);
    ASSERT_TRUE(dm.Men_Ord_Q->locate(QStringLiteral("ID"), order));
    dm.Men_ReloadOrder();
    ASSERT_GE(dm.Men_CurrentPointId(), 1);
    dm.Men_Jobs_Q->append();
    dm.Men_Jobs_SetWorker(worker, Money(), Money(), QString());
}

TEST(DoubleBooking, TwoConnectionsSavingTheSameWorkerAtOnceCannotBothPass)
{
    TestDb db;
    db.signInAs(QStringLiteral("first"), Roles::Manager);
    AgencyRows rows(db.dm().DB);
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    const qint64 spec = rows.spec(QStringLiteral("Грузчик"), M("200"));
    const QDate date(2024, 5, 20);
    const qint64 orderA = rows.order(client, date);
    rows.point(orderA, spec, QTime(9, 0), QTime(14, 0));
    const qint64 orderB = rows.order(client, date);
    rows.point(orderB, spec, QTime(10, 0), QTime(15, 0));
    const qint64 worker = rows.worker(QStringLiteral("Петров П.П."));

    // The second user: a data module of its own on the same database.
    TDM second;
    second.connectTo(db.settings());
    second.CurrentUser = db.dm().CurrentUser;
    TDM &first = db.dm();

    startJob(first, client, orderA, worker);
    startJob(second, client, orderB, worker);
    std::atomic<int> secondOverlaps{0};
    WorkerFreeResult secondSaw;
    second.OnWorkerOverlap = [&](const WorkerFreeResult &r) {
        secondSaw = r;
        ++secondOverlaps;
    };
    second.OnWorkerNear = [](const WorkerFreeResult &) { return true; };

    std::promise<void> atLock;
    std::atomic<bool> atLockSet{false};
    std::thread secondSave;
    std::promise<void> secondDone;
    std::atomic<bool> secondFailed{false};
    bool secondWaited = false;
    bool started = false;
    const QObject listening;   // ends the listening below before its variables go
    // The second save reaches the worker's hold (in its own thread) ...
    QObject::connect(
        second.DB, &Connection::traced, &listening,
        [&](TraceKind kind, const QString &text) {
            if (kind == TraceKind::Statement && text.contains(QLatin1String("WORKER_JOB_LOCKS")) && !atLockSet.exchange(true)) {
                atLock.set_value();
            }
        },
        Qt::DirectConnection);
    // ... while the first holds it, its check passed, its job about to be written.
    QObject::connect(first.DB, &Connection::traced, &listening, [&](TraceKind kind, const QString &text) {
        if (started || kind != TraceKind::Statement || !text.startsWith(QLatin1String("insert into WORKER_JOBS"))) { return; }
        started = true;
        EXPECT_TRUE(first.JobSave_Tr->isActive()) << "the first save holds the worker";
        secondSave = std::thread([&] {
            try {
                second.Men_Jobs_Q->post();
            } catch (...) {
                secondFailed = true;
            }
            secondDone.set_value();
        });
        ASSERT_EQ(atLock.get_future().wait_for(20s), std::future_status::ready) << "the second save never asked for the worker";
        // Not a timing: the second save cannot finish while the first holds the worker.
        secondWaited = secondDone.get_future().wait_for(300ms) == std::future_status::timeout;
    });

    first.Men_Jobs_Q->post();
    ASSERT_TRUE(started);
    secondSave.join();

    EXPECT_TRUE(secondWaited) << "the second save went on without waiting for the first";
    EXPECT_FALSE(secondFailed);
    EXPECT_EQ(first.Men_Jobs_Q->rowCount(), 1);
    const qint64 firstJob = first.Men_Jobs_Q->intValue(QStringLiteral("ID"));
    // The loser got the overlap, naming the winner's job, and saved nothing.
    EXPECT_EQ(secondOverlaps, 1);
    EXPECT_EQ(secondSaw.kind, WorkerFreeKind::Overlap);
    EXPECT_EQ(secondSaw.otherJobId, firstJob);
    EXPECT_EQ(secondSaw.otherOrderId, orderA);
    EXPECT_FALSE(second.Men_Jobs_Q->isEditing());
    EXPECT_EQ(second.Men_Jobs_Q->rowCount(), 0);
    EXPECT_FALSE(second.JobSave_Tr->isActive());
    EXPECT_FALSE(second.Men_Jobs_Tr->hasPendingWrites());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from WORKER_JOBS where WORKER_ID = %1").arg(worker)).toInt(), 1);
}

// Holding a worker during a save leaves his card and his other rows free: a
// no-wait transaction of another connection locks his row and adds a
// specialty meanwhile, and a card read before the save is saved after it
// without a conflict.
TEST(DoubleBooking, HoldingAWorkerBlocksNeitherHisCardNorHisOtherRows)
{
    TestDb db;
    db.signInAs(QStringLiteral("first"), Roles::Manager);
    AgencyRows rows(db.dm().DB);
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    const qint64 spec = rows.spec(QStringLiteral("Грузчик"), M("200"));
    const qint64 order = rows.order(client, QDate(2024, 5, 20));
    rows.point(order, spec, QTime(9, 0), QTime(14, 0));
    const qint64 worker = rows.worker(QStringLiteral("Петров П.П."));

    Connection other;
    other.open(db.settings());
    Transaction card(&other, QStringLiteral("CardTr"), Isolation::Snapshot);
    {
        Statement read(&other, &card, QStringLiteral("select FIO from WORKERS where ID = %1").arg(worker));
        read.openCursor();
        ASSERT_TRUE(read.fetch());
        read.closeCursor();
    }

    startJob(db.dm(), client, order, worker);
    bool changedMeanwhile = false;
    const QObject listening;
    QObject::connect(db.dm().DB, &Connection::traced, &listening, [&](TraceKind kind, const QString &text) {
        if (changedMeanwhile || kind != TraceKind::Statement || !text.startsWith(QLatin1String("insert into WORKER_JOBS"))) {
            return;
        }
        EXPECT_TRUE(db.dm().JobSave_Tr->isActive());
        Transaction tr(&other, QStringLiteral("NoWaitTr"), Isolation::ConcurrencyNoWait);
        Statement spec1(&other, &tr,
                        QStringLiteral("insert into WORKER_SPECS (WORKER_ID, SPEC_ID) values (%1, %2)").arg(worker).arg(spec));
        EXPECT_NO_THROW(spec1.execute());
        Statement lock(&other, &tr, QStringLiteral("select ID from WORKERS where ID = %1 with lock").arg(worker));
        EXPECT_NO_THROW(lock.openCursor(); lock.fetch(); lock.closeCursor());
        tr.rollback();
        changedMeanwhile = true;
    });
    db.dm().Men_Jobs_Q->post();
    EXPECT_TRUE(changedMeanwhile);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from WORKER_JOBS where WORKER_ID = %1").arg(worker)).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from WORKER_JOB_LOCKS")).toInt(), 0) << "nothing of the hold is stored";

    // The card read before the save: the save committed no change of the worker's row.
    Statement save(&other, &card, QStringLiteral("update WORKERS set PHONE1 = '+7 900' where ID = %1").arg(worker));
    EXPECT_NO_THROW(save.execute());
    card.commit();
}

// A database made before the table of held workers gets it at start-up.
TEST(DoubleBooking, OlderDatabasesGetTheTableOfHeldWorkers)
{
    TestDb db;
    db.exec(QStringLiteral("DROP TABLE WORKER_JOB_LOCKS"));
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'WORKER_JOB_LOCKS'")).toInt(), 0);
    QString message;
    ASSERT_TRUE(db.dm().UpgradeDB(message)) << qPrintable(message);
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'WORKER_JOB_LOCKS'")).toInt(), 1);
    db.dm().AddWorkerJobLocks();   // once only
}

}   // namespace
