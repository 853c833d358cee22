/*
 * The orders tab lays out the chosen client's orders, the client choice, the worker panel, the
 * order's points and billing lines, the jobs and three bars of counts, and keeps them in step with
 * the current order of DM->Men_Ord_Q. A Changer on that dataset's ID reloads the current order
 * when it moves. Actions that rebuild the order list run inside withOrderListHeld, which holds
 * those reloads with a counter and reloads once at the end. The count labels refill whenever
 * DM->Men_Counts_Q is opened, closed or reset. Choosing a client in the combo opens that client's
 * orders and shows its note.
 */
#include "orderspage.h"

#include "application.h"
#include "client_form.h"
#include "cltaxes_form.h"
#include "datagrid.h"
#include "dbeditors.h"
#include "jobworkerpanel.h"
#include "messages.h"
#include "money.h"
#include "ordercr_form.h"
#include "orderjobsgrid.h"
#include "orderpointsgrid.h"
#include "orderreportsgrid.h"
#include "tdm.h"
#include "widgethelpers.h"

#include <QCollator>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The grid's rows and columns: a fixed top band (160 + 30), the points and
// lines (41 %), a bar of 28, the jobs (59 %), the jobs' totals (20).
constexpr int TopRowHeight = 160, TopBarHeight = 30, MiddleBarHeight = 28, BottomBarHeight = 20;

// A count as the database gives it; money and hours with two decimals.
QString countText(const QVariant &v)
{
    // A null value gives an empty text, so a missing figure shows blank rather than 0.
    if (v.isNull()) { return {}; }
    // Money is shown with two decimals through toDisplay(2); any other type, such as a head count,
    // goes through toString.
    if (v.typeId() == qMetaTypeId<Money>()) { return v.value<Money>().toDisplay(2); }
    return v.toString();
}

// Picks the width that countLabel reserves: People for head counts, Sum for money and hours.
enum class CountKind { Sum, People };

// A bold label in the given colour for one figure; the caller places it next to its caption with
// addCount.
QLabel *countLabel(QWidget *parent, const char *name, const QString &color, CountKind kind = CountKind::Sum)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color));
    // The figure can be selected with the mouse and copied, but not edited.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for the figure, so that the captions do not move as it changes.
    l->setMinimumWidth(
        l->fontMetrics().horizontalAdvance(kind == CountKind::People ? QStringLiteral("0000") : QStringLiteral("000 000,00")));
    return l;
}

// A caption and its value; the value is named after its caption for
// assistive tools.
void addCount(QHBoxLayout *row, QWidget *parent, const QString &caption, QLabel *value, const QString &color)
{
    auto *cap = new QLabel(caption, parent);
    cap->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color));
    // The caption's mnemonic moves the focus to the value. The accessible name is trimmed because
    // some captions carry trailing spaces for layout, as in "Часов:  ".
    cap->setBuddy(value);
    value->setAccessibleName(caption.trimmed());
    row->addWidget(cap);
    row->addWidget(value);
}

// Returns a titled box whose 2-pixel-margin vertical layout is handed back through the reference.
// The constructor uses it to add the jobs, billing-line and worker widgets after the grid is
// already laid out.
QGroupBox *placeholderBox(const QString &title, const char *name, QWidget *parent, QVBoxLayout *&layout)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    return box;
}

}   // namespace

