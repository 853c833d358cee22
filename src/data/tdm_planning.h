#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class Dataset;
class Transaction;

// The planning tab: the order points to fill, the jobs of a point and of a
// worker, and the worker being planned.
struct TdmPlanning
{
    Transaction *Plan_Ord_Points_Tr = nullptr, *Plan_PointJobs_tr = nullptr, *Plan_WorkerJobs_Tr = nullptr,
                *PlanWorker_Tr = nullptr;
    Dataset *Plan_Ord_Points_Q = nullptr;
    // The points' designed text; the planning screen appends its filter and order.
    QString PlanOrdPointsDefSQL;

    // The worker the planning screen shows; new specialties and comments
    // belong to him. Set by the planning screen; 0 (none) until it exists.
    std::function<qint64()> planningWorkerId = [] { return qint64(0); };
};
