#pragma once

#include "dataset.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QWidget>
#include <functional>

class QTableView;
class QLineEdit;
class QLabel;
class QSortFilterProxyModel;

// How a grid column shows and edits its field.
struct ColumnDesc
{
    enum Editor { Text, Memo, TimeOfDay, Date, Spin, MoneyEdit, Lookup, Check, ButtonText };

    QString caption;
    QString field;
    Editor editor = Text;
    bool hidden = false;
    bool readOnly = false;
    bool focusable = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int width = 0;                       // 0: automatic
    // Spin: minimum, maximum, step (hours move in 0.5).
    double spinMin = 0, spinMax = 1000000, spinStep = 1;
    bool spinDecimal = false;            // fractional values as Money
    // Lookup: the list dataset, its key and shown columns.
    Dataset *lookup = nullptr;
    QString lookupKey = QStringLiteral("ID");
    QString lookupDisplay = QStringLiteral("NAME");
    // Display text of a value (e.g. five-digit numbers); empty: the default.
    std::function<QString(const QVariant &)> displayText;
    // Style name of a cell (see GridStyles), by row of the dataset.
    std::function<QString(int row)> cellStyle;

    static ColumnDesc text(const QString &caption, const QString &field) { ColumnDesc c; c.caption = caption; c.field = field; return c; }
};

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
    int m_count = 0;                    // rows the views know of
    int m_fetchStep = 500;
    bool m_inserting = false, m_removing = false, m_resetting = false;
    mutable QVector<int> m_fieldIdx;    // dataset column of each grid column
    mutable bool m_fieldsResolved = false;
    mutable QHash<Dataset *, QHash<QString, QString>> m_lookupCache;
};

// A grid over a dataset, with the rules the screens share: appending by the
// down arrow on the last row (never inserting between rows), no deletion by
// the grid itself (Shift+Delete and double-click are handed to the screen),
// Tab/Enter to the next cell, an optional filter row (case-insensitive,
// applied 100 ms after the last key), the empty-list text, and saving a row
// being edited when the focus leaves the grid or moves to another row.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    enum class SaveOnExit { Never, EditOrInsert, EditOnly };

    DataGrid(Dataset *ds, QList<ColumnDesc> columns, QWidget *parent = nullptr);

    DatasetTableModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    Dataset *dataset() const { return m_model->dataset(); }

    void setEmptyText(const QString &text);
    QString emptyText() const;
    // Shown when the list is empty and the dataset open or closed.
    bool isShowingEmptyText() const;
    void setFilterRowVisible(bool on, const QString &prompt = QString());
    void setColumnFilter(int column, const QString &text);   // as typing in the filter row
    void setEditable(bool on);       // cells may be edited
    void setAppendAllowed(bool on);  // down arrow on the last row appends
    void setSortingAllowed(bool on);
    void setColumnsMovable(bool on);
    void setRowsGrowWithText(bool on);
    void setWholeRowSelection(bool on);
    void setHeaderVisible(bool on);
    void setSaveOnExit(SaveOnExit mode);
    // A list beside a card shows a new row only once it is saved (default: shown).
    void setPendingRowShown(bool on);
    // Extra condition for saving on exit (e.g. only when a current row exists).
    std::function<bool()> saveOnExitCondition;
    // Called after saving on exit (e.g. to clear a marker).
    std::function<void()> afterSaveOnExit;
    // Footer with totals: one text per column (empty: none).
    void setFooter(const std::function<QString(int column)> &text);
    void refreshFooter();
    // Visible rows after filtering.
    int visibleRowCount() const;
    // Selects the dataset row in the view.
    void showCurrentRow();
    // Applies the filter row at once (it applies by itself 100 ms after the last key).
    void applyFilter();
    // Saves the row being edited as leaving the grid does (per setSaveOnExit).
    void saveOnExit();
    // Hands the value of a cell editor still open to its row (closing it);
    // false, with the editor left open, when the row refused the value.
    bool commitOpenEditor();
    // The filter row's editor of a column (null without a filter row).
    QLineEdit *filterEdit(int column) const;
    QLabel *emptyLabel() const;
    QSortFilterProxyModel *proxy() const;
    // Moves to the next (or previous) editable cell as Tab does; past the
    // last one the focus goes on to the next control.
    void moveToNextCell(bool forward);

    // The screen's handlers of these signals run guarded: an error they let out
    // is shown in the standard error box and ends only that handler.
signals:
    void doubleClicked();
    void shiftDeletePressed();
    void enterPressed();
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void focusLeft();
    void focusEntered();
    // The "..." button of a ButtonText cell.
    void buttonClicked(int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Moves to the next editable cell; false when there is none (`stay`: true then).
    bool nextCell(bool forward, bool stay);
    class Private;
    Private *d;
    DatasetTableModel *m_model;
    QTableView *m_view;
};
