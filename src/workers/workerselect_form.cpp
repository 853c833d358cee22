#include "workerselect_form.h"

#include "datagrid.h"
#include "dbeditors.h"
#include "messages.h"
#include "tdm.h"
#include "widgethelpers.h"
#include "win1251.h"

#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QColor NoFilterColor(0xC0, 0xDC, 0xC0);
const QColor FilterOnColor(0xFB, 0xB9, 0xB7);
const QString FioParam = QStringLiteral("FIO_FILTR");

QString fiveDigits(const QVariant &v)
{
    if (v.isNull()) { return {}; }
    return QString::number(v.toLongLong()).rightJustified(5, QLatin1Char('0'));
}

QString dateText(const QVariant &v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd.MM.yyyy")); }

QString hoursText(const QVariant &v)
{
    if (v.typeId() == qMetaTypeId<Money>()) { return v.value<Money>().toDisplay(); }
    return Money::fromInt(v.toLongLong()).toDisplay();
}

QComboBox *choiceCombo(const QString &name, const QString &hint, QWidget *parent)
{
    auto *cb = new QComboBox(parent);
    cb->setObjectName(name);
    cb->setPlaceholderText(hint);
    cb->setToolTip(hint);
    cb->setAccessibleName(hint);
    cb->setMinimumContentsLength(12);
    cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return cb;
}

QLabel *valueLabel(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    return l;
}

QCheckBox *readOnlyBox(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QCheckBox(text, parent);
    b->setObjectName(name);
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TWorkerSelect_Frm::TWorkerSelect_Frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WorkerSelect_Frm"));
    setWindowTitle(QStringLiteral("Окно выбора сотрудника"));
    resize(1180, 720);

    auto *main = new QVBoxLayout(this);
    main->addWidget(buildFilters());

    auto *split = new QSplitter(Qt::Horizontal, this);
    QList<ColumnDesc> listCols;
    ColumnDesc num = ColumnDesc::text(QStringLiteral("Уч. ном."), QStringLiteral("ID"));
    num.displayText = fiveDigits;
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
    split->addWidget(buildSummary());
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({320, 860});
    main->addWidget(split, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Ok_Btn = new QPushButton(QStringLiteral("Выбрать одного"), this);
    Ok_Btn->setObjectName(QStringLiteral("Ok_Btn"));
    SelectList_Btn = new QPushButton(QStringLiteral("Выбрать списком"), this);
    SelectList_Btn->setObjectName(QStringLiteral("SelectList_Btn"));
    SelectList_Btn->hide();
    Cancel_Btn = new QPushButton(QStringLiteral("Отмена"), this);
    Cancel_Btn->setObjectName(QStringLiteral("Cancel_Btn"));
    for (QPushButton *b : {Ok_Btn, SelectList_Btn, Cancel_Btn}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(130);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);

    // No button takes Enter: Enter in the number or name field applies the filter.
    for (QPushButton *b : findChildren<QPushButton *>()) { b->setAutoDefault(false); }

    WorkerChanger = new Changer(DM->WorkerSelectList_Q, QStringLiteral("ID"), this);
    connect(WorkerChanger, &Changer::changed, this, &TWorkerSelect_Frm::WorkerChangerChange);
    connect(WorkersGrid, &DataGrid::doubleClicked, this, &TWorkerSelect_Frm::Ok_BtnClick);
    connect(Ok_Btn, &QPushButton::clicked, this, &TWorkerSelect_Frm::Ok_BtnClick);
    connect(SelectList_Btn, &QPushButton::clicked, this, &TWorkerSelect_Frm::SelectList_BtnClick);
    connect(Cancel_Btn, &QPushButton::clicked, this, &TWorkerSelect_Frm::reject);
    connect(SetFiltr_Btn, &QPushButton::clicked, this, &TWorkerSelect_Frm::SetFiltr_BtnClick);
    connect(UnsetFiltr_Btn, &QPushButton::clicked, this, &TWorkerSelect_Frm::UnsetFiltr_BtnClick);
    connect(UchNum_edt, &QLineEdit::returnPressed, this, &TWorkerSelect_Frm::SetFiltr_BtnClick);
    connect(FIO_edt, &QLineEdit::returnPressed, this, &TWorkerSelect_Frm::SetFiltr_BtnClick);

    setFilterColor(NoFilterColor);
    loadChoices();
    showSummary();
}

TWorkerSelect_Frm::~TWorkerSelect_Frm() = default;

QWidget *TWorkerSelect_Frm::buildFilters()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);

    UchNum_edt = new QLineEdit(box);
    UchNum_edt->setObjectName(QStringLiteral("UchNum_edt"));
    UchNum_edt->setPlaceholderText(QStringLiteral("Уч. номер..."));
    UchNum_edt->setAccessibleName(QStringLiteral("Уч. номер..."));
    UchNum_edt->setMaxLength(9);
    // Typed keys are filtered below; the validator also keeps pasted text to digits.
    UchNum_edt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), UchNum_edt));
    UchNum_edt->installEventFilter(this);
    UchNum_edt->setMaximumWidth(110);

    FIO_edt = new QLineEdit(box);
    FIO_edt->setObjectName(QStringLiteral("FIO_edt"));
    FIO_edt->setPlaceholderText(QStringLiteral("Ф.И.О. (краткое)..."));
    FIO_edt->setAccessibleName(QStringLiteral("Ф.И.О. (краткое)..."));
    FIO_edt->setMaxLength(150);   // the length of the short name

    Gend_CB = choiceCombo(QStringLiteral("Gend_CB"), QStringLiteral("Пол"), box);
    Gend_CB->setMinimumContentsLength(8);
    Spec_CB = choiceCombo(QStringLiteral("Spec_CB"), QStringLiteral("Специализация"), box);
    Dep_CB = choiceCombo(QStringLiteral("Dep_CB"), QStringLiteral("Позразделение"), box);
    WorkedFor_CB = choiceCombo(QStringLiteral("WorkedFor_CB"), QStringLiteral("Раньше работал у клиента..."), box);
    WorkedFor_CB->setMinimumContentsLength(22);
    MetroFiltr_CB = choiceCombo(QStringLiteral("MetroFiltr_CB"), QStringLiteral("Станция метро"), box);
    for (QComboBox *cb : {Gend_CB, Spec_CB, Dep_CB, WorkedFor_CB, MetroFiltr_CB}) { cb->installEventFilter(this); }

    UseAge_CB = new QCheckBox(QStringLiteral("Возраст от:"), box);
    UseAge_CB->setObjectName(QStringLiteral("UseAge_CB"));
    AgeFrom_spn = new QSpinBox(box);
    AgeFrom_spn->setObjectName(QStringLiteral("AgeFrom_spn"));
    AgeFrom_spn->setAccessibleName(QStringLiteral("Возраст от:"));
    auto *toLbl = new QLabel(QStringLiteral("до"), box);
    AgeEnd_spn = new QSpinBox(box);
    AgeEnd_spn->setObjectName(QStringLiteral("AgeEnd_spn"));
    toLbl->setBuddy(AgeEnd_spn);
    AgeEnd_spn->setAccessibleName(QStringLiteral("до"));
    for (QSpinBox *s : {AgeFrom_spn, AgeEnd_spn}) { s->setRange(0, 100); }
    AgeFrom_spn->setValue(20);
    AgeEnd_spn->setValue(55);

    LKM_CB = new QCheckBox(QStringLiteral("Есть ЛКМ"), box);
    LKM_CB->setObjectName(QStringLiteral("LKM_CB"));

    SetFiltr_Btn = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), box);
    SetFiltr_Btn->setObjectName(QStringLiteral("SetFiltr_Btn"));
    SetFiltr_Btn->setToolTip(QStringLiteral("Применить фильтр"));
    SetFiltr_Btn->setAccessibleName(QStringLiteral("Применить фильтр"));
    UnsetFiltr_Btn = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QString(), box);
    UnsetFiltr_Btn->setObjectName(QStringLiteral("UnsetFiltr_Btn"));
    UnsetFiltr_Btn->setToolTip(QStringLiteral("Убрать все фильтры"));
    UnsetFiltr_Btn->setAccessibleName(QStringLiteral("Убрать все фильтры"));
    for (QPushButton *b : {SetFiltr_Btn, UnsetFiltr_Btn}) { b->setMinimumSize(40, 28); }

    grid->addWidget(UchNum_edt, 0, 0);
    grid->addWidget(FIO_edt, 0, 1, 1, 2);
    grid->addWidget(Gend_CB, 0, 3);
    grid->addWidget(Spec_CB, 0, 4);
    grid->addWidget(Dep_CB, 0, 5);
    grid->addWidget(MetroFiltr_CB, 0, 6);
    grid->addWidget(SetFiltr_Btn, 0, 7);

    auto *age = new QHBoxLayout;
    age->addWidget(UseAge_CB);
    age->addWidget(AgeFrom_spn);
    age->addWidget(toLbl);
    age->addWidget(AgeEnd_spn);
    age->addStretch(1);
    grid->addLayout(age, 1, 0, 1, 2);
    grid->addWidget(LKM_CB, 1, 2);
    grid->addWidget(WorkedFor_CB, 1, 3, 1, 4);
    grid->addWidget(UnsetFiltr_Btn, 1, 7);
    grid->setColumnStretch(1, 2);
    for (int c = 3; c <= 6; ++c) { grid->setColumnStretch(c, 1); }
    return box;
}

