#pragma once

#include <QString>

class Dataset;
class Transaction;

// The reports: the payroll lists of jobs not yet paid, the billing lines of a
// client's closed orders with their breakdown, and the payment summary; the
// print forms of an order.
struct TdmReports
{
    Transaction *Rep_Forms_Tr = nullptr;
    Dataset *Rep_ZP_Q = nullptr, *Rep_NetZP_Q = nullptr;
    // One client's billing lines (Rep_Forms_Tr) and their sums by department
    // and contract price (CustRTr).
    Dataset *Rep_Detail_Q = nullptr, *Rep_Detail_Summ_Q = nullptr;
    // One client's paid jobs and billing lines summed up; the same for every
    // client of the period at once (one row per client and kind of total:
    // PART 1 the jobs, PART 2 the billing lines), for long client lists.
    Dataset *Rep_Svodn_Q = nullptr, *Rep_Svodn_All_Q = nullptr;
    // Their designed texts; the report screen appends the clients and the order.
    QString Rep_ZP_DefSQl, Rep_NetZP_DefSQl;
    // The print forms of an order: its workers' passport data and its jobs.
    Dataset *F_Passp_Q = nullptr, *F_PlanBlank_Q = nullptr;
};
