/*
 * Sits between a DatasetTableModel and its grid, filtering rows by per-column substrings and
 * sorting on the source's sort values. Filters and sorting take effect only through setFilters,
 * refilter and sort, which read the dataset to its end first unless rows arrive later.
 */
#include "gridfiltermodel.h"

#include "datasettablemodel.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

GridFilterModel::GridFilterModel(DatasetTableModel *source, QObject *parent) : QSortFilterProxyModel(parent), m_source(source)
{
    // Rows being edited keep their place; filters and sorting are applied on request.
    setDynamicSortFilter(false);
    setSourceModel(source);
}

void GridFilterModel::setFilters(const QStringList &filters)
{
    QStringList f = filters;
    for (QString &s : f) { s = s.trimmed(); }
    if (f == m_filters) { return; }
    // Reads all rows when a filter is or was active, so the filter judges the whole list; a list
    // fed in the background is filtered as it stands.
    if (!m_rowsArriveLater
        && (isFiltering() || std::any_of(f.cbegin(), f.cend(), [](const QString &s) { return !s.isEmpty(); }))) {
        m_source->dataset()->fetchAll();
    }
    m_filters = f;
    invalidateFilter();
}

bool GridFilterModel::isFiltering() const
{
    return std::any_of(m_filters.cbegin(), m_filters.cend(), [](const QString &s) { return !s.isEmpty(); });
}

bool GridFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (sourceParent.isValid()) { return false; }
    const Dataset *ds = m_source->dataset();
    const bool pending = sourceRow == ds->pendingRow();
    // The pending row is judged before any filter text, so only the hidden flag can drop it.
    if (pending) { return !m_hidePending; }
    if (!isFiltering()) { return true; }
    // Filters past the last column are ignored: with filters "an", "", "x" over two columns only
    // column 0 is tested for "an".
    const int n = qMin(static_cast<int>(m_filters.size()), m_source->columnCount());
    for (int c = 0; c < n; ++c) {
        const QString &f = m_filters.at(c);
        if (f.isEmpty()) { continue; }
        if (!m_source->displayString(sourceRow, c).contains(f, Qt::CaseInsensitive)) { return false; }
    }
    return true;
}

void GridFilterModel::sort(int column, Qt::SortOrder order)
{
    // Column -1 restores source order without fetching.
    if (column >= 0) { m_source->dataset()->fetchAll(); }
    QSortFilterProxyModel::sort(column, order);
}

bool GridFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant a = m_source->sortValue(left.row(), left.column());
    const QVariant b = m_source->sortValue(right.row(), right.column());
    // Nulls sort first: null before a value is true, while two nulls or a value before null are
    // false. The comparison then follows the left value's type.
    if (a.isNull() || b.isNull()) { return a.isNull() && !b.isNull(); }
    switch (a.typeId()) {
    case QMetaType::QString:
        return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
    case QMetaType::QDate:
        return a.toDate() < b.toDate();
    case QMetaType::QTime:
        return a.toTime() < b.toTime();
    case QMetaType::QDateTime:
        return a.toDateTime() < b.toDateTime();
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return a.toLongLong() < b.toLongLong();
    default:
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    }
}