QWidget *TWorkerSelect_Frm::buildSummary()
{
    auto *side = new QWidget(this);
    auto *v = new QVBoxLayout(side);
    v->setContentsMargins(6, 0, 0, 0);

    auto *numRow = new QHBoxLayout;
    auto *numCap = new QLabel(QStringLiteral("Учетный номер: "), side);
    UchNum_Lbl = valueLabel(QStringLiteral("UchNum_Lbl"), side);
    QFont bold = UchNum_Lbl->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    numCap->setFont(bold);
    UchNum_Lbl->setFont(bold);
    UchNum_Lbl->setAccessibleName(numCap->text());
    numRow->addWidget(numCap);
    numRow->addWidget(UchNum_Lbl, 1);
    v->addLayout(numRow);

    auto *top = new QHBoxLayout;
    Foto_Img = new ImageView(side);
    Foto_Img->setObjectName(QStringLiteral("Foto_Img"));
    Foto_Img->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Foto_Img->setFixedSize(170, 210);
    Foto_Img->setFrameShape(QFrame::StyledPanel);
    top->addWidget(Foto_Img, 0, Qt::AlignTop);

    auto *mainBox = new QGroupBox(QStringLiteral("Основные данные:"), side);
    auto *g = new QGridLayout(mainBox);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    int row = 0;
    auto addRow = [&](const QString &caption, QLabel *value, int col = 0, int span = 3) {
        auto *cap = new QLabel(caption, mainBox);
        cap->setAlignment(Qt::AlignRight | Qt::AlignTop);
        value->setAccessibleName(caption);
        g->addWidget(cap, row, col);
        g->addWidget(value, row, col + 1, 1, span);
    };
    Fio_lbl = valueLabel(QStringLiteral("Fio_lbl"), mainBox);
    addRow(QStringLiteral("Ф.И.О.:"), Fio_lbl);
    ++row;
    BirthDate_lbl = valueLabel(QStringLiteral("BirthDate_lbl"), mainBox);
    addRow(QStringLiteral("Дата рождения:"), BirthDate_lbl, 0, 1);
    Age_lbl = valueLabel(QStringLiteral("Age_lbl"), mainBox);
    addRow(QStringLiteral("Возраст:"), Age_lbl, 2, 1);
    ++row;
    Gend_lbl = valueLabel(QStringLiteral("Gend_lbl"), mainBox);
    addRow(QStringLiteral("Пол:"), Gend_lbl);
    ++row;
    FactAdres_lbl = valueLabel(QStringLiteral("FactAdres_lbl"), mainBox);
    addRow(QStringLiteral("Факт. адрес:"), FactAdres_lbl);
    ++row;
    EmplDate_lbl = valueLabel(QStringLiteral("EmplDate_lbl"), mainBox);
    addRow(QStringLiteral("Принят на работу:"), EmplDate_lbl, 0, 1);
    Status_lbl = valueLabel(QStringLiteral("Status_lbl"), mainBox);
    addRow(QStringLiteral("Статус:"), Status_lbl, 2, 1);
    ++row;
    Dep_lbl = valueLabel(QStringLiteral("Dep_lbl"), mainBox);
    addRow(QStringLiteral("Подразделение:"), Dep_lbl);
    ++row;
    HaveLKM_CB = readOnlyBox(QStringLiteral("HaveLKM_CB"), QStringLiteral("Есть личная мед. книжка"), mainBox);
    g->addWidget(HaveLKM_CB, row, 0, 1, 2);
    LkmDate_lbl = valueLabel(QStringLiteral("LkmDate_lbl"), mainBox);
    addRow(QStringLiteral("действительна до:"), LkmDate_lbl, 2, 1);
    ++row;
    CompUse_lbl = valueLabel(QStringLiteral("CompUse_lbl"), mainBox);
    addRow(QStringLiteral("Владение ПК:"), CompUse_lbl);
    ++row;
    Phones_lbl = valueLabel(QStringLiteral("Phones_lbl"), mainBox);
    addRow(QStringLiteral("Телефоны:"), Phones_lbl);
    ++row;
    Metro_lbl = valueLabel(QStringLiteral("Metro_lbl"), mainBox);
    addRow(QStringLiteral("Метро:"), Metro_lbl);
    ++row;
    FreeCand_CB = readOnlyBox(QStringLiteral("FreeCand_CB"), QStringLiteral("Кандидат на увольнение"), mainBox);
    FreeCand_CB->setStyleSheet(QStringLiteral("color: #B00000; font-weight: bold"));
    FreeCand_CB->hide();
    g->addWidget(FreeCand_CB, row, 0, 1, 4);
    g->setRowStretch(row + 1, 1);
    top->addWidget(mainBox, 1);
    v->addLayout(top);

    auto *specsBox = new QGroupBox(QStringLiteral("Специализации сотрудника:"), side);
    auto *sv = new QVBoxLayout(specsBox);
    SpecsGrid = new DataGrid(DM->WorkerSpecs_Q,
                             {ColumnDesc::text(QStringLiteral("Специализация"), QStringLiteral("SPEC_S")),
                              ColumnDesc::text(QStringLiteral("Клиент"), QStringLiteral("CLIENT_NAME")),
                              ColumnDesc::text(QStringLiteral("Комментарии"), QStringLiteral("COMMS"))},
                             specsBox);
    SpecsGrid->setObjectName(QStringLiteral("SelSpecs_View"));
    SpecsGrid->setAccessibleName(QStringLiteral("Специализации сотрудника:"));
    SpecsGrid->setEmptyText(QStringLiteral("<Специализации не присвоены>"));
    sv->addWidget(SpecsGrid);
    v->addWidget(specsBox, 1);

    ColumnDesc date = ColumnDesc::text(QStringLiteral("Дата"), QStringLiteral("DATE_COMM"));
    date.editor = ColumnDesc::Date;
    date.width = 90;
    CommsGrid = new DataGrid(DM->WorkerComms_Q, {date, ColumnDesc::text(QStringLiteral("Комментарий"), QStringLiteral("COMMENT"))}, side);
    CommsGrid->setObjectName(QStringLiteral("SelComms_View"));
    CommsGrid->setAccessibleName(QStringLiteral("Комментарий"));
    CommsGrid->setEmptyText(QStringLiteral("<Комментариев нет>"));
    v->addWidget(CommsGrid, 1);
    for (DataGrid *dg : {SpecsGrid, CommsGrid}) {
        dg->setEditable(false);
        dg->setAppendAllowed(false);
        dg->setSortingAllowed(false);
        dg->setWholeRowSelection(true);
        dg->setRowsGrowWithText(true);
        dg->setSaveOnExit(DataGrid::SaveOnExit::Never);
    }

    auto *hours = new QGridLayout;
    auto addHours = [&](int r, const QString &caption, QLabel *&value, const QString &name) {
        hours->addWidget(new QLabel(caption, side), r, 0);
        value = valueLabel(name, side);
        value->setAccessibleName(caption);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = value->font();
        f.setBold(true);
        value->setFont(f);
        hours->addWidget(value, r, 1);
        hours->addWidget(new QLabel(QStringLiteral("ч."), side), r, 2);
    };
    addHours(0, QStringLiteral("Отработано за предыдущий месяц: "), LastMonthHours_lbl, QStringLiteral("LastMonthHours_lbl"));
    addHours(1, QStringLiteral("Отработано в текущем месяце:"), CurHours_lbl, QStringLiteral("CurHours_lbl"));
    hours->setColumnStretch(3, 1);
    v->addLayout(hours);
    return side;
}

