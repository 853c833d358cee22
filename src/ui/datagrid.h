#pragma once

#include "columndesc.h"
#include "dataset.h"
#include "datasettablemodel.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QTableView;
class QLineEdit;
class QLabel;
class QSortFilterProxyModel;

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
    void setEditable(bool on);                               // cells may be edited
    void setAppendAllowed(bool on);                          // down arrow on the last row appends
    void setSortingAllowed(bool on);
    void setColumnsMovable(bool on);
    void setRowsGrowWithText(bool on);
    void setWholeRowSelection(bool on);
    void setHeaderVisible(bool on);
    void setSaveOnExit(SaveOnExit mode);
    // A list beside a card shows a new row only once it is saved (default: shown).
    void setPendingRowShown(bool on);
    // The dataset's rows are read in the background by its owner: a filter
    // applies to the rows read so far and to each block as it arrives,
    // instead of reading the list to its end at the keystroke.
    void setRowsArriveInBackground(bool on);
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
