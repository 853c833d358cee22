#pragma once

#include <QDialog>
#include <functional>

class QPushButton;
class Changer;
class DataGrid;
class WorkerFilterPanel;
class WorkerSummaryCard;

// The worker selection dialog: finds workers by many criteria at once and
// hands back one worker (result 1) or, on the planning tab, the whole
// filtered list (result 8); 2 when cancelled. It joins the filter panel
// (WorkerFilterPanel, across the top), the list of the workers that pass the
// filter, and the card summary of the highlighted one (WorkerSummaryCard).
// The list (DM->WorkerSelectList_Q) and its statement belong to the data
// module and outlive the dialog: a new dialog starts on whatever filter the
// last one applied.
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

    // The filter text appended to DM->WorkerSelectDefSql (the filter panel's).
    QString GetSelectFiltrSQL() const;

    // Planning mode: reloads the planning panel with the highlighted worker.
    // Left for the planning tab to set; nothing happens while it is empty.
    std::function<void(qint64 workerId)> planWorkerReload;

    void SetFiltr_BtnClick();
    void UnsetFiltr_BtnClick();
    void WorkerChangerChange();
    void Ok_BtnClick();
    void SelectList_BtnClick();
    void reject() override;   // the close box and "Отмена" give 2

    WorkerFilterPanel *Filter;
    // The list and its highlighted worker
    DataGrid *WorkersGrid;
    Changer *WorkerChanger;
    WorkerSummaryCard *Summary;
    // Buttons
    QPushButton *Ok_Btn, *SelectList_Btn, *Cancel_Btn;

private:
    void applyListText(const QString &filter);
};