void TWorkerSelect_Frm::loadChoices()
{
    if (!DM->DB->isOpen()) { return; }
    ChoiceList list;
    DM->StrListFromCatNum(100, list, false);
    FillCombo(Gend_CB, list);
    DM->StrListFromCat(QStringLiteral("Select ID, Name from SPECS"), list, true);
    FillCombo(Spec_CB, list);
    DM->StrListFromCatNum(600, list, false);
    FillCombo(Dep_CB, list);
    DM->StrListFromCat(QStringLiteral("Select ID, ShortName from Clietns"), list, true);
    FillCombo(WorkedFor_CB, list);
    DM->StrListFromCat(QStringLiteral("Select ID, Name from METRO_STATIONS"), list, true);
    FillCombo(MetroFiltr_CB, list);
    for (QComboBox *cb : {Gend_CB, Spec_CB, Dep_CB, WorkedFor_CB, MetroFiltr_CB}) { cb->setCurrentIndex(-1); }
}

void TWorkerSelect_Frm::openList(qint64 workerId)
{
    Dataset *list = DM->WorkerSelectList_Q;
    list->openFresh();
    if (workerId != 0) { list->locate(QStringLiteral("ID"), workerId); }
    WorkerChanger->check();
}

QString TWorkerSelect_Frm::GetSelectFiltrSQL() const
{
    const QString And = QStringLiteral(" and ");
    // The number is digits only, so it can stand in the statement.
    if (!UchNum_edt->text().isEmpty()) { return And + QStringLiteral(" ID = ") + UchNum_edt->text(); }
    // The name goes to the server as a parameter, never as statement text.
    if (!FIO_edt->text().isEmpty()) { return And + QStringLiteral(" upper(fio_short) starting :") + FioParam; }

    QString f;
    if (WorkedFor_CB->currentIndex() >= 0) {
        f += And + QStringLiteral("((select Res from check_worker_byclient(%1, ID)) = 1)").arg(GetIntFromCombo(WorkedFor_CB));
    }
    // The third gender entry stands for "any".
    if (Gend_CB->currentIndex() >= 0 && Gend_CB->currentIndex() != 2) {
        f += And + QStringLiteral("GEND_ID = %1").arg(GetIntFromCombo(Gend_CB));
    }
    if (Spec_CB->currentIndex() >= 0) {
        f += And + QStringLiteral(" ((SELECT Res FROM CHECK_WORKER_BYSPEC(ID,%1)) =1)").arg(GetIntFromCombo(Spec_CB));
    }
    if (Dep_CB->currentIndex() >= 0) { f += And + QStringLiteral("DEPARTMENT_ID = %1").arg(GetIntFromCombo(Dep_CB)); }
    if (MetroFiltr_CB->currentIndex() >= 0) { f += And + QStringLiteral("METRO_ID = %1").arg(GetIntFromCombo(MetroFiltr_CB)); }
    if (LKM_CB->isChecked()) { f += And + QStringLiteral("HAVELKM = 1"); }
    if (UseAge_CB->isChecked()) {
        f += And + QStringLiteral("((extract(year from current_date) - extract(year from w.birthdate)) between %1 and %2)")
                       .arg(AgeFrom_spn->text(), AgeEnd_spn->text());
    }
    return f;
}

