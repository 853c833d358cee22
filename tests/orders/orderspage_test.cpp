// The orders tab through its widgets: the order dialog, deleting, closing
// and reopening, the points grid, the counts and the order's rates.
#include "cltaxes_form.h"
#include "dbtest.h"
#include "money.h"
#include "ordercr_form.h"
#include "orderpointsgrid.h"
#include "orderspage.h"
#include "shots.h"
#include "tdm.h"
#include "uiflow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

// Orders-tab tests on a DbTest database. Each test starts signed in as director, and later role
// changes are made on dm().CurrentUser directly rather than by signing in again.
class OrdersTab : public DbTest
{
protected:
    // The director's ID is kept so that tests can compare it with the creator stored on new
    // orders.
    void SetUp() override { director = db.signInAs(QStringLiteral("director"), Roles::Director); }

    TDM &dm() { return db.dm(); }

    // The tab on a client; the list moved to an order when one is named.
    void choose(OrdersPage &page, qint64 clientId, qint64 orderId = 0)
    {
        // The combo's enter handler runs before the lookup, as it does when a user enters the
        // combo.
        page.Men_Client_CBEnter();
        // findData returns -1 for a client the combo does not list, which leaves no current item;
        // the assertion below then reads 0 and fails.
        page.Men_Client_CB->setCurrentIndex(page.Men_Client_CB->findData(clientId));
        ASSERT_EQ(GetIntFromComboValue(page), clientId);
        // With orderId 0 the list stays wherever choosing the client left it.
        if (orderId) { ASSERT_TRUE(dm().Men_Ord_Q->locate(QStringLiteral("ID"), orderId)); }
    }
    // An invalid current data, as with no current item, converts to 0.
    static qint64 GetIntFromComboValue(OrdersPage &page) { return page.Men_Client_CB->currentData().toLongLong(); }

    int count(const QString &sqlFrom) { return db.scalar(QStringLiteral("select count(*) from ") + sqlFrom).toInt(); }
    qint64 clientWithAddress(const QString &name, const QString &address, const QString &comm = {})
    {
        // The address goes in as an extra ADRESFACT column, and the comment stays empty unless one
        // is given.
        return agency.client(name, {.comm = comm, .more = {{QStringLiteral("ADRESFACT"), address}}});
    }

    // Stays 0 until SetUp signs the director in.
    qint64 director = 0;
};

// Runs a click that opens the order dialog and acts in it; false when no dialog was shown.
bool inOrderDialog(QAbstractButton *button, const std::function<void(TOrderCr_Frm &)> &act)
{
    bool shown = false;
    // The handler is registered before the click, because the dialog appears while the click is
    // being handled and must find the handler already in place. MaybeShown lets the function
    // report false instead of failing when no dialog comes.
    UiFlow::whenShown<TOrderCr_Frm>(
        [&](TOrderCr_Frm &dlg) {
            shown = true;
            act(dlg);
        },
        UiFlow::Expect::MaybeShown);
    UiFlow::click(button);
    return shown;
}

}   // namespace

