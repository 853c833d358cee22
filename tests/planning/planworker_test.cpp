// The worker side of the planning tab: finding the planning worker by number
// or surname, stepping through a list from the selection dialog, his panel,
// his specialties and comments, and the "Расч." column of his jobs.
#include "datagrid.h"
#include "planningfixture.h"
#include "widgethelpers.h"
#include "workerselect_form.h"
#include "workerspecs_grids.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

namespace {

// Copies every item text of the combo box in index order, so one comparison checks the whole
// dropdown, order included; an empty box gives an empty list.
QStringList items(const QComboBox *cb)
{
    QStringList out;
    for (int i = 0; i < cb->count(); ++i) { out << cb->itemText(i); }
    return out;
}

}   // namespace

TEST_F(PlanningTab, TypingFindsWorkersByNumberAtOnceAndBySurnameFromTheThirdLetter)
{
    const qint64 petrov = agency.worker(QStringLiteral("Петров Пётр Петрович"));
    const qint64 petrova = agency.worker(QStringLiteral("Петрова Анна Ивановна"));
    // This surname also starts with the three typed letters, so its absence from the list below is
    // what shows that dismissed workers are left out.
    agency.worker(QStringLiteral("Петренко Олег Олегович"), {.dismissed = true});
    const qint64 ivanov = agency.worker(QStringLiteral("Иванов Иван Иванович"));
    showPage();
    QComboBox *cb = page->Plan_WorkerSelect_CB;

    // Lower-case letters are typed, yet the list below matches surnames that start with a capital,
    // so the search ignores case.
    typeWorker(QStringLiteral("пе"));
    EXPECT_EQ(cb->count(), 0) << "two letters list nothing";
    EXPECT_EQ(cb->currentText(), QStringLiteral("пе"));
    // The third letter makes "пет", the first text long enough to list anything.
    typeWorker(QStringLiteral("т"));
    // Upper-cased on both sides; the dismissed worker is left out.
    EXPECT_EQ(items(cb), (QStringList{QStringLiteral("Петров П.П.(№%1)").arg(uchNum(petrov)),
                                      QStringLiteral("Петрова А.И.(№%1)").arg(uchNum(petrova))}));
    // Refilling the list must leave the edit text and cursor alone; a position of 3 is just after
    // the third typed letter.
    EXPECT_EQ(cb->currentText(), QStringLiteral("пет")) << "the typed text stays";
    EXPECT_EQ(cb->lineEdit()->cursorPosition(), 3);
    EXPECT_EQ(page->planningWorkerId(), 0) << "typing loads no one";

    // A number lists the one worker with that ID at the first keystroke.
    cb->lineEdit()->clear();
    // The search matches the typed digits against the worker's ID, but the item shows his uchNum
    // after the № sign.
    typeWorker(QString::number(ivanov));
    EXPECT_EQ(items(cb), QStringList{QStringLiteral("Иванов И.И.(№%1)").arg(uchNum(ivanov))});
    // Enter loads him, the position reads 1/1.
    cb->setCurrentIndex(0);
    // Counts openings of the planning worker's dataset, so a load started twice, say by the index
    // change and again by Enter, would show as 2 and fail.
    QSignalSpy loads(dm().PlanWorker_Q, &Dataset::opened);
    QTest::keyClick(cb->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(page->planningWorkerId(), ivanov);
    EXPECT_EQ(loads.count(), 1) << "Enter loads him once";
    // "1/1" is the loaded worker's position in a one-item list.
    EXPECT_EQ(page->Plan_WorkerListNum_lbl->text(), QStringLiteral("1/1"));
    EXPECT_EQ(page->PlanWorkerFio_lbl->text(), QStringLiteral("Иванов Иван Иванович"));
    EXPECT_EQ(page->PlanWorkerUchNum_lbl->text(), QStringLiteral("Уч.номер: ") + uchNum(ivanov));

    // A number of no worker lists nothing and keeps the loaded worker.
    cb->lineEdit()->clear();
    // An ID that none of the fixture's workers has.
    typeWorker(QStringLiteral("99999"));
    EXPECT_EQ(cb->count(), 0);
    EXPECT_EQ(page->planningWorkerId(), ivanov);
    // Emptied: nothing listed.
    cb->lineEdit()->selectAll();
    // The first Backspace deletes the selected text; the second lands on an already empty field,
    // so both emptying it and a key on empty text are checked.
    UiFlow::key(Qt::Key_Backspace, Qt::NoModifier, cb->lineEdit());
    QTest::keyClick(cb->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(cb->count(), 0);
}

// Once the list drops down it has the keyboard: what the user goes on typing
// still goes into the text and narrows the list.
TEST_F(PlanningTab, TypingOnWhileTheListIsOpenGoesOnNarrowingIt)
{
    agency.worker(QStringLiteral("Петров Пётр Петрович"));
    const qint64 petrova = agency.worker(QStringLiteral("Петрова Анна Ивановна"));
    showPage();
    QComboBox *cb = page->Plan_WorkerSelect_CB;
    // Focus on the line edit lets the typed keys reach it; once three letters match, the popup
    // opens.
    cb->lineEdit()->setFocus();
    UiFlow::type(cb->lineEdit(), QStringLiteral("пет"));
    // Two surnames without the dismissed flag start with these letters.
    ASSERT_EQ(cb->count(), 2);
    for (const QChar c : QStringLiteral("рова")) {
        // The key goes where the keyboard is: the open list.
        ASSERT_TRUE(cb->view()->isVisible());
        // The event has key code 0 and carries only the letter as text, and it is sent straight to
        // the popup view; the edit text below shows it still reached the field.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(cb->view(), &press);
    }
    EXPECT_EQ(cb->currentText(), QStringLiteral("петрова"));
    EXPECT_EQ(items(cb), QStringList{QStringLiteral("Петрова А.И.(№%1)").arg(uchNum(petrova))});
    ASSERT_TRUE(cb->view()->isVisible());
    // Backspace sent to the open popup removes the last letter, and the list widens back to both
    // matches.
    QTest::keyClick(cb->view(), Qt::Key_Backspace);
    EXPECT_EQ(cb->currentText(), QStringLiteral("петров"));
    EXPECT_EQ(cb->count(), 2);
    // The popup is still open at the end of the test, so it is closed here.
    cb->hidePopup();
}

// An empty field with the dropdown opened lists everyone not dismissed: three workers minus the
// dismissed one gives 2.
TEST_F(PlanningTab, ADropDownOpenedEmptyListsEveryWorkerNotDismissed)
{
    agency.worker(QStringLiteral("Петров Пётр Петрович"));
    agency.worker(QStringLiteral("Сидоров Сидор"), {.dismissed = true});
    agency.worker(QStringLiteral("Иванов Иван Иванович"));
    showPage();
    page->Plan_WorkerSelect_CB->showPopup();
    EXPECT_EQ(page->Plan_WorkerSelect_CB->count(), 2);
    page->Plan_WorkerSelect_CB->hidePopup();
}

TEST_F(PlanningTab, AListFromTheSelectionDialogIsSteppedThroughWithTheArrows)
{
    const qint64 a = agency.worker(QStringLiteral("Андреев Андрей"));
    const qint64 b = agency.worker(QStringLiteral("Борисов Борис"));
    const qint64 c = agency.worker(QStringLiteral("Васильев Василий"));
    showPage();
    // Before any list is loaded the position reads "0/0", and the filter button has its first
    // colour.
    EXPECT_EQ(page->Plan_WorkerListNum_lbl->text(), QStringLiteral("0/0"));
    EXPECT_EQ(page->PlanWorkerFiltr_btn->property("filterColour").toString(), QStringLiteral("#C0DCC0"));

    // The dialog hands over its whole list.
    UiFlow::whenShown<TWorkerSelect_Frm>([](TWorkerSelect_Frm &dlg) {
        EXPECT_EQ(dlg.OwnerForm, QStringLiteral("Plan"));
        EXPECT_TRUE(dlg.SelectList_Btn->isVisible()) << "the list button shows in planning";
        // This button hands over all three workers instead of the one at the cursor.
        dlg.SelectList_BtnClick();
    });
    UiFlow::click(page->PlanWorkerFiltr_btn);
    ASSERT_EQ(page->Plan_WorkerSelect_CB->count(), 3);
    // While a list from the dialog is loaded, the filter button has the second colour; choosing
    // one worker brings the first colour back.
    EXPECT_EQ(page->PlanWorkerFiltr_btn->property("filterColour").toString(), QStringLiteral("#FBB9B7"));
    EXPECT_EQ(page->planningWorkerId(), a);
    EXPECT_EQ(page->Plan_WorkerListNum_lbl->text(), QStringLiteral("1/3"));
    // Items from the dialog's list show the uchNum in brackets without the № sign that
    // typed-search items carry.
    EXPECT_EQ(page->Plan_WorkerSelect_CB->itemText(1), QStringLiteral("Борисов Б.(%1)").arg(uchNum(b)));

    // Left on the first entry changes nothing, so the position is still 1/3.
    UiFlow::click(page->Plan_WorkerLeft_Btn);
    EXPECT_EQ(page->Plan_WorkerListNum_lbl->text(), QStringLiteral("1/3")) << "nothing before the first";
    UiFlow::click(page->Plan_WorkerRight_btn);
    EXPECT_EQ(page->Plan_WorkerListNum_lbl->text(), QStringLiteral("2/3"));
    EXPECT_EQ(page->planningWorkerId(), b);
    // The first Right reaches 3/3; the second finds nothing after the last and leaves the position
    // there.
    UiFlow::click(page->Plan_WorkerRight_btn);
    UiFlow::click(page->Plan_WorkerRight_btn);
    EXPECT_EQ(page->Plan_WorkerListNum_lbl->text(), QStringLiteral("3/3")) << "nothing after the last";
    EXPECT_EQ(page->planningWorkerId(), c);
    UiFlow::click(page->Plan_WorkerLeft_Btn);
    EXPECT_EQ(page->planningWorkerId(), b);

    // One worker chosen: a single item, the first colour again.
    UiFlow::whenShown<TWorkerSelect_Frm>([c](TWorkerSelect_Frm &dlg) {
        // Moving the dialog's current row to c already moves the planning worker, before Ok is
        // pressed.
        ASSERT_TRUE(DM->WorkerSelectList_Q->locate(QStringLiteral("ID"), c));
        EXPECT_EQ(DM->Plan_WorkerId(), c) << "the panel follows the dialog's worker";
        // Ok with one worker at the cursor gives a single-item list.
        dlg.Ok_BtnClick();
    });
    UiFlow::click(page->PlanWorkerFiltr_btn);
    EXPECT_EQ(items(page->Plan_WorkerSelect_CB), QStringList{QStringLiteral("Васильев В.(%1)").arg(uchNum(c))});
    EXPECT_EQ(page->planningWorkerId(), c);
    EXPECT_EQ(page->PlanWorkerFiltr_btn->property("filterColour").toString(), QStringLiteral("#C0DCC0"));
}

TEST_F(PlanningTab, ThePanelShowsTheWorkerAndHisUnpaidSumAndOpensHisCard)
{
    // The .more pairs fill extra WORKER columns that the panel shows: phones, address, the LKM
    // flag and date, and the free-candidate flag.
    const qint64 w = agency.worker(QStringLiteral("Кузнецова Мария Петровна"),
                                   {.gender = 1002,
                                    .more = {{QStringLiteral("PHONE1"), QStringLiteral("111")},
                                             {QStringLiteral("PHONE2"), QStringLiteral("222")},
                                             {QStringLiteral("FACT_ADRES"), QStringLiteral("ул. Лесная, 3")},
                                             {QStringLiteral("HAVELKM"), 1},
                                             {QStringLiteral("LKMDATE"), QDate(2026, 3, 1)},
                                             {QStringLiteral("ISFREECAND"), 1}}});
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"));
    const qint64 spec = agency.spec(QStringLiteral("Грузчик"));
    const qint64 point = agency.point(agency.order(client, QDate::currentDate()), spec, QTime(9, 0), QTime(14, 0));
    // The tarif is given as text with a decimal comma; this job stays unpaid.
    agency.job(point, w, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5, .tarif = QStringLiteral("1250,5")});
    agency.job(point, w, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5, .tarif = 700, .payed = true});
    showPage();
    // Records each openWorkerCard emission and its worker ID argument.
    QSignalSpy card(page.get(), &PlanningPage::openWorkerCard);
    // Without a worker the name asks for nothing.
    QTest::mouseDClick(page->PlanWorkerFio_lbl, Qt::LeftButton);
    EXPECT_EQ(card.count(), 0);
    EXPECT_EQ(page->PlanWorkerUchNum_lbl->text(), QStringLiteral("Уч.номер: "));

    loadWorker(w);
    // The LKM date is written into the check box text as dd.MM.yyyy.
    EXPECT_EQ(page->Plan_WorkerLKM_CB->text(), QStringLiteral("ЛКМ (01.03.2026)"));
    EXPECT_TRUE(page->Plan_WorkerFreeCand_CB->isChecked());
    EXPECT_EQ(page->PlanPhones_lbl->text(), QStringLiteral("111 222"));
    EXPECT_EQ(page->PlanAdres_lbl->text(), QStringLiteral("ул. Лесная, 3"));
    // 10,00 matches the two jobs' 5 + 5 hours, the paid job included.
    EXPECT_EQ(page->PlanCurMonth_lbl->text(), QStringLiteral("10,00"));
    // 1 250,50 is the unpaid job's tarif alone, not 5 × 1250.5 = 6252.5, shown with a grouping
    // space and two decimals.
    EXPECT_EQ(page->Plan_NotPayed_lbl->text(), QStringLiteral("1 250,50")) << "the paid job is not counted";
    EXPECT_TRUE(page->PlanWorkerFoto->hasImage()) << "the stock picture of her gender";
    EXPECT_EQ(dm().Plan_WorkerJobs_Q->rowCount(), 2);

    QTest::mouseDClick(page->PlanWorkerFio_lbl, Qt::LeftButton);
    ASSERT_EQ(card.count(), 1);
    EXPECT_EQ(card.at(0).at(0).toLongLong(), w);

    // A worker dismissed meanwhile loads as no one.
    db.exec(QStringLiteral("update WORKERS set ISOLD = 1 where ID = %1").arg(w));
    // Running the selection handler again reloads the current worker; now dismissed, he gives an
    // empty panel and a closed jobs dataset.
    page->Plan_WorkerSelect_CBSelect();
    EXPECT_EQ(page->planningWorkerId(), 0);
    EXPECT_TRUE(page->PlanWorkerFio_lbl->text().isEmpty());
    EXPECT_FALSE(dm().Plan_WorkerJobs_Q->isOpen());
}

