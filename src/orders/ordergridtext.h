#pragma once

#include "money.h"

#include <QVariant>

namespace OrderGridText {

// Money in the order grids: two decimals with a thousands separator, shown by
// the same rule as everywhere else (Money::toDisplay); empty for none.
inline QString money(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) { return {}; }
    const Money m = v.typeId() == qMetaTypeId<Money>() ? v.value<Money>() : Money::parse(v.toString()).value_or(Money());
    return m.toDisplay(2);
}

}   // namespace OrderGridText
