// The availability check of a worker: its outcomes for the shifts of the
// worker on the order's date and, for night shifts, across midnight.
#include "ordersfixture.h"

#include <QRegularExpression>

namespace {

struct Shift
{
    int day;   // the order's date: days from the date of the new job
    QTime start, end;
};

struct FreeCase
{
    const char *name;
    QList<Shift> existing;   // the worker's stored jobs
    Shift job;               // the job being saved
    WorkerFreeKind expected;
    int named = 0;             // which stored job the result names
    bool editsNamed = false;   // the job being saved is that stored job itself
};

// Cases are named by their names in test output.
void PrintTo(const FreeCase &c, std::ostream *os) { *os << c.name; }

QTime t(int h, int m = 0) { return QTime(h, m); }

const QList<FreeCase> &freeCases()
{
    static const QList<FreeCase> cases = {
        // A job 09:00–14:00 and a new job on another order of the same date.
        {"LaterShiftWithinFiveHoursIsNear", {{0, t(9), t(14)}}, {0, t(16), t(20)}, WorkerFreeKind::Near},
        {"TouchingShiftsAreNear", {{0, t(9), t(14)}}, {0, t(14), t(18)}, WorkerFreeKind::Near},
        {"CrossingShiftsOverlap", {{0, t(9), t(14)}}, {0, t(12), t(18)}, WorkerFreeKind::Overlap},
        {"FiveHoursAndAHalfLaterIsFree", {{0, t(9), t(14)}}, {0, t(19, 30), t(22)}, WorkerFreeKind::Free},
        {"NightShiftOfTheSameDateIsFree", {{0, t(9), t(14)}}, {0, t(22), t(6)}, WorkerFreeKind::Free},
        {"ShiftOfTheNextDateIsFree", {{0, t(9), t(14)}}, {1, t(16), t(20)}, WorkerFreeKind::Free},
        {"AJobIsNotComparedWithItself", {{0, t(9), t(14)}}, {0, t(10), t(15)}, WorkerFreeKind::Free, 0, true},
        {"EarlierShiftWithinFiveHoursIsNear", {{0, t(9), t(14)}}, {0, t(6), t(8)}, WorkerFreeKind::Near},
        {"ExactlyFiveHoursBeforeIsFree", {{0, t(9), t(14)}}, {0, t(3), t(4)}, WorkerFreeKind::Free},
        {"ExactlyFiveHoursAfterIsFree", {{0, t(9), t(14)}}, {0, t(19), t(23)}, WorkerFreeKind::Free},
        {"OneMinuteUnderFiveHoursIsNear", {{0, t(9), t(14)}}, {0, t(18, 59), t(23)}, WorkerFreeKind::Near},
        {"TheOverlapIsNamedRatherThanANearShift",
         {{0, t(6), t(8)}, {0, t(12), t(13)}},
         {0, t(9), t(14)},
         WorkerFreeKind::Overlap,
         1},
        // A shift that contains the new one, or lies inside it, overlaps.
        {"ContainingShiftOverlaps", {{0, t(8), t(20)}}, {0, t(10), t(12)}, WorkerFreeKind::Overlap},
        {"ContainedShiftOverlaps", {{0, t(10), t(12)}}, {0, t(8), t(20)}, WorkerFreeKind::Overlap},
        // Night shifts are compared across midnight, whichever is saved first.
        {"NightShiftOfThePreviousDateOverlapsTheEarlyMorning", {{-1, t(22), t(6)}}, {0, t(1), t(5)}, WorkerFreeKind::Overlap},
        {"EarlyMorningOverlapsTheNightShiftBefore", {{1, t(1), t(5)}}, {0, t(22), t(6)}, WorkerFreeKind::Overlap},
        {"NightShiftEndingAtSixIsNearAShiftAtEight", {{-1, t(22), t(6)}}, {0, t(8), t(12)}, WorkerFreeKind::Near},
        {"ShiftAtEightIsNearTheNightShiftBefore", {{1, t(8), t(12)}}, {0, t(22), t(6)}, WorkerFreeKind::Near},
        {"NightShiftEndingAtMidnightIsNearTheEarlyMorning", {{-1, t(20), t(0)}}, {0, t(3), t(8)}, WorkerFreeKind::Near},
        {"NightShiftEndingAtMidnightAndAShiftFiveHoursLater", {{-1, t(20), t(0)}}, {0, t(5), t(9)}, WorkerFreeKind::Free},
        {"NightShiftEndingAtSixAndAShiftAtEleven", {{-1, t(22), t(6)}}, {0, t(11), t(15)}, WorkerFreeKind::Free},
        {"TwoNightShiftsInARowAreFree", {{-1, t(22), t(6)}}, {0, t(22), t(6)}, WorkerFreeKind::Free},
        {"NightShiftAndTheDayShiftBeforeItOnTheSameDate", {{0, t(9), t(18)}}, {0, t(21), t(5)}, WorkerFreeKind::Near},
        // The 19:00 cap: a day shift that ends late does not meet the next
        // date's morning, from either side.
        {"LateDayShiftDoesNotMeetTheNextMorning", {{1, t(2), t(6)}}, {0, t(14), t(22)}, WorkerFreeKind::Free},
        {"EarlyMorningDoesNotMeetTheLateShiftBefore", {{-1, t(14), t(22)}}, {0, t(2), t(6)}, WorkerFreeKind::Free},
    };
    return cases;
}

class WorkerFree : public OrdersTest, public ::testing::WithParamInterface<FreeCase>
{
};

// Orders of one client dated around the date of the new job.
const QDate JobDate(2014, 5, 20);

TEST_P(WorkerFree, GivesThePartsOutcomeWithTheMends)
{
    const FreeCase &c = GetParam();
    const qint64 client = rows.client(QStringLiteral("Ромашка"));
    const qint64 spec = rows.spec(QStringLiteral("Грузчик"));
    const qint64 worker = rows.worker(QStringLiteral("Петров П.П."));
    const qint64 other = rows.worker(QStringLiteral("Сидоров С.С."));
    QMap<int, qint64> orders, points;
    for (int day = -1; day <= 1; ++day) {
        orders[day] = rows.order(client, JobDate.addDays(day));
        points[day] = rows.point(orders[day], spec, t(9), t(14));
    }
    QList<qint64> stored;
    for (const Shift &s : c.existing) {
        stored << rows.job(points[s.day], worker, spec, s.start, s.end, M("1"));
        // Another worker's shift at the very same time never counts.
        rows.job(points[s.day], other, spec, c.job.start, c.job.end, M("1"));
    }
    const qint64 jobId = c.editsNamed ? stored.at(c.named) : 0;

    const WorkerFreeResult r = dm().CheckWorkerFree(jobId, worker, c.job.start, c.job.end, JobDate.addDays(c.job.day));
    EXPECT_EQ(r.kind, c.expected);
    if (c.expected == WorkerFreeKind::Free) {
        EXPECT_EQ(r.otherJobId, 0);
        EXPECT_TRUE(TDM::workerFreeMessage(r).isEmpty());
        return;
    }
    // The result names the other job: its order, client, date and times.
    const Shift &named = c.existing.at(c.named);
    EXPECT_EQ(r.otherJobId, stored.at(c.named));
    EXPECT_EQ(r.otherOrderId, orders[named.day]);
    EXPECT_EQ(r.otherClient, QStringLiteral("Ромашка"));
    EXPECT_EQ(r.otherDate, JobDate.addDays(named.day));
    EXPECT_EQ(r.otherStart, named.start);
    EXPECT_EQ(r.otherEnd, named.end);
    const QString text = TDM::workerFreeMessage(r);
    EXPECT_TRUE(
        text.contains(QStringLiteral("заказ №%1 (Ромашка), %2, %3–%4")
                          .arg(orders[named.day])
                          .arg(JobDate.addDays(named.day).toString(QStringLiteral("dd.MM.yyyy")),
                               named.start.toString(QStringLiteral("HH:mm")), named.end.toString(QStringLiteral("HH:mm")))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(c.expected == WorkerFreeKind::Overlap ? OrdersText::WorkerBusy : OrdersText::WorkerNear))
        << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Check, WorkerFree, ::testing::ValuesIn(freeCases()),
                         [](const ::testing::TestParamInfo<FreeCase> &info) { return std::string(info.param.name); });

// The windows of the searches, as the check sends them.
TEST(WorkerFreeWindows, MarginsLookAroundAndCap)
{
    const QDate d(2014, 5, 20);
    auto at = [](const QDate &day, int h, int m, int s) { return QDateTime(day, QTime(h, m, s), Qt::UTC); };

    WorkerFreeWindows w = workerFreeWindows(t(16), t(20), d);
    EXPECT_FALSE(w.night);
    EXPECT_EQ(w.s1, at(d, 16, 0, 1));
    EXPECT_EQ(w.e1, at(d, 19, 59, 59));
    EXPECT_EQ(w.low, at(d, 11, 0, 1));
    EXPECT_EQ(w.high, at(d, 23, 59, 59)) << "an end at or after 19:00 looks up to the end of the day";

    w = workerFreeWindows(t(9), t(14), d);
    EXPECT_EQ(w.low, at(d, 4, 0, 1));
    EXPECT_EQ(w.high, at(d, 18, 59, 59));

    w = workerFreeWindows(t(22), t(6), d);
    EXPECT_TRUE(w.night);
    EXPECT_EQ(w.low, at(d, 17, 0, 1));
    EXPECT_EQ(w.e1, at(d.addDays(1), 5, 59, 59));
    EXPECT_EQ(w.high, at(d.addDays(1), 10, 59, 59));

    w = workerFreeWindows(t(3), t(8), d);
    EXPECT_EQ(w.low, at(d, 0, 0, 0)) << "the look-back stays on the start's day";

    w = workerFreeWindows(t(20), t(0), d);
    EXPECT_TRUE(w.night) << "a job ending at midnight is a night job";
    EXPECT_EQ(w.e1, at(d, 23, 59, 59));
    EXPECT_EQ(w.high, at(d.addDays(1), 4, 59, 59));
}

}   // namespace
