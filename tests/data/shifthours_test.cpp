#include "shifthours.h"

#include <gtest/gtest.h>

// The hours rule of a shift, as the order and planning screens and the
// database tool count it.
TEST(ShiftHours, WholeMinutesInHundredthsOfAnHour)
{
    struct Case
    {
        const char *start, *end, *hours;
    };
    const Case cases[] = {
        {"09:00", "14:00", "5"},          {"09:00", "09:00", "0"},      // equal times: no shift
        {"22:00", "06:00", "8"},                                        // the end on the next day
        {"23:30", "00:15", "0.75"},       {"09:00", "09:20", "0.33"},   // 0.333.. rounded down
        {"09:00", "09:10", "0.17"},                                     // 0.166.. rounded up
        {"09:00", "09:01", "0.02"},       {"09:00", "09:03", "0.05"},
        {"09:00:00", "09:00:59", "0"},      // part of a minute does not count
        {"09:00:30", "17:29:45", "8.48"},   // 509 whole minutes
        {"00:00", "23:59", "23.98"},
    };
    for (const Case &c : cases) {
        const auto parse = [](const char *t) {
            const QString s = QString::fromLatin1(t);
            return QTime::fromString(s, s.size() > 5 ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"));
        };
        EXPECT_EQ(shiftHours(parse(c.start), parse(c.end)).toSqlText(), QString::fromLatin1(c.hours)) << c.start << "-" << c.end;
    }
}
