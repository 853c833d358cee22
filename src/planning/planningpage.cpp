// The planning tab: its layout, the order-point side and the refreshes of
// the whole tab. The worker side is in planningworker.cpp.
#include "planningpage.h"

#include "application.h"
#include "clearableedits.h"
#include "datagrid.h"
#include "dbeditors.h"
#include "messages.h"
#include "ordergridtext.h"
#include "tdm.h"
#include "widgethelpers.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The caption of the "not filled" box: its "e" has always been a Latin letter.
const QString NotFilledCaption = QStringLiteral("не заполн") + QLatin1Char('e') + QStringLiteral("н");
// The message the print actions show when no print handler has been set for them.
const QString FormsLater = QStringLiteral("Печатные формы появятся вместе с отчетами.");

// Builds an untitled column that keeps a field of the row in the grid's column list without
// showing it.
ColumnDesc hiddenColumn(const char *field)
{
    ColumnDesc c = ColumnDesc::text(QString(), QString::fromLatin1(field));
    c.hidden = true;
    return c;
}

// Columns of the order-point list. The start and end times use the time-of-day editor, the fill
// cell is coloured by FILLSTATUS, and at the end every column is made read-only, the hidden ones
// included.
QList<ColumnDesc> pointColumns()
{
    QList<ColumnDesc> cols;
    ColumnDesc date = ColumnDesc::text(QStringLiteral("Дата"), QStringLiteral("ORD_DATETIME"));
    date.editor = ColumnDesc::Date;
    date.alignment = Qt::AlignCenter;
    date.width = 80;
    ColumnDesc order = ColumnDesc::text(QStringLiteral("№ заказа"), QStringLiteral("ODR_ID"));
    order.alignment = Qt::AlignCenter;
    order.width = 65;
    ColumnDesc client = ColumnDesc::text(QStringLiteral("Клиент"), QStringLiteral("CLIENT_NAME"));
    client.width = 130;
    ColumnDesc spec = ColumnDesc::text(QStringLiteral("Специализация"), QStringLiteral("SPEC_NAME"));
    spec.width = 120;
    cols << date << order << client << spec;
    // Start and end are built alike from caption and field pairs, each 50 wide and centred.
    for (const auto &[caption, field] : {std::pair{"Нач.", "STARTTIME"}, std::pair{"Кон.", "ENDTIME"}}) {
        ColumnDesc t = ColumnDesc::text(QString::fromUtf8(caption), QString::fromLatin1(field));
        t.editor = ColumnDesc::TimeOfDay;
        t.alignment = Qt::AlignCenter;
        t.width = 50;
        cols << t;
    }
    ColumnDesc fill = ColumnDesc::text(QStringLiteral("Н/П"), QStringLiteral("FILL_STR"));
    fill.alignment = Qt::AlignCenter;
    fill.width = 45;
    // The colour is read from the points dataset row, not from the grid cell. FILLSTATUS 1 gives
    // GreenBody; any other value gives RedBody, including a null, which converts to 0.
    fill.cellStyle = [](int row) {
        return DM->Plan_Ord_Points_Q->value(row, QStringLiteral("FILLSTATUS")).toLongLong() == 1 ? QStringLiteral("GreenBody")
                                                                                                 : QStringLiteral("RedBody");
    };
    ColumnDesc gend = ColumnDesc::text(QStringLiteral("Пол"), QStringLiteral("GEND_S"));
    gend.width = 45;
    cols << fill << gend << ColumnDesc::text(QStringLiteral("Примечание"), QStringLiteral("COMMS"));
    for (const char *f : {"ID", "IS_CLOSED", "SPEC_ID", "PLANWORKERSNUM", "PLANEDWORKERSNUM", "FILLSTATUS", "GEND_ID",
                          "UPDATEUSER_ID", "USERLOGIN", "UPDATE_DATETIME"}) {
        cols << hiddenColumn(f);
    }
    // The list only shows points; booking is done by double click, not by editing a cell.
    for (ColumnDesc &c : cols) { c.readOnly = true; }
    return cols;
}

