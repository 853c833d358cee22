// The order-point side of the planning tab: the filter and the search, the
// counters, booking the planning worker on a point and the jobs of a point.
#include "clearableedits.h"
#include "datagrid.h"
#include "planningfixture.h"
#include "shots.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>

namespace {

// Dates go into the filter text as day.month.year, the form the expected clauses below use.
QString d(const QDate &date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

}   // namespace

// The clause for each combination of the filter controls, blanks included.
TEST(PlanFilterText, ConditionsComeInTheirOrderEachAfterWhereOrAnd)
{
    // The leading spaces differ between fragments and are part of the exact text GetPlanFiltrSQL
    // builds, so they are kept as written.
    const QString dates = QStringLiteral("  (ord_datetime between '01.06.2026' and '15.06.2026')");
    const QString client = QStringLiteral("((select Client_ID from get_client_byord(ODR_ID)) = 7)");
    const QString times = QStringLiteral("  (STARTTIME between '06:00' and '23:00')");
    const QString notFilled = QStringLiteral(" ((select FillStatus from get_ord_fillstate(op.id)) = 0)");
    const QString filled = QStringLiteral(" ((select FillStatus from get_ord_fillstate(op.id)) = 1)");
    // Each case pairs a filter with the whole expected clause; an empty clause means no condition
    // at all.
    const struct
    {
        // Cases use designated initializers, so members not named stay at their defaults and each
        // case sets only the controls it tests.
        PlanFilter filter;
        QString clause;
    } cases[] = {
        {{}, QString()},
        {{.specId = 5}, QStringLiteral(" where  spec_ID = 5")},
        {{.dateFrom = QStringLiteral("01.06.2026"), .dateTo = QStringLiteral("15.06.2026")}, " where " + dates},
        {{.dateFrom = QStringLiteral("01.06.2026")}, QString()},
        {{.dateTo = QStringLiteral("15.06.2026")}, QString()},
        {{.clientId = 7}, " where " + client},
        {{.timeFrom = QStringLiteral("06:00"), .timeTo = QStringLiteral("23:00")}, " where " + times},
        {{.timeFrom = QStringLiteral("06:00")}, QString()},
        {{.notFilled = true}, " where " + notFilled},
        {{.filled = true}, " where " + filled},
        {{.specId = 5, .clientId = 7}, " where  spec_ID = 5 and " + client},
        {{.dateFrom = QStringLiteral("01.06.2026"),
          .dateTo = QStringLiteral("15.06.2026"),
          .timeFrom = QStringLiteral("06:00"),
          .timeTo = QStringLiteral("23:00"),
          .notFilled = true},
         " where " + dates + " and " + times + " and " + notFilled},
        {{.specId = 5,
          .dateFrom = QStringLiteral("01.06.2026"),
          .dateTo = QStringLiteral("15.06.2026"),
          .clientId = 7,
          .timeFrom = QStringLiteral("06:00"),
          .timeTo = QStringLiteral("23:00"),
          .filled = true},
         " where  spec_ID = 5 and " + dates + " and " + client + " and " + times + " and " + filled},
    };
    // A from date or from time without its partner yields no clause; in the combined cases
    // conditions follow specialty, dates, client, times, fill state, joined by and after a single
    // where.
    for (const auto &c : cases) { EXPECT_EQ(GetPlanFiltrSQL(c.filter), c.clause); }
}

// Checks the start values, today to today + 14 and 06:00 to 23:00, and that each control can be
// emptied.
TEST_F(PlanningTab, TheFilterStartsOnTwoWeeksFromSixToElevenAndEachControlCanBeEmptied)
{
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"));
    const qint64 spec = agency.spec(QStringLiteral("Грузчик"));
    // Inside both start ranges: two days ahead, starting 09:00.
    const qint64 soon = agency.point(agency.order(client, QDate::currentDate().addDays(2)), spec, QTime(9, 0), QTime(14, 0));
    // Starts at 05:00, before the 06:00 bound, so the first search leaves it out.
    const qint64 early = agency.point(agency.order(client, QDate::currentDate().addDays(3)), spec, QTime(5, 0), QTime(9, 0));
    // Dated in the past, outside the two-week window.
    const qint64 old = agency.point(agency.order(client, QDate(2025, 1, 10)), spec, QTime(9, 0), QTime(14, 0));
    // Rows are written first because showing the page runs the first search.
    showPage();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(page->GetPlanFiltrSQL(), QStringLiteral(" where   (ord_datetime between '%1' and '%2') and   (STARTTIME between "
                                                      "'06:00' and '23:00')")
                                           .arg(d(today), d(today.addDays(14))));
    // The tab searched with the start values.
    EXPECT_GE(pointRow(soon), 0);
    EXPECT_EQ(pointRow(early), -1);
    EXPECT_EQ(pointRow(old), -1);

    // Delete empties the dates and times: no condition at all.
    for (QWidget *w : std::initializer_list<QWidget *>{page->PlanStartDateFiltr_DP, page->Plan_Filtr_TimeOt_Tp}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Delete);
    }
    // Both the empty state and an empty text are checked: the control holds no value and shows
    // none.
    EXPECT_TRUE(page->PlanStartDateFiltr_DP->isEmpty());
    EXPECT_TRUE(page->PlanStartDateFiltr_DP->text().isEmpty());
    EXPECT_EQ(page->GetPlanFiltrSQL(), QString()) << "one date or one time alone is no condition";
    UiFlow::click(page->Plan_Search_Btn);
    // With no filter all three points are listed, the past one first since the list goes by order
    // date.
    ASSERT_EQ(dm().Plan_Ord_Points_Q->rowCount(), 3) << "no filter: every point";
    EXPECT_EQ(dm().Plan_Ord_Points_Q->value(0, QStringLiteral("ID")).toLongLong(), old) << "by order date";
    // Stepping fills an emptied editor again, with its last value.
    page->Plan_Filtr_TimeOt_Tp->setFocus();
    // Up brings back exactly 06:00 rather than a stepped value, so the first step only refills the
    // editor.
    QTest::keyClick(page->Plan_Filtr_TimeOt_Tp, Qt::Key_Up);
    EXPECT_FALSE(page->Plan_Filtr_TimeOt_Tp->isEmpty());
    EXPECT_EQ(page->Plan_Filtr_TimeOt_Tp->text(), QStringLiteral("06:00"));
    // Emptied again so the time stays out of the clauses checked next.
    QTest::keyClick(page->Plan_Filtr_TimeOt_Tp, Qt::Key_Delete);

