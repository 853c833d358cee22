// The workers' datasets: the register with a worker's card and scans, his
// specialties and comments, and the worker selection dialog's lists.
#include "tdm.h"

#include <QDate>

namespace {

// The worker card's columns, shared by the register's select and refresh
// statements and by the selection dialog's worker.
const char *const WorkerCardColumns =
    "ID, (select UchNum from GetUchNum(ID)) UchNum,\n"
    "  FIO, FIO_SHORT, PHONE1, PHONE2, PHONE3, PhoneDom, EMAIL1, EMAIL2, COMMS, GEND_ID,\n"
    "  (select name from catalog where catalog.id = w.gend_id) as Gend_S,\n"
    "  BIRTHDATE,\n"
    "  (extract(year from current_date) - extract(year from w.birthdate)) as AGE_S,\n"
    "  BIRTH_PLACE, PASSPORT_SER, PASSPORT_NUM, PASSP_ORGAN, PASSPDATE, PASSP_ORG_COD, REG_ADRES, PROPISKA,\n"
    "  FACT_ADRES, METRO_ID,\n"
    "  (select name from metro_stations where metro_stations.id = w.Metro_Id) as Metro_S,\n"
    "  FOTO, EMPLOYEDDATE, EDUCATION_COMMS, COMPUSERLEVEL_ID,\n"
    "  (select name from catalog where catalog.id = w.COMPUSERLEVEL_ID) as CompUsetLevel_S,\n"
    "  HAVELKM, LKMDATE, BANKCARD, BANKBILL, WROST, WSIZE, ISFREECAND, WSTATUS_ID, EDUC_CENTR, EDUC_ENDDATE,\n"
    "  EDUC_SPEC, ISOLD,\n"
    "  (select name from catalog where catalog.id = w.WSTATUS_ID) as WStatus_S,\n"
    "  WSTATUS_DT, BANKNAME, DEPARTMENT_ID,\n"
    "  (select name from catalog where catalog.id = w.DEPARTMENT_ID) as DEPARTMENT_S\n";

// What a save of the card writes; dismissing a worker also sets ISOLD (a
// new worker gets 0 from the database).
QStringList workerCardWritten()
{
    return QString::fromLatin1(
               "BANKBILL BANKCARD BANKNAME BIRTH_PLACE BIRTHDATE COMMS COMPUSERLEVEL_ID DEPARTMENT_ID EDUC_CENTR "
               "EDUC_ENDDATE EDUC_SPEC EDUCATION_COMMS EMAIL1 EMAIL2 EMPLOYEDDATE FACT_ADRES FIO FIO_SHORT FOTO GEND_ID "
               "HAVELKM ID ISFREECAND LKMDATE METRO_ID PASSP_ORG_COD PASSP_ORGAN PASSPDATE PASSPORT_NUM PASSPORT_SER "
               "PHONE1 PHONE2 PHONE3 PHONEDOM PROPISKA REG_ADRES WROST WSIZE WSTATUS_DT WSTATUS_ID")
        .split(QLatin1Char(' '));
}

const char *const WorkerSpecsColumns =
    "ID, SPEC_ID, (select name from specs sp where sp.ID = Spec_ID) Spec_S, WORKER_ID, CLIENT_ID,\n"
    "  (select SHORTNAME from clietns c where c.ID = Client_ID) CLient_Name, COMMS, UPDATEUSER_ID,\n"
    "  (select LOGIN from users where Users.id = UPDATEUSER_ID) UserName, UPDATE_DATETIME";

const char *const WorkerCommsColumns =
    "ID, DATE_COMM, COMMENT, IS_ACTUAL, UPDATEUSER_ID,\n"
    "  (select Login from Users where Users.id = UPDATEUSER_ID) UserName, UPDATE_DATETIME, WORKER_ID";

// After a worker is saved or an edit dropped: re-read the register (so that it
// shows what the server holds, in its sorted place) and stay on the worker.
void rereadWorkers(Dataset &ds)
{
    if (ds.currentRow() < 0) { return; }
    const QVariant id = ds.value(QStringLiteral("ID"));
    ds.openFresh();
    if (!id.isNull()) { ds.locate(QStringLiteral("ID"), id); }
}

// After a specialty or comment is saved: re-read the list from a fresh
// transaction and stay on the saved row.
void reopenOnSavedRow(Dataset &ds)
{
    const QVariant id = ds.value(QStringLiteral("ID"));
    ds.openFresh();
    ds.last();
    ds.locate(QStringLiteral("ID"), id);
}

// Both lists stamp the user before every save.
void stampUser(Dataset &ds) { ds.setValue(QStringLiteral("UPDATEUSER_ID"), qint64(DM->CurrentUser.ID)); }

// A change committed at once, keeping the list open.
void commitAtOnce(Dataset &ds) { ds.transaction()->commitRetaining(); }

}   // namespace

