#pragma once

#include "datagrid.h"
#include "griddelegate.h"

#include <QTableView>

// Hands the value of a cell editor still open in the grid to its row, so that
// closing a dialog saves what was typed last.
inline void CommitOpenEditor(DataGrid *grid)
{
    if (auto *delegate = qobject_cast<GridDelegate *>(grid->view()->itemDelegate())) { delegate->commitAndClose(); }
}
