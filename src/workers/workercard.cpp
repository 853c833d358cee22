#include "workercard.h"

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

QGroupBox *frame(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    return box;
}

} // namespace

QLabel *WorkerCard::caption(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, this);
    label->setBuddy(buddy);
    NameFieldAfterCaption(buddy, text);
    return label;
}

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

    auto line = [&](const QString &field, const QString &name, int maxLength = 0) {
        auto *e = new DbLineEdit(ds, field, this);
        e->setObjectName(name);
        if (maxLength > 0) { e->setMaxLength(maxLength); }
        m_order << e;
        return e;
    };
    auto date = [&](const QString &field, const QString &name) {
        auto *e = new DbDateEdit(ds, field, this);
        e->setObjectName(name);
        e->setMaximumWidth(110);
        m_order << e;
        return e;
    };
    auto lookup = [&](const QString &field, Dataset *list, const QString &name) {
        auto *e = new DbLookupCombo(ds, field, list, QStringLiteral("ID"), QStringLiteral("NAME"), this);
        e->setObjectName(name);
        m_order << e;
        return e;
    };
    auto check = [&](const QString &field, const QString &text, const QString &name) {
        auto *e = new DbCheckBox(ds, field, text, this);
        e->setObjectName(name);
        m_order << e;
        return e;
    };
    auto memo = [&](const QString &field, const QString &name, int height) {
        auto *e = new DbMemo(ds, field, this);
        e->setObjectName(name);
        e->setFixedHeight(height);
        m_order << e;
        return e;
    };

    // ---- "Паспорт:" (1 to 10, with the photo)
    {
        QGroupBox *box = frame(QStringLiteral("Паспорт:"), this);
        auto *row = new QHBoxLayout(box);

        auto *photoCol = new QVBoxLayout;
        WorkerFoto_img = new ImageView(this);
        WorkerFoto_img->setObjectName(QStringLiteral("WorkerFoto_img"));
        WorkerFoto_img->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        WorkerFoto_img->setFixedSize(150, 190);
        WorkerFoto_img->setFrameShape(QFrame::StyledPanel);
        WorkerFoto_img->setAccessibleName(QStringLiteral("Фотография сотрудника"));
        WorkerFotoAdd_btn = new QPushButton(QStringLiteral("Выбрать..."), this);
        WorkerFotoAdd_btn->setObjectName(QStringLiteral("WorkerFotoAdd_btn"));
        WorkerFotoAdd_btn->setFocusPolicy(Qt::TabFocus);
        photoCol->addWidget(WorkerFoto_img);
        photoCol->addWidget(WorkerFotoAdd_btn);
        photoCol->addStretch();
        row->addLayout(photoCol);

        auto *g = new QGridLayout;
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        int r = 0;
        WorkerFIO_Edt = line(QStringLiteral("FIO"), QStringLiteral("WorkerFIO_Edt"));
        g->addWidget(caption(QStringLiteral("1. Ф.И.О.:"), WorkerFIO_Edt), r, 0);
        g->addWidget(WorkerFIO_Edt, r++, 1, 1, 3);
        WorkerShortName_Edt = line(QStringLiteral("FIO_SHORT"), QStringLiteral("WorkerShortName_Edt"));
        g->addWidget(caption(QStringLiteral("2. Кратко:"), WorkerShortName_Edt), r, 0);
        g->addWidget(WorkerShortName_Edt, r++, 1, 1, 3);

        cxDBDateEdit1 = date(QStringLiteral("BIRTHDATE"), QStringLiteral("cxDBDateEdit1"));
        g->addWidget(caption(QStringLiteral("3. Дата рождения:"), cxDBDateEdit1), r, 0);
        g->addWidget(cxDBDateEdit1, r, 1);
        AGE_S = new DbLabel(ds, QStringLiteral("AGE_S"), this);
        AGE_S->setObjectName(QStringLiteral("AGE_S"));
        auto *ageCaption = new QLabel(QStringLiteral("Возраст:"), this);
        ageCaption->setBuddy(AGE_S);
        g->addWidget(ageCaption, r, 2, Qt::AlignRight);
        g->addWidget(AGE_S, r++, 3);

        WorkerGend_CB = lookup(QStringLiteral("GEND_ID"), DM->Gend_Cat_Q, QStringLiteral("WorkerGend_CB"));
        g->addWidget(caption(QStringLiteral("4. Пол:"), WorkerGend_CB), r, 0);
        g->addWidget(WorkerGend_CB, r++, 1);

        WorkerPasspSer_Edt = line(QStringLiteral("PASSPORT_SER"), QStringLiteral("WorkerPasspSer_Edt"), 4);
        WorkerPasspSer_Edt->setMaximumWidth(60);
        WorkerPasspNum_Edt = line(QStringLiteral("PASSPORT_NUM"), QStringLiteral("WorkerPasspNum_Edt"), 6);
        WorkerPasspNum_Edt->setMaximumWidth(90);
        WorkerPasspNum_Edt->setAccessibleName(QStringLiteral("Номер паспорта"));
        g->addWidget(caption(QStringLiteral("5. Паспорт:"), WorkerPasspSer_Edt), r, 0);
        auto *passp = new QHBoxLayout;
        passp->addWidget(WorkerPasspSer_Edt);
        passp->addWidget(WorkerPasspNum_Edt);
        passp->addStretch();
        g->addLayout(passp, r++, 1);

        cxDBDateEdit2 = date(QStringLiteral("PASSPDATE"), QStringLiteral("cxDBDateEdit2"));
        g->addWidget(caption(QStringLiteral("6. Выдан:"), cxDBDateEdit2), r, 0);
        g->addWidget(cxDBDateEdit2, r, 1);
        WorkerPasspOrgCod_Edt = line(QStringLiteral("PASSP_ORG_COD"), QStringLiteral("WorkerPasspOrgCod_Edt"));
        g->addWidget(caption(QStringLiteral("Код подраздения:"), WorkerPasspOrgCod_Edt), r, 2, Qt::AlignRight);
        g->addWidget(WorkerPasspOrgCod_Edt, r++, 3);

        WorkerPasspOrgan_Edt = line(QStringLiteral("PASSP_ORGAN"), QStringLiteral("WorkerPasspOrgan_Edt"));
        g->addWidget(caption(QStringLiteral("7. Выдал: "), WorkerPasspOrgan_Edt), r, 0);
        g->addWidget(WorkerPasspOrgan_Edt, r++, 1, 1, 3);
        WorkerBirthPlace_Edt = line(QStringLiteral("BIRTH_PLACE"), QStringLiteral("WorkerBirthPlace_Edt"));
        g->addWidget(caption(QStringLiteral("8. Место рождения:"), WorkerBirthPlace_Edt), r, 0);
        g->addWidget(WorkerBirthPlace_Edt, r++, 1, 1, 3);
        WorkerPropiska_Edt = line(QStringLiteral("PROPISKA"), QStringLiteral("WorkerPropiska_Edt"));
        g->addWidget(caption(QStringLiteral("9. Прописка: "), WorkerPropiska_Edt), r, 0);
        g->addWidget(WorkerPropiska_Edt, r++, 1, 1, 3);
        WorkerFactAdres_Edt = line(QStringLiteral("FACT_ADRES"), QStringLiteral("WorkerFactAdres_Edt"));
        g->addWidget(caption(QStringLiteral("10. Факт. проживание:"), WorkerFactAdres_Edt), r, 0);
        g->addWidget(WorkerFactAdres_Edt, r++, 1, 1, 3);
        g->setRowStretch(r, 1);
        row->addLayout(g, 1);
        outer->addWidget(box);
    }

    // ---- "Данные о работе:" (account number, 11 to 13, candidate box)
    {
        QGroupBox *box = frame(QStringLiteral("Данные о работе:"), this);
        auto *g = new QGridLayout(box);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        UchNum = new DbLabel(ds, QStringLiteral("UchNum"), this);
        UchNum->setObjectName(QStringLiteral("UchNum"));
        QFont bold = UchNum->font();
        bold.setBold(true);
        UchNum->setFont(bold);
        g->addWidget(caption(QStringLiteral("Учетный номер: "), UchNum), 0, 0);
        g->addWidget(UchNum, 0, 1);
        WorkerEmplDate_Edt = date(QStringLiteral("EMPLOYEDDATE"), QStringLiteral("WorkerEmplDate_Edt"));
        g->addWidget(caption(QStringLiteral("11. Принят на работу:"), WorkerEmplDate_Edt), 0, 2);
        g->addWidget(WorkerEmplDate_Edt, 0, 3);
        WorkerStatus_CB = lookup(QStringLiteral("WSTATUS_ID"), DM->WorkerStatus_Cat_Q, QStringLiteral("WorkerStatus_CB"));
        g->addWidget(caption(QStringLiteral("12. Текущий статус:"), WorkerStatus_CB), 1, 0);
        g->addWidget(WorkerStatus_CB, 1, 1);
        WorkerDep_CB = lookup(QStringLiteral("DEPARTMENT_ID"), DM->WorkerDeps_Cat_Q, QStringLiteral("WorkerDep_CB"));
        g->addWidget(caption(QStringLiteral("13. Подразделение:"), WorkerDep_CB), 1, 2);
        g->addWidget(WorkerDep_CB, 1, 3);
        WorkerFreeCand_Chk = check(QStringLiteral("ISFREECAND"), QStringLiteral("Кандидат на увольнение"),
                                   QStringLiteral("WorkerFreeCand_Chk"));
        g->addWidget(WorkerFreeCand_Chk, 2, 0, 1, 4);
        outer->addWidget(box);
    }

    // ---- "Связь с сотрудником:" (14 to 16)
    {
        QGroupBox *box = frame(QStringLiteral("Связь с сотрудником:"), this);
        auto *g = new QGridLayout(box);
        WorkerPhone1_Edt = line(QStringLiteral("PHONE1"), QStringLiteral("WorkerPhone1_Edt"));
        WorkerPhone2_Edt = line(QStringLiteral("PHONE2"), QStringLiteral("WorkerPhone2_Edt"));
        WorkerPhone3_Edt = line(QStringLiteral("PHONE3"), QStringLiteral("WorkerPhone3_Edt"));
        WorkerPhone2_Edt->setAccessibleName(QStringLiteral("Тел. 2"));
        WorkerPhone3_Edt->setAccessibleName(QStringLiteral("Тел. 3"));
        g->addWidget(caption(QStringLiteral("14. Тел."), WorkerPhone1_Edt), 0, 0);
        g->addWidget(WorkerPhone1_Edt, 0, 1);
        g->addWidget(WorkerPhone2_Edt, 0, 2);
        g->addWidget(WorkerPhone3_Edt, 0, 3);
        WorkerPhoneDom_Edt = line(QStringLiteral("PHONEDOM"), QStringLiteral("WorkerPhoneDom_Edt"));
        g->addWidget(caption(QStringLiteral("15. Домашний телефон:"), WorkerPhoneDom_Edt), 1, 0);
        g->addWidget(WorkerPhoneDom_Edt, 1, 1);
        WorkerEmail1_Edt = line(QStringLiteral("EMAIL1"), QStringLiteral("WorkerEmail1_Edt"));
        WorkerEmail2_Edt = line(QStringLiteral("EMAIL2"), QStringLiteral("WorkerEmail2_Edt"));
        WorkerEmail2_Edt->setAccessibleName(QStringLiteral("Email 2"));
        g->addWidget(caption(QStringLiteral("16. Email:"), WorkerEmail1_Edt), 2, 0);
        g->addWidget(WorkerEmail1_Edt, 2, 1);
        g->addWidget(WorkerEmail2_Edt, 2, 2, 1, 2);
        outer->addWidget(box);
    }

    // ---- "Данные об образовании и умениях: " (17 to 23)
    {
        QGroupBox *box = frame(QStringLiteral("Данные об образовании и умениях: "), this);
        auto *g = new QGridLayout(box);
        g->setColumnStretch(1, 1);
        WorkerEducCentr_Edt = line(QStringLiteral("EDUC_CENTR"), QStringLiteral("WorkerEducCentr_Edt"));
        g->addWidget(caption(QStringLiteral("17. Учебное заведение:"), WorkerEducCentr_Edt), 0, 0);
        g->addWidget(WorkerEducCentr_Edt, 0, 1, 1, 3);
        cxDBDateEdit4 = date(QStringLiteral("EDUC_ENDDATE"), QStringLiteral("cxDBDateEdit4"));
        g->addWidget(caption(QStringLiteral("18. Окончено:"), cxDBDateEdit4), 1, 0);
        g->addWidget(cxDBDateEdit4, 1, 1);
        WorkerEducSpec_Edt = line(QStringLiteral("EDUC_SPEC"), QStringLiteral("WorkerEducSpec_Edt"));
        g->addWidget(caption(QStringLiteral("19. Специальность:"), WorkerEducSpec_Edt), 2, 0);
        g->addWidget(WorkerEducSpec_Edt, 2, 1, 1, 3);
        WorkerHaveLkm_Chk = check(QStringLiteral("HAVELKM"), QStringLiteral("20. Есть личная мед. книжка"),
                                  QStringLiteral("WorkerHaveLkm_Chk"));
        g->addWidget(WorkerHaveLkm_Chk, 3, 0, 1, 2);
        cxDBDateEdit5 = date(QStringLiteral("LKMDATE"), QStringLiteral("cxDBDateEdit5"));
        g->addWidget(caption(QStringLiteral("21. Действительная до:"), cxDBDateEdit5), 3, 2);
        g->addWidget(cxDBDateEdit5, 3, 3);
        WorkerCompUser_CB = lookup(QStringLiteral("COMPUSERLEVEL_ID"), DM->CompUser_Cat_Q, QStringLiteral("WorkerCompUser_CB"));
        g->addWidget(caption(QStringLiteral("22. Пользователь ПК:"), WorkerCompUser_CB), 4, 0);
        g->addWidget(WorkerCompUser_CB, 4, 1);
        WorkerEducComms_Mem = memo(QStringLiteral("EDUCATION_COMMS"), QStringLiteral("WorkerEducComms_Mem"), 60);
        g->addWidget(caption(QStringLiteral("23. Дополнительные сведения об образовании и умениях:"), WorkerEducComms_Mem),
                     5, 0, 1, 4);
        g->addWidget(WorkerEducComms_Mem, 6, 0, 1, 4);
        outer->addWidget(box);
    }

    // ---- "Прочая информация:" (24 to 27)
    {
        QGroupBox *box = frame(QStringLiteral("Прочая информация:"), this);
        auto *g = new QGridLayout(box);
        g->setColumnStretch(1, 1);
        WorkerMetro_CB = lookup(QStringLiteral("METRO_ID"), DM->Metro_Cat_Q, QStringLiteral("WorkerMetro_CB"));
        g->addWidget(caption(QStringLiteral("24. Ближайшая станция метро:"), WorkerMetro_CB), 0, 0);
        g->addWidget(WorkerMetro_CB, 0, 1, 1, 3);
        WorkerRost_Spin = new DbSpinBox(ds, QStringLiteral("WROST"), 0, 230, this);
        WorkerRost_Spin->setObjectName(QStringLiteral("WorkerRost_Spin"));
        m_order << WorkerRost_Spin;
        g->addWidget(caption(QStringLiteral("25. Рост сотрудника:"), WorkerRost_Spin), 1, 0);
        g->addWidget(WorkerRost_Spin, 1, 1, Qt::AlignLeft);
        WorkerSize_Spin = new DbSpinBox(ds, QStringLiteral("WSIZE"), 0, 80, this);
        WorkerSize_Spin->setObjectName(QStringLiteral("WorkerSize_Spin"));
        m_order << WorkerSize_Spin;
        g->addWidget(caption(QStringLiteral("26. Размер одежды:"), WorkerSize_Spin), 1, 2);
        g->addWidget(WorkerSize_Spin, 1, 3, Qt::AlignLeft);
        WorkerComms_Mem = memo(QStringLiteral("COMMS"), QStringLiteral("WorkerComms_Mem"), 80);
        WorkerComms_Mem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        g->addWidget(caption(QStringLiteral("27. Примечания:"), WorkerComms_Mem), 2, 0, 1, 4);
        g->addWidget(WorkerComms_Mem, 3, 0, 1, 4);
        outer->addWidget(box);
    }

    // ---- "Банковская информация:" (28 to 30)
    {
        QGroupBox *box = frame(QStringLiteral("Банковская информация:"), this);
        auto *g = new QGridLayout(box);
        g->setColumnStretch(1, 1);
        WorkerBankName_Edt = line(QStringLiteral("BANKNAME"), QStringLiteral("WorkerBankName_Edt"));
        g->addWidget(caption(QStringLiteral("28. Банк:"), WorkerBankName_Edt), 0, 0);
        g->addWidget(WorkerBankName_Edt, 0, 1);
        WorkerBankCard_Edt = line(QStringLiteral("BANKCARD"), QStringLiteral("WorkerBankCard_Edt"));
        g->addWidget(caption(QStringLiteral("29. Карта:"), WorkerBankCard_Edt), 1, 0);
        g->addWidget(WorkerBankCard_Edt, 1, 1);
        WorkerBankBill_Edt = line(QStringLiteral("BANKBILL"), QStringLiteral("WorkerBankBill_Edt"));
        g->addWidget(caption(QStringLiteral("30. Счет:"), WorkerBankBill_Edt), 2, 0);
        g->addWidget(WorkerBankBill_Edt, 2, 1);
        outer->addWidget(box);
    }

    // ---- "Специализации сотрудника:" (read-only)
    {
        QGroupBox *box = frame(QStringLiteral("Специализации сотрудника:"), this);
        auto *v = new QVBoxLayout(box);
        if (DM->WorkerSpecs_Q) {
            WorkerSpecs_Grid = new WorkerSpecsList(DM->WorkerSpecs_Q, this);
            WorkerSpecs_Grid->setObjectName(QStringLiteral("cxGridDBTableView6"));
            WorkerSpecs_Grid->setMinimumHeight(140);
            WorkerSpecs_Grid->setAccessibleName(QStringLiteral("Специализации сотрудника"));
            v->addWidget(WorkerSpecs_Grid);
        } else {
            v->addWidget(new QLabel(QStringLiteral("<Специализации не присвоены>"), this));
        }
        outer->addWidget(box);
    }
    outer->addStretch();

    // Tab walks the fields in their numbered order.
    for (int i = 1; i < m_order.size(); ++i) { setTabOrder(m_order.at(i - 1), m_order.at(i)); }
}

void WorkerCard::refreshLookups()
{
    for (DbLookupCombo *c : findChildren<DbLookupCombo *>()) { c->refresh(); }
}