// Builds the grid first and the detail widgets after it. Men_CloseOrd_Btn and the count labels
// must already exist before the final hide() and showCounts() calls.
OrdersPage::OrdersPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OrdersTab"));
    // Without auto-fill the palette's Window colour would not be painted behind the children.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF5, 0xF4, 0xCD));
    setPalette(pal);

    auto *grid = new QGridLayout(this);
    // The minimums of columns 0 and 3 match the fixed widths of the orders box (230) and the
    // worker panel (250). Columns 1 and 2 share the rest in the ratio 55:45.
    grid->setColumnMinimumWidth(0, 230);
    grid->setColumnStretch(1, 55);
    grid->setColumnStretch(2, 45);
    grid->setColumnMinimumWidth(3, 250);
    grid->setRowMinimumHeight(0, TopRowHeight);
    grid->setRowMinimumHeight(1, TopBarHeight);
    grid->setRowStretch(2, 41);
    grid->setRowMinimumHeight(3, MiddleBarHeight);
    grid->setRowStretch(4, 59);
    grid->setRowMinimumHeight(5, BottomBarHeight);

    // Column 1, top band: the orders of the chosen client.
    auto *orders = new QGroupBox(QStringLiteral("Заказы выбранного клиента"), this);
    orders->setObjectName(QStringLiteral("OrdersBox"));
    orders->setFixedWidth(230);
    // 160 + 30 = 190, the height of rows 0 and 1 that the box spans.
    orders->setFixedHeight(TopRowHeight + TopBarHeight);
    buildOrdersBox(orders);
    grid->addWidget(orders, 0, 0, 2, 1);

    // Columns 2-3, top band: the client choice.
    QGroupBox *choice = buildClientBox();
    choice->setFixedHeight(TopRowHeight + TopBarHeight);
    grid->addWidget(choice, 0, 1, 2, 2);

    // Column 4, top band: the worker of the current job.
    WorkerPanelBox = placeholderBox(QString(), "WorkerPanelBox", this, WorkerPanelLayout);
    WorkerPanelBox->setFixedWidth(250);
    WorkerPanelBox->setFixedHeight(TopRowHeight + TopBarHeight);
    grid->addWidget(WorkerPanelBox, 0, 3, 2, 1);

    // Columns 1-2, third row: the points of the order.
    QVBoxLayout *pointsLayout = nullptr;
    auto *points = placeholderBox(QStringLiteral("Пункты заказа"), "PointsBox", this, pointsLayout);
    Men_Ponts_View = new OrderPointsGrid(points);
    pointsLayout->addWidget(Men_Ponts_View);
    grid->addWidget(points, 2, 0, 1, 2);

    // Columns 3-4, third row: the billing lines.
    ReportsBox = placeholderBox(QStringLiteral("Данные формирования детализаций"), "ReportsBox", this, ReportsLayout);
    grid->addWidget(ReportsBox, 2, 2, 1, 2);

    // Fourth row: the rates and the counts, the billing totals and the close/open button.
    grid->addWidget(buildNeededBar(), 3, 0, 1, 2);
    grid->addWidget(buildBillingBar(), 3, 2, 1, 2);

    // Fifth row: the jobs; sixth: their totals.
    JobsBox = placeholderBox(QStringLiteral("Список сотрудников, назначенных для выполнения пункта заказа"), "JobsBox", this,
                             JobsLayout);
    grid->addWidget(JobsBox, 4, 0, 1, 4);
    grid->addWidget(buildJobsTotals(), 5, 0, 1, 4);

    Men_Jobs = new OrderJobsGrid(JobsBox);
    JobsLayout->addWidget(Men_Jobs);
    Men_Reports = new OrderReportsGrid(ReportsBox);
    ReportsLayout->addWidget(Men_Reports);
    Men_WorkerPanel = new JobWorkerPanel(WorkerPanelBox);
    WorkerPanelLayout->addWidget(Men_WorkerPanel);
    // The worker chosen in the jobs grid is shown in the panel. Both the grid and the panel can
    // ask for the worker's card, and both requests go to the same handler.
    connect(Men_Jobs, &OrderJobsGrid::workerChanged, Men_WorkerPanel, &JobWorkerPanel::showWorker);
    connect(Men_Jobs, &OrderJobsGrid::openWorkerCard, this, &OrdersPage::openWorkerCard);
    connect(Men_WorkerPanel, &JobWorkerPanel::openWorkerCard, this, &OrdersPage::openWorkerCard);
    // Saved or deleted jobs and billing lines change the order's counts.
    connect(Men_Jobs, &OrderJobsGrid::jobsChanged, this, [] { runGuarded([] { DM->Men_Counts_Update(); }); });
    connect(Men_Reports, &OrderReportsGrid::changed, this, [] { runGuarded([] { DM->Men_Counts_Update(); }); });

    // Watches Men_Ord_Q's ID. Its changed signal reloads the current order's details, except while
    // withOrderListHeld holds reloads.
    MenOrderChanger = new Changer(DM->Men_Ord_Q, QStringLiteral("ID"), this);
    connect(MenOrderChanger, &Changer::changed, this, [this] { MenOrderChangerChange(); });
    // All three signals lead to showCounts, so the labels follow every reopen, close or reset of
    // the counts dataset.
    for (auto signal : {&Dataset::opened, &Dataset::closed, &Dataset::reset}) {
        connect(DM->Men_Counts_Q, signal, this, [this] { showCounts(); });
    }
    // The button stays hidden until reloadCurrentOrder finds a current order.
    Men_CloseOrd_Btn->hide();
    // The first fill, blank unless there is already a current order with counts.
    showCounts();
}

