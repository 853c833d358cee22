// The catalogs' lookup lists (read only, in one transaction, refreshed
// together) and the catalogs tab's editable lists in the same transaction.
#include "tdm.h"

void TDM::createCatalogDatasets()
{
    // Snapshot isolation means every list defined on this transaction reads the same state of the
    // database until the transaction ends. RefreshCatalogs ends it with a commit.
    CatalogTr = makeTr(QStringLiteral("CatalogTr"), Isolation::Snapshot, AutoStop::RollbackRetaining);
    // Each lookup list gets only a name, the shared transaction and a select, with no table or
    // insert text. Latin-1 conversion is enough because every name and select passed below is
    // plain ASCII.
    auto lookup = [this](const char *name, const char *select) {
        return define({.name = QString::fromLatin1(name), .transaction = CatalogTr, .select = QString::fromLatin1(select)});
    };
    // A NULL ISOLD counts as not hidden, so only rows explicitly marked with a nonzero ISOLD are
    // left out.
    SpecsCat = lookup("SpecsCat", "select * from SPECS where  (isOLD is null) or (IsOLD = 0)  order by Name");
    // The CATALOG table holds several categories, told apart by CATNUM. A category's entries have
    // IDs above CATNUM * 10, so for category 400 only IDs from 4001 up are listed.
    WorkerStatus_Cat_Q = lookup(
        "WorkerStatus_Cat_Q",
        "select * from catalog where catalog.catnum = 400 and catalog.id > catalog.catnum*10 and  ((isOLD is null) or (IsOLD = 0)) order by name");
    UsersCat = lookup("UsersCat", "Select ID, LOGIN from Users");
    // There is no ISOLD condition here, so hidden entries of category 100 (IDs above 1000) stay in
    // this list.
    GendF_Cat = lookup("GendF_Cat", "select * from catalog where catalog.catnum = 100 and catalog.id > catalog.catnum *10");
    // This list is chosen by ID alone, with no CATNUM or ISOLD condition. Both IDs lie above 100 *
    // 10.
    Gend_Cat_Q = lookup("Gend_Cat_Q", "select  ID, Name from catalog where Id in (1001,1002)");
    WorkerDeps_Cat_Q = lookup(
        "WorkerDeps_Cat_Q",
        "select * from catalog where catalog.catnum = 600 and catalog.id > catalog.catnum *10 and ( (isOLD is null) or (IsOLD = 0)) order by name");
    Metro_Cat_Q = lookup("Metro_Cat_Q", "select * from  METRO_STATIONS where  (isOLD is null) or (IsOLD = 0)  order by Name");
    CompUser_Cat_Q = lookup(
        "CompUser_Cat_Q",
        "select * from catalog where catalog.catnum = 200 and catalog.id > catalog.catnum *10 and ( (isOLD is null) or (IsOLD = 0)) order by ID");
    // This list is also chosen by ID alone, so it does not depend on any category number.
    YESNO_CAT_Q = lookup("YESNO_CAT_Q", "select * from catalog where catalog.ID in (0,1)");
    // This must run after CatalogTr is created above, because every editor list is defined on that
    // same transaction.
    createCatalogEditorDatasets();
}

