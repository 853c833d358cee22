/*
 * Builds the worker card: six framed groups of data-bound editors, a photo column beside the
 * passport group, and a read-only list of the worker's specialisations below. The editors are
 * declared as rows of one CardFields table. Each row gives the frame, a number, the caption, the
 * column, the editor kind, the member, the object name, the grid position and options. The members
 * named in the table are used as editors right after it, and each frame's rows are placed into
 * that frame's grid. The constructor then applies the few looks the table cannot express and
 * chains the tab order. refreshLookups reloads every lookup combo on the card.
 */
#include "workercard.h"

#include "cardfields.h"
#include "dbeditors.h"
#include "tdm.h"
#include "widgethelpers.h"
#include "workerspecslist.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The frames of the card, top to bottom.
enum Frame { Passport, Work, Contacts, Education, Other, Bank, FrameCount };

// Gives each frame a group title and the grid columns that get stretch 1 and share the spare
// width; the other columns keep their natural width.
struct FrameLook
{
    const char *title;
    QList<int> stretchedColumns;
};

// Indexed by Frame, so the entries must stay in enum order. Example: Passport stretches columns 1
// and 3, where most of its editors sit, while Contacts stretches none.
const FrameLook Frames[FrameCount] = {
    {"Паспорт:", {1, 3}},         {"Данные о работе:", {1, 3}},
    {"Связь с сотрудником:", {}}, {"Данные об образовании и умениях: ", {1}},
    {"Прочая информация:", {1}},  {"Банковская информация:", {1}},
};

}   // namespace

// Scans every child label for one whose buddy is the editor and returns the first found; null when
// no label is tied to it.
QLabel *WorkerCard::captionOf(const QWidget *editor) const
{
    for (QLabel *l : findChildren<QLabel *>()) {
        if (l->buddy() == editor) { return l; }
    }
    return nullptr;
}

