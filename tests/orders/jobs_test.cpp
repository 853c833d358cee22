// Jobs of an order: defaults from the point, the hours and pay rules on the
// row, saving with the availability check, and the pay after a change of rates.
#include "ordersfixture.h"

namespace {

// One client with a default rate of 300 an hour for loaders (350 with a
// medical book), an order of 20.05.2024 with its own copy of the rates and a
// point 09:00–14:00.
class Jobs : public OrdersTest
{
protected:
    // Builds the scene in dependency order. The client's rates must exist before
    // Men_SetTaxesToOrder copies them onto the order, so a rate added later, as in
    // OpeningTheRatesSavesTheJobBeingEditedFirst, is not among the order's rates until the rates
    // dialog tops it up.
    void SetUp() override
    {
        OrdersTest::SetUp();
        client = rows.client(QStringLiteral("Ромашка"));
        spec = rows.spec(QStringLiteral("Грузчик"), M("100"));
        // The plain loader rate of 300 an hour. The CLIENT_TAXES row below is the same specialty
        // with HAVE_LKM = 1 at 350, which is what prices Сидоров's jobs.
        rows.rate(client, 0, spec, M("300"));
        rows.insert(QStringLiteral("CLIENT_TAXES"),
                    {QStringLiteral("CLIENT_ID"), QStringLiteral("IS_COMMON"), QStringLiteral("SPEC_ID"),
                     QStringLiteral("HAVE_LKM"), QStringLiteral("STAVKA")},
                    {client, 1, spec, 1, QVariant::fromValue(M("350"))});
        order = rows.order(client, Date);
        dm().Men_SetTaxesToOrder(client, order);
        point = rows.point(order, spec, QTime(9, 0), QTime(14, 0));
        // Петров is made without the extra argument, so his jobs use the plain rate: 5 hours × 300
        // = 1500.
        petrov = rows.worker(QStringLiteral("Петров П.П."));
        // Сидоров is the only worker made with the extra argument 1. His jobs are priced at 350 an
        // hour, so 5 hours give 1750.
        sidorov = rows.worker(QStringLiteral("Сидоров С.С."), 1);
    }

    // Every helper works on the jobs dataset of the data module, so values are read from, and
    // written to, the current or edited job row.
    Dataset *jobs() { return dm().Men_Jobs_Q; }
    Money money(const char *field) { return moneyOf(jobs()->value(QString::fromLatin1(field))); }
    // Writes through setValue, which is what makes the row recompute its hours and pay in the
    // checks that follow.
    void setMoney(const char *field, const char *value)
    {
        jobs()->setValue(QString::fromLatin1(field), QVariant::fromValue(M(value)));
    }

    // Starts a job on the point and gives it the worker.
    void startJob(qint64 onPoint, qint64 worker)
    {
        // The point must be selected first: append takes the new job's point, specialty, times and
        // hours from the current row of Men_OrdPoints_Q.
        ASSERT_TRUE(dm().Men_OrdPoints_Q->locate(QStringLiteral("ID"), onPoint));
        jobs()->append();
        // The last argument is the job's UCHNUM, the worker id padded to five digits with zeros;
        // for example, id 2 gives "00002".
        dm().Men_Jobs_SetWorker(worker, Money(), Money(), QStringLiteral("%1").arg(worker, 5, 10, QLatin1Char('0')));
    }

