// The planning worker's editable lists of specialties and comments.
#include "dbtest.h"

#include "workerspecs_grids.h"

#include <QDate>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class PlanningGrids : public DbTest
{
protected:
    void SetUp() override
    {
        // The USERNAME checks in these tests expect this sign-in name to be stamped on saved rows.
        db.signInAs(QStringLiteral("planner"), 0);
        worker = agency.worker("Иванов Иван Иванович");
        // The lambda reads the worker field through this, so it returns the current id; a test
        // swaps in a lambda returning 0 to act as if there were no planning worker.
        db.dm().planningWorkerId = [this] { return worker; };
    }

    // Dates the comment daysAgo days before today (2 gives the day before yesterday) and returns
    // the id from agency.comment, which the delete test later uses to locate the row.
    qint64 addComment(const QString &text, int daysAgo)
    {
        return agency.comment(worker, QDate::currentDate().addDays(-daysAgo), text);
    }

    // Stays 0 until SetUp assigns it.
    qint64 worker = 0;
};

}   // namespace

// A double-click starts a new comment only on an empty list; on a filled one it only saves a row
// that is already being edited.
TEST_F(PlanningGrids, DoubleClickStartsFirstCommentThenSavesIt)
{
    WorkerCommsGrid grid;
    Dataset *c = db.dm().WorkerComms_Q;
    loadWorkerComms(worker);
    // A worker without comments shows the placeholder rather than rows.
    EXPECT_TRUE(grid.isShowingEmptyText());
    EXPECT_EQ(grid.emptyText(), QStringLiteral("<Комментариев нет>"));

    // Without a planning worker nothing happens.
    db.dm().planningWorkerId = [] { return qint64(0); };
    grid.Plan_WorkerComm_ViewDblClick();
    EXPECT_EQ(c->state(), Dataset::Browse);
    db.dm().planningWorkerId = [this] { return worker; };

    // With the worker restored, the same call opens an insert dated today.
    grid.Plan_WorkerComm_ViewDblClick();
    ASSERT_EQ(c->state(), Dataset::Insert);
    EXPECT_EQ(c->value("DATE_COMM").toDate(), QDate::currentDate());
    EXPECT_TRUE(c->text("USERNAME").isEmpty()) << "the user is stamped on saving";
    // Leaving the grid saves the new comment, untouched as it is.
    grid.saveOnExit();
    EXPECT_EQ(c->state(), Dataset::Browse);
    EXPECT_EQ(c->text("USERNAME"), QStringLiteral("planner"));
    // The model now shows the saved row in place of the placeholder.
    EXPECT_EQ(grid.model()->rowCount(), 1);

    // On a filled list a double-click starts nothing ...
    grid.Plan_WorkerComm_ViewDblClick();
    EXPECT_EQ(c->state(), Dataset::Browse);
    EXPECT_EQ(c->rowCount(), 1);
    // ... but saves a row appended by the grid.
    c->append();
    c->setValue("COMMENT", QStringLiteral("надёжный"));
    grid.Plan_WorkerComm_ViewDblClick();
    EXPECT_EQ(c->state(), Dataset::Browse);
    ASSERT_EQ(c->rowCount(), 2);
    // Both comments are of today and may share a save stamp, so their order
    // is not fixed; the cursor must stay on the one just saved.
    EXPECT_EQ(c->text("COMMENT"), QStringLiteral("надёжный"));
}

// Shift+Delete must ask before deleting, and must do nothing on the placeholder or for other key
// combinations.
TEST_F(PlanningGrids, ShiftDeleteAsksAndDeletesOnlyAnExistingComment)
{
    WorkerCommsGrid grid;
    Dataset *c = db.dm().WorkerComms_Q;
    loadWorkerComms(worker);

    // The empty placeholder: no question, nothing deleted.
    grid.Plan_WorkerComm_ViewKeyDown(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(Msg::log().isEmpty());

    addComment(QStringLiteral("первый"), 2);
    const qint64 second = addComment(QStringLiteral("второй"), 1);
    addComment(QStringLiteral("третий"), 0);
    loadWorkerComms(worker);
    ASSERT_EQ(c->rowCount(), 3);
    // The middle comment is current, so a delete in the cases below removes "второй".
    c->locate("ID", second);

    // One key press: the key and modifiers, the answer queued for the confirmation box (-1 queues
    // none), the rows expected afterwards and whether a box must appear.
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        int answer;
        int rowsAfter;
        bool asked;
    };
    const Case cases[] = {
        {Qt::Key_Delete, Qt::NoModifier, -1, 3, false},      // Delete without Shift
        {Qt::Key_Insert, Qt::ShiftModifier, -1, 3, false},   // other keys
        {Qt::Key_Delete, Qt::ShiftModifier, Msg::No, 3, true},
        {Qt::Key_Delete, Qt::ShiftModifier, Msg::Yes, 2, true},
    };
    // The cases share one dataset and run in order; the rows are removed only by the final Yes
    // case, so the cursor is still on "второй" when that case runs.
    for (const Case &k : cases) {
        Msg::clearLog();
        if (k.answer >= 0) { Msg::queueAnswer(k.answer); }
        grid.Plan_WorkerComm_ViewKeyDown(k.key, k.mods);
        EXPECT_EQ(c->rowCount(), k.rowsAfter);
        // ASSERT rather than EXPECT, so first() is never read from an empty log.
        ASSERT_EQ(Msg::log().size(), k.asked ? 1 : 0);
        if (k.asked) {
            EXPECT_EQ(Msg::log().first(),
                      QStringLiteral("Подтвердите удаление|Вы действительно хотите удалить данный комментарий?"));
        }
    }
    // The row is gone from the table itself, not only from the dataset.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from WORKER_COMMENTS where ID = %1").arg(second)).toInt(), 0);
    // With "второй" deleted, "первый" and "третий" remain, so row 1 is the last.
    EXPECT_EQ(c->currentRow(), 1) << "the list re-opens on its last comment";
    EXPECT_EQ(c->text("COMMENT"), QStringLiteral("третий"));
}

