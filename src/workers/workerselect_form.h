#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Changer;
class DataGrid;
class ImageView;

// The worker selection dialog: finds workers by many criteria at once and
// hands back one worker (result 1) or, on the planning tab, the whole
// filtered list (result 8); 2 when cancelled. The list (DM->WorkerSelectList_Q)
// and its statement belong to the data module and outlive the dialog: a new
// dialog starts on whatever filter the last one applied.
//
// Openers: create it, set OwnerForm if needed, call openList (optionally on a
// worker), exec(), delete it.
class TWorkerSelect_Frm : public QDialog
{
    Q_OBJECT
public:
    enum Result { ChosenOne = 1, Cancelled = 2, ChosenList = 8 };

    explicit TWorkerSelect_Frm(QWidget *parent = nullptr);
    ~TWorkerSelect_Frm() override;

    // "Plan" (planning tab), "Exit" (the planning tab walking the result
    // list: highlighting loads only the worker's card data) or empty (Orders tab).
    QString OwnerForm;

    // Commits the list's transaction, opens the list with its current text
    // and, when workerId is not 0, moves to that worker.
    void openList(qint64 workerId = 0);

    // The filter text appended to DM->WorkerSelectDefSql. A name filter
    // refers to the parameter FIO_FILTR (see fioFilterValue), so that typed
    // text never becomes part of the statement.
    QString GetSelectFiltrSQL() const;
    // The value of FIO_FILTR: the typed name, upper-cased.
    QString fioFilterValue() const;
    // Colour of the apply button: #C0DCC0 without a filter, #FBB9B7 with one.
    QColor filterButtonColor() const { return m_filterColor; }

    // Planning mode: reloads the planning panel with the highlighted worker.
    // Left for the planning tab to set; nothing happens while it is empty.
    std::function<void(qint64 workerId)> planWorkerReload;

    void SetFiltr_BtnClick();
    void UnsetFiltr_BtnClick();
    void WorkerChangerChange();
    void Ok_BtnClick();
    void SelectList_BtnClick();
    void reject() override;   // the close box and "Отмена" give 2

    // Filters
    QLineEdit *UchNum_edt, *FIO_edt;
    QComboBox *Gend_CB, *Spec_CB, *Dep_CB, *WorkedFor_CB, *MetroFiltr_CB;
    QCheckBox *UseAge_CB, *LKM_CB;
    QSpinBox *AgeFrom_spn, *AgeEnd_spn;
    QPushButton *SetFiltr_Btn, *UnsetFiltr_Btn;
    // The list and its highlighted worker
    DataGrid *WorkersGrid;
    Changer *WorkerChanger;
    // The card summary
    ImageView *Foto_Img;
    QLabel *UchNum_Lbl, *Fio_lbl, *BirthDate_lbl, *Age_lbl, *Gend_lbl, *FactAdres_lbl, *EmplDate_lbl, *Status_lbl,
        *Dep_lbl, *LkmDate_lbl, *CompUse_lbl, *Phones_lbl, *Metro_lbl, *LastMonthHours_lbl, *CurHours_lbl;
    QCheckBox *HaveLKM_CB, *FreeCand_CB;
    DataGrid *SpecsGrid, *CommsGrid;
    // Buttons
    QPushButton *Ok_Btn, *SelectList_Btn, *Cancel_Btn;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildFilters();
    QWidget *buildSummary();
    void loadChoices();
    void showSummary();
    void showWorkerPhoto();
    void setFilterColor(const QColor &c);
    void applyListText(const QString &filter);

    QColor m_filterColor;
};