QString TWorkerSelect_Frm::fioFilterValue() const { return FIO_edt->text().toUpper(); }

void TWorkerSelect_Frm::applyListText(const QString &filter)
{
    Dataset *list = DM->WorkerSelectList_Q;
    list->setSelectSql(DM->WorkerSelectDefSql + filter);
    if (filter.contains(QLatin1Char(':') + FioParam)) { list->setParam(FioParam, fioFilterValue()); }
    list->openFresh();
}

void TWorkerSelect_Frm::SetFiltr_BtnClick()
{
    const QString filter = GetSelectFiltrSQL();
    if (filter.contains(QLatin1Char(':') + FioParam)) {
        // Refuse a character the connection cannot carry before the list is touched.
        Win1251::encode(fioFilterValue());
    }
    if (DM->DebugMode) {
        QString shown = filter;
        if (filter.contains(QLatin1Char(':') + FioParam)) { shown += QStringLiteral("\n%1 = %2").arg(FioParam, TDM::quoted(fioFilterValue())); }
        Msg::plain(shown);
    }
    applyListText(filter);
    setFilterColor(FilterOnColor);
}

void TWorkerSelect_Frm::UnsetFiltr_BtnClick()
{
    MetroFiltr_CB->setCurrentIndex(-1);
    WorkedFor_CB->setCurrentIndex(-1);
    FIO_edt->clear();
    UchNum_edt->clear();
    Dep_CB->setCurrentIndex(-1);
    UseAge_CB->setChecked(false);
    LKM_CB->setChecked(false);
    if (OwnerForm == QLatin1String("Plan")) {
        // From the Orders tab the preset specialty and gender stay on screen.
        Spec_CB->setCurrentIndex(-1);
        Gend_CB->setCurrentIndex(-1);
    }
    applyListText(QString());
    setFilterColor(NoFilterColor);
}

