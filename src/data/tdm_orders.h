#pragma once

#include "dataset.h"
#include "money.h"
#include "workerfree.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

class TDM;

// Texts of the orders tab's messages and their captions, character for
// character, so that every screen says the same.
namespace OrdersText {
inline const QString WarningCaption = QStringLiteral("Предупреждение");
inline const QString DeleteErrorCaption = QStringLiteral("Ошибка удаления");
inline const QString ConfirmDeleteCaption = QStringLiteral("Подтвердите удаление");
inline const QString InfoCaption = QStringLiteral("Информация");

inline const QString ChooseClient = QStringLiteral("Для создания заказа выбирите клиента.");
inline const QString OrderHasPoints = QStringLiteral("Нельзя удалить заказ, содержащий пункты заказа!");
inline const QString NoRightsToDeleteOrder = QStringLiteral("У Вас нет прав удаления заказа!");
inline const QString ConfirmDeleteOrder = QStringLiteral("Вы действительно хотите удалить выбранный заказ?");
inline const QString NoRightsToReopen = QStringLiteral("У Вас нет прав открывать заказы!");

inline const QString PointHasJobs = QStringLiteral("Нельзя удалить пункт заказа, содержащий назначенных рабочих!");
inline const QString ConfirmDeletePoint = QStringLiteral("Вы действительно хотите удалить выбранный пункт заказа?");
inline const QString ConfirmDeleteJob = QStringLiteral("Вы действительно хотите удалить данный пункт назначения?");
inline const QString ConfirmDeleteReport = QStringLiteral("Вы действительно хотите удалить выбранный пункт отчета?");

inline const QString RatesNeedOrder = QStringLiteral("Для редактирования ставок, выбирите заказ");
inline const QString RatesOrderClosed = QStringLiteral("Данный заказ закрыт! Откройте заказ для изменения ставок");
inline const QString RatesOrderClosedCaption = QStringLiteral("Заказ закрыт.");

// The availability check: the warning and the question, each followed on a
// line of its own by the other job (WorkerFreeResult::otherJobText).
inline const QString WorkerBusy = QStringLiteral("Даннный сотрудник уже назначен на заказ в это же время.");
inline const QString WorkerBusyCaption = QStringLiteral("Ошибка планирования");
inline const QString WorkerNear = QStringLiteral("Интервал между сменами данного сотрудника менее 5 часов. Запланировать?");
inline const QString WorkerNearCaption = QStringLiteral("Подтвертите планирование");
}   // namespace OrdersText

// What stands in the way of an action of the orders tab; the screen shows
// the matching OrdersText (Allowed: go on).
enum class OrderDeleteCheck { NoOrder, HasPoints, HasLines, NoRights, Allowed };
enum class OrderStateChange { NoOrder, Closed, Reopened, NoRights };
enum class DetailDeleteCheck { NoRow, OrderClosed, HasJobs, Allowed };
enum class OrderRatesCheck { NoOrder, OrderClosed, Allowed };

// The orders part of the data module: orders, their points, jobs, billing
// lines and counts, the availability check of workers and the order's rates.
// TDM derives from it; everything here runs on TDM's connection and
// transactions.
class TdmOrders
{
public:
    // Transactions
    Transaction *MenOdrTr = nullptr, *Men_OrdPoints_Tr = nullptr, *Men_OrdReports_Tr = nullptr, *Men_Jobs_Tr = nullptr,
                *MenWorker_Tr = nullptr, *Counts_Tr = nullptr;

    // Datasets
    Dataset *Men_Ord_Q = nullptr;          // orders of the chosen client (MenOdrTr)
    Dataset *Men_OrdPoints_Q = nullptr;    // points of the current order (Men_OrdPoints_Tr)
    Dataset *Men_Jobs_Q = nullptr;         // jobs of the current order (Men_Jobs_Tr)
    Dataset *Men_OrdReports_Q = nullptr;   // billing lines of the current order (Men_OrdReports_Tr)
    Dataset *Men_Counts_Q = nullptr;       // totals of the current order (Counts_Tr)
    Dataset *MenWorker_Q = nullptr;        // the worker of the current job (MenWorker_Tr)
    // Holds the worker's row while a job of his is checked and written.
    Transaction *JobSave_Tr = nullptr;

    // Set while the pay of every job of the order is recomputed: posts then
    // skip the check, keep the job's point and reload nothing.
    bool Men_JobsBulkRecalc = false;

    // The screen's part of the availability check while a job is saved: the
    // warning, and the question (true: save anyway). Without them an overlap
    // refuses silently and a near shift is refused.
    std::function<void(const WorkerFreeResult &)> OnWorkerOverlap;
    std::function<bool(const WorkerFreeResult &)> OnWorkerNear;

    // Defines the datasets on the transactions above (made by the module first).
    void defineOrderDatasets();
    // Adds the table of held workers to databases made without it.
    void AddWorkerJobLocks();

    // The current rows (0 or empty: none).
    qint64 Men_CurrentOrderId() const;
    qint64 Men_CurrentOrderClientId() const;
    QDate Men_CurrentOrderDate() const;
    bool Men_CurrentOrderClosed() const;
    qint64 Men_CurrentPointId() const;
    qint64 Men_CurrentJobId() const;
    qint64 Men_CurrentReportId() const;

