/*
 * Tests the orders page's client combo and the client dialog it opens. Men_Client_CBEnter refills
 * the combo from the clients, and choosing an item calls onClientChosen, moves ClientsList_Q to
 * that client and shows its note. RzBitBtn8Click and RzBitBtn7Click open TClient_Frm. Each dialog
 * is driven by a callback registered with UiFlow::whenShown before the page button is pressed. The
 * tests check that the choice follows the client id rather than the short name, and that a refill
 * or a cancelled dialog does not reload the orders.
 */
#include "client_card.h"
#include "client_form.h"
#include "dbeditors.h"
#include "dbtest.h"
#include "orderspage.h"
#include "shots.h"
#include "uiflow.h"
#include "widgethelpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

using ClientChoice = DbTest;

// Lists the combo's item texts in order.
QStringList items(const QComboBox *cb)
{
    QStringList out;
    for (int i = 0; i < cb->count(); ++i) { out << cb->itemText(i); }
    return out;
}

}   // namespace

TEST_F(ClientChoice, TheComboKeepsTheChosenClientAcrossARefill)
{
    agency.client("ООО Жук");
    const qint64 vega = agency.client("ООО Вега", {.comm = "Пропуск на проходной"});
    agency.client("ООО Ёж");
    agency.client("ООО Ель");
    OrdersPage page;
    EXPECT_EQ(page.Men_Client_CB->placeholderText(), QStringLiteral("Клиент..."));
    // Filling sorts the items but selects none.
    page.Men_Client_CBEnter();
    // Alphabetical (Ё sorts with Е), not by character code (which puts Ё first).
    EXPECT_EQ(items(page.Men_Client_CB), (QStringList{"Вега", "Ёж", "Ель", "Жук"}));
    EXPECT_EQ(page.Men_Client_CB->currentIndex(), -1);

    qint64 chosen = -1;
    page.onClientChosen = [&](qint64 id) { chosen = id; };
    // One selection calls onClientChosen, moves the client list to Вега and fills the note.
    page.Men_Client_CB->setCurrentIndex(0);
    EXPECT_EQ(chosen, vega);
    EXPECT_EQ(db.dm().ClientsList_Q->intValue("ID"), vega);
    EXPECT_EQ(page.Men_ClientComms_Memo->toPlainText(), QStringLiteral("Пропуск на проходной"));

    agency.client("ООО Альфа");
    chosen = -1;
    // The spy is created after the choice, so it sees only index changes caused by the refill.
    QSignalSpy changes(page.Men_Client_CB, &QComboBox::currentIndexChanged);
    page.Men_Client_CBEnter();
    EXPECT_EQ(items(page.Men_Client_CB).first(), QStringLiteral("Альфа"));
    // After the refill the new first item is "Альфа", yet the combo still holds Вега by its id.
    EXPECT_EQ(GetIntFromCombo(page.Men_Client_CB), vega);
    EXPECT_EQ(page.Men_Client_CB->currentText(), QStringLiteral("Вега"));
    EXPECT_TRUE(changes.isEmpty()) << "the refill runs no client change";
    EXPECT_EQ(chosen, -1);
    page.resize(1200, 400);
    EXPECT_TRUE(Shots::take(&page, QStringLiteral("shot_orders_client")));
}

