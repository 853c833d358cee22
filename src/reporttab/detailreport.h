#pragma once

#include "reportinput.h"
#include "sheetplan.h"

class TDM;

// The client detail report: for each checked client with billing lines of
// closed orders in the period, its lines grouped by order with a sum row per
// order, the breakdown by department and contract price, and the grand total,
// one client below the other on one sheet. An empty plan: no client had lines.
SheetPlan detailSheet(TDM &dm, const ReportPeriod &period, const ReportClients &clients, const ReportProgress &progress = {});
