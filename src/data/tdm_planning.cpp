// The planning tab's transactions and datasets: the order-point list, the
// jobs of a point, the planning worker with his jobs, specialties and
// comments, and the booking of the worker on a point.
#include "tdm.h"

#include "jobpay.h"
#include "scalesql.h"
#include "shifthours.h"

namespace {

// The point's comment is read by its key after the sort (like the procedure
// columns), so that the points of a few months sort without carrying their
// 1,000-character comments.
const char *const PlanOrdPointsColumns =
    "op.ID, op.ODR_ID, o.ORD_DATETIME, o.IS_CLOSED,\n"
    "  (select Client_SName from GET_CLIENT_BYORD(op.ODR_ID)) CLIENT_NAME,\n"
    "  op.SPEC_ID, (select Name from SPECS where SPECS.ID = op.SPEC_ID) SPEC_NAME,\n"
    "  op.STARTTIME, op.ENDTIME, op.PLANWORKERSNUM,\n"
    "  (select count(*) from WORKER_JOBS j where j.ORDER_POINT_ID = op.ID) PLANEDWORKERSNUM,\n"
    "  (select FILLSTATUS from GET_ORD_FILLSTATE(op.ID)) FILLSTATUS,\n"
    "  (select FILL_STR from GET_ORD_FILLSTATE(op.ID)) FILL_STR,\n"
    "  op.GEND_ID, (select NAME from GETNAMEFROMCAT(op.GEND_ID)) GEND_S,\n"
    "  (select c.COMMS from ORDER_POINTS c where c.ID = op.ID) COMMS,\n"
    "  op.UPDATEUSER_ID, (select LOGIN from USERS where USERS.ID = op.UPDATEUSER_ID) USERLOGIN,\n"
    "  op.UPDATE_DATETIME\n"
    "from ORDER_POINTS op inner join orders o on (op.odr_id = o.id)\n";

// The sums under the list, over the same join and conditions.
const char *const PlanCountsSql =
    "select sum(op.PLANWORKERSNUM), sum((select count(*) from WORKER_JOBS j where j.ORDER_POINT_ID = op.ID))\n"
    "from ORDER_POINTS op inner join orders o on (op.odr_id = o.id)\n";

// Ends in "from worker_jobs " with a trailing space, so the where clause of the select or of the
// refresh follows directly. Each row also carries the worker's last-month hours, which the pay
// recalculation reads back from the row.
const char *const PointJobsColumns =
    "select ID, ORDER_POINT_ID, WORKER_ID, (select Closed from CHECK_ORD_CLOSED(0, ORDER_POINT_ID)) IS_CLOSED,\n"
    "  (select UchNum from getuchnum(Worker_ID)) UchNum, (select workers.fio_short from workers where workers.id = worker_ID) "
    "WorkerName,\n"
    "  START_TIME, Spec_Id, (select Name from specs where specs.id = Spec_Id) specName, END_TIME, hours, Tarif, UNIFORM,\n"
    "  (Select Stavka from Get_DefJob_Stavka(Order_Point_ID,Spec_ID,Hours,Worker_ID, (select lastMonthHours from "
    "getworkedhours(Worker_ID)))) Stavka,\n"
    "  SHTRAF, COMMS, UPDATEUSER_ID, (select lastMonthHours from getworkedhours(Worker_ID)) lastMonthHours,\n"
    "  (select LOGIN from users where Users.id = UPDATEUSER_ID) UserName, UPDATE_DATETIME\n"
    "from worker_jobs ";

// The worker's (and the workers') choice text: short name, "(№", number, ")".
const char *const WorkerChoiceColumns = "Select ID, w.fio_short || '(№'|| (select UCHNUM from getuchnum(w.ID)) || ')' NAME ";

// Wraps a Money in a QVariant so it can be set as a field value or a parameter.
QVariant money(Money m) { return QVariant::fromValue(m); }

// Sets the referenced flag while the guard lives and clears it on destruction, also when an
// exception unwinds the scope; it always leaves the flag false, not at its earlier value.
class Flag
{
public:
    explicit Flag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~Flag() { m_flag = false; }
    Flag(const Flag &) = delete;
    Flag &operator=(const Flag &) = delete;

private:
    bool &m_flag;
};

// True only for 1 to 9 ASCII digits, so the text always converts to a number that fits; e.g.
// "1234" is true, while "12a", "" and "1234567890" are false. isDigit alone would also accept
// digits of other scripts, hence the code-point check.
bool isWholeNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 9) { return false; }
    for (const QChar c : text) {
        if (!c.isDigit() || c.unicode() > 127) { return false; }
    }
    return true;
}

}   // namespace

