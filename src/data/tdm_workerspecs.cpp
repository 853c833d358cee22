// Datasets of worker specialties and comments. Each holds the rows of one
// worker: whichever screen opened it last decides which. New rows belong to
// the planning screen's worker (TDM::planningWorkerId).
#include "tdm.h"

#include <QDate>

namespace {

// After a row is saved: re-read the list from a fresh transaction and stay
// on the saved row.
void reopenOnSavedRow(Dataset &ds)
{
    // The key is read before the commit because reopening moves the cursor; locate then finds the
    // saved row again by this value.
    const QVariant id = ds.value(QStringLiteral("ID"));
    ds.transaction()->commit();
    // Reopening re-runs the select text, so the whole list is read again after each save, not just
    // the saved row.
    ds.open();
    ds.last();
    ds.locate(QStringLiteral("ID"), id);
}

void WorkerSpecs_QAfterInsert(Dataset &ds)
{
    // The new specialty is tied to the planning screen's worker at the moment the row is made.
    ds.setValue(QStringLiteral("WORKER_ID"), DM->planningWorkerId());
}

void WorkerComms_QAfterInsert(Dataset &ds)
{
    // A new comment starts dated today and marked actual; both stay editable because the modify
    // statement writes DATE_COMM and IS_ACTUAL.
    ds.setValue(QStringLiteral("DATE_COMM"), QDate::currentDate());
    ds.setValue(QStringLiteral("WORKER_ID"), DM->planningWorkerId());
    ds.setValue(QStringLiteral("IS_ACTUAL"), 1);
}

// Both lists stamp the user before every save.
void stampUser(Dataset &ds)
{
    // Runs as beforePost on both lists, so the user goes into the UPDATEUSER_ID parameter of both
    // the insert and the update statement.
    ds.setValue(QStringLiteral("UPDATEUSER_ID"), qint64(DM->CurrentUser.ID));
}

// A delete of a comment is committed at once while the transaction is retained, so the open list
// keeps its rows and cursor without being reopened.
void WorkerComms_QAfterDelete(Dataset &ds) { ds.transaction()->commitRetaining(); }

} // namespace

