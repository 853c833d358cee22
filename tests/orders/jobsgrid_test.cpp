// The jobs grid of the orders tab driven as the user does: starting a job,
// choosing its worker, editing times and pay, saving by leaving the row, the
// availability check's boxes, deleting, a closed order; and the worker panel.
#include "ordergrids_fixture.h"

#include "datagrid.h"
#include "dbeditors.h"
#include "jobworkerpanel.h"
#include "orderjobsgrid.h"
#include "shots.h"
#include "widgethelpers.h"
#include "workerfilterpanel.h"
#include "workerselect_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimeEdit>

namespace {

class JobsGrid : public OrderGridsTest
{
protected:
    // Starts a job in the empty grid as the user does and gives it a worker.
    void startJob(OrderJobsGrid &w, qint64 worker)
    {
        // A double click on the empty list is what starts an insert. It does nothing once the list
        // has rows, so this helper works only while the grid is empty.
        UiFlow::doubleClickEmpty(w.grid());
        ASSERT_EQ(jobs()->state(), Dataset::Insert);
        dm().Men_Jobs_SetWorker(worker, Money(), Money(), QString());
    }
    // Picks a time in the cell editor of a field, leaving the editor open.
    void pickTime(OrderJobsGrid &w, const char *field, QTime t)
    {
        // Setting the time on the open QTimeEdit is enough for hours and pay to change; the loop
        // in the first test reads them before any editor is closed.
        auto *e = UiFlow::openEditor<QTimeEdit>(w.grid(), QString::fromLatin1(field));
        ASSERT_NE(e, nullptr) << field;
        e->setTime(t);
    }
};

}   // namespace