// Fills the orders box with a read-only, filterable list of orders and a column of three buttons:
// create, edit and delete.
void OrdersPage::buildOrdersBox(QGroupBox *box)
{
    auto *lay = new QHBoxLayout(box);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(2);

    ColumnDesc id = ColumnDesc::text(QStringLiteral("Номер заказа"), QStringLiteral("ID"));
    id.readOnly = true;
    // The order number is always drawn in the gray style.
    id.cellStyle = [](int) { return QStringLiteral("GrayBody"); };
    ColumnDesc date = ColumnDesc::text(QStringLiteral("Дата заказа"), QStringLiteral("ORD_DATETIME"));
    date.editor = ColumnDesc::Date;
    date.readOnly = true;
    // The style is read from Men_Ord_Q by the row index the grid passes in. A row with IS_CLOSED =
    // 1 takes the closed style; any other value takes none.
    date.cellStyle = [](int row) {
        const Dataset *d = DM->Men_Ord_Q;
        return d->value(row, QStringLiteral("IS_CLOSED")).toLongLong() == 1 ? QStringLiteral("Closed_Order_stl") : QString();
    };
    QList<ColumnDesc> cols = {id, date};
    // These fields are columns of the grid but are never shown; IS_CLOSED among them is the field
    // the date's style reads.
    for (const char *hidden : {"CREATDATETIME", "CLIENT_ID", "CREATORUSER_ID", "ORDADRESTEXT", "IS_CLOSED"}) {
        ColumnDesc c = ColumnDesc::text(QString(), QString::fromLatin1(hidden));
        c.hidden = true;
        cols << c;
    }
    Men_Ords_View = new DataGrid(DM->Men_Ord_Q, cols, box);
    Men_Ords_View->setObjectName(QStringLiteral("Men_Ords_View"));
    Men_Ords_View->setAccessibleName(QStringLiteral("Заказы выбранного клиента"));
    Men_Ords_View->setEditable(false);
    Men_Ords_View->setAppendAllowed(false);
    Men_Ords_View->setSortingAllowed(false);
    Men_Ords_View->setHeaderVisible(false);
    Men_Ords_View->setWholeRowSelection(true);
    Men_Ords_View->setRowsGrowWithText(true);
    // Leaving the grid posts nothing; the list is not editable here.
    Men_Ords_View->setSaveOnExit(DataGrid::SaveOnExit::Never);
    Men_Ords_View->setFilterRowVisible(true, QStringLiteral("введите фильтр"));
    Men_Ords_View->setEmptyText(QStringLiteral("<не заказов>"));
    Men_Ords_View->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A double click edits the current order through Men_Ords_ViewCellDblClick, which skips closed
    // orders.
    connect(Men_Ords_View, &DataGrid::doubleClicked, this, [this] { Men_Ords_ViewCellDblClick(); });
    lay->addWidget(Men_Ords_View, 1);

    auto *bar = new QVBoxLayout;
    bar->setSpacing(2);
    // Icon-only flat buttons stacked in the side bar. With no caption, the given text serves as
    // both tooltip and accessible name.
    auto pictureButton = [&](QStyle::StandardPixmap pm, const QString &name, const char *objectName) {
        auto *b = new QToolButton(box);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setIcon(style()->standardIcon(pm));
        b->setToolTip(name);
        b->setAccessibleName(name);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    Men_OrdCr_btn = pictureButton(QStyle::SP_FileIcon, QStringLiteral("Создать новый заказ"), "Men_OrdCr_btn");
    Men_ordUpd_btn = pictureButton(QStyle::SP_FileDialogDetailedView, QStringLiteral("Редактировать заказ"), "Men_ordUpd_btn");
    Men_OrdDel_btn = pictureButton(QStyle::SP_TrashIcon, QStringLiteral("Удалить заказ"), "Men_OrdDel_btn");
    // The stretch keeps the three buttons at the top of the bar.
    bar->addStretch(1);
    lay->addLayout(bar);
    connect(Men_OrdCr_btn, &QToolButton::clicked, this, [this] { Men_OrdCr_btnClick(); });
    connect(Men_ordUpd_btn, &QToolButton::clicked, this, [this] { Men_ordUpd_btnClick(); });
    connect(Men_OrdDel_btn, &QToolButton::clicked, this, [this] { Men_OrdDel_btnClick(); });
}

QGroupBox *OrdersPage::buildClientBox()
{
    auto *choice = new QGroupBox(QStringLiteral("Выбор клиента для формирования заказа"), this);
    auto *cl = new QGridLayout(choice);
    Men_Client_CB = new QComboBox(choice);
    Men_Client_CB->setObjectName(QStringLiteral("Men_Client_CB"));
    Men_Client_CB->setPlaceholderText(QStringLiteral("Клиент..."));
    Men_Client_CB->setAccessibleName(QStringLiteral("Клиент"));
    QFont bold = Men_Client_CB->font();
    bold.setBold(true);
    Men_Client_CB->setFont(bold);
    Men_Client_CB->setMinimumWidth(260);
    // Every entry into the combo refills the client list (see eventFilter).
    Men_Client_CB->installEventFilter(this);
    // currentIndexChanged also fires on changes made in code, so refillClients blocks the combo's
    // signals while it refills and reselects.
    connect(Men_Client_CB, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { Men_Client_CBChange(); }); });

    // The same kind of button as in buildOrdersBox, here without object names.
    auto pictureButton = [&](QStyle::StandardPixmap pm, const QString &name) {
        auto *b = new QToolButton(choice);
        b->setIcon(style()->standardIcon(pm));
        b->setToolTip(name);
        b->setAccessibleName(name);
        b->setAutoRaise(true);
        return b;
    };
    RzBitBtn7 = pictureButton(QStyle::SP_FileIcon, QStringLiteral("Создать нового клиента"));
    RzBitBtn8 = pictureButton(QStyle::SP_FileDialogInfoView, QStringLiteral("Информация о выбранном клиенте"));
    connect(RzBitBtn7, &QToolButton::clicked, this, [this] { RzBitBtn7Click(); });
    connect(RzBitBtn8, &QToolButton::clicked, this, [this] { RzBitBtn8Click(); });

    auto *row = new QHBoxLayout;
    row->addWidget(Men_Client_CB, 1);
    row->addWidget(RzBitBtn7);
    row->addWidget(RzBitBtn8);
    cl->addLayout(row, 0, 0, 1, 2);

    auto *adresLbl = new QLabel(QStringLiteral("Адрес заказа:"), choice);
    MenOrdAdres_edt = new QLineEdit(choice);
    MenOrdAdres_edt->setObjectName(QStringLiteral("MenOrdAdres_edt"));
    // Shows the current order's address, which reloadCurrentOrder sets. It is changed only through
    // the order dialog.
    MenOrdAdres_edt->setReadOnly(true);
    adresLbl->setBuddy(MenOrdAdres_edt);
    cl->addWidget(adresLbl, 1, 0);
    cl->addWidget(MenOrdAdres_edt, 1, 1);

    auto *commLbl = new QLabel(QStringLiteral("Примечание к клиенту: "), choice);
    Men_ClientComms_Memo = new QPlainTextEdit(choice);
    Men_ClientComms_Memo->setObjectName(QStringLiteral("Men_ClientComms_Memo"));
    Men_ClientComms_Memo->setReadOnly(true);
    commLbl->setBuddy(Men_ClientComms_Memo);
    cl->addWidget(commLbl, 2, 0, Qt::AlignTop);
    cl->addWidget(Men_ClientComms_Memo, 2, 1);
    // The note row takes any spare height of the box.
    cl->setRowStretch(2, 1);
    return choice;
}