TEST_F(OrdersTab, ANewOrderStartsTomorrowAtTheClientsAddressAndGetsTheClientsRates)
{
    const qint64 client =
        clientWithAddress(QStringLiteral("ООО Альфа"), QStringLiteral("ул. Складская, 1"), QStringLiteral("Пропуск"));
    const qint64 loader = agency.spec(QStringLiteral("Грузчик"));
    // A client rate of 500 for the loader; the new order must receive its own copy of it.
    agency.rate(client, loader, 500);
    // Dated 20 days ahead, this order stays the latest by date after an order for tomorrow is
    // made. Landing on the created order therefore cannot be mistaken for landing on the newest
    // one.
    const qint64 older = agency.order(client, QDate::currentDate().addDays(20));
    OrdersPage page;
    ASSERT_TRUE(UiFlow::activate(&page));
    choose(page, client);
    // With a single order, choosing the client makes that order current.
    EXPECT_EQ(dm().Men_CurrentOrderId(), older);

    const bool shown = inOrderDialog(page.Men_OrdCr_btn, [&](TOrderCr_Frm &dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Форма создания нового заказа"));
        EXPECT_EQ(dlg.Ok_btn->text(), QStringLiteral("Создать"));
        // A new order defaults to tomorrow; the lower bound of the date range is fixed, while the
        // upper bound moves with today.
        EXPECT_EQ(dlg.Order_Date->date(), QDate::currentDate().addDays(1));
        EXPECT_EQ(dlg.Order_Date->minimumDate(), QDate(2014, 1, 1));
        EXPECT_EQ(dlg.Order_Date->maximumDate(), QDate::currentDate().addYears(10)) << "the range moves with the calendar";
        EXPECT_EQ(dlg.OrderAdres_edt->text(), QStringLiteral("ул. Складская, 1"));
        EXPECT_EQ(dlg.Client_lbl->text(), QStringLiteral("ООО Альфа"));
        EXPECT_EQ(dlg.OrderComm_memo->toPlainText(), QStringLiteral("Пропуск"));
        // The creator and update labels are empty because nothing has been stored yet.
        EXPECT_TRUE(dlg.Creator_lbl->text().isEmpty());
        EXPECT_TRUE(dlg.UpdateTime_lbl->text().isEmpty());
        // A character the database cannot hold keeps the dialog open with the text.
        dlg.OrderAdres_edt->setText(QStringLiteral("ул. Новая, 5 ✓"));
        // This first click must be refused because of the check mark: the dialog stays visible, an
        // error box naming the character appears, and the typed text is kept.
        UiFlow::click(dlg.Ok_btn);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(Boxes::shown(QStringLiteral("✓"))) << Boxes::all().toStdString();
        EXPECT_EQ(dlg.OrderAdres_edt->text(), QStringLiteral("ул. Новая, 5 ✓"));
        // Removing the character lets the second click store the order.
        dlg.OrderAdres_edt->setText(QStringLiteral("ул. Новая, 5"));
        EXPECT_TRUE(Shots::take(&dlg, QStringLiteral("shot_order_dialog")));
        UiFlow::click(dlg.Ok_btn);
    });
    ASSERT_TRUE(shown);
    // The created order is taken as the highest ID in ORDERS.
    const qint64 created = db.scalar(QStringLiteral("select max(ID) from ORDERS")).toLongLong();
    ASSERT_NE(created, older);
    EXPECT_EQ(dm().Men_CurrentOrderId(), created) << "the list ends on the new order, not on the newest";
    EXPECT_EQ(db.scalar(QStringLiteral("select ORD_DATETIME from ORDERS where ID = %1").arg(created)).toDateTime().date(),
              QDate::currentDate().addDays(1));
    // The creator stored on the order is the signed-in director.
    EXPECT_EQ(db.scalar(QStringLiteral("select CREATORUSER_ID from ORDERS where ID = %1").arg(created)).toLongLong(), director);
    // Exactly one rate line for the loader now belongs to the new order.
    EXPECT_EQ(count(QStringLiteral("CLIENT_TAXES where ORDER_ID = %1 and SPEC_ID = %2").arg(created).arg(loader)), 1);
    EXPECT_EQ(page.MenOrdAdres_edt->text(), QStringLiteral("ул. Новая, 5"));
    // Once an order is current, the close button is shown and offers to close it.
    EXPECT_TRUE(page.Men_CloseOrd_Btn->isVisible());
    EXPECT_EQ(page.Men_CloseOrd_Btn->text(), QStringLiteral("Закрыть заказ"));
    EXPECT_TRUE(dm().Men_OrdPoints_Q->isOpen()) << "the new order's details are open";

    // Cancelled: nothing is stored.
    EXPECT_TRUE(inOrderDialog(page.Men_OrdCr_btn, [](TOrderCr_Frm &dlg) { UiFlow::click(dlg.Cancel_btn); }));
    // After the cancel the table still holds two orders: the older one and the one created above.
    EXPECT_EQ(count(QStringLiteral("ORDERS")), 2);
}

TEST_F(OrdersTab, WithoutAClientNoDialogOpensAndWithoutAnOrderEditingDoesNothing)
{
    const qint64 client = agency.client(QStringLiteral("ООО Альфа"));
    OrdersPage page;
    ASSERT_TRUE(UiFlow::activate(&page));
    // The combo is entered, but no client is chosen.
    page.Men_Client_CBEnter();
    // The create and edit buttons both answer with the same warning and no dialog, so that box is
    // counted twice.
    EXPECT_FALSE(inOrderDialog(page.Men_OrdCr_btn, [](TOrderCr_Frm &) {}));
    EXPECT_FALSE(inOrderDialog(page.Men_ordUpd_btn, [](TOrderCr_Frm &) {}));
    EXPECT_EQ(Boxes::count(QStringLiteral("Предупреждение|Для создания заказа выбирите клиента.")), 2)
        << Boxes::all().toStdString();

    // Boxes are cleared so that the emptiness check below sees only what follows.
    Boxes::reset();
    choose(page, client);
    // A client with no orders shows the list's empty text.
    EXPECT_TRUE(page.Men_Ords_View->isShowingEmptyText());
    EXPECT_EQ(page.Men_Ords_View->emptyText(), QStringLiteral("<не заказов>"));
    // With no current order, the edit button shows neither a dialog nor a box.
    EXPECT_FALSE(inOrderDialog(page.Men_ordUpd_btn, [](TOrderCr_Frm &) {})) << "no current order: nothing to edit";
    EXPECT_TRUE(Boxes::all().isEmpty()) << Boxes::all().toStdString();
    EXPECT_FALSE(page.Men_CloseOrd_Btn->isVisible());
}

