/*
 * Builds the grid of jobs on DM->Men_Jobs_Q from a fixed column list and connects its clicks, keys
 * and cell editors to the data module's job operations. The dataset's signals feed checkWorker,
 * which emits workerChanged only when the current job's worker id differs from the last one sent.
 * The points dataset's signals feed updateAppend. An event filter on the table and its viewport
 * stores the cell of a double click for the doubleClicked handler, hooks each new cell editor, and
 * turns keys in the worker cell into the selection dialog. applyOrderState locks editing and
 * appending for a closed order, and the destructor clears the availability callbacks that the
 * constructor set on DM.
 */
#include "orderjobsgrid.h"

#include "application.h"
#include "datagrid.h"
#include "dbeditors.h"
#include "messages.h"
#include "money.h"
#include "ordergridtext.h"
#include "posterrors.h"
#include "tdm.h"
#include "workerfilterpanel.h"
#include "workerselect_form.h"
#include "workersummarycard.h"

#include <QChildEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Compared in several handlers. The worker's cell opens the selection dialog. The rate's cell is
// kept out of sorting, and a double click on it resets the pay.
const QString WorkerNameField = QStringLiteral("WORKERNAME");
const QString StavkaField = QStringLiteral("STAVKA");

// A read-only column that the cursor skips, drawn in the GrayBody style, for figures the user only
// reads.
ColumnDesc grayLabel(const QString &caption, const QString &field)
{
    ColumnDesc c = ColumnDesc::text(caption, field);
    c.readOnly = true;
    c.focusable = false;
    c.cellStyle = [](int) { return QStringLiteral("GrayBody"); };
    return c;
}

// An editable money column, right-aligned and shown with two decimals through
// OrderGridText::money.
ColumnDesc moneyColumn(const QString &caption, const QString &field)
{
    ColumnDesc c = ColumnDesc::text(caption, field);
    c.editor = ColumnDesc::MoneyEdit;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.displayText = OrderGridText::money;
    return c;
}

