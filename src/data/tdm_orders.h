#pragma once

class Transaction;

// The orders tab: orders, their points, billing lines and jobs, the worker
// panel and the order counts.
struct TdmOrders
{
    Transaction *MenOdrTr = nullptr, *Men_OrdPoints_Tr = nullptr, *Men_OrdReports_Tr = nullptr, *Men_Jobs_Tr = nullptr,
                *MenWorker_Tr = nullptr, *Counts_Tr = nullptr;
};
