/*
 * Drives the rates dialog (TClTaxes_Frm) and the departments dialog (TClientDeps_frm) through
 * their datasets and methods. saveOrStartRow starts the first row of an empty list and saves a row
 * being inserted. accept and reject save and commit what is pending, but the dialog stays open
 * while the server refuses a row. Rate rows are priced from the client's own rate, then from the
 * specialty's default. Order mode relies on the static currentOrderId and currentOrderClientId
 * hooks, which must be reset after use.
 */
#include "clientdeps_form.h"
#include "cltaxes_form.h"
#include "datagrid.h"
#include "dbtest.h"
#include "shots.h"
#include "uiflow.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

class RatesForm : public DbTest
{
protected:
    // cook gets a default rate of 150 and loader gets none, so the pricing tests can tell the two
    // sources apart.
    void SetUp() override
    {
        DbTest::SetUp();
        client = agency.client("ООО Альфа");
        cook = agency.spec("Повар", {.workerRate = 150});
        loader = agency.spec("Грузчик");
        // The rates dialog prices a specialty for the client under the list's cursor.
        db.dm().ClientsList_Q->open();
        db.dm().ClientsList_Q->locate("ID", client);
    }

    // A new row of the given specialty, typed as the user does.
    void newRate(TClTaxes_Frm &dlg, qint64 spec)
    {
        Dataset *ds = db.dm().ClientTaxes_Q;
        // On an empty list the row is started as a double click on the empty text would start it;
        // otherwise it is appended.
        if (ds->isEmpty()) {
            dlg.saveOrStartRow();
        } else {
            ds->append();
        }
        ds->setValue("SPEC_ID", spec);
    }

    qint64 client = 0, cook = 0, loader = 0;
};

// Written as caption|text, the form Msg::log entries take, so it can be compared with a log entry
// directly.
const QString Duplicate =
    QStringLiteral("Ошибка сохранения|Обнаружен дубль специализаций! Проверьте записи либо отмените последние изменения (ESC).");

}   // namespace

TEST_F(RatesForm, ClientModeRowsAreCommonAndBelongToNoOrder)
{
    TClTaxes_Frm::openForClient(client);
    TClTaxes_Frm dlg;
    // 0 selects client mode, which sets the title and hint checked below.
    dlg.ISOrderForm = 0;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Список ставок, действующих для клиента по-умолчанию"));
    EXPECT_EQ(dlg.Hint_lbl->text(), QStringLiteral("Ставки для клиента. Можно корректировать в заказе"));
    EXPECT_TRUE(dlg.cxGrid1->isShowingEmptyText());
    EXPECT_EQ(dlg.IsModified, 0);

    Dataset *ds = db.dm().ClientTaxes_Q;
    // In Browse on an empty list this starts the first row and sets IsModified.
    dlg.saveOrStartRow();   // an empty list: the first row
    ASSERT_EQ(ds->state(), Dataset::Insert);
    EXPECT_EQ(ds->value("HAVE_LKM").toLongLong(), 0);
    EXPECT_EQ(ds->value("HOURS_OT").value<Money>(), Money());
    EXPECT_EQ(ds->value("HOURS_DO").value<Money>(), Money());
    EXPECT_EQ(dlg.IsModified, 1);
    ds->setValue("SPEC_ID", cook);
    EXPECT_EQ(ds->value("STAVKA").value<Money>(), Money::fromInt(150)) << "the specialty's default rate";
    // The same call, now in Insert, saves the row instead of starting another.
    dlg.saveOrStartRow();   // saves the row
    EXPECT_EQ(ds->state(), Dataset::Browse);
    // SPECNAME is only filled once the saved row is read back.
    EXPECT_EQ(ds->text("SPECNAME"), QStringLiteral("Повар")) << "re-read";

    // Visible columns, in order.
    QStringList shownCols;
    for (const ColumnDesc &c : dlg.cxGrid1->model()->columns()) {
        if (!c.hidden) { shownCols << c.caption; }
    }
    EXPECT_EQ(shownCols, (QStringList{"Есть ЛКМ", "Специализация", "Часов в пр. мес. - ОТ", "Часов в пр.мес. - ДО", "Ставка"}));

    dlg.accept();
    // accept alone is not relied on here; the commit makes the row visible to readRow.
    db.dm().commitPendingWrites();
    const QList<QVariant> row =
        db.dm().readRow(QStringLiteral("select CLIENT_ID, IS_COMMON, ORDER_ID from CLIENT_TAXES where SPEC_ID = %1").arg(cook));
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row[0].toLongLong(), client);
    EXPECT_EQ(row[1].toLongLong(), 1);
    EXPECT_TRUE(row[2].isNull());
}

