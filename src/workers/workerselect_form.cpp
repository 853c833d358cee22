/*
 * Dialog for picking a worker from DM->WorkerSelectList_Q: the filter panel on top, the list grid
 * and a summary card side by side, and buttons that close with ChosenOne, ChosenList or Cancelled.
 * Applying the filter rebuilds the list's select text from a base text plus the panel's condition
 * and reopens the list. A Changer on the list's ID updates the summary card whenever the current
 * worker changes, and OwnerForm and planWorkerReload change what happens for the calling tab.
 */
#include "workerselect_form.h"

#include "datagrid.h"
#include "dbeditors.h"
#include "displaytext.h"
#include "messages.h"
#include "scalesql.h"
#include "tdm.h"
#include "win1251.h"
#include "workerfilterpanel.h"
#include "workersummarycard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

TWorkerSelect_Frm::TWorkerSelect_Frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WorkerSelect_Frm"));
    setWindowTitle(QStringLiteral("Окно выбора сотрудника"));
    resize(1180, 720);

    auto *main = new QVBoxLayout(this);
    Filter = new WorkerFilterPanel(this);
    main->addWidget(Filter);

    auto *split = new QSplitter(Qt::Horizontal, this);
    QList<ColumnDesc> listCols;
    ColumnDesc num = ColumnDesc::text(QStringLiteral("Уч. ном."), QStringLiteral("ID"));
    // The number column shows ID through AccountNumberText, right-aligned.
    num.displayText = AccountNumberText;
    num.alignment = Qt::AlignRight | Qt::AlignVCenter;
    num.width = 70;
    listCols << num << ColumnDesc::text(QStringLiteral("Ф.И.О. (краткое)"), QStringLiteral("FIO_SHORT"));
    WorkersGrid = new DataGrid(DM->WorkerSelectList_Q, listCols, split);
    WorkersGrid->setObjectName(QStringLiteral("WorkersList_View"));
    WorkersGrid->setAccessibleName(QStringLiteral("Сотрудники"));
    WorkersGrid->setEditable(false);
    WorkersGrid->setWholeRowSelection(true);
    WorkersGrid->setSortingAllowed(true);
    WorkersGrid->setColumnsMovable(false);
    WorkersGrid->setEmptyText(QStringLiteral("<Нет сотрудников удовлетворяющих критериям>"));
    WorkersGrid->setMinimumWidth(280);
    split->addWidget(WorkersGrid);
    Summary = new WorkerSummaryCard(this);
    split->addWidget(Summary);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // Starting widths; when the dialog grows, only the summary side stretches.
    split->setSizes({320, 860});
    main->addWidget(split, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Ok_Btn = new QPushButton(QStringLiteral("Выбрать одного"), this);
    Ok_Btn->setObjectName(QStringLiteral("Ok_Btn"));
    SelectList_Btn = new QPushButton(QStringLiteral("Выбрать списком"), this);
    SelectList_Btn->setObjectName(QStringLiteral("SelectList_Btn"));
    // Shown only once a worker is current and OwnerForm is "Plan".
    SelectList_Btn->hide();
    Cancel_Btn = new QPushButton(QStringLiteral("Отмена"), this);
    Cancel_Btn->setObjectName(QStringLiteral("Cancel_Btn"));
    for (QPushButton *b : {Ok_Btn, SelectList_Btn, Cancel_Btn}) {
        // No button takes Enter: Enter in the number or name field applies the filter.
        b->setAutoDefault(false);
        b->setMinimumWidth(130);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);

    // Emits changed when the ID of the list's current row changes; openList() calls check() so the
    // card follows the row after opening.
    WorkerChanger = new Changer(DM->WorkerSelectList_Q, QStringLiteral("ID"), this);
    connect(WorkerChanger, &Changer::changed, this, &TWorkerSelect_Frm::WorkerChangerChange);
    connect(WorkersGrid, &DataGrid::doubleClicked, this, &TWorkerSelect_Frm::Ok_BtnClick);
    connect(Ok_Btn, &QPushButton::clicked, this, &TWorkerSelect_Frm::Ok_BtnClick);
    connect(SelectList_Btn, &QPushButton::clicked, this, &TWorkerSelect_Frm::SelectList_BtnClick);
    connect(Cancel_Btn, &QPushButton::clicked, this, &TWorkerSelect_Frm::reject);
    connect(Filter, &WorkerFilterPanel::applyRequested, this, &TWorkerSelect_Frm::SetFiltr_BtnClick);
    connect(Filter, &WorkerFilterPanel::clearRequested, this, &TWorkerSelect_Frm::UnsetFiltr_BtnClick);

    // Choices are loaded once per dialog, all unchosen.
    Filter->loadChoices();
}

