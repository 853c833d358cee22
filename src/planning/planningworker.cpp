// The worker side of the planning tab: finding and loading the planning
// worker, his panel, his specialties and comments, and his jobs.
#include "planningpage.h"

#include "application.h"
#include "datagrid.h"
#include "dbeditors.h"
#include "messages.h"
#include "ordergridtext.h"
#include "posterrors.h"
#include "tdm.h"
#include "widgethelpers.h"
#include "win1251.h"
#include "workerselect_form.h"
#include "workerspecs_grids.h"

#include <QAbstractItemView>
#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The worker combo: opening its drop-down empty fills it with every worker.
class WorkerCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Called just before the popup opens, so whatever it puts into the list is what drops down.
    // Left unset, the popup opens as a plain combo's would.
    std::function<void()> onDropDown;
    void showPopup() override
    {
        // The callback runs before the base popup, so items it adds show in the list this same
        // time.
        if (onDropDown) { onDropDown(); }
        QComboBox::showPopup();
    }
};

// Builds the label for one panel value: text selectable by mouse, word-wrapped, object name taken
// from name, and a bold font only when asked. The caller places it in a layout.
QLabel *valueLabel(const char *name, QWidget *parent, bool bold = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// The column set of the worker's jobs grid. It starts with the "Расч." check column, then date,
// client, the two times, money columns and comments, and ends with hidden fields the grid keeps so
// they can be read by name. PAYED is the one column not marked readOnly, so it is the only one
// that can change while the grid is editable.
QList<ColumnDesc> workerJobColumns()
{
    QList<ColumnDesc> cols;
    ColumnDesc payed = ColumnDesc::text(QStringLiteral("Расч."), QStringLiteral("PAYED"));
    payed.editor = ColumnDesc::Check;
    payed.alignment = Qt::AlignCenter;
    payed.width = 45;
    // The style is read from the dataset row, not the cell. PAYED 1 gives GreenBody; any other
    // value, including null (toLongLong gives 0), gives no style.
    payed.cellStyle = [](int row) {
        return DM->Plan_WorkerJobs_Q->value(row, QStringLiteral("PAYED")).toLongLong() == 1 ? QStringLiteral("GreenBody")
                                                                                            : QString();
    };
    cols << payed;
    ColumnDesc date = ColumnDesc::text(QStringLiteral("Дата"), QStringLiteral("ORD_DATE"));
    date.editor = ColumnDesc::Date;
    date.readOnly = true;
    date.width = 80;
    ColumnDesc client = ColumnDesc::text(QStringLiteral("Клиент"), QStringLiteral("CLIENT_NAME"));
    client.readOnly = true;
    client.width = 110;
    cols << date << client;
    // The start and end columns differ only in caption and field, so one loop builds both with the
    // same time editor, width and centring.
    for (const auto &[caption, field] : {std::pair{"Нач.", "START_TIME"}, std::pair{"Кон.", "END_TIME"}}) {
        ColumnDesc t = ColumnDesc::text(QString::fromUtf8(caption), QString::fromLatin1(field));
        t.editor = ColumnDesc::TimeOfDay;
        t.readOnly = true;
        t.alignment = Qt::AlignCenter;
        t.width = 50;
        cols << t;
    }
    ColumnDesc hours = ColumnDesc::text(QStringLiteral("Часы"), QStringLiteral("HOURS"));
    hours.readOnly = true;
    hours.alignment = Qt::AlignCenter;
    hours.displayText = OrderGridText::money;
    hours.width = 50;
    ColumnDesc stavka = ColumnDesc::text(QStringLiteral("Ставка"), QStringLiteral("STAVKA"));
    stavka.readOnly = true;
    stavka.alignment = Qt::AlignRight | Qt::AlignVCenter;
    stavka.displayText = OrderGridText::money;
    // The rate column is grey on every row, whatever its value.
    stavka.cellStyle = [](int) { return QStringLiteral("GrayText"); };
    ColumnDesc uniform = ColumnDesc::text(QStringLiteral("Униформа"), QStringLiteral("UNIFORM"));
    uniform.readOnly = true;
    uniform.alignment = Qt::AlignRight | Qt::AlignVCenter;
    uniform.displayText = OrderGridText::money;
    cols << hours << stavka << uniform;
    // Fine and amount to pay share right alignment and money formatting, so they are built in one
    // loop.
    for (const auto &[caption, field] : {std::pair{"Штраф", "SHTRAF"}, std::pair{"К оплате", "TARIF"}}) {
        ColumnDesc m = ColumnDesc::text(QString::fromUtf8(caption), QString::fromLatin1(field));
        m.readOnly = true;
        m.alignment = Qt::AlignRight | Qt::AlignVCenter;
        m.displayText = OrderGridText::money;
        cols << m;
    }
    ColumnDesc comms = ColumnDesc::text(QStringLiteral("Примечания"), QStringLiteral("COMMS"));
    comms.readOnly = true;
    cols << comms;
    // These fields are never shown, but they stay in the grid's columns so other code can read
    // them by name, such as IS_CLOSED for the row style.
    for (const char *f : {"ID", "ORDER_POINT_ID", "IS_CLOSED", "ORD_ID", "WORKER_ID", "WORKERNAME", "SPEC_ID", "UPDATEUSER_ID",
                          "USERNAME", "UPDATE_DATETIME"}) {
        ColumnDesc c = ColumnDesc::text(QString(), QString::fromLatin1(f));
        c.hidden = true;
        cols << c;
    }
    return cols;
}

}   // namespace

