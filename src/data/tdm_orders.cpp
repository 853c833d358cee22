// The orders part of the data module: orders, order points, billing lines,
// the order's counts and rates. Jobs and the availability check are in
// tdm_orderjobs.cpp.
#include "tdm.h"

#include "jobpay.h"
#include "tdm_orderstatements.h"

// The downcast compiles only because TDM derives from TdmOrders, and it is valid only while every
// TdmOrders is part of a TDM. The protected constructor and destructor leave making one to derived
// classes.
TDM &TdmOrders::dm() { return static_cast<TDM &>(*this); }
const TDM &TdmOrders::dm() const { return static_cast<const TDM &>(*this); }

namespace {

// Gives the current row's ID, or 0 when the dataset is missing, closed or has no current row (for
// example an empty list). Every Men_Current...Id accessor relies on this 0 to mean "none".
qint64 currentId(const Dataset *d)
{
    return d && d->isOpen() && d->currentRow() >= 0 ? d->value(QStringLiteral("ID")).toLongLong() : 0;
}

// After a row of a detail grid is saved: a fresh transaction, the list read
// again and the cursor back on the saved row.
void reopenOnRow(Dataset &d)
{
    // The ID is taken before the commit and reopen, which replace the row buffer. With a null ID
    // there is nothing to find, so the cursor stays on the last row.
    const QVariant id = d.value(QStringLiteral("ID"));
    // Committing ends the old snapshot, so the reopened list also shows rows other users committed
    // meanwhile.
    d.transaction()->commit();
    d.open();
    d.last();
    if (!id.isNull()) { d.locate(QStringLiteral("ID"), id); }
}

}   // namespace

void TDM::createOrderDatasets()
{
    // Men_OrdReports_Tr is the only one here with AutoStop::None. Its work ends only through the
    // explicit commits in reopenOnRow and Men_DeleteReport and the commitIfActive calls of the
    // reloads.
    MenOdrTr = makeTr(QStringLiteral("MenOdrTr"), Isolation::Snapshot, AutoStop::RollbackRetaining);
    Men_OrdPoints_Tr = makeTr(QStringLiteral("Men_OrdPoints_Tr"), Isolation::Snapshot, AutoStop::RollbackRetaining);
    Men_OrdReports_Tr = makeTr(QStringLiteral("Men_OrdReports_Tr"), Isolation::Snapshot, AutoStop::None);
    Men_Jobs_Tr = makeTr(QStringLiteral("Men_Jobs_Tr"), Isolation::Snapshot, AutoStop::RollbackRetaining);
    MenWorker_Tr = makeTr(QStringLiteral("MenWorker_Tr"), Isolation::ReadCommittedReadOnly, AutoStop::Rollback);
    // Read committed without record versions would wait on our own uncommitted rows.
    Counts_Tr = makeTr(QStringLiteral("Counts_Tr"), Isolation::ReadCommittedReadOnly, AutoStop::RollbackRetaining);
    // This must come after the transactions above, because every dataset definition takes one of
    // them.
    defineOrderDatasets();
}

void TdmOrders::defineOrderDatasets()
{
    TDM &m = dm();
    // The worker lock of a job being saved lives only as long as the save.
    JobSave_Tr = new Transaction(m.DB, QStringLiteral("JobSave_Tr"), Isolation::Snapshot, AutoStop::None, &m);
    // The points' and billing lines' afterOpen handlers reach Men_Counts_Q, which is made last.
    // That works because those handlers run only when the lists are opened, after all definitions
    // exist.
    createOrdersDataset();
    createPointsDataset();
    createReportsDataset();
    createJobsDataset();
    createCountsDatasets();
}

// ---------------------------------------------------------------- current rows

qint64 TdmOrders::Men_CurrentOrderId() const { return currentId(Men_Ord_Q); }

qint64 TdmOrders::Men_CurrentOrderClientId() const
{
    // The Men_CurrentOrderId guard makes a closed or empty list give 0, an invalid date or false
    // instead of reading a missing row.
    return Men_CurrentOrderId() ? Men_Ord_Q->value(QStringLiteral("CLIENT_ID")).toLongLong() : 0;
}