    // Every order in these tests, including those of the overlap and near cases, falls on this one
    // date, so the availability check compares shifts of the same day.
    const QDate Date{2024, 5, 20};
    qint64 client = 0, spec = 0, order = 0, point = 0, petrov = 0, sidorov = 0;
};

// The night point 22:00–06:00 crosses midnight and gives 8 hours, not a negative span. The point
// 09:00–09:00 gives 0 hours. Each case cancels its row so that the next append starts from browse.
TEST_F(Jobs, ANewJobTakesThePointsSpecialtyTimesAndHours)
{
    const qint64 night = rows.point(order, spec, QTime(22, 0), QTime(6, 0));
    const qint64 none = rows.point(order, spec, QTime(9, 0), QTime(9, 0));
    showOrder(client, order);
    struct Case
    {
        qint64 point;
        QTime start, end;
        const char *hours;
    };
    for (const Case &c : {Case{point, QTime(9, 0), QTime(14, 0), "5"}, Case{night, QTime(22, 0), QTime(6, 0), "8"},
                          Case{none, QTime(9, 0), QTime(9, 0), "0"}}) {
        ASSERT_TRUE(dm().Men_OrdPoints_Q->locate(QStringLiteral("ID"), c.point));
        jobs()->append();
        EXPECT_EQ(jobs()->intValue(QStringLiteral("ORDER_POINT_ID")), c.point);
        EXPECT_EQ(jobs()->intValue(QStringLiteral("SPEC_ID")), spec);
        EXPECT_EQ(jobs()->text(QStringLiteral("SPECNAME")), QStringLiteral("Грузчик"));
        EXPECT_EQ(jobs()->value(QStringLiteral("START_TIME")).toTime(), c.start);
        EXPECT_EQ(jobs()->value(QStringLiteral("END_TIME")).toTime(), c.end);
        EXPECT_EQ(money("HOURS"), M(c.hours));
        EXPECT_EQ(jobs()->intValue(QStringLiteral("PAYED")), 0);
        EXPECT_EQ(money("SHTRAF"), Money());
        EXPECT_EQ(money("UNIFORM"), Money());
        EXPECT_TRUE(jobs()->isNull(QStringLiteral("WORKER_ID")));
        // A new row has no worker yet, so it carries neither a gross (STAVKA) nor a pay (TARIF)
        // until Men_Jobs_SetWorker prices it.
        EXPECT_TRUE(jobs()->isNull(QStringLiteral("STAVKA")));
        EXPECT_TRUE(jobs()->isNull(QStringLiteral("TARIF")));
        jobs()->cancel();
    }
}

TEST_F(Jobs, EditsRecomputeHoursAndPayAtOnce)
{
    showOrder(client, order);
    startJob(point, petrov);
    EXPECT_EQ(jobs()->text(QStringLiteral("WORKERNAME")), QStringLiteral("Петров П.П."));
    // 09:00–14:00 is 5 hours at Петров's 300: STAVKA is 1500, and with no fine or uniform TARIF
    // equals it.
    EXPECT_EQ(money("STAVKA"), M("1500"));
    EXPECT_EQ(money("TARIF"), M("1500")) << "a new job gets the pay of the rule";

    // The pay example: fine 100 and uniform 200 on a gross of 1 500.
    setMoney("SHTRAF", "100");
    // TARIF is STAVKA minus SHTRAF minus UNIFORM: 1500 − 100 = 1400, then 1500 − 100 − 200 = 1200.
    EXPECT_EQ(money("TARIF"), M("1400"));
    setMoney("UNIFORM", "200");
    EXPECT_EQ(money("TARIF"), M("1200"));

    // A new end: 09:00–17:20 is 8.33 hours, priced anew.
    jobs()->setValue(QStringLiteral("END_TIME"), QTime(17, 20));
    // 8 h 20 min is 8.333… hours, kept as 8.33. The gross uses the kept value, 8.33 × 300 = 2499,
    // and the pay is 2499 − 300 = 2199.
    EXPECT_EQ(money("HOURS"), M("8.33"));
    EXPECT_EQ(money("STAVKA"), M("2499"));
    EXPECT_EQ(money("TARIF"), M("2199"));

    // Typed hours keep the times.
    setMoney("HOURS", "7.5");
    EXPECT_EQ(jobs()->value(QStringLiteral("START_TIME")).toTime(), QTime(9, 0));
    EXPECT_EQ(jobs()->value(QStringLiteral("END_TIME")).toTime(), QTime(17, 20));
    // 7.5 × 300 = 2250 and 2250 − 300 = 1950. The typed hours price the row without touching
    // START_TIME or END_TIME.
    EXPECT_EQ(money("STAVKA"), M("2250"));
    EXPECT_EQ(money("TARIF"), M("1950"));

    // No hours: no gross, the pay is minus fine and uniform.
    setMoney("HOURS", "0");
    EXPECT_EQ(money("STAVKA"), Money());
    // With zero hours STAVKA becomes Money() and the pay goes negative: 0 − 100 − 200 = −300.
    EXPECT_EQ(money("TARIF"), M("-300"));
}

TEST_F(Jobs, ATypedPayLastsUntilTheNextChangeAndAnotherWorkerKeepsIt)
{
    showOrder(client, order);
    startJob(point, petrov);
    // A typed TARIF of 999 is not overwritten by posting, although STAVKA is read back from the
    // stored row.
    setMoney("TARIF", "999");
    jobs()->post();
    EXPECT_EQ(money("TARIF"), M("999")) << "a typed pay survives saving";
    EXPECT_EQ(money("STAVKA"), M("1500")) << "STAVKA read back from the server";

    // Another worker (with a medical book): a new gross, the pay stays.
    dm().Men_Jobs_SetWorker(sidorov, Money(), Money(), QStringLiteral("00002"));
    EXPECT_EQ(jobs()->state(), Dataset::Edit);
    // Сидоров's medical book switches the rate to 350, so STAVKA becomes 5 × 350 = 1750. TARIF
    // keeps the typed 999 because changing the worker does not recompute the pay.
    EXPECT_EQ(money("STAVKA"), M("1750"));
    EXPECT_EQ(money("TARIF"), M("999"));
    // "Ставка" double click brings the pay in line with the row's gross.
    dm().Men_Jobs_ResetPay();
    // Men_Jobs_ResetPay takes the pay from the row's gross less its fine and uniform, here 1750 −
    // 0 − 0.
    EXPECT_EQ(money("TARIF"), M("1750"));
    jobs()->post();
    EXPECT_EQ(db.scalar(QStringLiteral("select TARIF from WORKER_JOBS where WORKER_ID = %1").arg(sidorov)).value<Money>(),
              M("1750"));

    // The next change of fine replaces a typed pay.
    jobs()->edit();
    setMoney("TARIF", "500");
    setMoney("SHTRAF", "50");
    // Changing SHTRAF recomputes the typed 500 from the gross: 1750 − 50 = 1700.
    EXPECT_EQ(money("TARIF"), M("1700"));
    jobs()->cancel();
}

TEST_F(Jobs, ASavedJobIsReadBackStampedAndCounted)
{
    showOrder(client, order);
    startJob(point, petrov);
    jobs()->setValue(QStringLiteral("COMMS"), QStringLiteral("Первый день"));
    jobs()->post();
    EXPECT_FALSE(jobs()->isEditing());
    EXPECT_EQ(jobs()->rowCount(), 1);
    EXPECT_EQ(jobs()->intValue(QStringLiteral("WORKER_ID")), petrov);
    // USERNAME and UPDATE_DATETIME are filled by the save and read back; nothing on the row typed
    // them.
    EXPECT_EQ(jobs()->text(QStringLiteral("USERNAME")), QStringLiteral("director"));
    EXPECT_EQ(jobs()->text(QStringLiteral("UCHNUM")), QStringLiteral("%1").arg(petrov, 5, 10, QLatin1Char('0')));
    EXPECT_FALSE(jobs()->isNull(QStringLiteral("UPDATE_DATETIME")));
    // The order's counts are refreshed after the save: one planned job, and a planned sum equal to
    // its 1500.
    EXPECT_EQ(dm().Men_Counts_Q->intValue(QStringLiteral("PLANED_COUNT_MZ")), 1);
    EXPECT_EQ(moneyOf(dm().Men_Counts_Q->value(QStringLiteral("PLANED_MONEY_SUMM"))), M("1500"));
    // JobSave_Tr holds the worker only while the save runs; once post returns it must be closed.
    EXPECT_FALSE(dm().JobSave_Tr->isActive()) << "the worker's row is let go";
    dm().Men_OpenJobWorker(petrov);
    EXPECT_EQ(dm().MenWorker_Q->text(QStringLiteral("FIO")), QStringLiteral("Петров П.П."));
    // Passing 0 closes MenWorker_Q instead of leaving the previous worker shown.
    dm().Men_OpenJobWorker(0);
    EXPECT_FALSE(dm().MenWorker_Q->isOpen());
}

TEST_F(Jobs, EditingAJobKeepsItsOwnPointOnlyANewJobTakesTheSelectedOne)
{
    const qint64 evening = rows.point(order, spec, QTime(20, 0), QTime(23, 0));
    const qint64 stored = rows.job(point, petrov, spec, QTime(9, 0), QTime(14, 0), M("5"), M("1500"));
    showOrder(client, order);
    // The evening point is selected while the stored job is edited. The edit must keep the job's
    // own ORDER_POINT_ID; only a job started afterwards on evening takes it.
    ASSERT_TRUE(dm().Men_OrdPoints_Q->locate(QStringLiteral("ID"), evening));
    ASSERT_TRUE(jobs()->locate(QStringLiteral("ID"), stored));
    jobs()->edit();
    setMoney("SHTRAF", "100");
    // The gross stays 5 × 300 = 1500 from the stored hours, not the 3 hours of the evening point.
    EXPECT_EQ(money("STAVKA"), M("1500")) << "priced on its own point";
    jobs()->post();
    EXPECT_EQ(db.scalar(QStringLiteral("select ORDER_POINT_ID from WORKER_JOBS where ID = %1").arg(stored)).toLongLong(), point);

    startJob(evening, sidorov);
    jobs()->post();
    EXPECT_EQ(db.scalar(QStringLiteral("select ORDER_POINT_ID from WORKER_JOBS where WORKER_ID = %1").arg(sidorov)).toLongLong(),
              evening);
}

TEST_F(Jobs, AnOverlapIsRefusedWithTheOtherJobNamedAndNothingSaved)
{
    const qint64 otherOrder = rows.order(client, Date);
    const qint64 otherPoint = rows.point(otherOrder, spec, QTime(12, 0), QTime(18, 0));
    // Петров already works 12:00–18:00 on another order of the same date, which overlaps the
    // 09:00–14:00 point.
    const qint64 busy = rows.job(otherPoint, petrov, spec, QTime(12, 0), QTime(18, 0), M("6"));
    QList<WorkerFreeResult> told;
    dm().OnWorkerOverlap = [&](const WorkerFreeResult &r) { told << r; };
    // An overlap must be reported only through OnWorkerOverlap. This handler fails the test if it
    // is ever asked.
    dm().OnWorkerNear = [](const WorkerFreeResult &) {
        ADD_FAILURE() << "no question for an overlap";
        return true;
    };
    showOrder(client, order);
    startJob(point, petrov);
    jobs()->post();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().kind, WorkerFreeKind::Overlap);
    EXPECT_EQ(told.first().otherJobId, busy);
    EXPECT_EQ(told.first().otherOrderId, otherOrder);
    // A refused new row is dropped rather than left in insert, and PostCancel stays false
    // afterwards.
    EXPECT_FALSE(jobs()->isEditing()) << "the new row is dropped";
    EXPECT_EQ(jobs()->rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("WORKER_JOBS")), 1);
    EXPECT_FALSE(dm().PostCancel);
    EXPECT_FALSE(dm().JobSave_Tr->isActive());

    // An edited job that would overlap returns to its stored values.
    const qint64 mine = rows.job(point, petrov, spec, QTime(7, 0), QTime(11, 0), M("4"), M("1200"));
    // Near shifts are accepted, so only the overlap can stop this edit.
    dm().OnWorkerNear = [](const WorkerFreeResult &) { return true; };
    dm().Men_ReloadOrder();
    ASSERT_TRUE(jobs()->locate(QStringLiteral("ID"), mine));
    jobs()->edit();
    jobs()->setValue(QStringLiteral("END_TIME"), QTime(13, 0));
    jobs()->post();
    EXPECT_EQ(told.size(), 2);
    EXPECT_FALSE(jobs()->isEditing());
    EXPECT_EQ(jobs()->value(QStringLiteral("END_TIME")).toTime(), QTime(11, 0));
    EXPECT_EQ(db.scalar(QStringLiteral("select END_TIME from WORKER_JOBS where ID = %1").arg(mine)).toTime(), QTime(11, 0));
}