TEST_F(OrdersTab, EditingShowsTheOrdersOwnValuesAndStoresTheChange)
{
    const qint64 client = clientWithAddress(QStringLiteral("ООО Альфа"), QStringLiteral("адрес клиента"));
    // The order is created under this manager's ID, so the dialog shows that login both as creator
    // and as last updater.
    const qint64 creator = db.signInAs(QStringLiteral("olga"), Roles::Manager);
    const qint64 order =
        agency.order(client, QDate(2026, 3, 2),
                     {.address = QStringLiteral("адрес заказа"), .comms = QStringLiteral("старое"), .user = creator});
    // Signing in a second manager makes them the current user, whose ID must become UPDATEUSER_ID
    // after the save.
    const qint64 editor = db.signInAs(QStringLiteral("ivan"), Roles::Manager);
    OrdersPage page;
    ASSERT_TRUE(UiFlow::activate(&page));
    choose(page, client, order);
    EXPECT_EQ(page.MenOrdAdres_edt->text(), QStringLiteral("адрес заказа"));

    ASSERT_TRUE(inOrderDialog(page.Men_ordUpd_btn, [&](TOrderCr_Frm &dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Форма изменения заказа №%1").arg(order));
        EXPECT_EQ(dlg.Ok_btn->text(), QStringLiteral("Сохранить"));
        EXPECT_EQ(dlg.Order_Date->date(), QDate(2026, 3, 2));
        EXPECT_EQ(dlg.OrderAdres_edt->text(), QStringLiteral("адрес заказа")) << "its own address, not the client's";
        EXPECT_EQ(dlg.OrderComm_memo->toPlainText(), QStringLiteral("старое"));
        EXPECT_EQ(dlg.Creator_lbl->text(), QStringLiteral("olga"));
        EXPECT_EQ(dlg.UpdateUser_Lbl->text(), QStringLiteral("olga"));
        EXPECT_FALSE(dlg.CreateTime_lbl->text().isEmpty());
        // The changed address and date must both be written to the row when OK is clicked.
        dlg.OrderAdres_edt->setText(QStringLiteral("склад №2"));
        dlg.Order_Date->setDate(QDate(2026, 3, 5));
        UiFlow::click(dlg.Ok_btn);
    }));
    EXPECT_EQ(db.scalar(QStringLiteral("select ORDADRESTEXT from ORDERS where ID = %1").arg(order)).toString(),
              QStringLiteral("склад №2"));
    EXPECT_EQ(db.scalar(QStringLiteral("select ORD_DATETIME from ORDERS where ID = %1").arg(order)).toDateTime().date(),
              QDate(2026, 3, 5));
    EXPECT_EQ(db.scalar(QStringLiteral("select UPDATEUSER_ID from ORDERS where ID = %1").arg(order)).toLongLong(), editor);
    // After the save, the list is back on the edited order and shows its new address.
    EXPECT_EQ(dm().Men_CurrentOrderId(), order);
    EXPECT_EQ(page.MenOrdAdres_edt->text(), QStringLiteral("склад №2"));

    // A double click on the row opens the same dialog.
    bool byDoubleClick = false;
    UiFlow::whenShown<TOrderCr_Frm>(
        [&](TOrderCr_Frm &dlg) {
            byDoubleClick = true;
            // reject closes the dialog without storing anything.
            dlg.reject();
        },
        UiFlow::Expect::MaybeShown);
    UiFlow::doubleClickCell(page.Men_Ords_View, UiFlow::viewIndex(page.Men_Ords_View, dm().Men_Ord_Q->currentRow()));
    // processEvents lets the handling queued by the double click run before the flag is read.
    QApplication::processEvents();
    EXPECT_TRUE(byDoubleClick);
}

