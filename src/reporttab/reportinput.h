#pragma once

#include "money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// What the reports take from the reports tab: the period and the clients.
struct ReportPeriod
{
    QDateTime from, to;   // both included; the start at 00:00, the end at 23:59:59.999
    // A period of whole days.
    static ReportPeriod days(const QDate &first, const QDate &last)
    {
        return {QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(23, 59, 59, 999))};
    }
    // The dates as titles show them (the short date form).
    QString fromText() const { return from.date().toString(QStringLiteral("dd.MM.yyyy")); }
    QString toText() const { return to.date().toString(QStringLiteral("dd.MM.yyyy")); }
};

// One item of the client list: its text (the short name), its tag (the ID)
// and whether it is checked.
struct ReportClient
{
    qint64 id = 0;
    QString name;
    bool checked = true;
};
using ReportClients = QList<ReportClient>;

// The progress pane as a report drives it.
struct ReportProgress
{
    std::function<void(int)> setTotal = [](int) {};
    std::function<void(int)> setDone = [](int) {};
};

// A money or hour amount of a dataset field; empty reads as 0.
inline Money moneyOf(const QVariant &v)
{
    if (v.isNull()) { return Money(); }
    if (v.typeId() == qMetaTypeId<Money>()) { return v.value<Money>(); }
    return Money::fromInt(v.toLongLong());
}