QString PlanText::confirmBooking(const QString &fio)
{
    return QStringLiteral("Спланировать сотрудника \"") + fio + QStringLiteral("\" на данный пункт заказа?");
}

QString GetPlanFiltrSQL(const PlanFilter &f)
{
    QString clause;
    // Prefixes the first condition with " where " and every later one with " and "; with no
    // condition the clause stays empty.
    auto add = [&clause](const QString &condition) {
        clause += clause.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ");
        clause += condition;
    };
    // Wraps an editor's text in single quotes, doubling any quote inside, e.g. O'Neil becomes
    // 'O''Neil'.
    auto quoted = [](const QString &text) {
        return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    };
    // A date or time range is added only when both ends are given. With specialty 5 and only "not
    // filled" ticked, the clause reads " where  spec_ID = 5 and  ((select FillStatus ...) = 0)".
    if (f.specId) { add(QStringLiteral(" spec_ID = %1").arg(f.specId)); }
    if (!f.dateFrom.isEmpty() && !f.dateTo.isEmpty()) {
        add(QStringLiteral("  (ord_datetime between ") + quoted(f.dateFrom) + QStringLiteral(" and ") + quoted(f.dateTo)
            + QLatin1Char(')'));
    }
    if (f.clientId) { add(QStringLiteral("((select Client_ID from get_client_byord(ODR_ID)) = %1)").arg(f.clientId)); }
    if (!f.timeFrom.isEmpty() && !f.timeTo.isEmpty()) {
        add(QStringLiteral("  (STARTTIME between ") + quoted(f.timeFrom) + QStringLiteral(" and ") + quoted(f.timeTo)
            + QLatin1Char(')'));
    }
    if (f.notFilled) { add(QStringLiteral(" ((select FillStatus from get_ord_fillstate(op.id)) = 0)")); }
    if (f.filled) { add(QStringLiteral(" ((select FillStatus from get_ord_fillstate(op.id)) = 1)")); }
    return clause;
}

Money plannedShiftHours(const QTime &start, const QTime &end)
{
    // Only a valid start equal to the end becomes 24 hours, e.g. 08:00 to 08:00; every other pair,
    // invalid times included, goes to shiftHours.
    if (start.isValid() && start == end) { return Money::fromInt(24); }
    return shiftHours(start, end);
}

// TDM derives from this class, so the cast reaches the data module's shared members such as
// CurrentUser and CustRTr.
TDM &TdmPlanning::pdm() { return static_cast<TDM &>(*this); }
const TDM &TdmPlanning::pdm() const { return static_cast<const TDM &>(*this); }

