/*
 * Checks the client datasets against a test database. Contacts, departments and rates that are
 * only posted are absent from a direct count until their transaction commits, which happens when
 * the lists close or when commitPendingWrites runs. A rates row takes its client, IS_COMMON and
 * ORDER_ID from whether the list was opened for a client or for an order. The client register
 * omits removed clients and sorts by short name. The count helper reads through db.scalar, so a
 * row it sees has been committed.
 */
#include "cltaxes_form.h"
#include "dbtest.h"

namespace {

using ClientData = DbTest;

// The table name is pasted into the SQL text, so it must be a plain table name; every caller
// passes a literal.
int count(TestDb &db, const QString &table) { return db.scalar(QStringLiteral("select count(*) from ") + table).toInt(); }

}   // namespace

TEST_F(ClientData, PostedRowsAreNotLostWhenTheirListsCloseOrTheProgramEnds)
{
    const qint64 client = agency.client("ООО Альфа");
    const qint64 spec = agency.spec("Повар");
    TDM &dm = db.dm();

    // Contacts: closing the last list of the transaction commits what was posted.
    dm.ClientsList_Q->open();
    dm.ClientContact_Q->setSelectSql(QStringLiteral("Select * from CLIENT_CONTACTS where CLIENT_ID = %1").arg(client));
    dm.ClientContact_Q->open();
    dm.ClientContact_Q->append();
    // Checked right after append and before any field is set, so the client id comes from the
    // dataset itself, not from the test.
    EXPECT_EQ(dm.ClientContact_Q->intValue("CLIENT_ID"), client) << "the contact takes its client when started";
    dm.ClientContact_Q->setValue("FIO", QStringLiteral("Иванов"));
    dm.ClientContact_Q->post();
    // post only writes inside the open transaction, which a direct count does not see.
    EXPECT_EQ(count(db, "CLIENT_CONTACTS"), 0) << "posted, not yet committed";
    dm.ClientContact_Q->close();
    // The contacts list is already closed, so it is this second close, of the last list, that
    // commits the contact.
    dm.ClientsList_Q->close();
    EXPECT_EQ(count(db, "CLIENT_CONTACTS"), 1);

    // Departments the same way.
    dm.ClientDeps_Q->setParam("Client_Id", client);
    dm.ClientDeps_Q->open();
    dm.ClientDeps_Q->append();
    dm.ClientDeps_Q->setValue("NAME", QStringLiteral("Склад"));
    dm.ClientDeps_Q->post();
    dm.ClientDeps_Q->close();
    // The departments list is the only one open here, so its close alone commits the row.
    EXPECT_EQ(count(db, "CLIENT_DEPS"), 1);

    // Rates left open at the end of the program.
    TClTaxes_Frm::openForClient(client);
    dm.ClientTaxes_Q->append();
    dm.ClientTaxes_Q->setValue("SPEC_ID", spec);
    dm.ClientTaxes_Q->post();
    dm.ClientDeps_Q->open();
    dm.ClientDeps_Q->append();
    dm.ClientDeps_Q->setValue("NAME", QStringLiteral("Офис"));
    dm.ClientDeps_Q->post();
    EXPECT_EQ(count(db, "CLIENT_TAXES"), 0);
    dm.commitPendingWrites();
    EXPECT_EQ(count(db, "CLIENT_TAXES"), 1);
    // Two rows: "Склад", committed earlier by the close, plus "Офис", committed by
    // commitPendingWrites.
    EXPECT_EQ(count(db, "CLIENT_DEPS"), 2);
}

TEST_F(ClientData, RateOwnersFollowTheOpener)
{
    const qint64 client = agency.client("ООО Альфа");
    const qint64 spec = agency.spec("Повар");
    const qint64 order = agency.order(client, QDate(2024, 5, 1));
    struct Case
    {
        bool orderMode;
        qint64 isCommon;
        qint64 orderId;
    };
    // An orderId of 0 means the row must have a null ORDER_ID; client mode gives IS_COMMON 1 and
    // order mode gives 0.
    const Case cases[] = {{false, 1, 0}, {true, 0, order}};
    Dataset *ds = db.dm().ClientTaxes_Q;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orderMode ? "order" : "client");
        c.orderMode ? TClTaxes_Frm::openForOrder(order) : TClTaxes_Frm::openForClient(client);
        ds->append();
        ds->setValue("SPEC_ID", spec);
        ds->post();
        EXPECT_EQ(ds->intValue("CLIENT_ID"), client);
        EXPECT_EQ(ds->intValue("IS_COMMON"), c.isCommon);
        EXPECT_EQ(ds->isNull("ORDER_ID"), c.orderId == 0);
        if (c.orderId) { EXPECT_EQ(ds->intValue("ORDER_ID"), c.orderId); }
        // In the order pass the rows posted in the client pass must not show, so each pass sees
        // only its own single row.
        EXPECT_EQ(ds->rowCount(), 1) << "each list shows only its own rows";
    }
}

TEST_F(ClientData, TheRegisterListsClientsNotRemovedByShortName)
{
    agency.client("ООО Вега");
    agency.client("ООО Ёлка");
    agency.client("ООО Альфа");
    // The removed client is created but must not be listed.
    agency.client("ООО Жук", {.removed = true});
    Dataset *cl = db.dm().ClientsList_Q;
    cl->open();
    QStringList names;
    for (int r = 0; r < cl->rowCount(); ++r) { names << cl->value(r, "SHORTNAME").toString(); }
    // The names passed to agency.client carry an "ООО " prefix that the listed short names lack.
    // The register also omits the removed "Жук".
    EXPECT_EQ(names, (QStringList{"Альфа", "Вега", "Ёлка"}));
}
