// Orders, order points, billing lines and counts in the data module.
#include "ordersfixture.h"

#include <QSignalSpy>

namespace {

using Orders = OrdersTest;

// Creates a second order for a client whose two client-wide rates must be copied onto it, then
// reads the stored ORDERS row to check its creator, editor, address, comments, creation time and
// open state.
TEST_F(Orders, ACreatedOrderIsStampedListedAndGetsTheClientsRates)
{
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    const qint64 loader = rows.spec(QStringLiteral("Грузчик"));
    const qint64 cook = rows.spec(QStringLiteral("Повар"));
    // An order id of 0 makes these rates the client's own, not tied to any order; both are
    // expected on the new order as two order rows at the end.
    rows.rate(client, 0, loader, M("300"));
    rows.rate(client, 0, cook, M("250"));
    const QDate tomorrow = QDate::currentDate().addDays(1);
    // This order is dated five days after the one created below, so the list position checked next
    // cannot come from date order.
    rows.order(client, tomorrow.addDays(5));

    dm().Men_OpenClientOrders(client);
    // Dated earlier than the client's other order: the list still ends on it.
    const qint64 id =
        dm().Men_CreateOrder(client, tomorrow, QStringLiteral("ул. Складская, 1"), QStringLiteral("Пропуск на проходной"));
    EXPECT_EQ(dm().Men_CurrentOrderId(), id);
    // Two rows: the order made directly in the table plus the one made through the data module.
    EXPECT_EQ(dm().Men_Ord_Q->rowCount(), 2);
    EXPECT_EQ(dm().Men_Ord_Q->currentRow(), 1) << "newest first";
    EXPECT_EQ(dm().Men_CurrentOrderDate(), tomorrow);
    EXPECT_FALSE(dm().Men_CurrentOrderClosed());
    // Read straight from the table, so the check covers what was stored rather than what the
    // dataset shows; coalesce makes a null IS_CLOSED read as 0.
    const auto order =
        db.dm().readRow(QStringLiteral("select CREATORUSER_ID, UPDATEUSER_ID, ORDADRESTEXT, ORDER_COMMS, CREATDATETIME, "
                                       "coalesce(IS_CLOSED, 0) from ORDERS where ID = %1")
                            .arg(id));
    EXPECT_EQ(order.value(0).toLongLong(), userId);
    EXPECT_EQ(order.value(1).toLongLong(), userId);
    EXPECT_EQ(order.value(2).toString(), QStringLiteral("ул. Складская, 1"));
    EXPECT_EQ(order.value(3).toString(), QStringLiteral("Пропуск на проходной"));
    // The creation moment is not known to the test, so only its presence is checked.
    EXPECT_TRUE(order.value(4).toDateTime().isValid());
    EXPECT_EQ(order.value(5).toInt(), 0);
    // IS_COMMON = 0 picks the order's own rate rows: one for each of the client's two rates.
    EXPECT_EQ(count(QStringLiteral("CLIENT_TAXES where ORDER_ID = %1 and IS_COMMON = 0").arg(id)), 2);
    EXPECT_EQ(
        db.scalar(QStringLiteral("select STAVKA from CLIENT_TAXES where ORDER_ID = %1 and SPEC_ID = %2").arg(id).arg(loader))
            .value<Money>(),
        M("300"));
}

// Checks the fixed lower bound and the moving upper bound of an order's date, both inclusive, and
// that a rejected date leaves nothing behind.
TEST_F(Orders, OrderDatesRunFrom2014ToTenYearsFromToday)
{
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(TDM::OrderDateMin(), QDate(2014, 1, 1));
    // The upper bound is ten years after the given day: 2030-03-01 gives 2040-03-01.
    EXPECT_EQ(TDM::OrderDateMax(QDate(2030, 3, 1)), QDate(2040, 3, 1));
    dm().Men_OpenClientOrders(client);
    EXPECT_NO_THROW(dm().Men_CreateOrder(client, today, {}, {})) << "today is a date an order can have";
    EXPECT_NO_THROW(dm().Men_CreateOrder(client, QDate(2014, 1, 1), {}, {}));
    EXPECT_NO_THROW(dm().Men_CreateOrder(client, today.addYears(10), {}, {}));
    // One day past either bound is refused with a DbError, not silently clamped.
    EXPECT_THROW(dm().Men_CreateOrder(client, QDate(2013, 12, 31), {}, {}), DbError);
    EXPECT_THROW(dm().Men_CreateOrder(client, today.addYears(10).addDays(1), {}, {}), DbError);
    // A refused create must not leave the orders dataset stuck in edit mode.
    EXPECT_FALSE(dm().Men_Ord_Q->isEditing());
    // Only the three accepted dates produced rows.
    EXPECT_EQ(count(QStringLiteral("ORDERS")), 3);
}

TEST_F(Orders, TheClientsRatesGoToTheOrderOnceThroughTheReadWriteQuery)
{
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    const qint64 loader = rows.spec(QStringLiteral("Грузчик"));
    rows.rate(client, 0, loader, M("300"));
    const qint64 order = rows.order(client, QDate(2024, 5, 1));
    // The read-only transaction is ended first, so the check below shows that copying rates does
    // not start it again.
    dm().CustRTr->commitIfActive();
    QStringList transactions;
    const QObject listening;
    // The `listening` object is the connection's context, so the lambda stops receiving traces
    // when it is destroyed at the end of the test; only transaction traces are kept.
    QObject::connect(dm().DB, &Connection::traced, &listening, [&](TraceKind kind, const QString &text) {
        if (kind == TraceKind::Transaction) { transactions << text; }
    });
    dm().Men_SetTaxesToOrder(client, order);
    EXPECT_TRUE(transactions.contains(QStringLiteral("CustRWTr: commit"))) << transactions.join(' ').toStdString();
    EXPECT_FALSE(dm().CustRTr->isActive()) << "the read-only query is not used";
    // Committed: a second attachment sees the lines; a repeated call adds none.
    Connection other;
    other.open(db.settings());
    Transaction tr(&other, QStringLiteral("OtherTr"), Isolation::Snapshot);
    Statement st(&other, &tr, QStringLiteral("select count(*) from CLIENT_TAXES where ORDER_ID = %1").arg(order));
    st.openCursor();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0).toInt(), 1);
    st.closeCursor();
    tr.rollback();
    // Calling again for the same order must not duplicate the copied rate: the count stays at 1.
    dm().Men_SetTaxesToOrder(client, order);
    EXPECT_EQ(count(QStringLiteral("CLIENT_TAXES where ORDER_ID = %1").arg(order)), 1);
}