void TWorkerSelect_Frm::setFilterColor(const QColor &c)
{
    m_filterColor = c;
    SetFiltr_Btn->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #8A8A8A; border-radius: 3px; }").arg(c.name()));
}

void TWorkerSelect_Frm::WorkerChangerChange()
{
    Foto_Img->clearImage();
    DM->WorkerSpecs_Q->close();
    DM->WorkerComms_Q->close();
    if (WorkerChanger->isEmpty()) {
        DM->WorkerSelected_Tr->commitIfActive();
        showSummary();
        return;
    }
    const qint64 id = WorkerChanger->id();
    DM->WorkerSelected_Q->setParam(QStringLiteral("worker_Id"), id);
    DM->WorkerSelected_Q->openFresh();
    showSummary();
    if (OwnerForm == QLatin1String("Exit")) { return; }

    showWorkerPhoto();
    DM->WorkerSpecs_Q->setParam(QStringLiteral("WorkerID"), id);
    DM->WorkerSpecs_Q->openFresh();
    DM->WorkerComms_Q->setParam(QStringLiteral("Worker_ID"), id);
    DM->WorkerComms_Q->openFresh();
    DM->WorkerComms_Q->last();

    if (OwnerForm == QLatin1String("Plan")) {
        SelectList_Btn->show();
        if (planWorkerReload) { planWorkerReload(id); }
    }
}

