#pragma once

#include <QString>
#include <QVariant>

// The text a grid cell or a label shows for a field value: money with two
// decimals, dates dd.MM.yyyy, times HH:mm, date-times dd.MM.yyyy HH:mm;
// null shows as empty text.
QString DisplayText(const QVariant &value);

// A worker's account number (his ID) as lists and cards show it: at least
// five digits, with leading zeros (7 reads 00007, 123456 stays as it is);
// no value shows as empty text.
QString AccountNumberText(const QVariant &id);