// Columns of the jobs booked on the current point. Only the start, end and comment columns stay
// editable; the rest come from the readOnly helper with the light yellow cell style.
QList<ColumnDesc> pointJobColumns()
{
    // A read-only column with the fixed LigthYel style on every row.
    auto readOnly = [](const QString &caption, const char *field) {
        ColumnDesc c = ColumnDesc::text(caption, QString::fromLatin1(field));
        c.readOnly = true;
        c.cellStyle = [](int) { return QStringLiteral("LigthYel"); };
        return c;
    };
    QList<ColumnDesc> cols;
    ColumnDesc num = readOnly(QStringLiteral("Уч. номер"), "UCHNUM");
    num.alignment = Qt::AlignCenter;
    num.width = 65;
    ColumnDesc name = readOnly(QStringLiteral("Ф.И.О. исполнителя"), "WORKERNAME");
    name.width = 150;
    cols << num << name << readOnly(QStringLiteral("Специализация"), "SPECNAME");
    for (const auto &[caption, field] : {std::pair{"Нач.", "START_TIME"}, std::pair{"Кон.", "END_TIME"}}) {
        ColumnDesc t = ColumnDesc::text(QString::fromUtf8(caption), QString::fromLatin1(field));
        t.editor = ColumnDesc::TimeOfDay;
        t.alignment = Qt::AlignCenter;
        t.width = 55;
        cols << t;
    }
    ColumnDesc hours = readOnly(QStringLiteral("Часов"), "HOURS");
    hours.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Hours use the money text formatter and are right-aligned like a number.
    hours.displayText = OrderGridText::money;
    hours.width = 55;
    cols << hours << ColumnDesc::text(QStringLiteral("Примечания"), QStringLiteral("COMMS"));
    // Hidden fields of the job row, kept in the grid's columns but not shown.
    for (const char *f : {"ID", "ORDER_POINT_ID", "WORKER_ID", "IS_CLOSED", "SPEC_ID", "TARIF", "UNIFORM", "STAVKA", "SHTRAF",
                          "UPDATEUSER_ID", "LASTMONTHHOURS", "USERNAME", "UPDATE_DATETIME"}) {
        cols << hiddenColumn(f);
    }
    return cols;
}

// A bold count value that starts at "0". Its minimum width fits "000 000,00", so the bar does not
// shift as numbers grow, and the text can be selected with the mouse.
QLabel *countLabel(const char *name, QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("000 000,00")));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A caption beside its editor, the editor named after it.
QLabel *captionFor(const QString &text, QWidget *editor, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(editor);
    // A name the editor already has wins, so later code that sets a name explicitly is not undone
    // here.
    if (editor->accessibleName().isEmpty()) { editor->setAccessibleName(text); }
    return l;
}

}   // namespace

// The tab splits left and right: the worker side at index 0 with stretch 45, the order points at
// index 1 with stretch 55. Neither side can be collapsed to nothing.
PlanningPage::PlanningPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlanTab"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("PlanSplitter"));
    split->setChildrenCollapsible(false);
    split->addWidget(buildWorkerSide());
    split->addWidget(buildPointSide());
    split->setStretchFactor(0, 45);
    split->setStretchFactor(1, 55);
    lay->addWidget(split);

    // The data module asks this page for the current planning worker through this hook.
    DM->planningWorkerId = [this] { return planningWorkerId(); };
    // A saved job of the point list may be the planning worker's.
    DM->Plan_PointJobSaved = [this](qint64 workerId) {
        // A worker ID of 0 never matches, so only a real job of the planning worker reloads his
        // side; the counts are refreshed in every case.
        if (workerId && workerId == planningWorkerId()) { reloadPlanningWorker(); }
        UpdatePlanCounts();
    };
    DM->Plan_WorkerJobSaved = [this] { UpdatePlanCounts(); };
    // The date filters start at today through 14 days on; the editors exist by now because
    // buildPointSide built the filters above.
    PlanStartDateFiltr_DP->setValue(QDate::currentDate());
    PlanEndDateFiltr_DP->setValue(QDate::currentDate().addDays(14));
}

// The hooks capture this page, so they are reset when it goes. planningWorkerId gets a function
// answering 0 (no worker) instead of being left empty.
PlanningPage::~PlanningPage()
{
    if (DM) {
        DM->planningWorkerId = [] { return qint64(0); };
        DM->Plan_PointJobSaved = nullptr;
        DM->Plan_WorkerJobSaved = nullptr;
    }
}

// ---------------------------------------------------------------- layout of the point side