TEST_F(OrdersTab, DeletingChecksPointsThenLinesThenRightsThenAsks)
{
    const qint64 client = agency.client(QStringLiteral("ООО Альфа"));
    const qint64 spec = agency.spec(QStringLiteral("Грузчик"));
    // Three orders of one client: one with a point, one with only a billing line, and one with
    // neither, so that each check can be reached on its own.
    const qint64 withPoint = agency.order(client, QDate(2026, 5, 3));
    agency.point(withPoint, spec, QTime(9, 0), QTime(14, 0));
    const qint64 withLine = agency.order(client, QDate(2026, 5, 2));
    agency.billing(withLine, {.persons = 1, .hours = 4, .price = 100});
    const qint64 empty = agency.order(client, QDate(2026, 5, 1));

    struct Case
    {
        const char *what;
        qint64 order;
        int role;
        int answer;    // to the question, when one comes
        QString box;   // "caption|text" of the box shown
        bool deleted;
    };
    // Boxes are matched as "caption|text"; an order with only a billing line gets this same box,
    // so both of the first cases expect it.
    const QString pointsBox = OrdersText::DeleteErrorCaption + QLatin1Char('|') + OrdersText::OrderHasPoints;
    // The cases follow the order of the checks: points, then lines, then the user's role, then the
    // question. Only the director answering Yes deletes.
    const QList<Case> cases = {
        {"an order with a point", withPoint, Roles::Director, Msg::Yes, pointsBox, false},
        {"an order with a billing line only", withLine, Roles::Director, Msg::Yes, pointsBox, false},
        {"a manager", empty, Roles::Manager, Msg::Yes, OrdersText::NoRightsToDeleteOrder, false},
        {"a director answering No", empty, Roles::Director, Msg::No,
         OrdersText::ConfirmDeleteCaption + QLatin1Char('|') + OrdersText::ConfirmDeleteOrder, false},
        {"a director answering Yes", empty, Roles::Director, Msg::Yes, OrdersText::ConfirmDeleteOrder, true},
    };
    OrdersPage page;
    ASSERT_TRUE(UiFlow::activate(&page));
    choose(page, client);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Boxes::reset();
        // The role is switched in place for each case, without signing in again.
        dm().CurrentUser.Role = static_cast<quint8>(c.role);
        ASSERT_TRUE(dm().Men_Ord_Q->locate(QStringLiteral("ID"), c.order));
        // The answer is queued before the click so that it is ready if the question comes; the
        // cases that stop earlier show a different single box.
        Msg::queueAnswer(c.answer);
        UiFlow::click(page.Men_OrdDel_btn);
        // An empty filter counts every box, so each click must show exactly one.
        EXPECT_EQ(Boxes::count(QString()), 1) << Boxes::all().toStdString();
        EXPECT_TRUE(Boxes::shown(c.box)) << Boxes::all().toStdString();
        EXPECT_EQ(count(QStringLiteral("ORDERS where ID = %1").arg(c.order)), c.deleted ? 0 : 1);
    }
    // Only the empty order is deleted, so the list read again holds the other two.
    EXPECT_EQ(dm().Men_Ord_Q->rowCount(), 2) << "the list is read again";
}