QDate TdmOrders::Men_CurrentOrderDate() const
{
    return Men_CurrentOrderId() ? Men_Ord_Q->value(QStringLiteral("ORD_DATETIME")).toDate() : QDate();
}

bool TdmOrders::Men_CurrentOrderClosed() const
{
    // Only IS_CLOSED = 1 counts as closed; 0, null or any other value reads as open.
    return Men_CurrentOrderId() && Men_Ord_Q->value(QStringLiteral("IS_CLOSED")).toLongLong() == 1;
}

qint64 TdmOrders::Men_CurrentPointId() const { return currentId(Men_OrdPoints_Q); }
qint64 TdmOrders::Men_CurrentJobId() const { return currentId(Men_Jobs_Q); }
qint64 TdmOrders::Men_CurrentReportId() const { return currentId(Men_OrdReports_Q); }

// ---------------------------------------------------------------- orders

void TdmOrders::createOrdersDataset()
{
    // CLIENT_ID and CREATORUSER_ID are written only when the row is inserted, and IS_CLOSED only
    // on an update. The ID comes from GEN_ORDERS_ID as the row is made (KeyPolicy::OnNewRow),
    // which is why Men_CreateOrder can read it right after the post.
    TDM &m = dm();
    // The server stamps the creation and change times; closing writes only IS_CLOSED.
    Men_Ord_Q = makeDataset(m.DB,
                            {
                                .name = QStringLiteral("Men_Ord_Q"),
                                .transaction = m.MenOdrTr,
                                .select = OrderSql::ordersSelect(),
                                .table = QStringLiteral("ORDERS"),
                                .columns = QLatin1String(OrderSql::OrderColumns),
                                .written = {QStringLiteral("ORD_DATETIME"), QStringLiteral("ORDADRESTEXT"),
                                            QStringLiteral("ORDER_COMMS"), QStringLiteral("UPDATEUSER_ID")},
                                .insertOnly = {QStringLiteral("CLIENT_ID"), QStringLiteral("CREATORUSER_ID")},
                                .modifyOnly = {QStringLiteral("IS_CLOSED")},
                                .generator = QStringLiteral("GEN_ORDERS_ID"),
                                .keyPolicy = Dataset::KeyPolicy::OnNewRow,
                                // A client of many years: the newest screens first, the rest as the list scrolls.
                                .fetchBlock = 200,
                            },
                            &m);

    // The worker panel of the current job, read only.
    MenWorker_Q =
        makeDataset(m.DB,
                    {
                        .name = QStringLiteral("MenWorker_Q"),
                        .transaction = m.MenWorker_Tr,
                        .select = TDM::workerCardColumnsSql() + QStringLiteral("from workers w where w.id = :Worker_ID"),
                    },
                    &m);
}

QDate TdmOrders::OrderDateMin() { return QDate(2014, 1, 1); }

// The upper bound is worked out at each call from the given day, so the allowed range moves each
// day the program runs.
QDate TdmOrders::OrderDateMax(const QDate &today) { return today.addYears(10); }

namespace {

// The dialog admits only these dates; whatever else calls is held to them too.
void checkOrderDate(const QDate &date)
{
    // Both bounds are inclusive, and an invalid (null) date is refused as well.
    if (date.isValid() && date >= TdmOrders::OrderDateMin() && date <= TdmOrders::OrderDateMax()) { return; }
    // The refusal is thrown as DbError, so callers handle it along the same path as an error from
    // the server.
    throw DbError(QStringLiteral("Дата заказа должна лежать между %1 и %2.")
                      .arg(TdmOrders::OrderDateMin().toString(QStringLiteral("dd.MM.yyyy")),
                           TdmOrders::OrderDateMax().toString(QStringLiteral("dd.MM.yyyy"))));
}

}   // namespace