QWidget *PlanningPage::buildPointSide()
{
    auto *side = new QWidget(this);
    side->setObjectName(QStringLiteral("PlanPointSide"));
    auto *v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(buildFilters());

    // The point grid is a plain view: no edits, no new rows, no sorting, no column moves and no
    // filter row.
    Plan_OrdPoints_View = new DataGrid(DM->Plan_Ord_Points_Q, pointColumns(), side);
    Plan_OrdPoints_View->setObjectName(QStringLiteral("Plan_OrdPoints_View"));
    Plan_OrdPoints_View->setAccessibleName(QStringLiteral("Пункты заказов"));
    Plan_OrdPoints_View->setEditable(false);
    Plan_OrdPoints_View->setAppendAllowed(false);
    Plan_OrdPoints_View->setSortingAllowed(false);
    Plan_OrdPoints_View->setColumnsMovable(false);
    Plan_OrdPoints_View->setFilterRowVisible(false);
    Plan_OrdPoints_View->setWholeRowSelection(true);
    // Nothing is ever saved from this grid when it loses the row or focus.
    Plan_OrdPoints_View->setSaveOnExit(DataGrid::SaveOnExit::Never);
    Plan_OrdPoints_View->setEmptyText(QStringLiteral("<Список пуст>"));
    // A point whose IS_CLOSED is 1 gets the closed-order row style; others keep the default.
    Plan_OrdPoints_View->model()->rowStyle = [](int row) {
        return DM->Plan_Ord_Points_Q->value(row, QStringLiteral("IS_CLOSED")).toLongLong() == 1
                   ? QStringLiteral("Closed_Order_stl")
                   : QString();
    };
    // Stretch 3 against the jobs box's 2 gives the points three fifths of the spare height.
    v->addWidget(Plan_OrdPoints_View, 3);

    // The counters of the listed points.
    auto *counts = new QHBoxLayout;
    Plan_Needed_Lbl = countLabel("Plan_Needed_Lbl", side);
    Plan_Planed_Lbl = countLabel("Plan_Planed_Lbl", side);
    counts->addWidget(captionFor(QStringLiteral("Требуется:"), Plan_Needed_Lbl, side));
    counts->addWidget(Plan_Needed_Lbl);
    counts->addWidget(captionFor(QStringLiteral("Запланировано:"), Plan_Planed_Lbl, side));
    counts->addWidget(Plan_Planed_Lbl);
    counts->addStretch(1);
    v->addLayout(counts);

    auto *jobsBox = new QGroupBox(QStringLiteral("Назначенные на пункт заказа"), side);
    jobsBox->setObjectName(QStringLiteral("PlanPointJobsBox"));
    buildPointJobs(jobsBox);
    v->addWidget(jobsBox, 2);

    // The right-click menu of the points: the print forms of the current point's order.
    Plan_Points_PUM = new QMenu(this);
    Plan_Points_PUM->setObjectName(QStringLiteral("Plan_Points_PUM"));
    PrintForms_Menu = Plan_Points_PUM->addMenu(QStringLiteral("Печатные формы"));
    PrintForms_Menu->setObjectName(QStringLiteral("PrintForms_Menu"));
    PrintForms_Menu->addAction(QStringLiteral("Паспортные данные"), this, [this] { runGuarded([this] { printPassports(); }); });
    PrintForms_Menu->addAction(QStringLiteral("Бланк планирования"), this, [this] { runGuarded([this] { printPlanBlank(); }); });
    // The viewport filter lets eventFilter replace the grid's right click with this menu.
    Plan_OrdPoints_View->view()->viewport()->installEventFilter(this);

    // The changer follows the ID of the points dataset; each change reopens the jobs of the new
    // point.
    Plan_OrdPoint_Changer = new Changer(DM->Plan_Ord_Points_Q, QStringLiteral("ID"), this);
    connect(Plan_OrdPoint_Changer, &Changer::changed, this, [this] { runGuarded([this] { Plan_OrdPoint_ChangerChange(); }); });
    connect(Plan_OrdPoints_View, &DataGrid::doubleClicked, this, &PlanningPage::Plan_OrdPoints_ViewDblClick);
    return side;
}