TEST_F(OrdersTab, AManagerClosesAnOrderAndOnlyADirectorReopensIt)
{
    const qint64 client = agency.client(QStringLiteral("ООО Альфа"));
    const qint64 spec = agency.spec(QStringLiteral("Грузчик"));
    const qint64 order = agency.order(client, QDate(2026, 5, 3));
    const qint64 other = agency.order(client, QDate(2026, 5, 1));
    agency.point(order, spec, QTime(9, 0), QTime(14, 0));
    // A manager may close the order but, as shown further down, may not reopen it.
    db.signInAs(QStringLiteral("manager"), Roles::Manager);
    OrdersPage page;
    ASSERT_TRUE(UiFlow::activate(&page));
    choose(page, client, order);
    // Before closing, the points grid is editable.
    EXPECT_TRUE(page.Men_Ponts_View->model()->isEditable());

    UiFlow::click(page.Men_CloseOrd_Btn);
    // Closing sets IS_CLOSED to 1, keeps the list on the order and turns the button into its
    // reopen form.
    EXPECT_EQ(db.scalar(QStringLiteral("select IS_CLOSED from ORDERS where ID = %1").arg(order)).toInt(), 1);
    EXPECT_EQ(dm().Men_CurrentOrderId(), order) << "the list comes back to the order";
    EXPECT_EQ(page.Men_CloseOrd_Btn->text(), QStringLiteral("Открыть заказ"));
    EXPECT_TRUE(page.closeButtonReopens());
    EXPECT_TRUE(Shots::take(&page, QStringLiteral("shot_orders_tab_closed")));
    // A closed order can be neither edited nor deleted from the tab.
    EXPECT_FALSE(page.Men_ordUpd_btn->isEnabled());
    EXPECT_FALSE(page.Men_OrdDel_btn->isEnabled());
    // The points are locked: no editing, no appending, the closed style.
    OrderPointsGrid *points = page.Men_Ponts_View;
    EXPECT_FALSE(points->model()->isEditable());
    EXPECT_FALSE(points->model()->flags(points->model()->index(0, 0)).testFlag(Qt::ItemIsEditable));
    // Locked cells use this fixed background colour, and the date cell in the order list below
    // must match it.
    EXPECT_EQ(points->model()->data(points->model()->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xFD, 0xFC, 0xCC));
    points->view()->setFocus();
    // Down on the grid would start a new point on an open order; here the dataset must stay in
    // Browse.
    UiFlow::key(Qt::Key_Down);
    EXPECT_EQ(dm().Men_OrdPoints_Q->state(), Dataset::Browse) << "no new point on a closed order";
    UiFlow::doubleClickEmpty(points);
    EXPECT_EQ(dm().Men_OrdPoints_Q->rowCount(), 1);
    // The list shows the closed order's date in the closed style.
    const QModelIndex dateCell = page.Men_Ords_View->model()->index(dm().Men_Ord_Q->currentRow(), 1);
    // Column 1 of the order list is checked at the current order's row.
    EXPECT_EQ(page.Men_Ords_View->model()->data(dateCell, Qt::BackgroundRole).value<QColor>(), QColor(0xFD, 0xFC, 0xCC));
    // A double click on the closed order's row opens nothing.
    bool opened = false;
    UiFlow::whenShown<TOrderCr_Frm>(
        [&](TOrderCr_Frm &dlg) {
            opened = true;
            dlg.reject();
        },
        UiFlow::Expect::MaybeShown);
    UiFlow::doubleClickCell(page.Men_Ords_View, UiFlow::viewIndex(page.Men_Ords_View, dm().Men_Ord_Q->currentRow()));
    QApplication::processEvents();
    EXPECT_FALSE(opened);

    // Reopening: refused for the manager, done for a director.
    UiFlow::click(page.Men_CloseOrd_Btn);
    // The same button now tries to reopen; for a manager it shows the no-rights text and leaves
    // IS_CLOSED at 1.
    EXPECT_TRUE(Boxes::shownText(OrdersText::NoRightsToReopen)) << Boxes::all().toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("select IS_CLOSED from ORDERS where ID = %1").arg(order)).toInt(), 1);
    EXPECT_EQ(page.Men_CloseOrd_Btn->text(), QStringLiteral("Открыть заказ"));
    // With the director role, the next click reopens the order and editing is enabled again.
    dm().CurrentUser.Role = Roles::Director;
    UiFlow::click(page.Men_CloseOrd_Btn);
    EXPECT_EQ(db.scalar(QStringLiteral("select IS_CLOSED from ORDERS where ID = %1").arg(order)).toInt(), 0);
    EXPECT_EQ(page.Men_CloseOrd_Btn->text(), QStringLiteral("Закрыть заказ"));
    EXPECT_TRUE(page.Men_ordUpd_btn->isEnabled());
    EXPECT_TRUE(points->model()->isEditable());
    // The order has no billing lines, so the hours label stays empty rather than showing zero.
    EXPECT_TRUE(page.RepHours_lbl->text().isEmpty()) << "no billing lines: empty, not 0";

    // Choosing no client empties everything and hides the button.
    page.Men_Client_CB->setCurrentIndex(-1);
    // Setting the index to -1 leaves no client chosen, which closes the points dataset, hides the
    // close button and clears the counts.
    EXPECT_FALSE(dm().Men_OrdPoints_Q->isOpen());
    EXPECT_FALSE(page.Men_CloseOrd_Btn->isVisible());
    EXPECT_TRUE(page.Needed_lbl->text().isEmpty());
    (void)other;
}