void TdmOrders::Men_OpenClientOrders(qint64 clientId)
{
    TDM &m = dm();
    // Closing first means a zero or negative client leaves the list closed. Men_ReloadOrder then
    // finds no current order and closes every detail list.
    Men_Ord_Q->close();
    if (clientId <= 0) {
        Men_ReloadOrder();
        return;
    }
    // Ends the old snapshot so the reopened list shows what was committed since it was last read.
    m.MenOdrTr->commitIfActive();
    Men_Ord_Q->setParam(QStringLiteral("Client_ID"), clientId);
    Men_Ord_Q->open();
}

void TdmOrders::Men_ReloadOrder()
{
    TDM &m = dm();
    const qint64 orderId = Men_CurrentOrderId();
    if (!orderId) {
        // With no order, the points, billing lines, jobs and counts are closed and the worker
        // panel is emptied.
        for (Dataset *d : {Men_OrdPoints_Q, Men_OrdReports_Q, Men_Jobs_Q}) { d->close(); }
        Men_Counts_Q->close();
        Men_OpenJobWorker(0);
        return;
    }
    for (Dataset *d : {Men_OrdPoints_Q, Men_OrdReports_Q, Men_Jobs_Q}) {
        d->close();
        // Each detail list commits its own transaction before reopening, so each gets a fresh
        // snapshot. Opening the points and lines also refreshes the counts through their afterOpen
        // handlers.
        d->transaction()->commitIfActive();
        d->setParam(QStringLiteral("ORD_ID"), orderId);
        d->open();
    }
    // Department choices follow the client of the order now current.
    Men_ReloadDepsCat();
}

qint64 TdmOrders::Men_CreateOrder(qint64 clientId, const QDate &date, const QString &address, const QString &comms)
{
    TDM &m = dm();
    // The date is checked before any row is appended, so a refused date leaves the list untouched.
    checkOrderDate(date);
    // The list is reopened when it is closed or shows another client, so the new row lands in this
    // client's list.
    if (!Men_Ord_Q->isOpen() || Men_Ord_Q->param(QStringLiteral("Client_ID")).toLongLong() != clientId) {
        Men_OpenClientOrders(clientId);
    }
    Dataset *d = Men_Ord_Q;
    d->append();
    try {
        d->setValue(QStringLiteral("CLIENT_ID"), clientId);
        d->setValue(QStringLiteral("ORDADRESTEXT"), address);
        d->setValue(QStringLiteral("ORD_DATETIME"), date);
        d->setValue(QStringLiteral("ORDER_COMMS"), comms);
        d->setValue(QStringLiteral("CREATORUSER_ID"), qint64(m.CurrentUser.ID));
        d->setValue(QStringLiteral("UPDATEUSER_ID"), qint64(m.CurrentUser.ID));
        d->post();
    } catch (...) {
        // A refused order is not stored and leaves no row behind.
        if (d->isEditing()) { d->cancel(); }
        throw;
    }
    // The ID already exists because the generator filled it when the row was appended.
    const qint64 id = d->value(QStringLiteral("ID")).toLongLong();
    m.MenOdrTr->commit();
    d->open();
    // The rates procedure runs through the separate read-write query. It comes after the commit,
    // which is what makes the new order visible to other transactions.
    Men_SetTaxesToOrder(clientId, id);
    // Reopening moves the cursor, so the new order is found again by its ID.
    d->locate(QStringLiteral("ID"), id);
    return id;
}

void TdmOrders::Men_UpdateOrder(const QDate &date, const QString &address, const QString &comms)
{
    TDM &m = dm();
    // With no current order this does nothing, not even the date check.
    if (!Men_CurrentOrderId()) { return; }
    checkOrderDate(date);
    Dataset *d = Men_Ord_Q;
    d->edit();
    try {
        d->setValue(QStringLiteral("ORDADRESTEXT"), address);
        d->setValue(QStringLiteral("ORD_DATETIME"), date);
        d->setValue(QStringLiteral("ORDER_COMMS"), comms);
        d->setValue(QStringLiteral("UPDATEUSER_ID"), qint64(m.CurrentUser.ID));
        d->post();
    } catch (...) {
        if (d->isEditing()) { d->cancel(); }
        throw;
    }
    // commitRetaining keeps the snapshot and the cursor, so the list is not reopened, unlike after
    // a create or a close.
    m.MenOdrTr->commitRetaining();
}

