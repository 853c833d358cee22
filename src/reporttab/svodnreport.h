#pragma once

#include "reportinput.h"
#include "sheetplan.h"

class TDM;

// One client's row of the payment summary: what was paid to workers and what
// was billed, over the closed orders of the period.
struct SvodnRow
{
    QString clientName;
    Money jobHours, jobPay, uniform;
    Money billedManHours;   // persons times hours, summed line by line
    Money billed;
    Money hoursDiff() const { return billedManHours - jobHours; }
    Money payDiff() const { return billed - jobPay; }
};

// Reads the summary of one client in the report's transaction as it stands;
// false when it has neither paid jobs nor billing lines in the period.
bool readSvodnRow(TDM &dm, const ReportPeriod &period, qint64 clientId, SvodnRow &row);

// From this many checked clients on, the summary reads every client's totals
// in one statement instead of one statement per client (the same rows).
constexpr int SvodnOneReadFrom = 50;

// The payment summary: title in A2, one row per checked client with data
// from row 6, thin borders down to the totals row "Итого по всем" two rows
// below the last client. An empty plan: no client had data.
SheetPlan svodnSheet(TDM &dm, const ReportPeriod &period, const ReportClients &clients, const ReportProgress &progress = {},
                     int oneReadFrom = SvodnOneReadFrom);