QWidget *OrdersPage::buildNeededBar()
{
    auto *w = new QWidget(this);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    Men_Tarifs_btn = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogListView), QStringLiteral("Ставки по заказу"), w);
    Men_Tarifs_btn->setObjectName(QStringLiteral("Men_Tarifs_btn"));
    Men_Tarifs_btn->setToolTip(QStringLiteral("Ставки по заказу"));
    connect(Men_Tarifs_btn, &QPushButton::clicked, this, [this] { Men_Tarifs_btnClick(); });
    row->addWidget(Men_Tarifs_btn);
    row->addSpacing(16);
    // People labels reserve room for four digits; Sum labels reserve room for "000 000,00".
    Needed_lbl = countLabel(w, "Needed_lbl", QStringLiteral("#804040"), CountKind::People);
    Planned_lbl = countLabel(w, "Planned_lbl", QStringLiteral("#008040"), CountKind::People);
    addCount(row, w, QStringLiteral("Требуется на заказ:  "), Needed_lbl, QStringLiteral("#804040"));
    row->addSpacing(16);
    addCount(row, w, QStringLiteral("Набрано на заказ:  "), Planned_lbl, QStringLiteral("#008040"));
    row->addStretch(1);
    return w;
}

QWidget *OrdersPage::buildBillingBar()
{
    auto *w = new QWidget(this);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    RepMans_lbl = countLabel(w, "RepMans_lbl", QStringLiteral("#004080"), CountKind::People);
    RepHours_lbl = countLabel(w, "RepHours_lbl", QStringLiteral("#004040"));
    RepSumm_lbl = countLabel(w, "RepSumm_lbl", QStringLiteral("#004080"));
    addCount(row, w, QStringLiteral("Всего человек:"), RepMans_lbl, QStringLiteral("#004080"));
    row->addSpacing(12);
    addCount(row, w, QStringLiteral("Часов:  "), RepHours_lbl, QStringLiteral("#004040"));
    row->addSpacing(12);
    addCount(row, w, QStringLiteral("Общая сумма:"), RepSumm_lbl, QStringLiteral("#004080"));
    row->addStretch(1);
    // The text, icon and colour of the close/open button come from applyOrderState.
    Men_CloseOrd_Btn = new QPushButton(w);
    Men_CloseOrd_Btn->setObjectName(QStringLiteral("Men_CloseOrd_Btn"));
    connect(Men_CloseOrd_Btn, &QPushButton::clicked, this, [this] { Men_CloseOrd_BtnClick(); });
    QSizePolicy keep = Men_CloseOrd_Btn->sizePolicy();
    // The hidden button keeps its room, so the billing totals do not shift when it appears.
    keep.setRetainSizeWhenHidden(true);
    Men_CloseOrd_Btn->setSizePolicy(keep);
    row->addWidget(Men_CloseOrd_Btn);
    return w;
}

