// Specialties and comments of a worker: new-row defaults, user stamping and
// the re-read after a save.
#include "agency.h"
#include "testdb.h"

#include <QDate>
#include <QThread>
#include <gtest/gtest.h>

namespace {

void reopenFor(Dataset *ds, const QString &param, qint64 workerId)
{
    ds->transaction()->commitIfActive();
    ds->setParam(param, workerId);
    ds->open();
}

}   // namespace

TEST(WorkerComments, NewCommentDefaultsAndSavedRowSortsLast)
{
    TestDb db;
    AgencyBuilder agency(db);
    const qint64 user = db.signInAs(QStringLiteral("оператор"), 0);
    const qint64 w = agency.worker("Иванов Иван Иванович");
    const qint64 other = agency.worker("Петров Пётр Петрович");
    agency.comment(w, QDate::currentDate().addDays(-3), "старый");
    agency.comment(w, QDate::currentDate(), "утренний");
    agency.comment(other, QDate::currentDate(), "чужой");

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
    const qint64 w = AgencyBuilder(db).worker("Иванов Иван Иванович");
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
        EXPECT_TRUE(e.message().contains(QStringLiteral("\U0001F600")) || e.message().contains("U+1F600"))
            << e.message().toStdString();
    }
    EXPECT_EQ(c->text("COMMENT"), QStringLiteral("без даты"));
}

TEST(WorkerSpecialties, SavedWithPlanningWorkerAndUserWithoutClient)
{
    TestDb db;
    db.signInAs(QStringLiteral("planner"), 0);
    AgencyBuilder agency(db);
    const qint64 spec = agency.spec("Грузчик");
    const qint64 client = agency.client("ООО Альфа");
    const qint64 w = agency.worker("Иванов Иван Иванович");
    const qint64 cardWorker = agency.worker("Сидоров Сидор Сидорович");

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