void TWorkerSelect_Frm::showWorkerPhoto()
{
    Dataset *w = DM->WorkerSelected_Q;
    if (LoadImageFromBlob(w, Foto_Img, QStringLiteral("FOTO"))) { return; }
    const qint64 gend = w->intValue(QStringLiteral("GEND_ID"));
    const int index = gend == 1001 ? 0 : gend == 1002 ? 1 : -1;
    if (index < 0) { return; }
    QPixmap pic = StockPicture(index);
    pic.setMask(pic.createMaskFromColor(Qt::white));   // white shows as transparent
    Foto_Img->setImage(pic);
}

void TWorkerSelect_Frm::showSummary()
{
    Dataset *w = DM->WorkerSelected_Q;
    const bool has = w->isOpen() && w->currentRow() >= 0;
    auto t = [&](const char *field) { return has ? w->text(QLatin1String(field)).trimmed() : QString(); };
    UchNum_Lbl->setText(t("UCHNUM"));
    Fio_lbl->setText(t("FIO"));
    const QString birth = has ? dateText(w->value(QStringLiteral("BIRTHDATE"))) : QString();
    BirthDate_lbl->setText(birth.isEmpty() ? QString() : birth + QStringLiteral(" г."));
    Age_lbl->setText(t("AGE_S"));
    Gend_lbl->setText(t("GEND_S"));
    FactAdres_lbl->setText(t("FACT_ADRES"));
    EmplDate_lbl->setText(has ? dateText(w->value(QStringLiteral("EMPLOYEDDATE"))) : QString());
    Status_lbl->setText(t("WSTATUS_S"));
    Dep_lbl->setText(t("DEPARTMENT_S"));
    HaveLKM_CB->setChecked(has && w->intValue(QStringLiteral("HAVELKM")) == 1);
    LkmDate_lbl->setText(has ? dateText(w->value(QStringLiteral("LKMDATE"))) : QString());
    CompUse_lbl->setText(t("COMPUSETLEVEL_S"));
    Phones_lbl->setText(t("PHONES"));
    Metro_lbl->setText(t("METRO_S"));
    const bool cand = has && w->intValue(QStringLiteral("ISFREECAND")) == 1;
    FreeCand_CB->setChecked(cand);
    FreeCand_CB->setVisible(cand);
    LastMonthHours_lbl->setText(has ? hoursText(w->value(QStringLiteral("LASTMONTHHOURS"))) : QString());
    CurHours_lbl->setText(has ? hoursText(w->value(QStringLiteral("CURMONTHHOURS"))) : QString());
}

void TWorkerSelect_Frm::Ok_BtnClick()
{
    if (WorkerChanger->isEmpty()) { return; }
    done(ChosenOne);
}

void TWorkerSelect_Frm::SelectList_BtnClick() { done(ChosenList); }

void TWorkerSelect_Frm::reject() { done(Cancelled); }

bool TWorkerSelect_Frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (watched == UchNum_edt) {
            // Only digits, Backspace and Enter; other typed characters are dropped.
            const QString text = k->text();
            const bool typed = !text.isEmpty() && text.at(0).isPrint();
            if (typed && !(text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))) {
                return true;
            }
        } else if (auto *cb = qobject_cast<QComboBox *>(watched)) {
            // Delete empties a choice list.
            if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
                cb->setCurrentIndex(-1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
