#pragma once

#include "money.h"

#include <QDate>
#include <QString>
#include <QVariant>

// How reports write values as text.
namespace Office {

// The system's short date: "01.12.2026".
QString ShortDate(const QDate &date);
// A money amount as text: decimal comma, no thousands separators, no trailing
// zeros ("1300", "1300,5", "-0,25").
QString MoneyText(const Money &amount);
// A field's text form: dates as ShortDate, date-times "01.12.2026 9:05:00"
// (the date alone at midnight), money as MoneyText, null as empty text.
QString FieldText(const QVariant &value);

}   // namespace Office
