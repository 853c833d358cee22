#pragma once

#include "fbclient.h"

#include <QStringList>
#include <QVariant>

// One prepared insert into a table, reused for every row: the values go in
// as bound parameters. With `returningId` the new row's ID (filled by the
// table's trigger when not given) is handed back.
class RowWriter
{
public:
    RowWriter(Connection *db, Transaction *tr, const QString &table, const QStringList &columns, bool returningId = true);

    qint64 insert(const QList<QVariant> &values);
    int columnCount() const { return m_columns; }

private:
    int m_columns;
    bool m_returningId;
    Statement m_st;
};

// ID blocks taken from a generator in one step and handed out in order.
class IdBlock
{
public:
    IdBlock(Connection *db, Transaction *tr, const QString &generator, qint64 count);
    qint64 next();

private:
    qint64 m_next = 0;
    qint64 m_last = 0;
};

// The first column of the first row of a statement, with optional parameters.
QVariant scalarOf(Connection *db, Transaction *tr, const QString &sql, const QList<QVariant> &params = {});
