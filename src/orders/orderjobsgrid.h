#pragma once

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

class DataGrid;

// The workers booked on the points of the current order (DM->Men_Jobs_Q):
// times, hours and pay of each job, recomputed while the user edits them,
// the worker chosen in the selection dialog, and the availability check's
// warning and question while this grid is shown.
class OrderJobsGrid : public QWidget
{
    Q_OBJECT
public:
    explicit OrderJobsGrid(QWidget *parent = nullptr);
    ~OrderJobsGrid() override;

    // A closed order: neither appending nor editing, the closed style.
    void applyOrderState(bool closed);

    DataGrid *grid() const { return Men_Jobs_View; }

    // Handlers
    // Double click on the grid: post the job being edited, or start the first
    // job of an empty list. `field` names the cell hit (empty: none).
    void Men_Jobs_ViewDblClick(const QString &field = QString());
    // Opens the worker selection dialog for the current job (the cell's
    // button, Space in it, or a double click on it).
    void chooseWorker();
    // "Ставка" double click: the pay from the rate on the row.
    void resetPay();
    // Shift+Delete: asks, then deletes the current job.
    void Men_Jobs_ViewKeyDown(int key, Qt::KeyboardModifiers modifiers);

    DataGrid *Men_Jobs_View = nullptr;

signals:
    // The current job's worker (0: none).
    void workerChanged(qint64 workerId);
    // A double click on the worker's number, or on his name in a closed order.
    void openWorkerCard(qint64 workerId);
    // A job was saved or deleted (the list was reloaded).
    void jobsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString fieldAt(const QModelIndex &viewIndex) const;
    void hookEditor(QWidget *editor);
    void checkWorker();
    void updateAppend();

    bool m_closed = false;
    qint64 m_workerId = -1;
    QModelIndex m_dblIndex;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
