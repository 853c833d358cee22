#pragma once

#include "money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <functional>
#include <optional>

class Dataset;
class TDM;
class Transaction;
struct ChoiceItem;

// Texts of the planning tab's messages and their captions, character for character.
namespace PlanText {
inline const QString PlanErrorCaption = QStringLiteral("Ошибка планирования");
inline const QString NoWorker = QStringLiteral("Не выбран сотрудник для назначения!");
inline const QString OrderClosed = QStringLiteral("Данный заказ закрыт! В него нельзя спланировать новых сотрудников.");
inline const QString ConfirmCaption = QStringLiteral("Подтвердите назначение");
inline const QString ClosedCaption = QStringLiteral("Заказ закрыт");
inline const QString CannotDelete = QStringLiteral("Данный заказ закрыт! Удаление невозможно.");
inline const QString ConfirmDeleteCaption = QStringLiteral("Подтвердите удаление");
inline const QString ConfirmDelete = QStringLiteral("Вы действительно хотите удалить из плана данного рабочего?");
// "Спланировать сотрудника "<full name>" на данный пункт заказа?"
QString confirmBooking(const QString &fio);
}   // namespace PlanText

// The filter controls of the order-point list as values: what is chosen,
// given or ticked (an invalid date or time: the editor is empty).
struct PlanFilter
{
    qint64 specId = 0;          // 0: no specialty chosen
    QString dateFrom, dateTo;   // the date editors' texts (day.month.year); empty: cleared
    qint64 clientId = 0;        // 0: no client chosen
    QString timeFrom, timeTo;   // the time editors' texts (hours:minutes); empty: cleared
    bool notFilled = false;
    bool filled = false;
};

// The WHERE clause of the order-point search, the conditions in their fixed
// order, or an empty text when none applies.
QString GetPlanFiltrSQL(const PlanFilter &f);

// Hours of a job the planning action books: as the hours rule, except that a
// point whose start equals its end stands for a whole day (24.00).
Money plannedShiftHours(const QTime &start, const QTime &end);

// The sums under the order-point list.
struct PlanCounts
{
    qint64 needed = 0;    // "Требуется:"
    qint64 planned = 0;   // "Запланировано:"
};

enum class PlanBookCheck { NoWorker, NoPoint, OrderClosed, Allowed };
enum class PlanJobDeleteCheck { NoRow, OrderClosed, Allowed };

// The planning tab: the order points to fill, the jobs of a point and of a
// worker, the worker being planned with his specialties and comments. TDM
// derives from it; everything here runs on TDM's connection.
class TdmPlanning
{
public:
    Transaction *Plan_Ord_Points_Tr = nullptr, *Plan_PointJobs_tr = nullptr, *Plan_WorkerJobs_Tr = nullptr,
                *PlanWorker_Tr = nullptr, *Plan_WorkerSpecs_Tr = nullptr, *Plan_WorkerComms_Tr = nullptr;
    Dataset *Plan_Ord_Points_Q = nullptr;   // the order-point list (read only)
    Dataset *Plan_PointJobs_Q = nullptr;    // jobs of the current point
    Dataset *Plan_WorkerJobs_Q = nullptr;   // the planning worker's jobs (at most 1000, newest first)
    Dataset *PlanWorker_Q = nullptr;        // the planning worker
    // The planning worker's specialties and comments: the tab's own lists, so
    // that what other screens open never replaces them.
    Dataset *Plan_WorkerSpecs_Q = nullptr, *Plan_WorkerComms_Q = nullptr;
    // The points' designed text; the planning screen appends its filter and order.
    QString PlanOrdPointsDefSQL;

    // The worker the planning screen shows; new specialties and comments
    // belong to him. Set by the planning screen; 0 (none) until it exists.
    std::function<qint64()> planningWorkerId = [] { return qint64(0); };
    // A job of the point list was saved (its worker), after the list was reopened.
    std::function<void(qint64 workerId)> Plan_PointJobSaved;
    // A job of the planning worker was saved (the list was reopened on it).
    std::function<void()> Plan_WorkerJobSaved;

    // The planning worker
    // Opens the worker (0 or a dismissed worker: closed).
    void Plan_OpenWorker(qint64 workerId);
    qint64 Plan_WorkerId() const;
    Money Plan_WorkerLastMonthHours() const;
    // Specialties, comments (ending on the newest) and jobs of the worker (0: closed).
    void Plan_OpenWorkerLists(qint64 workerId);
    void Plan_OpenWorkerJobs(qint64 workerId);
    // What is not yet paid to the worker (none: no job unpaid).
    std::optional<Money> Plan_WorkerUnpaid(qint64 workerId);
    // Workers whose number is the text, or, from three letters on, whose short
    // name starts with it; "short name(№number)" with the ID. Nothing for a shorter text.
    QList<ChoiceItem> Plan_FindWorkers(const QString &typed);
    // Every worker not dismissed, as above.
    QList<ChoiceItem> Plan_AllWorkers();
    // The job list may be edited (the current job's order is open) and "Расч." by the role.
    bool Plan_WorkerJobEditable() const;
    bool Plan_WorkerJobPayedEditable() const;
    // A director's double click on "Расч." of a job of a closed order flips it.
    bool Plan_FlipPayed();

    // The order points
    // Runs the search with a clause of GetPlanFiltrSQL, keeping nothing.
    void Plan_Search(const QString &clause);
    // The sums over the points the clause selects.
    PlanCounts Plan_CountPoints(const QString &clause);
    qint64 Plan_CurrentPointId() const;
    // Opens the jobs of a point (0: closed).
    void Plan_OpenPointJobs(qint64 pointId);

    // Booking
    PlanBookCheck Plan_BookCheck() const;
    // Books the planning worker on the current point: a new job with the
    // point's specialty, times and hours and the pay by the rates, checked
    // for the worker's other shifts. True when it was stored.
    bool Plan_BookWorker();

    // Jobs of the point
    PlanJobDeleteCheck Plan_PointJobDeleteCheck() const;
    void Plan_DeletePointJob();

protected:
    TdmPlanning() = default;
    ~TdmPlanning() = default;
    // Events of the datasets, set by the data module when it makes them.
    void Plan_PointJobs_FieldChanged(Dataset &d, const QString &field);
    void Plan_PointJobs_AfterPost(Dataset &d);
    void Plan_WorkerJobs_AfterInsert(Dataset &d);
    void Plan_WorkerJobs_BeforePost(Dataset &d);
    void Plan_WorkerJobs_AfterPost(Dataset &d);

private:
    TDM &pdm();
    const TDM &pdm() const;
    bool m_pointJobsRecalcOff = false;
    bool m_bookRefused = false;
};