OrderDeleteCheck TdmOrders::Men_OrderDeleteCheck()
{
    TDM &m = dm();
    const qint64 id = Men_CurrentOrderId();
    // The checks run in order: points, then billing lines, then rights. A director therefore still
    // gets HasPoints or HasLines first.
    if (!id) { return OrderDeleteCheck::NoOrder; }
    // What the server holds, not only what the grids show: another user's
    // new point counts too.
    if (!m.readRow(QStringLiteral("select first 1 ID from ORDER_POINTS where ODR_ID = %1").arg(id)).isEmpty()) {
        return OrderDeleteCheck::HasPoints;
    }
    if (!m.readRow(QStringLiteral("select first 1 ID from ORDER_POINTS_REPORTS where ORDER_ID = %1").arg(id)).isEmpty()) {
        return OrderDeleteCheck::HasLines;
    }
    // Only the director role may delete an order that has no points or lines.
    if (m.CurrentUser.Role != Roles::Director) { return OrderDeleteCheck::NoRights; }
    return OrderDeleteCheck::Allowed;
}

void TdmOrders::Men_DeleteOrder()
{
    TDM &m = dm();
    const qint64 id = Men_CurrentOrderId();
    if (!id) { return; }
    // The order's own rates go with it (the key cascades); they were written
    // by the one-shot query after this list's snapshot began, so the delete
    // runs in a fresh one that sees them.
    Men_Ord_Q->openFresh();
    // If the order is gone from the fresh list (for example deleted by another user), nothing is
    // deleted and the list stays reopened.
    if (!Men_Ord_Q->locate(QStringLiteral("ID"), id)) { return; }
    Men_Ord_Q->deleteRow();
    m.MenOdrTr->commit();
    Men_Ord_Q->open();
}

OrderStateChange TdmOrders::Men_CloseOrReopenOrder()
{
    TDM &m = dm();
    const qint64 id = Men_CurrentOrderId();
    if (!id) { return OrderStateChange::NoOrder; }
    // The action follows the current state: an open order is closed, and a closed one is reopened.
    // For example, IS_CLOSED 0 gives closing = true, writes 1 and returns Closed.
    const bool closing = !Men_CurrentOrderClosed();
    // Anyone may close an order, but only the director may reopen one.
    if (!closing && m.CurrentUser.Role != Roles::Director) { return OrderStateChange::NoRights; }
    Dataset *d = Men_Ord_Q;
    d->edit();
    try {
        d->setValue(QStringLiteral("IS_CLOSED"), qint64(closing ? 1 : 0));
        d->post();
    } catch (...) {
        if (d->isEditing()) { d->cancel(); }
        throw;
    }
    // A full commit and reopen, then a locate by the saved ID, puts the cursor back on the same
    // order.
    m.MenOdrTr->commit();
    d->open();
    d->locate(QStringLiteral("ID"), id);
    return closing ? OrderStateChange::Closed : OrderStateChange::Reopened;
}

// ---------------------------------------------------------------- order points