// The job columns in display order, with the five hidden key columns last so they stay in the
// model but out of sight. The header's sort handler maps a column number back to its field by its
// position in this list.
QList<ColumnDesc> jobColumns()
{
    QList<ColumnDesc> cols;
    ColumnDesc num = grayLabel(QStringLiteral("Уч. ном."), QStringLiteral("UCHNUM"));
    num.alignment = Qt::AlignCenter;
    cols << num;
    ColumnDesc worker = ColumnDesc::text(QStringLiteral("Сотрудник"), WorkerNameField);
    // ButtonText puts a button in the cell, and its buttonClicked signal opens the worker choice.
    // hookEditor makes the cell's line edit read-only.
    worker.editor = ColumnDesc::ButtonText;
    worker.width = 160;
    cols << worker;
    ColumnDesc spec = ColumnDesc::text(QStringLiteral("Специализация"), QStringLiteral("SPECNAME"));
    spec.readOnly = true;
    spec.focusable = false;
    spec.cellStyle = [](int) { return QStringLiteral("yelowBody"); };
    cols << spec;
    // Hours of the previous and the current month, shown like money but read-only.
    for (const auto &[caption, field] : {std::pair{"Пред.", "LASTMONTHHOURS"}, std::pair{"Тек.", "CURMONTHHOURS"}}) {
        ColumnDesc h = grayLabel(QString::fromUtf8(caption), QString::fromLatin1(field));
        h.alignment = Qt::AlignRight | Qt::AlignVCenter;
        h.displayText = OrderGridText::money;
        cols << h;
    }
    // Shift start and end, edited as times of day. hookEditor commits every change at once.
    for (const auto &[caption, field] : {std::pair{"Нач.", "START_TIME"}, std::pair{"Кон.", "END_TIME"}}) {
        ColumnDesc t = ColumnDesc::text(QString::fromUtf8(caption), QString::fromLatin1(field));
        t.editor = ColumnDesc::TimeOfDay;
        t.alignment = Qt::AlignCenter;
        t.width = 60;
        cols << t;
    }
    // Hours from 0 to 24, in half-hour steps.
    ColumnDesc hours = ColumnDesc::text(QStringLiteral("Часы"), QStringLiteral("HOURS"));
    hours.editor = ColumnDesc::Spin;
    hours.spinDecimal = true;
    hours.spinMin = 0;
    hours.spinMax = 24;
    hours.spinStep = 0.5;
    hours.alignment = Qt::AlignRight | Qt::AlignVCenter;
    hours.width = 70;
    cols << hours;
    ColumnDesc stavka = moneyColumn(QStringLiteral("Ставка"), StavkaField);
    // The rate can't be typed. A double click on it calls resetPay instead.
    stavka.readOnly = true;
    stavka.cellStyle = [](int) { return QStringLiteral("GrayText"); };
    cols << stavka;
    cols << moneyColumn(QStringLiteral("Штраф"), QStringLiteral("SHTRAF"));
    cols << moneyColumn(QStringLiteral("Униформа"), QStringLiteral("UNIFORM"));
    cols << moneyColumn(QStringLiteral("Тариф"), QStringLiteral("TARIF"));
    // The paid flag is only shown, as a check box that can't be edited.
    ColumnDesc payed = ColumnDesc::text(QStringLiteral("Расч."), QStringLiteral("PAYED"));
    payed.editor = ColumnDesc::Check;
    payed.readOnly = true;
    payed.focusable = false;
    payed.alignment = Qt::AlignCenter;
    payed.width = 45;
    payed.cellStyle = [](int row) {
        // Only a PAYED value of exactly 1 gives GreenBody. Null or any other value keeps the
        // default style.
        return DM->Men_Jobs_Q->value(row, QStringLiteral("PAYED")).toLongLong() == 1 ? QStringLiteral("GreenBody") : QString();
    };
    cols << payed;
    cols << ColumnDesc::text(QStringLiteral("Примечание"), QStringLiteral("COMMS"));
    cols << grayLabel(QStringLiteral("Изменил"), QStringLiteral("USERNAME"));
    cols << grayLabel(QStringLiteral("Дата изменений"), QStringLiteral("UPDATE_DATETIME"));
    for (const char *hidden : {"ID", "ORDER_POINT_ID", "WORKER_ID", "SPEC_ID", "UPDATEUSER_ID"}) {
        ColumnDesc c = ColumnDesc::text(QString(), QString::fromLatin1(hidden));
        c.hidden = true;
        cols << c;
    }
    return cols;
}

// A linear search of the combo's item data. It returns -1 when the id is absent, and
// setCurrentIndex(-1) leaves the combo with no selection.
int comboIndexOf(const QComboBox *cb, qint64 id)
{
    for (int i = 0; i < cb->count(); ++i) {
        if (cb->itemData(i).toLongLong() == id) { return i; }
    }
    return -1;
}

}   // namespace

