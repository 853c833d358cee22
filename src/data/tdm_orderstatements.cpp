/*
 * Builds the select texts of the order datasets: the order, point and report selects join "select
 * ", a shared column list and a from clause filtered by one bound parameter, while the job selects
 * are ScaleSql's texts as they stand. Each column list ends with a newline, so the appended "from"
 * starts its own line.
 */
#include "tdm_orderstatements.h"

#include "scalesql.h"

namespace OrderSql {

const char *const OrderColumns =
    "ID, CREATDATETIME, ORD_DATETIME, CLIENT_ID, CREATORUSER_ID, ORDADRESTEXT, ORDER_COMMS, UPDATEUSER_ID,\n"
    "  UPDATE_DATETIME, IS_CLOSED\n";

const char *const PointColumns = "ID, ODR_ID, STARTTIME, ENDTIME, PLANWORKERSNUM, SPEC_ID, GEND_ID, COMMS, UPDATEUSER_ID,\n"
                                 "  (select LOGIN from users where USers.ID = UPDATEUSER_ID) UserLogin, UPDATE_DATETIME\n";

// MansHours is derived per row, e.g. MANSNUM 3 and HOURS 8 give 24; username is looked up in USERS
// by UPDATEUSER_ID.
const char *const ReportColumns =
    "ID, ORDER_ID, MANSNUM, HOURS, (mansnum*hours) as MansHours, CLIENT_DEP_ID, DOGOVOR_PRICE, COMMS, SUMM,\n"
    "  UPDATEUSER_ID, (select login from Users where users.id =  UPDATEUSER_ID) username, UPDATE_DATETIME\n";

QString ordersSelect()
{
    return QStringLiteral("select ") + QLatin1String(OrderColumns)
           + QStringLiteral("from Orders  where Client_ID = :Client_ID order by ord_datetime  desc");
}

QString pointsSelect()
{
    return QStringLiteral("select ") + QLatin1String(PointColumns)
           + QStringLiteral("from ORDER_POINTS where ODR_ID = :ORD_ID order by ID");
}

QString jobsSelect() { return QString::fromLatin1(ScaleSql::OrderJobs); }

QString jobsRefresh() { return QString::fromLatin1(ScaleSql::OrderJobsRefresh); }

QString reportsSelect()
{
    return QStringLiteral("select ") + QLatin1String(ReportColumns)
           + QStringLiteral("from ORDER_POINTS_REPORTS where ORDER_ID = :ORD_ID order by ID");
}

QString countsSelect()
{
    // PLANED_COUNT_MZ is PLANED_COUNT minus the order's jobs with zero hours, e.g. 5 planned with
    // 2 of them at zero hours gives 3.
    return QStringLiteral(
        "select NEEDED_COUNT, PLANED_COUNT, REP_PLANED_COUNT, REP_HOURS_COUNT, REP_SUMM, PLANED_HOURS_COUNT,\n"
        "(select sum(Tarif) from worker_jobs j  inner join order_points op on (op.id = j.order_point_id)\n"
        "where op.odr_id =  :order_id) as PLANED_MONEY_SUMM,\n"
        "(PLANED_COUNT - (select count (j.id) from worker_jobs j  inner join order_points op on (op.id = j.order_point_id)\n"
        "where op.odr_id = :order_id and j.hours =0)) as PLANED_COUNT_MZ\n"
        "FROM GET_ORDER_COUNTS(:Order_ID)");
}

}   // namespace OrderSql
