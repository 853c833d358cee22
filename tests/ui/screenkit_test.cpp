// The shared pieces that screens are made of: the editing buttons of a card,
// the grid dialog and the card built from a table of fields.
#include "application.h"
#include "cardfields.h"
#include "datagrid.h"
#include "dbeditors.h"
#include "editbuttons.h"
#include "griddialog.h"
#include "messages.h"
#include "posterrors.h"
#include "uitestdata.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The first line shared by the card's refused-save box. The box goes on after it, so messages are
// matched with startsWith.
const QString RefusedSave = QStringLiteral("Ошибка сохранения|Не заполнены обязательные параметры записи!");

// A card over SPECS with its editing buttons, as the worker and client cards have them.
struct ButtonsCard
{
    // The dataset is taken before any rows exist. Two rows are added, the card's post-error
    // handler is installed, and only then is it opened, so the buttons start on a browsed list of
    // two. The card is shown so that mode's visibility can be tested, and the log is cleared so
    // boxes from setup do not count.
    explicit ButtonsCard(TestDb &db) : ds(specsDataset(db))
    {
        addSpecs(db, {"Грузчик", "Повар"});
        installPostError(ds, PostErrorKind::Card);
        ds->open();
        // mode is a child of card, and the step test expects it visible only while a row is
        // edited.
        mode = new QLabel(QStringLiteral("Режим редактирования"), &card);
        // add and busy are for the add button and for its refusal while a row is edited. remove
        // and removeBeforeFirstEdit are the remove button's two browse captions; the second shows
        // until an edit has ended.
        EditButtons::Texts texts;
        texts.add = QStringLiteral("Новая специализация");
        texts.busy = QStringLiteral("Закончите редактирование текущей специализации");
        texts.remove = QStringLiteral("Удалить");
        texts.removeBeforeFirstEdit = QStringLiteral("Удалить специализацию");
        buttons = new EditButtons(ds, texts, &card, mode);
        auto *bar = new QVBoxLayout(&card);
        for (QPushButton *b : {buttons->addButton(), buttons->editButton(), buttons->removeButton()}) { bar->addWidget(b); }
        bar->addWidget(mode);
        card.show();
        Msg::clearLog();
    }
    QWidget card;
    Dataset *ds;
    QLabel *mode;
    EditButtons *buttons;
};

}   // namespace

