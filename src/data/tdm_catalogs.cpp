// The catalogs' lookup lists: read only, in one transaction, refreshed together.
#include "tdm.h"

void TDM::createCatalogDatasets()
{
    CatalogTr = makeTr(QStringLiteral("CatalogTr"), Isolation::Snapshot, AutoStop::RollbackRetaining);
    auto lookup = [this](const char *name, const char *select) {
        return define({.name = QString::fromLatin1(name), .transaction = CatalogTr, .select = QString::fromLatin1(select)});
    };
    SpecsCat = lookup("SpecsCat", "select * from SPECS where  (isOLD is null) or (IsOLD = 0)  order by Name");
    WorkerStatus_Cat_Q = lookup("WorkerStatus_Cat_Q",
        "select * from catalog where catalog.catnum = 400 and catalog.id > catalog.catnum*10 and  ((isOLD is null) or (IsOLD = 0)) order by name");
    UsersCat = lookup("UsersCat", "Select ID, LOGIN from Users");
    GendF_Cat = lookup("GendF_Cat", "select * from catalog where catalog.catnum = 100 and catalog.id > catalog.catnum *10");
    Gend_Cat_Q = lookup("Gend_Cat_Q", "select  ID, Name from catalog where Id in (1001,1002)");
    WorkerDeps_Cat_Q = lookup("WorkerDeps_Cat_Q",
        "select * from catalog where catalog.catnum = 600 and catalog.id > catalog.catnum *10 and ( (isOLD is null) or (IsOLD = 0)) order by name");
    Metro_Cat_Q = lookup("Metro_Cat_Q", "select * from  METRO_STATIONS where  (isOLD is null) or (IsOLD = 0)  order by Name");
    CompUser_Cat_Q = lookup("CompUser_Cat_Q",
        "select * from catalog where catalog.catnum = 200 and catalog.id > catalog.catnum *10 and ( (isOLD is null) or (IsOLD = 0)) order by ID");
    YESNO_CAT_Q = lookup("YESNO_CAT_Q", "select * from catalog where catalog.ID in (0,1)");
}

void TDM::RefreshCatalogs()
{
    CatalogTr->commitIfActive();
    for (Dataset *d : {SpecsCat, WorkerStatus_Cat_Q, UsersCat, GendF_Cat, Gend_Cat_Q, WorkerDeps_Cat_Q, Metro_Cat_Q, CompUser_Cat_Q, YESNO_CAT_Q}) {
        d->open();
        // The users' list is read as it is needed; the others whole at once.
        if (d != UsersCat) { d->fetchAll(); }
    }
}