void TdmOrders::createPointsDataset()
{
    TDM &m = dm();
    Dataset *d = Men_OrdPoints_Q =
        makeDataset(m.DB,
                    {
                        .name = QStringLiteral("Men_OrdPoints_Q"),
                        .transaction = m.Men_OrdPoints_Tr,
                        .select = OrderSql::pointsSelect(),
                        .table = QStringLiteral("ORDER_POINTS"),
                        .columns = QLatin1String(OrderSql::PointColumns),
                        .written = {QStringLiteral("COMMS"), QStringLiteral("ENDTIME"), QStringLiteral("GEND_ID"),
                                    QStringLiteral("PLANWORKERSNUM"), QStringLiteral("SPEC_ID"), QStringLiteral("STARTTIME"),
                                    QStringLiteral("UPDATEUSER_ID")},
                        .insertOnly = {QStringLiteral("ODR_ID")},
                        .generator = QStringLiteral("GEN_ORDER_POINTS_ID"),
                        .keyPolicy = Dataset::KeyPolicy::OnNewRow,
                    },
                    &m);
    // A new point starts at 9:00 to 14:00 with one planned worker, stamped with the user.
    d->afterInsert = [this](Dataset &ds) {
        ds.setValue(QStringLiteral("STARTTIME"), QTime(9, 0));
        ds.setValue(QStringLiteral("ENDTIME"), QTime(14, 0));
        ds.setValue(QStringLiteral("PLANWORKERSNUM"), qint64(1));
        ds.setValue(QStringLiteral("UPDATEUSER_ID"), qint64(dm().CurrentUser.ID));
    };
    // ODR_ID is forced to the order the list shows at every post, so a point cannot belong to any
    // other order. Because ODR_ID is insert-only, it reaches the table only on insert.
    d->beforePost = [this](Dataset &ds) {
        ds.setValue(QStringLiteral("UPDATEUSER_ID"), qint64(dm().CurrentUser.ID));
        ds.setValue(QStringLiteral("ODR_ID"), Men_CurrentOrderId());
    };
    // After each save the list is committed and reread, with the cursor back on the saved point.
    d->afterPost = reopenOnRow;
    // Each reopen of the points also refreshes the order's counts.
    d->afterOpen = [this](Dataset &) { Men_Counts_Update(); };
}

bool TdmOrders::CheckMenJobsExists(qint64 pointId)
{
    // Asks the server, not the grid, so jobs added by other users count too.
    const QList<QVariant> row =
        dm().readRow(QStringLiteral("select * from  worker_jobs w where w.order_point_id = %1").arg(pointId));
    // No row, or a null first column, means the point has no jobs.
    return !row.isEmpty() && !row.first().isNull();
}

bool TdmOrders::Men_PointSpecEditable() const
{
    // The director may always change the speciality; others only on a new point not yet posted.
    return dm().CurrentUser.Role == Roles::Director || (Men_OrdPoints_Q->isOpen() && Men_OrdPoints_Q->state() == Dataset::Insert);
}

DetailDeleteCheck TdmOrders::Men_PointDeleteCheck()
{
    const qint64 id = Men_CurrentPointId();
    // A row still in Insert state was never saved, so there is nothing on the server to delete.
    if (!id || Men_OrdPoints_Q->state() == Dataset::Insert) { return DetailDeleteCheck::NoRow; }
    if (Men_CurrentOrderClosed()) { return DetailDeleteCheck::OrderClosed; }
    // The jobs check comes last and reads the server, so it runs only for a saved point of an open
    // order.
    if (CheckMenJobsExists(id)) { return DetailDeleteCheck::HasJobs; }
    return DetailDeleteCheck::Allowed;
}

void TdmOrders::Men_DeletePoint()
{
    if (!Men_CurrentPointId()) { return; }
    // The reopen after the commit also refreshes the counts through afterOpen.
    Men_OrdPoints_Q->deleteRow();
    Men_OrdPoints_Q->transaction()->commit();
    Men_OrdPoints_Q->open();
}

// ---------------------------------------------------------------- counts

void TdmOrders::createCountsDatasets()
{
    TDM &m = dm();
    // There is no table or key here, so this is a read-only list of totals.
    Men_Counts_Q = makeDataset(m.DB,
                               {
                                   .name = QStringLiteral("Men_Counts_Q"),
                                   .transaction = m.Counts_Tr,
                                   .select = OrderSql::countsSelect(),
                               },
                               &m);
}

void TdmOrders::Men_Counts_Update()
{
    // While every job is being repriced, the counts are not reloaded after each one.
    if (Men_JobsBulkRecalc) { return; }
    const qint64 orderId = Men_CurrentOrderId();
    // With no current order the counts keep whatever they last showed.
    if (!orderId) { return; }
    Men_Counts_Q->close();
    Men_Counts_Q->transaction()->commitIfActive();
    Men_Counts_Q->setParam(QStringLiteral("Order_ID"), orderId);
    Men_Counts_Q->open();
}