TEST_F(Jobs, ANearShiftIsSavedOnlyWhenTheUserAgrees)
{
    const qint64 otherOrder = rows.order(client, Date);
    const qint64 otherPoint = rows.point(otherOrder, spec, QTime(16, 0), QTime(20, 0));
    // 16:00–20:00 begins two hours after the point's 14:00 end. It does not overlap, but it counts
    // as near.
    const qint64 near = rows.job(otherPoint, petrov, spec, QTime(16, 0), QTime(20, 0), M("4"));
    showOrder(client, order);

    // Without a screen to ask, a near shift is not saved.
    startJob(point, petrov);
    // With no OnWorkerNear set, a near shift is refused without a question, so only the stored job
    // is counted.
    jobs()->post();
    EXPECT_EQ(count(QStringLiteral("WORKER_JOBS")), 1);

    int asked = 0;
    bool answer = false;
    dm().OnWorkerNear = [&](const WorkerFreeResult &r) {
        ++asked;
        EXPECT_EQ(r.kind, WorkerFreeKind::Near);
        EXPECT_EQ(r.otherJobId, near);
        // workerFreeMessage builds the user's text for a result; for a near shift it must end with
        // OrdersText::WorkerNear.
        EXPECT_TRUE(TDM::workerFreeMessage(r).endsWith(OrdersText::WorkerNear));
        return answer;
    };
    startJob(point, petrov);
    jobs()->post();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(count(QStringLiteral("WORKER_JOBS")), 1) << "No drops the job";

    answer = true;
    startJob(point, petrov);
    jobs()->post();
    // The count is 2, not 3: the second check made while the worker is locked does not ask again
    // about a shift the user already agreed to.
    EXPECT_EQ(asked, 2) << "asked once; the check under the worker's lock accepts the agreed shift";
    EXPECT_EQ(count(QStringLiteral("WORKER_JOBS")), 2);
    // The refused rows were dropped, so the grid holds only the saved job.
    EXPECT_EQ(jobs()->rowCount(), 1);
}

