// The planning tab's transactions and datasets.
#include "tdm.h"

namespace {

const char *const PlanOrdPointsColumns =
    "op.ID, op.ODR_ID, o.ORD_DATETIME, o.IS_CLOSED,\n"
    "  (select Client_SName from GET_CLIENT_BYORD(op.ODR_ID)) CLIENT_NAME,\n"
    "  op.SPEC_ID, (select Name from SPECS where SPECS.ID = op.SPEC_ID) SPEC_NAME,\n"
    "  op.STARTTIME, op.ENDTIME, op.PLANWORKERSNUM,\n"
    "  (select count(*) from WORKER_JOBS j where j.ORDER_POINT_ID = op.ID) PLANEDWORKERSNUM,\n"
    "  (select FILLSTATUS from GET_ORD_FILLSTATE(op.ID)) FILLSTATUS,\n"
    "  (select FILL_STR from GET_ORD_FILLSTATE(op.ID)) FILL_STR,\n"
    "  op.GEND_ID, (select NAME from GETNAMEFROMCAT(op.GEND_ID)) GEND_S,\n"
    "  op.COMMS, op.UPDATEUSER_ID, (select LOGIN from USERS where USERS.ID = op.UPDATEUSER_ID) USERLOGIN,\n"
    "  op.UPDATE_DATETIME\n"
    "from ORDER_POINTS op inner join orders o on (op.odr_id = o.id)\n";

}   // namespace

void TDM::createPlanningDatasets()
{
    Plan_Ord_Points_Tr = makeTr(QStringLiteral("Plan_Ord_Points_Tr"), Isolation::Snapshot, AutoStop::None);
    Plan_PointJobs_tr = makeTr(QStringLiteral("Plan_PointJobs_tr"), Isolation::Snapshot, AutoStop::None);
    Plan_WorkerJobs_Tr = makeTr(QStringLiteral("Plan_WorkerJobs_Tr"), Isolation::Snapshot, AutoStop::None);
    PlanWorker_Tr = makeTr(QStringLiteral("PlanWorker_Tr"), Isolation::ReadCommittedReadOnly, AutoStop::Rollback);

    // A read-only list: the planning screen appends its filter and order. A
    // point is read again by its key over the same join.
    const QString points = QStringLiteral("select ") + QLatin1String(PlanOrdPointsColumns);
    Plan_Ord_Points_Q = define({
        .name = QStringLiteral("Plan_Ord_Points_Q"),
        .transaction = Plan_Ord_Points_Tr,
        .select = points,
        .refreshSql = points + QStringLiteral("where op.ID = :ID"),
    });
}