TEST_F(Orders, EditingAnOrderKeepsItsOwnAddressAndStampsTheUser)
{
    // The client's address differs from the one stored on the order, so the check below shows the
    // order keeps its own text instead of taking the client's.
    const qint64 client = rows.client(QStringLiteral("Ромашка"), QStringLiteral("Новый адрес"));
    const qint64 order = rows.insert(
        QStringLiteral("ORDERS"), {QStringLiteral("CLIENT_ID"), QStringLiteral("ORD_DATETIME"), QStringLiteral("ORDADRESTEXT")},
        {client, QDate(2024, 5, 1), QStringLiteral("Старый адрес")});
    showOrder(client, order);
    EXPECT_EQ(dm().Men_Ord_Q->text(QStringLiteral("ORDADRESTEXT")), QStringLiteral("Старый адрес"));
    // Changes the date, address and comments together; the order must stay current afterwards.
    dm().Men_UpdateOrder(QDate(2024, 5, 2), QStringLiteral("Старый адрес, подъезд 2"), QStringLiteral("Звонить заранее"));
    EXPECT_EQ(dm().Men_CurrentOrderId(), order);
    const auto row = dm().readRow(
        QStringLiteral("select ORD_DATETIME, ORDADRESTEXT, ORDER_COMMS, UPDATEUSER_ID from ORDERS where ID = %1").arg(order));
    EXPECT_EQ(row.value(0).toDate(), QDate(2024, 5, 2));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("Старый адрес, подъезд 2"));
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("Звонить заранее"));
    EXPECT_EQ(row.value(3).toLongLong(), userId);
}