TEST_F(RatesForm, OrderModeRowsBelongToTheCurrentOrder)
{
    const qint64 order = agency.order(client, QDate(2024, 5, 1));
    agency.rate(client, cook, 210);
    // Static hooks, set before the dialog is built and cleared below, so later tests run in client
    // mode again.
    TClTaxes_Frm::currentOrderId = [order] { return order; };
    TClTaxes_Frm::currentOrderClientId = [this] { return client; };
    {
        TClTaxes_Frm dlg;
        dlg.ISOrderForm = 1;
        TClTaxes_Frm::openForOrder(order);
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Список ставок, действующих для заказа"));
        EXPECT_EQ(dlg.Hint_lbl->text(), QStringLiteral("Ставки по-умолчанию устанавличаются из карточки клиента"));
        // The client's rate added above is not an order row, so the order's list starts empty.
        EXPECT_TRUE(dlg.cxGrid1->isShowingEmptyText()) << "the client's default rate is not the order's";
        Dataset *ds = db.dm().ClientTaxes_Q;
        newRate(dlg, cook);
        // 210 is the client's own rate for cook, which wins over the specialty default of 150.
        EXPECT_EQ(ds->value("STAVKA").value<Money>(), Money::fromInt(210));
        dlg.saveOrStartRow();
        EXPECT_EQ(ds->state(), Dataset::Browse);
        EXPECT_EQ(dlg.IsModified, 1);
        dlg.accept();
    }
    TClTaxes_Frm::currentOrderId = nullptr;
    TClTaxes_Frm::currentOrderClientId = nullptr;
    db.dm().commitPendingWrites();
    const QList<QVariant> row =
        db.dm().readRow(QStringLiteral("select CLIENT_ID, IS_COMMON, ORDER_ID from CLIENT_TAXES where ORDER_ID is not null"));
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row[0].toLongLong(), client);
    EXPECT_EQ(row[1].toLongLong(), 0);
    EXPECT_EQ(row[2].toLongLong(), order);
}

TEST_F(RatesForm, AChosenSpecialtyIsPricedFromTheClientThenTheSpecialty)
{
    const qint64 other = agency.client("ООО Бета");
    agency.rate(client, cook, 210);
    agency.rate(other, loader, 999);
    struct Case
    {
        qint64 spec;
        int lkm;
        qint64 expected;
    };
    // cook is priced from the client's rate of 210. loader has no rate for this client and no
    // default, so it gets 0; the other client's 999 is ignored.
    const Case cases[] = {{cook, 1, 210}, {loader, 0, 0}};
    TClTaxes_Frm::openForClient(client);
    TClTaxes_Frm dlg;
    dlg.show();
    Dataset *ds = db.dm().ClientTaxes_Q;
    for (const Case &c : cases) {
        ds->append();
        ds->setValue("HAVE_LKM", c.lkm);
        ds->setValue("SPEC_ID", c.spec);
        EXPECT_EQ(ds->value("STAVKA").value<Money>(), Money::fromInt(c.expected));
        ds->post();
    }
    // Three rows: the one added by agency.rate plus the two posted in the loop.
    EXPECT_EQ(ds->rowCount(), 3);
}

TEST_F(RatesForm, ADuplicateShowsOnlyTheDuplicateMessageAndEscapeDropsIt)
{
    TClTaxes_Frm::openForClient(client);
    TClTaxes_Frm dlg;
    dlg.show();
    Dataset *ds = db.dm().ClientTaxes_Q;
    QSignalSpy status(&db.dm(), &TDM::statusMessage);
    newRate(dlg, cook);
    dlg.saveOrStartRow();
    newRate(dlg, cook);
    dlg.saveOrStartRow();
    // The second cook row breaks uniqueness, and only the friendly box is shown.
    EXPECT_EQ(Msg::log(), QStringList{Duplicate});
    ASSERT_EQ(status.size(), 1);
    // The server's own UNIQUE error goes to the status signal exactly once, not to a box.
    EXPECT_TRUE(status.at(0).at(0).toString().contains(QLatin1String("UNIQUE")));
    EXPECT_EQ(ds->state(), Dataset::Insert) << "the row stays for correction";

    // Closing with the refused row keeps the dialog open.
    dlg.reject();
    // reject cannot save the refused row, so the dialog stays open.
    EXPECT_TRUE(dlg.isVisible());

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &esc);
    // Escape cancels the refused row without closing the dialog, leaving the one saved cook row.
    EXPECT_EQ(ds->state(), Dataset::Browse);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ds->rowCount(), 1);

    // A pending valid row is saved and committed on closing.
    newRate(dlg, loader);
    // The pending loader row is valid, so reject saves it, commits and closes, giving 2 rows in
    // the table.
    dlg.reject();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from CLIENT_TAXES where CLIENT_ID = %1").arg(client)).toInt(), 2);
}