TEST_F(JobsGrid, AJobIsStartedGivenAWorkerEditedAndSavedByLeavingTheRow)
{
    showOrder(order);
    OrderJobsGrid w;
    w.resize(1400, 400);
    ASSERT_TRUE(UiFlow::activate(&w));
    DataGrid *g = w.grid();
    QSignalSpy changed(&w, &OrderJobsGrid::jobsChanged);
    QSignalSpy worker(&w, &OrderJobsGrid::workerChanged);

    // Only visible columns are collected, so hidden fields of the dataset stay out of the caption
    // list.
    QStringList captions;
    for (int c = 0; c < g->model()->columnCount(); ++c) {
        if (!g->view()->isColumnHidden(c)) { captions << g->model()->headerData(c, Qt::Horizontal).toString(); }
    }
    EXPECT_EQ(captions, (QStringList{"Уч. ном.", "Сотрудник", "Специализация", "Пред.", "Тек.", "Нач.", "Кон.", "Часы", "Ставка",
                                     "Штраф", "Униформа", "Тариф", "Расч.", "Примечание", "Изменил", "Дата изменений"}));
    EXPECT_TRUE(g->isShowingEmptyText());
    EXPECT_EQ(g->emptyText(), QStringLiteral("<Список пуст. Двойной щелчок для создания>"));

    // A double click on the empty list starts a job on the point.
    UiFlow::doubleClickEmpty(g);
    ASSERT_EQ(jobs()->state(), Dataset::Insert);
    // The new row takes the point's times and its 5 hours. Numbers show with a comma decimal mark
    // and a space between thousands, as in "1 500,00".
    EXPECT_EQ(cell(g, "START_TIME"), QStringLiteral("09:00"));
    EXPECT_EQ(cell(g, "END_TIME"), QStringLiteral("14:00"));
    EXPECT_EQ(cell(g, "HOURS"), QStringLiteral("5,00"));
    EXPECT_EQ(cell(g, "SPECNAME"), QStringLiteral("Грузчик"));
    // TARIF is empty until a worker is chosen.
    EXPECT_TRUE(cell(g, "TARIF").isEmpty());

    // The worker is chosen in the selection dialog, which starts on the point's gender and specialty.
    UiFlow::whenShown<TWorkerSelect_Frm>([&](TWorkerSelect_Frm &dlg) {
        EXPECT_EQ(dlg.Filter->Gend_CB->currentData().toLongLong(), 1001);
        EXPECT_EQ(dlg.Filter->Spec_CB->currentData().toLongLong(), spec);
        ASSERT_TRUE(dm().WorkerSelectList_Q->locate(QStringLiteral("ID"), petrov));
        dlg.Ok_Btn->click();
    });
    // Space in the worker's cell opens the choice (nothing is typed there).
    g->view()->setCurrentIndex(UiFlow::viewIndex(g, jobs()->currentRow(), g->model()->columnOfField("WORKERNAME")));
    // Space in the WORKERNAME cell opens the choice instead of starting text input, and the row
    // stays in insert.
    QTest::keyClick(g->view(), Qt::Key_Space);
    EXPECT_EQ(jobs()->state(), Dataset::Insert);
    EXPECT_EQ(cell(g, "WORKERNAME"), QStringLiteral("Петров П.П."));
    EXPECT_EQ(cell(g, "UCHNUM"), QString::number(petrov).rightJustified(5, '0'));
    // 5 hours at 300 give 1 500,00 for both STAVKA and TARIF.
    EXPECT_EQ(cell(g, "STAVKA"), QStringLiteral("1 500,00"));
    EXPECT_EQ(cell(g, "TARIF"), QStringLiteral("1 500,00"));
    ASSERT_FALSE(worker.isEmpty());
    // workerChanged carries the chosen worker's id. The worker panel test connects to this signal.
    EXPECT_EQ(worker.last().at(0).toLongLong(), petrov);

    // Times: hours and pay follow at once, while the editor is still open.
    struct Step
    {
        const char *field;
        QTime time;
        const char *hours, *pay;
    };
    // Each step keeps the other time. 09:00–17:20 is 8,33 hours (2 499,00 at 300). 22:00–17:20
    // wraps past midnight to 19,33. 22:00–06:00 is 8, and 06:00–06:00 is 0. 09:00–06:00 is 21
    // hours (6 300,00), and 09:00–14:00 is back to 5.
    for (const Step &s :
         {Step{"END_TIME", QTime(17, 20), "8,33", "2 499,00"}, Step{"START_TIME", QTime(22, 0), "19,33", "5 799,00"},
          Step{"END_TIME", QTime(6, 0), "8,00", "2 400,00"}, Step{"START_TIME", QTime(6, 0), "0,00", "0,00"},
          Step{"START_TIME", QTime(9, 0), "21,00", "6 300,00"}, Step{"END_TIME", QTime(14, 0), "5,00", "1 500,00"}}) {
        pickTime(w, s.field, s.time);
        EXPECT_EQ(cell(g, "HOURS"), QString::fromUtf8(s.hours)) << s.field << " " << s.time.toString().toStdString();
        EXPECT_EQ(cell(g, "TARIF"), QString::fromUtf8(s.pay)) << s.field << " " << s.time.toString().toStdString();
    }
    // Hours typed keep the times; the pay follows.
    auto *hours = UiFlow::openEditor<QDoubleSpinBox>(g, "HOURS");
    ASSERT_NE(hours, nullptr);
    EXPECT_EQ(hours->singleStep(), 0.5);
    EXPECT_EQ(hours->accessibleName(), QStringLiteral("Часы"));
    // 7.5 × 300 = 2 250,00, while the times stay at 09:00–14:00.
    hours->setValue(7.5);
    EXPECT_EQ(cell(g, "START_TIME"), QStringLiteral("09:00"));
    EXPECT_EQ(cell(g, "TARIF"), QStringLiteral("2 250,00"));
    // A fine is taken when the value is accepted.
    auto *fine = UiFlow::openEditor<QLineEdit>(g, "SHTRAF");
    ASSERT_NE(fine, nullptr);
    // The fine is typed as text and counted only when Tab accepts it: 2 250 − 100 = 2 150,00.
    fine->setText("100");
    QTest::keyClick(fine, Qt::Key_Tab);
    EXPECT_EQ(cell(g, "TARIF"), QStringLiteral("2 150,00"));
    EXPECT_EQ(count("WORKER_JOBS"), 0) << "nothing is stored before the row is left";

    // Leaving the grid saves the job.
    changed.clear();
    // saveOnExit stands for leaving the grid and posts the pending row.
    g->saveOnExit();
    EXPECT_EQ(jobs()->state(), Dataset::Browse);
    EXPECT_EQ(count("WORKER_JOBS"), 1);
    // The stored HOURS are the typed 7.5, not the 5 implied by the times, and TARIF is 2 250 −
    // 100.
    EXPECT_EQ(db.scalar("select HOURS from WORKER_JOBS").value<Money>(), Money::parse("7.5").value());
    EXPECT_EQ(db.scalar("select TARIF from WORKER_JOBS").value<Money>(), Money::fromInt(2150));
    EXPECT_EQ(cell(g, "USERNAME"), QStringLiteral("director"));
    EXPECT_EQ(cell(g, "STAVKA"), QStringLiteral("2 250,00")) << "the rate is read back from the server";
    EXPECT_TRUE(Shots::take(&w, QStringLiteral("orders_jobs_grid")));
    EXPECT_GE(changed.size(), 1);

    // A typed pay is kept; a double click on "Ставка" brings it back in line.
    auto *pay = UiFlow::openEditor<QLineEdit>(g, "TARIF");
    ASSERT_NE(pay, nullptr);
    pay->setText("1000");
    QTest::keyClick(pay, Qt::Key_Tab);
    EXPECT_EQ(cell(g, "TARIF"), QStringLiteral("1 000,00"));
    // A double click on STAVKA replaces the typed 1 000,00 with the pay from the row's gross, 2
    // 250 − 100 = 2 150,00.
    w.Men_Jobs_ViewDblClick(QStringLiteral("STAVKA"));
    EXPECT_EQ(cell(g, "TARIF"), QStringLiteral("2 150,00"));
    // A double click elsewhere saves the row being edited.
    w.Men_Jobs_ViewDblClick(QStringLiteral("COMMS"));
    EXPECT_EQ(jobs()->state(), Dataset::Browse);

    // On a filled list a double click starts nothing; the down arrow past the last row appends.
    UiFlow::doubleClickEmpty(g);
    EXPECT_EQ(jobs()->state(), Dataset::Browse);
    UiFlow::clickRow(g, 0, g->model()->columnOfField("COMMS"));
    // Down from the last row appends a job with the point's 5 hours. It is cancelled so the sort
    // checks run on stored rows only.
    QTest::keyClick(g->view(), Qt::Key_Down);
    EXPECT_EQ(jobs()->state(), Dataset::Insert);
    EXPECT_EQ(cell(g, "HOURS"), QStringLiteral("5,00"));
    jobs()->cancel();

    // Sorting: not by the times or the rate.
    QHeaderView *header = g->view()->horizontalHeader();
    // The sort indicator may move only to WORKERNAME. For the times and STAVKA, the header's
    // indicator must stay off the column that was asked for.
    for (const char *field : {"START_TIME", "END_TIME", "STAVKA", "WORKERNAME"}) {
        const int column = g->model()->columnOfField(field);
        header->setSortIndicator(column, Qt::DescendingOrder);
        EXPECT_EQ(header->sortIndicatorSection() == column, QByteArray(field) == "WORKERNAME") << field;
    }
}