// Each order is built to stop at a different check, so the result shows which check runs first.
TEST_F(Orders, DeletionChecksRunInThePartsOrder)
{
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    const qint64 spec = rows.spec(QStringLiteral("Грузчик"));
    // With a point and a line; with a line only; empty except for a rate of its own, which
    // deletion must remove too.
    const qint64 withPoint = rows.order(client, QDate(2024, 5, 1));
    rows.point(withPoint, spec, QTime(9, 0), QTime(14, 0));
    rows.line(withPoint, 1, M("4"), M("300"));
    const qint64 withLine = rows.order(client, QDate(2024, 5, 2));
    rows.line(withLine, 1, M("4"), M("300"));
    const qint64 empty = rows.order(client, QDate(2024, 5, 3));
    rows.rate(client, empty, spec, M("300"));

    // Client 0 leaves no order current, which is reported before anything else.
    dm().Men_OpenClientOrders(0);
    EXPECT_EQ(dm().Men_OrderDeleteCheck(), OrderDeleteCheck::NoOrder);
    dm().Men_OpenClientOrders(client);
    // A manager is used so that a missing-rights result would hide the later checks if rights were
    // tested first.
    dm().CurrentUser.Role = Roles::Manager;
    ASSERT_TRUE(dm().Men_Ord_Q->locate(QStringLiteral("ID"), withPoint));
    EXPECT_EQ(dm().Men_OrderDeleteCheck(), OrderDeleteCheck::HasPoints) << "points come before rights";
    ASSERT_TRUE(dm().Men_Ord_Q->locate(QStringLiteral("ID"), withLine));
    EXPECT_EQ(dm().Men_OrderDeleteCheck(), OrderDeleteCheck::HasLines) << "one billing line and no points";
    ASSERT_TRUE(dm().Men_Ord_Q->locate(QStringLiteral("ID"), empty));
    EXPECT_EQ(dm().Men_OrderDeleteCheck(), OrderDeleteCheck::NoRights);
    dm().CurrentUser.Role = Roles::Head;
    // A head has no more right than a manager to delete an order; only the director's role gives
    // Allowed.
    EXPECT_EQ(dm().Men_OrderDeleteCheck(), OrderDeleteCheck::NoRights);
    dm().CurrentUser.Role = Roles::Director;
    EXPECT_EQ(dm().Men_OrderDeleteCheck(), OrderDeleteCheck::Allowed);
    dm().Men_DeleteOrder();
    EXPECT_EQ(count(QStringLiteral("ORDERS where ID = %1").arg(empty)), 0);
    EXPECT_EQ(count(QStringLiteral("CLIENT_TAXES where ORDER_ID = %1").arg(empty)), 0) << "its own rates go with it";
    // Two of the three orders remain in the reopened list.
    EXPECT_EQ(dm().Men_Ord_Q->rowCount(), 2);

    // An order made in this session, with the client's rates copied to it,
    // can be deleted at once.
    rows.rate(client, 0, spec, M("250"));
    const qint64 fresh = dm().Men_CreateOrder(client, QDate(2024, 5, 4), QStringLiteral("Склад"), QString());
    ASSERT_GT(count(QStringLiteral("CLIENT_TAXES where ORDER_ID = %1").arg(fresh)), 0);
    ASSERT_TRUE(dm().Men_Ord_Q->locate(QStringLiteral("ID"), fresh));
    dm().Men_DeleteOrder();
    EXPECT_EQ(count(QStringLiteral("ORDERS where ID = %1").arg(fresh)), 0);
    // Reloads the list after the deletion before locating the order with only a billing line.
    dm().Men_OpenClientOrders(client);

    // Deleting the last billing line makes an order without points deletable.
    ASSERT_TRUE(dm().Men_Ord_Q->locate(QStringLiteral("ID"), withLine));
    // Opens the order's details so its single billing line is current for the delete check.
    dm().Men_ReloadOrder();
    ASSERT_EQ(dm().Men_ReportDeleteCheck(), DetailDeleteCheck::Allowed);
    dm().Men_DeleteReport();
    // The role is still Director from above, so once the line is gone nothing blocks the order.
    EXPECT_EQ(dm().Men_OrderDeleteCheck(), OrderDeleteCheck::Allowed);
}