    // The specialty and client choices load when their combo gets the focus.
    page->Plan_SpecFiltr_CB->setFocus();
    // One specialty and one client exist, so each combo holds one item once its focus load has
    // run.
    ASSERT_EQ(page->Plan_SpecFiltr_CB->count(), 1);
    page->Plan_SpecFiltr_CB->setCurrentIndex(0);
    page->Plan_ClientFiltr_Cb->setFocus();
    ASSERT_EQ(page->Plan_ClientFiltr_Cb->count(), 1);
    page->Plan_ClientFiltr_Cb->setCurrentIndex(0);
    // Specialty comes before client; the ids are the rows written above.
    EXPECT_EQ(
        page->GetPlanFiltrSQL(),
        QStringLiteral(" where  spec_ID = %1 and ((select Client_ID from get_client_byord(ODR_ID)) = %2)").arg(spec).arg(client));
    // Delete in the client combo clears its choice and drops only the client condition.
    QTest::keyClick(page->Plan_ClientFiltr_Cb, Qt::Key_Delete);
    EXPECT_EQ(page->Plan_ClientFiltr_Cb->currentIndex(), -1);
    EXPECT_EQ(page->GetPlanFiltrSQL(), QStringLiteral(" where  spec_ID = %1").arg(spec));
}

TEST_F(PlanningTab, FilledAndNotFilledExcludeEachOtherAndSelectByFillState)
{
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"));
    const qint64 spec = agency.spec(QStringLiteral("Грузчик"));
    const qint64 order = agency.order(client, QDate::currentDate().addDays(1));
    // full needs 1 and gets one job, shortOne needs 2 and gets one: 3 needed, 2 planned in all.
    const qint64 full = agency.point(order, spec, QTime(9, 0), QTime(14, 0), {.planned = 1});
    const qint64 shortOne = agency.point(order, spec, QTime(10, 0), QTime(14, 0), {.planned = 2});
    const qint64 w = agency.worker(QStringLiteral("Орлов Олег"));
    agency.job(full, w, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5});
    agency.job(shortOne, w, {.start = QTime(10, 0), .end = QTime(14, 0), .hours = 4});
    showPage();
    EXPECT_EQ(page->PlanNotFilledFiltr_CB->text(), QStringLiteral("не заполн") + QLatin1Char('e') + QStringLiteral("н"));
    EXPECT_EQ(page->Plan_Needed_Lbl->text(), QStringLiteral("3"));
    EXPECT_EQ(page->Plan_Planed_Lbl->text(), QStringLiteral("2"));

    // Filled is ticked first, so ticking not-filled must clear it.
    UiFlow::click(page->PlanFilledFiltr_CB);
    UiFlow::click(page->PlanNotFilledFiltr_CB);
    EXPECT_TRUE(page->PlanNotFilledFiltr_CB->isChecked());
    EXPECT_FALSE(page->PlanFilledFiltr_CB->isChecked()) << "ticking one clears the other";
    UiFlow::click(page->Plan_Search_Btn);
    // Only shortOne has fewer jobs than needed; FILL_STR shows jobs over needed, 1/2.
    ASSERT_EQ(dm().Plan_Ord_Points_Q->rowCount(), 1);
    EXPECT_EQ(dm().Plan_Ord_Points_Q->value(0, QStringLiteral("ID")).toLongLong(), shortOne);
    EXPECT_EQ(dm().Plan_Ord_Points_Q->value(0, QStringLiteral("FILL_STR")).toString(), QStringLiteral("1/2"));
    EXPECT_EQ(page->Plan_Needed_Lbl->text(), QStringLiteral("2")) << "the counters sum the listed points";
    EXPECT_EQ(page->Plan_Planed_Lbl->text(), QStringLiteral("1"));

    // Ticking filled clears not-filled; the search then keeps only the point with all its jobs.
    UiFlow::click(page->PlanFilledFiltr_CB);
    EXPECT_FALSE(page->PlanNotFilledFiltr_CB->isChecked());
    UiFlow::click(page->Plan_Search_Btn);
    ASSERT_EQ(dm().Plan_Ord_Points_Q->rowCount(), 1);
    EXPECT_EQ(dm().Plan_Ord_Points_Q->value(0, QStringLiteral("ID")).toLongLong(), full);

    // An empty list counts 0.
    page->Plan_Filtr_TimeOt_Tp->setValue(QTime(22, 0));
    // A 22:00 lower bound excludes both the 09:00 and 10:00 points.
    UiFlow::click(page->Plan_Search_Btn);
    EXPECT_TRUE(page->Plan_OrdPoints_View->isShowingEmptyText());
    EXPECT_EQ(page->Plan_OrdPoints_View->emptyText(), QStringLiteral("<Список пуст>"));
    // The counters drop to zero on an empty list rather than keeping the old sums.
    EXPECT_EQ(page->Plan_Needed_Lbl->text(), QStringLiteral("0"));
    EXPECT_EQ(page->Plan_Planed_Lbl->text(), QStringLiteral("0"));
}

