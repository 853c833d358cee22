#include "workerfree.h"

namespace {

QString timeText(const QTime &t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString(); }

}   // namespace

QString WorkerFreeResult::otherJobText() const
{
    if (kind == WorkerFreeKind::Free) { return {}; }
    QString s = QStringLiteral("заказ №%1").arg(otherOrderId);
    if (!otherClient.trimmed().isEmpty()) { s += QStringLiteral(" (%1)").arg(otherClient.trimmed()); }
    if (otherDate.isValid()) { s += QStringLiteral(", ") + otherDate.toString(QStringLiteral("dd.MM.yyyy")); }
    if (otherStart.isValid() || otherEnd.isValid()) {
        s += QStringLiteral(", %1–%2").arg(timeText(otherStart), timeText(otherEnd));
    }
    return s;
}

WorkerFreeWindows workerFreeWindows(const QTime &start, const QTime &end, const QDate &orderDate)
{
    WorkerFreeWindows w;
    // Wall-clock times without a time zone: no daylight-saving shift.
    w.jobStart = QDateTime(orderDate, start, Qt::UTC);
    w.jobEnd = QDateTime(orderDate, end, Qt::UTC);
    // An end not after the start lies on the next day.
    w.night = end <= start;
    if (w.night) { w.jobEnd = w.jobEnd.addDays(1); }
    // One second off each end: shifts that only touch are not an overlap.
    w.s1 = w.jobStart.addSecs(1);
    w.e1 = w.jobEnd.addSecs(-1);
    // The five-hour look-around stays within the days the job touches: the
    // look-ahead ends at 23:59:59 of the day the job ends on (an end from
    // 19:00 looks no further: the 19:00 cap), the look-back starts at 00:00 of
    // the day it starts on (a start before 05:00 looks no further back). So
    // jobs of neighbouring dates meet only when one of them reaches across
    // midnight, and the check gives the same answer whichever job is saved first.
    w.high = qMin(w.e1.addSecs(5 * 3600), QDateTime(w.jobEnd.date(), QTime(23, 59, 59), Qt::UTC));
    w.low = qMax(w.s1.addSecs(-5 * 3600), QDateTime(w.jobStart.date(), QTime(0, 0), Qt::UTC));
    return w;
}

namespace WorkerFreeSql {

QString search(bool byJobDate)
{
    if (byJobDate) {
        return QStringLiteral(
            "select first 1 j.ID from worker_jobs j where j.Worker_id = :WORKER_ID and j.JOB_DATE between :DATE1 and :DATE2 "
            "and ((j.JOB_DATE + j.start_time) <= :HIGH "
            "and (j.JOB_DATE + j.end_time + iif(j.end_time <= j.start_time, 1, 0)) >= :LOW) and j.ID <> :JOB_ID");
    }
    return QStringLiteral(
        "select  first 1 j.ID  from worker_jobs j inner join order_points op on (j.order_point_id = op.id)  "
        "inner join orders o on (op.odr_id = o.id) where j.Worker_id = :WORKER_ID and  ord_datetime between :DATE1 and :DATE2 "
        "and ((ord_datetime + j.start_time) <= :HIGH "
        "and (ord_datetime + j.end_time + iif(j.end_time <= j.start_time, 1, 0)) >= :LOW) and  J.ID <> :JOB_ID");
}

QString otherJob()
{
    return QStringLiteral(
        "select o.ID, (select c.SHORTNAME from CLIETNS c where c.ID = o.CLIENT_ID) CLIENT_NAME, o.ORD_DATETIME, j.START_TIME, "
        "j.END_TIME from worker_jobs j inner join order_points op on (j.order_point_id = op.id) "
        "inner join orders o on (op.odr_id = o.id) where j.ID = :JOB_ID");
}

QString lockWorker() { return QStringLiteral("insert into WORKER_JOB_LOCKS (WORKER_ID) values (:WORKER_ID)"); }

QString createLocks()
{
    return QStringLiteral(
        "CREATE TABLE WORKER_JOB_LOCKS (WORKER_ID PKINT NOT NULL, CONSTRAINT PK_WORKER_JOB_LOCKS PRIMARY KEY (WORKER_ID))");
}

}   // namespace WorkerFreeSql
