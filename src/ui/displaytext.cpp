/*
 * Turns field values into the text shown in grids and labels. Money uses its own display form,
 * dates and times use fixed day-first formats, null and byte arrays become empty text, and
 * everything else goes through QVariant's conversion. Account numbers are padded with zeros.
 */
#include "displaytext.h"

#include "money.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

QString DisplayText(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) { return {}; }
    const int type = v.typeId();
    if (type == qMetaTypeId<Money>()) { return v.value<Money>().toDisplay(); }
    switch (type) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    case QMetaType::QByteArray:
        return {};
    default:
        return v.toString();
    }
}

QString AccountNumberText(const QVariant &id)
{
    const QString text = id.isNull() ? QString() : id.toString();
    // Padding only lengthens: "7" becomes "00007", while "123456" stays whole because
    // rightJustified does not truncate by default.
    return text.isEmpty() ? text : text.rightJustified(5, QLatin1Char('0'));
}