// ---------------------------------------------------------------- layout

QWidget *PlanningPage::buildWorkerSide()
{
    // Stacks the choice row, the worker panel, the specialties and comments side by side in a
    // splitter, and the jobs list. The stretches 2 and 3 give the jobs list the larger share of
    // the height. The Changer over PlanWorker_Q is made last; its changed signal is what fills the
    // panel.
    auto *side = new QWidget(this);
    side->setObjectName(QStringLiteral("PlanWorkerSide"));
    auto *v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);

    // The choice: the combo, the two arrows with the position, the dialog.
    auto *choice = new QHBoxLayout;
    auto *combo = new WorkerCombo(side);
    // Opening the drop-down goes to Plan_WorkerSelect_CBDropDown, which fills the list with every
    // worker only while the combo has no items and no text.
    combo->onDropDown = [this] { runGuarded([this] { Plan_WorkerSelect_CBDropDown(); }); };
    Plan_WorkerSelect_CB = combo;
    Plan_WorkerSelect_CB->setObjectName(QStringLiteral("Plan_WorkerSelect_CB"));
    Plan_WorkerSelect_CB->setEditable(true);
    // With NoInsert and no completer, the typed text stays a search string and never becomes an
    // item. The matching is done by Plan_WorkerSelect_CBChange against the database.
    Plan_WorkerSelect_CB->setInsertPolicy(QComboBox::NoInsert);
    Plan_WorkerSelect_CB->setCompleter(nullptr);
    Plan_WorkerSelect_CB->setToolTip(QStringLiteral("Уч. номер или фамилия..."));
    Plan_WorkerSelect_CB->lineEdit()->setPlaceholderText(QStringLiteral("Уч. номер или фамилия..."));
    Plan_WorkerSelect_CB->setAccessibleName(QStringLiteral("Уч. номер или фамилия..."));
    Plan_WorkerSelect_CB->setMinimumWidth(220);
    // textEdited fires only on the user's typing, not on setEditText. So the handler can rebuild
    // the combo and put the text back without calling itself again.
    connect(Plan_WorkerSelect_CB->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &t) { runGuarded([&] { Plan_WorkerSelect_CBChange(t); }); });
    connect(Plan_WorkerSelect_CB, &QComboBox::activated, this, [this] {
        // fillWorkerCombo raises m_loadingCombo while it rebuilds the list. An activation arriving
        // in that time loads nobody.
        if (!m_loadingCombo) {
            runGuarded([this] { Plan_WorkerSelect_CBSelect(); });
        }
    });
    // Enter loads the selected item once (the combo's own handling is not wanted).
    Plan_WorkerSelect_CB->lineEdit()->installEventFilter(this);
    // The list that drops down while the user types takes the keyboard:
    // what he goes on typing is passed back to the text.
    Plan_WorkerSelect_CB->view()->installEventFilter(this);
    Plan_WorkerLeft_Btn = new QToolButton(side);
    Plan_WorkerLeft_Btn->setObjectName(QStringLiteral("Plan_WorkerLeft_Btn"));
    Plan_WorkerLeft_Btn->setArrowType(Qt::LeftArrow);
    Plan_WorkerLeft_Btn->setAccessibleName(QStringLiteral("Предыдущий сотрудник списка"));
    Plan_WorkerRight_btn = new QToolButton(side);
    Plan_WorkerRight_btn->setObjectName(QStringLiteral("Plan_WorkerRight_btn"));
    Plan_WorkerRight_btn->setArrowType(Qt::RightArrow);
    Plan_WorkerRight_btn->setAccessibleName(QStringLiteral("Следующий сотрудник списка"));
    connect(Plan_WorkerLeft_Btn, &QToolButton::clicked, this, &PlanningPage::Plan_WorkerLeft_BtnClick);
    connect(Plan_WorkerRight_btn, &QToolButton::clicked, this, &PlanningPage::Plan_WorkerRight_btnClick);
    Plan_WorkerListNum_lbl = new QLabel(QStringLiteral("0/0"), side);
    Plan_WorkerListNum_lbl->setObjectName(QStringLiteral("Plan_WorkerListNum_lbl"));
    Plan_WorkerListNum_lbl->setAccessibleName(QStringLiteral("Место в списке"));
    PlanWorkerFiltr_btn = new QPushButton(QStringLiteral("Подбор..."), side);
    PlanWorkerFiltr_btn->setObjectName(QStringLiteral("PlanWorkerFiltr_btn"));
    PlanWorkerFiltr_btn->setToolTip(QStringLiteral("Окно выбора сотрудника"));
    PlanWorkerFiltr_btn->setAutoFillBackground(true);
    // The button starts in the colour of a single choice. PlanWorkerFiltr_btnClick sets "#FBB9B7"
    // when it loads a whole list, and a search typed in the combo sets "#C0DCC0" again.
    setFilterButtonColour("#C0DCC0");
    connect(PlanWorkerFiltr_btn, &QPushButton::clicked, this, [this] { runGuarded([this] { PlanWorkerFiltr_btnClick(); }); });
    auto *who = new QLabel(QStringLiteral("Сотрудник:"), side);
    who->setBuddy(Plan_WorkerSelect_CB);
    choice->addWidget(who);
    choice->addWidget(Plan_WorkerSelect_CB, 1);
    choice->addWidget(Plan_WorkerLeft_Btn);
    choice->addWidget(Plan_WorkerListNum_lbl);
    choice->addWidget(Plan_WorkerRight_btn);
    choice->addWidget(PlanWorkerFiltr_btn);
    v->addLayout(choice);

    v->addWidget(buildWorkerPanel());

    auto *lists = new QSplitter(Qt::Horizontal, side);
    auto *specsBox = new QGroupBox(QStringLiteral("Специализации"), lists);
    auto *sl = new QVBoxLayout(specsBox);
    sl->setContentsMargins(2, 2, 2, 2);
    Plan_WorkerSpecs_View = new WorkerSpecsGrid(specsBox, DM->Plan_WorkerSpecs_Q);
    Plan_WorkerSpecs_View->setAccessibleName(QStringLiteral("Специализации сотрудника"));
    sl->addWidget(Plan_WorkerSpecs_View);
    auto *commsBox = new QGroupBox(QStringLiteral("Комментарии"), lists);
    auto *cl = new QVBoxLayout(commsBox);
    cl->setContentsMargins(2, 2, 2, 2);
    Plan_WorkerComm_View = new WorkerCommsGrid(commsBox, DM->Plan_WorkerComms_Q);
    Plan_WorkerComm_View->setAccessibleName(QStringLiteral("Комментарии о сотруднике"));
    cl->addWidget(Plan_WorkerComm_View);
    lists->addWidget(specsBox);
    lists->addWidget(commsBox);
    v->addWidget(lists, 2);
    v->addWidget(buildWorkerJobs(), 3);

    // Keyed on the ID field of PlanWorker_Q. The panel is not filled directly by the loading code:
    // it follows this Changer's changed signal into PlanWorkerChangerChange.
    PlanWorkerChanger = new Changer(DM->PlanWorker_Q, QStringLiteral("ID"), this);
    connect(PlanWorkerChanger, &Changer::changed, this, [this] { runGuarded([this] { PlanWorkerChangerChange(); }); });
    return side;
}

