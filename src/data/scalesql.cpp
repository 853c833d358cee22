/*
 * These are the statement texts declared in scalesql.h: the replacements the screens send, and
 * beside them in Fixed the texts they replace, kept for the tests and benchmarks that compare the
 * two. The screens put the ":NAME" parameters through parseNamedParams, which turns each use into
 * "?" and lists its name once per use. A name used twice, as :WORKED_FOR_CLIENT is, must therefore
 * be bound at both positions. OrderJobs and OrderJobsRefresh share one column list, so a refreshed
 * row lines up with the rows of the full select.
 */
#include "scalesql.h"

namespace ScaleSql {

// The UNION both merges and removes duplicates, so a worker who has jobs at the client and also a
// specialty proven there appears once. The text starts with a newline and ends with the ISOLD
// condition, like Fixed::WorkerSelectList, so the dialog can append its " and ..." conditions the
// same way to either text.
const char *const WorkerSelectForClient =
    "\n"
    "Select w.ID, (select UchNum from GetUchNum(w.ID)) UchNum, w.FIO_SHORT\n"
    "    from (select j.WORKER_ID from ORDERS o\n"
    "            join ORDER_POINTS op on op.ODR_ID = o.ID\n"
    "            join WORKER_JOBS j on j.ORDER_POINT_ID = op.ID\n"
    "           where o.CLIENT_ID = :WORKED_FOR_CLIENT and j.HOURS > 0\n"
    "          union\n"
    "          select s.WORKER_ID from WORKER_SPECS s where s.CLIENT_ID = :WORKED_FOR_CLIENT) c\n"
    "    join workers w on w.ID = c.WORKER_ID\n"
    "    where  w.ISOLD = 0\n";

// This column list is shared by the full select and the refresh, and it ends before "from" so that
// each statement supplies its own source. The alias h is the GETWORKEDHOURS row joined with "on 1
// = 1": every job row is paired with what the procedure returns for that job's worker. The left
// join keeps the job when the procedure returns no row, leaving the hours null. The rate reads
// h.LASTMONTHHOURS instead of calling the procedure again.
#define ORDER_JOB_COLUMNS                                                                                                         \
    "select wj.ID, wj.ORDER_POINT_ID, wj.WORKER_ID, (select UchNum from getuchnum(wj.Worker_ID)) UchNum,\n"                       \
    "  (select workers.fio_short from workers where workers.id = wj.worker_ID) WorkerName, wj.SPEC_ID,\n"                         \
    "  (select Name from specs where specs.id = wj.Spec_Id) specName,\n"                                                          \
    "  h.CURMONTHHOURS CurMonthHours, h.LASTMONTHHOURS lastMonthHours, wj.START_TIME, wj.END_TIME, wj.HOURS,\n"                   \
    "  (Select Stavka from Get_DefJob_Stavka(wj.Order_Point_ID, wj.Spec_ID, wj.Hours, wj.Worker_ID, h.LASTMONTHHOURS)) Stavka,\n" \
    "  wj.TARIF, wj.SHTRAF, wj.UNIFORM, wj.PAYED, wj.COMMS, wj.UPDATEUSER_ID,\n"                                                  \
    "  (select LOGIN from users where Users.id = wj.UPDATEUSER_ID) UserName, wj.UPDATE_DATETIME\n"

// This starts from the order's points (filtered by :Ord_ID) and reaches their jobs through the
// join. The trailing wj.ID breaks ties between jobs with the same specialty and worker name, so
// their order is fixed.
const char *const OrderJobs = ORDER_JOB_COLUMNS "from order_points op\n"
                                                "  join worker_jobs wj on wj.order_point_id = op.id\n"
                                                "  left join getworkedhours(wj.Worker_ID) h on 1 = 1\n"
                                                "where op.odr_id = :Ord_ID\n"
                                                "order by wj.Spec_ID, WorkerName, wj.ID";

// There is no point table here: :ID alone picks the job row, and the shared columns need only wj
// and h.
const char *const OrderJobsRefresh = ORDER_JOB_COLUMNS "from worker_jobs wj\n"
                                                       "  left join getworkedhours(wj.Worker_ID) h on 1 = 1\n"
                                                       "where wj.ID = :ID";

#undef ORDER_JOB_COLUMNS

// First 1000 keeps the first thousand rows after sorting, so the newest jobs are the ones kept.
// The left joins keep a job that has no point or order, and coalesce then reports it as not
// closed. Unlike the refresh, the rate takes the worker's previous-month hours from
// :LastMonthHours rather than reading them per row.
const char *const PlanWorkerJobs =
    "Select First 1000 wj.ID, wj.ORDER_POINT_ID, wj.PAYED, coalesce(o.IS_CLOSED, 0) IS_CLOSED, p.ODR_ID Ord_ID,\n"
    "  o.ORD_DATETIME ORD_DATE, wj.WORKER_ID, (select workers.fio_short from workers where workers.id = wj.worker_ID) WorkerName,\n"
    "  (select c.SHORTNAME from CLIETNS c where c.ID = o.CLIENT_ID) Client_Name, wj.SPEC_ID, wj.START_TIME, wj.END_TIME,\n"
    "  wj.HOURS, (Select Stavka from Get_DefJob_Stavka(wj.Order_Point_ID, wj.Spec_ID, wj.Hours, wj.Worker_ID, :LastMonthHours)) Stavka,\n"
    "  wj.UNIFORM, wj.SHTRAF, wj.TARIF, wj.COMMS, wj.UPDATEUSER_ID,\n"
    "  (select LOGIN from users where Users.id = wj.UPDATEUSER_ID) UserName, wj.UPDATE_DATETIME\n"
    "from worker_jobs wj\n"
    "  left join order_points p on p.ID = wj.ORDER_POINT_ID\n"
    "  left join orders o on o.ID = p.ODR_ID\n"
    "where wj.worker_ID = :Worker_ID\n"
    "order by o.ORD_DATETIME DESC, wj.start_Time Desc, wj.ID";

// This returns the same columns in the same order as PlanWorkerJobs, but it reads each one through
// a subselect or procedure on the single row. Since there is no :LastMonthHours parameter here,
// GETWORKEDHOURS runs once to supply the rate.
const char *const PlanWorkerJobsRefresh =
    "Select ID, ORDER_POINT_ID, PAYED, (select Closed from CHECK_ORD_CLOSED(0, ORDER_POINT_ID)) IS_CLOSED,\n"
    "  (select odr_id from order_points where order_points.id = ORDER_POINT_ID) Ord_ID,\n"
    "  (select o.ord_datetime from orders o inner join order_points p on (p.odr_id = o.id) where p.id = ORDER_POINT_ID) ORD_DATE,\n"
    "  WORKER_ID, (select workers.fio_short from workers where workers.id = worker_ID) WorkerName,\n"
    "  (select Client_Sname from GET_CLIENT_BYPOINT(ORDER_POINT_ID)) Client_Name, SPEC_ID, START_TIME, END_TIME, HOURS,\n"
    "  (Select Stavka from Get_DefJob_Stavka(Order_Point_ID,Spec_ID,Hours,Worker_ID, (select lastMonthHours from getworkedhours(Worker_ID)))) Stavka,\n"
    "  UNIFORM, SHTRAF, TARIF, COMMS, UPDATEUSER_ID, (select LOGIN from users where Users.id = UPDATEUSER_ID) UserName,\n"
    "  UPDATE_DATETIME\n"
    "from worker_jobs where ID = :ID";

namespace Fixed {

// The screen appends WorkerSelectClientCondition to this text. For a client with ID 42, that
// appends " and ((select Res from check_worker_byclient(42, ID)) = 1)".
const char *const WorkerSelectList = "\n"
                                     "Select ID, (select UchNum from GetUchNum(ID)) UchNum, FIO_SHORT\n"
                                     "      \n"
                                     "    from workers w where  w.ISOLD = 0\n";

const char *const WorkerSelectClientCondition = " and ((select Res from check_worker_byclient(%1, ID)) = 1)";

// The jobs are found through "in (select ...)" over order_points, and there is no key tie-break
// after Spec_ID and WorkerName.
const char *const OrderJobs =
    "select ID, ORDER_POINT_ID, WORKER_ID, (select UchNum from getuchnum(Worker_ID)) UchNum,\n"
    "  (select workers.fio_short from workers where workers.id = worker_ID) WorkerName, SPEC_ID,\n"
    "  (select Name from specs where specs.id = Spec_Id) specName,\n"
    "  (select CURMONTHHOURS from getworkedhours(Worker_ID)) CurMonthHours,\n"
    "  (select lastMonthHours from getworkedhours(Worker_ID)) lastMonthHours, START_TIME, END_TIME, HOURS,\n"
    "  (Select Stavka from Get_DefJob_Stavka(Order_Point_ID,Spec_ID,Hours,Worker_ID, (select lastMonthHours from getworkedhours(Worker_ID)))) Stavka,\n"
    "  TARIF, SHTRAF, UNIFORM, PAYED, COMMS, UPDATEUSER_ID, (select LOGIN from users where Users.id = UPDATEUSER_ID) UserName,\n"
    "  UPDATE_DATETIME\n"
    "from worker_jobs wj where wj.order_point_id in (select id from order_points op where\n"
    "op.odr_id = :Ord_ID) order by Spec_ID, WorkerName";

// The sort key ORD_DATE is a per-row subselect, so every job of the worker gets all its columns
// computed before First 1000 cuts the list.
const char *const PlanWorkerJobs =
    "Select First 1000 ID, ORDER_POINT_ID, PAYED, (select Closed from CHECK_ORD_CLOSED(0, ORDER_POINT_ID)) IS_CLOSED,\n"
    "  (select odr_id from order_points where order_points.id = ORDER_POINT_ID) Ord_ID,\n"
    "  (select o.ord_datetime from orders o inner join order_points p on (p.odr_id = o.id) where p.id = ORDER_POINT_ID) ORD_DATE,\n"
    "  WORKER_ID, (select workers.fio_short from workers where workers.id = worker_ID) WorkerName,\n"
    "  (select Client_Sname from GET_CLIENT_BYPOINT(ORDER_POINT_ID)) Client_Name, SPEC_ID, START_TIME, END_TIME, HOURS,\n"
    "  (Select Stavka from Get_DefJob_Stavka(Order_Point_ID,Spec_ID,Hours,Worker_ID, (select lastMonthHours from getworkedhours(Worker_ID)))) Stavka,\n"
    "  UNIFORM, SHTRAF, TARIF, COMMS, UPDATEUSER_ID, (select LOGIN from users where Users.id = UPDATEUSER_ID) UserName,\n"
    "  UPDATE_DATETIME\n"
    "from worker_jobs  where worker_ID  = :Worker_ID   order by ORD_DATE DESC, start_Time Desc, ID";

}   // namespace Fixed

}   // namespace ScaleSql
