#pragma once

#include <QString>

class Dataset;
class Transaction;

// The reports: the payroll lists of jobs not yet paid; the print forms of an order.
struct TdmReports
{
    Transaction *Rep_Forms_Tr = nullptr;
    Dataset *Rep_ZP_Q = nullptr, *Rep_NetZP_Q = nullptr;
    // Their designed texts; the report screen appends the clients and the order.
    QString Rep_ZP_DefSQl, Rep_NetZP_DefSQl;
    // The print forms of an order: its workers' passport data and its jobs.
    Dataset *F_Passp_Q = nullptr, *F_PlanBlank_Q = nullptr;
};