WorkerCard::WorkerCard(Dataset *ds, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WorkerCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(8);

    using F = CardField;
    // clang-format off
    CardFields fields(ds, this, {
        // frame   no. caption                        column             editor     member                  object name              row col span caption  list / limit
        {Passport,  1, "Ф.И.О.:",                    "FIO",             F::Text,   WorkerFIO_Edt,          "WorkerFIO_Edt",          0, 1, 3},
        {Passport,  2, "Кратко:",                    "FIO_SHORT",       F::Text,   WorkerShortName_Edt,    "WorkerShortName_Edt",    1, 1, 3},
        {Passport,  3, "Дата рождения:",             "BIRTHDATE",       F::Date,   cxDBDateEdit1,          "cxDBDateEdit1",          2, 1},
        {Passport,  0, "Возраст:",                   "AGE_S",           F::Value,  AGE_S,                  "AGE_S",                  2, 3, 1, F::BesideRight},
        {Passport,  4, "Пол:",                       "GEND_ID",         F::Lookup, WorkerGend_CB,          "WorkerGend_CB",          3, 1, 1, F::Beside, DM->Gend_Cat_Q},
        {Passport,  5, "Паспорт:",                   "PASSPORT_SER",    F::Text,   WorkerPasspSer_Edt,     "WorkerPasspSer_Edt",     4, 1, 1, F::Beside, nullptr, 4},
        {Passport,  0, "Номер паспорта",             "PASSPORT_NUM",    F::Text,   WorkerPasspNum_Edt,     "WorkerPasspNum_Edt",     4, 1, 1, F::None, nullptr, 6},
        {Passport,  6, "Выдан:",                     "PASSPDATE",       F::Date,   cxDBDateEdit2,          "cxDBDateEdit2",          5, 1},
        {Passport,  0, "Код подраздения:",           "PASSP_ORG_COD",   F::Text,   WorkerPasspOrgCod_Edt,  "WorkerPasspOrgCod_Edt",  5, 3, 1, F::BesideRight},
        {Passport,  7, "Выдал: ",                    "PASSP_ORGAN",     F::Text,   WorkerPasspOrgan_Edt,   "WorkerPasspOrgan_Edt",   6, 1, 3},
        {Passport,  8, "Место рождения:",            "BIRTH_PLACE",     F::Text,   WorkerBirthPlace_Edt,   "WorkerBirthPlace_Edt",   7, 1, 3},
        {Passport,  9, "Прописка: ",                 "PROPISKA",        F::Text,   WorkerPropiska_Edt,     "WorkerPropiska_Edt",     8, 1, 3},
        {Passport, 10, "Факт. проживание:",          "FACT_ADRES",      F::Text,   WorkerFactAdres_Edt,    "WorkerFactAdres_Edt",    9, 1, 3},
        {Work,      0, "Учетный номер: ",            "UchNum",          F::Value,  UchNum,                 "UchNum",                 0, 1},
        {Work,     11, "Принят на работу:",          "EMPLOYEDDATE",    F::Date,   WorkerEmplDate_Edt,     "WorkerEmplDate_Edt",     0, 3},
        {Work,     12, "Текущий статус:",            "WSTATUS_ID",      F::Lookup, WorkerStatus_CB,        "WorkerStatus_CB",        1, 1, 1, F::Beside, DM->WorkerStatus_Cat_Q},
        {Work,     13, "Подразделение:",             "DEPARTMENT_ID",   F::Lookup, WorkerDep_CB,           "WorkerDep_CB",           1, 3, 1, F::Beside, DM->WorkerDeps_Cat_Q},
        {Work,      0, "Кандидат на увольнение",     "ISFREECAND",      F::Check,  WorkerFreeCand_Chk,     "WorkerFreeCand_Chk",     2, 0, 4},
        {Contacts, 14, "Тел.",                       "PHONE1",          F::Text,   WorkerPhone1_Edt,       "WorkerPhone1_Edt",       0, 1},
        {Contacts,  0, "Тел. 2",                     "PHONE2",          F::Text,   WorkerPhone2_Edt,       "WorkerPhone2_Edt",       0, 2, 1, F::None},
        {Contacts,  0, "Тел. 3",                     "PHONE3",          F::Text,   WorkerPhone3_Edt,       "WorkerPhone3_Edt",       0, 3, 1, F::None},
        {Contacts, 15, "Домашний телефон:",          "PHONEDOM",        F::Text,   WorkerPhoneDom_Edt,     "WorkerPhoneDom_Edt",     1, 1},
        {Contacts, 16, "Email:",                     "EMAIL1",          F::Text,   WorkerEmail1_Edt,       "WorkerEmail1_Edt",       2, 1},
        {Contacts,  0, "Email 2",                    "EMAIL2",          F::Text,   WorkerEmail2_Edt,       "WorkerEmail2_Edt",       2, 2, 2, F::None},
        {Education, 17, "Учебное заведение:",        "EDUC_CENTR",      F::Text,   WorkerEducCentr_Edt,    "WorkerEducCentr_Edt",    0, 1, 3},
        {Education, 18, "Окончено:",                 "EDUC_ENDDATE",    F::Date,   cxDBDateEdit4,          "cxDBDateEdit4",          1, 1},
        {Education, 19, "Специальность:",            "EDUC_SPEC",       F::Text,   WorkerEducSpec_Edt,     "WorkerEducSpec_Edt",     2, 1, 3},
        {Education, 20, "Есть личная мед. книжка",   "HAVELKM",         F::Check,  WorkerHaveLkm_Chk,      "WorkerHaveLkm_Chk",      3, 0, 2},
        {Education, 21, "Действительная до:",        "LKMDATE",         F::Date,   cxDBDateEdit5,          "cxDBDateEdit5",          3, 3},
        {Education, 22, "Пользователь ПК:",          "COMPUSERLEVEL_ID", F::Lookup, WorkerCompUser_CB,     "WorkerCompUser_CB",      4, 1, 1, F::Beside, DM->CompUser_Cat_Q},
        {Education, 23, "Дополнительные сведения об образовании и умениях:",
                                                     "EDUCATION_COMMS", F::Memo,   WorkerEducComms_Mem,    "WorkerEducComms_Mem",    6, 0, 4, F::Above, nullptr, 60},
        {Other,    24, "Ближайшая станция метро:",   "METRO_ID",        F::Lookup, WorkerMetro_CB,         "WorkerMetro_CB",         0, 1, 3, F::Beside, DM->Metro_Cat_Q},
        {Other,    25, "Рост сотрудника:",           "WROST",           F::Spin,   WorkerRost_Spin,        "WorkerRost_Spin",        1, 1, 1, F::Beside, nullptr, 230},
        {Other,    26, "Размер одежды:",             "WSIZE",           F::Spin,   WorkerSize_Spin,        "WorkerSize_Spin",        1, 3, 1, F::Beside, nullptr, 80},
        {Other,    27, "Примечания:",                "COMMS",           F::Memo,   WorkerComms_Mem,        "WorkerComms_Mem",        3, 0, 4, F::Above, nullptr, 80},
        {Bank,     28, "Банк:",                      "BANKNAME",        F::Text,   WorkerBankName_Edt,     "WorkerBankName_Edt",     0, 1},
        {Bank,     29, "Карта:",                     "BANKCARD",        F::Text,   WorkerBankCard_Edt,     "WorkerBankCard_Edt",     1, 1},
        {Bank,     30, "Счет:",                      "BANKBILL",        F::Text,   WorkerBankBill_Edt,     "WorkerBankBill_Edt",     2, 1},
    });
    // clang-format on

    for (int f = 0; f < FrameCount; ++f) {
        // The titles are UTF-8 byte strings, hence fromUtf8. One group box is made per Frame in
        // enum order, which is also their order top to bottom.
        auto *box = new QGroupBox(QString::fromUtf8(Frames[f].title), this);
        auto *grid = new QGridLayout;
        for (int c : Frames[f].stretchedColumns) { grid->setColumnStretch(c, 1); }
        if (f == Passport) {
            // The photo stands left of the passport fields.
            auto *row = new QHBoxLayout(box);
            // The passport box's layout is a row: the photo column first, then the grid taking the
            // remaining width with stretch 1.
            row->addLayout(photoColumn());
            row->addLayout(grid, 1);
        } else {
            // The other frames give their grid to the box directly.
            box->setLayout(grid);
        }
        // The grid positions in the table are relative to this frame's own grid.
        fields.place(f, grid);
        // rowCount is one past the last row used, so with rows 0 to 9 placed, row 10 takes the
        // stretch. This keeps the passport fields at the top when the photo column is taller.
        if (f == Passport) { grid->setRowStretch(grid->rowCount(), 1); }
        outer->addWidget(box);
    }

    // What the table does not say: the passport's two parts are narrow, the
    // account number is bold, the notes always show their scroll bar.
    WorkerPasspSer_Edt->setMaximumWidth(60);
    WorkerPasspNum_Edt->setMaximumWidth(90);
    // The current font is copied before bold is set, so the other font properties of UchNum are
    // kept.
    QFont bold = UchNum->font();
    bold.setBold(true);
    UchNum->setFont(bold);
    WorkerComms_Mem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // "Специализации сотрудника:" (read-only)
    auto *specsBox = new QGroupBox(QStringLiteral("Специализации сотрудника:"), this);
    auto *specs = new QVBoxLayout(specsBox);
    // The list reads DM->WorkerSpecs_Q rather than the dataset ds given to the card. DM must exist
    // when the card is built, as the lookup rows also read its catalogue queries.
    WorkerSpecs_Grid = new WorkerSpecsList(DM->WorkerSpecs_Q, this);
    WorkerSpecs_Grid->setObjectName(QStringLiteral("cxGridDBTableView6"));
    WorkerSpecs_Grid->setMinimumHeight(140);
    WorkerSpecs_Grid->setAccessibleName(QStringLiteral("Специализации сотрудника"));
    specs->addWidget(WorkerSpecs_Grid);
    outer->addWidget(specsBox);
    // The trailing stretch keeps the groups at the top when the card is taller than its content.
    outer->addStretch();

    // Tab walks the fields in their numbered order.
    m_order = fields.editors();
    fields.chainTabOrder();
}

