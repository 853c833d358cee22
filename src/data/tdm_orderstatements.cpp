#include "tdm_orderstatements.h"

namespace OrderSql {

namespace {

QStringList columnsOf(const char *columns)
{
    QStringList out;
    for (const QString &c : QString::fromLatin1(columns).split(QLatin1Char(','))) { out << c.trimmed(); }
    return out;
}

const char *const OrderColumns =
    "select ID, CREATDATETIME, ORD_DATETIME, CLIENT_ID, CREATORUSER_ID, ORDADRESTEXT, ORDER_COMMS, UPDATEUSER_ID,\n"
    "  UPDATE_DATETIME, IS_CLOSED\n";

const char *const PointColumns =
    "select ID, ODR_ID, STARTTIME, ENDTIME, PLANWORKERSNUM, SPEC_ID, GEND_ID, COMMS, UPDATEUSER_ID,\n"
    "  (select LOGIN from users where USers.ID = UPDATEUSER_ID) UserLogin, UPDATE_DATETIME\n";

const char *const JobColumns =
    "select ID, ORDER_POINT_ID, WORKER_ID,\n"
    "  (select UchNum from getuchnum(Worker_ID)) UchNum,\n"
    "  (select workers.fio_short from workers where workers.id = worker_ID) WorkerName,\n"
    "  SPEC_ID,\n"
    "  (select Name from specs where specs.id = Spec_Id) specName,\n"
    "  (select CURMONTHHOURS from getworkedhours(Worker_ID)) CurMonthHours,\n"
    "  (select lastMonthHours from getworkedhours(Worker_ID)) lastMonthHours,\n"
    "  START_TIME, END_TIME, HOURS,\n"
    "  (Select Stavka from Get_DefJob_Stavka(Order_Point_ID,Spec_ID,Hours,Worker_ID, (select lastMonthHours from getworkedhours(Worker_ID)))) Stavka,\n"
    "  TARIF, SHTRAF, UNIFORM, PAYED, COMMS, UPDATEUSER_ID,\n"
    "  (select LOGIN from users where Users.id = UPDATEUSER_ID) UserName,\n"
    "  UPDATE_DATETIME\n";

} // namespace

QString insert(const QString &table, const char *columns)
{
    const QStringList cols = columnsOf(columns);
    QStringList params;
    for (const QString &c : cols) { params << QLatin1Char(':') + c; }
    return QStringLiteral("insert into %1\n  (%2)\nvalues\n  (%3)").arg(table, cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

QString modify(const QString &table, const char *columns)
{
    QStringList sets;
    for (const QString &c : columnsOf(columns)) { sets << QStringLiteral("  %1 = :%1").arg(c); }
    return QStringLiteral("update %1\nset\n%2\nwhere\n  ID = :OLD_ID").arg(table, sets.join(QStringLiteral(",\n")));
}

QString remove(const QString &table) { return QStringLiteral("delete from %1\nwhere\n  ID = :OLD_ID").arg(table); }

QString ordersSelect()
{
    return QString::fromLatin1(OrderColumns) + QStringLiteral("from Orders  where Client_ID = :Client_ID order by ord_datetime  desc");
}

QString ordersRefresh() { return QString::fromLatin1(OrderColumns) + QStringLiteral("from Orders\nwhere\n  ID = :ID"); }

QString pointsSelect() { return QString::fromLatin1(PointColumns) + QStringLiteral("from ORDER_POINTS where ODR_ID = :ORD_ID order by ID"); }

QString pointsRefresh() { return QString::fromLatin1(PointColumns) + QStringLiteral("from ORDER_POINTS\nwhere\n  ID = :ID"); }

QString jobsSelect()
{
    return QString::fromLatin1(JobColumns)
        + QStringLiteral("from worker_jobs wj where wj.order_point_id in (select id from order_points op where\n"
                         "op.odr_id = :Ord_ID) order by Spec_ID, WorkerName");
}

QString jobsRefresh() { return QString::fromLatin1(JobColumns) + QStringLiteral("from worker_jobs wj\nwhere\n  wj.ID = :ID"); }

QString reportsSelect()
{
    return QStringLiteral(
        "select ID, ORDER_ID, MANSNUM, HOURS, (mansnum*hours) as MansHours, CLIENT_DEP_ID, DOGOVOR_PRICE, COMMS, SUMM,\n"
        "  UPDATEUSER_ID, (select login from Users where users.id =  UPDATEUSER_ID) username, UPDATE_DATETIME\n"
        "from ORDER_POINTS_REPORTS where ORDER_ID = :ORD_ID order by ID");
}

QString reportsRefresh()
{
    return QStringLiteral(
        "select ID, ORDER_ID, MANSNUM, HOURS, CLIENT_DEP_ID, DOGOVOR_PRICE, COMMS, SUMM,\n"
        "  UPDATEUSER_ID, (select login from Users where users.id =  UPDATEUSER_ID) username, UPDATE_DATETIME\n"
        "from ORDER_POINTS_REPORTS\nwhere\n  ID = :ID");
}

QString countsSelect()
{
    return QStringLiteral(
        "select NEEDED_COUNT, PLANED_COUNT, REP_PLANED_COUNT, REP_HOURS_COUNT, REP_SUMM, PLANED_HOURS_COUNT,\n"
        "(select sum(Tarif) from worker_jobs j  inner join order_points op on (op.id = j.order_point_id)\n"
        "where op.odr_id =  :order_id) as PLANED_MONEY_SUMM,\n"
        "(PLANED_COUNT - (select count (j.id) from worker_jobs j  inner join order_points op on (op.id = j.order_point_id)\n"
        "where op.odr_id = :order_id and j.hours =0)) as PLANED_COUNT_MZ\n"
        "FROM GET_ORDER_COUNTS(:Order_ID)");
}

} // namespace OrderSql