void TDM::createWorkerSpecsDatasets()
{
    // The dataset is made only once; a later call sets the statements and handlers again on the
    // same object.
    if (!WorkerSpecs_Q) { WorkerSpecs_Q = new Dataset(DB, WorkerSpecs_Tr, QStringLiteral("WorkerSpecs_Q"), this); }
    Dataset *s = WorkerSpecs_Q;
    // The specialty name, client name and user login come from subselects; none of them is written
    // by the modify or insert statements.
    s->setSelectSql(QStringLiteral(
        "Select ID, SPEC_ID, (select name from specs sp where sp.ID = Spec_ID) Spec_S, WORKER_ID, CLIENT_ID,\n"
        "  (select SHORTNAME from clietns c where c.ID = Client_ID) CLient_Name, COMMS, UPDATEUSER_ID,\n"
        "  (select LOGIN from users where Users.id = UPDATEUSER_ID) UserName, UPDATE_DATETIME\n"
        "from WORKER_SPECS s where\n"
        "s.worker_id = :WorkerID"));
    // Re-reads one row by key with the same columns as the select, so the looked-up names follow a
    // changed SPEC_ID or CLIENT_ID.
    s->setRefreshSql(QStringLiteral(
        "Select ID, SPEC_ID, (select name from specs sp where sp.ID = Spec_ID) Spec_S, WORKER_ID, CLIENT_ID,\n"
        "  (select SHORTNAME from clietns c where c.ID = Client_ID) CLient_Name, COMMS, UPDATEUSER_ID,\n"
        "  (select LOGIN from users where Users.id = UPDATEUSER_ID) UserName, UPDATE_DATETIME\n"
        "from WORKER_SPECS\n"
        "where\n"
        "  ID = :ID"));
    // WORKER_ID is not in the set list, so an update never moves a specialty to another worker.
    s->setModifySql(QStringLiteral(
        "update WORKER_SPECS\n"
        "set\n"
        "  CLIENT_ID = :CLIENT_ID,\n"
        "  COMMS = :COMMS,\n"
        "  SPEC_ID = :SPEC_ID,\n"
        "  UPDATEUSER_ID = :UPDATEUSER_ID\n"
        "where\n"
        "  ID = :OLD_ID"));
    // ID is inserted explicitly; it comes from the generator set below.
    s->setInsertSql(QStringLiteral(
        "insert into WORKER_SPECS\n"
        "  (CLIENT_ID, COMMS, ID, SPEC_ID, UPDATEUSER_ID, WORKER_ID)\n"
        "values\n"
        "  (:CLIENT_ID, :COMMS, :ID, :SPEC_ID, :UPDATEUSER_ID, :WORKER_ID)"));
    s->setDeleteSql(QStringLiteral(
        "delete from WORKER_SPECS\n"
        "where\n"
        "  ID = :OLD_ID"));
    // OnNewRow takes the key when the row is made, so ID already holds its value when
    // reopenOnSavedRow reads it after the post.
    s->setGenerator(QStringLiteral("GEN_WORKER_SPECS_ID"), Dataset::KeyPolicy::OnNewRow);
    s->afterInsert = WorkerSpecs_QAfterInsert;
    s->beforePost = stampUser;
    s->afterPost = reopenOnSavedRow;

    if (!WorkerComms_Q) { WorkerComms_Q = new Dataset(DB, WorkerComms_Tr, QStringLiteral("WorkerComms_Q"), this); }
    Dataset *c = WorkerComms_Q;
    // Ordered by comment date and then by update time, so comments of the same date keep the order
    // in which they were saved.
    c->setSelectSql(QStringLiteral(
        "Select ID, DATE_COMM, COMMENT, IS_ACTUAL, UPDATEUSER_ID,\n"
        "  (select Login from Users where Users.id = UPDATEUSER_ID) UserName, UPDATE_DATETIME, WORKER_ID\n"
        "from worker_comments w where w.Worker_ID = :Worker_ID order by Date_Comm, UPDATE_DATETIME"));
    c->setRefreshSql(QStringLiteral(
        "Select ID, DATE_COMM, COMMENT, IS_ACTUAL, UPDATEUSER_ID,\n"
        "  (select Login from Users where Users.id = UPDATEUSER_ID) UserName, UPDATE_DATETIME, WORKER_ID\n"
        "from worker_comments\n"
        "where\n"
        "  ID = :ID"));
    // As for specialties, WORKER_ID is never updated; only the text, date, actual mark and user
    // change.
    c->setModifySql(QStringLiteral(
        "update worker_comments\n"
        "set\n"
        "  COMMENT = :COMMENT,\n"
        "  DATE_COMM = :DATE_COMM,\n"
        "  IS_ACTUAL = :IS_ACTUAL,\n"
        "  UPDATEUSER_ID = :UPDATEUSER_ID\n"
        "where\n"
        "  ID = :OLD_ID"));
    c->setInsertSql(QStringLiteral(
        "insert into worker_comments\n"
        "  (COMMENT, DATE_COMM, IS_ACTUAL, UPDATEUSER_ID, WORKER_ID, ID)\n"
        "values\n"
        "  (:COMMENT, :DATE_COMM, :IS_ACTUAL, :UPDATEUSER_ID, :WORKER_ID, :ID)"));
    c->setDeleteSql(QStringLiteral(
        "delete from worker_comments\n"
        "where\n"
        "  ID = :OLD_ID"));
    // Same key policy as the specialties: the ID is known before the post.
    c->setGenerator(QStringLiteral("GEN_WORKER_COMMENTS_ID"), Dataset::KeyPolicy::OnNewRow);
    c->afterInsert = WorkerComms_QAfterInsert;
    c->beforePost = stampUser;
    c->afterPost = reopenOnSavedRow;
    c->afterDelete = WorkerComms_QAfterDelete;
}