TEST_F(Orders, AnyoneClosesOnlyADirectorReopens)
{
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    // Signing in as a manager makes `userId` that manager, and the order is stored with that
    // manager as its last editor.
    db.signInAs(QStringLiteral("manager"), Roles::Manager);
    const qint64 order = rows.insert(
        QStringLiteral("ORDERS"), {QStringLiteral("CLIENT_ID"), QStringLiteral("ORD_DATETIME"), QStringLiteral("UPDATEUSER_ID")},
        {client, QDate(2024, 5, 1), userId});
    showOrder(client, order);
    // A manager may close an order; the order stays current afterwards.
    EXPECT_EQ(dm().Men_CloseOrReopenOrder(), OrderStateChange::Closed);
    EXPECT_TRUE(dm().Men_CurrentOrderClosed());
    EXPECT_EQ(dm().Men_CurrentOrderId(), order);
    EXPECT_EQ(db.scalar(QStringLiteral("select UPDATEUSER_ID from ORDERS where ID = %1").arg(order)).toLongLong(), userId)
        << "closing leaves the last editor as it was";
    // A closed order's rates cannot be changed.
    EXPECT_EQ(dm().Men_OrderRatesCheck(), OrderRatesCheck::OrderClosed);
    // Reopening needs the director's role: a manager and a head both get NoRights, and the order
    // stays closed.
    EXPECT_EQ(dm().Men_CloseOrReopenOrder(), OrderStateChange::NoRights);
    EXPECT_TRUE(dm().Men_CurrentOrderClosed());
    dm().CurrentUser.Role = Roles::Head;
    EXPECT_EQ(dm().Men_CloseOrReopenOrder(), OrderStateChange::NoRights);
    dm().CurrentUser.Role = Roles::Director;
    EXPECT_EQ(dm().Men_CloseOrReopenOrder(), OrderStateChange::Reopened);
    EXPECT_FALSE(dm().Men_CurrentOrderClosed());
    // Reopening writes 0 to IS_CLOSED, not null.
    EXPECT_EQ(db.scalar(QStringLiteral("select IS_CLOSED from ORDERS where ID = %1").arg(order)).toInt(), 0);
    EXPECT_EQ(dm().Men_OrderRatesCheck(), OrderRatesCheck::Allowed);
    // With no order current, both the state change and the rates check report NoOrder.
    dm().Men_OpenClientOrders(0);
    EXPECT_EQ(dm().Men_CloseOrReopenOrder(), OrderStateChange::NoOrder);
    EXPECT_EQ(dm().Men_OrderRatesCheck(), OrderRatesCheck::NoOrder);
}

TEST_F(Orders, NoClientEmptiesTheOrderAndItsDetails)
{
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    const qint64 spec = rows.spec(QStringLiteral("Грузчик"));
    const qint64 order = rows.order(client, QDate(2024, 5, 1));
    rows.point(order, spec, QTime(9, 0), QTime(14, 0));
    showOrder(client, order);
    EXPECT_TRUE(dm().Men_OrdPoints_Q->isOpen());
    EXPECT_TRUE(dm().Men_Counts_Q->isOpen());
    // Client 0 must close the orders list and every detail dataset, and no order id remains.
    dm().Men_OpenClientOrders(0);
    EXPECT_EQ(dm().Men_CurrentOrderId(), 0);
    for (Dataset *d : {dm().Men_Ord_Q, dm().Men_OrdPoints_Q, dm().Men_OrdReports_Q, dm().Men_Jobs_Q, dm().Men_Counts_Q}) {
        // The dataset's name identifies which one was left open.
        EXPECT_FALSE(d->isOpen()) << d->name().toStdString();
    }
}