// Refusals come in order: no worker loaded, then a closed order, then the confirmation.
TEST_F(PlanningTab, BookingIsRefusedWithoutAWorkerAndIntoAClosedOrder)
{
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"));
    const qint64 spec = agency.spec(QStringLiteral("Грузчик"));
    const qint64 open = agency.point(agency.order(client, QDate::currentDate().addDays(1)), spec, QTime(9, 0), QTime(14, 0));
    // Same date and times as the open point; only the order's closed flag differs.
    const qint64 closed =
        agency.point(agency.order(client, QDate::currentDate().addDays(1), {.closed = true}), spec, QTime(9, 0), QTime(14, 0));
    const qint64 w = agency.worker(QStringLiteral("Орлов Олег"));
    showPage();

    // No worker is loaded yet, so the double click only shows the error.
    doubleClickPoint(open);
    EXPECT_TRUE(Boxes::shown(QStringLiteral("Ошибка планирования|Не выбран сотрудник для назначения!")))
        << Boxes::all().toStdString();
    loadWorker(w);
    Boxes::reset();
    // With a worker loaded the first check passes, so the closed order is what refuses this one.
    doubleClickPoint(closed);
    EXPECT_TRUE(
        Boxes::shown(QStringLiteral("Ошибка планирования|Данный заказ закрыт! В него нельзя спланировать новых сотрудников.")))
        << Boxes::all().toStdString();
    // Answering No to the question books nothing either.
    Boxes::reset();
    // No answer is queued before this question; the job count below shows nothing was booked.
    doubleClickPoint(open);
    EXPECT_TRUE(
        Boxes::shown(QStringLiteral("Подтвердите назначение|Спланировать сотрудника \"Орлов Олег\" на данный пункт заказа?")))
        << Boxes::all().toStdString();
    EXPECT_EQ(count(QStringLiteral("WORKER_JOBS")), 0);
}

