#include "workersummarycard.h"

#include "datagrid.h"
#include "tdm.h"
#include "widgethelpers.h"

#include <QBitmap>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString dateText(const QVariant &v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd.MM.yyyy")); }

QString hoursText(const QVariant &v)
{
    if (v.typeId() == qMetaTypeId<Money>()) { return v.value<Money>().toDisplay(); }
    return Money::fromInt(v.toLongLong()).toDisplay();
}

QLabel *valueLabel(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    return l;
}

}   // namespace

WorkerSummaryCard::WorkerSummaryCard(QWidget *parent) : QWidget(parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 0, 0, 0);

    auto *numRow = new QHBoxLayout;
    auto *numCap = new QLabel(QStringLiteral("Учетный номер: "), this);
    UchNum_Lbl = valueLabel(QStringLiteral("UchNum_Lbl"), this);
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
    Foto_Img = new ImageView(this);
    Foto_Img->setObjectName(QStringLiteral("Foto_Img"));
    Foto_Img->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Foto_Img->setFixedSize(170, 210);
    Foto_Img->setFrameShape(QFrame::StyledPanel);
    top->addWidget(Foto_Img, 0, Qt::AlignTop);

    auto *mainBox = new QGroupBox(QStringLiteral("Основные данные:"), this);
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
    HaveLKM_CB = ShownCheckBox(QStringLiteral("HaveLKM_CB"), QStringLiteral("Есть личная мед. книжка"), mainBox);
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
    FreeCand_CB = ShownCheckBox(QStringLiteral("FreeCand_CB"), QStringLiteral("Кандидат на увольнение"), mainBox);
    FreeCand_CB->setStyleSheet(QStringLiteral("color: #B00000; font-weight: bold"));
    FreeCand_CB->hide();
    g->addWidget(FreeCand_CB, row, 0, 1, 4);
    g->setRowStretch(row + 1, 1);
    top->addWidget(mainBox, 1);
    v->addLayout(top);

    auto *specsBox = new QGroupBox(QStringLiteral("Специализации сотрудника:"), this);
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
    CommsGrid =
        new DataGrid(DM->WorkerComms_Q, {date, ColumnDesc::text(QStringLiteral("Комментарий"), QStringLiteral("COMMENT"))}, this);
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
        hours->addWidget(new QLabel(caption, this), r, 0);
        value = valueLabel(name, this);
        value->setAccessibleName(caption);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = value->font();
        f.setBold(true);
        value->setFont(f);
        hours->addWidget(value, r, 1);
        hours->addWidget(new QLabel(QStringLiteral("ч."), this), r, 2);
    };
    addHours(0, QStringLiteral("Отработано за предыдущий месяц: "), LastMonthHours_lbl, QStringLiteral("LastMonthHours_lbl"));
    addHours(1, QStringLiteral("Отработано в текущем месяце:"), CurHours_lbl, QStringLiteral("CurHours_lbl"));
    hours->setColumnStretch(3, 1);
    v->addLayout(hours);
    showData();
}

void WorkerSummaryCard::showWorker(qint64 workerId, bool whole)
{
    Foto_Img->clearImage();
    DM->WorkerSpecs_Q->close();
    DM->WorkerComms_Q->close();
    if (workerId == 0) {
        DM->WorkerSelected_Tr->commitIfActive();
    } else {
        DM->WorkerSelected_Q->setParam(QStringLiteral("worker_Id"), workerId);
        DM->WorkerSelected_Q->openFresh();
    }
    showData();
    if (workerId == 0 || !whole) { return; }

    showPhoto();
    DM->WorkerSpecs_Q->setParam(QStringLiteral("WorkerID"), workerId);
    DM->WorkerSpecs_Q->openFresh();
    DM->WorkerComms_Q->setParam(QStringLiteral("Worker_ID"), workerId);
    DM->WorkerComms_Q->openFresh();
    DM->WorkerComms_Q->last();
}

void WorkerSummaryCard::showPhoto()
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

void WorkerSummaryCard::showData()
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