TEST_F(Orders, ANewPointStartsAtNineToTwoWithOneWorkerAndIsStampedOnSave)
{
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    const qint64 spec = rows.spec(QStringLiteral("Грузчик"));
    const qint64 order = rows.order(client, QDate(2024, 5, 1));
    showOrder(client, order);
    Dataset *p = dm().Men_OrdPoints_Q;
    dm().CurrentUser.Role = Roles::Manager;
    // With no point row yet, a manager cannot edit the point specialty.
    EXPECT_FALSE(dm().Men_PointSpecEditable());
    p->append();
    EXPECT_EQ(p->value(QStringLiteral("STARTTIME")).toTime(), QTime(9, 0));
    EXPECT_EQ(p->value(QStringLiteral("ENDTIME")).toTime(), QTime(14, 0));
    EXPECT_EQ(p->intValue(QStringLiteral("PLANWORKERSNUM")), 1);
    EXPECT_TRUE(p->isNull(QStringLiteral("SPEC_ID")));
    EXPECT_TRUE(p->isNull(QStringLiteral("GEND_ID")));
    EXPECT_TRUE(p->isNull(QStringLiteral("COMMS")));
    // While the point is still being appended, any role may edit the specialty.
    EXPECT_TRUE(dm().Men_PointSpecEditable()) << "anyone chooses the specialty of a new point";
    p->setValue(QStringLiteral("SPEC_ID"), spec);
    p->post();
    EXPECT_FALSE(dm().Men_PointSpecEditable()) << "only a director changes a stored point's specialty";
    dm().CurrentUser.Role = Roles::Director;
    EXPECT_TRUE(dm().Men_PointSpecEditable());
    EXPECT_EQ(p->rowCount(), 1);
    EXPECT_EQ(p->intValue(QStringLiteral("ODR_ID")), order);
    EXPECT_EQ(p->intValue(QStringLiteral("UPDATEUSER_ID")), userId);
    // The role was switched to Manager, but the stamped login is still that of the signed-in user.
    EXPECT_EQ(p->text(QStringLiteral("USERLOGIN")), QStringLiteral("director"));
    EXPECT_FALSE(p->isNull(QStringLiteral("UPDATE_DATETIME")));
    // The one planned worker of the new point's default gives NEEDED_COUNT 1.
    EXPECT_EQ(dm().Men_Counts_Q->intValue(QStringLiteral("NEEDED_COUNT")), 1) << "saving a point refreshes the counts";
}

TEST_F(Orders, APointWithJobsCannotBeDeleted)
{
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    const qint64 spec = rows.spec(QStringLiteral("Грузчик"));
    const qint64 order = rows.order(client, QDate(2024, 5, 1));
    const qint64 point = rows.point(order, spec, QTime(9, 0), QTime(14, 0));
    const qint64 worker = rows.worker(QStringLiteral("Петров П.П."));
    // The job of 5 hours is what blocks deleting the point.
    rows.job(point, worker, spec, QTime(9, 0), QTime(14, 0), M("5"));
    showOrder(client, order);
    EXPECT_TRUE(dm().CheckMenJobsExists(point));
    EXPECT_EQ(dm().Men_PointDeleteCheck(), DetailDeleteCheck::HasJobs);
    // ASSERT so the job is deleted only when the check allows it, and the point checks that follow
    // are meaningful.
    ASSERT_EQ(dm().Men_JobDeleteCheck(), DetailDeleteCheck::Allowed);
    dm().Men_DeleteJob();
    EXPECT_FALSE(dm().CheckMenJobsExists(point));
    EXPECT_EQ(dm().Men_PointDeleteCheck(), DetailDeleteCheck::Allowed);
    dm().Men_DeletePoint();
    EXPECT_EQ(count(QStringLiteral("ORDER_POINTS")), 0);
    // After the only point is deleted there is no current point row, which the check reports as
    // NoRow.
    EXPECT_EQ(dm().Men_PointDeleteCheck(), DetailDeleteCheck::NoRow);
}

