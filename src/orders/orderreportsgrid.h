#pragma once

#include <QWidget>

class DataGrid;

// The billing lines of the current order (DM->Men_OrdReports_Q): people,
// hours, the client's department and the contract price of each line, its
// sum recomputed while the user edits them.
class OrderReportsGrid : public QWidget
{
    Q_OBJECT
public:
    explicit OrderReportsGrid(QWidget *parent = nullptr);

    // A closed order: neither appending nor editing, the closed style.
    void applyOrderState(bool closed);

    DataGrid *grid() const { return Men_Details_view; }

    // Handlers
    // Double click: post the line being edited, or start the first line.
    void Men_Details_viewDblClick();
    // Shift+Delete: asks, then deletes the current line.
    void Men_Details_viewKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Entering the grid: the client's departments as they are now.
    void cxGrid5Enter();

    DataGrid *Men_Details_view = nullptr;

signals:
    // A line was saved or deleted (the lines were reloaded).
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hookEditor(QWidget *editor);
    bool m_closed = false;
};
