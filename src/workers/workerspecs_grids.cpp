/*
 * Builds the two planning grids and the free functions that load their datasets and set up error
 * handling for them. Both grids share setupPlanningGrid, a double-click that saves a pending row
 * or starts the first one, and a read-only gray "changed by" column. Each constructor installs
 * post-error handling on its own dataset only, the one it was given or the shared DM default.
 * loadWorkerSpecs and loadWorkerComms reopen the shared datasets on a worker key, the comments
 * then ending on their last row; the grids load no rows themselves.
 */
#include "workerspecs_grids.h"

#include "messages.h"
#include "posterrors.h"
#include "tdm.h"

namespace {

// Cell style hook: every row of the read-only columns gets the same GrayBody style, whatever the
// row number.
QString grayBody(int) { return QStringLiteral("GrayBody"); }

// Double-click in either list: save a pending row, or start the first row of
// an empty list. A filled list appends with the grid's own append.
void startOrSave(Dataset *ds)
{
    // Nothing starts without a planning worker (key 0 or below) or on a closed list.
    if (DM->planningWorkerId() <= 0 || !ds->isOpen()) { return; }
    // A pending row is posted first; a double-click on a saved row of a filled list does nothing
    // here.
    if (ds->isEditing()) {
        ds->post();
    } else if (ds->isNull(QStringLiteral("ID"))) {
        ds->append();
    }
}

void setupPlanningGrid(DataGrid *g)
{
    g->setEditable(true);
    g->setAppendAllowed(true);
    g->setSortingAllowed(false);
    g->setColumnsMovable(false);
    g->setFilterRowVisible(false);
    g->setSaveOnExit(DataGrid::SaveOnExit::EditOrInsert);
}

QList<ColumnDesc> specsColumns()
{
    QList<ColumnDesc> cols;
    ColumnDesc spec = ColumnDesc::text(QStringLiteral("Специализация"), QStringLiteral("SPEC_ID"));
    // Both lookup columns store the key; the client column shows the client's SHORTNAME.
    spec.editor = ColumnDesc::Lookup;
    spec.lookup = DM->SpecsCat;
    ColumnDesc client = ColumnDesc::text(QStringLiteral("Заказчик"), QStringLiteral("CLIENT_ID"));
    client.editor = ColumnDesc::Lookup;
    client.lookup = DM->ClientsList_Q;
    client.lookupDisplay = QStringLiteral("SHORTNAME");
    cols << spec << client;
    cols << ColumnDesc::text(QStringLiteral("Примечания"), QStringLiteral("COMMS"));
    ColumnDesc user = ColumnDesc::text(QStringLiteral("Изменил"), QStringLiteral("USERNAME"));
    // Not focusable and read-only: tabbing skips the column and it cannot be typed in.
    user.focusable = false;
    user.readOnly = true;
    user.cellStyle = grayBody;
    cols << user;
    return cols;
}

QList<ColumnDesc> commsColumns()
{
    QList<ColumnDesc> cols;
    ColumnDesc date = ColumnDesc::text(QStringLiteral("Дата"), QStringLiteral("DATE_COMM"));
    date.editor = ColumnDesc::Date;
    cols << date;
    cols << ColumnDesc::text(QStringLiteral("Комментарий"), QStringLiteral("COMMENT"));
    ColumnDesc user = ColumnDesc::text(QStringLiteral("Изменил"), QStringLiteral("USERNAME"));
    user.focusable = false;
    user.readOnly = true;
    user.cellStyle = grayBody;
    cols << user;
    ColumnDesc changed = ColumnDesc::text(QStringLiteral("Дата изменений"), QStringLiteral("UPDATE_DATETIME"));
    changed.focusable = false;
    changed.readOnly = true;
    changed.cellStyle = grayBody;
    cols << changed;
    ColumnDesc actual = ColumnDesc::text(QStringLiteral("ОК"), QStringLiteral("IS_ACTUAL"));
    actual.editor = ColumnDesc::Check;
    // Check column kept in the row but hidden from view.
    actual.hidden = true;
    cols << actual;
    return cols;
}

void reopenOn(Dataset *ds, const QString &param, qint64 workerId)
{
    // The parameter name differs by dataset: WorkerID for specialties, Worker_ID for comments.
    ds->setParam(param, workerId);
    ds->openFresh();
}

}   // namespace