TEST_F(JobsGrid, ARefusedSaveKeepsTheRowWithWhatWasTyped)
{
    showOrder(order);
    OrderJobsGrid w;
    ASSERT_TRUE(UiFlow::activate(&w));
    // No worker: the server refuses the job.
    UiFlow::doubleClickEmpty(w.grid());
    pickTime(w, "END_TIME", QTime(16, 0));
    // The server's refusal shows a box titled "Ошибка сохранения". The row stays in insert with
    // the typed 16:00 and its 7 hours (09:00–16:00), so the user can correct it.
    w.grid()->saveOnExit();
    EXPECT_TRUE(Boxes::shown("Ошибка сохранения|")) << Boxes::all().toStdString();
    EXPECT_EQ(jobs()->state(), Dataset::Insert);
    EXPECT_EQ(cell(w.grid(), "END_TIME"), QStringLiteral("16:00"));
    EXPECT_EQ(cell(w.grid(), "HOURS"), QStringLiteral("7,00"));
    EXPECT_EQ(count("WORKER_JOBS"), 0);
    jobs()->cancel();
}

TEST_F(JobsGrid, TheAvailabilityCheckWarnsOrAsksNamingTheOtherJob)
{
    // Petrov works 09:00–14:00 for another client on the same date.
    const qint64 other = agency.client(QStringLiteral("ООО Лютик"));
    const qint64 otherOrder = agency.order(other, Date);
    const qint64 otherPoint = agency.point(otherOrder, spec, QTime(9, 0), QTime(14, 0));
    // The other job is stored directly by agency.job, so no check runs for it.
    agency.job(otherPoint, petrov, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5});
    showOrder(order);
    OrderJobsGrid w;
    ASSERT_TRUE(UiFlow::activate(&w));

    struct Case
    {
        const char *what;
        QTime start, end;
        int answer;
        bool asked, warned, saved;
    };
    // An answer of −1 queues no reply, because an overlap only warns. 10:00–12:00 lies inside
    // 09:00–14:00. 16:00–20:00 leaves a two-hour gap and is near. 14:00–18:00 starts when the
    // other ends and still counts as near.
    const Case cases[] = {
        {"overlap: the warning, nothing saved", QTime(12, 0), QTime(18, 0), -1, false, true, false},
        {"a shift inside the other one overlaps", QTime(10, 0), QTime(12, 0), -1, false, true, false},
        {"near, answered No: nothing saved", QTime(16, 0), QTime(20, 0), Msg::No, true, false, false},
        {"touching shifts are near; Yes saves", QTime(14, 0), QTime(18, 0), Msg::Yes, true, false, true},
    };
    // Order matters: startJob needs an empty grid, so every case before the last must leave
    // nothing on the point. The one case that saves comes last.
    for (const Case &k : cases) {
        Boxes::reset();
        startJob(w, petrov);
        pickTime(w, "START_TIME", k.start);
        pickTime(w, "END_TIME", k.end);
        if (k.answer >= 0) { Msg::queueAnswer(k.answer); }
        w.grid()->saveOnExit();
        // One box per save shows the check runs once for each save and adds no save-error box.
        EXPECT_EQ(Msg::log().size(), 1) << k.what << ": only the check's own box\n" << Boxes::all().toStdString();
        EXPECT_EQ(Boxes::shown("Подтвертите планирование|"), k.asked) << k.what;
        EXPECT_EQ(Boxes::shown("Ошибка планирования|Даннный сотрудник уже назначен на заказ в это же время."), k.warned)
            << k.what;
        // Every box, warning or question, names the other job's client.
        EXPECT_TRUE(Boxes::shown("Лютик")) << k.what << ": the other job is named\n" << Boxes::all().toStdString();
        // Saved or dropped, the row always ends in browse.
        EXPECT_EQ(jobs()->state(), Dataset::Browse) << k.what;
        EXPECT_EQ(count(QStringLiteral("WORKER_JOBS where ORDER_POINT_ID = %1").arg(point)), k.saved ? 1 : 0) << k.what;
    }
}