TWorkerSelect_Frm::~TWorkerSelect_Frm() = default;

void TWorkerSelect_Frm::openList(qint64 workerId)
{
    Dataset *list = DM->WorkerSelectList_Q;
    list->openFresh();
    // Positions on the requested worker; 0 means no positioning.
    if (workerId != 0) { list->locate(QStringLiteral("ID"), workerId); }
    WorkerChanger->check();
}

QString TWorkerSelect_Frm::GetSelectFiltrSQL() const { return Filter->filterText(); }

void TWorkerSelect_Frm::applyListText(const QString &filter)
{
    Dataset *list = DM->WorkerSelectList_Q;
    const QString byClient = Filter->clientCondition();
    // Used only when the filter really begins with the client condition; a number or name filter
    // makes clientCondition() empty and takes the default path. E.g. client 7 with ЛКМ: the client
    // text, then " and HAVELKM = 1", with WORKED_FOR_CLIENT = 7.
    if (!byClient.isEmpty() && filter.startsWith(byClient)) {
        // The client's condition probes every worker of the register; the
        // same workers are read from the client's own orders and specialty
        // rows instead, the client bound as a parameter, and the other
        // conditions follow as they stand.
        list->setSelectSql(QString::fromUtf8(ScaleSql::WorkerSelectForClient) + filter.mid(byClient.size()));
        list->setParam(QStringLiteral("WORKED_FOR_CLIENT"), Filter->chosenClient());
    } else {
        list->setSelectSql(DM->WorkerSelectDefSql + filter);
    }
    // The name value is bound after the select text is set, on either path.
    if (WorkerFilterPanel::usesFioParam(filter)) { list->setParam(WorkerFilterPanel::FioParam, Filter->fioFilterValue()); }
    list->openFresh();
}

void TWorkerSelect_Frm::SetFiltr_BtnClick()
{
    const QString filter = GetSelectFiltrSQL();
    const bool byName = WorkerFilterPanel::usesFioParam(filter);
    // Refuse a character the connection cannot carry before the list is touched.
    if (byName) { Win1251::encode(Filter->fioFilterValue()); }
    // In debug mode the condition, with the bound name shown quoted, is displayed before the list
    // is reopened.
    if (DM->DebugMode) {
        QString shown = filter;
        if (byName) {
            shown += QStringLiteral("\n%1 = %2").arg(WorkerFilterPanel::FioParam, TDM::quoted(Filter->fioFilterValue()));
        }
        Msg::plain(shown);
    }
    applyListText(filter);
    // The filter-on colour is set even when every control is empty and the condition is empty.
    Filter->showApplied(true);
}

void TWorkerSelect_Frm::UnsetFiltr_BtnClick()
{
    // From the Orders tab the preset specialty and gender stay on screen.
    Filter->clear(OwnerForm == QLatin1String("Plan"));
    // An empty condition leaves the default select text alone.
    applyListText(QString());
    Filter->showApplied(false);
}

void TWorkerSelect_Frm::WorkerChangerChange()
{
    // 0 when the list has no current worker.
    const qint64 id = WorkerChanger->isEmpty() ? 0 : WorkerChanger->id();
    // In the planning tab's walk of the result list only the worker's data is read.
    const bool walking = OwnerForm == QLatin1String("Exit");
    // The card is always updated; its second argument is false only for the "Exit" owner.
    Summary->showWorker(id, !walking);
    if (id == 0 || walking) { return; }

    if (OwnerForm == QLatin1String("Plan")) {
        SelectList_Btn->show();
        // The callback is optional; when it is unset nothing more happens.
        if (planWorkerReload) { planWorkerReload(id); }
    }
}

void TWorkerSelect_Frm::Ok_BtnClick()
{
    // With no current worker the dialog stays open.
    if (WorkerChanger->isEmpty()) { return; }
    done(ChosenOne);
}

void TWorkerSelect_Frm::SelectList_BtnClick() { done(ChosenList); }

// Cancel and Esc both close the dialog with Cancelled.
void TWorkerSelect_Frm::reject() { done(Cancelled); }