TEST_F(ClientChoice, TheDialogsChoiceIsSelectedByItsIdNotItsShortName)
{
    // Both clients share one short name, so only the id can tell them apart.
    const qint64 first = agency.client("ООО Ромашка (Москва)", {.shortName = "Ромашка", .comm = "первый"});
    const qint64 second = agency.client("ООО Ромашка (Тверь)", {.shortName = "Ромашка", .comm = "второй"});
    OrdersPage page;
    page.Men_Client_CBEnter();
    ASSERT_EQ(page.Men_Client_CB->count(), 2);

    bool startedOnChosen = false;
    UiFlow::whenShown<TClient_Frm>([&](TClient_Frm &dlg) {
        // The list is moved to the second client before Ok, so the page must pick that id rather
        // than the first item named "Ромашка".
        ASSERT_TRUE(db.dm().ClientsList_Q->locate("ID", second));
        dlg.Ok_BtnClick();
    });
    page.RzBitBtn8Click();
    EXPECT_EQ(GetIntFromCombo(page.Men_Client_CB), second);
    EXPECT_EQ(db.dm().ClientsList_Q->intValue("ID"), second);
    EXPECT_EQ(page.Men_ClientComms_Memo->toPlainText(), QStringLiteral("второй"));

    // "Информация о выбранном клиенте" opens the dialog on the chosen client.
    UiFlow::whenShown<TClient_Frm>([&](TClient_Frm &dlg) {
        // Recorded while the dialog is shown: whether its list starts on the client chosen on the
        // page.
        startedOnChosen = db.dm().ClientsList_Q->intValue("ID") == second;
        dlg.RzBitBtn7Click();
    });
    page.RzBitBtn8Click();
    EXPECT_TRUE(startedOnChosen);
    EXPECT_EQ(GetIntFromCombo(page.Men_Client_CB), second) << "cancel changes nothing";
    (void)first;
}

TEST_F(ClientChoice, ANewClientFromTheDialogBecomesTheChosenOne)
{
    agency.client("ООО Вега");
    OrdersPage page;
    EXPECT_EQ(page.RzBitBtn7->toolTip(), QStringLiteral("Создать нового клиента"));
    EXPECT_EQ(page.RzBitBtn8->accessibleName(), QStringLiteral("Информация о выбранном клиенте"));
    UiFlow::whenShown<TClient_Frm>([&](TClient_Frm &dlg) {
        // Checked inside the dialog, before anything is typed.
        EXPECT_EQ(db.dm().ClientsList_Q->state(), Dataset::Insert) << "AddAtStart starts a new client";
        UiFlow::type(dlg.Card->ClientName_edt, QStringLiteral("ООО Альфа"));
        UiFlow::type(dlg.Card->ShortName_edt, QStringLiteral("Альфа"));
        dlg.Ok_BtnClick();
    });
    page.RzBitBtn7Click();
    EXPECT_EQ(page.Men_Client_CB->currentText(), QStringLiteral("Альфа"));
    // The id is read back by short name, so the combo must hold the stored client's id.
    EXPECT_EQ(GetIntFromCombo(page.Men_Client_CB), db.scalar("select ID from CLIETNS where SHORTNAME = 'Альфа'").toLongLong());
}

TEST_F(ClientChoice, ClosingTheDialogWithoutAChoiceKeepsTheChosenClientAndItsNote)
{
    const qint64 alfa = agency.client("ООО Альфа", {.comm = "старое"});
    const qint64 beta = agency.client("ООО Бета", {.comm = "бета"});
    db.signInAs(QStringLiteral("director"), 1);
    OrdersPage page;
    page.Men_Client_CBEnter();
    QList<qint64> chosen;
    page.onClientChosen = [&](qint64 id) { chosen << id; };
    page.Men_Client_CB->setCurrentIndex(0);
    ASSERT_EQ(chosen, QList<qint64>{alfa});

    // The note is changed in the dialog, which is then left on another client.
    UiFlow::whenShown<TClient_Frm>([&](TClient_Frm &dlg) {
        Dataset *cl = db.dm().ClientsList_Q;
        // The note is changed between two presses of the edit button.
        dlg.ClientEdit_BtnClick();
        cl->setValue("COMM", QStringLiteral("новое"));
        dlg.ClientEdit_BtnClick();
        ASSERT_TRUE(cl->locate("ID", beta));
        // The dialog is left on beta without a choice.
        dlg.RzBitBtn7Click();
    });
    page.RzBitBtn8Click();
    EXPECT_EQ(GetIntFromCombo(page.Men_Client_CB), alfa);
    EXPECT_EQ(db.dm().ClientsList_Q->intValue("ID"), alfa) << "the list stays on the chosen client";
    // The note edited in the dialog is shown, while the chosen client stays alfa.
    EXPECT_EQ(page.Men_ClientComms_Memo->toPlainText(), QStringLiteral("новое"));
    EXPECT_EQ(chosen.size(), 1) << "the orders are not reloaded";

    // The chosen client removed in the dialog is no longer chosen.
    UiFlow::whenShown<TClient_Frm>([&](TClient_Frm &dlg) {
        // Queued before the delete so that its confirmation box is answered Yes.
        Msg::queueAnswer(Msg::Yes);
        dlg.ClientDel_BtnClick();
        dlg.RzBitBtn7Click();
    });
    page.RzBitBtn8Click();
    EXPECT_EQ(items(page.Men_Client_CB), QStringList{"Бета"});
    EXPECT_EQ(page.Men_Client_CB->currentIndex(), -1);
    // Losing the chosen client calls onClientChosen with 0.
    EXPECT_EQ(chosen.last(), 0);
    EXPECT_TRUE(page.Men_ClientComms_Memo->toPlainText().isEmpty());
}