QVBoxLayout *WorkerCard::photoColumn()
{
    // Builds the fixed 150 by 190 photo with its choose button below and a stretch under both. The
    // returned layout has no parent until the caller adds it.
    auto *photoCol = new QVBoxLayout;
    WorkerFoto_img = new ImageView(this);
    WorkerFoto_img->setObjectName(QStringLiteral("WorkerFoto_img"));
    WorkerFoto_img->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    WorkerFoto_img->setFixedSize(150, 190);
    WorkerFoto_img->setFrameShape(QFrame::StyledPanel);
    WorkerFoto_img->setAccessibleName(QStringLiteral("Фотография сотрудника"));
    WorkerFotoAdd_btn = new QPushButton(QStringLiteral("Выбрать..."), this);
    WorkerFotoAdd_btn->setObjectName(QStringLiteral("WorkerFotoAdd_btn"));
    // Tab focus only: a click on the button does not take focus from the editor in use.
    WorkerFotoAdd_btn->setFocusPolicy(Qt::TabFocus);
    photoCol->addWidget(WorkerFoto_img);
    photoCol->addWidget(WorkerFotoAdd_btn);
    photoCol->addStretch();
    return photoCol;
}

void WorkerCard::refreshLookups()
{
    // findChildren searches recursively, so combos nested inside the group boxes are found too;
    // the specialisations list is not refreshed here.
    for (DbLookupCombo *c : findChildren<DbLookupCombo *>()) { c->refresh(); }
}