TEST_F(PlanningTab, ABookingShowsAtOnceInBothJobListsAndRaisesThePlannedCount)
{
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"));
    // A rate of 150 on a 09:00–14:00 point gives 5 hours and TARIF 5 × 150 = 750.
    const qint64 spec = agency.spec(QStringLiteral("Грузчик"), {.workerRate = 150});
    const qint64 order = agency.order(client, QDate::currentDate());
    // Needs 2 with one job already held by another worker, so the booking fills it.
    const qint64 point = agency.point(order, spec, QTime(9, 0), QTime(14, 0), {.planned = 2});
    const qint64 other = agency.worker(QStringLiteral("Соколов Семён"));
    const qint64 earlier = agency.job(point, other, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5});
    const qint64 w = agency.worker(QStringLiteral("Орлов Олег Иванович"));
    showPage();
    loadWorker(w);
    EXPECT_EQ(page->Plan_Planed_Lbl->text(), QStringLiteral("1"));
    // The newly loaded worker starts with no jobs and a month total of 0,00.
    EXPECT_EQ(page->PlanCurMonth_lbl->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(page->Plan_WorkerJobs_View->isShowingEmptyText());

    // The queued Yes answers the confirmation the double click raises.
    Msg::queueAnswer(Msg::Yes);
    doubleClickPoint(point);
    // The largest ID is taken as the new booking; it must differ from the job written before.
    const qint64 job = db.scalar(QStringLiteral("select max(ID) from WORKER_JOBS")).toLongLong();
    ASSERT_NE(job, earlier);
    EXPECT_EQ(db.scalar(QStringLiteral("select WORKER_ID from WORKER_JOBS where ID = %1").arg(job)).toLongLong(), w);
    EXPECT_EQ(db.scalar(QStringLiteral("select HOURS from WORKER_JOBS where ID = %1").arg(job)).value<Money>(),
              Money::fromInt(5));
    EXPECT_EQ(db.scalar(QStringLiteral("select TARIF from WORKER_JOBS where ID = %1").arg(job)).value<Money>(),
              Money::fromInt(750));
    // UPDATEUSER_ID is the user the fixture signed in.
    EXPECT_EQ(db.scalar(QStringLiteral("select UPDATEUSER_ID from WORKER_JOBS where ID = %1").arg(job)).toLongLong(), user);

    // At once in both lists: the point's newest first, the worker's on it.
    ASSERT_EQ(dm().Plan_PointJobs_Q->rowCount(), 2);
    // The point's list puts the newest job first.
    EXPECT_EQ(dm().Plan_PointJobs_Q->value(0, QStringLiteral("ID")).toLongLong(), job);
    EXPECT_EQ(page->Plan_PointJobs_View->model()->rowCount(), 2);
    ASSERT_EQ(dm().Plan_WorkerJobs_Q->rowCount(), 1);
    EXPECT_EQ(dm().Plan_WorkerJobs_Q->intValue(QStringLiteral("ID")), job);
    EXPECT_EQ(page->Plan_WorkerJobs_View->model()->rowCount(), 1);
    EXPECT_EQ(page->Plan_Planed_Lbl->text(), QStringLiteral("2"));
    // The unpaid total is the new job's TARIF, 750,00.
    EXPECT_EQ(page->Plan_NotPayed_lbl->text(), QStringLiteral("750,00"));
    EXPECT_EQ(dm().Plan_CurrentPointId(), point) << "the list stays on the point";
    EXPECT_EQ(page->PlanCurMonth_lbl->text(), QStringLiteral("5,00")) << "the panel counts the new job";
    EXPECT_TRUE(Shots::take(page.get(), QStringLiteral("shot_planning_tab")));
}