// Puts the photo at the top left and a four-column grid to its right. The grid holds the name
// across all columns, then the number and department on row 1, the two check boxes, the hours
// block, and the captioned lines that addLine appends one row at a time.
QWidget *PlanningPage::buildWorkerPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PlanWorkerPanel"));
    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    PlanWorkerFoto = new ImageView(panel);
    PlanWorkerFoto->setObjectName(QStringLiteral("PlanWorkerFoto"));
    PlanWorkerFoto->setFixedSize(110, 130);
    PlanWorkerFoto->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PlanWorkerFoto->setAlignment(Qt::AlignCenter);
    PlanWorkerFoto->setAccessibleName(QStringLiteral("Фото сотрудника"));
    h->addWidget(PlanWorkerFoto, 0, Qt::AlignTop);

    auto *g = new QGridLayout;
    g->setVerticalSpacing(1);
    PlanWorkerFio_lbl = valueLabel("PlanWorkerFio_lbl", panel, true);
    PlanWorkerFio_lbl->setAccessibleName(QStringLiteral("ФИО сотрудника"));
    PlanWorkerFio_lbl->setCursor(Qt::WhatsThisCursor);
    // The name and number labels go through the page's event filter, where their double click
    // opens the worker's card.
    PlanWorkerFio_lbl->installEventFilter(this);
    PlanWorkerUchNum_lbl = valueLabel("PlanWorkerUchNum_lbl", panel, true);
    PlanWorkerUchNum_lbl->setText(QStringLiteral("Уч.номер: "));
    PlanWorkerUchNum_lbl->setCursor(Qt::WhatsThisCursor);
    PlanWorkerUchNum_lbl->installEventFilter(this);
    g->addWidget(PlanWorkerFio_lbl, 0, 0, 1, 4);
    g->addWidget(PlanWorkerUchNum_lbl, 1, 0, 1, 2);
    int row = 2;
    // addLine puts the caption in column 0 and the value across the remaining columns on the
    // current row, then moves to the next row. The caption also becomes the value's accessible
    // name.
    auto addLine = [&](const QString &caption, QLabel *value, int span = 3) {
        auto *cap = new QLabel(caption, panel);
        cap->setBuddy(value);
        value->setAccessibleName(caption);
        g->addWidget(cap, row, 0);
        g->addWidget(value, row, 1, 1, span);
        ++row;
    };
    PlanWorkerDep_lbl = valueLabel("PlanWorkerDep_lbl", panel, true);
    // The department is placed by hand beside the number on row 1. It does not go through addLine,
    // so row is not advanced.
    g->addWidget(new QLabel(QStringLiteral("Подр.:"), panel), 1, 2);
    g->addWidget(PlanWorkerDep_lbl, 1, 3);
    PlanWorkerDep_lbl->setAccessibleName(QStringLiteral("Подр.:"));
    Plan_WorkerLKM_CB = ShownCheckBox(QStringLiteral("Plan_WorkerLKM_CB"), QStringLiteral("ЛКМ"), panel);
    Plan_WorkerFreeCand_CB = ShownCheckBox(QStringLiteral("Plan_WorkerFreeCand_CB"), QStringLiteral("Кандидат на увол."), panel);
    Plan_WorkerFreeCand_CB->setStyleSheet(QStringLiteral("color: #800000;"));
    g->addWidget(Plan_WorkerLKM_CB, row, 0, 1, 2);
    g->addWidget(Plan_WorkerFreeCand_CB, row, 2, 1, 2);
    ++row;

    // The hours: this month and the last.
    auto *hours = new QGridLayout;
    hours->setHorizontalSpacing(8);
    hours->setVerticalSpacing(0);
    hours->addWidget(new QLabel(QStringLiteral("Нараб."), panel), 0, 0);
    hours->addWidget(new QLabel(QStringLiteral("месяц"), panel), 1, 0);
    auto *last = new QLabel(QStringLiteral("прошедший"), panel);
    auto *cur = new QLabel(QStringLiteral("текущий"), panel);
    PlanLastMonth_lbl = valueLabel("PlanLastMonth_lbl", panel, true);
    PlanCurMonth_lbl = valueLabel("PlanCurMonth_lbl", panel, true);
    last->setBuddy(PlanLastMonth_lbl);
    cur->setBuddy(PlanCurMonth_lbl);
    PlanLastMonth_lbl->setAccessibleName(QStringLiteral("Нараб. прошедший месяц"));
    PlanCurMonth_lbl->setAccessibleName(QStringLiteral("Нараб. текущий месяц"));
    hours->addWidget(last, 0, 1);
    hours->addWidget(cur, 0, 2);
    hours->addWidget(PlanLastMonth_lbl, 1, 1);
    hours->addWidget(PlanCurMonth_lbl, 1, 2);
    hours->setColumnStretch(3, 1);
    g->addLayout(hours, row, 0, 1, 4);
    ++row;

    PlanPhones_lbl = valueLabel("PlanPhones_lbl", panel);
    addLine(QStringLiteral("Телефоны:"), PlanPhones_lbl);
    PlanAdres_lbl = valueLabel("PlanAdres_lbl", panel);
    addLine(QStringLiteral("Факт. адрес:"), PlanAdres_lbl);
    PlanMetro_lbl = valueLabel("PlanMetro_lbl", panel);
    addLine(QStringLiteral("Станция метро:"), PlanMetro_lbl);
    Plan_NotPayed_lbl = valueLabel("Plan_NotPayed_lbl", panel, true);
    Plan_NotPayed_lbl->setStyleSheet(QStringLiteral("color: #800000;"));
    addLine(QStringLiteral("Не оплачено:"), Plan_NotPayed_lbl);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    h->addLayout(g, 1);
    return panel;
}