TEST_F(RatesForm, ShiftDeleteAsksAndDeletesOnYesOnly)
{
    TClTaxes_Frm::openForClient(client);
    TClTaxes_Frm dlg;
    dlg.show();
    Dataset *ds = db.dm().ClientTaxes_Q;
    newRate(dlg, cook);
    ds->post();
    ASSERT_EQ(ds->rowCount(), 1) << qPrintable(Msg::log().join(";"));
    const QString question = QStringLiteral("Подтвердите удаление|Вы действительно хотите удалить информацию о ставке?");
    // No first, so the row survives; then Yes, which deletes it. The same question must be asked
    // each time.
    for (int answer : {int(Msg::No), int(Msg::Yes)}) {
        Msg::clearLog();
        // The answer is queued before the call, because the box is answered from the queue as soon
        // as it is shown.
        Msg::queueAnswer(answer);
        dlg.deleteCurrentRow();
        EXPECT_EQ(Msg::log(), QStringList{question});
        EXPECT_EQ(ds->rowCount(), answer == Msg::Yes ? 0 : 1);
    }
    // The count is read straight from the table, so the deletion must already be committed.
    EXPECT_EQ(db.scalar("select count(*) from CLIENT_TAXES").toInt(), 0) << "the deletion is committed";
}

TEST_F(RatesForm, ForTheEye)
{
    TClTaxes_Frm::openForClient(client);
    TClTaxes_Frm dlg;
    dlg.show();
    Dataset *ds = db.dm().ClientTaxes_Q;
    newRate(dlg, cook);
    ds->post();
    newRate(dlg, cook);
    ds->setValue("HAVE_LKM", 1);
    ds->setValue("HOURS_OT", QVariant::fromValue(Money::fromInt(100)));
    ds->setValue("HOURS_DO", QVariant::fromValue(Money::fromInt(200)));
    // Money::parse takes a comma as the decimal separator.
    ds->setValue("STAVKA", QVariant::fromValue(*Money::parse("175,5")));
    ds->post();
    newRate(dlg, loader);
    ds->setValue("STAVKA", QVariant::fromValue(Money::fromInt(120)));
    ds->post();
    EXPECT_TRUE(Shots::take(&dlg, QStringLiteral("shot_rates")));
}

TEST_F(RatesForm, AChosenSpecialtyIsWrittenToTheRowAtOnce)
{
    TClTaxes_Frm::openForClient(client);
    TClTaxes_Frm dlg;
    dlg.show();
    Dataset *ds = db.dm().ClientTaxes_Q;
    dlg.saveOrStartRow();
    auto *spec = UiFlow::openEditor<QComboBox>(dlg.cxGrid1, QStringLiteral("SPEC_ID"));
    ASSERT_NE(spec, nullptr);
    // Starts on loader so that the keys below move the choice to cook.
    spec->setCurrentIndex(spec->findData(loader));
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);   // "Грузчик" then "Повар"
    QApplication::sendEvent(spec, &up);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(spec, &down);
    EXPECT_EQ(spec->currentData().toLongLong(), cook);
    // The editor is still open, yet the row already holds the choice and the rate priced from it
    // (cook's default of 150).
    EXPECT_EQ(dlg.cxGrid1->view()->indexWidget(dlg.cxGrid1->view()->currentIndex()), spec) << "still choosing";
    EXPECT_EQ(ds->intValue("SPEC_ID"), cook);
    EXPECT_EQ(ds->value("STAVKA").value<Money>(), Money::fromInt(150));
}

TEST_F(RatesForm, AValueStillInItsCellIsSavedWhenTheDialogCloses)
{
    agency.rate(client, cook, 100);
    TClTaxes_Frm::openForClient(client);
    TClTaxes_Frm dlg;
    dlg.show();
    auto *rate = UiFlow::openEditor<QLineEdit>(dlg.cxGrid1, QStringLiteral("STAVKA"));
    ASSERT_NE(rate, nullptr);
    // The text is only in the editor, not yet written to the row; reject must take it from the
    // editor before saving.
    rate->setText(QStringLiteral("199,5"));
    dlg.reject();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(db.scalar(QStringLiteral("select STAVKA from CLIENT_TAXES where SPEC_ID = %1").arg(cook)).value<Money>(),
              *Money::parse("199,5"));
}