TEST_F(ClientChoice, AClientAddedSinceTheListWasReadIsFoundWhenChosen)
{
    const qint64 alfa = agency.client("ООО Альфа", {.comm = "альфа"});
    OrdersPage page;
    page.Men_Client_CBEnter();
    page.Men_Client_CB->setCurrentIndex(0);
    ASSERT_EQ(db.dm().ClientsList_Q->intValue("ID"), alfa);

    const qint64 added = agency.client("ООО Вега", {.comm = "пропуск"});
    page.Men_Client_CBEnter();
    ASSERT_EQ(items(page.Men_Client_CB), (QStringList{"Альфа", "Вега"}));
    // Index 1 is Вега, the client created after the first fill; the list must find it.
    page.Men_Client_CB->setCurrentIndex(1);
    EXPECT_EQ(db.dm().ClientsList_Q->intValue("ID"), added);
    EXPECT_EQ(page.Men_ClientComms_Memo->toPlainText(), QStringLiteral("пропуск"));
}

TEST_F(ClientChoice, AClientIsChosenFromTheDropDown)
{
    agency.client("ООО Альфа");
    const qint64 vega = agency.client("ООО Вега", {.comm = "пропуск"});
    agency.client("ООО Жук");
    OrdersPage page;
    ASSERT_TRUE(UiFlow::activate(&page));
    // The click both takes the focus and opens the popup list.
    QTest::mouseClick(page.Men_Client_CB, Qt::LeftButton);   // takes the focus and opens the list
    QAbstractItemView *list = page.Men_Client_CB->view();
    ASSERT_TRUE(list->isVisible());
    list->setCurrentIndex(list->model()->index(1, 0));
    // Return in the popup chooses its current item.
    QTest::keyClick(list, Qt::Key_Return);   // chosen in the list, as a click on the item does
    // Lets the popup finish closing before its visibility is checked.
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(page.Men_Client_CB->currentText(), QStringLiteral("Вега"));
    EXPECT_EQ(GetIntFromCombo(page.Men_Client_CB), vega);
    EXPECT_EQ(page.Men_ClientComms_Memo->toPlainText(), QStringLiteral("пропуск"));
}

TEST_F(ClientChoice, WithoutAChosenClientTheDialogOpensOnTheFirstOne)
{
    agency.client("ООО Вега");
    const qint64 alfa = agency.client("ООО Альфа");
    OrdersPage page;
    page.Men_Client_CBEnter();
    qint64 shown = -1;
    // Вега was created first, yet the dialog must open on Альфа, the first client by short name.
    UiFlow::whenShown<TClient_Frm>([&](TClient_Frm &dlg) {
        shown = db.dm().ClientsList_Q->intValue("ID");
        EXPECT_EQ(dlg.Card->ShortName_edt->text(), QStringLiteral("Альфа"));
        dlg.RzBitBtn7Click();
    });
    page.RzBitBtn8Click();
    EXPECT_EQ(shown, alfa);
    // The dialog was closed without a choice, so the combo stays unselected.
    EXPECT_EQ(page.Men_Client_CB->currentIndex(), -1);
}