QWidget *PlanningPage::buildFilters()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("PlanFilters"));
    auto *g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);

    Plan_SpecFiltr_CB = new QComboBox(box);
    Plan_SpecFiltr_CB->setObjectName(QStringLiteral("Plan_SpecFiltr_CB"));
    Plan_SpecFiltr_CB->setPlaceholderText(QStringLiteral("Специализация"));
    Plan_SpecFiltr_CB->setToolTip(QStringLiteral("Специализация"));
    Plan_SpecFiltr_CB->setAccessibleName(QStringLiteral("Специализация"));
    Plan_SpecFiltr_CB->setMinimumWidth(140);
    Plan_ClientFiltr_Cb = new QComboBox(box);
    Plan_ClientFiltr_Cb->setObjectName(QStringLiteral("Plan_ClientFiltr_Cb"));
    Plan_ClientFiltr_Cb->setPlaceholderText(QStringLiteral("Клиент"));
    Plan_ClientFiltr_Cb->setToolTip(QStringLiteral("Клиент"));
    Plan_ClientFiltr_Cb->setAccessibleName(QStringLiteral("Клиент"));
    Plan_ClientFiltr_Cb->setMinimumWidth(140);
    // The filter of these combos refills their choices on focus and clears the choice on Delete.
    for (QComboBox *cb : {Plan_SpecFiltr_CB, Plan_ClientFiltr_Cb}) { cb->installEventFilter(this); }

    PlanStartDateFiltr_DP = new ClearableDateEdit(box);
    PlanStartDateFiltr_DP->setObjectName(QStringLiteral("PlanStartDateFiltr_DP"));
    PlanEndDateFiltr_DP = new ClearableDateEdit(box);
    PlanEndDateFiltr_DP->setObjectName(QStringLiteral("PlanEndDateFiltr_DP"));
    Plan_Filtr_TimeOt_Tp = new ClearableTimeEdit(box);
    Plan_Filtr_TimeOt_Tp->setObjectName(QStringLiteral("Plan_Filtr_TimeOt_Tp"));
    // The start-time filter defaults to 06:00 to 23:00; the date range is set by the constructor.
    Plan_Filtr_TimeOt_Tp->setValue(QTime(6, 0));
    Plan_Filtr_TimeDo_Tp = new ClearableTimeEdit(box);
    Plan_Filtr_TimeDo_Tp->setObjectName(QStringLiteral("Plan_Filtr_TimeDo_Tp"));
    Plan_Filtr_TimeDo_Tp->setValue(QTime(23, 0));

    PlanFilledFiltr_CB = new QCheckBox(QStringLiteral("заполнен"), box);
    PlanFilledFiltr_CB->setObjectName(QStringLiteral("PlanFilledFiltr_CB"));
    PlanNotFilledFiltr_CB = new QCheckBox(NotFilledCaption, box);
    PlanNotFilledFiltr_CB->setObjectName(QStringLiteral("PlanNotFilledFiltr_CB"));
    // At most one of the two is ticked.
    connect(PlanFilledFiltr_CB, &QCheckBox::toggled, this, [this](bool on) {
        if (on) { PlanNotFilledFiltr_CB->setChecked(false); }
    });
    connect(PlanNotFilledFiltr_CB, &QCheckBox::toggled, this, [this](bool on) {
        if (on) { PlanFilledFiltr_CB->setChecked(false); }
    });

    Plan_Search_Btn = new QPushButton(QStringLiteral("Применить"), box);
    Plan_Search_Btn->setObjectName(QStringLiteral("Plan_Search_Btn"));
    Plan_Search_Btn->setToolTip(QStringLiteral("Искать"));
    connect(Plan_Search_Btn, &QPushButton::clicked, this, [this] { runGuarded([this] { Plan_Search_BtnClick(); }); });

    // Grid layout: the combos span columns 0 to 1, the date and time pairs take columns 2 to 5,
    // the check boxes column 6, and the search button spans both rows in column 7. Column 8
    // stretches.
    int col = 0;
    g->addWidget(Plan_SpecFiltr_CB, 0, col, 1, 2);
    g->addWidget(Plan_ClientFiltr_Cb, 1, col, 1, 2);
    col += 2;
    g->addWidget(captionFor(QStringLiteral("Дата с:"), PlanStartDateFiltr_DP, box), 0, col);
    g->addWidget(PlanStartDateFiltr_DP, 0, col + 1);
    g->addWidget(captionFor(QStringLiteral("по:"), PlanEndDateFiltr_DP, box), 0, col + 2);
    g->addWidget(PlanEndDateFiltr_DP, 0, col + 3);
    g->addWidget(captionFor(QStringLiteral("Нач. с:"), Plan_Filtr_TimeOt_Tp, box), 1, col);
    g->addWidget(Plan_Filtr_TimeOt_Tp, 1, col + 1);
    g->addWidget(captionFor(QStringLiteral("по:"), Plan_Filtr_TimeDo_Tp, box), 1, col + 2);
    g->addWidget(Plan_Filtr_TimeDo_Tp, 1, col + 3);
    // The second "по:" names its editor by what it bounds.
    PlanEndDateFiltr_DP->setAccessibleName(QStringLiteral("Дата по:"));
    Plan_Filtr_TimeDo_Tp->setAccessibleName(QStringLiteral("Нач. по:"));
    col += 4;
    g->addWidget(PlanFilledFiltr_CB, 0, col);
    g->addWidget(PlanNotFilledFiltr_CB, 1, col);
    g->addWidget(Plan_Search_Btn, 0, col + 1, 2, 1);
    // With col at 6, the stretch goes to column 8, which keeps the filters packed to the left.
    g->setColumnStretch(col + 2, 1);
    return box;
}