TEST_F(JobsGrid, ShiftDeleteAsksAndDeletesAPaidJobToo)
{
    const qint64 job =
        agency.job(point, petrov, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5, .tarif = 1500, .payed = true});
    showOrder(order);
    OrderJobsGrid w;
    ASSERT_TRUE(UiFlow::activate(&w));
    DataGrid *g = w.grid();
    // PAYED is shown as a checked box with a background colour of its own.
    EXPECT_EQ(g->model()->data(g->model()->index(0, g->model()->columnOfField("PAYED")), Qt::CheckStateRole).toInt(),
              Qt::Checked);
    EXPECT_EQ(g->model()->data(g->model()->index(0, g->model()->columnOfField("PAYED")), Qt::BackgroundRole).value<QColor>(),
              QColor(0xAD, 0xF5, 0xBC));
    QSignalSpy changed(&w, &OrderJobsGrid::jobsChanged);
    UiFlow::clickRow(g, 0, g->model()->columnOfField("COMMS"));

    struct Case
    {
        Qt::KeyboardModifiers mods;
        int answer;
        bool asked;
        int left;
    };
    // A plain Delete neither asks nor deletes. Shift+Delete asks, and only Yes deletes.
    for (const Case &k : {Case{Qt::NoModifier, -1, false, 1}, Case{Qt::ShiftModifier, Msg::No, true, 1},
                          Case{Qt::ShiftModifier, Msg::Yes, true, 0}}) {
        Boxes::reset();
        if (k.answer >= 0) { Msg::queueAnswer(k.answer); }
        QTest::keyClick(g->view(), Qt::Key_Delete, k.mods);
        EXPECT_EQ(Boxes::shown("Подтвердите удаление|Вы действительно хотите удалить данный пункт назначения?"), k.asked);
        EXPECT_EQ(count(QStringLiteral("WORKER_JOBS where ID = %1").arg(job)), k.left);
    }
    // With its last job gone, the grid shows its empty-list text again and has emitted
    // jobsChanged.
    EXPECT_TRUE(g->isShowingEmptyText());
    EXPECT_FALSE(changed.isEmpty());
}