TEST_F(Orders, AClosedOrdersDetailsCannotBeDeleted)
{
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    const qint64 spec = rows.spec(QStringLiteral("Грузчик"));
    // The third argument makes the order closed, which blocks every detail deletion below, even
    // though each detail has no other reason to be kept.
    const qint64 order = rows.order(client, QDate(2024, 5, 1), true);
    const qint64 point = rows.point(order, spec, QTime(9, 0), QTime(14, 0));
    rows.job(point, rows.worker(QStringLiteral("Петров П.П.")), spec, QTime(9, 0), QTime(14, 0), M("5"));
    rows.line(order, 1, M("4"), M("300"));
    showOrder(client, order);
    EXPECT_EQ(dm().Men_PointDeleteCheck(), DetailDeleteCheck::OrderClosed);
    EXPECT_EQ(dm().Men_JobDeleteCheck(), DetailDeleteCheck::OrderClosed);
    EXPECT_EQ(dm().Men_ReportDeleteCheck(), DetailDeleteCheck::OrderClosed);
    // A closed order also refuses new jobs.
    EXPECT_FALSE(dm().Men_JobsCanAppend());
}

TEST_F(Orders, CountsLeaveOutJobsWithoutHours)
{
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    const qint64 spec = rows.spec(QStringLiteral("Грузчик"));
    const qint64 order = rows.order(client, QDate(2024, 5, 1));
    // Planned workers 3 and 2 give NEEDED_COUNT 3 + 2 = 5.
    const qint64 point = rows.point(order, spec, QTime(9, 0), QTime(14, 0), 3);
    rows.point(order, spec, QTime(15, 0), QTime(18, 0), 2);
    rows.job(point, rows.worker(QStringLiteral("А")), spec, QTime(9, 0), QTime(14, 0), M("5"), M("1500"));
    rows.job(point, rows.worker(QStringLiteral("Б")), spec, QTime(9, 0), QTime(14, 0), M("4.5"), M("1250.5"));
    // A job with empty hours and a negative sum: counted in PLANED_COUNT but not in
    // PLANED_COUNT_MZ.
    rows.job(point, rows.worker(QStringLiteral("В")), spec, QTime(9, 0), QTime(14, 0), Money(), M("-300"));
    showOrder(client, order);
    const Dataset *c = dm().Men_Counts_Q;
    EXPECT_EQ(c->intValue(QStringLiteral("NEEDED_COUNT")), 5);
    EXPECT_EQ(c->intValue(QStringLiteral("PLANED_COUNT")), 3);
    EXPECT_EQ(c->intValue(QStringLiteral("PLANED_COUNT_MZ")), 2) << "a job of 0 hours is not counted";
    // Hours 5 + 4.5 = 9.5; the empty-hours job adds nothing.
    EXPECT_EQ(moneyOf(c->value(QStringLiteral("PLANED_HOURS_COUNT"))), M("9.5"));
    // Sums 1500 + 1250.5 − 300 = 2450.5: the zero-hour job's sum is still included.
    EXPECT_EQ(moneyOf(c->value(QStringLiteral("PLANED_MONEY_SUMM"))), M("2450.5"));
    EXPECT_FALSE(dm().Men_OrdReportsMansHours().has_value()) << "no billing lines: the hours caption is empty, not 0";
}

