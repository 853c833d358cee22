#pragma once

#include <QString>

// Selects of the orders datasets; their write statements are built from the
// datasets' definitions (tdm_orders.cpp, tdm_orderjobs.cpp).
namespace OrderSql {

// The columns each select reads, which a saved row is read back with too.
extern const char *const OrderColumns;
extern const char *const PointColumns;
extern const char *const ReportColumns;

QString ordersSelect();
QString pointsSelect();
// The jobs of the current order: the order's points joined with their jobs
// (see ScaleSql::OrderJobs for why not the designed "in (select ...)").
QString jobsSelect();
QString jobsRefresh();
QString reportsSelect();
QString countsSelect();

}   // namespace OrderSql