QWidget *OrdersPage::buildJobsTotals()
{
    auto *w = new QWidget(this);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(4, 0, 4, 0);
    JobsMans_lbl = countLabel(w, "JobsMans_lbl", QStringLiteral("#004040"), CountKind::People);
    JobsHours_lbl = countLabel(w, "JobsHours_lbl", QStringLiteral("#004040"));
    JobsSumm_lbl = countLabel(w, "JobsSumm_lbl", QStringLiteral("#703C10"));
    addCount(row, w, QStringLiteral("Набрано человек на заказ:  "), JobsMans_lbl, QStringLiteral("#004040"));
    row->addSpacing(16);
    addCount(row, w, QStringLiteral("Часов:  "), JobsHours_lbl, QStringLiteral("#004040"));
    row->addStretch(1);
    addCount(row, w, QStringLiteral("Общая сумма:"), JobsSumm_lbl, QStringLiteral("#703C10"));
    // The currency caption follows only the jobs' total sum.
    auto *rub = new QLabel(QStringLiteral("руб."), w);
    rub->setStyleSheet(QStringLiteral("color: #703C10; font-weight: bold;"));
    row->addWidget(rub);
    return w;
}

void OrdersPage::OrdersTabShow()
{
    // Specialties and genders added meanwhile can be chosen in the points.
    if (!DM->Men_OrdPoints_Q->isEditing()) { DM->RefreshCatalogs(); }
    reloadCurrentOrder();
}

bool OrdersPage::eventFilter(QObject *watched, QEvent *event)
{
    // The combo is entered from another control; the focus coming back from
    // its own drop-down (while an item is being chosen there) is no entry.
    if (watched == Men_Client_CB && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        Men_Client_CBEnter();
    }
    // The combo still receives its own focus event; the filter only watches it.
    return QWidget::eventFilter(watched, event);
}

// Linear search over the items' data. With no match, as for 0 or a removed client, the index
// becomes -1 and the combo falls back to its placeholder.
void OrdersPage::selectComboById(qint64 clientId)
{
    int index = -1;
    for (int i = 0; i < Men_Client_CB->count(); ++i) {
        if (Men_Client_CB->itemData(i).toLongLong() == clientId) {
            index = i;
            break;
        }
    }
    Men_Client_CB->setCurrentIndex(index);
}

// Reloads the client choices and sorts them by Russian collation, ignoring case. Because the sort
// is stable, equal names keep their load order. With signals blocked, neither the refill nor the
// reselection calls Men_Client_CBChange; callers do that themselves when they need it.
void OrdersPage::refillClients(qint64 selectId)
{
    ChoiceList list;
    LoadClientChoices(list);
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(list.begin(), list.end(),
                     [&](const ChoiceItem &a, const ChoiceItem &b) { return collator.compare(a.text, b.text) < 0; });
    const QSignalBlocker block(Men_Client_CB);
    FillCombo(Men_Client_CB, list);
    selectComboById(selectId);
}

void OrdersPage::Men_Client_CBEnter()
{
    // The chosen client ID is read before the refill replaces the items.
    const qint64 chosen = GetIntFromCombo(Men_Client_CB);
    refillClients(chosen);
    // A client removed meanwhile is no longer chosen.
    if (chosen > 0 && GetIntFromCombo(Men_Client_CB) != chosen) { Men_Client_CBChange(); }
}

