#pragma once

#include "columndesc.h"
#include "dataset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVector>

// A table model over a dataset: rows are the dataset's rows (fetched on
// demand), the current row follows the dataset, edits go to the dataset.
class DatasetTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    DatasetTableModel(Dataset *ds, QList<ColumnDesc> columns, QObject *parent = nullptr);
    Dataset *dataset() const { return m_ds; }
    const QList<ColumnDesc> &columns() const { return m_columns; }
    int columnOfField(const QString &field) const;
    void setEditable(bool on) { m_editable = on; }
    bool isEditable() const { return m_editable; }
    // A column that becomes read-only or editable while the grid is shown
    // (say, by the user's rights on the current row).
    void setColumnReadOnly(int column, bool on)
    {
        if (column >= 0 && column < m_columns.size()) { m_columns[column].readOnly = on; }
    }
    // Per-row style for every cell of the row (applied under the cell's own style).
    std::function<QString(int row)> rowStyle;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The text a cell shows (lookups resolved, money with two decimals, dates dd.MM.yyyy, times HH:mm).
    QString displayString(int row, int column) const;
    // The field value of a cell (null for an unknown field).
    QVariant rawValue(int row, int column) const;
    // A value to sort a column by: numbers and dates as such, money by its
    // amount, lookups by their shown text.
    QVariant sortValue(int row, int column) const;
    // Rows read per request of the view.
    void setFetchStep(int rows) { m_fetchStep = rows; }
    // Editable cell: the grid is editable, the dataset writable, the column
    // neither read-only nor unfocusable.
    bool isCellEditable(int column) const;
    // True while the model reports a change of rows to its views.
    bool isChanging() const { return m_inserting || m_removing || m_resetting; }

private:
    void datasetReset();
    void beforeAppend(int first, int last);
    void afterAppend();
    void beforeRemove(int row);
    void afterRemove();
    void rowUpdated(int row);
    void lookupChanged(Dataset *lookup);
    void resolveFields() const;
    int fieldColumn(int column) const;
    QString lookupText(const ColumnDesc &c, const QVariant &key) const;

    Dataset *m_ds;
    QList<ColumnDesc> m_columns;
    bool m_editable = false;
    int m_count = 0;   // rows the views know of
    int m_fetchStep = 500;
    bool m_inserting = false, m_removing = false, m_resetting = false;
    mutable QVector<int> m_fieldIdx;   // dataset column of each grid column
    mutable bool m_fieldsResolved = false;
    mutable QHash<Dataset *, QHash<QString, QString>> m_lookupCache;
};