QString TdmWorkers::workerCardColumnsSql() { return QStringLiteral("select ") + QLatin1String(WorkerCardColumns); }

void TDM::createWorkerDatasets()
{
    WorkerTr = makeTr(QStringLiteral("WorkerTr"), Isolation::Snapshot, AutoStop::RollbackRetaining);

    // The register shows the workers by short name as the server collates it
    // (PXW_CYRL); the first block arrives at once, the rest on demand. The
    // list keeps only what it shows (the key and the short name); the card's
    // columns of the current worker are read by his key through the refresh
    // statement, so that a register of 100,000 workers stays small.
    WorkersList_Q = define({
        .name = QStringLiteral("WorkersList_Q"),
        .transaction = WorkerTr,
        .select = QStringLiteral("select ID, FIO_SHORT\nfrom workers w where w.ISOLD = 0\norder by FIO_SHORT, ID"),
        .table = QStringLiteral("WORKERS"),
        .alias = QStringLiteral("w"),
        .columns = QLatin1String(WorkerCardColumns),
        .written = workerCardWritten(),
        .modifyOnly = {QStringLiteral("ISOLD")},
        .generator = QStringLiteral("GEN_WORKERS_ID"),
        .keyPolicy = Dataset::KeyPolicy::OnPost,
        .fetchBlock = 500,
        .rowByKey = true,
    });
    WorkersList_Q->afterInsert = [](Dataset &ds) { ds.setValue(QStringLiteral("HAVELKM"), 0); };
    WorkersList_Q->afterPost = rereadWorkers;
    WorkersList_Q->afterCancel = rereadWorkers;

    // Scans of the worker's documents; a scan is saved and removed at once.
    WorkerDocs_Q = define({
        .name = QStringLiteral("WorkerDocs_Q"),
        .transaction = WorkerTr,
        .select = QStringLiteral("select * from DOCUMENTS\nwhere Worker_ID  = :Worker_ID order by ID"),
        .table = QStringLiteral("DOCUMENTS"),
        .written = {QStringLiteral("DOCNAME"), QStringLiteral("DOCUMENT"), QStringLiteral("UPDATEUSER_ID")},
        .insertOnly = {QStringLiteral("WORKER_ID")},
        .generator = QStringLiteral("GEN_DOCUMENTS_ID"),
        .keyPolicy = Dataset::KeyPolicy::OnNewRow,
    });
    WorkerDocs_Q->afterPost = commitAtOnce;
    WorkerDocs_Q->afterDelete = commitAtOnce;

    createWorkerSpecsDatasets();
    createWorkerSelectDatasets();
}

// Specialties and comments hold the rows of one worker: whichever screen
// opened them last decides which (the planning tab has its own pair, made
// the same way). New rows belong to the planning screen's worker
// (planningWorkerId).
void TDM::createWorkerSpecsDatasets()
{
    WorkerSpecs_Tr = makeTr(QStringLiteral("WorkerSpecs_Tr"), Isolation::Snapshot, AutoStop::RollbackRetaining);
    WorkerComms_Tr = makeTr(QStringLiteral("WorkerComms_Tr"), Isolation::Snapshot, AutoStop::Rollback);

    WorkerSpecs_Q = defineWorkerSpecs(QStringLiteral("WorkerSpecs_Q"), WorkerSpecs_Tr);
    WorkerComms_Q = defineWorkerComms(QStringLiteral("WorkerComms_Q"), WorkerComms_Tr);
}

