// The worker register tab: list, card editing, dismissal and the card's keys.
#include "workerspage_support.h"

#include "application.h"
#include "datagrid.h"
#include "dbeditors.h"
#include "uiflow.h"
#include "workercard.h"
#include "workerdocspanel.h"
#include "workerspecslist.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

namespace {

// Adds to the fixture one check for each of the page's two states. Both the buttons' texts and
// their tags are checked, along with the edit-mode label.
class WorkersPageTest : public WorkersPageFixture
{
protected:
    // Asks the tab widget whether the documents tab is enabled, not the tab's page widget.
    bool docsEnabled() const { return page->WorkerPages->isTabEnabled(page->WorkerPages->indexOf(page->WorkerDocs_tab)); }
    // Browsing means both button tags are 0 and the edit-mode label is hidden; expectEditing
    // checks the opposite, tags 1 and the label shown.
    void expectBrowsing()
    {
        EXPECT_EQ(page->WorkerEdit_btn->text(), QStringLiteral("Редактировать"));
        EXPECT_EQ(page->WorkerFree_btn->text(), QStringLiteral("Уволить"));
        EXPECT_EQ(page->editTag(), 0);
        EXPECT_EQ(page->freeTag(), 0);
        EXPECT_FALSE(page->WorkerEditMode_lbl->isVisible());
    }
    void expectEditing()
    {
        EXPECT_EQ(page->WorkerEdit_btn->text(), QStringLiteral("Сохранить"));
        EXPECT_EQ(page->WorkerFree_btn->text(), QStringLiteral("Отменить"));
        EXPECT_EQ(page->editTag(), 1);
        EXPECT_EQ(page->freeTag(), 1);
        EXPECT_TRUE(page->WorkerEditMode_lbl->isVisible());
    }
};

// The register number is zero-padded to five digits: 7 becomes "00007" and 1234 becomes "01234".
// Longer numbers are shown in full, so 123456 stays "123456", and a null value is shown as an
// empty string.
TEST(WorkersListNumber, FiveDigitDisplay)
{
    const struct
    {
        QVariant id;
        const char *shown;
    } cases[] = {
        {7, "00007"}, {12, "00012"}, {123, "00123"}, {1234, "01234"}, {12345, "12345"}, {123456, "123456"}, {QVariant(), ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WorkersPage::Workers_LeftListViewUCHNUMGetDisplayText(c.id), QString::fromUtf8(c.shown))
            << c.id.toString().toStdString();
    }
}

// Checks that a dismissed worker (ISOLD = 1) is left out of the list and that Е, Ё and Ж sort in
// alphabet order. By plain code points Ё (U+0401) would sort before А (U+0410), so Ёлкин would
// come first. The ID is changed to 7 to check the padded number "00007".
TEST_F(WorkersPageTest, ListShowsActiveWorkersByShortNameInRussianOrder)
{
    const qint64 zh = addWorker(QStringLiteral("Жуков Олег"));
    const qint64 yo = addWorker(QStringLiteral("Ёлкин Иван"));
    const qint64 ye = addWorker(QStringLiteral("Еремин Павел"));
    const qint64 a = addWorker(QStringLiteral("Абрамов Лев"));
    const qint64 gone = addWorker(QStringLiteral("Бобров Ян"));
    db.exec(QStringLiteral("update WORKERS set ISOLD = 1 where ID = %1").arg(gone));
    // Both updates run before the page opens, so the list is first read with the dismissed flag
    // set and with the new ID.
    db.exec(QStringLiteral("update WORKERS set ID = 7 where ID = %1").arg(a));
    openPage();

    EXPECT_EQ(listIds(), (QList<qint64>{7, ye, yo, zh}));
    DatasetTableModel *m = page->Workers_LeftList->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Уч. ном."));
    EXPECT_EQ(m->displayString(0, 0), QStringLiteral("00007"));
    EXPECT_EQ(m->displayString(0, m->columnOfField(QStringLiteral("FIO_SHORT"))), QStringLiteral("Абрамов Л."));
    EXPECT_GE(page->Workers_LeftList->parentWidget()->minimumWidth(), 194);
    EXPECT_EQ(page->Workers_LeftList->emptyText(), QStringLiteral("<Нет сотрудников>"));
    EXPECT_EQ(page->Card->UchNum->text(), QStringLiteral("00007"));
}

// Hiding the tab stores the current worker's ID in rememberedWorker. The cursor is then moved to
// the first row, so the check that showing the tab again lands on b proves the ID was used.
TEST_F(WorkersPageTest, RememberedWorkerIsShownWhenTheTabOpensAgain)
{
    addWorker(QStringLiteral("Анов А"));
    const qint64 b = addWorker(QStringLiteral("Бенов Б"));
    openPage();
    EXPECT_EQ(currentId(), listIds().first());
    ds()->locate(QStringLiteral("ID"), b);
    page->WorkersTabHide();
    EXPECT_EQ(page->rememberedWorker, b);
    ds()->first();
    page->WorkersTabShow();
    EXPECT_EQ(currentId(), b);
}

// Hiding and showing the tab keeps an edit or a new record in progress, with what was typed. Only
// a different rememberedWorker, set while the tab is hidden, saves the edit and moves on.
TEST_F(WorkersPageTest, LeavingTheTabWhileEditingKeepsTheInput)
{
    const qint64 a = addWorker(QStringLiteral("Анов А"));
    const qint64 b = addWorker(QStringLiteral("Бенов Б"));
    openPage();

    // An edit and a new worker survive a visit to another tab.
    page->WorkerEdit_btnClick();
    ds()->setValue(QStringLiteral("PHONE1"), QStringLiteral("301"));
    page->WorkersTabHide();
    page->WorkersTabShow();
    EXPECT_EQ(ds()->state(), Dataset::Edit);
    EXPECT_EQ(currentId(), a);
    EXPECT_EQ(ds()->text(QStringLiteral("PHONE1")), QStringLiteral("301"));
    expectEditing();
    // runGuarded is expected to be true for an accepted save; the refused-save test expects false
    // from it.
    ASSERT_TRUE(runGuarded([&] { page->WorkerEdit_btnClick(); }));
    EXPECT_EQ(db.scalar(QStringLiteral("select PHONE1 from WORKERS where ID = %1").arg(a)).toString(), QStringLiteral("301"));
    expectBrowsing();

    page->WorkerAdd_btnClick();
    ds()->setValue(QStringLiteral("FIO"), QStringLiteral("Венов Вадим"));
    page->WorkersTabHide();
    page->WorkersTabShow();
    EXPECT_EQ(ds()->state(), Dataset::Insert);
    EXPECT_EQ(ds()->text(QStringLiteral("FIO")), QStringLiteral("Венов Вадим"));
    expectEditing();
    page->WorkerFree_btnClick();
    expectBrowsing();

    // Another screen asks for another worker: the edit is saved first, as when moving in the list.
    ds()->locate(QStringLiteral("ID"), a);
    page->WorkerEdit_btnClick();
    ds()->setValue(QStringLiteral("PHONE1"), QStringLiteral("302"));
    page->WorkersTabHide();
    // Setting rememberedWorker while the tab is hidden stands for another screen asking for worker
    // b. On showing, the pending edit of a must be saved before the cursor moves.
    page->rememberedWorker = b;
    page->WorkersTabShow();
    EXPECT_EQ(ds()->state(), Dataset::Browse);
    EXPECT_EQ(currentId(), b);
    EXPECT_EQ(db.scalar(QStringLiteral("select PHONE1 from WORKERS where ID = %1").arg(a)).toString(), QStringLiteral("302"));
    expectBrowsing();
}

// A new record gets the defaults, and focus goes to the name field. The documents tab stays
// disabled until the record is saved, and a second add is refused while the first is unsaved.
TEST_F(WorkersPageTest, NewWorkerStartsWithDefaultsAndTakesItsSortedPlaceWhenSaved)
{
    addWorker(QStringLiteral("Антонов Антон"));
    addWorker(QStringLiteral("Яковлев Яков"));
    openPage();
    // The window is made active so that the focus the page sets can be checked with hasFocus.
    QApplication::setActiveWindow(page.get());
    EXPECT_EQ(page->WorkerFree_btn->text(), QStringLiteral("Уволить сотрудкина"));

    page->WorkerAdd_btnClick();
    ASSERT_EQ(ds()->state(), Dataset::Insert);
    EXPECT_EQ(ds()->value(QStringLiteral("EMPLOYEDDATE")).toDate(), QDate::currentDate());
    EXPECT_EQ(ds()->intValue(QStringLiteral("WROST")), 170);
    EXPECT_EQ(ds()->intValue(QStringLiteral("WSIZE")), 48);
    EXPECT_EQ(ds()->intValue(QStringLiteral("WSTATUS_ID")), 4001);
    EXPECT_EQ(ds()->intValue(QStringLiteral("HAVELKM")), 0);
    // isNull is checked on its own, so that a null HAVELKM is not mistaken for the 0 the test
    // expects.
    EXPECT_FALSE(ds()->isNull(QStringLiteral("HAVELKM")));
    EXPECT_TRUE(page->Card->WorkerFIO_Edt->hasFocus());
    EXPECT_FALSE(docsEnabled());
    expectEditing();

    // A second "Новый сотрудник" during the edit is refused.
    page->WorkerAdd_btnClick();
    EXPECT_TRUE(Boxes::shown(QStringLiteral("Закончите редактирование текущего работника")));
    EXPECT_EQ(ds()->state(), Dataset::Insert);

    ds()->setValue(QStringLiteral("FIO"), QStringLiteral("Миронов Марк Маркович"));
    ds()->setValue(QStringLiteral("FIO_SHORT"), QStringLiteral("Миронов М.М."));
    ASSERT_TRUE(runGuarded([&] { page->WorkerEdit_btnClick(); }));

    // The ID is assigned on saving, so the record is found by its short name. It should then be at
    // index 1, between Антонов and Яковлев.
    const qint64 id = db.scalar(QStringLiteral("select ID from WORKERS where FIO_SHORT = 'Миронов М.М.'")).toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(ds()->state(), Dataset::Browse);
    EXPECT_EQ(currentId(), id);
    EXPECT_EQ(listIds().indexOf(id), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select WROST from WORKERS where ID = %1").arg(id)).toInt(), 170);
    EXPECT_EQ(db.scalar(QStringLiteral("select HAVELKM from WORKERS where ID = %1").arg(id)).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select EMPLOYEDDATE from WORKERS where ID = %1").arg(id)).toDate(), QDate::currentDate());
    EXPECT_TRUE(docsEnabled());
    expectBrowsing();
}

// Cancelling a new record discards it: nothing reaches the table, the list keeps its three rows,
// and the cursor goes back to b, the worker current before the add.
TEST_F(WorkersPageTest, CancellingANewWorkerReturnsToThePreviousOne)
{
    addWorker(QStringLiteral("Антонов Антон"));
    const qint64 b = addWorker(QStringLiteral("Борисов Борис"));
    addWorker(QStringLiteral("Власов Влас"));
    openPage();
    ds()->locate(QStringLiteral("ID"), b);

    page->WorkerAdd_btnClick();
    ds()->setValue(QStringLiteral("FIO"), QStringLiteral("Новиков"));
    page->WorkerFree_btnClick();

    EXPECT_EQ(ds()->state(), Dataset::Browse);
    EXPECT_EQ(currentId(), b);
    EXPECT_EQ(listIds().size(), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from WORKERS")).toInt(), 3);
    EXPECT_TRUE(docsEnabled());
    expectBrowsing();
}

TEST_F(WorkersPageTest, EditSaveAndCancelKeepTheCursorOnTheWorker)
{
    const qint64 a = addWorker(QStringLiteral("Антонов Антон"));
    addWorker(QStringLiteral("Борисов Борис"));
    openPage();
    ASSERT_EQ(currentId(), a);

    // Typing while only viewing changes nothing.
    QTest::keyClicks(page->Card->WorkerPhone1_Edt, QStringLiteral("123"));
    EXPECT_TRUE(ds()->isNull(QStringLiteral("PHONE1")));

    page->WorkerEdit_btnClick();
    expectEditing();
    ds()->setValue(QStringLiteral("FIO_SHORT"), QStringLiteral("Ясенев А."));
    ds()->setValue(QStringLiteral("PHONE1"), QStringLiteral("555"));
    // Cancelling brings back the stored short name, even though a new short name was set.
    page->WorkerFree_btnClick();
    EXPECT_EQ(currentId(), a);
    EXPECT_EQ(ds()->text(QStringLiteral("FIO_SHORT")), QStringLiteral("Антонов А."));
    expectBrowsing();

    page->WorkerEdit_btnClick();
    ds()->setValue(QStringLiteral("FIO_SHORT"), QStringLiteral("Ясенев А."));
    // After it is saved as "Ясенев А.", the worker sorts after Борисов, so it becomes the last ID
    // of the list.
    page->WorkerEdit_btnClick();
    EXPECT_EQ(currentId(), a);
    EXPECT_EQ(listIds().last(), a);
    EXPECT_EQ(db.scalar(QStringLiteral("select FIO_SHORT from WORKERS where ID = %1").arg(a)).toString(),
              QStringLiteral("Ясенев А."));
    expectBrowsing();
}

// Changing the current row during an edit saves the edit before the cursor moves. An edit with no
// changes is dropped without being written.
TEST_F(WorkersPageTest, MovingToAnotherWorkerWhileEditingSavesFirst)
{
    const qint64 a = addWorker(QStringLiteral("Антонов Антон"));
    const qint64 b = addWorker(QStringLiteral("Борисов Борис"));
    openPage();

    page->WorkerEdit_btnClick();
    ds()->setValue(QStringLiteral("PHONE1"), QStringLiteral("+7 900"));
    ds()->setCurrentRow(listIds().indexOf(b));
    EXPECT_EQ(ds()->state(), Dataset::Browse);
    EXPECT_EQ(currentId(), b);
    EXPECT_EQ(db.scalar(QStringLiteral("select PHONE1 from WORKERS where ID = %1").arg(a)).toString(), QStringLiteral("+7 900"));
    expectBrowsing();

    // An edit in which nothing changed is dropped.
    page->WorkerEdit_btnClick();
    ds()->setCurrentRow(listIds().indexOf(a));
    EXPECT_EQ(ds()->state(), Dataset::Browse);
    EXPECT_EQ(currentId(), a);
    expectBrowsing();
}

// The page follows the chosen worker, not the row number, when a save reorders the list. With
// [a,b,c], row 1 is b; once a is saved as "Ясенев А." the list becomes [b,c,a], where row 1 would
// be c, but the cursor must land on b.
TEST_F(WorkersPageTest, MovingAwayFromAWorkerWhoseSaveReordersTheListLandsOnTheChosenWorker)
{
    const qint64 a = addWorker(QStringLiteral("Антонов Антон"));
    const qint64 b = addWorker(QStringLiteral("Борисов Борис"));
    const qint64 c = addWorker(QStringLiteral("Власов Влас"));
    openPage();
    ASSERT_EQ(currentId(), a);

    // The new short name sorts the edited worker last; the row asked for is still Борисов.
    page->WorkerEdit_btnClick();
    ds()->setValue(QStringLiteral("FIO_SHORT"), QStringLiteral("Ясенев А."));
    ds()->setCurrentRow(listIds().indexOf(b));
    EXPECT_EQ(ds()->state(), Dataset::Browse);
    EXPECT_EQ(listIds(), (QList<qint64>{b, c, a}));
    EXPECT_EQ(currentId(), b);
    EXPECT_EQ(page->Card->WorkerFIO_Edt->text(), QStringLiteral("Борисов Борис"));
    expectBrowsing();

    // The same through the list itself.
    page->WorkerEdit_btnClick();
    // b sits at row 0 of [b,c,a]; as "Юрьев Б." it sorts between Власов and Ясенев, giving
    // [c,b,a]. Row 1 of the old list was c, which ends up at row 0.
    ds()->setValue(QStringLiteral("FIO_SHORT"), QStringLiteral("Юрьев Б."));
    QTableView *view = page->Workers_LeftList->view();
    view->setCurrentIndex(view->model()->index(1, 2));
    EXPECT_EQ(listIds(), (QList<qint64>{c, b, a}));
    EXPECT_EQ(currentId(), c);
    EXPECT_EQ(view->currentIndex().row(), 0);

    // And by a click on the row.
    page->WorkerEdit_btnClick();
    // c sits at row 0 of [c,b,a]; as "Яшин В." it sorts last, giving [b,a,c]. Clicking old row 1
    // picks b, which ends up at row 0.
    ds()->setValue(QStringLiteral("FIO_SHORT"), QStringLiteral("Яшин В."));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 2)).center());
    // Lets any handling queued by the click finish before the list is read.
    QApplication::processEvents();
    EXPECT_EQ(listIds(), (QList<qint64>{b, a, c}));
    EXPECT_EQ(currentId(), b);
    EXPECT_EQ(view->currentIndex().row(), 0);
}

// A new record with no FIO is refused. It stays in Insert mode with its input kept, a box is
// shown, and one status message names the missing field. No document can be added while the record
// is unsaved, and filling in the FIO lets the next save through.
TEST_F(WorkersPageTest, RefusedSaveKeepsTheInputAndReportsTheServerText)
{
    addWorker(QStringLiteral("Антонов Антон"));
    openPage();
    QStringList status;
    // Collects every status message TDM sends during the test; exactly one is expected from the
    // refused save.
    QObject::connect(DM, &TDM::statusMessage, [&](const QString &t) { status << t; });

    page->WorkerAdd_btnClick();
    ds()->setValue(QStringLiteral("FIO_SHORT"), QStringLiteral("Безымянный"));
    ds()->setValue(QStringLiteral("PHONE1"), QStringLiteral("111"));
    EXPECT_FALSE(runGuarded([&] { page->WorkerEdit_btnClick(); }));

    EXPECT_EQ(ds()->state(), Dataset::Insert);
    EXPECT_EQ(ds()->text(QStringLiteral("FIO_SHORT")), QStringLiteral("Безымянный"));
    EXPECT_EQ(ds()->text(QStringLiteral("PHONE1")), QStringLiteral("111"));
    EXPECT_TRUE(Boxes::shown(QStringLiteral("Ошибка сохранения|Не заполнены обязательные параметры записи!")));
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status.first().contains(QStringLiteral("FIO"))) << status.first().toStdString();
    expectEditing();
    // Still a new worker, not saved: no documents page, even after more typing.
    ds()->setValue(QStringLiteral("PHONE2"), QStringLiteral("222"));
    EXPECT_FALSE(page->WorkerPages->isTabEnabled(page->WorkerPages->indexOf(page->WorkerDocs_tab)));
    Msg::queueFile(jpeg(QStringLiteral("scan.jpg"), 40, 60, Qt::gray));
    page->Docs->WorkerAddDoc_btnClick();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from DOCUMENTS")).toInt(), 0);

