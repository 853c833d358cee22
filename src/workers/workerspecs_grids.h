#pragma once

#include "datagrid.h"

// The two editable lists of the planning worker: his specialties
// (Plan_WorkerSpecs_View) and his dated comments (Plan_WorkerComm_View).
// By default they edit the shared datasets DM->WorkerSpecs_Q and
// DM->WorkerComms_Q; the planning tab gives them its own pair
// (DM->Plan_WorkerSpecs_Q, DM->Plan_WorkerComms_Q), so that no other screen
// changes whose rows they show. New rows belong to the planning worker
// (TDM::planningWorkerId). Rows are
// appended, never inserted between others; a pending row is saved when the
// focus leaves the grid.

// Post-error handling of the two datasets (the table box; for specialties
// not while a before-save step has cancelled). Safe to call more than once.
void installWorkerGridHandlers();
void installWorkerGridHandlers(Dataset *specs, Dataset *comms);

// Shows a worker's rows: commits the list's transaction, sets the worker and
// opens it. The comments end on the last (newest) comment.
void loadWorkerSpecs(qint64 workerId);
void loadWorkerComms(qint64 workerId);

class WorkerSpecsGrid : public DataGrid
{
    Q_OBJECT
public:
    explicit WorkerSpecsGrid(QWidget *parent = nullptr, Dataset *ds = nullptr);

    // Double-click: saves a pending row, or starts the first one of an empty list.
    void Plan_WorkerSpecs_ViewDblClick();
    // The client drop-down lists the active clients by short name.
    void Plan_WorkerSpecs_ViewCLIENT_IDPropertiesInitPopup();
};

class WorkerCommsGrid : public DataGrid
{
    Q_OBJECT
public:
    explicit WorkerCommsGrid(QWidget *parent = nullptr, Dataset *ds = nullptr);

    void Plan_WorkerComm_ViewDblClick();
    // Shift+Delete deletes the current comment after a question.
    void Plan_WorkerComm_ViewKeyDown(int key, Qt::KeyboardModifiers modifiers);
};
