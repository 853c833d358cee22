/*
 * A DataGrid over DM->Men_OrdPoints_Q with a fixed column list. A double click posts the point
 * being edited or starts a new one. Shift+Delete asks DM whether the point may be removed before
 * confirming with the user. A Changer on the ID field and the dataset's state changes both re-run
 * Men_OrdPointChangerChange, which makes the specialty column read-only unless
 * DM->Men_PointSpecEditable allows it. setOrderClosed sets editing, appending and the row style
 * together.
 */
#include "orderpointsgrid.h"

#include "dbeditors.h"
#include "messages.h"
#include "posterrors.h"
#include "tdm.h"

#include <QTableView>

namespace {

QString grayBody(int) { return QStringLiteral("GrayBody"); }

QList<ColumnDesc> pointColumns()
{
    QList<ColumnDesc> cols;
    ColumnDesc start = ColumnDesc::text(QStringLiteral("Нач. "), QStringLiteral("STARTTIME"));
    start.editor = ColumnDesc::TimeOfDay;
    start.width = 56;
    start.timeLargeStep = 30;
    ColumnDesc end = ColumnDesc::text(QStringLiteral("Кон."), QStringLiteral("ENDTIME"));
    end.editor = ColumnDesc::TimeOfDay;
    end.width = 56;
    end.timeLargeStep = 30;
    // At least one worker is wanted per point, and no maximum is set here.
    ColumnDesc plan = ColumnDesc::text(QStringLiteral("План."), QStringLiteral("PLANWORKERSNUM"));
    plan.editor = ColumnDesc::Spin;
    plan.spinMin = 1;
    plan.width = 50;
    plan.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Specialty and gender are stored as ids and shown through the DM catalogs.
    ColumnDesc spec = ColumnDesc::text(QStringLiteral("Специализация"), QStringLiteral("SPEC_ID"));
    spec.editor = ColumnDesc::Lookup;
    spec.lookup = DM->SpecsCat;
    spec.cellStyle = [](int) { return QStringLiteral("LightRedBody"); };
    ColumnDesc gender = ColumnDesc::text(QStringLiteral("Пол"), QStringLiteral("GEND_ID"));
    gender.editor = ColumnDesc::Lookup;
    gender.lookup = DM->GendF_Cat;
    gender.width = 60;
    ColumnDesc comms = ColumnDesc::text(QStringLiteral("Прим."), QStringLiteral("COMMS"));
    ColumnDesc user = ColumnDesc::text(QStringLiteral("Изменил"), QStringLiteral("USERLOGIN"));
    user.readOnly = true;
    user.focusable = false;
    user.cellStyle = grayBody;
    ColumnDesc changed = ColumnDesc::text(QStringLiteral("Дата изменений"), QStringLiteral("UPDATE_DATETIME"));
    changed.readOnly = true;
    changed.focusable = false;
    changed.cellStyle = grayBody;
    cols << start << end << plan << spec << gender << comms << user << changed;
    // The key columns stay in the model but are hidden, and come after every visible column.
    for (const char *hidden : {"ID", "ODR_ID"}) {
        ColumnDesc c = ColumnDesc::text(QString(), QString::fromLatin1(hidden));
        c.hidden = true;
        cols << c;
    }
    return cols;
}

}   // namespace

OrderPointsGrid::OrderPointsGrid(QWidget *parent) : DataGrid(DM->Men_OrdPoints_Q, pointColumns(), parent)
{
    setObjectName(QStringLiteral("Men_Ponts_View"));
    setAccessibleName(QStringLiteral("Пункты заказа"));
    installPostError(dataset(), PostErrorKind::TableUnlessCancel);
    setSortingAllowed(false);
    setColumnsMovable(false);
    setFilterRowVisible(false);
    setRowsGrowWithText(true);
    view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSaveOnExit(SaveOnExit::EditOrInsert);
    setEmptyText(QStringLiteral("<Список пуст. Двойной щелчок для создания>"));
    // Looked up once by field name, and used each time Men_OrdPointChangerChange runs.
    m_specColumn = model()->columnOfField(QStringLiteral("SPEC_ID"));
    // Starts in the open state. A closed order needs a later setOrderClosed(true).
    setOrderClosed(false);

    connect(this, &DataGrid::doubleClicked, this, &OrderPointsGrid::Men_Ponts_ViewDblClick);
    connect(this, &DataGrid::shiftDeletePressed, this, [this] { Men_Ponts_ViewKeyDown(Qt::Key_Delete, Qt::ShiftModifier); });

    Men_OrdPointChanger = new Changer(dataset(), QStringLiteral("ID"), this);
    connect(Men_OrdPointChanger, &Changer::changed, this, &OrderPointsGrid::Men_OrdPointChangerChange);
    // A new row keeps its key while it is saved: the state decides too.
    connect(dataset(), &Dataset::stateChanged, this, [this] { Men_OrdPointChangerChange(); });
    // Applies the specialty rule to the row that is current at construction.
    Men_OrdPointChangerChange();
}

void OrderPointsGrid::setOrderClosed(bool closed)
{
    m_closed = closed;
    setEditable(!closed);
    setAppendAllowed(!closed);
    // The style reads m_closed at paint time, so the update below repaints the rows in the new
    // state.
    model()->rowStyle = [this](int) { return m_closed ? QStringLiteral("Closed_Order_stl") : QString(); };
    view()->viewport()->update();
}

void OrderPointsGrid::Men_OrdPointChangerChange() { model()->setColumnReadOnly(m_specColumn, !DM->Men_PointSpecEditable()); }

void OrderPointsGrid::Men_Ponts_ViewDblClick()
{
    Dataset *ds = dataset();
    // Acts only with a current order that is not closed and an open dataset.
    if (!DM->Men_CurrentOrderId() || DM->Men_CurrentOrderClosed() || !ds->isOpen()) { return; }
    if (ds->isEditing()) {
        ds->post();
    } else if (!DM->Men_CurrentPointId()) {
        ds->append();
        showCurrentRow();
    }
}

void OrderPointsGrid::Men_Ponts_ViewKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Delete || !(modifiers & Qt::ShiftModifier)) { return; }
    // NoRow and OrderClosed end silently. HasJobs explains the refusal. Only Allowed goes on to
    // the question.
    switch (DM->Men_PointDeleteCheck()) {
    case DetailDeleteCheck::NoRow:
    case DetailDeleteCheck::OrderClosed:
        return;
    case DetailDeleteCheck::HasJobs:
        Msg::warning(OrdersText::DeleteErrorCaption, OrdersText::PointHasJobs);
        return;
    case DetailDeleteCheck::Allowed:
        break;
    }
    if (!Msg::ask(OrdersText::ConfirmDeleteCaption, OrdersText::ConfirmDeletePoint)) { return; }
    DM->Men_DeletePoint();
}
