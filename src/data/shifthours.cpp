#include "shifthours.h"

// Hours of a shift: whole minutes from start to end, the end taken on the next
// day when it is not after the start, in hundredths of an hour.
Money shiftHours(const QTime &start, const QTime &end)
{
    if (start == end) { return {}; }
    int minutes = start.secsTo(end) / 60;
    if (start > end) { minutes += 24 * 60; }
    // Hundredths of an hour, rounded half up.
    const qint64 cents = (static_cast<qint64>(minutes) * 100 * 2 + 60) / 120;
    return Money::fromRaw(cents * (Money::Scale / 100));
}