    // Completing the card saves it.
    ds()->setValue(QStringLiteral("FIO"), QStringLiteral("Безымянный Петр"));
    EXPECT_TRUE(runGuarded([&] { page->WorkerEdit_btnClick(); }));
    // Two rows: the worker from the set-up plus the one just saved.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from WORKERS")).toInt(), 2);
}

// If the save started by moving in the list is refused, the list's current row goes back to row 1,
// where b still sits, and the edit stays open.
TEST_F(WorkersPageTest, RefusedSaveWhenMovingInTheListKeepsTheRowAndTheCursor)
{
    addWorker(QStringLiteral("Антонов Антон"));
    const qint64 b = addWorker(QStringLiteral("Борисов Борис"));
    openPage();
    ds()->locate(QStringLiteral("ID"), b);
    page->WorkerEdit_btnClick();
    ds()->setValue(QStringLiteral("FIO"), QVariant());
    ds()->setValue(QStringLiteral("PHONE1"), QStringLiteral("404"));

    QTableView *view = page->Workers_LeftList->view();
    view->setCurrentIndex(view->model()->index(0, 2));
    QApplication::processEvents();
    EXPECT_TRUE(Boxes::shown(QStringLiteral("Ошибка сохранения|Не заполнены обязательные параметры записи!")));
    EXPECT_EQ(ds()->state(), Dataset::Edit);
    EXPECT_EQ(currentId(), b);
    EXPECT_EQ(ds()->text(QStringLiteral("PHONE1")), QStringLiteral("404"));
    EXPECT_EQ(view->currentIndex().row(), 1);
    expectEditing();
}

