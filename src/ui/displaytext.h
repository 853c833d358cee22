#pragma once

#include <QString>
#include <QVariant>

// The text a grid cell or a label shows for a field value: money with two
// decimals, dates dd.MM.yyyy, times HH:mm, date-times dd.MM.yyyy HH:mm;
// null shows as empty text.
QString DisplayText(const QVariant &value);
