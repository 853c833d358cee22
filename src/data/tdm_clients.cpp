// Datasets of the client register, contacts, rates and departments.
#include "tdm.h"

namespace {

const char *const ClientTaxesColumns = "Client_Taxes.id, CLIENT_ID, SPEC_ID,\n"
                                       "  (select Name from SPECS where SPECS.ID = Client_Taxes.SPEC_ID) SpecName,\n"
                                       "  ORDER_ID, HAVE_LKM, HOURS_OT, HOURS_DO, STAVKA, IS_COMMON";

QStringList names(const char *spaced) { return QString::fromLatin1(spaced).split(QLatin1Char(' ')); }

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
        const qint64 clientId =
            ownerClient.isValid() ? ownerClient.toLongLong() : d.param(QStringLiteral("CLIENT_ID")).toLongLong();
        d.setValue(QStringLiteral("CLIENT_ID"), clientId > 0 ? QVariant(clientId) : QVariant());
        d.setValue(QStringLiteral("IS_COMMON"), QVariant(qint64(1)));
    }
}

}   // namespace

void TDM::createClientDatasets()
{
    ClientTr = makeTr(QStringLiteral("ClientTr"), Isolation::Snapshot, AutoStop::RollbackRetaining);
    ClientDeps_Tr = makeTr(QStringLiteral("ClientDeps_Tr"), Isolation::Snapshot, AutoStop::RollbackRetaining);
    ClientTaxes_Tr = makeTr(QStringLiteral("ClientTaxes_Tr"), Isolation::Snapshot, AutoStop::Rollback);

    // The register; removing a client marks him (ISOLD), a new one is not marked.
    // The list keeps the key and the short name it shows; the current
    // client's other columns are read by his key through the refresh statement.
    ClientsList_Q = define({
        .name = QStringLiteral("ClientsList_Q"),
        .transaction = ClientTr,
        .select = QStringLiteral("Select ID, SHORTNAME from clietns where ISOLD = 0 order by clietns.ShortName"),
        .table = QStringLiteral("CLIETNS"),
        .written = names("ADRESFACT ADRESJURE CLIENTNAME COMM FAX INN KPP MAP_IMG PHONE SHORTNAME SITE"),
        .modifyOnly = {QStringLiteral("ISOLD")},
        .generator = QStringLiteral("GEN_CLIETNS_ID"),
        .keyPolicy = Dataset::KeyPolicy::OnNewRow,
        .rowByKey = true,
    });

    // After a save or a cancel the register is read again and stays on the
    // client. The full commit also ends the contacts' pending work, so a
    // contact still being typed is saved first.
    auto reReadClients = [this](Dataset &d) {
        const qint64 id = d.intValue(QStringLiteral("ID"));
        if (ClientContact_Q->isEditing()) { ClientContact_Q->checkBrowseMode(); }
        d.openFresh();
        if (id > 0) { d.locate(QStringLiteral("ID"), id); }
    };
    ClientsList_Q->afterPost = reReadClients;
    ClientsList_Q->afterCancel = reReadClients;

    // Contacts of the current client; the select text is set per client.
    ClientContact_Q = define({
        .name = QStringLiteral("ClientContact_Q"),
        .transaction = ClientTr,
        .select = QStringLiteral("Select * from CLIENT_CONTACTS where CLIENT_ID = 0"),
        .table = QStringLiteral("CLIENT_CONTACTS"),
        .written = names("COMMS EMAIL FIO PHONES POST"),
        .insertOnly = {QStringLiteral("CLIENT_ID")},
        .generator = QStringLiteral("GEN_CLIENT_CONTACTS_ID"),
        .keyPolicy = Dataset::KeyPolicy::OnNewRow,
    });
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

    // Rates: openers append their filter and order to the designed text. The
    // owner columns are set once, when a rate is added.
    ClientTaxes_Q = define({
        .name = QStringLiteral("ClientTaxes_Q"),
        .transaction = ClientTaxes_Tr,
        .select = QStringLiteral("select %1\nfrom Client_Taxes\n").arg(QLatin1String(ClientTaxesColumns)),
        .table = QStringLiteral("CLIENT_TAXES"),
        .columns = QLatin1String(ClientTaxesColumns),
        .written = names("SPEC_ID STAVKA HAVE_LKM HOURS_OT HOURS_DO"),
        .insertOnly = names("CLIENT_ID IS_COMMON ORDER_ID"),
        .generator = QStringLiteral("GEN_CLIENT_TAXES_ID"),
        .keyPolicy = Dataset::KeyPolicy::OnNewRow,
    });
    ClientTaxes_Q->afterInsert = [](Dataset &d) {
        d.setValue(QStringLiteral("HAVE_LKM"), QVariant(qint64(0)));
        d.setValue(QStringLiteral("HOURS_OT"), QVariant::fromValue(Money()));
        d.setValue(QStringLiteral("HOURS_DO"), QVariant::fromValue(Money()));
    };
    ClientTaxes_Q->beforePost = [this](Dataset &d) { setRateOwners(*this, d); };
    ClientTaxes_Q->afterDelete = [this](Dataset &) { ClientTaxes_Tr->commitRetaining(); };

    // Departments of a client, and the choice list of those not hidden.
    ClientDeps_Q = define({
        .name = QStringLiteral("ClientDeps_Q"),
        .transaction = ClientDeps_Tr,
        .select = QStringLiteral("select * from CLIENT_DEPS where Client_Id = :Client_Id order by Name"),
        .table = QStringLiteral("CLIENT_DEPS"),
        .written = names("IS_OLD NAME"),
        .insertOnly = {QStringLiteral("CLIENT_ID")},
        .generator = QStringLiteral("GEN_CLIENT_DEPS_ID"),
        .keyPolicy = Dataset::KeyPolicy::OnNewRow,
    });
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

    ClientsDepsCat_Q = define({
        .name = QStringLiteral("ClientsDepsCat_Q"),
        .transaction = ClientDeps_Tr,
        .select = QStringLiteral("select * from CLIENT_DEPS where Client_Id = :Client_Id  and Is_OLD = 0 order by Name "),
    });
}