TEST_F(Jobs, ARefusedSaveLetsTheWorkerGoAndKeepsTheRow)
{
    showOrder(client, order);
    int refusals = 0;
    dm().Men_Jobs_Q->onPostError = [&](Dataset &, const DbError &) { ++refusals; };
    startJob(point, petrov);
    // The test relies on the server refusing a comment of 1001 characters to make the save fail.
    jobs()->setValue(QStringLiteral("COMMS"), QString(1001, QLatin1Char('x')));
    // With onPostError set, the failure reaches the caller as AbortAction after the handler has
    // run.
    EXPECT_THROW(jobs()->post(), AbortAction);
    EXPECT_EQ(refusals, 1) << "the screen's handler still runs";
    EXPECT_TRUE(jobs()->isEditing()) << "the row stays with what was typed";
    EXPECT_FALSE(dm().JobSave_Tr->isActive()) << "the worker's row is not held while the user corrects";
    jobs()->setValue(QStringLiteral("COMMS"), QStringLiteral("ok"));
    jobs()->post();
    EXPECT_EQ(count(QStringLiteral("WORKER_JOBS")), 1);

    // Without a handler of the screen the server's error reaches the caller.
    dm().Men_Jobs_Q->onPostError = nullptr;
    startJob(point, sidorov);
    jobs()->setValue(QStringLiteral("COMMS"), QString(1001, QLatin1Char('x')));
    // Without a handler, DbError itself propagates, and JobSave_Tr must still be closed.
    EXPECT_THROW(jobs()->post(), DbError);
    EXPECT_FALSE(dm().JobSave_Tr->isActive());
    jobs()->cancel();
}

