/*
 * Converts row values to Money and applies the job-pay and billing-line rules on exact amounts.
 */
#include "jobpay.h"

namespace JobPay {

Money moneyOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) { return {}; }
    if (v.typeId() == qMetaTypeId<Money>()) { return v.value<Money>(); }
    // Text that does not parse gives 0 rather than failing.
    if (v.typeId() == QMetaType::QString) { return Money::parse(v.toString()).value_or(Money()); }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        // Never expected from the database; a typed spin value at most.
        return Money::parse(QString::number(v.toDouble(), 'f', 4)).value_or(Money());
    }
    // Any other type is taken as whole units: the integer 5 gives 5.0000.
    return Money::fromInt(v.toLongLong());
}

Money pay(Money stavka, Money shtraf, Money uniform) { return stavka - shtraf - uniform; }

Money bulkPay(Money hours, Money stavka, Money shtraf, Money uniform)
{
    return hours.isZero() ? Money() : pay(stavka, shtraf, uniform);
}

// Only the multiplication by price rounds; 3 persons × 2.5 hours × 100 gives 750 exactly.
Money lineSum(qint64 mansNum, Money hours, Money price) { return mansHours(mansNum, hours) * price; }

Money mansHours(qint64 mansNum, Money hours) { return hours * mansNum; }

}   // namespace JobPay