TEST_F(PlanningGrids, RefusedSavesShowTheTableBoxAndKeepTheRow)
{
    WorkerCommsGrid comms;
    WorkerSpecsGrid specs;
    QSignalSpy status(&db.dm(), &TDM::statusMessage);
    const QString tableBox = QStringLiteral("Ошибка сохранения|Не заполнены обязательные параметры записи!\n"
                                            "Завершите внесение данных, либо отмените изменения (Esc).");

    Dataset *c = db.dm().WorkerComms_Q;
    loadWorkerComms(worker);
    c->append();
    c->setValue("DATE_COMM", QVariant());
    c->setValue("COMMENT", QStringLiteral("без даты"));
    // With the grids built, a refused post throws AbortAction after showing the table box and one
    // status message; the second file's tests, which build no grid, expect DbError instead.
    EXPECT_THROW(c->post(), AbortAction);
    EXPECT_EQ(c->state(), Dataset::Insert);
    EXPECT_EQ(c->text("COMMENT"), QStringLiteral("без даты"));
    EXPECT_EQ(Msg::log(), QStringList{tableBox});
    EXPECT_EQ(status.size(), 1);
    // Cancel clears the unfinished insert, so the specialty checks start from Browse.
    c->cancel();

    // Specialties: the box unless a before-save step has already told the user.
    Dataset *s = db.dm().WorkerSpecs_Q;
    loadWorkerSpecs(worker);
    // First pass: PostCancel is unset and the box is expected; second pass: it is set and no box
    // appears. In both passes the flag must be cleared afterwards.
    for (bool cancelled : {false, true}) {
        Msg::clearLog();
        db.dm().PostCancel = cancelled;
        s->append();   // no specialty: refused by the server
        EXPECT_THROW(s->post(), AbortAction);
        EXPECT_EQ(s->state(), Dataset::Insert);
        EXPECT_EQ(Msg::log().size(), cancelled ? 0 : 1);
        EXPECT_FALSE(db.dm().PostCancel);
        s->cancel();
    }
}

// Specialty rows show the specialty name and the user, and leave the client cell blank until a
// client is picked.
TEST_F(PlanningGrids, SpecialtiesShowNamesAndAnEmptyClient)
{
    const qint64 spec = agency.spec("Грузчик");
    const qint64 client = agency.client("ООО Альфа");
    // The catalogs are refreshed after the specialty and client are created, and the grid below is
    // built only after that.
    db.dm().RefreshCatalogs();
    WorkerSpecsGrid grid;
    Dataset *s = db.dm().WorkerSpecs_Q;
    loadWorkerSpecs(worker);
    EXPECT_EQ(grid.emptyText(), QStringLiteral("<Специализаций  нет>"));
    grid.Plan_WorkerSpecs_ViewDblClick();
    ASSERT_EQ(s->state(), Dataset::Insert);
    EXPECT_EQ(s->intValue("WORKER_ID"), worker);
    s->setValue("SPEC_ID", spec);
    // The second double-click saves the pending row.
    grid.Plan_WorkerSpecs_ViewDblClick();
    ASSERT_EQ(s->state(), Dataset::Browse);

    DatasetTableModel *m = grid.model();
    QStringList captions;
    for (int col = 0; col < m->columnCount(); ++col) { captions << m->headerData(col, Qt::Horizontal).toString(); }
    const int specCol = m->columnOfField("SPEC_ID");
    const int userCol = m->columnOfField("USERNAME");
    EXPECT_EQ(m->displayString(0, specCol), QStringLiteral("Грузчик"));
    EXPECT_EQ(m->displayString(0, userCol), QStringLiteral("planner"));
    // USERNAME is read-only in the grid, while the specialty stays editable.
    EXPECT_FALSE(m->flags(m->index(0, userCol)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, specCol)) & Qt::ItemIsEditable);
    // The client checks run only when the data module has a clients list.
    if (db.dm().ClientsList_Q) {
        EXPECT_EQ(captions, (QStringList{"Специализация", "Заказчик", "Примечания", "Изменил"}));
        const int clientCol = m->columnOfField("CLIENT_ID");
        EXPECT_TRUE(m->displayString(0, clientCol).isEmpty());
        // Opening the client drop-down opens the clients list.
        grid.Plan_WorkerSpecs_ViewCLIENT_IDPropertiesInitPopup();
        EXPECT_TRUE(db.dm().ClientsList_Q->isOpen());
        s->edit();
        s->setValue("CLIENT_ID", client);
        s->post();
        EXPECT_EQ(m->displayString(0, clientCol), QStringLiteral("Альфа"));
    }
}
