/*
 * Wraps a DataGrid over DM->Men_OrdReports_Q: per-order lines of people, hours, department,
 * contract price and a computed sum. A double click posts a line or starts the first one.
 * Shift+Delete removes a line after DM's check and a question. Entering the grid reloads the
 * department catalog through DM. An event filter on the viewport hooks each new cell editor so
 * that spin and combo changes are committed at once. A fieldChanged handler raises a contract
 * price below 1 to 1, and each reopen of the dataset is forwarded as changed.
 */
#include "orderreportsgrid.h"

#include "application.h"
#include "datagrid.h"
#include "messages.h"
#include "ordergridtext.h"
#include "posterrors.h"
#include "tdm.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QList<ColumnDesc> reportColumns()
{
    QList<ColumnDesc> cols;
    // From 0 to 100000 people, as whole numbers.
    ColumnDesc mans = ColumnDesc::text(QStringLiteral("Чел."), QStringLiteral("MANSNUM"));
    mans.editor = ColumnDesc::Spin;
    mans.spinMin = 0;
    mans.spinMax = 100000;
    mans.alignment = Qt::AlignRight | Qt::AlignVCenter;
    mans.width = 50;
    cols << mans;
    // Hours from 0 to 100000, in half-hour steps.
    ColumnDesc hours = ColumnDesc::text(QStringLiteral("Часы"), QStringLiteral("HOURS"));
    hours.editor = ColumnDesc::Spin;
    hours.spinDecimal = true;
    hours.spinMin = 0;
    hours.spinMax = 100000;
    hours.spinStep = 0.5;
    hours.alignment = Qt::AlignRight | Qt::AlignVCenter;
    hours.width = 65;
    cols << hours;
    // The department is stored as an id and shown through DM->ClientsDepsCat_Q. hookEditor adds an
    // empty choice stored as 0.
    ColumnDesc dep = ColumnDesc::text(QStringLiteral("Подразделение"), QStringLiteral("CLIENT_DEP_ID"));
    dep.editor = ColumnDesc::Lookup;
    dep.lookup = DM->ClientsDepsCat_Q;
    dep.width = 150;
    cols << dep;
    ColumnDesc price = ColumnDesc::text(QStringLiteral("Договор"), QStringLiteral("DOGOVOR_PRICE"));
    price.editor = ColumnDesc::MoneyEdit;
    price.alignment = Qt::AlignRight | Qt::AlignVCenter;
    price.displayText = OrderGridText::money;
    price.width = 80;
    cols << price;
    ColumnDesc comms = ColumnDesc::text(QStringLiteral("Примечания"), QStringLiteral("COMMS"));
    comms.width = 160;
    cols << comms;
    // The sum is only displayed, in the CalcField style, and the cursor skips it.
    ColumnDesc sum = ColumnDesc::text(QStringLiteral("Сумма"), QStringLiteral("SUMM"));
    sum.editor = ColumnDesc::MoneyEdit;
    sum.readOnly = true;
    sum.focusable = false;
    sum.alignment = Qt::AlignRight | Qt::AlignVCenter;
    sum.displayText = OrderGridText::money;
    sum.cellStyle = [](int) { return QStringLiteral("CalcField"); };
    sum.width = 100;
    cols << sum;
    for (const auto &[caption, field] : {std::pair{"Изменил", "USERNAME"}, std::pair{"Дата изменений", "UPDATE_DATETIME"}}) {
        ColumnDesc c = ColumnDesc::text(QString::fromUtf8(caption), QString::fromLatin1(field));
        c.readOnly = true;
        c.focusable = false;
        c.cellStyle = [](int) { return QStringLiteral("GrayBody"); };
        cols << c;
    }
    // MANSHOURS stays in the model but is never shown.
    for (const char *hidden : {"ID", "ORDER_ID", "UPDATEUSER_ID", "MANSHOURS"}) {
        ColumnDesc c = ColumnDesc::text(QString(), QString::fromLatin1(hidden));
        c.hidden = true;
        cols << c;
    }
    return cols;
}

}   // namespace