TEST(EditButtons, FollowTheDatasetWhoeverStartsOrEndsTheEdit)
{
    TestDb db;
    ButtonsCard c(db);
    struct Step
    {
        const char *what;
        std::function<void()> act;
        const char *edit, *remove;
        int tag;
    };
    // Each step acts, then gives the expected edit and remove captions and the tag carried by both
    // buttons and by editButton's "tag" property: 0 while browsing, 1 while a row is edited or
    // inserted. The captions follow even an edit started or ended directly on the dataset.
    const Step steps[] = {
        {"at first", [] {}, "Редактировать", "Удалить специализацию", 0},
        {"an edit started by another screen", [&] { c.ds->edit(); }, "Сохранить", "Отменить", 1},
        {"the edit dropped", [&] { c.ds->cancel(); }, "Редактировать", "Удалить", 0},
        {"a new row by the button", [&] { c.buttons->addButton()->click(); }, "Сохранить", "Отменить", 1},
        {"the new row dropped by the button", [&] { c.buttons->removeButton()->click(); }, "Редактировать", "Удалить", 0},
        {"the list read again", [&] { c.ds->reopen(); }, "Редактировать", "Удалить", 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        // Steps run in order on one card, and each relies on the state the one before left.
        s.act();
        EXPECT_EQ(c.buttons->editButton()->text(), QString::fromUtf8(s.edit));
        EXPECT_EQ(c.buttons->removeButton()->text(), QString::fromUtf8(s.remove));
        EXPECT_EQ(c.buttons->editTag(), s.tag);
        EXPECT_EQ(c.buttons->removeTag(), s.tag);
        EXPECT_EQ(c.buttons->editButton()->property("tag").toInt(), s.tag);
        EXPECT_EQ(c.mode->isVisible(), s.tag == 1);
    }
    // The new row was dropped, so the two rows from setup remain.
    EXPECT_EQ(c.ds->rowCount(), 2);
}

TEST(EditButtons, RunTheCardsActionsAroundTheStandardSteps)
{
    TestDb db;
    ButtonsCard c(db);
    // The counters record which card actions ran. canEdit reads editable, so permission to edit
    // can be switched during the test.
    int added = 0, editing = 0, saved = 0, removed = 0;
    bool editable = false;
    EditButtons::Actions actions;
    actions.added = [&] { ++added; };
    actions.canEdit = [&] { return editable; };
    actions.editing = [&] { ++editing; };
    actions.saved = [&] { ++saved; };
    actions.remove = [&] { ++removed; };
    c.buttons->setActions(actions);

    // "Редактировать" does nothing while the card says no; "Удалить" is the card's.
    c.buttons->editOrSave();
    EXPECT_EQ(c.ds->state(), Dataset::Browse);
    // With a remove action set, the button calls it instead of deleting, which is why the row
    // count is still 2 below.
    c.buttons->removeOrCancel();
    EXPECT_EQ(removed, 1);
    editable = true;
    c.buttons->editOrSave();
    EXPECT_EQ(c.ds->state(), Dataset::Edit);
    EXPECT_EQ(editing, 1);

    // No new row while one is edited.
    c.buttons->add();
    // The refusal is a plain box under the application title with the busy text.
    EXPECT_EQ(Msg::log(), QStringList{Msg::appTitle() + QStringLiteral("|Закончите редактирование текущей специализации")});
    EXPECT_EQ(c.ds->rowCount(), 2);
    EXPECT_EQ(added, 0);
    // In Edit state the same button cancels the edit.
    c.buttons->removeOrCancel();
    EXPECT_EQ(c.ds->state(), Dataset::Browse);

    // A refused save ends the action: the row stays in editing, nothing after the save runs.
    Msg::clearLog();
    c.buttons->add();
    EXPECT_EQ(added, 1);
    ASSERT_EQ(c.ds->state(), Dataset::Insert);
    // A save refused for the empty name throws out of editOrSave. runGuarded catches it and shows
    // the card box once, and saved never runs.
    EXPECT_FALSE(runGuarded([&] { c.buttons->editOrSave(); }));
    EXPECT_EQ(c.ds->state(), Dataset::Insert);
    ASSERT_EQ(Msg::log().size(), 1);
    EXPECT_TRUE(Msg::log().first().startsWith(RefusedSave)) << Msg::log().first().toStdString();
    EXPECT_EQ(saved, 0);

    c.ds->setValue("NAME", QStringLiteral("Официант"));
    // With a name the save goes through, saved runs, and the list has three rows.
    EXPECT_TRUE(runGuarded([&] { c.buttons->editOrSave(); }));
    EXPECT_EQ(c.ds->state(), Dataset::Browse);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(c.ds->rowCount(), 3);
}

namespace {

// A grid dialog over SPECS, with or without the Shift+Delete question.
class SpecsDialog : public GridDialog
{
public:
    // The grid shows NAME and keeps ID as a hidden column. The delete question is set only on
    // request, which the Shift+Delete test relies on.
    SpecsDialog(Dataset *ds, bool askBeforeDelete) : GridDialog(ds, nullptr)
    {
        auto *lay = new QVBoxLayout(this);
        ColumnDesc id = ColumnDesc::text(QString(), QStringLiteral("ID"));
        id.hidden = true;
        lay->addWidget(makeGrid({ColumnDesc::text(QStringLiteral("Название"), QStringLiteral("NAME")), id},
                                QStringLiteral("Специализации"), QStringLiteral("<Пусто>")));
        if (askBeforeDelete) {
            setDeleteQuestion(QStringLiteral("Подтвердите удаление"), QStringLiteral("Удалить специализацию?"));
        }
    }
    int closings = 0;

protected:
    // Counts calls to closing(). The tests expect one for a close and none for a refused one.
    void closing() override { ++closings; }
};

struct GridDialogTest : ::testing::Test
{
    // db is declared before ds, so the database exists when SetUp takes the dataset from it; each
    // test gets its own TestDb.
    void SetUp() override
    {
        Msg::clearLog();
        ds = specsDataset(db);
        installPostError(ds, PostErrorKind::Table);
    }
    // Counts rows with a database query rather than the dataset's list.
    int stored() { return db.scalar(QStringLiteral("select count(*) from SPECS")).toInt(); }
    TestDb db;
    Dataset *ds = nullptr;
};

}   // namespace

TEST_F(GridDialogTest, ClosingSavesWhatIsOpenAndStaysOpenWhenTheSaveIsRefused)
{
    addSpecs(db, {"Грузчик"});
    struct Case
    {
        const char *what;
        std::function<void()> type;
        bool closes;
        int stored;
    };
    // Stored rows build up across cases. The first saves Повар beside Грузчик, giving 2. The
    // second drops an untouched row, still 2. The third sets only the rate, so the save is refused
    // and the count stays 2.
    const Case cases[] = {
        {"a typed new row is saved and committed", [&] { ds->setValue("NAME", QStringLiteral("Повар")); }, true, 2},
        {"an untouched new row is dropped", [] {}, true, 2},
        {"a new row without its name is refused", [&] { ds->setValue("WORKER_TAX_DEF", QVariant::fromValue(Money::fromInt(5))); },
         false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The dataset is closed, any open transaction is committed and the list is opened again,
        // so each case starts by browsing the stored rows.
        ds->close();
        db.dm().CatalogTr->commitIfActive();
        ds->open();
        SpecsDialog dlg(ds, false);
        dlg.show();
        dlg.grid()->view()->setFocus();
        ds->append();
        c.type();
        // accept() first deals with the row being typed. The dialog closes only if that row is
        // saved or was untouched and dropped.
        dlg.accept();
        EXPECT_EQ(dlg.isVisible(), !c.closes);
        EXPECT_EQ(dlg.closings, c.closes ? 1 : 0);
        EXPECT_EQ(ds->isEditing(), !c.closes);
        EXPECT_EQ(stored(), c.stored);
        if (!c.closes) {
            // Escape drops the row; only the next one closes the dialog.
            QTest::keyClick(&dlg, Qt::Key_Escape);
            EXPECT_EQ(ds->state(), Dataset::Browse);
            EXPECT_TRUE(dlg.isVisible());
            QTest::keyClick(&dlg, Qt::Key_Escape);
            EXPECT_FALSE(dlg.isVisible());
        }
    }
}

TEST_F(GridDialogTest, ShiftDeleteRemovesTheRowOnlyAfterItsQuestion)
{
    addSpecs(db, {"Грузчик", "Повар", "Официант"});
    struct Case
    {
        const char *what;
        bool asks;
        int answer;
        int rows;
    };
    // answer is queued only when a question is set, so a case with no question takes nothing from
    // the queue.
    const Case cases[] = {
        {"no question set: nothing", false, 0, 3},
        {"answered No: kept", true, Msg::No, 3},
        {"answered Yes: removed", true, Msg::Yes, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reopens the list and clears the log, so the row count and whether the question
        // appeared belong to this case alone.
        ds->reopen();
        Msg::clearLog();
        SpecsDialog dlg(ds, c.asks);
        dlg.show();
        if (c.asks) { Msg::queueAnswer(c.answer); }
        // Shift+Delete is sent to the grid view itself.
        QTest::keyClick(dlg.grid()->view(), Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(Msg::log().contains(QStringLiteral("Подтвердите удаление|Удалить специализацию?")), c.asks);
        EXPECT_EQ(ds->rowCount(), c.rows);
        QTest::keyClick(dlg.grid()->view(), Qt::Key_Delete);
        EXPECT_EQ(ds->rowCount(), c.rows) << "Delete without Shift does nothing";
        // reject closes the dialog before the next case builds a new one on the same dataset.
        dlg.reject();
    }
}

TEST_F(GridDialogTest, ADoubleClickStartsTheFirstRowAndSavesTheOneBeingTyped)
{
    ds->open();
    SpecsDialog dlg(ds, false);
    dlg.show();
    // On an empty list the call starts a new row.
    dlg.saveOrStartRow();
    ASSERT_EQ(ds->state(), Dataset::Insert);
    dlg.saveOrStartRow();   // refused: no name yet
    EXPECT_EQ(ds->state(), Dataset::Insert);
    // The refusal shows exactly one box.
    EXPECT_EQ(Msg::log().size(), 1);
    ds->setValue("NAME", QStringLiteral("Повар"));
    dlg.saveOrStartRow();
    EXPECT_EQ(ds->state(), Dataset::Browse);
    dlg.saveOrStartRow();   // the list has a row now: nothing
    EXPECT_EQ(ds->state(), Dataset::Browse);
    EXPECT_EQ(ds->rowCount(), 1);
    // accept saves the list, and the row is then counted in the database.
    dlg.accept();
    EXPECT_EQ(stored(), 1);
}

TEST(CardFields, BuildTheCardFromItsTable)
{
    TestDb db;
    addSpecs(db, {"Грузчик"});
    Dataset *ds = specsDataset(db);
    ds->open();
    QWidget card;
    DbLineEdit *name = nullptr, *rate = nullptr;
    DbLabel *id = nullptr;
    DbCheckBox *old = nullptr;
    DbMemo *note = nullptr;
    using F = CardField;
    // Each entry gives the group later placed by place(), a caption number (0 for none), the
    // caption, the field, the editor kind, the pointer to fill, the object name, then grid row,
    // column and span, caption placement and, last, a size. As checked below, the size is
    // maxLength for the line edit and height for the memo.
    CardFields fields(ds, &card,
                      {
                          {0, 1, "Название:", "NAME", F::Text, name, "Name_Edt", 0, 1, 3, F::Beside, nullptr, 20},
                          {0, 0, "Ставка", "WORKER_TAX_DEF", F::Text, rate, "Rate_Edt", 1, 1, 1, F::None},
                          {0, 0, "Код:", "ID", F::Value, id, "Id_Lbl", 1, 1},
                          {0, 2, "Скрыта", "ISOLD", F::Check, old, "Old_Chk", 2, 0, 2},
                          {1, 3, "Примечание:", "NAME", F::Memo, note, "Note_Mem", 1, 0, 2, F::Above, nullptr, 50},
                      });
    auto *top = new QGridLayout;
    auto *bottom = new QGridLayout;
    auto *lay = new QVBoxLayout(&card);
    lay->addLayout(top);
    lay->addLayout(bottom);
    fields.place(0, top);
    fields.place(1, bottom);
    fields.chainTabOrder();

    // CardFields fills each pointer with the editor it creates.
    ASSERT_TRUE(name && rate && id && old && note);
    EXPECT_EQ(name->objectName(), "Name_Edt");
    EXPECT_EQ(name->maxLength(), 20);
    EXPECT_EQ(name->text(), "Грузчик");
    // A numbered caption beside its editor names the field in messages.
    auto *nameCaption = qobject_cast<QLabel *>(top->itemAtPosition(0, 0)->widget());
    ASSERT_TRUE(nameCaption);
    // A numbered caption gets "N. " before its text and becomes the editor's buddy.
    EXPECT_EQ(nameCaption->text(), "1. Название:");
    EXPECT_EQ(nameCaption->buddy(), name);
    EXPECT_EQ(top->itemAtPosition(0, 3)->widget(), name) << "spans three columns";
    // Without a label the caption is only the editor's name for assistive tools.
    EXPECT_EQ(rate->accessibleName(), "Ставка");
    // A field with no label keeps its field name as display label.
    EXPECT_EQ(ds->displayLabel("WORKER_TAX_DEF"), "WORKER_TAX_DEF");
    // Two rows of one cell stand side by side in it.
    QLayout *shared = top->itemAtPosition(1, 1)->layout();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->indexOf(rate), 0);
    EXPECT_EQ(shared->indexOf(id), 1);
    EXPECT_EQ(old->text(), "2. Скрыта");
    // A caption above spans the editor's columns.
    auto *noteCaption = qobject_cast<QLabel *>(bottom->itemAtPosition(0, 1)->widget());
    ASSERT_TRUE(noteCaption);
    EXPECT_EQ(noteCaption->text(), "3. Примечание:");
    EXPECT_EQ(bottom->itemAtPosition(1, 0)->widget(), note);
    EXPECT_EQ(note->height(), 50);
    // NAME has two captions, and its display label comes from the last one, numbered and without
    // the colon.
    EXPECT_EQ(ds->displayLabel("NAME"), "3. Примечание") << "named after the last caption of the column";

    // Tab walks the editors in the order of the table; a value label is not one of them.
    const QList<QWidget *> order{name, rate, old, note};
    // A value label takes no focus, so editors() and the Tab chain both skip Код.
    EXPECT_EQ(fields.editors(), order);
    for (int i = 1; i < order.size(); ++i) {
        QWidget *next = order.at(i - 1)->nextInFocusChain();
        // Captions and other widgets without focus are stepped over.
        while (next->focusPolicy() == Qt::NoFocus) { next = next->nextInFocusChain(); }
        EXPECT_EQ(next, order.at(i)) << i;
    }
}