// Moves ClientsList_Q onto the client and shows its COMM note. The note is cleared when the client
// is not found. Returns whether the client was found.
bool OrdersPage::showChosenClient(qint64 clientId)
{
    Dataset *cl = DM->ClientsList_Q;
    cl->open();
    bool found = cl->locate(QStringLiteral("ID"), clientId);
    if (!found && !cl->isEditing()) {
        // The combo is filled from a fresh read; the open list may predate a
        // client added since. Read it again rather than stay on another client.
        cl->openFresh();
        found = cl->locate(QStringLiteral("ID"), clientId);
    }
    Men_ClientComms_Memo->setPlainText(found ? cl->text(QStringLiteral("COMM")) : QString());
    return found;
}

// With no client (ID ≤ 0), the client list is closed and the note and address are cleared. The
// orders list is then reopened for the ID, and onClientChosen, if set, receives the same ID,
// including 0 or less.
void OrdersPage::Men_Client_CBChange()
{
    const qint64 id = GetIntFromCombo(Men_Client_CB);
    if (id <= 0) {
        DM->ClientsList_Q->close();
        Men_ClientComms_Memo->clear();
        MenOrdAdres_edt->clear();
    }
    // The list empties or shows the client's orders; the current order's
    // details follow once.
    withOrderListHeld([&] { DM->Men_OpenClientOrders(id); });
    if (id > 0) { showChosenClient(id); }
    if (onClientChosen) { onClientChosen(id); }
}

// Opens the client dialog on a freshly read client list, either to add a client or on the chosen
// one.
void OrdersPage::openClientDialog(bool addAtStart)
{
    Dataset *cl = DM->ClientsList_Q;
    cl->openFresh();
    const qint64 chosen = GetIntFromCombo(Men_Client_CB);
    // The chosen client by its ID: two clients may share a short name.
    if (!addAtStart && chosen > 0) { cl->locate(QStringLiteral("ID"), chosen); }

    TClient_Frm dlg(window());
    // The dialog reads its mode as the integer 1 for adding and 0 for viewing.
    dlg.AddAtStart = addAtStart ? 1 : 0;
    if (dlg.exec() == QDialog::Accepted) {
        // The dialog's choice is the current row of ClientsList_Q. A closed list gives 0, which
        // selects no client.
        const qint64 id = cl->isOpen() ? cl->intValue(QStringLiteral("ID")) : 0;
        selectClientAfterDialog(id);
        return;
    }
    // Closed without a choice: the list goes back to the chosen client, whose
    // note may have been changed meanwhile; a client removed in the dialog is
    // no longer chosen.
    if (chosen > 0 && !showChosenClient(chosen)) { Men_Client_CBEnter(); }
}

void OrdersPage::RzBitBtn7Click() { openClientDialog(true); }

void OrdersPage::RzBitBtn8Click() { openClientDialog(false); }

// After the refill, the change handler is called explicitly, because the blocked refill emits no
// signal and the same client may be chosen again without an index change.
void OrdersPage::selectClientAfterDialog(qint64 clientId)
{
    refillClients(clientId);
    Men_Client_CBChange();
}

// ---------------------------------------------------------------- the current order

void OrdersPage::withOrderListHeld(const std::function<void()> &action)
{
    // The counter makes MenOrderChangerChange ignore Changer signals while the action rebuilds the
    // list, and it nests for inner calls. It is lowered before check(), and the details are
    // reloaded exactly once at the end.
    ++m_holdReload;
    try {
        action();
    } catch (...) {
        --m_holdReload;
        MenOrderChanger->check();
        reloadCurrentOrder();
        throw;
    }
    --m_holdReload;
    MenOrderChanger->check();
    reloadCurrentOrder();
}

void OrdersPage::MenOrderChangerChange()
{
    // While held, the holder reloads at the end.
    if (m_holdReload > 0) { return; }
    reloadCurrentOrder();
}

void OrdersPage::reloadCurrentOrder()
{
    // DM reloads the current order's details first; the address, buttons and counts below read
    // what it leaves.
    DM->Men_ReloadOrder();
    const qint64 orderId = DM->Men_CurrentOrderId();
    MenOrdAdres_edt->setText(orderId ? DM->Men_Ord_Q->text(QStringLiteral("ORDADRESTEXT")) : QString());
    if (!orderId) {
        // The edit and delete buttons keep their state; only the close/open button goes.
        Men_CloseOrd_Btn->hide();
        showCounts();
        return;
    }
    // An open order enables the edit and delete buttons again and offers the close action.
    applyOrderState(DM->Men_CurrentOrderClosed());
    Men_CloseOrd_Btn->show();
    showCounts();
}

