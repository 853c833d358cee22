#pragma once

// Statements that stand in for fixed statements of the screens where those
// cannot run on index plans in a big database (100,000 workers, a million
// jobs). Each gives the same rows with the same columns in the same order as
// the statement it replaces; the tests compare the two on the demo data and
// on generated data. The fixed texts are kept beside them for those
// comparisons and for the benchmarks.
namespace ScaleSql {

// Worker selection dialog, filter "Раньше работал у клиента...".
//
// Fixed: the designed list text with
//   " and ((select Res from check_worker_byclient(<client>, ID)) = 1)"
// appended, which runs CHECK_WORKER_BYCLIENT once for every worker of the
// register (two probes each, one of them over all his jobs): 5.6-9.7 s on
// 100,000 workers and a million jobs, whatever the index statistics.
//
// Replacement: the list starts from the client's own workers, those with a
// job with hours on one of the client's orders (the client's orders, their
// points, their jobs, all by index) united with those whose specialty was
// proven at the client, and reads only those workers by key. The result is
// the same set, and the union hands the workers over in key order, as the
// register's storage order gives them: 13 ms for a client of 1,300 workers,
// 0.5 s for the biggest (47,000 of them). One parameter, :WORKED_FOR_CLIENT
// (the client's ID); the dialog's other conditions (" and GEND_ID = ...",
// " and ((SELECT Res FROM CHECK_WORKER_BYSPEC(ID, ...)) = 1)", ...) are
// appended to it exactly as to the designed text.
extern const char *const WorkerSelectForClient;

// Orders tab, the jobs of the current order (select and refresh).
//
// Fixed: "... from worker_jobs wj where wj.order_point_id in (select id from
// order_points op where op.odr_id = :Ord_ID) order by Spec_ID, WorkerName".
// The server turns "in (select ...)" into a probe for every job of the
// table, a full scan of WORKER_JOBS (1.7 s at a million jobs, for an order
// of four jobs); and each row runs GETWORKEDHOURS three times (current
// month, previous month, and again inside the rate), each run reading all
// the worker's jobs.
//
// Replacement: the order's points joined with their jobs (both by index,
// 0.8 ms for four jobs), and the worker's hours read once per row from
// GETWORKEDHOURS joined to it and handed to GET_DEFJOB_STAVKA (an order of
// 490 jobs, among them workers of a thousand jobs: 2.7 s -> 0.4 s). Same columns, same names, same order
// (specialty of the job, then worker name; jobs of equal name by key, the
// order the fixed statement's full scan finds them in). Parameter :Ord_ID.
extern const char *const OrderJobs;
// The refresh of one job by :ID with the same columns.
extern const char *const OrderJobsRefresh;

// Planning tab, the planning worker's jobs (at most 1000, newest first).
//
// Fixed: the rate column "(Select Stavka from Get_DefJob_Stavka(...,
// (select lastMonthHours from getworkedhours(Worker_ID))))" runs
// GETWORKEDHOURS for every row, each run reading all the worker's jobs: for
// a worker with 1,000 jobs a million job reads (5.8 s), growing with the
// square of his jobs.
//
// Replacement: every row is the same worker, so his previous-month hours are
// read once (the planning worker's LASTMONTHHOURS, which the tab has
// already) and passed in as :LastMonthHours (65 ms for the thousand rows).
// The job's point and order are joined, so that the newest-first order sorts
// by their columns and the other columns are read only for the thousand
// rows kept (the order's closed flag and the client's short name read as the
// procedures CHECK_ORD_CLOSED and GET_CLIENT_BYPOINT give them).
// Parameters :Worker_ID and :LastMonthHours.
extern const char *const PlanWorkerJobs;
// The refresh of one of his jobs by :ID with the same columns (one row: his
// hours are read for it).
extern const char *const PlanWorkerJobsRefresh;

// The fixed statements these replace, as the screens send them.
namespace Fixed {

// The selection dialog's designed list text; the client condition is
// WorkerSelectClientCondition with the client's ID in place of %1.
extern const char *const WorkerSelectList;
extern const char *const WorkerSelectClientCondition;
extern const char *const OrderJobs;
extern const char *const PlanWorkerJobs;

}   // namespace Fixed

}   // namespace ScaleSql