// The planning worker's own lists: a comment or specialty added here is his
// and stays in sight after the save, whatever the workers tab opened meanwhile.
TEST_F(PlanningTab, NewCommentsAndSpecialtiesBelongToThePlanningWorkerWhateverOtherScreensOpened)
{
    const qint64 w = agency.worker(QStringLiteral("Орлов Олег"));
    const qint64 other = agency.worker(QStringLiteral("Соколов Семён"));
    // The other worker gets one comment, so the shared comments dataset has a row to compare
    // against after the save.
    agency.comment(other, QDate(2026, 1, 5), QStringLiteral("чужой"));
    const qint64 spec = agency.spec(QStringLiteral("Кладовщик"));
    showPage();
    loadWorker(w);
    // The workers tab (or the selection dialog) shows another worker's rows.
    loadWorkerComms(other);
    loadWorkerSpecs(other);

    WorkerCommsGrid *comms = page->Plan_WorkerComm_View;
    EXPECT_TRUE(comms->isShowingEmptyText()) << "the planning worker has no comments";
    // A double click on the grid's empty area starts an insert in the grid's own dataset.
    UiFlow::doubleClickEmpty(comms);
    Dataset *c = comms->dataset();
    ASSERT_EQ(c->state(), Dataset::Insert);
    c->setValue(QStringLiteral("COMMENT"), QStringLiteral("надёжный"));
    // Leaving the grid posts the pending insert, and the dataset returns to Browse.
    comms->saveOnExit();
    EXPECT_EQ(c->state(), Dataset::Browse);
    // Exactly one row with the planning worker's ID shows that the new comment took its WORKER_ID
    // from him, not from the other worker loaded later.
    EXPECT_EQ(count(QStringLiteral("WORKER_COMMENTS where WORKER_ID = %1 and COMMENT = 'надёжный'").arg(w)), 1);
    ASSERT_EQ(comms->model()->rowCount(), 1) << "the saved comment stays in sight";
    // USERNAME is filled from the logged-in user during the insert.
    EXPECT_EQ(c->text(QStringLiteral("USERNAME")), QStringLiteral("director"));
    EXPECT_EQ(dm().WorkerComms_Q->rowCount(), 1) << "the shared list still shows the other worker";

    WorkerSpecsGrid *specs = page->Plan_WorkerSpecs_View;
    UiFlow::doubleClickEmpty(specs);
    Dataset *s = specs->dataset();
    ASSERT_EQ(s->state(), Dataset::Insert);
    // Only SPEC_ID is set; the worker link has to come from the planning panel, as it does for
    // comments.
    s->setValue(QStringLiteral("SPEC_ID"), spec);
    specs->saveOnExit();
    EXPECT_EQ(count(QStringLiteral("WORKER_SPECS where WORKER_ID = %1 and SPEC_ID = %2").arg(w).arg(spec)), 1);
    EXPECT_EQ(specs->model()->rowCount(), 1);
}

