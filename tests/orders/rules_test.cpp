// The hours rule, the pay rule and the billing line rule on exact amounts.
#include "jobpay.h"
#include "ordersfixture.h"
#include "shifthours.h"

namespace {

struct HoursCase
{
    QTime start, end;
    const char *hours;
};

TEST(HoursRule, WholeMinutesFromStartToEndInHoursOfTwoDecimals)
{
    const HoursCase cases[] = {
        {QTime(9, 0), QTime(14, 0), "5.00"}, {QTime(9, 0), QTime(17, 20), "8.33"},
        {QTime(22, 0), QTime(6, 0), "8.00"},   // the end on the next day
        {QTime(20, 0), QTime(20, 0), "0"},     // equal times: no hours, not 24
        {QTime(9, 0), QTime(9, 1), "0.02"},    // 1/60 hour rounds up to 0.02
        {QTime(20, 0), QTime(0, 0), "4"},    {QTime(9, 0), QTime(8, 59), "23.98"},
        {QTime(9, 0), QTime(9, 50), "0.83"},
    };
    for (const HoursCase &c : cases) {
        EXPECT_EQ(shiftHours(c.start, c.end), M(c.hours))
            << c.start.toString().toStdString() << "-" << c.end.toString().toStdString();
    }
}

TEST(PayRule, GrossLessFineAndUniform)
{
    EXPECT_EQ(JobPay::pay(M("1500"), M("100"), M("200")), M("1200"));
    // A job of 0 hours has STAVKA 0: its pay is minus fine and uniform.
    EXPECT_EQ(JobPay::pay(Money(), M("100"), M("200")), M("-300"));
    EXPECT_EQ(JobPay::pay(M("1666.6667"), M("0.0001"), Money()), M("1666.6666"));
}

TEST(PayRule, AfterAChangeOfRatesAJobWithoutHoursGetsNothing)
{
    EXPECT_EQ(JobPay::bulkPay(Money(), M("0"), M("100"), M("200")), Money());
    EXPECT_EQ(JobPay::bulkPay(M("8"), M("1600"), M("100"), M("200")), M("1300"));
}

TEST(PayRule, EmptyAmountsCountAsZero)
{
    EXPECT_EQ(JobPay::moneyOf(QVariant()), Money());
    EXPECT_EQ(JobPay::moneyOf(QVariant::fromValue(M("12.5"))), M("12.5"));
    EXPECT_EQ(JobPay::moneyOf(QVariant(qint64(7))), M("7"));
    EXPECT_EQ(JobPay::moneyOf(QVariant(QStringLiteral("7,25"))), M("7.25"));
}

struct LineCase
{
    qint64 mans;
    const char *hours, *price, *sum, *shown, *mansHours;
};

TEST(BillingLineRule, PersonsTimesHoursTimesPriceKeptToFourDecimals)
{
    const LineCase cases[] = {
        {1, "4", "350", "1400", "1 400,00", "4"},
        {3, "7.5", "333.33", "7499.925", "7 499,92", "22.5"},      // four decimals kept, two shown (half to even)
        {3, "7.5", "333.3333", "7499.9992", "7 500,00", "22.5"},   // 7 499.99925 rounds once, to the even 2
        {2, "0.5", "0.0001", "0.0001", "0,00", "1"},
        {0, "8", "500", "0", "0,00", "0"},
    };
    for (const LineCase &c : cases) {
        const Money sum = JobPay::lineSum(c.mans, M(c.hours), M(c.price));
        EXPECT_EQ(sum, M(c.sum)) << c.mans << " x " << c.hours << " x " << c.price;
        EXPECT_EQ(sum.toDisplay(2), QString::fromUtf8(c.shown));
        EXPECT_EQ(JobPay::mansHours(c.mans, M(c.hours)), M(c.mansHours));
    }
}

}   // namespace