void TDM::createPlanningDatasets()
{
    Plan_Ord_Points_Tr = makeTr(QStringLiteral("Plan_Ord_Points_Tr"), Isolation::Snapshot, AutoStop::None);
    Plan_PointJobs_tr = makeTr(QStringLiteral("Plan_PointJobs_tr"), Isolation::Snapshot, AutoStop::None);
    Plan_WorkerJobs_Tr = makeTr(QStringLiteral("Plan_WorkerJobs_Tr"), Isolation::Snapshot, AutoStop::None);
    PlanWorker_Tr = makeTr(QStringLiteral("PlanWorker_Tr"), Isolation::ReadCommittedReadOnly, AutoStop::Rollback);
    Plan_WorkerSpecs_Tr = makeTr(QStringLiteral("Plan_WorkerSpecs_Tr"), Isolation::Snapshot, AutoStop::RollbackRetaining);
    Plan_WorkerComms_Tr = makeTr(QStringLiteral("Plan_WorkerComms_Tr"), Isolation::Snapshot, AutoStop::Rollback);

    // A read-only list: the planning screen appends its filter and order. A
    // point is read again by its key over the same join. Long lists arrive
    // in blocks as the grid scrolls.
    const QString points = QStringLiteral("select ") + QLatin1String(PlanOrdPointsColumns);
    Plan_Ord_Points_Q = define({
        .name = QStringLiteral("Plan_Ord_Points_Q"),
        .transaction = Plan_Ord_Points_Tr,
        .select = points,
        .fetchBlock = 200,
        .refreshSql = points + QStringLiteral("where op.ID = :ID"),
    });

    // The jobs of the current point: times, hours, pay and comment are
    // edited here; jobs are never created through this list.
    const QString pointJobs = QLatin1String(PointJobsColumns);
    Plan_PointJobs_Q = define({
        .name = QStringLiteral("Plan_PointJobs_Q"),
        .transaction = Plan_PointJobs_tr,
        .select = pointJobs + QStringLiteral("where ORDER_POINT_ID = :ORDER_POINT_ID order by ID Desc"),
        .table = QStringLiteral("WORKER_JOBS"),
        .written = {QStringLiteral("COMMS"), QStringLiteral("END_TIME"), QStringLiteral("HOURS"), QStringLiteral("START_TIME"),
                    QStringLiteral("SHTRAF"), QStringLiteral("TARIF"), QStringLiteral("UPDATEUSER_ID")},
        .refreshSql = pointJobs + QStringLiteral("where ID = :ID"),
    });
    Plan_PointJobs_Q->setInsertSql(QString());
    Plan_PointJobs_Q->onFieldChange = [this](Dataset &d, const QString &f) { Plan_PointJobs_FieldChanged(d, f); };
    // Stamps the current user on every change posted from this list.
    Plan_PointJobs_Q->beforePost = [this](Dataset &d) { d.setValue(QStringLiteral("UPDATEUSER_ID"), qint64(CurrentUser.ID)); };
    Plan_PointJobs_Q->afterPost = [this](Dataset &d) { Plan_PointJobs_AfterPost(d); };

    // The planning worker's jobs: a director ticks "Расч." here (the only
    // change of a stored job), and the planning action adds new jobs.
    Plan_WorkerJobs_Q = define({
        .name = QStringLiteral("Plan_WorkerJobs_Q"),
        .transaction = Plan_WorkerJobs_Tr,
        .select = QString::fromUtf8(ScaleSql::PlanWorkerJobs),
        .table = QStringLiteral("WORKER_JOBS"),
        .written = {QStringLiteral("PAYED"), QStringLiteral("UPDATEUSER_ID")},
        .insertOnly = {QStringLiteral("COMMS"), QStringLiteral("END_TIME"), QStringLiteral("HOURS"),
                       QStringLiteral("ORDER_POINT_ID"), QStringLiteral("SHTRAF"), QStringLiteral("SPEC_ID"),
                       QStringLiteral("START_TIME"), QStringLiteral("TARIF"), QStringLiteral("UNIFORM"),
                       QStringLiteral("WORKER_ID")},
        .generator = QStringLiteral("GEN_WORKER_JOBS_ID"),
        .keyPolicy = Dataset::KeyPolicy::OnNewRow,
        .refreshSql = QString::fromUtf8(ScaleSql::PlanWorkerJobsRefresh),
    });
    // The events work as one booking: afterInsert fills the new row, beforePost checks and locks
    // the worker, and afterPost commits and releases him. afterCancel releases the lock when a
    // refused or dropped row is cancelled.
    Plan_WorkerJobs_Q->afterInsert = [this](Dataset &d) { Plan_WorkerJobs_AfterInsert(d); };
    Plan_WorkerJobs_Q->beforePost = [this](Dataset &d) { Plan_WorkerJobs_BeforePost(d); };
    Plan_WorkerJobs_Q->afterPost = [this](Dataset &d) { Plan_WorkerJobs_AfterPost(d); };
    Plan_WorkerJobs_Q->afterCancel = [this](Dataset &) { releaseWorkerLock(); };

    // The planning worker: the card's columns, the telephones joined, his hours
    // of this month and the last.
    QString worker = workerCardColumnsSql();
    // The extra columns go before the last newline of the card text, so the from clause appended
    // below still starts its own line. coalesce keeps one empty phone from making the whole text
    // null: PHONE1 '123' with the rest null gives '123' followed by three spaces.
    worker.insert(
        worker.lastIndexOf(QLatin1Char('\n')),
        QStringLiteral(
            ",\n  (coalesce(PHONE1, '') || ' ' || coalesce(PHONE2, '') || ' ' || coalesce(PHONE3, '') || ' ' || coalesce(PHONEDOM, '')) as Phones,\n"
            "  h.CurMonthHours as CurMonthHours, h.lastMonthHours as lastMonthHours"));
    // His hours are read once for both months.
    PlanWorker_Q = define({
        .name = QStringLiteral("PlanWorker_Q"),
        .transaction = PlanWorker_Tr,
        .select = worker
                  + QStringLiteral("from workers w left join GETWORKEDHOURS(w.ID) h on 1 = 1\n"
                                   "where w.ID = :Worker_ID and  w.ISOLD = 0"),
    });

    Plan_WorkerSpecs_Q = defineWorkerSpecs(QStringLiteral("Plan_WorkerSpecs_Q"), Plan_WorkerSpecs_Tr);
    Plan_WorkerComms_Q = defineWorkerComms(QStringLiteral("Plan_WorkerComms_Q"), Plan_WorkerComms_Tr);
}