// A worker's specialties (parameter WorkerID); a new one belongs to the planning worker.
Dataset *TDM::defineWorkerSpecs(const QString &name, Transaction *tr)
{
    Dataset *d = define({
        .name = name,
        .transaction = tr,
        .select =
            QStringLiteral("Select %1\nfrom WORKER_SPECS s where\ns.worker_id = :WorkerID").arg(QLatin1String(WorkerSpecsColumns)),
        .table = QStringLiteral("WORKER_SPECS"),
        .columns = QLatin1String(WorkerSpecsColumns),
        .written = {QStringLiteral("CLIENT_ID"), QStringLiteral("COMMS"), QStringLiteral("SPEC_ID"),
                    QStringLiteral("UPDATEUSER_ID")},
        .insertOnly = {QStringLiteral("WORKER_ID")},
        .generator = QStringLiteral("GEN_WORKER_SPECS_ID"),
        .keyPolicy = Dataset::KeyPolicy::OnNewRow,
    });
    d->afterInsert = [](Dataset &ds) { ds.setValue(QStringLiteral("WORKER_ID"), DM->planningWorkerId()); };
    d->beforePost = stampUser;
    d->afterPost = reopenOnSavedRow;
    return d;
}

// A worker's dated comments (parameter Worker_ID), oldest first; a new one
// is of today and belongs to the planning worker.
Dataset *TDM::defineWorkerComms(const QString &name, Transaction *tr)
{
    Dataset *d = define({
        .name = name,
        .transaction = tr,
        .select =
            QStringLiteral("Select %1\nfrom worker_comments w where w.Worker_ID = :Worker_ID order by Date_Comm, UPDATE_DATETIME")
                .arg(QLatin1String(WorkerCommsColumns)),
        .table = QStringLiteral("worker_comments"),
        .columns = QLatin1String(WorkerCommsColumns),
        .written = {QStringLiteral("COMMENT"), QStringLiteral("DATE_COMM"), QStringLiteral("IS_ACTUAL"),
                    QStringLiteral("UPDATEUSER_ID")},
        .insertOnly = {QStringLiteral("WORKER_ID")},
        .generator = QStringLiteral("GEN_WORKER_COMMENTS_ID"),
        .keyPolicy = Dataset::KeyPolicy::OnNewRow,
    });
    d->afterInsert = [](Dataset &ds) {
        ds.setValue(QStringLiteral("DATE_COMM"), QDate::currentDate());
        ds.setValue(QStringLiteral("WORKER_ID"), DM->planningWorkerId());
        ds.setValue(QStringLiteral("IS_ACTUAL"), 1);
    };
    d->beforePost = stampUser;
    d->afterPost = reopenOnSavedRow;
    d->afterDelete = commitAtOnce;
    return d;
}

// The worker selection dialog's lists only read; their transactions roll
// back when their last dataset closes.
void TDM::createWorkerSelectDatasets()
{
    WorkerSelected_Tr = makeTr(QStringLiteral("WorkerSelected_Tr"), Isolation::Snapshot, AutoStop::Rollback);
    WorkerSelectList_Tr = makeTr(QStringLiteral("WorkerSelectList_Tr"), Isolation::Snapshot, AutoStop::Rollback);

    // Its designed text is the base every filter is appended to.
    WorkerSelectList_Q = define({
        .name = QStringLiteral("WorkerSelectList_Q"),
        .transaction = WorkerSelectList_Tr,
        .select = QStringLiteral("\nSelect ID, (select UchNum from GetUchNum(ID)) UchNum, FIO_SHORT\n      \n"
                                 "    from workers w where  w.ISOLD = 0\n"),
    });

    // The card's columns, the telephones joined for the summary, and the hours.
    QString sql = workerCardColumnsSql();
    sql.insert(
        sql.lastIndexOf(QLatin1Char('\n')),
        QStringLiteral(
            ",\n  (coalesce(PHONE1, '') || ' ' || coalesce(PHONE2, '') || ' ' || coalesce(PHONE3, '') || ' ' || coalesce(PHONEDOM, '')) as Phones,\n"
            "  (select CurMonthHours from GETWORKEDHOURS(w.ID)) as CurMonthHours,\n"
            "  (select lastMonthHours from GETWORKEDHOURS(w.ID)) as lastMonthHours"));
    WorkerSelected_Q = define({
        .name = QStringLiteral("WorkerSelected_Q"),
        .transaction = WorkerSelected_Tr,
        .select = sql + QStringLiteral("from workers w where  w.id = :worker_Id"),
    });
}
