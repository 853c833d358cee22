#pragma once

#include "fbclient.h"

#include <QString>
#include <QStringList>

// The plan the server makes for a statement, read without running it: for
// benchmarks and for tests that keep the big tables off full scans.
namespace StatementPlan {

// The explained plan ("Select Expression -> Table ... Full Scan") of `sql`,
// prepared in `tr`. ":NAME" parameters are allowed (they become "?").
QString of(Connection *db, Transaction *tr, const QString &sql);

// The tables an explained plan reads in full, upper case, each once, in the
// order the plan names them.
QStringList fullScans(const QString &plan);

}   // namespace StatementPlan
