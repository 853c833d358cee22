#pragma once

#include "fbclient.h"

#include <QStringList>

// Index statistics: the selectivity of each index, which the server plans
// every statement and procedure by. The server counts it only when an index
// is made or when asked, so a database filled after its indexes were made
// (every new database, every bulk load) keeps the figures of its empty
// tables: selectivity 0, which leads the server into full scans of the
// biggest tables. Figures counted on a small table grow stale the same way.
namespace IndexStats {

// A table whose statistics no longer describe it: it has rows but an index
// of it shows selectivity 0 (never counted with rows in it), or it has grown
// to more than twice its last count plus a thousand rows (only looked for
// when that count was small, so that the check stays a few cheap reads).
QStringList staleTables(Connection *db);

// Recomputes the statistics of every active user index (SET STATISTICS
// INDEX) and commits; returns how many indexes were counted. Statements and
// procedures prepared afterwards plan with the new figures.
int refreshAll(Connection *db);

// refreshAll when staleTables finds one: for the start of the program, before
// any procedure is used. Never throws (stale figures only slow the program
// down); false when the check or the refresh failed.
bool refreshIfStale(Connection *db) noexcept;

}   // namespace IndexStats