    // Orders
    static QDate OrderDateMin();
    // Ten years from today: the range moves with the calendar.
    static QDate OrderDateMax(const QDate &today = QDate::currentDate());
    // Opens the orders of the client, newest first (0: closes the list).
    void Men_OpenClientOrders(qint64 clientId);
    // Opens or closes the points, billing lines, jobs and department choices
    // for the current order.
    void Men_ReloadOrder();
    // A new order of the client, stamped with the user; its rates come from
    // the client's. The list is reopened and stays on it. Returns its ID.
    qint64 Men_CreateOrder(qint64 clientId, const QDate &date, const QString &address, const QString &comms);
    // Saves the dialog's values into the current order.
    void Men_UpdateOrder(const QDate &date, const QString &address, const QString &comms);
    OrderDeleteCheck Men_OrderDeleteCheck();
    void Men_DeleteOrder();
    // Closes an open order (anyone) or reopens a closed one (director only).
    OrderStateChange Men_CloseOrReopenOrder();

    // Order points
    bool CheckMenJobsExists(qint64 pointId);
    bool Men_PointSpecEditable() const;
    DetailDeleteCheck Men_PointDeleteCheck();
    void Men_DeletePoint();

    // Counts
    void Men_Counts_Update();
    // Man-hours of the billing lines (the row being edited included); none without lines.
    std::optional<Money> Men_OrdReportsMansHours() const;

    // Jobs
    // The pay rule on the job being edited: STAVKA from the rates, TARIF = STAVKA - SHTRAF - UNIFORM.
    void Men_Jobs_TimerTimer();
    // The hours rule on the job being edited: HOURS from START_TIME and END_TIME.
    void Men_Jobs_ApplyHours();
    // The worker chosen in the selection dialog goes to the current job.
    void Men_Jobs_SetWorker(qint64 workerId, Money lastMonthHours, Money curMonthHours, const QString &uchNum);
    // "Ставка" double click: TARIF from the STAVKA on the row.
    void Men_Jobs_ResetPay();
    bool Men_JobsCanAppend() const;
    DetailDeleteCheck Men_JobDeleteCheck() const;
    void Men_DeleteJob();
    // The worker panel's dataset for a worker (0: closed).
    void Men_OpenJobWorker(qint64 workerId);

    // The availability check: the first other job of the worker that overlaps
    // the job or lies within five hours of it. jobId is left out (a new job
    // already carries its ID).
    WorkerFreeResult CheckWorkerFree(qint64 jobId, qint64 workerId, const QTime &start, const QTime &end, const QDate &orderDate);
    // The text of the warning or the question for a result.
    static QString workerFreeMessage(const WorkerFreeResult &result);
    // Before a job is written: the availability check while the worker is
    // held (no other save of his can check until the lock is let go), the
    // warning and the question through OnWorkerOverlap and OnWorkerNear.
    // False when refused: the user has been told and the worker is let go.
    bool checkAndLockWorker(qint64 jobId, qint64 workerId, const QTime &start, const QTime &end, const QDate &orderDate);
    // Lets the held worker go (after the job is committed or its save failed).
    void releaseWorkerLock();

    // Billing lines
    // The line rule on the line being edited: SUMM and MansHours.
    void Men_OrdRports_TimerTimer();
    void Men_ReloadDepsCat();
    DetailDeleteCheck Men_ReportDeleteCheck() const;
    void Men_DeleteReport();

    // Order rates
    // Gives the order the client's rates it lacks (through the read-write query).
    void Men_SetTaxesToOrder(qint64 clientId, qint64 orderId);
    OrderRatesCheck Men_OrderRatesCheck() const;
    // Before the rates dialog: posts the job being edited, applies the
    // client's rates, opens ClientTaxes_Q on the order's rates. Returns the
    // current job to come back to (0: none).
    qint64 Men_OrderRatesBegin();
    // After it: reopens the jobs, recomputes every job's pay when rates were
    // changed, and moves back to the job.
    void Men_OrderRatesEnd(bool modified, qint64 jobId);
    // The pay of every job of the order after a change of rates; jobs keep
    // their points, a job without hours gets 0.
    void Men_RecalcJobsPay();

protected:
    TdmOrders() = default;
    ~TdmOrders() = default;

private:
    TDM &dm();
    const TDM &dm() const;
    void createOrdersDataset();
    void createPointsDataset();
    void createJobsDataset();
    void createReportsDataset();
    void createCountsDatasets();

    // Saving a job: the check under the worker's lock.
    void Men_Jobs_QBeforePost(Dataset &d);
    void Men_Jobs_QAfterPost(Dataset &d);
    void Men_Jobs_QAfterInsert(Dataset &d);
    void Men_Jobs_FieldChanged(Dataset &d, const QString &field);
    void lockWorker(qint64 workerId);
    WorkerFreeResult searchWorkerJob(qint64 jobId, qint64 workerId, const QDateTime &low, const QDateTime &high);

    bool m_jobRecalcOff = false;
    bool m_workerLocked = false;
    // The jobs' post-error handler while the worker's lock is held.
    std::function<void(Dataset &, const DbError &)> m_jobsPostError;
    bool m_jobsPostErrorWrapped = false;
};