TEST_F(JobsGrid, AClosedOrderIsReadOnlyAndOpensTheWorkersCard)
{
    // A job of 0 hours (09:00–09:00), so its plain cells are drawn grey.
    agency.job(point, petrov, {.start = QTime(9, 0), .end = QTime(9, 0), .hours = 0});
    showOrder(order);
    OrderJobsGrid w;
    ASSERT_TRUE(UiFlow::activate(&w));
    DataGrid *g = w.grid();
    DatasetTableModel *m = g->model();
    // A job without hours is grey in its plain cells.
    EXPECT_EQ(m->data(m->index(0, m->columnOfField("COMMS")), Qt::ForegroundRole).value<QColor>(), QColor(0x80, 0x80, 0x80));

    // The close is written straight to ORDERS. showOrder reloads it, and applyOrderState(true)
    // puts the grid into its read-only state.
    db.exec(QStringLiteral("update ORDERS set IS_CLOSED = 1 where ID = %1").arg(order));
    showOrder(order);
    ASSERT_TRUE(dm().Men_CurrentOrderClosed());
    w.applyOrderState(true);
    QSignalSpy card(&w, &OrderJobsGrid::openWorkerCard);
    // A closed order gives cells another background and removes ItemIsEditable.
    EXPECT_EQ(m->data(m->index(0, m->columnOfField("COMMS")), Qt::BackgroundRole).value<QColor>(), QColor(0xFD, 0xFC, 0xCC));
    EXPECT_FALSE(m->flags(m->index(0, m->columnOfField("START_TIME"))) & Qt::ItemIsEditable);
    UiFlow::clickRow(g, 0, m->columnOfField("COMMS"));
    QTest::keyClick(g->view(), Qt::Key_Down);
    EXPECT_EQ(jobs()->state(), Dataset::Browse) << "no appending";
    // Yes is queued so that a question, if one came, would agree; the job must still stay.
    Msg::queueAnswer(Msg::Yes);
    QTest::keyClick(g->view(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(count("WORKER_JOBS"), 1) << "no deleting";
    // The STAVKA double click, which resets the pay on an open order, leaves the row in browse
    // here.
    w.Men_Jobs_ViewDblClick(QStringLiteral("STAVKA"));
    EXPECT_EQ(jobs()->state(), Dataset::Browse);
    // The worker's name opens his card instead of the choice.
    UiFlow::doubleClickCell(g, UiFlow::viewIndex(g, 0, m->columnOfField("WORKERNAME")));
    ASSERT_EQ(card.size(), 1);
    EXPECT_EQ(card.at(0).at(0).toLongLong(), petrov);

    // Reopened: appending again.
    db.exec(QStringLiteral("update ORDERS set IS_CLOSED = 0 where ID = %1").arg(order));
    showOrder(order);
    // applyOrderState(false) brings back appending with Down.
    w.applyOrderState(false);
    UiFlow::clickRow(g, 0, m->columnOfField("COMMS"));
    QTest::keyClick(g->view(), Qt::Key_Down);
    EXPECT_EQ(jobs()->state(), Dataset::Insert);
    jobs()->cancel();
}

TEST_F(JobsGrid, TheWorkerPanelFollowsTheCurrentJob)
{
    agency.job(point, petrov, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5});
    agency.job(point, sidorov, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5});
    // Сидоров gets a medical book dated 01.03.2024 and is marked as a free candidate, so the
    // panel's two check boxes differ between the two workers.
    db.exec(QStringLiteral("update WORKERS set HAVELKM = 1, LKMDATE = '2024-03-01', ISFREECAND = 1 where ID = %1").arg(sidorov));
    OrderJobsGrid w;
    JobWorkerPanel panel;
    // The panel follows the grid only through workerChanged. It is connected before showOrder, so
    // the first current job already reaches it.
    QObject::connect(&w, &OrderJobsGrid::workerChanged, &panel, &JobWorkerPanel::showWorker);
    showOrder(order);
    QSignalSpy card(&panel, &JobWorkerPanel::openWorkerCard);
    // The department label is compared with the name stored in CATALOG rather than with a fixed
    // text.
    const QString dep = db.scalar("select NAME from CATALOG where ID = 6001").toString();
    ASSERT_FALSE(dep.isEmpty());

    struct Case
    {
        qint64 worker;
        QString fio, dep, lkm;
        bool cand;
    };
    const Case cases[] = {
        {petrov, "Петров Пётр Петрович", dep, "ЛКМ", false},
        {sidorov, "Сидорова Анна Сергеевна", "", "ЛКМ (01.03.2024)", true},
    };
    for (const Case &k : cases) {
        // Changing the current job with locate is enough for the panel to change.
        ASSERT_TRUE(jobs()->locate("WORKER_ID", k.worker));
        EXPECT_EQ(panel.workerId(), k.worker);
        EXPECT_EQ(panel.Men_Worker_FIO_lbl->text(), k.fio);
        EXPECT_EQ(panel.Dep_lbl->text(), k.dep);
        EXPECT_EQ(panel.UchNum_lbl->text(), QString::number(k.worker).rightJustified(5, '0'));
        // A medical book with a date shows the date in brackets; without one the caption is just
        // "ЛКМ".
        EXPECT_EQ(panel.HaveLKM_CB->text(), k.lkm);
        EXPECT_EQ(panel.FreeCand_CB->isChecked(), k.cand);
        EXPECT_TRUE(panel.Men_Worker_Foto->hasImage()) << "the gender's default picture";
    }
    // The loop ends on Сидоров, who has no phone. Locating Петров again shows his phone.
    EXPECT_EQ(panel.Phone_lbl->text(), QString());
    jobs()->locate("WORKER_ID", petrov);
    EXPECT_EQ(panel.Phone_lbl->text(), QStringLiteral("+7 900 111-22-33"));
    panel.resize(240, 420);
    ASSERT_TRUE(UiFlow::activate(&panel));
    EXPECT_TRUE(Shots::take(&panel, QStringLiteral("orders_job_worker_panel")));
    // Each value is named by its caption.
    QLabel *depCaption = nullptr;
    // The caption is found by its text and must be the buddy of Dep_lbl.
    for (QLabel *l : panel.findChildren<QLabel *>()) {
        if (l->text() == QStringLiteral("Подразделение:")) { depCaption = l; }
    }
    ASSERT_NE(depCaption, nullptr);
    EXPECT_EQ(depCaption->buddy(), panel.Dep_lbl);
    // A double click on the name emits openWorkerCard with the worker shown.
    QTest::mouseDClick(panel.Men_Worker_FIO_lbl, Qt::LeftButton);
    ASSERT_EQ(card.size(), 1);
    EXPECT_EQ(card.at(0).at(0).toLongLong(), petrov);

    // No worker: the panel is empty and opens nothing.
    panel.showWorker(0);
    EXPECT_TRUE(panel.Men_Worker_FIO_lbl->text().isEmpty());
    EXPECT_FALSE(panel.Men_Worker_Foto->hasImage());
    QTest::mouseDClick(panel.Men_Worker_FIO_lbl, Qt::LeftButton);
    EXPECT_EQ(card.size(), 1);
}