// Typing a character the field cannot take shows a box naming that character. The field keeps what
// it had before, the other edits survive, and the record can still be saved.
TEST_F(WorkersPageTest, TextOutsideTheCodePageIsRefusedAndNothingElseIsLost)
{
    addWorker(QStringLiteral("Антонов Антон"));
    openPage();
    page->WorkerEdit_btnClick();
    ds()->setValue(QStringLiteral("PHONE1"), QStringLiteral("222"));
    UiFlow::type(page->Card->WorkerFactAdres_Edt, QStringLiteral("Тверская"));
    UiFlow::type(page->Card->WorkerFactAdres_Edt, QStringLiteral("漢"));

    EXPECT_TRUE(Boxes::shown(QStringLiteral("漢")));
    EXPECT_EQ(ds()->state(), Dataset::Edit);
    EXPECT_EQ(ds()->text(QStringLiteral("FACT_ADRES")), QStringLiteral("Тверская"));
    EXPECT_EQ(ds()->text(QStringLiteral("PHONE1")), QStringLiteral("222"));
    EXPECT_TRUE(runGuarded([&] { page->WorkerEdit_btnClick(); }));
    EXPECT_EQ(db.scalar(QStringLiteral("select FACT_ADRES from WORKERS")).toString(), QStringLiteral("Тверская"));
}

