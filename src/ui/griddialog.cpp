#include "griddialog.h"

#include "application.h"
#include "datagrid.h"
#include "dataset.h"
#include "messages.h"

#include <QKeyEvent>

GridDialog::GridDialog(Dataset *ds, QWidget *parent) : QDialog(parent), m_ds(ds) { setModal(true); }

DataGrid *GridDialog::makeGrid(const QList<ColumnDesc> &columns, const QString &accessibleName, const QString &emptyText)
{
    m_grid = new DataGrid(m_ds, columns, this);
    m_grid->setAccessibleName(accessibleName);
    m_grid->setEmptyText(emptyText);
    m_grid->setEditable(true);
    m_grid->setAppendAllowed(true);
    m_grid->setSortingAllowed(false);
    m_grid->setColumnsMovable(false);
    connect(m_grid, &DataGrid::doubleClicked, this, &GridDialog::saveOrStartRow);
    connect(m_grid, &DataGrid::shiftDeletePressed, this, [this] {
        if (!m_deleteText.isEmpty()) { deleteCurrentRow(); }
    });
    return m_grid;
}

void GridDialog::setDeleteQuestion(const QString &caption, const QString &text)
{
    m_deleteCaption = caption;
    m_deleteText = text;
}

void GridDialog::saveOrStartRow()
{
    if (m_ds->isEditing()) {
        // A refused save has told the user; the row stays in editing.
        runGuarded([this] { m_ds->post(); });
        return;
    }
    if (m_ds->isOpen() && (m_ds->currentRow() < 0 || m_ds->isNull(m_ds->keyField()))) {
        m_ds->append();
        m_grid->showCurrentRow();
    }
}

void GridDialog::deleteCurrentRow()
{
    if (!m_ds->isOpen() || m_ds->currentRow() < 0) { return; }
    if (!Msg::ask(m_deleteCaption, m_deleteText, Msg::Icon::Question)) { return; }
    m_ds->deleteRow();   // the data module commits, retaining the context
}

void GridDialog::done(int r)
{
    if (!m_grid->commitOpenEditor()) { return; }
    // An untouched new row is dropped, a typed one saved; a refusal keeps the
    // dialog open with the row.
    if (m_ds->isEditing() && !runGuarded([this] { m_ds->checkBrowseMode(); })) { return; }
    // Rows saved while moving in the list are made durable too.
    if (Transaction *tr = m_ds->transaction(); tr && tr->hasPendingWrites()) { tr->commitRetaining(); }
    closing();
    QDialog::done(r);
}

void GridDialog::keyPressEvent(QKeyEvent *e)
{
    // Escape drops the row being edited; only then does it close the dialog.
    if (e->key() == Qt::Key_Escape && m_ds->isEditing()) {
        m_ds->cancel();
        return;
    }
    QDialog::keyPressEvent(e);
}