using DepsForm = DbTest;

TEST_F(DepsForm, AHiddenDepartmentLeavesTheChoicesButStaysInTheDialog)
{
    const qint64 client = agency.client("ООО Альфа");
    TClientDeps_frm::openForClient(client);
    TClientDeps_frm dlg;
    dlg.setClient(client, QStringLiteral("ООО Альфа"));
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Окно подразделений клиента"));
    EXPECT_EQ(dlg.Client_lbl->text(), QStringLiteral("ООО Альфа"));
    // The text invites a double click, which saveOrStartRow stands for below.
    EXPECT_EQ(dlg.cxGrid1->emptyText(), QStringLiteral("<Список пуст. Двойной щелчек для создания>"));

    Dataset *ds = db.dm().ClientDeps_Q;
    dlg.saveOrStartRow();
    ASSERT_EQ(ds->state(), Dataset::Insert);
    // A new department starts visible, with IS_OLD set to 0.
    EXPECT_EQ(ds->value("IS_OLD").toLongLong(), 0);
    ds->setValue("NAME", QStringLiteral("Склад"));
    dlg.saveOrStartRow();
    EXPECT_EQ(ds->state(), Dataset::Browse);
    // On a filled list in Browse the call neither starts nor saves anything.
    dlg.saveOrStartRow();
    EXPECT_EQ(ds->state(), Dataset::Browse) << "a double click on a filled list adds nothing";
    ds->append();
    ds->setValue("NAME", QStringLiteral("Офис"));
    ds->post();
    ASSERT_TRUE(ds->locate("NAME", QStringLiteral("Склад")));
    ds->edit();
    ds->setValue("IS_OLD", 1);
    // The IS_OLD edit on "Склад" is still pending when accept is called.
    dlg.accept();   // saves and commits the pending edit
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from CLIENT_DEPS where CLIENT_ID = %1").arg(client)).toInt(), 2);

    Dataset *cat = db.dm().ClientsDepsCat_Q;
    // Commits the departments transaction so the catalog query sees the stored rows.
    db.dm().ClientDeps_Tr->commitIfActive();
    cat->setParam("Client_Id", client);
    cat->open();
    // The catalog leaves out the department with IS_OLD set, so only "Офис" remains.
    ASSERT_EQ(cat->rowCount(), 1);
    EXPECT_EQ(cat->text("NAME"), QStringLiteral("Офис"));

    TClientDeps_frm::openForClient(client);
    // The dialog's own list still holds both departments, hidden one included.
    EXPECT_EQ(ds->rowCount(), 2);
    EXPECT_GE(ds->findRow("NAME", QStringLiteral("Склад")), 0);
}

TEST_F(DepsForm, ANameStillInItsCellIsSavedWhenTheDialogCloses)
{
    const qint64 client = agency.client("ООО Альфа");
    TClientDeps_frm::openForClient(client);
    TClientDeps_frm dlg;
    dlg.setClient(client, QStringLiteral("ООО Альфа"));
    dlg.show();
    dlg.saveOrStartRow();
    auto *name = UiFlow::openEditor<QLineEdit>(dlg.cxGrid1, QStringLiteral("NAME"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("Склад"));
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(db.scalar(QStringLiteral("select NAME from CLIENT_DEPS where CLIENT_ID = %1").arg(client)).toString(),
              QStringLiteral("Склад"));
}

TEST_F(DepsForm, ARefusedDepartmentKeepsTheDialogOpen)
{
    const qint64 client = agency.client("ООО Альфа");
    TClientDeps_frm::openForClient(client);
    TClientDeps_frm dlg;
    dlg.setClient(client, QStringLiteral("ООО Альфа"));
    dlg.show();
    Dataset *ds = db.dm().ClientDeps_Q;
    dlg.saveOrStartRow();
    // NAME is left empty, so the server refuses the row.
    ds->setValue("IS_OLD", 1);   // no name: the server refuses
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    // The refusal box is shown exactly once, and the row stays for correction.
    EXPECT_EQ(Boxes::count(QStringLiteral("Ошибка сохранения|Не заполнены обязательные параметры записи!")), 1);
    EXPECT_EQ(ds->state(), Dataset::Insert);
    // Only after the row is cancelled does accept have nothing refused left, and the dialog
    // closes.
    ds->cancel();
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
}
