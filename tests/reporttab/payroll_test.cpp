// The payroll reports: which jobs they list, the workers' totals, and the
// marking of the listed jobs as paid.
#include "payrollreport.h"
#include "reportsfixture.h"

#include <QTest>

namespace {

// The listed jobs, in the order of their IDs (the jobs of one order point
// come in no particular order).
QList<qint64> allJobs(const QList<PayrollWorker> &ws)
{
    // Collects the job IDs of every worker and sorts them, so comparisons with an expected list do
    // not depend on the order of workers or jobs; duplicates would stay.
    QList<qint64> ids;
    for (const PayrollWorker &w : ws) {
        for (const PayrollJob &j : w.jobs) { ids << j.id; }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

}   // namespace

class PayrollTest : public ReportsTest
{
protected:
    // An empty client list is replaced by the fixture's own client, so a plain read() never asks
    // for no clients at all.
    QList<PayrollWorker> read(PayrollKind kind = PayrollKind::Payroll, QList<qint64> clients = {})
    {
        return readPayroll(db.dm(), kind, june, clients.isEmpty() ? QList<qint64>{client} : clients);
    }
    // Builds the marking statements in pieces of chunk jobs and runs them. It returns
    // UpdateDBbySQL's count, which the tests compare with the number of jobs marked.
    quint64 mark(const QList<PayrollWorker> &ws, int chunk = 1000)
    {
        return db.dm().UpdateDBbySQL(payrollMarking(ws, chunk).statements);
    }

    // Initialised after the ReportsTest base, so agency already exists here.
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"));
};

TEST_F(PayrollTest, AWorkersJobsMakeOneRowWithTheirTotalAndAreAllMarked)
{
    const qint64 o = order(client, day);
    const qint64 p = point(o);
    const qint64 w = worker(QStringLiteral("Иванов Иван Иванович"));
    // The three pays make one row with total 1000 + 500 − 200 = 1300, and the negative job is
    // included.
    const QList<qint64> jobs{job(p, w, 1000), job(p, w, 500), job(p, w, -200)};
    close(o);

    const QList<PayrollWorker> ws = read();
    ASSERT_EQ(ws.size(), 1);
    EXPECT_EQ(ws[0].total, Money::fromInt(1300));
    EXPECT_EQ(ws[0].fio, QStringLiteral("Иванов Иван Иванович"));
    EXPECT_EQ(ws[0].passport, QStringLiteral("4510 123456"));

    const SheetPlan sheet = payrollSheet(PayrollKind::Payroll, june, ws);
    EXPECT_EQ(sheet.valueAt(2, 1), QStringLiteral("Зарплата сотрудников за период с 01.06.2026 по 30.06.2026"));
    // Row 5, column 10 (J) is the first worker's total.
    EXPECT_EQ(sheet.valueAt(5, 10), QStringLiteral("1300"));
    // A positive total is not painted red.
    EXPECT_EQ(sheet.count(SheetStep::FontRed, SheetRange::cell(5, 10)), 0);
    // The frame spans the header row 4 through the last worker row 5, columns 1 to 10.
    EXPECT_EQ(sheet.count(SheetStep::ThinBorders, {4, 1, 5, 10}), 1);
    // With the last worker in row 5, the note is merged across row 8; in the reports tab test the
    // last worker is in row 6 and the note is in row 9.
    EXPECT_EQ(sheet.count(SheetStep::Merge, SheetRange::row(8, 1, 10)), 1);

    // All three jobs are marked, the −200 one too, because the worker's total is positive.
    EXPECT_EQ(payrollMarking(ws).jobs, 3);
    EXPECT_EQ(mark(ws), 3u);
    for (qint64 j : jobs) { EXPECT_EQ(payed(j).toInt(), 1) << j; }
    // A second run finds nothing left to pay.
    EXPECT_TRUE(read().isEmpty());
}

TEST_F(PayrollTest, AWorkerOweingMoneyIsShownRedAndNeitherPaidNorMarked)
{
    const qint64 o = order(client, day);
    const qint64 p = point(o);
    const qint64 good = worker(QStringLiteral("Алексеев Петр"));
    const qint64 owes = worker(QStringLiteral("Борисов Олег"));
    const qint64 paid = job(p, good, 700);
    // This worker's total is 50 − 200 = −150.
    const QList<qint64> owed{job(p, owes, 50), job(p, owes, -200)};
    close(o);

    const QList<PayrollWorker> ws = read();
    ASSERT_EQ(ws.size(), 2);
    const SheetPlan sheet = payrollSheet(PayrollKind::Payroll, june, ws);
    // The owing worker is in row 6, with his negative total.
    EXPECT_EQ(sheet.valueAt(6, 10), QStringLiteral("-150"));
    EXPECT_EQ(sheet.count(SheetStep::FontRed, SheetRange::cell(6, 10)), 1);
    // Only the 700 job counts; neither of the owing worker's two jobs is marked.
    EXPECT_EQ(payrollMarking(ws).jobs, 1);
    EXPECT_EQ(mark(ws), 1u);
    EXPECT_EQ(payed(paid).toInt(), 1);
    for (qint64 j : owed) { EXPECT_EQ(payed(j).toInt(), 0) << j; }
    // The next run lists only him.
    const QList<PayrollWorker> again = read();
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].id, owes);
}