// Planned hours: a window across midnight, and equal start and end as a
// whole-day duty; a later edit of a booked job follows the hours rule.
TEST_F(PlanningTab, APointWithEqualTimesBooksTwentyFourHoursAndALaterEditToEqualTimesGivesNone)
{
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"));
    // A rate of 100 makes TARIF 100 × hours.
    const qint64 spec = agency.spec(QStringLiteral("Охранник"), {.workerRate = 100});
    const QDate day = QDate::currentDate().addDays(1);
    // 22:00 to 06:00 crosses midnight: 8 hours.
    const qint64 night = agency.point(agency.order(client, day), spec, QTime(22, 0), QTime(6, 0));
    // Equal start and end on a point books a whole day, 24 hours, unlike the job's hours rule,
    // which gives 0.
    const qint64 duty = agency.point(agency.order(client, day.addDays(2)), spec, QTime(8, 0), QTime(8, 0));
    const qint64 w = agency.worker(QStringLiteral("Орлов Олег"));
    showPage();
    loadWorker(w);
    for (const auto &[point, hours] : {std::pair{night, 8}, std::pair{duty, 24}}) {
        Msg::queueAnswer(Msg::Yes);
        doubleClickPoint(point);
        const QVariant stored = db.scalar(QStringLiteral("select HOURS from WORKER_JOBS where ORDER_POINT_ID = %1").arg(point));
        // A null means no job was written; the box texts are printed to show why.
        ASSERT_FALSE(stored.isNull()) << Boxes::all().toStdString();
        EXPECT_EQ(stored.value<Money>(), Money::fromInt(hours));
        EXPECT_EQ(db.scalar(QStringLiteral("select TARIF from WORKER_JOBS where ORDER_POINT_ID = %1").arg(point)).value<Money>(),
                  Money::fromInt(hours * 100));
    }

    // The duty's job edited in the point's list: equal times give 0 hours and 0 pay.
    ASSERT_EQ(dm().Plan_CurrentPointId(), duty);
    DataGrid *grid = page->Plan_PointJobs_View;
    ASSERT_EQ(grid->model()->rowCount(), 1);
    UiFlow::clickRow(grid, 0);
    // 08:00 to 20:00 gives 12 hours, so TARIF is 12 × 100 = 1200.
    auto *end = UiFlow::openEditor<QTimeEdit>(grid, QStringLiteral("END_TIME"));
    ASSERT_NE(end, nullptr);
    end->setTime(QTime(20, 0));
    // Committing writes the editor's time into the dataset, which recomputes HOURS and TARIF
    // before any save.
    ASSERT_TRUE(grid->commitOpenEditor());
    EXPECT_EQ(dm().Plan_PointJobs_Q->value(QStringLiteral("HOURS")).value<Money>(), Money::fromInt(12));
    EXPECT_EQ(dm().Plan_PointJobs_Q->value(QStringLiteral("TARIF")).value<Money>(), Money::fromInt(1200));
    end = UiFlow::openEditor<QTimeEdit>(grid, QStringLiteral("END_TIME"));
    ASSERT_NE(end, nullptr);
    // Back to 08:00, equal to the start: the hours rule gives 0 hours and 0 pay, not 24.
    end->setTime(QTime(8, 0));
    ASSERT_TRUE(grid->commitOpenEditor());
    // Browse afterwards shows the edit was posted.
    grid->saveOnExit();
    EXPECT_EQ(dm().Plan_PointJobs_Q->state(), Dataset::Browse);
    const QString stored = QStringLiteral("WORKER_JOBS where ORDER_POINT_ID = %1 and HOURS = 0 and TARIF = 0").arg(duty);
    EXPECT_EQ(count(stored), 1);
    EXPECT_EQ(page->Plan_WorkerJobs_View->model()->rowCount(), 2) << "the planning worker's list was reloaded";
}