// The catalogs tab's lists. No insert writes a key: the database gives every
// new row its ID (an entry of category N one above N * 10 and above the
// category's entries). A row just inserted is read back by that key: the
// largest of its table (of its category), which in the inserting transaction
// is the row itself.
void TDM::createCatalogEditorDatasets()
{
    const QStringList isoldName{QStringLiteral("ISOLD"), QStringLiteral("NAME")};

    // The select uses :CatNum twice, so one parameter picks the category and its ID range. The
    // refresh reads a new row, whose ID is still NULL, as the category's largest ID. For example,
    // after an insert into category 600 it reads max(ID) where CATNUM = 600.
    Sprav_CATALOG_Q = define({
        .name = QStringLiteral("Sprav_CATALOG_Q"),
        .transaction = CatalogTr,
        .select = QStringLiteral("select *\n from catalog c where  c.catnum = :CatNum and ID > :CatNum * 10 order by ID"),
        .table = QStringLiteral("CATALOG"),
        .written = isoldName,
        .refreshSql = QStringLiteral(
            "select * from CATALOG\nwhere ID = coalesce(:ID, (select max(ID) from CATALOG where CATNUM = :CATNUM))"),
        .insertSql = QStringLiteral("insert into CATALOG\n  (CATNUM, ISOLD, NAME)\nvalues\n  (:CATNUM, :ISOLD, :NAME)"),
    });
    // SpravInsertCatNum must be set to the shown category before a row is started. If it is still
    // 0, the new entry goes to category 0 and is outside the ranges the lists select.
    Sprav_CATALOG_Q->afterInsert = [this](Dataset &ds) {
        ds.setValue(QStringLiteral("CATNUM"), SpravInsertCatNum);
        ds.setValue(QStringLiteral("ISOLD"), 0);
    };

    // Unlike Metro_Cat_Q, this list has no ISOLD filter, so the tab also shows hidden stations and
    // can unhide them.
    Sprav_Metro_Q = define({
        .name = QStringLiteral("Sprav_Metro_Q"),
        .transaction = CatalogTr,
        .select = QStringLiteral("Select * from METRO_STATIONS order by Name"),
        .table = QStringLiteral("METRO_STATIONS"),
        .written = isoldName,
        .refreshSql =
            QStringLiteral("select * from METRO_STATIONS\nwhere ID = coalesce(:ID, (select max(ID) from METRO_STATIONS))"),
        .insertSql = QStringLiteral("insert into METRO_STATIONS\n  (ISOLD, NAME)\nvalues\n  (:ISOLD, :NAME)"),
    });
    Sprav_Metro_Q->afterInsert = [](Dataset &ds) { ds.setValue(QStringLiteral("ISOLD"), 0); };

    Sprav_Specs_Q = define({
        .name = QStringLiteral("Sprav_Specs_Q"),
        .transaction = CatalogTr,
        .select = QStringLiteral("select * from SPECS order by NAME"),
        .table = QStringLiteral("SPECS"),
        .written = {QStringLiteral("ISOLD"), QStringLiteral("NAME"), QStringLiteral("WORKER_TAX_DEF")},
        .refreshSql = QStringLiteral("select * from SPECS\nwhere ID = coalesce(:ID, (select max(ID) from SPECS))"),
        .insertSql =
            QStringLiteral("insert into SPECS\n  (ISOLD, NAME, WORKER_TAX_DEF)\nvalues\n  (:ISOLD, :NAME, :WORKER_TAX_DEF)"),
    });
    // A new specialty's default rate is a default-constructed Money. GetSpecDefPrice falls back to
    // this WORKER_TAX_DEF value when a client has no rate of its own.
    Sprav_Specs_Q->afterInsert = [](Dataset &ds) {
        ds.setValue(QStringLiteral("WORKER_TAX_DEF"), QVariant::fromValue(Money()));
        ds.setValue(QStringLiteral("ISOLD"), 0);
    };

    Sprav_Users_Q = define({
        .name = QStringLiteral("Sprav_Users_Q"),
        .transaction = CatalogTr,
        .select = QStringLiteral("select *  from Users  order by LOGIN"),
        .table = QStringLiteral("USERS"),
        .written = {QStringLiteral("ISADMIN"), QStringLiteral("LOGIN"), QStringLiteral("PASS")},
        .refreshSql = QStringLiteral("select * from USERS\nwhere ID = coalesce(:ID, (select max(ID) from USERS))"),
        .insertSql = QStringLiteral("insert into USERS\n  (ISADMIN, LOGIN, PASS)\nvalues\n  (:ISADMIN, :LOGIN, :PASS)"),
    });
    // Users are never removed.
    Sprav_Users_Q->setDeleteSql(QString());
    // NEW_PASS is held only in the dataset; it is not in the written columns or in the insert
    // text.
    Sprav_Users_Q->addCalculatedField(QString::fromLatin1(NewPassField));
    // Every new user starts with the Manager role in ISADMIN.
    Sprav_Users_Q->afterInsert = [](Dataset &ds) { ds.setValue(QStringLiteral("ISADMIN"), Roles::Manager); };
}

void TDM::RefreshCatalogs()
{
    // The commit ends the snapshot, so each list reopened below sees what has been stored since
    // the last refresh.
    CatalogTr->commitIfActive();
    for (Dataset *d : {SpecsCat, WorkerStatus_Cat_Q, UsersCat, GendF_Cat, Gend_Cat_Q, WorkerDeps_Cat_Q, Metro_Cat_Q,
                       CompUser_Cat_Q, YESNO_CAT_Q}) {
        d->open();
        // The users' list is read as it is needed; the others whole at once.
        if (d != UsersCat) { d->fetchAll(); }
    }
}