// "Расч.": a director ticks it on jobs of open orders; on a closed order only
// by a double click; a manager never.
TEST_F(PlanningTab, OnlyADirectorChangesThePaidMark)
{
    const qint64 w = agency.worker(QStringLiteral("Орлов Олег"));
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"));
    const qint64 spec = agency.spec(QStringLiteral("Грузчик"));
    // Tomorrow's open order and a closed order from three days ago give one job of each kind.
    const qint64 open = agency.point(agency.order(client, QDate::currentDate().addDays(1)), spec, QTime(9, 0), QTime(14, 0));
    const qint64 closed =
        agency.point(agency.order(client, QDate::currentDate().addDays(-3), {.closed = true}), spec, QTime(9, 0), QTime(14, 0));
    const qint64 openJob = agency.job(open, w, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5, .tarif = 500});
    const qint64 closedJob = agency.job(closed, w, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5, .tarif = 500});
    showPage();
    loadWorker(w);
    Dataset *jobs = dm().Plan_WorkerJobs_Q;
    ASSERT_EQ(jobs->rowCount(), 2);
    // Jobs are sorted by order date, newest first, so tomorrow's job comes before the one three
    // days back.
    EXPECT_EQ(jobs->value(0, QStringLiteral("ID")).toLongLong(), openJob) << "the latest order date first";
    DataGrid *grid = page->Plan_WorkerJobs_View;

    // The view index is built from the PAYED field's model column, so the check does not depend on
    // column order.
    const int payedColumn = grid->model()->columnOfField(QStringLiteral("PAYED"));
    // On an open order the director ticks it (Space on the cell), and leaving the grid saves.
    ASSERT_TRUE(jobs->locate(QStringLiteral("ID"), openJob));
    // On an open order's job the director gets edit triggers.
    EXPECT_TRUE(grid->view()->editTriggers() != QAbstractItemView::NoEditTriggers);
    UiFlow::clickCell(grid, UiFlow::viewIndex(grid, jobs->currentRow(), payedColumn));
    // Space on the focused check-box cell toggles PAYED in the dataset before anything is saved.
    UiFlow::key(Qt::Key_Space, Qt::NoModifier, grid->view());
    EXPECT_EQ(jobs->intValue(QStringLiteral("PAYED")), 1);
    grid->saveOnExit();
    EXPECT_EQ(db.scalar(QStringLiteral("select PAYED from WORKER_JOBS where ID = %1").arg(openJob)).toInt(), 1);
    // UPDATEUSER_ID is read back after the save and is still 0.
    EXPECT_EQ(db.scalar(QStringLiteral("select UPDATEUSER_ID from WORKER_JOBS where ID = %1").arg(openJob)).toLongLong(), 0)
        << "the change stamp is written back as it was";
    // The cursor is still on the same cell, so a second Space turns PAYED back to 0.
    UiFlow::key(Qt::Key_Space, Qt::NoModifier, grid->view());
    grid->saveOnExit();
    EXPECT_EQ(db.scalar(QStringLiteral("select PAYED from WORKER_JOBS where ID = %1").arg(openJob)).toInt(), 0);
    ASSERT_TRUE(jobs->locate(QStringLiteral("ID"), closedJob));
    // Edit triggers are switched per row: moving to the closed order's job removes them.
    EXPECT_EQ(grid->view()->editTriggers(), QAbstractItemView::NoEditTriggers) << "a closed order's job is read-only";
    // The double click on "Расч." flips it; leaving the grid saves.
    UiFlow::doubleClickCell(grid, UiFlow::viewIndex(grid, jobs->currentRow(), payedColumn));
    EXPECT_EQ(jobs->intValue(QStringLiteral("PAYED")), 1);
    grid->saveOnExit();
    EXPECT_EQ(db.scalar(QStringLiteral("select PAYED from WORKER_JOBS where ID = %1").arg(closedJob)).toInt(), 1);
    // With the open job unpaid again and the closed one paid, the label shows the open job's 500
    // tarif.
    EXPECT_EQ(page->Plan_NotPayed_lbl->text(), QStringLiteral("500,00")) << "the counters follow the save";

    // A manager: nothing to tick, the double click does nothing.
    dm().CurrentUser.Role = Roles::Manager;
    page->PlanWorkerChangerChange();
    ASSERT_TRUE(jobs->locate(QStringLiteral("ID"), openJob));
    EXPECT_EQ(grid->view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    ASSERT_TRUE(jobs->locate(QStringLiteral("ID"), closedJob));
    // The handler is called directly with the field name; the dataset staying in Browse shows no
    // edit was started.
    page->Plan_WorkerJobs_ViewDblClick(QStringLiteral("PAYED"));
    EXPECT_EQ(jobs->state(), Dataset::Browse);
}