TEST_F(PayrollTest, EmptyFlagsAndPaysCountAsUnpaidAndZero)
{
    const qint64 o = order(client, day);
    const qint64 p = point(o);
    const qint64 w = worker(QStringLiteral("Власов Иван"));
    const qint64 nullFlag = job(p, w, 300);
    const qint64 nullPay = job(p, w, QVariant());
    const qint64 zeroPay = job(p, w, 0);
    const qint64 noBank = job(p, worker(QStringLiteral("Гусев Лев"), false), 400);
    db.exec(QStringLiteral("update WORKER_JOBS set PAYED = null where ID = %1").arg(nullFlag));
    close(o);

    const QList<PayrollWorker> payroll = read(PayrollKind::Payroll);
    ASSERT_EQ(payroll.size(), 1);
    // The payroll takes the null-flag job as unpaid and counts empty pay as zero: total 300 + 0 +
    // 0 = 300. The worker without bank details is left out.
    EXPECT_EQ(allJobs(payroll), (QList<qint64>{nullFlag, nullPay, zeroPay}));
    EXPECT_EQ(payroll[0].total, Money::fromInt(300));

    // The unpaid list has every worker, but no job without pay.
    const QList<PayrollWorker> unpaid = read(PayrollKind::Unpaid);
    // The unpaid list includes the worker without bank details but drops the jobs with empty or
    // zero pay.
    EXPECT_EQ(allJobs(unpaid), (QList<qint64>{nullFlag, noBank}));
    EXPECT_EQ(payrollSheet(PayrollKind::Unpaid, june, unpaid).valueAt(2, 1),
              QStringLiteral("Невыплаченная зарплата сотрудников за период с 01.06.2026 по 30.06.2026"));

    // Marking includes the zero-pay and empty-pay jobs; the noBank job stays 0.
    EXPECT_EQ(mark(payroll), 3u);
    for (qint64 j : {nullFlag, nullPay, zeroPay}) { EXPECT_EQ(payed(j).toInt(), 1) << j; }
    EXPECT_EQ(payed(noBank).toInt(), 0);
}

TEST_F(PayrollTest, OnlyClosedOrdersOfThePeriodAndTheChosenClientsAreListed)
{
    const qint64 other = agency.client(QStringLiteral("ООО Вега"));
    const qint64 third = agency.client(QStringLiteral("ООО Лотос"));
    const qint64 w = worker(QStringLiteral("Дроздов Ян"));
    // Only "here" and "there" qualify. "open" is never closed, "july" falls outside the period,
    // and "notChosen" belongs to a client not passed to read.
    const qint64 here = order(client, day), there = order(other, day), open = order(client, day),
                 july = order(client, QDate(2026, 7, 1)), notChosen = order(third, day);
    const qint64 j1 = job(point(here), w, 100), j2 = job(point(there), w, 200);
    job(point(open), w, 400);
    job(point(july), w, 800);
    job(point(notChosen), w, 1600);
    for (qint64 o : {here, there, july, notChosen}) { close(o); }

    // Two clients sharing the worker: one row with both jobs.
    const QList<PayrollWorker> ws = read(PayrollKind::Payroll, {client, other});
    ASSERT_EQ(ws.size(), 1);
    // Two jobs for one worker across the two chosen clients: total 100 + 200 = 300.
    EXPECT_EQ(allJobs(ws), (QList<qint64>{j1, j2}));
    EXPECT_EQ(ws[0].total, Money::fromInt(300));
}

