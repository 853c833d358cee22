// Specialties and comments of a worker: new-row defaults, user stamping and
// the re-read after a save.
#include "testdb.h"

#include <QDate>
#include <QThread>
#include <gtest/gtest.h>

namespace {

qint64 addWorker(TestDb &db, const QString &shortName)
{
    db.exec(QStringLiteral("insert into WORKERS (FIO, FIO_SHORT) values (%1, %1)").arg(TDM::quoted(shortName)));
    return db.scalar(QStringLiteral("select max(ID) from WORKERS")).toLongLong();
}

void reopenFor(Dataset *ds, const QString &param, qint64 workerId)
{
    ds->transaction()->commitIfActive();
    ds->setParam(param, workerId);
    ds->open();
}

} // namespace

TEST(WorkerComments, NewCommentDefaultsAndSavedRowSortsLast)
{
    TestDb db;
    const qint64 user = db.signInAs(QStringLiteral("оператор"), 0);
    const qint64 w = addWorker(db, QStringLiteral("Иванов И.И."));
    const qint64 other = addWorker(db, QStringLiteral("Петров П.П."));
    db.exec(QStringLiteral("insert into WORKER_COMMENTS (WORKER_ID, DATE_COMM, COMMENT) values (%1, current_date - 3, 'старый')").arg(w));
    db.exec(QStringLiteral("insert into WORKER_COMMENTS (WORKER_ID, DATE_COMM, COMMENT) values (%1, current_date, 'утренний')").arg(w));
    db.exec(QStringLiteral("insert into WORKER_COMMENTS (WORKER_ID, DATE_COMM, COMMENT) values (%1, current_date + 0, 'чужой')").arg(other));

    TDM &dm = db.dm();
    dm.planningWorkerId = [w] { return w; };
    Dataset *c = dm.WorkerComms_Q;
    reopenFor(c, QStringLiteral("Worker_ID"), w);
    ASSERT_EQ(c->rowCount(), 2);
    // The server stamps saves to the millisecond: keep the new one from sharing
    // the stamp of the comment saved just before it.
    QThread::msleep(20);
    c->last();
    c->append();
    EXPECT_EQ(c->value("DATE_COMM").toDate(), QDate::currentDate());
    EXPECT_EQ(c->intValue("WORKER_ID"), w);
    EXPECT_EQ(c->intValue("IS_ACTUAL"), 1);
    EXPECT_TRUE(c->isNull("UPDATEUSER_ID")) << "the user is stamped only when saving";
    EXPECT_GT(c->intValue("ID"), 0) << "the key is taken when the row is started";
    const qint64 id = c->intValue("ID");
    c->setValue("COMMENT", QStringLiteral("новый"));
    c->post();

    // Re-read from a fresh transaction, sorted by date and save time, cursor on the new row.
    EXPECT_EQ(c->state(), Dataset::Browse);
    ASSERT_EQ(c->rowCount(), 3);
    EXPECT_EQ(c->currentRow(), 2);
    EXPECT_EQ(c->intValue("ID"), id);
    EXPECT_EQ(c->text("USERNAME"), QStringLiteral("оператор"));
    EXPECT_EQ(c->intValue("UPDATEUSER_ID"), user);
    EXPECT_FALSE(c->isNull("UPDATE_DATETIME"));
    EXPECT_EQ(c->value(0, "COMMENT").toString(), QStringLiteral("старый"));
    EXPECT_EQ(c->value(1, "COMMENT").toString(), QStringLiteral("утренний"));
    EXPECT_FALSE(dm.WorkerComms_Tr->hasPendingWrites()) << "the save was committed";

    // Editing an older comment keeps the cursor on it.
    c->setCurrentRow(0);
    c->edit();
    c->setValue("COMMENT", QStringLiteral("исправленный"));
    c->post();
    EXPECT_EQ(c->text("COMMENT"), QStringLiteral("исправленный"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from WORKER_COMMENTS where COMMENT = 'исправленный'")).toInt(), 1);

    // A delete is made durable at once and keeps the list open.
    c->locate("ID", id);
    c->deleteRow();
    EXPECT_TRUE(c->isOpen());
    EXPECT_EQ(c->rowCount(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from WORKER_COMMENTS where ID = %1").arg(id)).toInt(), 0);
}

TEST(WorkerComments, RefusedSaveKeepsTheRowInEditing)
{
    TestDb db;
    const qint64 w = addWorker(db, QStringLiteral("Иванов И.И."));
    TDM &dm = db.dm();
    dm.planningWorkerId = [w] { return w; };
    Dataset *c = dm.WorkerComms_Q;
    reopenFor(c, QStringLiteral("Worker_ID"), w);
    c->append();
    c->setValue("DATE_COMM", QVariant());   // the date is required
    c->setValue("COMMENT", QStringLiteral("без даты"));
    EXPECT_THROW(c->post(), DbError);
    EXPECT_EQ(c->state(), Dataset::Insert);
    EXPECT_EQ(c->text("COMMENT"), QStringLiteral("без даты"));
    // Text the connection's code page cannot hold is refused with the character named.
    try {
        c->setValue("COMMENT", QStringLiteral("смайл \U0001F600"));
        FAIL() << "accepted a character outside WIN1251";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\U0001F600")) || e.message().contains("U+1F600")) << e.message().toStdString();
    }
    EXPECT_EQ(c->text("COMMENT"), QStringLiteral("без даты"));
}

TEST(WorkerSpecialties, SavedWithPlanningWorkerAndUserWithoutClient)
{
    TestDb db;
    db.signInAs(QStringLiteral("planner"), 0);
    db.exec(QStringLiteral("insert into SPECS (NAME) values ('Грузчик')"));
    db.exec(QStringLiteral("insert into CLIETNS (CLIENTNAME, SHORTNAME) values ('ООО Альфа', 'Альфа')"));
    const qint64 spec = db.scalar(QStringLiteral("select ID from SPECS")).toLongLong();
    const qint64 client = db.scalar(QStringLiteral("select ID from CLIETNS")).toLongLong();
    const qint64 w = addWorker(db, QStringLiteral("Иванов И.И."));
    const qint64 cardWorker = addWorker(db, QStringLiteral("Сидоров С.С."));

    TDM &dm = db.dm();
    dm.planningWorkerId = [w] { return w; };
    Dataset *s = dm.WorkerSpecs_Q;
    // Whoever opened the list last decides which worker it shows; new rows
    // still belong to the planning worker.
    reopenFor(s, QStringLiteral("WorkerID"), cardWorker);
    EXPECT_TRUE(s->isEmpty());
    reopenFor(s, QStringLiteral("WorkerID"), w);
    s->append();
    EXPECT_EQ(s->intValue("WORKER_ID"), w);
    s->setValue("SPEC_ID", spec);
    s->post();
    ASSERT_EQ(s->rowCount(), 1);
    EXPECT_EQ(s->text("SPEC_S"), QStringLiteral("Грузчик"));
    EXPECT_TRUE(s->text("CLIENT_NAME").isEmpty());
    EXPECT_EQ(s->text("USERNAME"), QStringLiteral("planner"));

    s->append();
    s->setValue("SPEC_ID", spec);
    s->setValue("CLIENT_ID", client);
    s->setValue("COMMS", QStringLiteral("проверен"));
    s->post();
    ASSERT_EQ(s->rowCount(), 2);
    EXPECT_EQ(s->currentRow(), s->findRow("CLIENT_ID", client));
    EXPECT_EQ(s->text("CLIENT_NAME"), QStringLiteral("Альфа"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from WORKER_SPECS where WORKER_ID = %1").arg(w)).toInt(), 2);

    // A specialty without its required name is refused and stays for completion.
    s->append();
    EXPECT_THROW(s->post(), DbError);
    EXPECT_EQ(s->state(), Dataset::Insert);
}
