#pragma once

#include <QWidget>
#include <functional>

class Changer;
class DataGrid;
class JobWorkerPanel;
class OrderJobsGrid;
class OrderPointsGrid;
class OrderReportsGrid;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The tab "  Менеджмент": the client choice, the orders of the chosen client,
// and the details of the current order (points, jobs, billing lines, counts).
class OrdersPage : public QWidget
{
    Q_OBJECT
public:
    explicit OrdersPage(QWidget *parent = nullptr);
    void OrdersTabShow();

    // Handlers
    void Men_Client_CBEnter();    // refills the combo, keeping the chosen client
    void Men_Client_CBChange();   // opens the chosen client's orders
    void RzBitBtn7Click();        // "Создать нового клиента"
    void RzBitBtn8Click();        // "Информация о выбранном клиенте"
    // After the client dialog returned OK: refill, select the client by its ID
    // and run the client change.
    void selectClientAfterDialog(qint64 clientId);

    void MenOrderChangerChange();       // the current order changed: reload
    void Men_OrdCr_btnClick();          // "Создать новый заказ"
    void Men_ordUpd_btnClick();         // "Редактировать заказ"
    void Men_Ords_ViewCellDblClick();   // a double click on an order row
    void Men_OrdDel_btnClick();         // "Удалить заказ"
    void Men_CloseOrd_BtnClick();       // close or reopen the current order
    void Men_Tarifs_btnClick();         // "Ставки по заказу"

    // The state of the current order on the detail grids: a closed order's
    // grids take no new rows and no edits and show the closed style.
    void applyOrderStateToDetails(bool closed);

signals:
    // A double click asked for the worker's card on the workers tab.
    void openWorkerCard(qint64 workerId);

public:
    // Called after the client choice changed (0: none).
    std::function<void(qint64 clientId)> onClientChosen;

    QComboBox *Men_Client_CB = nullptr;
    QToolButton *RzBitBtn7 = nullptr, *RzBitBtn8 = nullptr;
    QLineEdit *MenOrdAdres_edt = nullptr;
    QPlainTextEdit *Men_ClientComms_Memo = nullptr;

    DataGrid *Men_Ords_View = nullptr;
    QToolButton *Men_OrdCr_btn = nullptr, *Men_ordUpd_btn = nullptr, *Men_OrdDel_btn = nullptr;
    Changer *MenOrderChanger = nullptr;
    OrderPointsGrid *Men_Ponts_View = nullptr;
    QPushButton *Men_Tarifs_btn = nullptr;
    QPushButton *Men_CloseOrd_Btn = nullptr;

    // The counts of the current order: the value labels beside their captions.
    QLabel *Needed_lbl = nullptr;      // "Требуется на заказ:  "
    QLabel *Planned_lbl = nullptr;     // "Набрано на заказ:  "
    QLabel *RepMans_lbl = nullptr;     // "Всего человек:"
    QLabel *RepHours_lbl = nullptr;    // "Часов:  " of the billing lines
    QLabel *RepSumm_lbl = nullptr;     // "Общая сумма:" of the billing lines
    QLabel *JobsMans_lbl = nullptr;    // "Набрано человек на заказ:  "
    QLabel *JobsHours_lbl = nullptr;   // "Часов:  " of the jobs
    QLabel *JobsSumm_lbl = nullptr;    // "Общая сумма:" ... "руб." of the jobs

    // The jobs of the order, its billing lines and the worker of the current job.
    OrderJobsGrid *Men_Jobs = nullptr;
    OrderReportsGrid *Men_Reports = nullptr;
    JobWorkerPanel *Men_WorkerPanel = nullptr;

    // The groups that hold them.
    QGroupBox *JobsBox = nullptr;
    QGroupBox *ReportsBox = nullptr;
    QGroupBox *WorkerPanelBox = nullptr;
    QVBoxLayout *JobsLayout = nullptr, *ReportsLayout = nullptr, *WorkerPanelLayout = nullptr;

    // The close/open button offers to reopen (the current order is closed).
    bool closeButtonReopens() const { return m_offersReopen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildOrdersBox(QGroupBox *box);
    QGroupBox *buildClientBox();
    QWidget *buildNeededBar();
    QWidget *buildBillingBar();
    QWidget *buildJobsTotals();
    void openClientDialog(bool addAtStart);
    void selectComboById(qint64 clientId);
    // Moves the client list to the client and shows its note; false when the
    // client is not listed (removed).
    bool showChosenClient(qint64 clientId);
    void refillClients(qint64 selectId);
    // Opens the points, lines and jobs of the current order and shows its state.
    void reloadCurrentOrder();
    void applyOrderState(bool closed);
    void showCounts();
    // Runs an action on the order list without reloading on each move, then
    // reloads once for the order it ends on.
    void withOrderListHeld(const std::function<void()> &action);
    // The chosen client, with the client list moved to it (0: none, after the message).
    qint64 clientForOrderDialog();

    bool m_offersReopen = false;
    int m_holdReload = 0;
};