TEST_F(PayrollTest, ALongListIsMarkedInPiecesAndOnlyJobsStillAsShown)
{
    const qint64 o = order(client, day);
    const qint64 p = point(o);
    QList<qint64> jobs;
    for (int i = 0; i < 4; ++i) {
        const qint64 w = worker(QStringLiteral("Рабочий %1").arg(i));
        // Four workers with three jobs each make 12 jobs; each worker's middle job pays 100 + i.
        jobs << job(p, w, 100) << job(p, w, 100 + i) << job(p, w, 100);
    }
    close(o);
    const QList<PayrollWorker> ws = read();
    ASSERT_EQ(allJobs(ws).size(), 12);

    // Meanwhile someone changes one pay and marks another job paid by hand.
    db.exec(QStringLiteral("update WORKER_JOBS set TARIF = 999 where ID = %1").arg(jobs[4]));
    db.exec(QStringLiteral("update WORKER_JOBS set PAYED = 1 where ID = %1").arg(jobs[9]));

    // With pieces of 2 jobs, the twelve jobs need more than four statements.
    const PayrollMarking marking = payrollMarking(ws, 2);
    EXPECT_GT(marking.statements.size(), 4);
    EXPECT_EQ(marking.jobs, 12);
    // 12 jobs minus the repriced jobs[4] and minus jobs[9], already paid by hand, gives 10 rows
    // marked.
    EXPECT_EQ(db.dm().UpdateDBbySQL(marking.statements), 10u);
    EXPECT_EQ(payed(jobs[4]).toInt(), 0);
    // The 10 marked rows plus the hand-marked jobs[9] make 11.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from WORKER_JOBS where PAYED = 1")).toInt(), 11);
}

TEST_F(PayrollTest, AMarkingTheServerRefusesLeavesEveryJobUnpaid)
{
    const qint64 o = order(client, day);
    const qint64 p = point(o);
    const qint64 w = worker(QStringLiteral("Егоров Илья"));
    const qint64 a = job(p, w, 100), b = job(p, w, 200);
    close(o);
    PayrollMarking marking = payrollMarking(read());
    // The failing statement is added last, after the valid ones.
    marking.statements << QStringLiteral("update NO_SUCH_TABLE set X = 1");
    EXPECT_THROW(db.dm().UpdateDBbySQL(marking.statements), DbError);
    // The test expects the earlier updates of the same batch to be undone as well.
    EXPECT_EQ(payed(a).toInt(), 0);
    EXPECT_EQ(payed(b).toInt(), 0);
}

TEST_F(PayrollTest, TheReviewNamesWhatLooksWrongBeforeTheMarking)
{
    const qint64 o = order(client, day);
    const qint64 p = point(o);
    const qint64 fine = worker(QStringLiteral("Жуков Андрей"));
    const qint64 odd = worker(QStringLiteral("Зайцев Денис"));
    const qint64 owes = worker(QStringLiteral("Ильин Роман"));
    job(p, fine, 1000, 8);
    // long_ has 26 hours, free pays 0, and late is edited after the close; the owing worker's −150
    // job has 0 hours.
    const qint64 long_ = job(p, odd, 3000, 26);
    const qint64 free = job(p, odd, 0, 5);
    const qint64 late = job(p, odd, 700, 8);
    job(p, owes, -150, 0);
    close(o);
    // The wait lets the comment edit on late come measurably after the order was closed.
    QTest::qWait(20);
    db.exec(QStringLiteral("update WORKER_JOBS set COMMS = 'поправка' where ID = %1").arg(late));

    const QStringList review = payrollReview(read());
    // Four lines are expected: one for each odd job of Зайцев and one for the owing worker.
    // Жуков's normal job gives none.
    ASSERT_EQ(review.size(), 4) << review.join(QLatin1Char('\n')).toStdString();
    // True when any one review line contains both substrings. The space after the number in "№ %1
    // " keeps ID 1 from matching ID 12.
    const auto has = [&](const QString &a, const QString &b) {
        return std::any_of(review.begin(), review.end(), [&](const QString &l) { return l.contains(a) && l.contains(b); });
    };
    EXPECT_TRUE(has(QStringLiteral("№ %1 ").arg(long_), QStringLiteral("больше суток")));
    EXPECT_TRUE(has(QStringLiteral("№ %1 ").arg(free), QStringLiteral("без оплаты")));
    EXPECT_TRUE(has(QStringLiteral("№ %1 ").arg(late), QStringLiteral("после закрытия")));
    // The amount is written with a comma as the decimal separator.
    EXPECT_TRUE(has(QStringLiteral("Ильин Роман"), QStringLiteral("-150,00")));
}