OrderJobsGrid::OrderJobsGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OrderJobsGrid"));
    Dataset *ds = DM->Men_Jobs_Q;
    installPostError(ds, PostErrorKind::TableUnlessCancel);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Men_Jobs_View = new DataGrid(ds, jobColumns(), this);
    Men_Jobs_View->setObjectName(QStringLiteral("Men_Jobs_View"));
    Men_Jobs_View->setAccessibleName(QStringLiteral("Список сотрудников, назначенных для выполнения пункта заказа"));
    Men_Jobs_View->setEmptyText(QStringLiteral("<Список пуст. Двойной щелчок для создания>"));
    Men_Jobs_View->setFilterRowVisible(false);
    // Sorting by any column but the times and the rate.
    Men_Jobs_View->setSortingAllowed(true);
    QHeaderView *header = Men_Jobs_View->view()->horizontalHeader();
    // When the time or rate columns are clicked, the indicator is put back to the last accepted
    // column and order. setSortIndicator emits this signal again with the old column, which passes
    // the check and stores the same values. Example: sorted by Сотрудник ascending, a click on
    // Нач. restores Сотрудник ascending.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this, header](int column, Qt::SortOrder order) {
        // A column outside the list, such as -1 when the indicator is cleared, gives an empty
        // field. An empty field is accepted.
        const QString field = column >= 0 && column < Men_Jobs_View->model()->columns().size()
                                  ? Men_Jobs_View->model()->columns().at(column).field
                                  : QString();
        if (field == QLatin1String("START_TIME") || field == QLatin1String("END_TIME") || field == StavkaField) {
            header->setSortIndicator(m_sortColumn, m_sortOrder);
            return;
        }
        m_sortColumn = column;
        m_sortOrder = order;
    });
    Men_Jobs_View->setRowsGrowWithText(true);
    Men_Jobs_View->setSaveOnExit(DataGrid::SaveOnExit::EditOrInsert);
    Men_Jobs_View->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lay->addWidget(Men_Jobs_View);

    // A job without hours is drawn in grey; a closed order in its own colour.
    Men_Jobs_View->model()->rowStyle = [this](int row) {
        if (m_closed) { return QStringLiteral("Closed_Order_stl"); }
        const QVariant h = DM->Men_Jobs_Q->value(row, QStringLiteral("HOURS"));
        const bool zero = h.isNull() || (h.typeId() == qMetaTypeId<Money>() ? h.value<Money>().isZero() : h.toDouble() == 0);
        return zero ? QStringLiteral("GrayText") : QString();
    };

    // m_dblIndex is set by the viewport filter on the mouse event and cleared once read, so an old
    // cell never carries over. An empty field falls through to the post-or-append branch of
    // Men_Jobs_ViewDblClick.
    connect(Men_Jobs_View, &DataGrid::doubleClicked, this, [this] {
        const QString field = fieldAt(m_dblIndex);
        m_dblIndex = QModelIndex();
        Men_Jobs_ViewDblClick(field);
    });
    // Routes Shift+Delete to the same handler as a key press of Delete with Shift.
    connect(Men_Jobs_View, &DataGrid::shiftDeletePressed, this,
            [this] { Men_Jobs_ViewKeyDown(Qt::Key_Delete, Qt::ShiftModifier); });
    // The column number is ignored. Only the worker column has a button editor.
    connect(Men_Jobs_View, &DataGrid::buttonClicked, this, [this](int) { runGuarded([this] { chooseWorker(); }); });
    Men_Jobs_View->view()->installEventFilter(this);
    Men_Jobs_View->view()->viewport()->installEventFilter(this);

    // The worker of the current job, for the panel beside the grid.
    for (auto sig : {&Dataset::currentRowChanged, &Dataset::rowChanged}) {
        connect(ds, sig, this, [this](int) { checkWorker(); });
    }
    connect(ds, &Dataset::reset, this, [this] { checkWorker(); });
    connect(ds, &Dataset::closed, this, [this] { checkWorker(); });
    connect(ds, &Dataset::fieldChanged, this, [this](const QString &f) {
        if (f == QLatin1String("WORKER_ID")) { checkWorker(); }
    });
    // The list is reopened after every save and deletion.
    connect(ds, &Dataset::opened, this, [this] {
        checkWorker();
        if (!DM->Men_JobsBulkRecalc) { emit jobsChanged(); }
    });
    // Appending needs a current point.
    connect(DM->Men_OrdPoints_Q, &Dataset::currentRowChanged, this, [this](int) { updateAppend(); });
    connect(DM->Men_OrdPoints_Q, &Dataset::opened, this, [this] { updateAppend(); });
    connect(DM->Men_OrdPoints_Q, &Dataset::closed, this, [this] { updateAppend(); });

    // The availability check talks to the user through this grid.
    DM->OnWorkerOverlap = [](const WorkerFreeResult &r) {
        Msg::warning(OrdersText::WorkerBusyCaption, TDM::workerFreeMessage(r));
    };
    DM->OnWorkerNear = [](const WorkerFreeResult &r) {
        return Msg::ask(OrdersText::WorkerNearCaption, TDM::workerFreeMessage(r));
    };
    // Takes the order state at construction. Later changes must come through applyOrderState.
    applyOrderState(DM->Men_CurrentOrderClosed());
    checkWorker();
}

OrderJobsGrid::~OrderJobsGrid()
{
    // Guarded because DM may be null by the time this grid is destroyed.
    if (DM) {
        DM->OnWorkerOverlap = nullptr;
        DM->OnWorkerNear = nullptr;
    }
}

// rowStyle reads m_closed at paint time, so the viewport is repainted here to show the new state.
void OrderJobsGrid::applyOrderState(bool closed)
{
    m_closed = closed;
    Men_Jobs_View->setEditable(!closed);
    updateAppend();
    Men_Jobs_View->view()->viewport()->update();
}

