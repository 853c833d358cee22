#pragma once

#include "fbclient.h"

#include <QDate>

struct BulkSummary
{
    int workers = 0;
    int clients = 0;
    int orders = 0;
    int points = 0;
    int jobs = 0;
    int reports = 0;
    int rateLines = 0;
    int heavyWorkers = 0;   // workers given a job on most days
    int largeOrders = 0;    // orders of 100 points
};

struct BulkOptions
{
    int workers = 0;
    int orders = 0;
    int clients = -1;   // -1: one client for every 200 orders, at least 5
    int years = 4;      // the orders cover this many years up to today, and two weeks ahead
    quint64 seed = 20240101u;
    QDate today;
};

// Large generated data sets that look like an agency after years of work, for
// measuring the program: clients with departments, contacts and default rate
// lines (two bands of previous-month hours, a medical-book line for trades
// that need one); workers with passports, bank details (most of them),
// specialties (those they worked most, some proven at a client) and
// comments; orders day by day over the years, each with its own copy of its
// client's rate lines (now and then one of them changed), one to three
// points, jobs and, once the day is past, billing lines per point.
//
// Jobs follow the screens' rules: hours by the hours rule from the times
// (now and then an hour short, now and then none: a no-show), the pay TARIF
// = rate x hours - fine - uniform deduction, the rate chosen as the server
// chooses it for the worker's hours of the month before (for jobs from the
// current month on: the previous month, as the screens show it). A worker
// has at most one shift a day. About one worker in a thousand works most
// days (a thousand jobs and more over four years); the rest work more or
// less often, some never. One order in two thousand is large (100 points of
// 5 workers). Orders older than a week are closed; jobs of closed orders are
// paid except in the last month (and a few left over before).
//
// Written in `tr` with prepared statements, keys taken from the generators in
// blocks. Not committed. Index statistics are left as they are.
namespace BulkData {

BulkSummary generate(Connection *db, Transaction *tr, const BulkOptions &options);

}   // namespace BulkData