// The first sign-in is refused with a rights box, before any question is asked. The second gets
// the question: "No" leaves the worker listed, while "Yes", even from the documents page,
// dismisses him. It also changes his status and empties the only-worker list.
TEST_F(WorkersPageTest, DismissalFollowsRightsAndTheQuestion)
{
    const qint64 a = addWorker(QStringLiteral("Антонов Антон"));
    openPage();
    const QString question = QStringLiteral("Подтвердите увольнение|Вы действительно хотите уволить данного сотрудника?");

    db.signInAs(QStringLiteral("manager"), 3);
    page->WorkerFree_btnClick();
    EXPECT_TRUE(Boxes::shown(QStringLiteral("У Вас нет прав удаления сотрудников!")));
    EXPECT_FALSE(Boxes::shown(question));
    EXPECT_EQ(listIds(), QList<qint64>{a});

    db.signInAs(QStringLiteral("head"), 2);
    Msg::queueAnswer(Msg::No);
    page->WorkerFree_btnClick();
    EXPECT_TRUE(Boxes::shown(question));
    EXPECT_EQ(listIds(), QList<qint64>{a});
    EXPECT_EQ(db.scalar(QStringLiteral("select ISOLD from WORKERS")).toInt(), 0);

    // Dismissed from the documents page: the card page comes back, the documents page is closed.
    page->WorkerPages->setCurrentWidget(page->WorkerDocs_tab);
    Msg::queueAnswer(Msg::Yes);
    page->WorkerFree_btnClick();
    EXPECT_EQ(page->WorkerPages->currentWidget(), page->WorkerBase_tab);
    EXPECT_EQ(db.scalar(QStringLiteral("select ISOLD from WORKERS")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select WSTATUS_ID from WORKERS")).toInt(), 4004);
    // After the last worker is dismissed, the dataset is still open, just empty; the list shows
    // its empty text and the documents tab is disabled.
    EXPECT_TRUE(ds()->isOpen());
    EXPECT_TRUE(ds()->isEmpty());
    EXPECT_TRUE(page->Workers_LeftList->isShowingEmptyText());
    EXPECT_FALSE(docsEnabled());
}

// After b is dismissed, the cursor goes to the first row, a, not to c, the row that followed b.
TEST_F(WorkersPageTest, DismissedWorkerLeavesTheListAndTheCursorGoesToTheFirstRow)
{
    const qint64 a = addWorker(QStringLiteral("Антонов Антон"));
    const qint64 b = addWorker(QStringLiteral("Борисов Борис"));
    const qint64 c = addWorker(QStringLiteral("Власов Влас"));
    openPage();
    ds()->locate(QStringLiteral("ID"), b);
    Msg::queueAnswer(Msg::Yes);
    page->WorkerFree_btnClick();
    EXPECT_EQ(listIds(), (QList<qint64>{a, c}));
    EXPECT_EQ(currentId(), a);
}

// The short name is proposed only in editing mode and only into an empty field. It is built from
// the FIO, "Иванов Иван Иванович" giving "Иванов И.И.". A typed short name is kept, and with no
// FIO nothing is proposed.
TEST_F(WorkersPageTest, ShortNameIsProposedOnlyWhileEditingAndNeverOverwritten)
{
    const qint64 id = addWorker(QStringLiteral("Иванов Иван Иванович"));
    openPage();
    db.exec(QStringLiteral("update WORKERS set FIO_SHORT = '' where ID = %1").arg(id));
    // The tab is shown again so that the dataset reads the short name just blanked in the table,
    // which the assert confirms.
    page->WorkersTabShow();
    ASSERT_TRUE(ds()->text(QStringLiteral("FIO_SHORT")).isEmpty());

    page->WorkerShortName_EdtEnter();
    EXPECT_TRUE(ds()->text(QStringLiteral("FIO_SHORT")).isEmpty());

    page->WorkerEdit_btnClick();
    // Entering the field (focus) proposes the short form.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(page->Card->WorkerShortName_Edt, &in);
    EXPECT_EQ(ds()->text(QStringLiteral("FIO_SHORT")), QStringLiteral("Иванов И.И."));
    EXPECT_EQ(page->Card->WorkerShortName_Edt->text(), QStringLiteral("Иванов И.И."));

    ds()->setValue(QStringLiteral("FIO_SHORT"), QStringLiteral("Ваня"));
    page->WorkerShortName_EdtEnter();
    EXPECT_EQ(ds()->text(QStringLiteral("FIO_SHORT")), QStringLiteral("Ваня"));

    ds()->setValue(QStringLiteral("FIO_SHORT"), QVariant());
    ds()->setValue(QStringLiteral("FIO"), QVariant());
    page->WorkerShortName_EdtEnter();
    EXPECT_TRUE(ds()->text(QStringLiteral("FIO_SHORT")).isEmpty());
}

// Return moves focus to the next card field and Shift+Return to the previous one. Leaving the name
// field this way proposes the short name, which is then saved with the record.
TEST_F(WorkersPageTest, EnterWalksTheCardAndProposesTheShortName)
{
    addWorker(QStringLiteral("Антонов Антон"));
    openPage();
    QApplication::setActiveWindow(page.get());
    page->WorkerAdd_btnClick();
    ASSERT_TRUE(page->Card->WorkerFIO_Edt->hasFocus());
    UiFlow::type(page->Card->WorkerFIO_Edt, QStringLiteral("Сидоров Петр Ильич"));
    QTest::keyClick(page->Card->WorkerFIO_Edt, Qt::Key_Return);
    EXPECT_TRUE(page->Card->WorkerShortName_Edt->hasFocus());
    EXPECT_EQ(page->Card->WorkerShortName_Edt->text(), QStringLiteral("Сидоров П.И."));
    QTest::keyClick(page->Card->WorkerShortName_Edt, Qt::Key_Return);
    EXPECT_TRUE(page->Card->cxDBDateEdit1->hasFocus());
    QTest::keyClick(page->Card->cxDBDateEdit1, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(page->Card->WorkerShortName_Edt->hasFocus());

    ASSERT_TRUE(runGuarded([&] { page->WorkerEdit_btnClick(); }));
    EXPECT_EQ(db.scalar(QStringLiteral("select FIO_SHORT from WORKERS where FIO = 'Сидоров Петр Ильич'")).toString(),
              QStringLiteral("Сидоров П.И."));
}

// Each editor's caption is found through captionOf. The passport code field has no number, and
// number 20 is carried by the checkbox's own text, checked after the loop.
TEST_F(WorkersPageTest, CardFieldsCarryTheirNumberedCaptions)
{
    addWorker(QStringLiteral("Антонов Антон"));
    openPage();
    WorkerCard *c = page->Card;
    const struct
    {
        QWidget *editor;
        const char *caption;
    } cases[] = {
        {c->WorkerFIO_Edt, "1. Ф.И.О.:"},
        {c->WorkerShortName_Edt, "2. Кратко:"},
        {c->cxDBDateEdit1, "3. Дата рождения:"},
        {c->WorkerGend_CB, "4. Пол:"},
        {c->WorkerPasspSer_Edt, "5. Паспорт:"},
        {c->cxDBDateEdit2, "6. Выдан:"},
        {c->WorkerPasspOrgCod_Edt, "Код подраздения:"},
        {c->WorkerPasspOrgan_Edt, "7. Выдал: "},
        {c->WorkerBirthPlace_Edt, "8. Место рождения:"},
        {c->WorkerPropiska_Edt, "9. Прописка: "},
        {c->WorkerFactAdres_Edt, "10. Факт. проживание:"},
        {c->WorkerEmplDate_Edt, "11. Принят на работу:"},
        {c->WorkerStatus_CB, "12. Текущий статус:"},
        {c->WorkerDep_CB, "13. Подразделение:"},
        {c->WorkerPhone1_Edt, "14. Тел."},
        {c->WorkerPhoneDom_Edt, "15. Домашний телефон:"},
        {c->WorkerEmail1_Edt, "16. Email:"},
        {c->WorkerEducCentr_Edt, "17. Учебное заведение:"},
        {c->cxDBDateEdit4, "18. Окончено:"},
        {c->WorkerEducSpec_Edt, "19. Специальность:"},
        {c->cxDBDateEdit5, "21. Действительная до:"},
        {c->WorkerCompUser_CB, "22. Пользователь ПК:"},
        {c->WorkerEducComms_Mem, "23. Дополнительные сведения об образовании и умениях:"},
        {c->WorkerMetro_CB, "24. Ближайшая станция метро:"},
        {c->WorkerRost_Spin, "25. Рост сотрудника:"},
        {c->WorkerSize_Spin, "26. Размер одежды:"},
        {c->WorkerComms_Mem, "27. Примечания:"},
        {c->WorkerBankName_Edt, "28. Банк:"},
        {c->WorkerBankCard_Edt, "29. Карта:"},
        {c->WorkerBankBill_Edt, "30. Счет:"},
    };
    for (const auto &k : cases) {
        QLabel *l = c->captionOf(k.editor);
        ASSERT_NE(l, nullptr) << k.caption;
        EXPECT_EQ(l->text(), QString::fromUtf8(k.caption));
    }
    EXPECT_EQ(c->WorkerPasspSer_Edt->maxLength(), 4);
    EXPECT_EQ(c->WorkerPasspNum_Edt->maxLength(), 6);
    EXPECT_EQ(c->WorkerRost_Spin->maximum(), 230);
    EXPECT_EQ(c->WorkerSize_Spin->maximum(), 80);
    EXPECT_EQ(c->WorkerHaveLkm_Chk->text(), QStringLiteral("20. Есть личная мед. книжка"));
    // Every editor is named for screen readers, by its caption or its own name.
    for (QWidget *e : c->editors()) {
        EXPECT_TRUE(c->captionOf(e) || !e->accessibleName().isEmpty() || qobject_cast<QAbstractButton *>(e))
            << e->objectName().toStdString();
    }
}

// The specialties list has two columns. Each specialty row has one child row spanning both columns
// and holding its note, is shown expanded and has a tinted background. A worker with no
// specialties, a new record or an empty register shows the empty text instead.
TEST_F(WorkersPageTest, CardListsTheSpecialtiesWithTheirNotesUnderThem)
{
    const qint64 a = addWorker(QStringLiteral("Антонов Антон"));
    const qint64 b = addWorker(QStringLiteral("Борисов Борис"));
    agency.workerSpec(a, agency.spec("Грузчик"), agency.client("ООО Альфа"), "Ночные смены");
    agency.workerSpec(a, agency.spec("Кассир"));
    openPage();
    WorkerSpecsList *list = page->Card->WorkerSpecs_Grid;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Специализация"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Клиент"));

    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_FALSE(list->isShowingEmptyText());
    QMap<QString, QStringList> shown;   // specialty: client, note
    for (int r = 0; r < 2; ++r) {
        QTreeWidgetItem *row = list->topLevelItem(r);
        shown[row->text(0)] = QStringList{row->text(1), list->previewText(r)};
        ASSERT_EQ(row->childCount(), 1);
        EXPECT_TRUE(row->child(0)->isFirstColumnSpanned());
        EXPECT_TRUE(row->isExpanded());
        EXPECT_EQ(row->background(0).color(), QColor(0xFE, 0xFE, 0xE2));
    }
    EXPECT_EQ(shown.value(QStringLiteral("Грузчик")), (QStringList{QStringLiteral("Альфа"), QStringLiteral("Ночные смены")}));
    // A specialty added with no client and no note shows an empty client and an empty note.
    EXPECT_EQ(shown.value(QStringLiteral("Кассир")), (QStringList{QString(), QString()}));

    ds()->locate(QStringLiteral("ID"), b);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(list->isShowingEmptyText());
    EXPECT_EQ(list->emptyText(), QStringLiteral("<Специализации не присвоены>"));

    // A new worker, and an empty register, show none of another worker's specialties.
    ds()->locate(QStringLiteral("ID"), a);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    page->WorkerAdd_btnClick();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(list->isShowingEmptyText());
    page->WorkerFree_btnClick();
    EXPECT_EQ(currentId(), a);
    EXPECT_EQ(list->topLevelItemCount(), 2);
    // b is marked dismissed in the table, so dismissing a through the page empties the register.
    db.exec(QStringLiteral("update WORKERS set ISOLD = 1 where ID = %1").arg(b));
    Msg::queueAnswer(Msg::Yes);
    page->WorkerFree_btnClick();
    EXPECT_TRUE(ds()->isEmpty());
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

// One wheel notch of 120 moves the card 40 pixels, clamped at both ends of the bar. Starting at 0,
// a turn away (+120) stays at 0, two turns toward (−120) reach 80, and one turn back gives 40.
TEST_F(WorkersPageTest, WheelMovesTheCardFortyPixelsAndStopsAtTheEnds)
{
    addWorker(QStringLiteral("Антонов Антон"));
    openPage();
    page->resize(1100, 400);
    QApplication::processEvents();
    QScrollBar *bar = page->Worker_ScrB->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);

    // Turned away from the user at the top: nothing moves.
    auto wheel = [&](int delta) {
        QWidget *target = page->Card->WorkerBankName_Edt;
        const QPointF local = page->mapFromGlobal(target->mapToGlobal(QPoint(2, 2)));
        QWheelEvent ev(local, page->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(page->windowHandle(), &ev);
    };
    wheel(120);
    EXPECT_EQ(bar->value(), 0);
    wheel(-120);
    EXPECT_EQ(bar->value(), 40);
    wheel(-120);
    EXPECT_EQ(bar->value(), 80);
    wheel(120);
    EXPECT_EQ(bar->value(), 40);
    bar->setValue(bar->maximum());
    wheel(-120);
    EXPECT_EQ(bar->value(), bar->maximum());

    // The documents page moves its column of thumbnails the same way.
    page->WorkerPages->setCurrentWidget(page->WorkerDocs_tab);
    QApplication::processEvents();
    QScrollBar *docsBar = page->Docs->WorkerDocs_scb->verticalScrollBar();
    ASSERT_GT(docsBar->maximum(), 40);
    // The handler is called directly with the wheel delta. From 0, −120 gives 40, and two turns of
    // +120 stop at 0 instead of going to −40.
    page->ApplicationEvents1Message(-120);
    EXPECT_EQ(docsBar->value(), 40);
    page->ApplicationEvents1Message(120);
    page->ApplicationEvents1Message(120);
    EXPECT_EQ(docsBar->value(), 0);

    // Showing the card page again scrolls it to its top.
    page->WorkerPages->setCurrentWidget(page->WorkerDocs_tab);
    page->WorkerPages->setCurrentWidget(page->WorkerBase_tab);
    EXPECT_EQ(bar->value(), 0);

    // Another tab of the main window shown: the card does not move.
    page->hide();
    page->ApplicationEvents1Message(-120);
    EXPECT_EQ(bar->value(), 0);
}

}   // namespace