// The jobs grid starts read-only, with no appending and no filter row. Its editability is set
// again by updateWorkerJobsEditable on each current-row change and on each open and close of
// Plan_WorkerJobs_Q. That way the PAYED check follows the job under the cursor.
QWidget *PlanningPage::buildWorkerJobs()
{
    auto *box = new QGroupBox(QStringLiteral("Работы сотрудника"), this);
    box->setObjectName(QStringLiteral("PlanWorkerJobsBox"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(2, 2, 2, 2);
    Plan_WorkerJobs_View = new DataGrid(DM->Plan_WorkerJobs_Q, workerJobColumns(), box);
    Plan_WorkerJobs_View->setObjectName(QStringLiteral("Plan_WorkerJobs_View"));
    Plan_WorkerJobs_View->setAccessibleName(QStringLiteral("Работы сотрудника"));
    Plan_WorkerJobs_View->setEditable(false);
    Plan_WorkerJobs_View->setAppendAllowed(false);
    Plan_WorkerJobs_View->setFilterRowVisible(false);
    Plan_WorkerJobs_View->setSaveOnExit(DataGrid::SaveOnExit::EditOnly);
    Plan_WorkerJobs_View->setEmptyText(QStringLiteral("<Список пуст>"));
    // Rows of closed orders (IS_CLOSED 1) take the Closed_Order_stl style; all others take none.
    Plan_WorkerJobs_View->model()->rowStyle = [](int row) {
        return DM->Plan_WorkerJobs_Q->value(row, QStringLiteral("IS_CLOSED")).toLongLong() == 1
                   ? QStringLiteral("Closed_Order_stl")
                   : QString();
    };
    v->addWidget(Plan_WorkerJobs_View);
    installPostErrorOnWorkerJobs();
    Dataset *d = DM->Plan_WorkerJobs_Q;
    for (auto sig : {&Dataset::currentRowChanged}) {
        connect(d, sig, this, [this](int) { updateWorkerJobsEditable(); });
    }
    connect(d, &Dataset::opened, this, [this] { updateWorkerJobsEditable(); });
    connect(d, &Dataset::closed, this, [this] { updateWorkerJobsEditable(); });
    // The viewport's event filter stores the double-clicked index in m_workerJobsDbl. It is turned
    // into a field name here and then reset, so a later double click cannot reuse a stale index.
    connect(Plan_WorkerJobs_View, &DataGrid::doubleClicked, this, [this] {
        const QString field = fieldAt(Plan_WorkerJobs_View, m_workerJobsDbl);
        m_workerJobsDbl = QModelIndex();
        Plan_WorkerJobs_ViewDblClick(field);
    });
    Plan_WorkerJobs_View->view()->viewport()->installEventFilter(this);
    return box;
}

// ---------------------------------------------------------------- the choice

qint64 PlanningPage::planningWorkerId() const
{
    // Returns 0 when the Changer is not built yet or has no current row. Callers read 0 as "no
    // planning worker".
    return PlanWorkerChanger && !PlanWorkerChanger->isEmpty() ? PlanWorkerChanger->id() : 0;
}

// The colour is also kept in the "filterColour" property, so its state can be read back without
// parsing the style sheet.
void PlanningPage::setFilterButtonColour(const char *colour)
{
    PlanWorkerFiltr_btn->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(QLatin1String(colour)));
    PlanWorkerFiltr_btn->setProperty("filterColour", QString::fromLatin1(colour));
}

// Rebuilds the list with the combo's signals blocked and m_loadingCombo raised, then leaves no
// item current. This way the edit text is not replaced by the first item and nobody is loaded. A
// caller that wants a worker loaded sets the index and calls Plan_WorkerSelect_CBSelect itself.
void PlanningPage::fillWorkerCombo(const QList<std::pair<QString, qint64>> &items)
{
    m_loadingCombo = true;
    const QSignalBlocker block(Plan_WorkerSelect_CB);
    Plan_WorkerSelect_CB->clear();
    for (const auto &[text, id] : items) { Plan_WorkerSelect_CB->addItem(text, id); }
    Plan_WorkerSelect_CB->setCurrentIndex(-1);
    m_loadingCombo = false;
}

// Each edit runs a new search. Empty text hides the popup and empties the list. Otherwise the
// found workers replace the items. The popup opens only for a number or more than two characters:
// "12" opens it, "Ив" does not, "Ива" does. A search of that kind also resets the dialog button's
// colour. Because fillWorkerCombo cleared the combo, the typed text is put back each time and the
// cursor moved to its end.
void PlanningPage::Plan_WorkerSelect_CBChange(const QString &text)
{
    QComboBox *cb = Plan_WorkerSelect_CB;
    if (text.isEmpty()) {
        cb->hidePopup();
        fillWorkerCombo({});
        return;
    }
    // A character the connection cannot carry matches no one: say which.
    if (const QString bad = Win1251::firstUnencodable(text); !bad.isEmpty()) {
        Msg::warning(QStringLiteral("Предупреждение"),
                     QStringLiteral("Символ \"%1\" не может быть сохранен в базе данных.").arg(bad));
        return;
    }
    const QList<ChoiceItem> found = DM->Plan_FindWorkers(text);
    QList<std::pair<QString, qint64>> items;
    for (const ChoiceItem &c : found) { items.append({c.text, c.id}); }
    fillWorkerCombo(items);
    bool number = false;
    text.toLongLong(&number);
    if (number || text.size() > 2) {
        // An empty result opens no popup, but the text is still restored below.
        if (!items.isEmpty()) { cb->showPopup(); }
        cb->setEditText(text);
        setFilterButtonColour("#C0DCC0");
    } else {
        cb->setEditText(text);
    }
    cb->lineEdit()->setCursorPosition(text.size());
}

// Fills only when the combo has no items and no text. Otherwise the drop-down shows what the last
// search or dialog put there.
void PlanningPage::Plan_WorkerSelect_CBDropDown()
{
    QComboBox *cb = Plan_WorkerSelect_CB;
    if (cb->count() > 0 || !cb->currentText().isEmpty()) { return; }
    QList<std::pair<QString, qint64>> items;
    for (const ChoiceItem &c : DM->Plan_AllWorkers()) { items.append({c.text, c.id}); }
    fillWorkerCombo(items);
}

// With no current item nothing is loaded. Otherwise the item's text replaces what was typed, its
// id opens the worker, and the Changer check lets the panel reload through its signal. The cursor
// goes to 0 so the start of a long name shows. The position label and the counters are then
// updated.
void PlanningPage::Plan_WorkerSelect_CBSelect()
{
    QComboBox *cb = Plan_WorkerSelect_CB;
    const int i = cb->currentIndex();
    if (i < 0) { return; }
    cb->setEditText(cb->itemText(i));
    DM->Plan_OpenWorker(cb->itemData(i).toLongLong());
    PlanWorkerChanger->check();
    cb->lineEdit()->setCursorPosition(0);
    showListPosition();
    UpdatePlanCounts();
}

void PlanningPage::showListPosition()
{
    const int i = Plan_WorkerSelect_CB->currentIndex();
    // The position is 1-based. With no current item it reads "0/" and the count, e.g. "0/5".
    Plan_WorkerListNum_lbl->setText(QStringLiteral("%1/%2").arg(i + 1).arg(Plan_WorkerSelect_CB->count()));
}

// Steps by delta only inside the list. At either end, or with no current item, nothing happens.
// The index is changed with signals blocked, and the worker is loaded by the direct call that
// follows.
void PlanningPage::stepWorker(int delta)
{
    QComboBox *cb = Plan_WorkerSelect_CB;
    const int i = cb->currentIndex();
    if (i < 0 || i + delta < 0 || i + delta >= cb->count()) { return; }
    // A failure on this path is swallowed: the arrows simply do nothing.
    try {
        const QSignalBlocker block(cb);
        cb->setCurrentIndex(i + delta);
        Plan_WorkerSelect_CBSelect();
    } catch (...) {}
}

void PlanningPage::Plan_WorkerLeft_BtnClick() { stepWorker(-1); }
void PlanningPage::Plan_WorkerRight_btnClick() { stepWorker(1); }

// After ChosenOne, the combo holds only that worker, shown as "FIO_SHORT(UCHNUM)" and loaded.
// After ChosenList, it holds the whole list from the dialog, the first worker is loaded and the
// button turns "#FBB9B7". Any other result leaves the combo as it was, though the panel may have
// followed the dialog's highlight through planWorkerReload.
void PlanningPage::PlanWorkerFiltr_btnClick()
{
    // The dialog opens on the combo's current worker, or on id 0 when none is current.
    TWorkerSelect_Frm dlg(window());
    dlg.OwnerForm = QStringLiteral("Plan");
    // In this mode the panel follows the dialog's highlighted worker.
    dlg.planWorkerReload = [this](qint64 id) {
        DM->Plan_OpenWorker(id);
        PlanWorkerChanger->check();
    };
    const int i = Plan_WorkerSelect_CB->currentIndex();
    dlg.openList(i >= 0 ? Plan_WorkerSelect_CB->itemData(i).toLongLong() : 0);
    const int result = dlg.exec();
    // The text comes from WorkerSelected_Q and the id from the dialog's own Changer. An empty
    // Changer counts as no choice.
    if (result == TWorkerSelect_Frm::ChosenOne && !dlg.WorkerChanger->isEmpty()) {
        const Dataset *w = DM->WorkerSelected_Q;
        const QString text = w->text(QStringLiteral("FIO_SHORT")).trimmed() + QLatin1Char('(')
                             + w->text(QStringLiteral("UCHNUM")).trimmed() + QLatin1Char(')');
        fillWorkerCombo({{text, dlg.WorkerChanger->id()}});
        Plan_WorkerSelect_CB->setCurrentIndex(0);
        Plan_WorkerSelect_CBSelect();
        setFilterButtonColour("#C0DCC0");
    } else if (result == TWorkerSelect_Frm::ChosenList) {
        // From now on the dialog only reads each highlighted worker's card data.
        dlg.OwnerForm = QStringLiteral("Exit");
        Dataset *list = DM->WorkerSelectList_Q;
        // fetchAll comes first so rowCount covers every row of the list, not only those fetched so
        // far.
        list->fetchAll();
        QList<std::pair<QString, qint64>> items;
        items.reserve(list->rowCount());
        for (int r = 0; r < list->rowCount(); ++r) {
            items.append({list->value(r, QStringLiteral("FIO_SHORT")).toString().trimmed() + QLatin1Char('(')
                              + list->value(r, QStringLiteral("UCHNUM")).toString().trimmed() + QLatin1Char(')'),
                          list->value(r, QStringLiteral("ID")).toLongLong()});
        }
        fillWorkerCombo(items);
        if (!items.isEmpty()) {
            Plan_WorkerSelect_CB->setCurrentIndex(0);
            Plan_WorkerSelect_CBSelect();
        }
        setFilterButtonColour("#FBB9B7");
        // Focus goes to the right arrow, so the list can be stepped through at once from the
        // keyboard.
        Plan_WorkerRight_btn->setFocus();
    }
}

// ---------------------------------------------------------------- the panel

void PlanningPage::PlanWorkerChangerChange()
{
    // With id 0 the worker query is closed and every panel field reset to its empty caption. The
    // lists and jobs are then opened for id 0. Otherwise each label is filled from PlanWorker_Q
    // with trimmed text.
    const qint64 id = DM->Plan_WorkerId();
    if (!id) {
        if (DM->PlanWorker_Q->isOpen()) { DM->PlanWorker_Q->close(); }
        PlanWorkerFoto->clearImage();
        PlanWorkerFio_lbl->clear();
        PlanWorkerUchNum_lbl->setText(QStringLiteral("Уч.номер: "));
        for (QLabel *l : {PlanWorkerDep_lbl, PlanLastMonth_lbl, PlanCurMonth_lbl, PlanPhones_lbl, PlanAdres_lbl, PlanMetro_lbl,
                          Plan_NotPayed_lbl}) {
            l->clear();
        }
        Plan_WorkerLKM_CB->setChecked(false);
        Plan_WorkerLKM_CB->setText(QStringLiteral("ЛКМ"));
        Plan_WorkerFreeCand_CB->setChecked(false);
        DM->Plan_OpenWorkerLists(0);
        DM->Plan_OpenWorkerJobs(0);
        return;
    }
    Dataset *w = DM->PlanWorker_Q;
    auto t = [w](const char *field) { return w->text(QLatin1String(field)).trimmed(); };
    PlanWorkerFio_lbl->setText(t("FIO"));
    PlanWorkerUchNum_lbl->setText(QStringLiteral("Уч.номер: ") + t("UCHNUM"));
    PlanWorkerDep_lbl->setText(t("DEPARTMENT_S"));
    const bool lkm = w->intValue(QStringLiteral("HAVELKM")) == 1;
    Plan_WorkerLKM_CB->setChecked(lkm);
    const QVariant lkmDate = w->value(QStringLiteral("LKMDATE"));
    Plan_WorkerLKM_CB->setText(
        lkm ? QStringLiteral("ЛКМ (") + (lkmDate.isNull() ? QString() : lkmDate.toDate().toString(QStringLiteral("dd.MM.yyyy")))
                  + QLatin1Char(')')
            : QStringLiteral("ЛКМ"));
    Plan_WorkerFreeCand_CB->setChecked(w->intValue(QStringLiteral("ISFREECAND")) == 1);
    PlanLastMonth_lbl->setText(OrderGridText::money(w->value(QStringLiteral("LASTMONTHHOURS"))));
    PlanCurMonth_lbl->setText(OrderGridText::money(w->value(QStringLiteral("CURMONTHHOURS"))));
    // simplified turns line breaks and runs of spaces in the phones into single spaces, so they
    // wrap as one line of text.
    PlanPhones_lbl->setText(t("PHONES").simplified());
    PlanAdres_lbl->setText(t("FACT_ADRES"));
    PlanMetro_lbl->setText(t("METRO_S"));

    PlanWorkerFoto->clearImage();
    // The worker id is stored in the tag before any picture is loaded, so it is set whether the
    // blob or a stock picture is shown.
    PlanWorkerFoto->tag = id;
    if (!LoadImageFromBlob(w, PlanWorkerFoto, QStringLiteral("FOTO"))) {
        // No photo: the stock picture of the gender, white shown as transparent.
        QPixmap pic = StockPicture(w->intValue(QStringLiteral("GEND_ID")) == 1001 ? 0 : 1);
        pic.setMask(pic.createMaskFromColor(Qt::white));
        PlanWorkerFoto->setImage(pic);
    }
    // The specialties, comments and jobs are opened after the panel, for the same id.
    DM->Plan_OpenWorkerLists(id);
    DM->Plan_OpenWorkerJobs(id);
}

// Reopens the current planning worker to pick up changed data. It remembers the ID of the current
// job first and moves back to it once the jobs are reopened. With no worker it only clears the
// panel.
void PlanningPage::reloadPlanningWorker()
{
    const qint64 id = planningWorkerId();
    if (!id) {
        PlanWorkerChangerChange();
        return;
    }
    Dataset *jobs = DM->Plan_WorkerJobs_Q;
    // job stays null when the jobs are closed or have no current row. In that case no locate is
    // tried.
    const QVariant job = jobs->isOpen() && jobs->currentRow() >= 0 ? jobs->value(QStringLiteral("ID")) : QVariant();
    DM->Plan_OpenWorker(id);
    PlanWorkerChanger->check();
    if (!job.isNull() && jobs->isOpen()) { jobs->locate(QStringLiteral("ID"), job); }
}

void PlanningPage::PlanWorkerFio_lblDblClick()
{
    // No worker, no card.
    if (const qint64 id = planningWorkerId()) { emit openWorkerCard(id); }
}

// ---------------------------------------------------------------- his jobs

void PlanningPage::updateWorkerJobsEditable()
{
    // Only "Расч." can change, on an open order and by a director.
    Plan_WorkerJobs_View->setEditable(DM->Plan_WorkerJobPayedEditable());
}

// Only a double click on the PAYED column acts. The viewport is repainted only when Plan_FlipPayed
// reports a change, so the row's green style follows the new value.
void PlanningPage::Plan_WorkerJobs_ViewDblClick(const QString &field)
{
    if (field != QLatin1String("PAYED")) { return; }
    if (DM->Plan_FlipPayed()) { Plan_WorkerJobs_View->view()->viewport()->update(); }
}

void PlanningPage::installPostErrorOnWorkerJobs() { installPostError(DM->Plan_WorkerJobs_Q, PostErrorKind::TableUnlessCancel); }
