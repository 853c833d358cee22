// Jobs of the current order: the dataset, the hours and pay rules, the
// availability check of the worker and the save that holds the worker's row
// while it checks and writes, and the bulk recomputation of pay.
#include "tdm.h"

#include "jobpay.h"
#include "shifthours.h"
#include "sqlparams.h"
#include "tdm_orderstatements.h"

namespace {

// Turns the automatic recalculations off while a handler sets fields itself.
class RecalcOff
{
public:
    explicit RecalcOff(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~RecalcOff() { m_flag = m_old; }
    RecalcOff(const RecalcOff &) = delete;
    RecalcOff &operator=(const RecalcOff &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

QVariant money(Money m) { return QVariant::fromValue(m); }

// The server's codes of a key that is already stored.
constexpr long UniqueKeyCode = 335544665;
constexpr long DuplicateCode = 335544349;

}   // namespace

// The jobs' post-error handler while a save holds the worker's row: lets the
// row go, then does what the screen's handler does (or passes the error on).
// A named type, so that a save can tell whether it is installed.
struct JobsPostErrorGuard
{
    TdmOrders *owner;
    std::function<void(Dataset &, const DbError &)> *inner;
    bool *lockHeld;
    Transaction *lockTr;

    void operator()(Dataset &d, const DbError &e) const
    {
        if (lockTr->isActive()) { lockTr->rollback(); }
        *lockHeld = false;
        if (*inner) {
            (*inner)(d, e);
        } else {
            throw e;
        }
    }
};

void TdmOrders::createJobsDataset()
{
    TDM &m = dm();
    Dataset *d = Men_Jobs_Q =
        makeDataset(m.DB,
                    {
                        .name = QStringLiteral("Men_Jobs_Q"),
                        .transaction = m.Men_Jobs_Tr,
                        .select = OrderSql::jobsSelect(),
                        .table = QStringLiteral("WORKER_JOBS"),
                        .written = {QStringLiteral("COMMS"), QStringLiteral("END_TIME"), QStringLiteral("HOURS"),
                                    QStringLiteral("ORDER_POINT_ID"), QStringLiteral("PAYED"), QStringLiteral("SHTRAF"),
                                    QStringLiteral("SPEC_ID"), QStringLiteral("START_TIME"), QStringLiteral("TARIF"),
                                    QStringLiteral("UNIFORM"), QStringLiteral("UPDATEUSER_ID"), QStringLiteral("WORKER_ID")},
                        .generator = QStringLiteral("GEN_WORKER_JOBS_ID"),
                        .keyPolicy = Dataset::KeyPolicy::OnNewRow,
                        .refreshSql = OrderSql::jobsRefresh(),
                    },
                    &m);
    d->afterInsert = [this](Dataset &ds) { Men_Jobs_QAfterInsert(ds); };
    d->beforePost = [this](Dataset &ds) { Men_Jobs_QBeforePost(ds); };
    d->afterPost = [this](Dataset &ds) { Men_Jobs_QAfterPost(ds); };
    d->afterCancel = [this](Dataset &) { releaseWorkerLock(); };
    d->onFieldChange = [this](Dataset &ds, const QString &field) { Men_Jobs_FieldChanged(ds, field); };
}

// ---------------------------------------------------------------- rules on the row

void TdmOrders::Men_Jobs_QAfterInsert(Dataset &d)
{
    const RecalcOff off(m_jobRecalcOff);
    TDM &m = dm();
    const qint64 pointId = Men_CurrentPointId();
    if (!pointId) { return; }
    const Dataset *p = Men_OrdPoints_Q;
    d.setValue(QStringLiteral("ORDER_POINT_ID"), pointId);
    const QVariant spec = p->value(QStringLiteral("SPEC_ID"));
    d.setValue(QStringLiteral("SPEC_ID"), spec);
    d.setValue(QStringLiteral("SPECNAME"), spec.isNull() ? QVariant() : QVariant(m.GetSpecName(spec.toLongLong())));
    d.setValue(QStringLiteral("PAYED"), qint64(0));
    const QTime start = p->value(QStringLiteral("STARTTIME")).toTime();
    const QTime end = p->value(QStringLiteral("ENDTIME")).toTime();
    d.setValue(QStringLiteral("START_TIME"), start);
    d.setValue(QStringLiteral("END_TIME"), end);
    if (start.isValid() && end.isValid()) { d.setValue(QStringLiteral("HOURS"), money(shiftHours(start, end))); }
    d.setValue(QStringLiteral("SHTRAF"), money(Money()));
    d.setValue(QStringLiteral("UNIFORM"), money(Money()));
}

void TdmOrders::Men_Jobs_FieldChanged(Dataset &, const QString &field)
{
    if (m_jobRecalcOff || Men_JobsBulkRecalc) { return; }
    if (field == QLatin1String("START_TIME") || field == QLatin1String("END_TIME")) {
        Men_Jobs_ApplyHours();
        Men_Jobs_TimerTimer();
    } else if (field == QLatin1String("HOURS") || field == QLatin1String("SHTRAF") || field == QLatin1String("UNIFORM")) {
        Men_Jobs_TimerTimer();
    }
}

void TdmOrders::Men_Jobs_ApplyHours()
{
    Dataset *d = Men_Jobs_Q;
    if (!d->isEditing()) { return; }
    const QTime start = d->value(QStringLiteral("START_TIME")).toTime();
    const QTime end = d->value(QStringLiteral("END_TIME")).toTime();
    if (!start.isValid() || !end.isValid()) { return; }
    const RecalcOff off(m_jobRecalcOff);
    d->setValue(QStringLiteral("HOURS"), money(shiftHours(start, end)));
}

void TdmOrders::Men_Jobs_TimerTimer()
{
    Dataset *d = Men_Jobs_Q;
    if (!d->isEditing()) { return; }
    const RecalcOff off(m_jobRecalcOff);
    // A stored job is priced on its own point; a new one on the point it is started on.
    qint64 pointId = d->value(QStringLiteral("ORDER_POINT_ID")).toLongLong();
    if (!pointId) { pointId = Men_CurrentPointId(); }
    const Money stavka = dm().GetJobDefStavka(
        pointId, d->intValue(QStringLiteral("SPEC_ID")), JobPay::moneyOf(d->value(QStringLiteral("HOURS"))),
        d->intValue(QStringLiteral("WORKER_ID")), JobPay::moneyOf(d->value(QStringLiteral("LASTMONTHHOURS"))));
    d->setValue(QStringLiteral("STAVKA"), money(stavka));
    d->setValue(QStringLiteral("TARIF"), money(JobPay::pay(stavka, JobPay::moneyOf(d->value(QStringLiteral("SHTRAF"))),
                                                           JobPay::moneyOf(d->value(QStringLiteral("UNIFORM"))))));
}

void TdmOrders::Men_Jobs_SetWorker(qint64 workerId, Money lastMonthHours, Money curMonthHours, const QString &uchNum)
{
    TDM &m = dm();
    Dataset *d = Men_Jobs_Q;
    if (!d->isEditing()) { d->edit(); }
    const RecalcOff off(m_jobRecalcOff);
    d->setValue(QStringLiteral("WORKER_ID"), workerId);
    d->setValue(QStringLiteral("WORKERNAME"), m.GetWorkerName(workerId));
    d->setValue(QStringLiteral("LASTMONTHHOURS"), money(lastMonthHours));
    d->setValue(QStringLiteral("CURMONTHHOURS"), money(curMonthHours));
    d->setValue(QStringLiteral("UCHNUM"), uchNum);
    qint64 pointId = d->value(QStringLiteral("ORDER_POINT_ID")).toLongLong();
    if (!pointId) { pointId = Men_CurrentPointId(); }
    const Money stavka = m.GetJobDefStavka(pointId, d->intValue(QStringLiteral("SPEC_ID")),
                                           JobPay::moneyOf(d->value(QStringLiteral("HOURS"))), workerId, lastMonthHours);
    d->setValue(QStringLiteral("STAVKA"), money(stavka));
    // A pay already set (typed or computed) stays; a new job gets the rule's.
    if (d->isNull(QStringLiteral("TARIF"))) {
        d->setValue(QStringLiteral("TARIF"), money(JobPay::pay(stavka, JobPay::moneyOf(d->value(QStringLiteral("SHTRAF"))),
                                                               JobPay::moneyOf(d->value(QStringLiteral("UNIFORM"))))));
    }
}

void TdmOrders::Men_Jobs_ResetPay()
{
    Dataset *d = Men_Jobs_Q;
    if (!d->isOpen() || d->currentRow() < 0) { return; }
    if (!d->isEditing()) { d->edit(); }
    const RecalcOff off(m_jobRecalcOff);
    d->setValue(QStringLiteral("TARIF"), money(JobPay::pay(JobPay::moneyOf(d->value(QStringLiteral("STAVKA"))),
                                                           JobPay::moneyOf(d->value(QStringLiteral("SHTRAF"))),
                                                           JobPay::moneyOf(d->value(QStringLiteral("UNIFORM"))))));
}

bool TdmOrders::Men_JobsCanAppend() const { return Men_CurrentPointId() && !Men_CurrentOrderClosed(); }

DetailDeleteCheck TdmOrders::Men_JobDeleteCheck() const
{
    if (!Men_CurrentJobId() || Men_Jobs_Q->state() == Dataset::Insert) { return DetailDeleteCheck::NoRow; }
    if (Men_CurrentOrderClosed()) { return DetailDeleteCheck::OrderClosed; }
    return DetailDeleteCheck::Allowed;
}

void TdmOrders::Men_DeleteJob()
{
    if (!Men_CurrentJobId()) { return; }
    Men_Jobs_Q->deleteRow();
    Men_Jobs_Q->transaction()->commit();
    Men_Jobs_Q->open();
    Men_Jobs_Q->last();
    // The totals follow at once.
    Men_Counts_Update();
}

void TdmOrders::Men_OpenJobWorker(qint64 workerId)
{
    MenWorker_Q->close();
    if (workerId <= 0) { return; }
    MenWorker_Q->transaction()->commitIfActive();
    MenWorker_Q->setParam(QStringLiteral("Worker_ID"), workerId);
    MenWorker_Q->open();
}

// ---------------------------------------------------------------- saving a job

void TdmOrders::Men_Jobs_QBeforePost(Dataset &d)
{
    TDM &m = dm();
    // Only a new job takes the selected point; a stored one keeps its own.
    if (!Men_JobsBulkRecalc && (d.state() == Dataset::Insert || d.isNull(QStringLiteral("ORDER_POINT_ID")))) {
        if (const qint64 pointId = Men_CurrentPointId()) { d.setValue(QStringLiteral("ORDER_POINT_ID"), pointId); }
    }
    d.setValue(QStringLiteral("UPDATEUSER_ID"), qint64(m.CurrentUser.ID));
    if (Men_JobsBulkRecalc) { return; }

    const qint64 workerId = d.intValue(QStringLiteral("WORKER_ID"));
    const QTime start = d.value(QStringLiteral("START_TIME")).toTime();
    const QTime end = d.value(QStringLiteral("END_TIME")).toTime();
    const QDate date = Men_CurrentOrderDate();
    // Without a worker or times there is nothing to compare: the server says what is missing.
    if (!workerId || !start.isValid() || !end.isValid() || !date.isValid()) { return; }
    if (!checkAndLockWorker(d.intValue(QStringLiteral("ID")), workerId, start, end, date)) {
        // Refused: the user has been told; the row's changes are dropped and
        // the save ends without a further message.
        m.PostCancel = true;
        d.cancel();
        m.PostCancel = false;
        return;
    }
    // The worker's row is held until the job is committed or the save fails.
    if (!d.onPostError.target<JobsPostErrorGuard>()) {
        m_jobsPostError = d.onPostError;
        d.onPostError = JobsPostErrorGuard{this, &m_jobsPostError, &m_workerLocked, JobSave_Tr};
    }
}

void TdmOrders::Men_Jobs_QAfterPost(Dataset &d)
{
    if (Men_JobsBulkRecalc) { return; }
    const QVariant id = d.value(QStringLiteral("ID"));
    try {
        d.transaction()->commit();
    } catch (...) {
        releaseWorkerLock();
        throw;
    }
    // Committed: another save of this worker may now check against it.
    releaseWorkerLock();
    d.open();
    d.last();
    if (!id.isNull()) { d.locate(QStringLiteral("ID"), id); }
    Men_Counts_Update();
}

bool TdmOrders::checkAndLockWorker(qint64 jobId, qint64 workerId, const QTime &start, const QTime &end, const QDate &orderDate)
{
    // Near shifts the user agreed to; the question is asked without holding
    // the worker, and the check is made again under the lock afterwards.
    QList<qint64> agreed;
    for (int round = 0; round < 16; ++round) {
        lockWorker(workerId);
        WorkerFreeResult r;
        try {
            r = CheckWorkerFree(jobId, workerId, start, end, orderDate);
        } catch (...) {
            releaseWorkerLock();
            throw;
        }
        if (r.kind == WorkerFreeKind::Free || (r.kind == WorkerFreeKind::Near && agreed.contains(r.otherJobId))) { return true; }
        releaseWorkerLock();
        if (r.kind == WorkerFreeKind::Overlap) {
            if (OnWorkerOverlap) { OnWorkerOverlap(r); }
            return false;
        }
        if (!OnWorkerNear || !OnWorkerNear(r)) { return false; }
        agreed << r.otherJobId;
    }
    return false;
}

void TdmOrders::lockWorker(qint64 workerId)
{
    TDM &m = dm();
    const ParsedSql p = parseNamedParams(WorkerFreeSql::lockWorker());
    for (int attempt = 0;; ++attempt) {
        releaseWorkerLock();
        try {
            // Waits while another save holds the worker.
            Statement s(m.DB, JobSave_Tr, p.sql);
            s.setParam(0, workerId);
            s.execute();
            m_workerLocked = true;
            return;
        } catch (const DbError &e) {
            releaseWorkerLock();
            // A key stored by mistake would hold the worker for ever: cleared once.
            if (attempt == 0 && (e.hasCode(UniqueKeyCode) || e.hasCode(DuplicateCode))) {
                m.UpdateDBbySQL(QStringLiteral("delete from WORKER_JOB_LOCKS where WORKER_ID = %1").arg(workerId));
                continue;
            }
            throw;
        }
    }
}

void TdmOrders::AddWorkerJobLocks()
{
    TDM &m = dm();
    if (!m.readRow(QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'WORKER_JOB_LOCKS'")).isEmpty()) {
        return;
    }
    m.UpdateDBbySQL(WorkerFreeSql::createLocks());
}

void TdmOrders::releaseWorkerLock()
{
    if (JobSave_Tr && JobSave_Tr->isActive()) { JobSave_Tr->rollback(); }
    m_workerLocked = false;
}

// ---------------------------------------------------------------- the check

WorkerFreeResult TdmOrders::searchWorkerJob(qint64 jobId, qint64 workerId, const QDateTime &low, const QDateTime &high)
{
    TDM &m = dm();
    Dataset *q = m.CustRQuery;
    q->close();
    m.CustRTr->commitIfActive();
    q->setSelectSql(WorkerFreeSql::search(m.jobDatesReady()));
    q->setParam(QStringLiteral("WORKER_ID"), workerId);
    // A job meets the window only when its order is dated from the day
    // before the window begins (a night shift) to the day the window ends.
    q->setParam(QStringLiteral("DATE1"), low.date().addDays(-1));
    q->setParam(QStringLiteral("DATE2"), high.date());
    q->setParam(QStringLiteral("HIGH"), high);
    q->setParam(QStringLiteral("LOW"), low);
    q->setParam(QStringLiteral("JOB_ID"), jobId);
    q->open();
    WorkerFreeResult r;
    if (!q->isEmpty()) { r.otherJobId = q->value(0, 0).toLongLong(); }
    q->close();
    return r;
}

WorkerFreeResult TdmOrders::CheckWorkerFree(qint64 jobId, qint64 workerId, const QTime &start, const QTime &end,
                                            const QDate &orderDate)
{
    TDM &m = dm();
    const WorkerFreeWindows w = workerFreeWindows(start, end, orderDate);
    const WorkerFreeResult around = searchWorkerJob(jobId, workerId, w.low, w.high);
    if (!around.otherJobId) { return {}; }
    WorkerFreeResult r = searchWorkerJob(jobId, workerId, w.s1, w.e1);
    r.kind = r.otherJobId ? WorkerFreeKind::Overlap : WorkerFreeKind::Near;
    if (!r.otherJobId) { r.otherJobId = around.otherJobId; }

    // Name the other job, so that the user knows what to move.
    Dataset *q = m.CustRQuery;
    q->close();
    m.CustRTr->commitIfActive();
    q->setSelectSql(WorkerFreeSql::otherJob());
    q->setParam(QStringLiteral("JOB_ID"), r.otherJobId);
    q->open();
    if (!q->isEmpty()) {
        r.otherOrderId = q->value(0, 0).toLongLong();
        r.otherClient = q->value(0, 1).toString();
        r.otherDate = q->value(0, 2).toDate();
        r.otherStart = q->value(0, 3).toTime();
        r.otherEnd = q->value(0, 4).toTime();
    }
    q->close();
    return r;
}

QString TdmOrders::workerFreeMessage(const WorkerFreeResult &result)
{
    switch (result.kind) {
    case WorkerFreeKind::Free:
        return {};
    case WorkerFreeKind::Overlap:
        return OrdersText::WorkerBusy + QLatin1Char('\n') + QStringLiteral("Пересекается с: ") + result.otherJobText()
               + QLatin1Char('.');
    case WorkerFreeKind::Near:
        return QStringLiteral("Другая смена: ") + result.otherJobText() + QStringLiteral(".\n") + OrdersText::WorkerNear;
    }
    return {};
}

// ---------------------------------------------------------------- bulk pay

void TdmOrders::Men_RecalcJobsPay()
{
    Dataset *d = Men_Jobs_Q;
    if (!Men_CurrentOrderId()) { return; }
    // STAVKA as the server computes it with the rates now in force.
    d->close();
    d->transaction()->commitIfActive();
    d->setParam(QStringLiteral("Ord_ID"), Men_CurrentOrderId());
    d->open();
    d->fetchAll();
    Men_JobsBulkRecalc = true;
    try {
        for (int r = 0; r < d->rowCount(); ++r) {
            // Moving on saves the job before.
            if (!d->setCurrentRow(r)) { throw AbortAction(); }
            d->edit();
            const Money pay = JobPay::bulkPay(
                JobPay::moneyOf(d->value(QStringLiteral("HOURS"))), JobPay::moneyOf(d->value(QStringLiteral("STAVKA"))),
                JobPay::moneyOf(d->value(QStringLiteral("SHTRAF"))), JobPay::moneyOf(d->value(QStringLiteral("UNIFORM"))));
            d->setValue(QStringLiteral("TARIF"), money(pay));
        }
        d->checkBrowseMode();
        if (d->isEditing()) { throw AbortAction(); }
    } catch (...) {
        // All jobs or none: a refused save rolls the recomputation back.
        Men_JobsBulkRecalc = false;
        if (d->isEditing()) { d->cancel(); }
        d->transaction()->rollback();
        d->open();
        throw;
    }
    Men_JobsBulkRecalc = false;
    d->transaction()->commitIfActive();
    d->open();
    Men_Counts_Update();
}
