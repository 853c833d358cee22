#pragma once

#include "money.h"

#include <QVariant>

namespace OrderGridText {

// Money in the order grids: two decimals with a thousands separator, an
// exact half rounded away from zero (7 499,925 shows as 7 499,93); empty for none.
inline QString money(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) { return {}; }
    const Money m = v.typeId() == qMetaTypeId<Money>() ? v.value<Money>() : Money::parse(v.toString()).value_or(Money());
    const qint64 raw = m.raw();
    const qint64 cents = (raw < 0 ? raw - 50 : raw + 50) / 100;   // four decimals to two
    return Money::fromRaw(cents * 100).toDisplay(2);
}

} // namespace OrderGridText