TEST_F(OrdersTab, PointsAreStartedByDoubleClickOrDownAndSavedByMoving)
{
    const qint64 client = agency.client(QStringLiteral("ООО Альфа"));
    const qint64 loader = agency.spec(QStringLiteral("Грузчик"));
    const qint64 order = agency.order(client, QDate(2026, 5, 3));
    db.signInAs(QStringLiteral("manager"), Roles::Manager);
    OrdersPage page;
    // The page gets a fixed size before it is shown, so that the grids have room for their cells.
    page.resize(1400, 900);
    ASSERT_TRUE(UiFlow::activate(&page));
    choose(page, client, order);
    page.OrdersTabShow();   // as the main window does: the specialties are read afresh
    OrderPointsGrid *points = page.Men_Ponts_View;
    Dataset *ds = dm().Men_OrdPoints_Q;
    EXPECT_EQ(points->emptyText(), QStringLiteral("<Список пуст. Двойной щелчок для создания>"));

    // A double click on the empty grid starts an insert with defaults of 9:00 to 14:00 and one
    // planned worker.
    UiFlow::doubleClickEmpty(points);
    ASSERT_EQ(ds->state(), Dataset::Insert);
    EXPECT_EQ(ds->value(QStringLiteral("STARTTIME")).toTime(), QTime(9, 0));
    EXPECT_EQ(ds->value(QStringLiteral("ENDTIME")).toTime(), QTime(14, 0));
    EXPECT_EQ(ds->intValue(QStringLiteral("PLANWORKERSNUM")), 1);
    const int specCol = points->model()->columnOfField(QStringLiteral("SPEC_ID"));
    EXPECT_TRUE(points->model()->isCellEditable(specCol)) << "anyone chooses the specialty of a new point";
    // openEditor opens the SPEC_ID cell editor and returns it as a combo, or null when none opens.
    auto *spec = UiFlow::openEditor<QComboBox>(points, QStringLiteral("SPEC_ID"));
    ASSERT_NE(spec, nullptr);
    // The loader must be listed, which needs the specialties read afresh by OrdersTabShow.
    ASSERT_GE(spec->findData(loader), 0);
    spec->setCurrentIndex(spec->findData(loader));
    // Leaving the grid saves the point.
    page.Men_Ords_View->view()->setFocus();
    // Focus has moved to the order list; once the events run, the new point must be posted, with
    // the signed-in login in USERLOGIN.
    QApplication::processEvents();
    ASSERT_EQ(ds->state(), Dataset::Browse) << Boxes::all().toStdString();
    EXPECT_EQ(
        count(QStringLiteral("ORDER_POINTS where ODR_ID = %1 and SPEC_ID = %2 and PLANWORKERSNUM = 1").arg(order).arg(loader)),
        1);
    EXPECT_EQ(ds->text(QStringLiteral("USERLOGIN")), QStringLiteral("manager"));
    EXPECT_FALSE(points->model()->isCellEditable(specCol)) << "a manager cannot change a stored point's specialty";
    // Needed_lbl matches the sum of PLANWORKERSNUM over the points: 1 here, and 1 + 3 = 4 after
    // the second point.
    EXPECT_EQ(page.Needed_lbl->text(), QStringLiteral("1"));

    // A double click on a list with points adds none; Down on the last row does.
    UiFlow::doubleClickCell(points, UiFlow::viewIndex(points, 0));
    // On a grid that has rows, a double click on a row starts no insert.
    EXPECT_EQ(ds->state(), Dataset::Browse);
    EXPECT_EQ(ds->rowCount(), 1);
    // Down on the last row starts an insert.
    UiFlow::clickRow(points, 0);
    UiFlow::key(Qt::Key_Down);
    ASSERT_EQ(ds->state(), Dataset::Insert);
    ds->setValue(QStringLiteral("SPEC_ID"), loader);
    ds->setValue(QStringLiteral("PLANWORKERSNUM"), qint64(3));
    // Clicking row 0 leaves the new row, and leaving it saves it.
    UiFlow::clickRow(points, 0);   // moving to another row saves it
    EXPECT_EQ(ds->state(), Dataset::Browse) << Boxes::all().toStdString();
    EXPECT_EQ(count(QStringLiteral("ORDER_POINTS where ODR_ID = %1").arg(order)), 2);
    EXPECT_EQ(page.Needed_lbl->text(), QStringLiteral("4"));

    // A director may change a stored point's specialty.
    dm().CurrentUser.Role = Roles::Director;
    // The grid's editability is worked out again after the role change, and the specialty column
    // is now editable.
    points->Men_OrdPointChangerChange();
    EXPECT_TRUE(points->model()->isCellEditable(specCol));
}

