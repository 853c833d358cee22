#pragma once

#include <QWidget>

class Dataset;
class DbCheckBox;
class DbDateEdit;
class DbLabel;
class DbLineEdit;
class DbLookupCombo;
class DbMemo;
class DbSpinBox;
class ImageView;
class QLabel;
class QPushButton;
class QVBoxLayout;
class WorkerSpecsList;

// The worker's card: photo and the thirty numbered fields in their frames,
// bound to the register's current row, and the read-only specialty list. The
// fields are a table (CardFields) that builds the card.
class WorkerCard : public QWidget
{
    Q_OBJECT
public:
    explicit WorkerCard(Dataset *workers, QWidget *parent = nullptr);

    // "Паспорт:" with the photo
    ImageView *WorkerFoto_img;
    QPushButton *WorkerFotoAdd_btn;
    DbLineEdit *WorkerFIO_Edt, *WorkerShortName_Edt;
    DbDateEdit *cxDBDateEdit1;   // field 3, the birth date
    DbLabel *AGE_S;
    DbLookupCombo *WorkerGend_CB;
    DbLineEdit *WorkerPasspSer_Edt, *WorkerPasspNum_Edt;
    DbDateEdit *cxDBDateEdit2;   // field 6, the passport date
    DbLineEdit *WorkerPasspOrgCod_Edt, *WorkerPasspOrgan_Edt, *WorkerBirthPlace_Edt, *WorkerPropiska_Edt, *WorkerFactAdres_Edt;
    // "Данные о работе:"
    DbLabel *UchNum;
    DbDateEdit *WorkerEmplDate_Edt;
    DbLookupCombo *WorkerStatus_CB, *WorkerDep_CB;
    DbCheckBox *WorkerFreeCand_Chk;
    // "Связь с сотрудником:"
    DbLineEdit *WorkerPhone1_Edt, *WorkerPhone2_Edt, *WorkerPhone3_Edt, *WorkerPhoneDom_Edt, *WorkerEmail1_Edt, *WorkerEmail2_Edt;
    // "Данные об образовании и умениях: "
    DbLineEdit *WorkerEducCentr_Edt;
    DbDateEdit *cxDBDateEdit4;   // field 18, the end of education
    DbLineEdit *WorkerEducSpec_Edt;
    DbCheckBox *WorkerHaveLkm_Chk;
    DbDateEdit *cxDBDateEdit5;   // field 21, the medical book valid until
    DbLookupCombo *WorkerCompUser_CB;
    DbMemo *WorkerEducComms_Mem;
    // "Прочая информация:"
    DbLookupCombo *WorkerMetro_CB;
    DbSpinBox *WorkerRost_Spin, *WorkerSize_Spin;
    DbMemo *WorkerComms_Mem;
    // "Банковская информация:"
    DbLineEdit *WorkerBankName_Edt, *WorkerBankCard_Edt, *WorkerBankBill_Edt;
    // "Специализации сотрудника:"
    WorkerSpecsList *WorkerSpecs_Grid = nullptr;

    // The caption label of an editor (its buddy), for checks.
    QLabel *captionOf(const QWidget *editor) const;
    // Editors in the order Enter / Tab walks them.
    QList<QWidget *> editors() const { return m_order; }
    // Reloads the choice lists of the lookups (after the catalogs change).
    void refreshLookups();

private:
    // The photo and its "Выбрать..." button, left of the passport fields.
    QVBoxLayout *photoColumn();
    QList<QWidget *> m_order;
};