// Appending needs an open order and DM->Men_JobsCanAppend to agree. This is re-run whenever the
// point dataset moves, opens or closes.
void OrderJobsGrid::updateAppend() { Men_Jobs_View->setAppendAllowed(!m_closed && DM->Men_JobsCanAppend()); }

// View indexes pass through the grid's sort proxy, and the column list describes the source model,
// so the source column picks the field. An invalid index or an out-of-range column gives an empty
// string.
QString OrderJobsGrid::fieldAt(const QModelIndex &viewIndex) const
{
    if (!viewIndex.isValid()) { return {}; }
    const QModelIndex source = Men_Jobs_View->proxy()->mapToSource(viewIndex);
    const auto &cols = Men_Jobs_View->model()->columns();
    return source.column() >= 0 && source.column() < cols.size() ? cols.at(source.column()).field : QString();
}

// The id is 0 when the dataset is closed or has no current row. m_workerId starts at -1, so the
// first call always emits: with no row, 0 differs from -1 and workerChanged(0) is sent.
void OrderJobsGrid::checkWorker()
{
    // Nothing is emitted while DM->Men_JobsBulkRecalc is set. m_workerId keeps the last id sent.
    if (DM->Men_JobsBulkRecalc) { return; }
    Dataset *ds = DM->Men_Jobs_Q;
    const qint64 id = ds->isOpen() && ds->currentRow() >= 0 ? ds->intValue(QStringLiteral("WORKER_ID")) : 0;
    if (id == m_workerId) { return; }
    m_workerId = id;
    emit workerChanged(id);
}

// The worker's name and number cells work even on a closed order. The rest needs an open order
// with a current point. The rate cell resets the pay. Any other cell posts the row being edited,
// or appends the first row of an empty list. A double click on a non-empty list that isn't being
// edited does nothing.
void OrderJobsGrid::Men_Jobs_ViewDblClick(const QString &field)
{
    Dataset *ds = DM->Men_Jobs_Q;
    if (!ds->isOpen()) { return; }
    if (field == WorkerNameField) {
        if (m_closed) {
            // A worker id of 0 means no worker, and no card is asked for.
            if (const qint64 w = ds->intValue(QStringLiteral("WORKER_ID"))) { emit openWorkerCard(w); }
        } else {
            chooseWorker();
        }
        return;
    }
    if (field == QLatin1String("UCHNUM")) {
        if (const qint64 w = ds->intValue(QStringLiteral("WORKER_ID"))) { emit openWorkerCard(w); }
        return;
    }
    if (m_closed || !DM->Men_CurrentPointId()) { return; }
    if (field == StavkaField) {
        resetPay();
        return;
    }
    if (ds->isEditing()) {
        // Posts only when commitOpenEditor reports success. Otherwise the row stays in editing.
        if (Men_Jobs_View->commitOpenEditor()) { ds->post(); }
    } else if (ds->rowCount() == 0) {
        ds->append();
        Men_Jobs_View->showCurrentRow();
    }
}

void OrderJobsGrid::resetPay()
{
    if (m_closed) { return; }
    // Commits the open editor first, so DM->Men_Jobs_ResetPay works on the value in the cell
    // editor.
    Men_Jobs_View->commitOpenEditor();
    DM->Men_Jobs_ResetPay();
}