// ---------------------------------------------------------------- the worker

void TdmPlanning::Plan_OpenWorker(qint64 workerId)
{
    // The previous worker is closed and his read committed first, so a call with 0 leaves the
    // worker closed rather than showing the old one.
    PlanWorker_Q->close();
    PlanWorker_Tr->commitIfActive();
    if (workerId <= 0) { return; }
    PlanWorker_Q->setParam(QStringLiteral("Worker_ID"), workerId);
    PlanWorker_Q->open();
}

qint64 TdmPlanning::Plan_WorkerId() const
{
    const Dataset *w = PlanWorker_Q;
    // Gives 0 when the worker is closed or his select found no row, which the w.ISOLD = 0
    // condition produces for a dismissed worker; callers treat 0 as no worker.
    return w->isOpen() && w->currentRow() >= 0 ? w->intValue(QStringLiteral("ID")) : 0;
}

Money TdmPlanning::Plan_WorkerLastMonthHours() const
{
    return Plan_WorkerId() ? JobPay::moneyOf(PlanWorker_Q->value(QStringLiteral("LASTMONTHHOURS"))) : Money();
}

void TdmPlanning::Plan_OpenWorkerLists(qint64 workerId)
{
    // Both lists are closed and their transactions committed before any reopening, so passing 0
    // just leaves them closed.
    for (Dataset *d : {Plan_WorkerSpecs_Q, Plan_WorkerComms_Q}) {
        d->close();
        d->transaction()->commitIfActive();
    }
    if (workerId <= 0) { return; }
    Plan_WorkerComms_Q->setParam(QStringLiteral("Worker_ID"), workerId);
    Plan_WorkerComms_Q->open();
    Plan_WorkerComms_Q->last();
    Plan_WorkerSpecs_Q->setParam(QStringLiteral("WorkerID"), workerId);
    Plan_WorkerSpecs_Q->open();
}

void TdmPlanning::Plan_OpenWorkerJobs(qint64 workerId)
{
    Dataset *d = Plan_WorkerJobs_Q;
    d->close();
    d->transaction()->commitIfActive();
    if (workerId <= 0) { return; }
    d->setParam(QStringLiteral("Worker_ID"), workerId);
    // Every row is his: his previous month's hours are read once, with him.
    d->setParam(QStringLiteral("LastMonthHours"),
                workerId == Plan_WorkerId()
                    ? money(Plan_WorkerLastMonthHours())
                    : pdm().readValue(QStringLiteral("select lastMonthHours from getworkedhours(%1)").arg(workerId)));
    d->open();
}

std::optional<Money> TdmPlanning::Plan_WorkerUnpaid(qint64 workerId)
{
    // A non-positive ID returns none without a query. The sum over no unpaid jobs is null, which
    // also gives none; the shared read transaction is committed after the read in either case.
    if (workerId <= 0) { return std::nullopt; }
    const QVariant v =
        pdm().readValue(QStringLiteral("select sum(Tarif) from worker_jobs where payed <> 1 and Worker_ID = %1").arg(workerId));
    pdm().CustRTr->commitIfActive();
    if (v.isNull()) { return std::nullopt; }
    return JobPay::moneyOf(v);
}

namespace {

// Runs a choice query on the shared CustRQuery and replaces its select text: column 0 is the ID,
// column 1 the trimmed name. fetchAll makes rowCount the full count before the loop, and the query
// is closed and its transaction committed, so the next user finds it free.
QList<ChoiceItem> readChoices(TDM &m, const QString &sql, const QString &param = {}, const QString &value = {})
{
    Dataset *q = m.CustRQuery;
    q->close();
    q->setSelectSql(sql);
    if (!param.isEmpty()) { q->setParam(param, value); }
    q->openFresh();
    q->fetchAll();
    QList<ChoiceItem> out;
    out.reserve(q->rowCount());
    for (int r = 0; r < q->rowCount(); ++r) { out.append({q->value(r, 1).toString().trimmed(), q->value(r, 0).toLongLong()}); }
    q->close();
    m.CustRTr->commitIfActive();
    return out;
}

}   // namespace