TEST_F(Jobs, ChangedRatesRecomputeEveryJobsPayAndJobsKeepTheirPoints)
{
    // 20:00–04:00 crosses midnight, giving 8 hours. Once the plain rate goes from 300 to 400,
    // typed is repriced to 5 × 400 − 100 = 1900 and loses its typed 999, third becomes 8 × 400 −
    // 50 = 3150, and idle, with no hours, ends at 0.
    const qint64 night = rows.point(order, spec, QTime(20, 0), QTime(4, 0));
    const qint64 typed = rows.job(point, petrov, spec, QTime(9, 0), QTime(14, 0), M("5"), M("999"), M("100"));
    const qint64 idle = rows.job(point, sidorov, spec, QTime(9, 0), QTime(14, 0), Money(), M("-150"), M("100"), M("50"));
    const qint64 third = rows.job(night, rows.worker(QStringLiteral("Иванов И.И.")), spec, QTime(20, 0), QTime(4, 0), M("8"),
                                  M("2400"), Money(), M("50"));
    showOrder(client, order);
    // A point and a job other than the first are made current, so the test can check that
    // recomputing moves neither the current job nor any job's point.
    ASSERT_TRUE(dm().Men_OrdPoints_Q->locate(QStringLiteral("ID"), night));
    ASSERT_TRUE(jobs()->locate(QStringLiteral("ID"), idle));

    // The dialog opened and closed without an edit: nothing recomputed.
    ASSERT_EQ(dm().Men_OrderRatesCheck(), OrderRatesCheck::Allowed);
    // Men_OrderRatesBegin returns the current job id. The caller hands it back to
    // Men_OrderRatesEnd so that job is current again afterwards.
    qint64 back = dm().Men_OrderRatesBegin();
    EXPECT_EQ(back, idle);
    EXPECT_EQ(dm().ClientTaxes_Q->rowCount(), 2) << "the order's own rates";
    // false means no rate was edited, so typed pays such as 999 are kept.
    dm().Men_OrderRatesEnd(false, back);
    EXPECT_EQ(db.scalar(QStringLiteral("select TARIF from WORKER_JOBS where ID = %1").arg(typed)).value<Money>(), M("999"));
    EXPECT_EQ(dm().Men_CurrentJobId(), idle);

    // One rate changed in the dialog (posted, not yet committed).
    back = dm().Men_OrderRatesBegin();
    Dataset *rates = dm().ClientTaxes_Q;
    // The order's rate without a medical book, the one that prices typed and third.
    ASSERT_TRUE(rates->locate(QStringLiteral("HAVE_LKM"), 0));
    rates->edit();
    rates->setValue(QStringLiteral("STAVKA"), QVariant::fromValue(M("400")));
    rates->post();
    // true recomputes every job's pay from the order's rates. Men_JobsBulkRecalc must be false
    // again once it returns.
    dm().Men_OrderRatesEnd(true, back);

    struct Expect
    {
        qint64 job, point;
        const char *pay;
    };
    for (const Expect &e : {Expect{typed, point, "1900"}, Expect{idle, point, "0"}, Expect{third, night, "3150"}}) {
        const auto row = dm().readRow(QStringLiteral("select TARIF, ORDER_POINT_ID from WORKER_JOBS where ID = %1").arg(e.job));
        EXPECT_EQ(row.value(0).value<Money>(), M(e.pay)) << e.job;
        EXPECT_EQ(row.value(1).toLongLong(), e.point) << "the job keeps its point";
    }
    EXPECT_FALSE(dm().Men_JobsBulkRecalc);
    EXPECT_EQ(dm().Men_CurrentJobId(), idle);
    // 1900 + 0 + 3150 = 5050.
    EXPECT_EQ(moneyOf(dm().Men_Counts_Q->value(QStringLiteral("PLANED_MONEY_SUMM"))), M("5050"));
}

TEST_F(Jobs, OpeningTheRatesSavesTheJobBeingEditedFirst)
{
    // Кладовщик's default rate is added after the order copied its rates. The order starts with 2
    // rates, and the dialog must top them up to 3.
    const qint64 added = rows.spec(QStringLiteral("Кладовщик"));
    showOrder(client, order);
    startJob(point, petrov);
    rows.rate(client, 0, added, M("280"));
    // Opening the rates while a job is being inserted posts that job first. The id returned is
    // that new job's, which is now current.
    const qint64 job = dm().Men_OrderRatesBegin();
    EXPECT_FALSE(jobs()->isEditing());
    EXPECT_EQ(count(QStringLiteral("WORKER_JOBS")), 1);
    EXPECT_EQ(job, dm().Men_CurrentJobId());
    EXPECT_EQ(dm().ClientTaxes_Q->rowCount(), 3) << "a default rate added since is topped up";
    dm().Men_OrderRatesEnd(false, job);
}

}   // namespace
