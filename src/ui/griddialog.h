#pragma once

#include "columndesc.h"

#include <QDialog>
#include <QList>

class DataGrid;
class Dataset;
class QKeyEvent;

// A small modal dialog that edits the rows of one dataset in a grid (rates,
// departments, and the like):
//
// - closing it in any way first saves what is still open: the text of a cell
//   editor, a typed new row (an untouched one is dropped), and makes the rows
//   saved while moving in the list durable; a save the server refuses keeps
//   the dialog open with the row;
// - Escape drops the row being edited, and only then closes the dialog;
// - a double click saves the row being edited, or starts the first row of an
//   empty list;
// - Shift+Delete removes the current row after the dialog's question (only
//   when a question is set).
//
// A dialog derives from it, builds its grid with makeGrid() and lays it out.
class GridDialog : public QDialog
{
    Q_OBJECT
public:
    Dataset *dataset() const { return m_ds; }
    DataGrid *grid() const { return m_grid; }

    // The double click: saves the row being edited, or starts the first row
    // when the list has none (no current row with a key).
    void saveOrStartRow();
    // Shift+Delete: after the question (Yes), removes the current row.
    void deleteCurrentRow();

public slots:
    void done(int r) override;

protected:
    GridDialog(Dataset *ds, QWidget *parent);

    // The grid over the dataset, editable, appending below the last row, not
    // sorted, columns not movable, with this name for assistive tools and
    // this empty-list text.
    DataGrid *makeGrid(const QList<ColumnDesc> &columns, const QString &accessibleName, const QString &emptyText);
    // Enables Shift+Delete with this Yes/No question.
    void setDeleteQuestion(const QString &caption, const QString &text);
    // Runs when the dialog closes, after what was open is saved.
    virtual void closing() {}

    void keyPressEvent(QKeyEvent *e) override;

private:
    Dataset *m_ds;
    DataGrid *m_grid = nullptr;
    QString m_deleteCaption, m_deleteText;
};