QList<ChoiceItem> TdmPlanning::Plan_FindWorkers(const QString &typed)
{
    const QString text = typed;
    if (text.isEmpty()) { return {}; }
    const QString head = QString::fromUtf8(WorkerChoiceColumns);
    // A number looks up the one worker with that ID, written into the statement as the converted
    // number; e.g. "1234" gives where ID = 1234.
    if (isWholeNumber(text)) {
        return readChoices(pdm(), head + QStringLiteral("from Workers w where ID = %1 and IsOLD = 0").arg(text.toLongLong()));
    }
    // Names need three characters: "Ив" gives nothing, while "Ива" is searched as short names
    // starting with "ИВА".
    if (text.size() <= 2) { return {}; }
    // The typed text is bound, never written into the statement.
    return readChoices(pdm(), head + QStringLiteral("from Workers w where upper(w.fio_short) starting :FIO and IsOLD = 0"),
                       QStringLiteral("FIO"), text.toUpper());
}

QList<ChoiceItem> TdmPlanning::Plan_AllWorkers()
{
    return readChoices(pdm(), QString::fromUtf8(WorkerChoiceColumns) + QStringLiteral("from Workers w where IsOLD = 0"));
}

bool TdmPlanning::Plan_WorkerJobEditable() const
{
    const Dataset *d = Plan_WorkerJobs_Q;
    // Editing needs a current job whose order is not closed (IS_CLOSED other than 1).
    return d->isOpen() && d->currentRow() >= 0 && d->intValue(QStringLiteral("IS_CLOSED")) != 1;
}

// Only role 1 may edit the paid mark, and only where the editable check also passes.
bool TdmPlanning::Plan_WorkerJobPayedEditable() const { return Plan_WorkerJobEditable() && pdm().CurrentUser.Role == 1; }

bool TdmPlanning::Plan_FlipPayed()
{
    Dataset *d = Plan_WorkerJobs_Q;
    // This is the reverse of the editable check: the flip applies only to jobs of a closed order
    // and only for role 1. A row already in edit is changed in place, the change is left unposted,
    // and any PAYED other than 1, e.g. 0, becomes 1.
    if (!d->isOpen() || d->currentRow() < 0 || pdm().CurrentUser.Role != 1) { return false; }
    if (d->intValue(QStringLiteral("IS_CLOSED")) != 1) { return false; }
    if (!d->isEditing()) { d->edit(); }
    d->setValue(QStringLiteral("PAYED"), d->intValue(QStringLiteral("PAYED")) == 1 ? 0 : 1);
    return true;
}

void TdmPlanning::Plan_WorkerJobs_AfterInsert(Dataset &d)
{
    TDM &m = pdm();
    const Dataset *p = Plan_Ord_Points_Q;
    const qint64 workerId = Plan_WorkerId();
    const qint64 pointId = Plan_CurrentPointId();
    // Without a current point and a planning worker the new row stays blank; Plan_BookWorker
    // checks both before appending.
    if (!pointId || !workerId) { return; }
    const QTime start = p->value(QStringLiteral("STARTTIME")).toTime();
    const QTime end = p->value(QStringLiteral("ENDTIME")).toTime();
    const qint64 specId = p->intValue(QStringLiteral("SPEC_ID"));
    // The job takes the point's specialty and times. The hours feed both HOURS and the default
    // rate, so a 08:00 to 08:00 point books 24 hours and passes the same 24 to GetJobDefStavka for
    // TARIF.
    const Money hours = plannedShiftHours(start, end);
    d.setValue(QStringLiteral("ORDER_POINT_ID"), pointId);
    d.setValue(QStringLiteral("WORKER_ID"), workerId);
    d.setValue(QStringLiteral("SPEC_ID"), p->value(QStringLiteral("SPEC_ID")));
    d.setValue(QStringLiteral("START_TIME"), start);
    d.setValue(QStringLiteral("END_TIME"), end);
    d.setValue(QStringLiteral("HOURS"), money(hours));
    d.setValue(QStringLiteral("PAYED"), 0);
    d.setValue(QStringLiteral("SHTRAF"), money(Money()));
    d.setValue(QStringLiteral("UNIFORM"), money(Money()));
    d.setValue(QStringLiteral("UPDATEUSER_ID"), qint64(m.CurrentUser.ID));
    d.setValue(QStringLiteral("TARIF"), money(m.GetJobDefStavka(pointId, specId, hours, workerId, Plan_WorkerLastMonthHours())));
}

