#pragma once

#include "datagrid.h"

class Changer;

// The points of the current order: shift windows, workers wanted, specialty
// and gender. Rows are saved when the focus leaves the grid or moves to
// another row; Shift+Delete removes a point without jobs after a question.
class OrderPointsGrid : public DataGrid
{
    Q_OBJECT
public:
    explicit OrderPointsGrid(QWidget *parent = nullptr);

    // A closed order: no appending, no editing, the closed style.
    void setOrderClosed(bool closed);
    bool orderClosed() const { return m_closed; }

    // Handlers
    void Men_Ponts_ViewDblClick();
    void Men_Ponts_ViewKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The specialty can be chosen by a director, or by anyone for a new point.
    void Men_OrdPointChangerChange();

    Changer *Men_OrdPointChanger = nullptr;

private:
    int m_specColumn = -1;
    bool m_closed = false;
};
