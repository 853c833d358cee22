#pragma once

#include "fbclient.h"

#include <QDate>

struct DemoSummary
{
    int workers = 0;
    int clients = 0;
    int orders = 0;
    int jobs = 0;
};

// Realistic demo data of a small agency, the same on every run (fixed seed),
// with orders dated around `today`. Written in `tr`, not committed.
namespace DemoData {

DemoSummary fill(Connection *db, Transaction *tr, qint64 directorId, qint64 managerId, const QDate &today);

}   // namespace DemoData
