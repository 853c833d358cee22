/*
 * Turns values into the reports' text forms: dates as dd.MM.yyyy, money with a decimal comma, and
 * QVariant fields by their type.
 */
#include "reporttext.h"

#include <QDateTime>

namespace Office {

QString ShortDate(const QDate &date) { return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

// Only '.' becomes ','; every other character comes from Money::toSqlText.
QString MoneyText(const Money &amount) { return amount.toSqlText().replace(QLatin1Char('.'), QLatin1Char(',')); }

QString FieldText(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) { return QString(); }
    // Money is not a built-in type, so it is checked before the switch.
    if (v.typeId() == qMetaTypeId<Money>()) { return MoneyText(v.value<Money>()); }
    switch (v.typeId()) {
    case QMetaType::QDate:
        return ShortDate(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A value at exactly midnight shows the date alone. "H" gives the hour without a leading
        // zero.
        if (dt.time() == QTime(0, 0)) { return ShortDate(dt.date()); }
        return ShortDate(dt.date()) + QLatin1Char(' ') + dt.time().toString(QStringLiteral("H:mm:ss"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("H:mm:ss"));
    default:
        return v.toString();
    }
}

}   // namespace Office
