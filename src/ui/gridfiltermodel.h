#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

class DatasetTableModel;

// Filters the rows of a grid by per-column texts (a row stays when each
// non-empty filter occurs in its cell's shown text, without regard to case)
// and sorts by the columns' values. The row being inserted always stays,
// unless it is to be hidden until saved.
class GridFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit GridFilterModel(DatasetTableModel *source, QObject *parent = nullptr);
    void setFilters(const QStringList &filters);
    QStringList filters() const { return m_filters; }
    bool isFiltering() const;
    // Re-applies the filters (e.g. after the dataset changed state).
    void refilter() { invalidateFilter(); }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Hides the row being inserted until it is saved.
    void setPendingRowHidden(bool on) { m_hidePending = on; }
    bool isPendingRowHidden() const { return m_hidePending; }
    // A filter normally reads the list to its end first; a list whose rows
    // arrive in the background is filtered as it stands, and the rows that
    // arrive later pass the same filter as they come.
    void setRowsArriveLater(bool on) { m_rowsArriveLater = on; }
    bool rowsArriveLater() const { return m_rowsArriveLater; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    DatasetTableModel *m_source;
    QStringList m_filters;
    bool m_hidePending = false;
    bool m_rowsArriveLater = false;
};