// A closed order disables editing and deleting, and the button offers to reopen it; m_offersReopen
// records which of the two actions the button offers. Detail grids then take the same state.
void OrdersPage::applyOrderState(bool closed)
{
    Men_ordUpd_btn->setEnabled(!closed);
    Men_OrdDel_btn->setEnabled(!closed);
    m_offersReopen = closed;
    if (closed) {
        Men_CloseOrd_Btn->setText(QStringLiteral("Открыть заказ"));
        Men_CloseOrd_Btn->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
        Men_CloseOrd_Btn->setStyleSheet(QStringLiteral("QPushButton { background-color: #EAF3E0; }"));
    } else {
        Men_CloseOrd_Btn->setText(QStringLiteral("Закрыть заказ"));
        Men_CloseOrd_Btn->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
        Men_CloseOrd_Btn->setStyleSheet(QStringLiteral("QPushButton { background-color: #F8F4DA; }"));
    }
    applyOrderStateToDetails(closed);
}

void OrdersPage::applyOrderStateToDetails(bool closed)
{
    // The points, jobs and billing lines each apply the closed state in their own way.
    Men_Ponts_View->setOrderClosed(closed);
    Men_Jobs->applyOrderState(closed);
    Men_Reports->applyOrderState(closed);
}

// Figures are shown only when there is a current order and Men_Counts_Q is open with a row;
// otherwise every label is blank. For example, a REP_SUMM Money of 1234.5 shows with two decimals,
// while NEEDED_COUNT 5 shows as "5".
void OrdersPage::showCounts()
{
    const Dataset *c = DM->Men_Counts_Q;
    const bool have = DM->Men_CurrentOrderId() && c->isOpen() && c->rowCount() > 0;
    auto value = [&](const char *field) { return have ? countText(c->value(QString::fromLatin1(field))) : QString(); };
    Needed_lbl->setText(value("NEEDED_COUNT"));
    Planned_lbl->setText(value("PLANED_COUNT_MZ"));
    RepMans_lbl->setText(value("REP_PLANED_COUNT"));
    RepSumm_lbl->setText(value("REP_SUMM"));
    // The same field feeds the planned count in the needed bar and in the jobs' totals.
    JobsMans_lbl->setText(value("PLANED_COUNT_MZ"));
    JobsHours_lbl->setText(value("PLANED_HOURS_COUNT"));
    JobsSumm_lbl->setText(value("PLANED_MONEY_SUMM"));
    // The billing lines' man-hours; empty, not 0, without lines.
    const std::optional<Money> mansHours = have ? DM->Men_OrdReportsMansHours() : std::nullopt;
    RepHours_lbl->setText(mansHours ? mansHours->toDisplay(2) : QString());
}

// ---------------------------------------------------------------- orders

qint64 OrdersPage::clientForOrderDialog()
{
    // Without a chosen client, the user is told so and 0 is returned. Otherwise ClientsList_Q is
    // positioned on the client, with a fresh read on a miss, so that the dialogs can take the
    // client's name and address from its current row.
    const qint64 clientId = GetIntFromCombo(Men_Client_CB);
    if (clientId <= 0) {
        Msg::info(OrdersText::WarningCaption, OrdersText::ChooseClient);
        return 0;
    }
    // The chosen client by its ID: two clients may share a short name.
    Dataset *cl = DM->ClientsList_Q;
    cl->open();
    if (!cl->locate(QStringLiteral("ID"), clientId)) {
        cl->openFresh();
        cl->locate(QStringLiteral("ID"), clientId);
    }
    return clientId;
}

void OrdersPage::Men_OrdCr_btnClick()
{
    // Creating needs a chosen client; the dialog opens near the cursor, offset by (-50, 30).
    const qint64 clientId = clientForOrderDialog();
    if (!clientId) { return; }
    Dataset *cl = DM->ClientsList_Q;
    TOrderCr_Frm dlg(window());
    dlg.setMode(TOrderCr_Frm::Mode::Create);
    dlg.move(QCursor::pos() + QPoint(-50, 30));
    // A new order is dated tomorrow by default. Its address is the client's ADRESFACT, and its
    // note is the client's note.
    dlg.setOrderDate(QDate::currentDate().addDays(1));
    dlg.setAddress(cl->text(QStringLiteral("ADRESFACT")));
    dlg.setClientName(cl->text(QStringLiteral("CLIENTNAME")));
    dlg.setNote(Men_ClientComms_Memo->toPlainText());
    if (dlg.exec() != QDialog::Accepted) { return; }
    // The client's rates go to the new order; the list stays on it.
    withOrderListHeld([&] { DM->Men_CreateOrder(clientId, dlg.orderDate(), dlg.address(), dlg.note()); });
    // The list is left on the new order; it is scrolled into view and focused.
    Men_Ords_View->showCurrentRow();
    Men_Ords_View->view()->setFocus();
}