void PlanningPage::buildPointJobs(QWidget *parent)
{
    // The jobs grid allows edits of its editable columns but no new rows. Rows are only added by
    // booking from the point list.
    auto *v = new QVBoxLayout(parent);
    v->setContentsMargins(2, 2, 2, 2);
    Plan_PointJobs_View = new DataGrid(DM->Plan_PointJobs_Q, pointJobColumns(), parent);
    Plan_PointJobs_View->setObjectName(QStringLiteral("Plan_PointJobs_View"));
    Plan_PointJobs_View->setAccessibleName(QStringLiteral("Назначенные на пункт заказа"));
    Plan_PointJobs_View->setEditable(true);
    Plan_PointJobs_View->setAppendAllowed(false);
    Plan_PointJobs_View->setSortingAllowed(false);
    Plan_PointJobs_View->setFilterRowVisible(false);
    // Edits are saved on leaving the row or grid only when a cell was edited.
    Plan_PointJobs_View->setSaveOnExit(DataGrid::SaveOnExit::EditOnly);
    Plan_PointJobs_View->setEmptyText(QStringLiteral("<нет назначенных на пункт заказа лиц>"));
    Plan_PointJobs_View->model()->rowStyle = [](int row) {
        return DM->Plan_PointJobs_Q->value(row, QStringLiteral("IS_CLOSED")).toLongLong() == 1
                   ? QStringLiteral("Closed_Order_stl")
                   : QString();
    };
    v->addWidget(Plan_PointJobs_View);
    // Shift+Delete is passed on as a key and modifiers, so the handler runs its own check.
    connect(Plan_PointJobs_View, &DataGrid::shiftDeletePressed, this,
            [this] { Plan_PointJobs_ViewKeyDown(Qt::Key_Delete, Qt::ShiftModifier); });
    // The cell was recorded by eventFilter on the mouse double click. It is cleared after use so a
    // later double click that missed the record does not reuse an old cell.
    connect(Plan_PointJobs_View, &DataGrid::doubleClicked, this, [this] {
        const QString field = fieldAt(Plan_PointJobs_View, m_pointJobsDbl);
        m_pointJobsDbl = QModelIndex();
        Plan_PointJobs_ViewDblClick(field);
    });
    Plan_PointJobs_View->view()->viewport()->installEventFilter(this);
}

// Maps a view index through the grid's proxy to the source column and returns that column's field.
// An invalid index or a column outside the list gives an empty string.
QString PlanningPage::fieldAt(DataGrid *grid, const QModelIndex &viewIndex) const
{
    if (!viewIndex.isValid()) { return {}; }
    const QModelIndex source = grid->proxy()->mapToSource(viewIndex);
    const auto &cols = grid->model()->columns();
    return source.column() >= 0 && source.column() < cols.size() ? cols.at(source.column()).field : QString();
}

