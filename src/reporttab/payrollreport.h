#pragma once

#include "reportinput.h"
#include "sheetplan.h"

#include <QStringList>

class TDM;

// The two payroll reports: the payroll of workers with bank details (which
// offers to mark the listed jobs paid) and the list of all unpaid pay.
enum class PayrollKind { Payroll, Unpaid };

struct PayrollTexts
{
    QString sheetName, titleStart, footnote, emptyMessage;
};
PayrollTexts payrollTexts(PayrollKind kind);

// One listed job as the sheet showed it.
struct PayrollJob
{
    qint64 id = 0;
    Money pay;     // TARIF, 0 when empty
    Money hours;   // HOURS
    QDateTime changed, orderChanged;   // the job's and its order's last change
    qint64 orderId = 0;
};

// One sheet row: a worker with his listed jobs and their total.
struct PayrollWorker
{
    qint64 id = 0;
    QString uchNum, fio, passport, passpOrgan, passpDate, phone, bankName, bankBill, bankCard;
    Money total;
    QList<PayrollJob> jobs;
};

// Opens the report's dataset for the period and the clients (their IDs
// joined into the statement) and reads its rows into workers, in the order
// of the statement (worker, order, order point). Empty when the result is.
QList<PayrollWorker> readPayroll(TDM &dm, PayrollKind kind, const ReportPeriod &period, const QList<qint64> &clientIds,
                                 const ReportProgress &progress = {});

// The sheet: title in A2, one row per worker from row 5 (A to I his data, J
// his total, red below 0), thin borders from row 4 to the last worker row,
// and the footnote merged across A to J two rows below.
SheetPlan payrollSheet(PayrollKind kind, const ReportPeriod &period, const QList<PayrollWorker> &workers);

// The marking of the listed jobs as paid. A worker whose total is below 0 is
// neither paid nor marked. A job is marked only while its pay and its paid
// flag are what the sheet showed; jobs of one pay go in one statement, at
// most `chunk` jobs to a statement.
struct PayrollMarking
{
    QStringList statements;
    int jobs = 0;   // jobs that the statements mean to mark
};
PayrollMarking payrollMarking(const QList<PayrollWorker> &workers, int chunk = 1000);

// What looks wrong among the jobs the marking would touch: a job of more
// than 24 hours, hours with no pay, a worker's negative total, a job changed
// after its order was closed. One line each; empty when all looks right.
QStringList payrollReview(const QList<PayrollWorker> &workers);
