/*
 * Checks Money, a fixed-point amount with four decimal places (raw counts ten-thousandths). It
 * covers exact sums, differences and products, half-to-even rounding wherever a product or a
 * rescale drops digits, conversion from and to the server's scaled integers, and the display and
 * SQL text forms, together with the inputs that parse refuses.
 */
#include "money.h"

#include <gtest/gtest.h>

TEST(Money, ArithmeticIsExact)
{
    // 0.1 + 0.2 is exactly 0.3, unlike binary floating point.
    EXPECT_EQ(*Money::parse("0,1") + *Money::parse("0.2"), *Money::parse("0.3"));
    EXPECT_EQ((*Money::parse("7.5") * *Money::parse("250")).toSqlText(), "1875");
    // 10 - 0.0001 = 9.9999, which is 99999 ten-thousandths.
    EXPECT_EQ((Money::fromInt(10) - *Money::parse("0.0001")).raw(), 99999);
    EXPECT_LT(*Money::parse("-1"), Money());
}

TEST(Money, ProductRoundsHalfToEven)
{
    // 0.0001 * 0.5 = 0.00005 -> 0.0000 (even); 0.0003 * 0.5 = 0.00015 -> 0.0002
    EXPECT_EQ((*Money::parse("0.0001") * *Money::parse("0.5")).raw(), 0);
    EXPECT_EQ((*Money::parse("0.0003") * *Money::parse("0.5")).raw(), 2);
    // Rounding is symmetric: the negative product -0.00015 goes to -0.0002.
    EXPECT_EQ((*Money::parse("-0.0003") * *Money::parse("0.5")).raw(), -2);
    // 1/3 keeps four places. A zero divisor gives zero instead of throwing.
    EXPECT_EQ(Money::fromInt(1).dividedBy(Money::fromInt(3)).toSqlText(), "0.3333");
    EXPECT_EQ(Money::fromInt(1).dividedBy(Money()).raw(), 0);
}

TEST(Money, ScaledValuesOfTheServer)
{
    EXPECT_EQ(Money::fromScaled(12345, -2).toSqlText(), "123.45");
    // Six decimals are rounded to four: 123.456789 becomes 123.4568.
    EXPECT_EQ(Money::fromScaled(123456789, -6).toSqlText(), "123.4568");
    EXPECT_EQ(Money::fromScaled(5, 0).toSqlText(), "5");
    EXPECT_EQ(Money::fromRaw(12345).toScaled(-2), 123);   // 1.2345 -> 1.23
    EXPECT_EQ(Money::fromRaw(12350).toScaled(-2), 124);   // 1.2350 -> 1.24 (4 is even)
    EXPECT_EQ(Money::fromRaw(12250).toScaled(-2), 122);   // 1.2250 -> 1.22
}

TEST(Money, TextForms)
{
    struct Case
    {
        const char *in;
        const char *display;
        const char *sql;
    };
    const Case cases[] = {
        {"1234567,5", "1 234 567,50", "1234567.5"},
        {"0", "0,00", "0"},
        {"-1 000.125", "-1 000,12", "-1000.125"},
        {"7.5", "7,50", "7.5"},
        {"168", "168,00", "168"},
    };
    for (const Case &c : cases) {
        const auto m = Money::parse(QString::fromUtf8(c.in));
        ASSERT_TRUE(m.has_value()) << c.in;
        EXPECT_EQ(m->toDisplay(), QString::fromUtf8(c.display)) << c.in;
        EXPECT_EQ(m->toSqlText(), QString::fromUtf8(c.sql)) << c.in;
    }
    // Rejected: empty text, letters, two separators, a fifth decimal, a doubled sign and exponent
    // notation.
    for (const char *bad : {"", "abc", "1,2,3", "1.23456", "--1", "1e5"}) {
        EXPECT_FALSE(Money::parse(QString::fromUtf8(bad)).has_value()) << bad;
    }
}
