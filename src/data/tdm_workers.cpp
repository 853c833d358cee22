// Datasets of the worker register, photos and scans.
#include "tdm.h"

namespace {

// After a worker is saved or an edit dropped: re-read the register (so that it
// shows what the server holds, in its sorted place) and stay on the worker.
void rereadWorkers(TDM *dm, Dataset &ds)
{
    if (ds.currentRow() < 0) { return; }
    const QVariant id = ds.value(QStringLiteral("ID"));
    dm->WorkerTr->commit();
    ds.open();
    if (!id.isNull()) { ds.locate(QStringLiteral("ID"), id); }
}

} // namespace

void TDM::createWorkerDatasets()
{
    if (WorkersList_Q) {
        // The list shows the workers by short name as the server collates it
        // (PXW_CYRL); the first block arrives at once, the rest on demand.
        const QString sql = WorkersList_Q->selectSql().trimmed();
        if (!sql.contains(QLatin1String("order by"), Qt::CaseInsensitive)) {
            WorkersList_Q->setSelectSql(sql + QStringLiteral("\norder by FIO_SHORT, ID"));
        }
        WorkersList_Q->setFetchBlock(500);
        WorkersList_Q->afterInsert = [](Dataset &ds) { ds.setValue(QStringLiteral("HAVELKM"), 0); };
        WorkersList_Q->afterPost = [this](Dataset &ds) { rereadWorkers(this, ds); };
        WorkersList_Q->afterCancel = [this](Dataset &ds) { rereadWorkers(this, ds); };
    }

    WorkerDocs_Q = new Dataset(DB, WorkerTr, QStringLiteral("WorkerDocs_Q"), this);
    WorkerDocs_Q->setSelectSql(QStringLiteral("select * from DOCUMENTS\nwhere Worker_ID  = :Worker_ID order by ID"));
    WorkerDocs_Q->setRefreshSql(QStringLiteral(
        "select ID, WORKER_ID, DOCNAME, DOCUMENT, UPDATEUSER_ID, UPDATE_DATETIME\n"
        "from DOCUMENTS\n"
        "where\n"
        "  ID = :ID"));
    WorkerDocs_Q->setModifySql(QStringLiteral(
        "update DOCUMENTS\n"
        "set\n"
        "  DOCNAME = :DOCNAME,\n"
        "  DOCUMENT = :DOCUMENT,\n"
        "  UPDATEUSER_ID = :UPDATEUSER_ID\n"
        "where\n"
        "  ID = :OLD_ID"));
    WorkerDocs_Q->setInsertSql(QStringLiteral(
        "insert into DOCUMENTS\n"
        "  (DOCNAME, DOCUMENT, UPDATEUSER_ID, WORKER_ID, ID)\n"
        "values\n"
        "  (:DOCNAME, :DOCUMENT, :UPDATEUSER_ID, :WORKER_ID, :ID)"));
    WorkerDocs_Q->setDeleteSql(QStringLiteral(
        "delete from DOCUMENTS\n"
        "where\n"
        "  ID = :OLD_ID"));
    WorkerDocs_Q->setGenerator(QStringLiteral("GEN_DOCUMENTS_ID"), Dataset::KeyPolicy::OnNewRow);

    createWorkerSpecsDatasets();
    createWorkerSelectDatasets();
}
