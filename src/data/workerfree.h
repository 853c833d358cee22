#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The availability check of a worker before a job is saved: which other job
// of the same worker overlaps the new one or lies less than five hours from it.
//
// Jobs are placed on the calendar: a job starts on its order's date at its
// start time and ends at its end time, on the next day when the end is not
// after the start. So night shifts meet the jobs of the following morning and
// a job of the previous evening meets this date's night shifts.

enum class WorkerFreeKind {
    Free,      // nothing within five hours: the job may be saved
    Near,      // another shift starts or ends within five hours: ask the user
    Overlap,   // another shift overlaps: the job must not be saved
};

// Outcome of the check, naming the other job so that the user knows what to move.
struct WorkerFreeResult
{
    WorkerFreeKind kind = WorkerFreeKind::Free;
    qint64 otherJobId = 0;
    qint64 otherOrderId = 0;
    QString otherClient;   // short name of the other order's client
    QDate otherDate;       // the other order's date
    QTime otherStart, otherEnd;

    bool isFree() const { return kind == WorkerFreeKind::Free; }
    // "заказ №12 (Ромашка), 20.05.2014, 09:00–14:00"; empty when free.
    QString otherJobText() const;
};

// The bounds of the two searches for a job of `orderDate` from `start` to `end`.
struct WorkerFreeWindows
{
    QDateTime jobStart, jobEnd;   // the job on the calendar
    QDateTime s1, e1;             // the job shrunk by one second at each end
    QDateTime low, high;          // the five-hour look-around
    bool night = false;           // the job crosses midnight (or lasts a whole day)
};
WorkerFreeWindows workerFreeWindows(const QTime &start, const QTime &end, const QDate &orderDate);

// Statements of the check, with typed parameters.
namespace WorkerFreeSql {
// The first other job of the worker whose time on the calendar meets the
// window LOW..HIGH: parameters WORKER_ID, DATE1, DATE2 (the order dates that
// can meet the window), HIGH, LOW (timestamps) and JOB_ID (the job being saved).
// byJobDate: through the order dates kept on the jobs (a short index range)
// instead of through the worker's orders.
QString search(bool byJobDate);
// Order, client, date and times of a job: parameter JOB_ID.
QString otherJob();
// Holds the worker until the saving transaction ends (it is always rolled
// back, so the row is never stored): parameter WORKER_ID. A second save of
// the same worker waits on the key.
QString lockWorker();
// The table of held workers, for databases made before it existed.
QString createLocks();
}   // namespace WorkerFreeSql