// Handles the events of several watched widgets in one place. Only the events that return true are
// consumed; the rest go on to their widget.
bool PlanningPage::eventFilter(QObject *watched, QEvent *event)
{
    // The right click on the points opens the print menu at the cursor, and the grid gets no
    // context menu of its own.
    if (Plan_OrdPoints_View && watched == Plan_OrdPoints_View->view()->viewport() && event->type() == QEvent::ContextMenu) {
        Plan_Points_PUM->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    // Records the double-clicked cell but lets the event through, so the grid still emits
    // doubleClicked and its handler reads the cell.
    if (Plan_PointJobs_View && watched == Plan_PointJobs_View->view()->viewport()
        && event->type() == QEvent::MouseButtonDblClick) {
        m_pointJobsDbl = Plan_PointJobs_View->view()->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
    }
    if (Plan_WorkerJobs_View && watched == Plan_WorkerJobs_View->view()->viewport()
        && event->type() == QEvent::MouseButtonDblClick) {
        m_workerJobsDbl = Plan_WorkerJobs_View->view()->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
    }
    // Focus events are not consumed, so the combo still takes the focus after its list is read
    // again.
    if (event->type() == QEvent::FocusIn) {
        // The choices are read again each time their combo gets the focus.
        if (watched == Plan_SpecFiltr_CB) {
            runGuarded([this] { reloadSpecChoices(); });
        } else if (watched == Plan_ClientFiltr_Cb) {
            runGuarded([this] { reloadClientChoices(); });
        }
    }
    if (event->type() == QEvent::KeyPress && (watched == Plan_SpecFiltr_CB || watched == Plan_ClientFiltr_Cb)) {
        // Delete takes the choice away.
        auto *k = static_cast<QKeyEvent *>(event);
        // Only plain Delete clears a combo; with a modifier the combo gets the key as usual.
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
            static_cast<QComboBox *>(watched)->setCurrentIndex(-1);
            return true;
        }
    }
    // Enter in the worker combo's text runs the worker selection and is consumed, so the combo
    // does not act on it too.
    if (Plan_WorkerSelect_CB && watched == Plan_WorkerSelect_CB->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runGuarded([this] { Plan_WorkerSelect_CBSelect(); });
            return true;
        }
    }
    // While the drop-down list has the focus, typing and editing keys are sent to the combo's
    // text, so the user can keep changing the search text. Arrows up and down still move in the
    // list.
    if (Plan_WorkerSelect_CB && watched == Plan_WorkerSelect_CB->view() && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool editing = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Left
                             || k->key() == Qt::Key_Right || k->key() == Qt::Key_Home || k->key() == Qt::Key_End;
        const bool typing =
            !k->text().isEmpty() && k->text().at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (editing || typing) {
            QCoreApplication::sendEvent(Plan_WorkerSelect_CB->lineEdit(), event);
            return true;
        }
    }
    // A double click on either the worker's name or number label runs the same handler.
    if (watched == PlanWorkerFio_lbl || watched == PlanWorkerUchNum_lbl) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            runGuarded([this] { PlanWorkerFio_lblDblClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Keeps the chosen ID and refills from SPECS with signals blocked, so the refill fires no change.
// The ID is then found again; a chosen ID of 0, or one no longer listed, leaves no choice (index
// -1).
void PlanningPage::reloadSpecChoices()
{
    const qint64 chosen = GetIntFromCombo(Plan_SpecFiltr_CB);
    ChoiceList list;
    DM->StrListFromCat(QStringLiteral("Select ID, Name from SPECS"), list, true);
    const QSignalBlocker block(Plan_SpecFiltr_CB);
    FillCombo(Plan_SpecFiltr_CB, list);
    Plan_SpecFiltr_CB->setCurrentIndex(chosen ? Plan_SpecFiltr_CB->findData(chosen) : -1);
}

// Same as the specialisation refill, from the client short names.
void PlanningPage::reloadClientChoices()
{
    const qint64 chosen = GetIntFromCombo(Plan_ClientFiltr_Cb);
    ChoiceList list;
    DM->StrListFromCat(QStringLiteral("Select ID, ShortName from Clietns"), list, true);
    const QSignalBlocker block(Plan_ClientFiltr_Cb);
    FillCombo(Plan_ClientFiltr_Cb, list);
    Plan_ClientFiltr_Cb->setCurrentIndex(chosen ? Plan_ClientFiltr_Cb->findData(chosen) : -1);
}

// ---------------------------------------------------------------- the tab

void PlanningPage::PlanTabShow()
{
    reloadPlanningWorker();
    UpdatePlanTables();
}

// Collects the filter fields. A combo with no choice gives ID 0, and an empty date or time editor
// gives an empty string, because shownText is empty when the editor is empty.
PlanFilter PlanningPage::planFilter() const
{
    PlanFilter f;
    f.specId = Plan_SpecFiltr_CB->currentIndex() >= 0 ? GetIntFromCombo(Plan_SpecFiltr_CB) : 0;
    f.dateFrom = PlanStartDateFiltr_DP->shownText();
    f.dateTo = PlanEndDateFiltr_DP->shownText();
    f.clientId = Plan_ClientFiltr_Cb->currentIndex() >= 0 ? GetIntFromCombo(Plan_ClientFiltr_Cb) : 0;
    f.timeFrom = Plan_Filtr_TimeOt_Tp->shownText();
    f.timeTo = Plan_Filtr_TimeDo_Tp->shownText();
    f.notFilled = PlanNotFilledFiltr_CB->isChecked();
    f.filled = PlanFilledFiltr_CB->isChecked();
    return f;
}

// Delegates to the free function of the same name with this page's filter.
QString PlanningPage::GetPlanFiltrSQL() const { return ::GetPlanFiltrSQL(planFilter()); }

void PlanningPage::Plan_Search_BtnClick()
{
    const QString clause = GetPlanFiltrSQL();
    // In debug mode the built clause is noted with a "####" prefix before the search runs.
    if (DM->DebugMode) { DM->debugNote(QStringLiteral("#### ") + clause); }
    DM->Plan_Search(clause);
    UpdatePlanCounts();
}

// Runs the search again and keeps the user's place. The point list moves back to the point that
// was current, or to its first row when that point is no longer found. The worker's jobs are
// reopened on the job that was current.
void PlanningPage::UpdatePlanTables()
{
    // The current point ID is read before the search, since the search reloads the points dataset.
    if (const qint64 point = DM->Plan_CurrentPointId()) {
        Plan_Search_BtnClick();
        if (!DM->Plan_Ord_Points_Q->locate(QStringLiteral("ID"), point)) { DM->Plan_Ord_Points_Q->first(); }
    } else {
        Plan_Search_BtnClick();
    }
    Dataset *jobs = DM->Plan_WorkerJobs_Q;
    // The worker's jobs are reopened only when they are open with a current row, and the job is
    // looked up again by its ID.
    if (jobs->isOpen() && jobs->currentRow() >= 0) {
        const QVariant job = jobs->value(QStringLiteral("ID"));
        DM->Plan_OpenWorkerJobs(planningWorkerId());
        if (!job.isNull()) { jobs->locate(QStringLiteral("ID"), job); }
    }
    UpdatePlanCounts();
}

void PlanningPage::UpdatePlanCounts()
{
    // The needed and planned counts use the same clause as the point search, so they match the
    // listed points.
    const PlanCounts c = DM->Plan_CountPoints(GetPlanFiltrSQL());
    Plan_Needed_Lbl->setText(QString::number(c.needed));
    Plan_Planed_Lbl->setText(QString::number(c.planned));
    if (const qint64 w = planningWorkerId()) {
        // The unpaid amount of the planning worker is shown with 2 decimals; with no value, an
        // empty Money is shown. With no worker, the label is cleared.
        Plan_NotPayed_lbl->setText(DM->Plan_WorkerUnpaid(w).value_or(Money()).toDisplay(2));
    } else {
        Plan_NotPayed_lbl->clear();
    }
}

// ---------------------------------------------------------------- points and booking

void PlanningPage::Plan_OrdPoint_ChangerChange()
{
    // An empty changer opens the jobs of point 0 rather than keeping the previous point's jobs.
    DM->Plan_OpenPointJobs(Plan_OrdPoint_Changer->isEmpty() ? 0 : Plan_OrdPoint_Changer->id());
}

void PlanningPage::Plan_OrdPoints_ViewDblClick()
{
    // Each refusal except a missing point tells the user why; with no point, the double click does
    // nothing.
    switch (DM->Plan_BookCheck()) {
    case PlanBookCheck::NoWorker:
        Msg::info(PlanText::PlanErrorCaption, PlanText::NoWorker);
        return;
    case PlanBookCheck::OrderClosed:
        Msg::info(PlanText::PlanErrorCaption, PlanText::OrderClosed);
        return;
    case PlanBookCheck::NoPoint:
        return;
    case PlanBookCheck::Allowed:
        break;
    }
    if (!Msg::ask(PlanText::ConfirmCaption, PlanText::confirmBooking(PlanWorkerFio_lbl->text()))) { return; }
    // The availability check talks to the user from this tab while it books.
    auto overlap = DM->OnWorkerOverlap;
    auto near = DM->OnWorkerNear;
    DM->OnWorkerOverlap = [](const WorkerFreeResult &r) {
        Msg::warning(OrdersText::WorkerBusyCaption, TDM::workerFreeMessage(r));
    };
    DM->OnWorkerNear = [](const WorkerFreeResult &r) {
        return Msg::ask(OrdersText::WorkerNearCaption, TDM::workerFreeMessage(r));
    };
    bool booked = false;
    const bool ran = runGuarded([&] { booked = DM->Plan_BookWorker(); });
    DM->OnWorkerOverlap = overlap;
    DM->OnWorkerNear = near;
    // Nothing is reloaded when the run failed or nothing was booked.
    if (!ran || !booked) { return; }
    // His panel counts the new job (this month's hours), his list stays on it.
    reloadPlanningWorker();
    UpdatePlanTables();
}

void PlanningPage::Plan_PointJobs_ViewKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Only Shift+Delete deletes; every other key is ignored.
    if (key != Qt::Key_Delete || !(modifiers & Qt::ShiftModifier)) { return; }
    switch (DM->Plan_PointJobDeleteCheck()) {
    case PlanJobDeleteCheck::NoRow:
        return;
    case PlanJobDeleteCheck::OrderClosed:
        Msg::info(PlanText::ClosedCaption, PlanText::CannotDelete);
        // The counts are refreshed after the refusal and again after the question, whether it was
        // confirmed or declined.
        UpdatePlanCounts();
        return;
    case PlanJobDeleteCheck::Allowed:
        break;
    }
    if (Msg::ask(PlanText::ConfirmDeleteCaption, PlanText::ConfirmDelete)) {
        DM->Plan_DeletePointJob();
        UpdatePlanTables();
    }
    UpdatePlanCounts();
}

// A double click on a worker name makes that worker the only entry of the worker combo and selects
// him, as if he had been chosen there. Other cells and workers with ID 0 are ignored.
void PlanningPage::Plan_PointJobs_ViewDblClick(const QString &field)
{
    Dataset *d = DM->Plan_PointJobs_Q;
    if (field != QLatin1String("WORKERNAME") || !d->isOpen() || d->currentRow() < 0) { return; }
    const qint64 workerId = d->intValue(QStringLiteral("WORKER_ID"));
    if (!workerId) { return; }
    fillWorkerCombo({{d->text(QStringLiteral("WORKERNAME")), workerId}});
    Plan_WorkerSelect_CB->setCurrentIndex(0);
    Plan_WorkerSelect_CBSelect();
    setFilterButtonColour("#C0DCC0");
}

// The print actions need a current point; the order of that point is printed, or the "later"
// message is shown when no handler is set.
void PlanningPage::printPassports()
{
    const qint64 point = DM->Plan_CurrentPointId();
    if (!point) { return; }
    const qint64 order = DM->Plan_Ord_Points_Q->intValue(QStringLiteral("ODR_ID"));
    if (onPrintPassports) {
        onPrintPassports(order);
    } else {
        Msg::info(QStringLiteral("Печатные формы"), FormsLater);
    }
}

// The plan blank gets the order ID, the client name and the point's date from the current point
// row.
void PlanningPage::printPlanBlank()
{
    const qint64 point = DM->Plan_CurrentPointId();
    if (!point) { return; }
    const Dataset *p = DM->Plan_Ord_Points_Q;
    if (onPrintPlanBlank) {
        onPrintPlanBlank(p->intValue(QStringLiteral("ODR_ID")), p->text(QStringLiteral("CLIENT_NAME")),
                         p->value(QStringLiteral("ORD_DATETIME")).toDate());
    } else {
        Msg::info(QStringLiteral("Печатные формы"), FormsLater);
    }
}