TEST_F(OrdersTab, AStoredPointWithJobsCannotBeDeleted)
{
    const qint64 client = agency.client(QStringLiteral("ООО Альфа"));
    const qint64 loader = agency.spec(QStringLiteral("Грузчик"));
    const qint64 order = agency.order(client, QDate(2026, 5, 3));
    // The busy point plans 2 workers and the free one 1, so Needed_lbl starts at 3.
    const qint64 busy = agency.point(order, loader, QTime(9, 0), QTime(14, 0), {.planned = 2});
    const qint64 free = agency.point(order, loader, QTime(10, 0), QTime(12, 0));
    // One job on the busy point: one worker, 5 hours, tariff 1000.
    agency.job(busy, agency.worker(QStringLiteral("Иванов Иван Иванович")),
               {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5, .tarif = 1000});
    // The billing line's sum is given directly as 2400.
    agency.billing(order, {.persons = 2, .hours = 4, .price = 300, .sum = 2400});
    OrdersPage page;
    page.resize(1400, 900);
    ASSERT_TRUE(UiFlow::activate(&page));
    choose(page, client, order);
    page.OrdersTabShow();
    OrderPointsGrid *points = page.Men_Ponts_View;
    Dataset *ds = dm().Men_OrdPoints_Q;
    EXPECT_TRUE(Shots::take(&page, QStringLiteral("shot_orders_tab_open")));

    // The counts of the order: three wanted, one staffed with 5 hours and 1000.
    EXPECT_EQ(page.Needed_lbl->text(), QStringLiteral("3"));
    EXPECT_EQ(page.Planned_lbl->text(), QStringLiteral("1"));
    EXPECT_EQ(page.JobsMans_lbl->text(), QStringLiteral("1"));
    EXPECT_EQ(page.JobsSumm_lbl->text(), Money::fromInt(1000).toDisplay(2));
    EXPECT_EQ(page.JobsHours_lbl->text(), Money::fromInt(5).toDisplay(2));
    EXPECT_EQ(page.RepMans_lbl->text(), QStringLiteral("2"));
    EXPECT_EQ(page.RepSumm_lbl->text(), Money::fromInt(2400).toDisplay(2));
    // The billing hours show 8, which matches 2 persons times 4 hours.
    EXPECT_EQ(page.RepHours_lbl->text(), Money::fromInt(8).toDisplay(2));

    ASSERT_TRUE(ds->locate(QStringLiteral("ID"), busy));
    UiFlow::clickRow(points, ds->currentRow());
    // Yes is queued in case a question comes; the point with a job must still show the jobs error
    // and stay in the table.
    Msg::queueAnswer(Msg::Yes);
    UiFlow::key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(Boxes::shown(OrdersText::DeleteErrorCaption + QLatin1Char('|') + OrdersText::PointHasJobs))
        << Boxes::all().toStdString();
    EXPECT_EQ(count(QStringLiteral("ORDER_POINTS where ID = %1").arg(busy)), 1);

    // Delete without Shift does nothing; with Shift and Yes a free point goes.
    Boxes::reset();
    ASSERT_TRUE(ds->locate(QStringLiteral("ID"), free));
    UiFlow::clickRow(points, ds->currentRow());
    // Delete without Shift shows nothing and deletes nothing.
    UiFlow::key(Qt::Key_Delete);
    EXPECT_TRUE(Boxes::all().isEmpty());
    Msg::queueAnswer(Msg::Yes);
    // Shift+Delete with Yes queued asks first and then deletes the free point.
    UiFlow::key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(Boxes::shown(OrdersText::ConfirmDeletePoint));
    EXPECT_EQ(count(QStringLiteral("ORDER_POINTS where ID = %1").arg(free)), 0);
    // Needed_lbl drops from 3 to 2 once the free point's single planned worker is gone.
    EXPECT_EQ(page.Needed_lbl->text(), QStringLiteral("2"));
}

TEST_F(OrdersTab, TheOrdersRatesOpenOnlyForAnOpenOrder)
{
    const qint64 client = agency.client(QStringLiteral("ООО Альфа"));
    const qint64 loader = agency.spec(QStringLiteral("Грузчик"));
    agency.rate(client, loader, 500);
    const qint64 open = agency.order(client, QDate(2026, 5, 3));
    // A second order, stored closed, which the rates button must refuse.
    const qint64 closed = agency.order(client, QDate(2026, 5, 1), {.closed = true});
    OrdersPage page;
    ASSERT_TRUE(UiFlow::activate(&page));
    // No client is chosen, so the rates button must ask for an order first.
    page.Men_Client_CBEnter();
    UiFlow::click(page.Men_Tarifs_btn);
    EXPECT_TRUE(Boxes::shown(OrdersText::InfoCaption + QLatin1Char('|') + OrdersText::RatesNeedOrder))
        << Boxes::all().toStdString();

    // With the closed order current, the button shows the closed-order box instead of the rates.
    choose(page, client, closed);
    Boxes::reset();
    UiFlow::click(page.Men_Tarifs_btn);
    EXPECT_TRUE(Boxes::shown(OrdersText::RatesOrderClosedCaption + QLatin1Char('|') + OrdersText::RatesOrderClosed))
        << Boxes::all().toStdString();

    ASSERT_TRUE(dm().Men_Ord_Q->locate(QStringLiteral("ID"), open));
    bool shown = false;
    UiFlow::whenShown<TClTaxes_Frm>([&](TClTaxes_Frm &dlg) {
        shown = true;
        // ISOrderForm 1 marks the rates form as opened for an order.
        EXPECT_EQ(dlg.ISOrderForm, 1);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Список ставок, действующих для заказа"));
        // The client's rates were given to the order before it opened.
        EXPECT_EQ(dm().ClientTaxes_Q->rowCount(), 1);
        EXPECT_EQ(dm().ClientTaxes_Q->intValue(QStringLiteral("ORDER_ID")), open);
        dlg.reject();
    });
    UiFlow::click(page.Men_Tarifs_btn);
    EXPECT_TRUE(shown);
    // After the dialog is rejected, the order still has exactly one rate line: the copy made on
    // opening.
    EXPECT_EQ(count(QStringLiteral("CLIENT_TAXES where ORDER_ID = %1").arg(open)), 1);
}