void TdmPlanning::Plan_WorkerJobs_BeforePost(Dataset &d)
{
    TDM &m = pdm();
    // Checks only inserts made while DoWorkerCheck is set, which Plan_BookWorker does around its
    // post; a PAYED flip or any other save skips the check.
    if (!m.DoWorkerCheck || d.state() != Dataset::Insert) { return; }
    const Dataset *p = Plan_Ord_Points_Q;
    // The new row's ID, the worker, the point's times and the order date go to the check, which
    // locks the worker until releaseWorkerLock is called.
    const bool free = m.checkAndLockWorker(
        d.intValue(QStringLiteral("ID")), d.intValue(QStringLiteral("WORKER_ID")), p->value(QStringLiteral("STARTTIME")).toTime(),
        p->value(QStringLiteral("ENDTIME")).toTime(), p->value(QStringLiteral("ORD_DATETIME")).toDate());
    if (!free) {
        // Refused: the user has seen the check's message; the new row goes.
        m_bookRefused = true;
        m.PostCancel = true;
        d.cancel();
        m.PostCancel = false;
    }
}

void TdmPlanning::Plan_WorkerJobs_AfterPost(Dataset &d)
{
    // The ID is taken before the commit and reopen, which replace the current row, so the saved
    // job can be found again. A failed commit still releases the worker and rethrows.
    const QVariant id = d.value(QStringLiteral("ID"));
    try {
        d.transaction()->commit();
    } catch (...) {
        pdm().releaseWorkerLock();
        throw;
    }
    // Committed: another save of this worker may now check against it.
    pdm().releaseWorkerLock();
    d.open();
    // If the saved job is not found after reopening, the list falls back to its first row before
    // the screen is told.
    if (id.isNull() || !d.locate(QStringLiteral("ID"), id)) { d.first(); }
    if (Plan_WorkerJobSaved) { Plan_WorkerJobSaved(); }
}

// ---------------------------------------------------------------- the points

void TdmPlanning::Plan_Search(const QString &clause)
{
    Dataset *d = Plan_Ord_Points_Q;
    d->close();
    d->transaction()->commitIfActive();
    // The clause from GetPlanFiltrSQL starts with " where " or is empty, so it joins the designed
    // text directly; rows come by order date, then start time.
    d->setSelectSql(PlanOrdPointsDefSQL + clause + QStringLiteral(" order by ord_dateTime, StartTime"));
    d->open();
}

PlanCounts TdmPlanning::Plan_CountPoints(const QString &clause)
{
    // The same clause narrows the sums; a missing or null sum, as over no points, reads as 0.
    const QList<QVariant> row = pdm().readRow(QLatin1String(PlanCountsSql) + clause);
    pdm().CustRTr->commitIfActive();
    return {row.value(0).toLongLong(), row.value(1).toLongLong()};
}

qint64 TdmPlanning::Plan_CurrentPointId() const
{
    const Dataset *d = Plan_Ord_Points_Q;
    return d->isOpen() && d->currentRow() >= 0 ? d->intValue(QStringLiteral("ID")) : 0;
}

void TdmPlanning::Plan_OpenPointJobs(qint64 pointId)
{
    Dataset *d = Plan_PointJobs_Q;
    d->close();
    d->transaction()->commitIfActive();
    if (pointId <= 0) { return; }
    d->setParam(QStringLiteral("ORDER_POINT_ID"), pointId);
    d->open();
}

PlanBookCheck TdmPlanning::Plan_BookCheck() const
{
    // Checked in this order, so with neither a worker nor a point the answer is NoWorker.
    if (!Plan_WorkerId()) { return PlanBookCheck::NoWorker; }
    if (!Plan_CurrentPointId()) { return PlanBookCheck::NoPoint; }
    if (Plan_Ord_Points_Q->intValue(QStringLiteral("IS_CLOSED")) == 1) { return PlanBookCheck::OrderClosed; }
    return PlanBookCheck::Allowed;
}