void OrderJobsGrid::chooseWorker()
{
    Dataset *ds = DM->Men_Jobs_Q;
    // Needs an open order, an open dataset and a current job.
    if (m_closed || !ds->isOpen() || ds->currentRow() < 0) { return; }
    Men_Jobs_View->commitOpenEditor();
    TWorkerSelect_Frm dlg(this);
    // The choices start on the point's gender and specialty.
    const Dataset *point = DM->Men_OrdPoints_Q;
    if (point->isOpen() && point->currentRow() >= 0) {
        // Preselects the point's gender and specialty. An id missing from a combo's list gives -1,
        // which leaves that combo unselected.
        dlg.Filter->Gend_CB->setCurrentIndex(comboIndexOf(dlg.Filter->Gend_CB, point->intValue(QStringLiteral("GEND_ID"))));
        dlg.Filter->Spec_CB->setCurrentIndex(comboIndexOf(dlg.Filter->Spec_CB, point->intValue(QStringLiteral("SPEC_ID"))));
    }
    // A row being inserted has no worker yet, so the list opens with 0 instead of the row's
    // WORKER_ID.
    dlg.openList(ds->state() == Dataset::Insert ? 0 : ds->intValue(QStringLiteral("WORKER_ID")));
    // Only a ChosenOne result with a non-empty worker changes the job. Any other close leaves the
    // job as it was.
    if (dlg.exec() != TWorkerSelect_Frm::ChosenOne || dlg.WorkerChanger->isEmpty()) { return; }
    // The hours are read back from the dialog's summary labels. Text that doesn't parse becomes a
    // default-constructed Money.
    const Money last = Money::parse(dlg.Summary->LastMonthHours_lbl->text()).value_or(Money());
    const Money cur = Money::parse(dlg.Summary->CurHours_lbl->text()).value_or(Money());
    DM->Men_Jobs_SetWorker(dlg.WorkerChanger->id(), last, cur, dlg.Summary->UchNum_Lbl->text());
}

void OrderJobsGrid::Men_Jobs_ViewKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Acts only on Shift+Delete in an open order. DM's check must then return Allowed, and the
    // user must confirm.
    if (m_closed || key != Qt::Key_Delete || !(modifiers & Qt::ShiftModifier)) { return; }
    if (DM->Men_JobDeleteCheck() != DetailDeleteCheck::Allowed) { return; }
    if (!Msg::ask(OrdersText::ConfirmDeleteCaption, OrdersText::ConfirmDeleteJob)) { return; }
    DM->Men_DeleteJob();
}

// Called for each widget polished on the viewport, which includes each cell editor as the view
// creates it. The editor's cell is taken to be the current index.
void OrderJobsGrid::hookEditor(QWidget *editor)
{
    const QModelIndex current = Men_Jobs_View->view()->currentIndex();
    const QString field = fieldAt(current);
    // The cell's editor is named by its column.
    editor->setAccessibleName(Men_Jobs_View->proxy()->headerData(current.column(), Qt::Horizontal).toString());
    // Emitting the delegate's commitData writes the editor's value to the model at once, while the
    // editor stays open.
    auto commit = [this, editor] { runGuarded([&] { emit Men_Jobs_View->view()->itemDelegate()->commitData(editor); }); };
    // Times and hours go to the row at once, so that hours and pay follow
    // while the user is still in the cell.
    if (auto *t = qobject_cast<QTimeEdit *>(editor)) {
        // timeChanged fires on every step of the time edit, so each step is committed.
        connect(t, &QTimeEdit::timeChanged, this, commit);
    } else if (auto *s = qobject_cast<QDoubleSpinBox *>(editor)) {
        connect(s, &QDoubleSpinBox::valueChanged, this, commit);
    } else if (auto *e = qobject_cast<QLineEdit *>(editor); e && field == WorkerNameField) {
        // The name comes from the chosen worker only; its button chooses.
        e->setReadOnly(true);
    }
}

// Filters both the table, for key presses, and its viewport, for editor creation and double
// clicks.
bool OrderJobsGrid::eventFilter(QObject *watched, QEvent *event)
{
    QTableView *v = Men_Jobs_View->view();
    if (watched == v->viewport()) {
        // By ChildPolished the child is fully constructed, so the qobject_cast checks in
        // hookEditor can see its real type.
        if (event->type() == QEvent::ChildPolished) {
            if (auto *w = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child())) { hookEditor(w); }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // position() is in viewport coordinates, which is what indexAt expects.
            m_dblIndex = v->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        }
    } else if (watched == v && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Space in the worker's cell opens the choice; nothing is typed there.
        if (fieldAt(v->currentIndex()) == WorkerNameField && (k->key() == Qt::Key_Space || !k->text().trimmed().isEmpty())
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (k->key() == Qt::Key_Space) {
                runGuarded([this] { chooseWorker(); });
            }
            return true;
        }
    }
    // All other events go on to the normal handling.
    return QWidget::eventFilter(watched, event);
}