void installWorkerGridHandlers() { installWorkerGridHandlers(DM->WorkerSpecs_Q, DM->WorkerComms_Q); }

void installWorkerGridHandlers(Dataset *specs, Dataset *comms)
{
    if (specs) { installPostError(specs, PostErrorKind::TableUnlessCancel); }
    if (comms) { installPostError(comms, PostErrorKind::Table); }
}

void loadWorkerSpecs(qint64 workerId) { reopenOn(DM->WorkerSpecs_Q, QStringLiteral("WorkerID"), workerId); }

void loadWorkerComms(qint64 workerId)
{
    reopenOn(DM->WorkerComms_Q, QStringLiteral("Worker_ID"), workerId);
    DM->WorkerComms_Q->last();
}

// A null ds falls back to the shared DM->WorkerSpecs_Q; everything after goes through dataset(),
// so it applies to whichever dataset was chosen.
WorkerSpecsGrid::WorkerSpecsGrid(QWidget *parent, Dataset *ds) : DataGrid(ds ? ds : DM->WorkerSpecs_Q, specsColumns(), parent)
{
    setObjectName(QStringLiteral("Plan_WorkerSpecs_View"));
    // nullptr for the comments side, so each grid installs handling for its own dataset only.
    installWorkerGridHandlers(dataset(), nullptr);
    setupPlanningGrid(this);
    setEmptyText(QStringLiteral("<Специализаций  нет>"));
    connect(this, &DataGrid::doubleClicked, this, &WorkerSpecsGrid::Plan_WorkerSpecs_ViewDblClick);
    // Entering the grid opens the clients list when the database is open, so the client drop-down
    // has rows; an open list is left as it is.
    connect(this, &DataGrid::focusEntered, this, &WorkerSpecsGrid::Plan_WorkerSpecs_ViewCLIENT_IDPropertiesInitPopup);
}

void WorkerSpecsGrid::Plan_WorkerSpecs_ViewDblClick() { startOrSave(dataset()); }

void WorkerSpecsGrid::Plan_WorkerSpecs_ViewCLIENT_IDPropertiesInitPopup()
{
    if (!DM->ClientsList_Q->isOpen() && DM->DB->isOpen()) { DM->ClientsList_Q->open(); }
}

WorkerCommsGrid::WorkerCommsGrid(QWidget *parent, Dataset *ds) : DataGrid(ds ? ds : DM->WorkerComms_Q, commsColumns(), parent)
{
    setObjectName(QStringLiteral("Plan_WorkerComm_View"));
    installWorkerGridHandlers(nullptr, dataset());
    setupPlanningGrid(this);
    setEmptyText(QStringLiteral("<Комментариев нет>"));
    connect(this, &DataGrid::doubleClicked, this, &WorkerCommsGrid::Plan_WorkerComm_ViewDblClick);
    // The grid reports Shift+Delete on its own; other keys come through keyPressed.
    connect(this, &DataGrid::shiftDeletePressed, this,
            [this] { Plan_WorkerComm_ViewKeyDown(Qt::Key_Delete, Qt::ShiftModifier); });
    connect(this, &DataGrid::keyPressed, this, [this](int key, Qt::KeyboardModifiers mods) {
        // Shift+Delete already arrived through shiftDeletePressed; handling it here too would ask
        // the question twice.
        if (key == Qt::Key_Delete && (mods & Qt::ShiftModifier)) { return; }
        Plan_WorkerComm_ViewKeyDown(key, mods);
    });
}

void WorkerCommsGrid::Plan_WorkerComm_ViewDblClick() { startOrSave(dataset()); }

void WorkerCommsGrid::Plan_WorkerComm_ViewKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Delete || !(modifiers & Qt::ShiftModifier)) { return; }
    Dataset *ds = dataset();
    // Nothing to delete on a closed list or on a row without a key.
    if (!ds->isOpen() || ds->isNull(QStringLiteral("ID"))) { return; }
    if (!Msg::ask(QStringLiteral("Подтвердите удаление"),
                  QStringLiteral("Вы действительно хотите удалить данный комментарий?"))) {
        return;
    }
    ds->deleteRow();   // commits at once
    // Read again and moved to the last row, so the newest comment is current, as loadWorkerComms
    // leaves it.
    ds->openFresh();
    ds->last();
}
