// Datasets of the client register, contacts, rates and departments.
#include "tdm.h"

namespace {

const char *const ClientFields = "ID, CLIENTNAME, SHORTNAME, ADRESJURE, ADRESFACT, COMM, PHONE, FAX, INN, KPP, SITE, MAP_IMG, ISOLD";

// The rates dataset: its owner columns come from whoever opened it. The
// opener's parameters say which list is shown (ORDER_ID: the rates of one
// order; CLIENT_ID: the client's defaults). A screen may name the owners
// itself through the dynamic properties "OwnerOrderId" and "OwnerClientId".
void setRateOwners(TDM &dm, Dataset &d)
{
    const QStringList params = d.paramNames();
    const QVariant ownerOrder = d.property("OwnerOrderId");
    const QVariant ownerClient = d.property("OwnerClientId");
    if (params.contains(QStringLiteral("ORDER_ID")) || (ownerOrder.isValid() && ownerOrder.toLongLong() > 0)) {
        const qint64 orderId = ownerOrder.isValid() ? ownerOrder.toLongLong() : d.param(QStringLiteral("ORDER_ID")).toLongLong();
        qint64 clientId = ownerClient.isValid() ? ownerClient.toLongLong() : 0;
        if (clientId <= 0) {
            clientId = dm.readValue(QStringLiteral("select CLIENT_ID from ORDERS where ID = %1").arg(orderId)).toLongLong();
        }
        d.setValue(QStringLiteral("CLIENT_ID"), clientId > 0 ? QVariant(clientId) : QVariant());
        d.setValue(QStringLiteral("ORDER_ID"), orderId > 0 ? QVariant(orderId) : QVariant());
        d.setValue(QStringLiteral("IS_COMMON"), QVariant(qint64(0)));
    } else {
        const qint64 clientId = ownerClient.isValid() ? ownerClient.toLongLong() : d.param(QStringLiteral("CLIENT_ID")).toLongLong();
        d.setValue(QStringLiteral("CLIENT_ID"), clientId > 0 ? QVariant(clientId) : QVariant());
        d.setValue(QStringLiteral("IS_COMMON"), QVariant(qint64(1)));
    }
}

} // namespace