// The availability check of the orders tab guards the booking: an overlap is
// refused naming the other job, a near shift asks.
TEST_F(PlanningTab, TheAvailabilityCheckRefusesAnOverlapAndAsksForANearShift)
{
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"));
    const qint64 spec = agency.spec(QStringLiteral("Грузчик"));
    const QDate day = QDate::currentDate().addDays(1);
    const qint64 first = agency.order(client, day);
    // Booked 09:00–14:00; overlapping 12:00–18:00 crosses it; near 16:00–20:00 starts two hours
    // after its end, inside five hours.
    const qint64 booked = agency.point(first, spec, QTime(9, 0), QTime(14, 0));
    const qint64 second = agency.order(client, day);
    const qint64 overlapping = agency.point(second, spec, QTime(12, 0), QTime(18, 0));
    const qint64 near = agency.point(second, spec, QTime(16, 0), QTime(20, 0));
    const qint64 w = agency.worker(QStringLiteral("Орлов Олег"));
    agency.job(booked, w, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5});
    showPage();
    loadWorker(w);
    // Kept to show the refused booking leaves the counter as it was.
    const QString planned = page->Plan_Planed_Lbl->text();

    Msg::queueAnswer(Msg::Yes);
    doubleClickPoint(overlapping);
    EXPECT_TRUE(Boxes::shown(QStringLiteral("Ошибка планирования|Даннный сотрудник уже назначен на заказ в это же время.")))
        << Boxes::all().toStdString();
    EXPECT_TRUE(Boxes::shown(QStringLiteral("заказ №%1").arg(first))) << "the message names the other job";
    EXPECT_EQ(count(QStringLiteral("WORKER_JOBS where ORDER_POINT_ID = %1").arg(overlapping)), 0);
    EXPECT_EQ(page->Plan_Planed_Lbl->text(), planned);
    // The refused row is cancelled: the worker's dataset is back in Browse with only the earlier
    // job.
    EXPECT_EQ(dm().Plan_WorkerJobs_Q->state(), Dataset::Browse);
    EXPECT_EQ(dm().Plan_WorkerJobs_Q->rowCount(), 1) << "the refused row is gone";

    Boxes::reset();
    // Answers are taken in order: Yes for the booking question, No for the near-shift warning, so
    // nothing is booked.
    Msg::queueAnswer(Msg::Yes);
    Msg::queueAnswer(Msg::No);
    doubleClickPoint(near);
    EXPECT_TRUE(Boxes::shown(QStringLiteral("Подтвертите планирование|"))) << Boxes::all().toStdString();
    EXPECT_EQ(count(QStringLiteral("WORKER_JOBS where ORDER_POINT_ID = %1").arg(near)), 0);
    // Two Yes answers let the booking go ahead despite the near shift.
    Msg::queueAnswer(Msg::Yes);
    Msg::queueAnswer(Msg::Yes);
    doubleClickPoint(near);
    EXPECT_EQ(count(QStringLiteral("WORKER_JOBS where ORDER_POINT_ID = %1").arg(near)), 1);
    EXPECT_EQ(count(QStringLiteral("WORKER_JOB_LOCKS")), 0) << "the worker is let go";
}

TEST_F(PlanningTab, ShiftDeleteKeepsAJobOfAClosedOrderAndDeletesOneOfAnOpenOrder)
{
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"));
    const qint64 spec = agency.spec(QStringLiteral("Грузчик"));
    const QDate day = QDate::currentDate().addDays(1);
    // Same date but separate times, so the two jobs do not clash.
    const qint64 closed = agency.point(agency.order(client, day, {.closed = true}), spec, QTime(9, 0), QTime(14, 0));
    const qint64 open = agency.point(agency.order(client, day), spec, QTime(15, 0), QTime(18, 0));
    const qint64 w = agency.worker(QStringLiteral("Орлов Олег"));
    const qint64 keep = agency.job(closed, w, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5});
    agency.job(open, w, {.start = QTime(15, 0), .end = QTime(18, 0), .hours = 3});
    showPage();
    DataGrid *jobs = page->Plan_PointJobs_View;

    // Choosing a point row loads its jobs into the lower grid.
    UiFlow::clickRow(page->Plan_OrdPoints_View, pointRow(closed));
    ASSERT_EQ(jobs->model()->rowCount(), 1);
    UiFlow::clickRow(jobs, 0);
    // Even with Yes queued, the closed order's job is kept.
    Msg::queueAnswer(Msg::Yes);
    UiFlow::key(Qt::Key_Delete, Qt::ShiftModifier, jobs->view());
    EXPECT_TRUE(Boxes::shown(QStringLiteral("Заказ закрыт|Данный заказ закрыт! Удаление невозможно.")))
        << Boxes::all().toStdString();
    EXPECT_EQ(count(QStringLiteral("WORKER_JOBS where ID = %1").arg(keep)), 1);
    Boxes::reset();

    UiFlow::clickRow(page->Plan_OrdPoints_View, pointRow(open));
    ASSERT_EQ(jobs->model()->rowCount(), 1);
    UiFlow::clickRow(jobs, 0);
    // Delete without Shift does nothing.
    UiFlow::key(Qt::Key_Delete, Qt::NoModifier, jobs->view());
    EXPECT_TRUE(Boxes::all().isEmpty()) << Boxes::all().toStdString();
    // Still counts both jobs after the plain Delete.
    EXPECT_EQ(page->Plan_Planed_Lbl->text(), QStringLiteral("2"));
    Msg::queueAnswer(Msg::Yes);
    UiFlow::key(Qt::Key_Delete, Qt::ShiftModifier, jobs->view());
    // After Yes the job is deleted, the grid shows its empty text and the planned count falls from
    // 2 to 1.
    EXPECT_TRUE(Boxes::shown(QStringLiteral("Подтвердите удаление|Вы действительно хотите удалить из плана данного рабочего?")));
    EXPECT_EQ(count(QStringLiteral("WORKER_JOBS where ORDER_POINT_ID = %1").arg(open)), 0);
    EXPECT_TRUE(jobs->isShowingEmptyText());
    EXPECT_EQ(jobs->emptyText(), QStringLiteral("<нет назначенных на пункт заказа лиц>"));
    EXPECT_EQ(page->Plan_Planed_Lbl->text(), QStringLiteral("1"));
    EXPECT_EQ(dm().Plan_CurrentPointId(), open) << "the list keeps its point";
}