void OrdersPage::Men_ordUpd_btnClick()
{
    // The current order is read before the client check. With no chosen client, the user is told
    // so even when there is no order either.
    const qint64 orderId = DM->Men_CurrentOrderId();
    if (!clientForOrderDialog()) { return; }
    // Nothing to edit without a current order.
    if (!orderId) { return; }
    Dataset *o = DM->Men_Ord_Q;
    TOrderCr_Frm dlg(window());
    dlg.setMode(TOrderCr_Frm::Mode::Edit, orderId);
    dlg.move(QCursor::pos() + QPoint(-50, 30));
    dlg.setOrderDate(DM->Men_CurrentOrderDate());
    dlg.setAddress(o->text(QStringLiteral("ORDADRESTEXT")));
    dlg.setClientName(DM->ClientsList_Q->text(QStringLiteral("CLIENTNAME")));
    dlg.setNote(o->text(QStringLiteral("ORDER_COMMS")));
    // The footer shows who created the order and who last changed it, each with the time.
    dlg.setFooter(
        DM->GetUserName(o->intValue(QStringLiteral("CREATORUSER_ID"))), o->value(QStringLiteral("CREATDATETIME")).toDateTime(),
        DM->GetUserName(o->intValue(QStringLiteral("UPDATEUSER_ID"))), o->value(QStringLiteral("UPDATE_DATETIME")).toDateTime());
    if (dlg.exec() != QDialog::Accepted) { return; }
    withOrderListHeld([&] { DM->Men_UpdateOrder(dlg.orderDate(), dlg.address(), dlg.note()); });
}

void OrdersPage::Men_Ords_ViewCellDblClick()
{
    // A closed order is not edited here.
    if (!DM->Men_CurrentOrderId() || DM->Men_CurrentOrderClosed()) { return; }
    Men_ordUpd_btnClick();
}

void OrdersPage::Men_OrdDel_btnClick()
{
    // Both points and billing lines block deletion with the same message; only Allowed continues,
    // and then only after the user confirms.
    switch (DM->Men_OrderDeleteCheck()) {
    case OrderDeleteCheck::NoOrder:
        return;
    case OrderDeleteCheck::HasPoints:
    case OrderDeleteCheck::HasLines:
        Msg::warning(OrdersText::DeleteErrorCaption, OrdersText::OrderHasPoints);
        return;
    case OrderDeleteCheck::NoRights:
        Msg::plain(OrdersText::NoRightsToDeleteOrder);
        return;
    case OrderDeleteCheck::Allowed:
        break;
    }
    if (!Msg::ask(OrdersText::ConfirmDeleteCaption, OrdersText::ConfirmDeleteOrder)) { return; }
    withOrderListHeld([] { DM->Men_DeleteOrder(); });
}

void OrdersPage::Men_CloseOrd_BtnClick()
{
    // DM decides whether to close or reopen. The reload inside withOrderListHeld shows the new
    // state, and only a lack of rights is reported.
    OrderStateChange result = OrderStateChange::NoOrder;
    withOrderListHeld([&] { result = DM->Men_CloseOrReopenOrder(); });
    if (result == OrderStateChange::NoRights) { Msg::plain(OrdersText::NoRightsToReopen); }
}

void OrdersPage::Men_Tarifs_btnClick()
{
    // The rates need a current, open order; each refusal has its own message.
    switch (DM->Men_OrderRatesCheck()) {
    case OrderRatesCheck::NoOrder:
        Msg::info(OrdersText::InfoCaption, OrdersText::RatesNeedOrder);
        return;
    case OrderRatesCheck::OrderClosed:
        Msg::info(OrdersText::RatesOrderClosedCaption, OrdersText::RatesOrderClosed);
        return;
    case OrderRatesCheck::Allowed:
        break;
    }
    // The dialog reads the current order and its client through these static callbacks, so it
    // always sees DM's current values.
    TClTaxes_Frm::currentOrderId = [] { return DM->Men_CurrentOrderId(); };
    TClTaxes_Frm::currentOrderClientId = [] { return DM->Men_CurrentOrderClientId(); };
    TClTaxes_Frm dlg(window());
    dlg.ISOrderForm = 1;
    // Begin runs before the dialog and End after it, whatever the dialog's result. End receives
    // the job ID from Begin and whether the dialog reported a change (IsModified == 1).
    const qint64 jobId = DM->Men_OrderRatesBegin();
    dlg.move(QCursor::pos() + QPoint(50, -100));
    dlg.exec();
    DM->Men_OrderRatesEnd(dlg.IsModified == 1, jobId);
    // The jobs' pay changed with the rates: the totals follow at once.
    DM->Men_Counts_Update();
}
