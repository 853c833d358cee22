// The client dialogs driven through their real widgets: clicks, keys and
// typing, with the focus moving as it does for a user.
#include "client_card.h"
#include "client_contacts.h"
#include "client_form.h"
#include "clientdeps_form.h"
#include "cltaxes_form.h"
#include "datagrid.h"
#include "dbeditors.h"
#include "dbtest.h"
#include "uiflow.h"

#include <QPushButton>

namespace {

class ClientsFlow : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db.signInAs(QStringLiteral("boss"), 1);
        alfa = agency.client("ООО Альфа");
        vega = agency.client("ООО Вега");
        zeta = agency.client("ООО Зета");
    }

    int stored(const QString &table) { return db.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(); }
    Dataset *clients() { return db.dm().ClientsList_Q; }
    qint64 currentClient() { return clients()->currentRow() < 0 ? -1 : clients()->intValue(QStringLiteral("ID")); }

    qint64 alfa = 0, vega = 0, zeta = 0;
};

}   // namespace

// "Отменить" on a new client stores nothing and returns to the client that
// was current, without a box, whatever was typed.
TEST_F(ClientsFlow, CancellingANewClientStoresNothing)
{
    TClient_Frm dlg;
    ASSERT_TRUE(UiFlow::activate(&dlg));
    UiFlow::clickRow(dlg.cxGrid1, clients()->findRow(QStringLiteral("ID"), vega));
    ASSERT_EQ(currentClient(), vega);

    const struct
    {
        const char *what;
        bool fullName;
    } cases[] = {{"full and short name", true}, {"short name only", false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        Msg::clearLog();
        UiFlow::click(dlg.ClientAdd_Btn);
        ASSERT_EQ(clients()->state(), Dataset::Insert);
        EXPECT_EQ(dlg.cxGrid1->visibleRowCount(), 3) << "a new client is listed once saved";
        if (k.fullName) {
            dlg.Card->ClientName_edt->setFocus();
            UiFlow::type(dlg.Card->ClientName_edt, QStringLiteral("ООО Новый клиент"));
            UiFlow::key(Qt::Key_Return);
        }
        dlg.Card->ShortName_edt->setFocus();
        UiFlow::type(dlg.Card->ShortName_edt, QStringLiteral("Новый"));
        UiFlow::click(dlg.ClientDel_Btn);   // "Отменить"

        EXPECT_EQ(clients()->state(), Dataset::Browse);
        EXPECT_EQ(currentClient(), vega);
        EXPECT_EQ(stored(QStringLiteral("CLIETNS")), 3);
        EXPECT_EQ(dlg.cxGrid1->visibleRowCount(), 3);
        EXPECT_TRUE(Msg::log().isEmpty()) << qPrintable(Boxes::all());
    }
}

// Escape on a new contact row drops it and nothing else; a second Escape,
// with nothing left to drop, closes the dialog as Escape does.
TEST_F(ClientsFlow, EscapeOnANewContactRowDropsOnlyThatRow)
{
    agency.contact(alfa, "Иванов");
    agency.contact(alfa, "Петров");
    Dataset *cc = db.dm().ClientContact_Q;

    const struct
    {
        const char *what;
        const char *typed;
        int escapes;
    } cases[] = {{"Down, Escape", "", 1}, {"Down, Escape, Escape", "", 2}, {"Down, type, Escape, Escape", "Сидоров", 2}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        TClient_Frm dlg;
        ASSERT_TRUE(UiFlow::activate(&dlg));
        UiFlow::clickRow(dlg.cxGrid1, clients()->findRow(QStringLiteral("ID"), alfa));
        ASSERT_EQ(cc->rowCount(), 2);
        Msg::clearLog();
        UiFlow::clickRow(dlg.Contacts->cxGrid2, cc->rowCount() - 1,
                         dlg.Contacts->cxGrid2->model()->columnOfField(QStringLiteral("FIO")));
        UiFlow::key(Qt::Key_Down);
        ASSERT_EQ(cc->state(), Dataset::Insert);
        ASSERT_EQ(dlg.Contacts->cxGrid2->visibleRowCount(), 3);
        if (*k.typed) {
            UiFlow::type(dlg.Contacts->cxGrid2->view(), QString::fromUtf8(k.typed));   // opens the cell editor
        }
        UiFlow::key(Qt::Key_Escape);
        if (*k.typed) {
            // The first Escape closes the cell editor with its text, the second drops the row.
            UiFlow::key(Qt::Key_Escape);
        }
        EXPECT_EQ(cc->state(), Dataset::Browse);
        EXPECT_EQ(cc->rowCount(), 2);
        EXPECT_EQ(dlg.Contacts->cxGrid2->visibleRowCount(), 2);
        EXPECT_EQ(stored(QStringLiteral("CLIENT_CONTACTS")), 2);
        if (k.escapes == 2 && !*k.typed) {
            UiFlow::key(Qt::Key_Escape);
            EXPECT_FALSE(dlg.isVisible());
        }
        EXPECT_TRUE(Msg::log().isEmpty()) << qPrintable(Boxes::all());
        EXPECT_EQ(stored(QStringLiteral("CLIENT_CONTACTS")), 2);
    }
}

// After the duplicate message, Escape (as the message says) drops the line
// without showing the message again.
TEST_F(ClientsFlow, EscapeAfterTheDuplicateRateMessageDropsTheLine)
{
    const qint64 cook = agency.spec("Повар", {.workerRate = 150});
    agency.rate(alfa, cook, 150);
    clients()->open();
    clients()->locate(QStringLiteral("ID"), alfa);
    TClTaxes_Frm::openForClient(alfa);
    TClTaxes_Frm dlg;
    ASSERT_TRUE(UiFlow::activate(&dlg));
    Dataset *ds = db.dm().ClientTaxes_Q;
    ASSERT_EQ(ds->rowCount(), 1);
    UiFlow::clickRow(dlg.cxGrid1, 0, dlg.cxGrid1->model()->columnOfField(QStringLiteral("STAVKA")));
    UiFlow::key(Qt::Key_Down);
    ASSERT_EQ(ds->state(), Dataset::Insert);
    ds->setValue(QStringLiteral("SPEC_ID"), cook);
    dlg.close();   // the close box saves what is open: the duplicate
    ASSERT_EQ(Msg::log().size(), 1);
    EXPECT_TRUE(Msg::log().first().contains(QStringLiteral("Обнаружен дубль")));
    ASSERT_TRUE(dlg.isVisible());

    Msg::clearLog();
    dlg.cxGrid1->view()->setFocus();
    UiFlow::key(Qt::Key_Escape);

    EXPECT_TRUE(Msg::log().isEmpty()) << qPrintable(Boxes::all());
    EXPECT_EQ(ds->state(), Dataset::Browse);
    EXPECT_EQ(ds->rowCount(), 1);
    dlg.reject();
    EXPECT_EQ(stored(QStringLiteral("CLIENT_TAXES")), 1);
}

// A double click on an empty rates or departments list starts its first row,
// as the list's own text invites.
TEST_F(ClientsFlow, DoubleClickOnAnEmptyListStartsTheFirstRow)
{
    clients()->open();
    clients()->locate(QStringLiteral("ID"), alfa);
    {
        TClTaxes_Frm::openForClient(alfa);
        TClTaxes_Frm dlg;
        ASSERT_TRUE(UiFlow::activate(&dlg));
        ASSERT_TRUE(dlg.cxGrid1->isShowingEmptyText());
        UiFlow::doubleClickEmpty(dlg.cxGrid1);
        EXPECT_EQ(db.dm().ClientTaxes_Q->state(), Dataset::Insert);
        EXPECT_EQ(dlg.cxGrid1->visibleRowCount(), 1);
        dlg.reject();
    }
    {
        TClientDeps_frm::openForClient(alfa);
        TClientDeps_frm dlg;
        dlg.setClient(alfa, QStringLiteral("Альфа"));
        ASSERT_TRUE(UiFlow::activate(&dlg));
        ASSERT_TRUE(dlg.cxGrid1->isShowingEmptyText());
        UiFlow::doubleClickEmpty(dlg.cxGrid1);
        ASSERT_EQ(db.dm().ClientDeps_Q->state(), Dataset::Insert);
        UiFlow::type(dlg.cxGrid1->view(), QStringLiteral("Склад"));
        UiFlow::key(Qt::Key_Return);
        dlg.accept();
        EXPECT_EQ(db.scalar(QStringLiteral("select NAME from CLIENT_DEPS where CLIENT_ID = %1").arg(alfa)).toString(),
                  QStringLiteral("Склад"));
    }
}

// A rate saved by moving to another row is stored for good when the dialog
// closes, not left pending in the program's transaction.
TEST_F(ClientsFlow, RatesSavedByMovingAreCommittedWhenTheDialogCloses)
{
    const qint64 cook = agency.spec("Повар", {.workerRate = 150});
    const qint64 loader = agency.spec("Грузчик", {.workerRate = 120});
    agency.rate(alfa, cook, 150);
    clients()->open();
    clients()->locate(QStringLiteral("ID"), alfa);
    TClTaxes_Frm::openForClient(alfa);
    TClTaxes_Frm dlg;
    ASSERT_TRUE(UiFlow::activate(&dlg));
    Dataset *ds = db.dm().ClientTaxes_Q;
    UiFlow::clickRow(dlg.cxGrid1, 0, dlg.cxGrid1->model()->columnOfField(QStringLiteral("STAVKA")));
    UiFlow::key(Qt::Key_Down);
    ASSERT_EQ(ds->state(), Dataset::Insert);
    ds->setValue(QStringLiteral("SPEC_ID"), loader);
    UiFlow::clickRow(dlg.cxGrid1, ds->findRow(QStringLiteral("SPEC_ID"), cook),
                     dlg.cxGrid1->model()->columnOfField(QStringLiteral("STAVKA")));
    ASSERT_EQ(ds->state(), Dataset::Browse);
    dlg.accept();
    EXPECT_EQ(stored(QStringLiteral("CLIENT_TAXES")), 2);
    EXPECT_TRUE(Msg::log().isEmpty()) << qPrintable(Boxes::all());
}