TEST_F(Orders, BillingLinesFollowTheLineRuleAndStoreNoDepartmentAsZero)
{
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    const qint64 order = rows.order(client, QDate(2024, 5, 1));
    const qint64 dep = rows.insert(QStringLiteral("CLIENT_DEPS"), {QStringLiteral("CLIENT_ID"), QStringLiteral("NAME")},
                                   {client, QStringLiteral("Склад")});
    // IS_OLD = 1 marks a department as hidden, so only "Склад" is offered.
    rows.insert(QStringLiteral("CLIENT_DEPS"), {QStringLiteral("CLIENT_ID"), QStringLiteral("NAME"), QStringLiteral("IS_OLD")},
                {client, QStringLiteral("Старый цех"), 1});
    showOrder(client, order);
    EXPECT_EQ(dm().ClientsDepsCat_Q->rowCount(), 1) << "hidden departments are not offered";
    Dataset *r = dm().Men_OrdReports_Q;

    // A new line starts at one worker for 4 hours with no price.
    r->append();
    EXPECT_EQ(r->intValue(QStringLiteral("MANSNUM")), 1);
    EXPECT_EQ(moneyOf(r->value(QStringLiteral("HOURS"))), M("4"));
    EXPECT_TRUE(r->isNull(QStringLiteral("SUMM"))) << "nothing until the price is filled";
    r->setValue(QStringLiteral("DOGOVOR_PRICE"), QVariant::fromValue(M("350")));
    // SUMM is MANSNUM × HOURS × DOGOVOR_PRICE: 1 × 4 × 350 = 1400; MANSHOURS is 1 × 4 = 4.
    EXPECT_EQ(moneyOf(r->value(QStringLiteral("SUMM"))), M("1400"));
    EXPECT_EQ(moneyOf(r->value(QStringLiteral("MANSHOURS"))), M("4"));
    r->post();
    // The line was saved without a department and stores 0 for it.
    EXPECT_EQ(r->intValue(QStringLiteral("CLIENT_DEP_ID")), 0);
    EXPECT_EQ(r->intValue(QStringLiteral("ORDER_ID")), order);
    EXPECT_EQ(r->text(QStringLiteral("USERNAME")), QStringLiteral("director"));

    r->append();
    r->setValue(QStringLiteral("MANSNUM"), qint64(3));
    r->setValue(QStringLiteral("HOURS"), QVariant::fromValue(M("7.5")));
    r->setValue(QStringLiteral("DOGOVOR_PRICE"), QVariant::fromValue(M("333.33")));
    r->setValue(QStringLiteral("CLIENT_DEP_ID"), dep);
    // 3 × 7.5 × 333.33 = 7499.925.
    EXPECT_EQ(moneyOf(r->value(QStringLiteral("SUMM"))), M("7499.925"));
    // An emptied count keeps the sum it had.
    r->setValue(QStringLiteral("MANSNUM"), QVariant());
    EXPECT_EQ(moneyOf(r->value(QStringLiteral("SUMM"))), M("7499.925"));
    r->setValue(QStringLiteral("MANSNUM"), qint64(3));
    r->post();
    EXPECT_EQ(db.scalar(QStringLiteral("select SUMM from ORDER_POINTS_REPORTS where CLIENT_DEP_ID = %1").arg(dep)).value<Money>(),
              M("7499.925"))
        << "four decimals kept";

    EXPECT_EQ(r->rowCount(), 2);
    // MANSHOURS over both lines: 1 × 4 + 3 × 7.5 = 26.5.
    EXPECT_EQ(dm().Men_OrdReportsMansHours(), std::optional<Money>(M("26.5")));
    const Dataset *c = dm().Men_Counts_Q;
    // Workers over both lines: 1 + 3 = 4.
    EXPECT_EQ(c->intValue(QStringLiteral("REP_PLANED_COUNT")), 4);
    // Sums over both lines: 1400 + 7499.925 = 8899.925.
    EXPECT_EQ(moneyOf(c->value(QStringLiteral("REP_SUMM"))), M("8899.925"));
}

}   // namespace