std::optional<Money> TdmOrders::Men_OrdReportsMansHours() const
{
    const Dataset *d = Men_OrdReports_Q;
    // Returns nullopt when the list is closed or empty, so "no lines" stays apart from a zero
    // total.
    if (!d->isOpen() || d->rowCount() == 0) { return std::nullopt; }
    Money total;
    // Adds up the MANSHOURS values of the rows in the list through JobPay::moneyOf.
    for (int r = 0; r < d->rowCount(); ++r) { total += JobPay::moneyOf(d->value(r, QStringLiteral("MANSHOURS"))); }
    return total;
}

// ---------------------------------------------------------------- billing lines

void TdmOrders::createReportsDataset()
{
    TDM &m = dm();
    Dataset *d = Men_OrdReports_Q =
        makeDataset(m.DB,
                    {
                        .name = QStringLiteral("Men_OrdReports_Q"),
                        .transaction = m.Men_OrdReports_Tr,
                        .select = OrderSql::reportsSelect(),
                        .table = QStringLiteral("ORDER_POINTS_REPORTS"),
                        .columns = QLatin1String(OrderSql::ReportColumns),
                        .written = {QStringLiteral("CLIENT_DEP_ID"), QStringLiteral("COMMS"), QStringLiteral("DOGOVOR_PRICE"),
                                    QStringLiteral("HOURS"), QStringLiteral("MANSNUM"), QStringLiteral("SUMM"),
                                    QStringLiteral("UPDATEUSER_ID")},
                        .insertOnly = {QStringLiteral("ORDER_ID")},
                        .generator = QStringLiteral("GEN_ORDER_POINTS_REPORTS_ID"),
                        .keyPolicy = Dataset::KeyPolicy::OnNewRow,
                    },
                    &m);
    // A new line starts with one man for four hours. HOURS is stored as Money like the other
    // amounts.
    d->afterInsert = [](Dataset &ds) {
        ds.setValue(QStringLiteral("MANSNUM"), qint64(1));
        ds.setValue(QStringLiteral("HOURS"), QVariant::fromValue(Money::fromInt(4)));
    };
    // ORDER_ID follows the current order at every post. A null department becomes 0, so a saved
    // line always carries a department value.
    d->beforePost = [this](Dataset &ds) {
        ds.setValue(QStringLiteral("ORDER_ID"), Men_CurrentOrderId());
        ds.setValue(QStringLiteral("UPDATEUSER_ID"), qint64(dm().CurrentUser.ID));
        if (ds.isNull(QStringLiteral("CLIENT_DEP_ID"))) { ds.setValue(QStringLiteral("CLIENT_DEP_ID"), qint64(0)); }
    };
    d->afterPost = reopenOnRow;
    d->afterOpen = [this](Dataset &) { Men_Counts_Update(); };
    // Only the three inputs trigger the line rule. SUMM and MANSHOURS, which the rule itself sets,
    // are not in the list, so setting them does not start it again.
    d->onFieldChange = [this](Dataset &, const QString &field) {
        if (field == QLatin1String("MANSNUM") || field == QLatin1String("HOURS") || field == QLatin1String("DOGOVOR_PRICE")) {
            Men_OrdRports_TimerTimer();
        }
    };
}

void TdmOrders::Men_OrdRports_TimerTimer()
{
    Dataset *d = Men_OrdReports_Q;
    // The rule runs only on a line being edited; otherwise it does nothing.
    if (!d->isEditing()) { return; }
    const QVariant mans = d->value(QStringLiteral("MANSNUM"));
    const QVariant hours = d->value(QStringLiteral("HOURS"));
    const QVariant price = d->value(QStringLiteral("DOGOVOR_PRICE"));
    // If any input is null, SUMM and MANSHOURS are left as they were.
    if (mans.isNull() || hours.isNull() || price.isNull()) { return; }
    const qint64 n = mans.toLongLong();
    const Money h = JobPay::moneyOf(hours);
    // SUMM comes from JobPay::lineSum of men, hours and price, and MANSHOURS from
    // JobPay::mansHours of men and hours.
    d->setValue(QStringLiteral("SUMM"), QVariant::fromValue(JobPay::lineSum(n, h, JobPay::moneyOf(price))));
    d->setValue(QStringLiteral("MANSHOURS"), QVariant::fromValue(JobPay::mansHours(n, h)));
}