OrderReportsGrid::OrderReportsGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OrderReportsGrid"));
    Dataset *ds = DM->Men_OrdReports_Q;
    installPostError(ds, PostErrorKind::Table);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Men_Details_view = new DataGrid(ds, reportColumns(), this);
    Men_Details_view->setObjectName(QStringLiteral("Men_Details_view"));
    Men_Details_view->setAccessibleName(QStringLiteral("Данные формирования детализаций"));
    Men_Details_view->setEmptyText(QStringLiteral("<Список пуст. Двойной щелчок для создания>"));
    Men_Details_view->setFilterRowVisible(false);
    Men_Details_view->setSortingAllowed(false);
    Men_Details_view->setColumnsMovable(false);
    Men_Details_view->setRowsGrowWithText(true);
    Men_Details_view->setSaveOnExit(DataGrid::SaveOnExit::EditOrInsert);
    Men_Details_view->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lay->addWidget(Men_Details_view);
    // The style reads m_closed at paint time, so applyOrderState only has to repaint.
    Men_Details_view->model()->rowStyle = [this](int) { return m_closed ? QStringLiteral("Closed_Order_stl") : QString(); };

    connect(Men_Details_view, &DataGrid::doubleClicked, this, &OrderReportsGrid::Men_Details_viewDblClick);
    connect(Men_Details_view, &DataGrid::shiftDeletePressed, this,
            [this] { Men_Details_viewKeyDown(Qt::Key_Delete, Qt::ShiftModifier); });
    // Every time the focus enters the grid, the department catalog is reloaded through
    // cxGrid5Enter.
    connect(Men_Details_view, &DataGrid::focusEntered, this, &OrderReportsGrid::cxGrid5Enter);
    // The contract price is at least 1.
    connect(ds, &Dataset::fieldChanged, this, [ds](const QString &field) {
        // Only a Money value of DOGOVOR_PRICE on a row being edited is checked. Null or other
        // types are left alone. Example: 0.50 becomes 1.00. If setValue raises fieldChanged again,
        // the value 1 passes the check and the chain ends.
        if (field != QLatin1String("DOGOVOR_PRICE") || !ds->isEditing()) { return; }
        const QVariant v = ds->value(field);
        if (!v.isNull() && v.typeId() == qMetaTypeId<Money>() && v.value<Money>() < Money::fromInt(1)) {
            ds->setValue(field, QVariant::fromValue(Money::fromInt(1)));
        }
    });
    // The lines are reopened after every save and deletion.
    connect(ds, &Dataset::opened, this, &OrderReportsGrid::changed);
    Men_Details_view->view()->viewport()->installEventFilter(this);
    applyOrderState(DM->Men_CurrentOrderClosed());
}

void OrderReportsGrid::applyOrderState(bool closed)
{
    m_closed = closed;
    Men_Details_view->setEditable(!closed);
    Men_Details_view->setAppendAllowed(!closed);
    Men_Details_view->view()->viewport()->update();
}

void OrderReportsGrid::Men_Details_viewDblClick()
{
    Dataset *ds = DM->Men_OrdReports_Q;
    // Checks both this grid's closed flag and DM's view of the current order.
    if (m_closed || !DM->Men_CurrentOrderId() || DM->Men_CurrentOrderClosed() || !ds->isOpen()) { return; }
    if (ds->isEditing()) {
        // Posts only when the open editor's value was accepted. Otherwise the line stays in
        // editing.
        if (Men_Details_view->commitOpenEditor()) { ds->post(); }
    } else if (ds->rowCount() == 0) {
        ds->append();
        Men_Details_view->showCurrentRow();
    }
}

void OrderReportsGrid::Men_Details_viewKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_closed || key != Qt::Key_Delete || !(modifiers & Qt::ShiftModifier)) { return; }
    // Any check result other than Allowed ends silently, with no message.
    if (DM->Men_ReportDeleteCheck() != DetailDeleteCheck::Allowed) { return; }
    if (!Msg::ask(OrdersText::ConfirmDeleteCaption, OrdersText::ConfirmDeleteReport)) { return; }
    DM->Men_DeleteReport();
}

// Keeps the department choices current for the client each time the grid is entered.
void OrderReportsGrid::cxGrid5Enter() { DM->Men_ReloadDepsCat(); }

void OrderReportsGrid::hookEditor(QWidget *editor)
{
    // The cell's editor is named by its column.
    const QModelIndex current = Men_Details_view->view()->currentIndex();
    // The editor's cell is taken to be the current index, and the editor is named after its column
    // header.
    editor->setAccessibleName(Men_Details_view->proxy()->headerData(current.column(), Qt::Horizontal).toString());
    // Emitting commitData writes the editor's value to the model without closing the editor, so
    // SUMM can follow.
    auto commit = [this, editor] { runGuarded([&] { emit Men_Details_view->view()->itemDelegate()->commitData(editor); }); };
    // People, hours and the department go to the line at once, so that its
    // sum follows while the user is still in the cell.
    if (auto *s = qobject_cast<QSpinBox *>(editor)) {
        connect(s, &QSpinBox::valueChanged, this, commit);
    } else if (auto *d = qobject_cast<QDoubleSpinBox *>(editor)) {
        connect(d, &QDoubleSpinBox::valueChanged, this, commit);
    } else if (auto *c = qobject_cast<QComboBox *>(editor)) {
        // "No department" is stored as 0; the list is as wide as its names.
        if (c->findData(QVariant(qint64(0))) < 0) { c->insertItem(0, QString(), QVariant(qint64(0))); }
        // Widens the popup to the widest name plus 24 pixels.
        c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + 24);
        // activated fires only on a user's choice, not on programmatic changes, so the inserted
        // item and the editor's initial value commit nothing.
        connect(c, &QComboBox::activated, this, commit);
    }
}

bool OrderReportsGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Only the viewport's ChildPolished events matter here. By then the editor is fully
    // constructed, so hookEditor's casts work.
    if (watched == Men_Details_view->view()->viewport() && event->type() == QEvent::ChildPolished) {
        if (auto *w = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child())) { hookEditor(w); }
    }
    return QWidget::eventFilter(watched, event);
}