void TDM::createClientDatasets()
{
    const QString fields = QLatin1String(ClientFields);

    // Client register
    ClientsList_Q = new Dataset(DB, ClientTr, QStringLiteral("ClientsList_Q"), this);
    ClientsList_Q->setSelectSql(QStringLiteral("Select * from clietns where ISOLD = 0 order by clietns.ShortName"));
    ClientsList_Q->setRefreshSql(QStringLiteral("select %1 from CLIETNS where ID = :ID").arg(fields));
    ClientsList_Q->setInsertSql(QStringLiteral(
        "insert into CLIETNS (ADRESFACT, ADRESJURE, CLIENTNAME, COMM, FAX, INN, KPP, MAP_IMG, PHONE, SHORTNAME, SITE, ID) "
        "values (:ADRESFACT, :ADRESJURE, :CLIENTNAME, :COMM, :FAX, :INN, :KPP, :MAP_IMG, :PHONE, :SHORTNAME, :SITE, :ID)"));
    ClientsList_Q->setModifySql(QStringLiteral(
        "update CLIETNS set ADRESFACT = :ADRESFACT, ADRESJURE = :ADRESJURE, CLIENTNAME = :CLIENTNAME, COMM = :COMM, "
        "FAX = :FAX, INN = :INN, KPP = :KPP, MAP_IMG = :MAP_IMG, PHONE = :PHONE, SHORTNAME = :SHORTNAME, SITE = :SITE, "
        "ISOLD = :ISOLD where ID = :OLD_ID"));
    ClientsList_Q->setDeleteSql(QStringLiteral("delete from CLIETNS where ID = :OLD_ID"));
    ClientsList_Q->setGenerator(QStringLiteral("GEN_CLIETNS_ID"), Dataset::KeyPolicy::OnNewRow);

    // After a save or a cancel the register is read again and stays on the
    // client. The full commit also ends the contacts' pending work, so a
    // contact still being typed is saved first.
    auto reReadClients = [this](Dataset &d) {
        const qint64 id = d.intValue(QStringLiteral("ID"));
        if (ClientContact_Q->isEditing()) { ClientContact_Q->checkBrowseMode(); }
        ClientTr->commitIfActive();
        d.close();
        d.open();
        if (id > 0) { d.locate(QStringLiteral("ID"), id); }
    };
    ClientsList_Q->afterPost = reReadClients;
    ClientsList_Q->afterCancel = reReadClients;

    // Contacts of the current client; the select text is set per client.
    ClientContact_Q = new Dataset(DB, ClientTr, QStringLiteral("ClientContact_Q"), this);
    ClientContact_Q->setSelectSql(QStringLiteral("Select * from CLIENT_CONTACTS where CLIENT_ID = 0"));
    ClientContact_Q->setRefreshSql(QStringLiteral("select ID, CLIENT_ID, FIO, POST, PHONES, EMAIL, COMMS from CLIENT_CONTACTS where ID = :ID"));
    ClientContact_Q->setInsertSql(QStringLiteral(
        "insert into CLIENT_CONTACTS (CLIENT_ID, COMMS, EMAIL, FIO, ID, PHONES, POST) "
        "values (:CLIENT_ID, :COMMS, :EMAIL, :FIO, :ID, :PHONES, :POST)"));
    ClientContact_Q->setModifySql(QStringLiteral(
        "update CLIENT_CONTACTS set COMMS = :COMMS, EMAIL = :EMAIL, FIO = :FIO, PHONES = :PHONES, POST = :POST where ID = :OLD_ID"));
    ClientContact_Q->setDeleteSql(QStringLiteral("delete from CLIENT_CONTACTS where ID = :OLD_ID"));
    ClientContact_Q->setGenerator(QStringLiteral("GEN_CLIENT_CONTACTS_ID"), Dataset::KeyPolicy::OnNewRow);
    // A contact belongs to the client shown when its row is started, so that
    // moving to another client before the save cannot hand it over.
    ClientContact_Q->afterInsert = [this](Dataset &d) {
        if (ClientsList_Q->isOpen() && !ClientsList_Q->isNull(QStringLiteral("ID"))) {
            d.setValue(QStringLiteral("CLIENT_ID"), ClientsList_Q->intValue(QStringLiteral("ID")));
        }
    };
    ClientContact_Q->beforePost = [this](Dataset &d) {
        if (d.isNull(QStringLiteral("CLIENT_ID")) && ClientsList_Q->isOpen() && !ClientsList_Q->isNull(QStringLiteral("ID"))) {
            d.setValue(QStringLiteral("CLIENT_ID"), ClientsList_Q->intValue(QStringLiteral("ID")));
        }
    };
    ClientContact_Q->afterDelete = [this](Dataset &) { ClientTr->commitRetaining(); };

    // Rates. Start-up creates the dataset with its designed text; without it
    // the text is made here.
    if (ClientTaxesDefSql.isEmpty()) { ClientTaxesDefSql = ClientTaxes_Q->selectSql(); }
    ClientTaxes_Q->setRefreshSql(QStringLiteral(
        "select T.ID, T.CLIENT_ID, T.SPEC_ID, (select S.NAME from SPECS S where S.ID = T.SPEC_ID) SPECNAME, T.ORDER_ID, "
        "T.HAVE_LKM, T.HOURS_OT, T.HOURS_DO, T.STAVKA, T.IS_COMMON from CLIENT_TAXES T where T.ID = :ID"));
    ClientTaxes_Q->setInsertSql(QStringLiteral(
        "insert into CLIENT_TAXES (CLIENT_ID, IS_COMMON, ORDER_ID, SPEC_ID, STAVKA, HAVE_LKM, HOURS_OT, HOURS_DO, ID) "
        "values (:CLIENT_ID, :IS_COMMON, :ORDER_ID, :SPEC_ID, :STAVKA, :HAVE_LKM, :HOURS_OT, :HOURS_DO, :ID)"));
    ClientTaxes_Q->setModifySql(QStringLiteral(
        "update CLIENT_TAXES set SPEC_ID = :SPEC_ID, STAVKA = :STAVKA, HAVE_LKM = :HAVE_LKM, HOURS_OT = :HOURS_OT, "
        "HOURS_DO = :HOURS_DO where ID = :OLD_ID"));
    ClientTaxes_Q->setDeleteSql(QStringLiteral("delete from CLIENT_TAXES where ID = :OLD_ID"));
    ClientTaxes_Q->setGenerator(QStringLiteral("GEN_CLIENT_TAXES_ID"), Dataset::KeyPolicy::OnNewRow);
    ClientTaxes_Q->afterInsert = [](Dataset &d) {
        d.setValue(QStringLiteral("HAVE_LKM"), QVariant(qint64(0)));
        d.setValue(QStringLiteral("HOURS_OT"), QVariant::fromValue(Money()));
        d.setValue(QStringLiteral("HOURS_DO"), QVariant::fromValue(Money()));
    };
    ClientTaxes_Q->beforePost = [this](Dataset &d) { setRateOwners(*this, d); };
    ClientTaxes_Q->afterDelete = [this](Dataset &) { ClientTaxes_Tr->commitRetaining(); };

    // Departments of a client, and the choice list of those not hidden.
    ClientDeps_Q = new Dataset(DB, ClientDeps_Tr, QStringLiteral("ClientDeps_Q"), this);
    ClientDeps_Q->setSelectSql(QStringLiteral("select * from CLIENT_DEPS where Client_Id = :Client_Id order by Name"));
    ClientDeps_Q->setRefreshSql(QStringLiteral("select ID, CLIENT_ID, NAME, IS_OLD from CLIENT_DEPS where ID = :ID"));
    ClientDeps_Q->setInsertSql(QStringLiteral(
        "insert into CLIENT_DEPS (CLIENT_ID, IS_OLD, NAME, ID) values (:CLIENT_ID, :IS_OLD, :NAME, :ID)"));
    ClientDeps_Q->setModifySql(QStringLiteral("update CLIENT_DEPS set IS_OLD = :IS_OLD, NAME = :NAME where ID = :OLD_ID"));
    ClientDeps_Q->setDeleteSql(QStringLiteral("delete from CLIENT_DEPS where ID = :OLD_ID"));
    ClientDeps_Q->setGenerator(QStringLiteral("GEN_CLIENT_DEPS_ID"), Dataset::KeyPolicy::OnNewRow);
    ClientDeps_Q->afterInsert = [](Dataset &d) { d.setValue(QStringLiteral("IS_OLD"), QVariant(qint64(0))); };
    // The owner is the client the list was opened for; a screen may name it
    // through the dynamic property "OwnerClientId".
    ClientDeps_Q->beforePost = [](Dataset &d) {
        const QVariant owner = d.property("OwnerClientId");
        const qint64 clientId = owner.isValid() ? owner.toLongLong() : d.param(QStringLiteral("CLIENT_ID")).toLongLong();
        if (d.state() == Dataset::Insert || d.isNull(QStringLiteral("CLIENT_ID"))) {
            d.setValue(QStringLiteral("CLIENT_ID"), clientId > 0 ? QVariant(clientId) : QVariant());
        }
    };

    ClientsDepsCat_Q = new Dataset(DB, ClientDeps_Tr, QStringLiteral("ClientsDepsCat_Q"), this);
    ClientsDepsCat_Q->setSelectSql(QStringLiteral("select * from CLIENT_DEPS where Client_Id = :Client_Id  and Is_OLD = 0 order by Name "));
    ClientsDepsCat_Q->setReadOnly(true);
}