void TdmOrders::Men_ReloadDepsCat()
{
    TDM &m = dm();
    // With no current order the department list is left as it is.
    if (!Men_CurrentOrderId()) { return; }
    m.ClientsDepsCat_Q->close();
    // Commits the departments' transaction so the reopened list gets a fresh snapshot.
    m.ClientDeps_Tr->commitIfActive();
    m.ClientsDepsCat_Q->setParam(QStringLiteral("Client_Id"), Men_CurrentOrderClientId());
    m.ClientsDepsCat_Q->open();
}

DetailDeleteCheck TdmOrders::Men_ReportDeleteCheck() const
{
    // Billing lines have no jobs, so only an unsaved row or a closed order stops a delete.
    if (!Men_CurrentReportId() || Men_OrdReports_Q->state() == Dataset::Insert) { return DetailDeleteCheck::NoRow; }
    if (Men_CurrentOrderClosed()) { return DetailDeleteCheck::OrderClosed; }
    return DetailDeleteCheck::Allowed;
}

void TdmOrders::Men_DeleteReport()
{
    if (!Men_CurrentReportId()) { return; }
    Men_OrdReports_Q->deleteRow();
    Men_OrdReports_Q->transaction()->commit();
    Men_OrdReports_Q->open();
    // After a delete the cursor goes to the last line.
    Men_OrdReports_Q->last();
}

// ---------------------------------------------------------------- order rates

void TdmOrders::Men_SetTaxesToOrder(qint64 clientId, qint64 orderId)
{
    // The procedure writes: the read-write query, committed at once.
    dm().UpdateDBbySQL(QStringLiteral("EXECUTE PROCEDURE SET_TAXES_TO_ORDER(%1, %2)").arg(clientId).arg(orderId));
}

OrderRatesCheck TdmOrders::Men_OrderRatesCheck() const
{
    // With no order the answer is NoOrder; a closed order gives OrderClosed.
    if (!Men_CurrentOrderId()) { return OrderRatesCheck::NoOrder; }
    if (Men_CurrentOrderClosed()) { return OrderRatesCheck::OrderClosed; }
    return OrderRatesCheck::Allowed;
}

qint64 TdmOrders::Men_OrderRatesBegin()
{
    TDM &m = dm();
    // A job still being edited is posted before the rates change under it.
    if (Men_Jobs_Q->isEditing()) { Men_Jobs_Q->post(); }
    const qint64 orderId = Men_CurrentOrderId();
    // The procedure gives the order any of the client's rates it lacks before the dialog shows
    // them.
    Men_SetTaxesToOrder(Men_CurrentOrderClientId(), orderId);
    Dataset *rates = m.ClientTaxes_Q;
    rates->close();
    // Commits so the reopened rates list sees what the procedure wrote in its own transaction.
    m.ClientTaxes_Tr->commitIfActive();
    // Replaces ClientTaxes_Q's query with the module's definition limited to this order. The new
    // query stays in place after the dialog.
    rates->setSelectSql(m.ClientTaxesDefSql + QStringLiteral(" where Order_ID = :Order_ID order by SpecName, Have_LKM"));
    rates->setParam(QStringLiteral("Order_ID"), orderId);
    rates->open();
    // The job to return to is saved before the dialog, since the jobs list is reopened afterwards.
    return Men_CurrentJobId();
}

void TdmOrders::Men_OrderRatesEnd(bool modified, qint64 jobId)
{
    // Rates posted in the dialog and not yet committed count from now on:
    // the server prices the jobs in another transaction.
    dm().ClientTaxes_Tr->commitIfActive();
    // Reopening the jobs in a fresh snapshot makes the recomputation read the rates just
    // committed.
    Men_Jobs_Q->close();
    Men_Jobs_Q->transaction()->commitIfActive();
    Men_Jobs_Q->open();
    // Jobs are repriced only when the dialog reports a change.
    if (modified) { Men_RecalcJobsPay(); }
    // A jobId of 0 means there was no current job, so the cursor stays where the reopen left it.
    if (jobId) { Men_Jobs_Q->locate(QStringLiteral("ID"), jobId); }
}
