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
};

// Large generated data sets for measuring the program: `workers` workers and
// `orders` orders of the last year (1-3 points each, about five jobs per
// order), written in `tr` with prepared statements and keys taken from the
// generators in blocks. Not committed.
namespace BulkData {

BulkSummary generate(Connection *db, Transaction *tr, int workers, int orders, quint64 seed, const QDate &today);

} // namespace BulkData