TEST_F(JobsGrid, DoubleClicksOnCellsOfAnOpenOrder)
{
    // TARIF is stored as 1000 while 5 hours at 300 make STAVKA 1 500,00.
    agency.job(point, petrov, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5, .tarif = 1000});
    showOrder(order);
    OrderJobsGrid w;
    w.resize(1400, 300);
    ASSERT_TRUE(UiFlow::activate(&w));
    DataGrid *g = w.grid();
    DatasetTableModel *m = g->model();
    QSignalSpy card(&w, &OrderJobsGrid::openWorkerCard);
    EXPECT_EQ(cell(g, "STAVKA"), QStringLiteral("1 500,00"));
    EXPECT_EQ(cell(g, "TARIF"), QStringLiteral("1 000,00"));

    // "Ставка": the pay from the rate on the row; the row waits in editing.
    UiFlow::doubleClickCell(g, UiFlow::viewIndex(g, 0, m->columnOfField("STAVKA")));
    // The double click on STAVKA puts the row in edit and sets TARIF to 1 500,00 without saving
    // it.
    EXPECT_EQ(jobs()->state(), Dataset::Edit);
    EXPECT_EQ(cell(g, "TARIF"), QStringLiteral("1 500,00"));
    // Elsewhere: the row is saved.
    UiFlow::doubleClickCell(g, UiFlow::viewIndex(g, 0, m->columnOfField("SPECNAME")));
    EXPECT_EQ(jobs()->state(), Dataset::Browse);
    EXPECT_EQ(db.scalar("select TARIF from WORKER_JOBS").value<Money>(), Money::fromInt(1500));

    // The worker's cell opens the choice on the job's worker; cancelled, nothing changes.
    UiFlow::whenShown<TWorkerSelect_Frm>([&](TWorkerSelect_Frm &dlg) {
        EXPECT_EQ(dlg.WorkerChanger->id(), petrov);
        dlg.Cancel_Btn->click();
    });
    // The choice opens on the job's worker. Cancel leaves WORKER_ID unchanged and emits no card.
    UiFlow::doubleClickCell(g, UiFlow::viewIndex(g, 0, m->columnOfField("WORKERNAME")));
    EXPECT_EQ(jobs()->intValue("WORKER_ID"), petrov);
    EXPECT_TRUE(card.isEmpty());
    // The worker's number opens his card.
    UiFlow::doubleClickCell(g, UiFlow::viewIndex(g, 0, m->columnOfField("UCHNUM")));
    ASSERT_EQ(card.size(), 1);
    EXPECT_EQ(card.at(0).at(0).toLongLong(), petrov);
    // Leaves the dataset in browse if any click above left it editing.
    if (jobs()->isEditing()) { jobs()->cancel(); }
}