TEST_F(OrdersTab, TheLayoutHasItsGroupsAndEveryEditorItsCaption)
{
    OrdersPage page;
    page.resize(1400, 900);
    // No client is chosen; only the layout and the captions are checked.
    ASSERT_TRUE(UiFlow::activate(&page));
    EXPECT_EQ(page.JobsBox->title(), QStringLiteral("Список сотрудников, назначенных для выполнения пункта заказа"));
    EXPECT_EQ(page.ReportsBox->title(), QStringLiteral("Данные формирования детализаций"));
    EXPECT_NE(page.JobsLayout, nullptr);
    EXPECT_NE(page.WorkerPanelLayout, nullptr);
    EXPECT_EQ(page.Men_OrdCr_btn->toolTip(), QStringLiteral("Создать новый заказ"));
    EXPECT_EQ(page.Men_ordUpd_btn->toolTip(), QStringLiteral("Редактировать заказ"));
    EXPECT_EQ(page.Men_OrdDel_btn->toolTip(), QStringLiteral("Удалить заказ"));
    // Top band, points and lines side by side, jobs across the whole width.
    EXPECT_LT(page.Men_Ords_View->mapTo(&page, QPoint()).y(), page.Men_Ponts_View->mapTo(&page, QPoint()).y());
    // Positions are mapped to the page because the views sit inside nested containers: the order
    // list is above the points, and the points are above the jobs box.
    EXPECT_LT(page.Men_Ponts_View->mapTo(&page, QPoint()).y(), page.JobsBox->y());
    // The billing box shares its top with the container of the points grid, which puts the two
    // side by side.
    EXPECT_EQ(page.ReportsBox->y(), page.Men_Ponts_View->parentWidget()->y());
    // The jobs box must span more than nine tenths of the page width: at 1400 pixels, more than
    // 1260.
    EXPECT_GT(page.JobsBox->width(), page.width() * 9 / 10);
    // The worker panel has a fixed width of 250.
    EXPECT_EQ(page.WorkerPanelBox->width(), 250);
    // Each count label must carry an accessible name; a failure prints the label's object name.
    for (QLabel *value : {page.Needed_lbl, page.Planned_lbl, page.RepMans_lbl, page.RepHours_lbl, page.RepSumm_lbl,
                          page.JobsMans_lbl, page.JobsHours_lbl, page.JobsSumm_lbl}) {
        EXPECT_FALSE(value->accessibleName().isEmpty()) << value->objectName().toStdString();
    }
    // Every line edit, plain text edit and combo must be captioned, either by an accessible name
    // or by a label whose buddy it is.
    for (QWidget *w : page.findChildren<QWidget *>()) {
        if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w) && !qobject_cast<QComboBox *>(w)) { continue; }
        // Cell editors sit in the table view's viewport, so their grandparent is the QTableView;
        // they are skipped.
        if (w->parentWidget() && qobject_cast<QTableView *>(w->parentWidget()->parentWidget())) { continue; }   // cell editors
        bool captioned = !w->accessibleName().isEmpty();
        for (QLabel *l : page.findChildren<QLabel *>()) { captioned = captioned || l->buddy() == w; }
        // An unnamed line edit with placeholder text is taken as a filter row and needs no
        // caption.
        const bool filterRow = w->objectName().isEmpty() && qobject_cast<QLineEdit *>(w)
                               && !qobject_cast<QLineEdit *>(w)->placeholderText().isEmpty();
        EXPECT_TRUE(captioned || filterRow) << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    EXPECT_TRUE(Shots::take(&page, QStringLiteral("shot_orders_tab_empty")));
}
