#pragma once

#include "money.h"

#include <QVector>

// A rate line as the generator keeps it: the specialty (an index into the
// generator's list), the medical-book flag, the band of previous-month hours
// (0 as upper bound: none) and the hourly rate.
struct RateLine
{
    int spec = 0;
    int lkm = 0;
    Money from;
    Money to;
    Money rate;
};

// The gross amount of a job as the server's GET_DEFJOB_STAVKA gives it, for
// an order whose own lines are copies of `lines` (in key order) with line
// `changedLine` dearer by `change`: among the lines of the specialty and the
// worker's medical-book flag whose band holds `previousMonthHours` (bounds
// inclusive), the one with the highest lower bound, the first of equals;
// without one, `specialtyRate`. Rate x hours, rounded to four places.
inline Money jobGross(const QVector<RateLine> &lines, Money specialtyRate, int changedLine, Money change, int spec, int lkm,
                      Money previousMonthHours, Money hours)
{
    int best = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const RateLine &l = lines.at(i);
        if (l.spec != spec || l.lkm != lkm || l.from > previousMonthHours) { continue; }
        if (!l.to.isZero() && previousMonthHours > l.to) { continue; }
        if (best < 0 || l.from > lines.at(best).from) { best = i; }
    }
    const Money rate = best < 0 ? specialtyRate : lines.at(best).rate + (best == changedLine ? change : Money());
    return rate * hours;
}
