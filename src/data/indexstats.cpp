/*
 * Finds tables whose index statistics would mislead the planner, and recounts the statistics of
 * all user indexes. figures reads each active index's selectivity from the system tables, grouped
 * by table. isStale decides for each table with bounded row counts from rowsUpTo. staleTables runs
 * these reads in one read-only read-committed transaction. refreshAll issues SET STATISTICS for
 * each index in a snapshot transaction, and refreshIfStale ties the two together, turning any
 * exception into false.
 */
#include "indexstats.h"

#include <QList>
#include <cmath>

namespace IndexStats {

namespace {

// A table whose last count was above this many rows is not counted again at
// start-up: its figures keep the server on the right indexes.
constexpr qint64 GrowthCheckLimit = 50000;

struct TableFigures
{
    QString table;
    bool neverCounted = false;    // an index with selectivity 0 (or none recorded)
    double bestSelectivity = 0;   // the smallest positive one: 1 / rows of the last count
};

// Metadata names come from the server's own tables: quoted as identifiers.
QString identifier(const QString &name)
{
    QString n = name.trimmed();
    // Embedded quotes are doubled: a"b becomes "a""b".
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QList<TableFigures> figures(Connection *db, Transaction *tr)
{
    // Ordering by relation name is required: a new entry starts only when the table differs from
    // the last one, so without it a table could appear several times.
    Statement st(db, tr,
                 QStringLiteral("select i.RDB$RELATION_NAME, i.RDB$STATISTICS from RDB$INDICES i "
                                "join RDB$RELATIONS r on r.RDB$RELATION_NAME = i.RDB$RELATION_NAME "
                                "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$VIEW_BLR is null "
                                "and coalesce(i.RDB$INDEX_INACTIVE, 0) = 0 "
                                "order by i.RDB$RELATION_NAME"));
    QList<TableFigures> list;
    st.openCursor();
    while (st.fetch()) {
        const QString table = st.value(0).toString().trimmed();
        // A null statistic is read as 0, which counts as never counted.
        const double sel = st.value(1).isNull() ? 0.0 : st.value(1).toDouble();
        if (list.isEmpty() || list.last().table != table) { list.append(TableFigures{table}); }
        TableFigures &f = list.last();
        // Written as !(sel > 0) so that zero, negative and NaN values all mark the table as never
        // counted.
        if (!(sel > 0)) {
            f.neverCounted = true;
        } else if (f.bestSelectivity == 0 || sel < f.bestSelectivity) {
            f.bestSelectivity = sel;
        }
    }
    return list;
}

// Rows of `table`, counted only up to `limit` + 1.
qint64 rowsUpTo(Connection *db, Transaction *tr, const QString &table, qint64 limit)
{
    Statement st(db, tr,
                 QStringLiteral("select count(*) from (select first %1 1 as ONE from %2)").arg(limit + 1).arg(identifier(table)));
    st.openCursor();
    const qint64 n = st.fetch() ? st.value(0).toLongLong() : 0;
    st.closeCursor();
    return n;
}

bool isStale(Connection *db, Transaction *tr, const TableFigures &f)
{
    if (f.neverCounted) { return rowsUpTo(db, tr, f.table, 0) > 0; }
    // Selectivity 0.001 gives 1000 counted rows, so the bound is 3000; the table is stale when
    // more than 3000 rows are found, and at most 3001 are read.
    const qint64 counted = std::llround(1.0 / f.bestSelectivity);
    // Tables last counted above 50000 rows are never read here.
    if (counted > GrowthCheckLimit) { return false; }
    const qint64 bound = 2 * counted + 1000;
    return rowsUpTo(db, tr, f.table, bound) > bound;
}

}   // namespace

QStringList staleTables(Connection *db)
{
    Transaction tr(db, QStringLiteral("IndexStatsTr"), Isolation::ReadCommittedReadOnly);
    QStringList stale;
    for (const TableFigures &f : figures(db, &tr)) {
        if (isStale(db, &tr, f)) { stale << f.table; }
    }
    tr.commit();
    return stale;
}

int refreshAll(Connection *db)
{
    Transaction tr(db, QStringLiteral("IndexStatsTr"), Isolation::Snapshot);
    QStringList names;
    {
        Statement st(db, &tr,
                     QStringLiteral("select RDB$INDEX_NAME from RDB$INDICES "
                                    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and coalesce(RDB$INDEX_INACTIVE, 0) = 0 "
                                    "order by RDB$RELATION_NAME, RDB$INDEX_NAME"));
        st.openCursor();
        // All names are collected first; the inner block ends the listing statement before any SET
        // STATISTICS runs.
        while (st.fetch()) { names << st.value(0).toString().trimmed(); }
    }
    for (const QString &name : names) {
        Statement set(db, &tr, QStringLiteral("SET STATISTICS INDEX %1").arg(identifier(name)));
        set.execute();
    }
    tr.commit();
    // The number of indexes recounted, which is 0 when there are no user indexes.
    return static_cast<int>(names.size());
}

bool refreshIfStale(Connection *db) noexcept
{
    try {
        // One stale table triggers a recount of every index, not only that table's; the count
        // returned by refreshAll is ignored.
        if (!staleTables(db).isEmpty()) { refreshAll(db); }
        return true;
    } catch (...) {
        return false;
    }
}

}   // namespace IndexStats