TEST_F(PlanningTab, ADoubleClickOnABookedNameLoadsThatWorkerAndTheMenuOffersThePrintForms)
{
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"));
    const qint64 spec = agency.spec(QStringLiteral("Грузчик"));
    const qint64 order = agency.order(client, QDate::currentDate().addDays(1));
    const qint64 point = agency.point(order, spec, QTime(9, 0), QTime(14, 0));
    const qint64 w = agency.worker(QStringLiteral("Орлов Олег"));
    agency.job(point, w, {.start = QTime(9, 0), .end = QTime(14, 0), .hours = 5});
    showPage();
    DataGrid *jobs = page->Plan_PointJobs_View;
    ASSERT_EQ(jobs->model()->rowCount(), 1);
    // The double click on the WORKERNAME cell makes that worker the planning worker; the combo
    // then holds him alone, by short name.
    UiFlow::doubleClickCell(jobs, UiFlow::viewIndex(jobs, 0, jobs->model()->columnOfField(QStringLiteral("WORKERNAME"))));
    EXPECT_EQ(page->planningWorkerId(), w);
    EXPECT_EQ(page->Plan_WorkerSelect_CB->count(), 1);
    EXPECT_EQ(page->Plan_WorkerSelect_CB->currentText(), QStringLiteral("Орлов О."));

    // The menu's two entries: the forms come with the reports, or go to the hooks given.
    QStringList menu;
    for (QAction *a : page->PrintForms_Menu->actions()) { menu << a->text(); }
    EXPECT_EQ(page->PrintForms_Menu->title(), QStringLiteral("Печатные формы"));
    // The point list's popup has one action, whose submenu is PrintForms_Menu.
    ASSERT_EQ(page->Plan_Points_PUM->actions().size(), 1) << "one submenu";
    EXPECT_EQ(page->Plan_Points_PUM->actions().at(0)->menu(), page->PrintForms_Menu);
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Паспортные данные"), QStringLiteral("Бланк планирования")}));
    // With no hook set, the first entry shows a single box under the menu's title.
    page->PrintForms_Menu->actions().at(0)->trigger();
    EXPECT_EQ(Boxes::count(QStringLiteral("Печатные формы|")), 1) << Boxes::all().toStdString();
    qint64 printed = 0;
    QString clientName;
    // Once the hook is set, the second entry calls it with the current point's order id and the
    // client's name; the date is ignored here.
    page->onPrintPlanBlank = [&](qint64 orderId, const QString &name, const QDate &) {
        printed = orderId;
        clientName = name;
    };
    page->PrintForms_Menu->actions().at(1)->trigger();
    EXPECT_EQ(printed, order);
    EXPECT_EQ(clientName, QStringLiteral("Ромашка"));
}