bool TdmPlanning::Plan_BookWorker()
{
    TDM &m = pdm();
    if (Plan_BookCheck() != PlanBookCheck::Allowed) { return false; }
    Dataset *d = Plan_WorkerJobs_Q;
    // The jobs list is opened for the worker if needed. The refusal flag is cleared before the
    // append so that an earlier refusal cannot carry over.
    if (!d->isOpen()) { Plan_OpenWorkerJobs(Plan_WorkerId()); }
    d->checkBrowseMode();
    m_bookRefused = false;
    d->append();
    {
        // The availability check runs for this save only.
        const Flag check(m.DoWorkerCheck);
        try {
            d->post();
        } catch (...) {
            // Refused by the server: the new row is dropped and the worker let go.
            if (d->isEditing()) { d->cancel(); }
            m.releaseWorkerLock();
            throw;
        }
    }
    // Stored means not refused by the check and no longer in edit; a post that left the row in
    // edit returns false.
    return !m_bookRefused && !d->isEditing();
}

// ---------------------------------------------------------------- jobs of a point

void TdmPlanning::Plan_PointJobs_FieldChanged(Dataset &d, const QString &field)
{
    // The guard stops re-entry: setting HOURS, STAVKA and TARIF raises field changes again, and
    // those return at once while the Flag lives. Only changes to the start and end times trigger
    // the recalculation.
    if (m_pointJobsRecalcOff || !d.isEditing()) { return; }
    if (field != QLatin1String("START_TIME") && field != QLatin1String("END_TIME")) { return; }
    const Flag off(m_pointJobsRecalcOff);
    // The hours rule: equal times give no hours.
    const Money hours = shiftHours(d.value(QStringLiteral("START_TIME")).toTime(), d.value(QStringLiteral("END_TIME")).toTime());
    d.setValue(QStringLiteral("HOURS"), money(hours));
    // Unlike booking, equal times here take shiftHours' result rather than 24. The rate uses the
    // current point, the job's specialty and worker, and the last-month hours carried in the row;
    // TARIF is then JobPay::pay of the rate, the fine and the uniform.
    const Money stavka = pdm().GetJobDefStavka(Plan_CurrentPointId(), d.intValue(QStringLiteral("SPEC_ID")), hours,
                                               d.intValue(QStringLiteral("WORKER_ID")),
                                               JobPay::moneyOf(d.value(QStringLiteral("LASTMONTHHOURS"))));
    d.setValue(QStringLiteral("STAVKA"), money(stavka));
    d.setValue(QStringLiteral("TARIF"), money(JobPay::pay(stavka, JobPay::moneyOf(d.value(QStringLiteral("SHTRAF"))),
                                                          JobPay::moneyOf(d.value(QStringLiteral("UNIFORM"))))));
}

void TdmPlanning::Plan_PointJobs_AfterPost(Dataset &d)
{
    // The worker is read before the commit and reopen. The list is then relocated on his first job
    // in the list (newest first by ID), or else on its first row.
    const qint64 workerId = d.intValue(QStringLiteral("WORKER_ID"));
    d.transaction()->commitIfActive();
    d.open();
    if (!d.locate(QStringLiteral("WORKER_ID"), workerId)) { d.first(); }
    if (Plan_PointJobSaved) { Plan_PointJobSaved(workerId); }
}

PlanJobDeleteCheck TdmPlanning::Plan_PointJobDeleteCheck() const
{
    const Dataset *d = Plan_PointJobs_Q;
    // A row with a null ID counts as no row.
    if (!d->isOpen() || d->currentRow() < 0 || d->isNull(QStringLiteral("ID"))) { return PlanJobDeleteCheck::NoRow; }
    if (d->intValue(QStringLiteral("IS_CLOSED")) == 1) { return PlanJobDeleteCheck::OrderClosed; }
    return PlanJobDeleteCheck::Allowed;
}

void TdmPlanning::Plan_DeletePointJob()
{
    Dataset *d = Plan_PointJobs_Q;
    if (Plan_PointJobDeleteCheck() != PlanJobDeleteCheck::Allowed) { return; }
    // The deletion is committed at once and the list reopened on its first row; with a closed
    // order or no row the method returns without deleting.
    d->deleteRow();
    d->transaction()->commitIfActive();
    d->open();
    d->first();
}
