#pragma once

#include <QString>
#include <QStringList>

// Statements of the orders datasets.
namespace OrderSql {

// Write statements in the data module's layout: "insert into T (cols) values
// (:cols)", "update T set col = :col ... where ID = :OLD_ID", "delete ... where ID = :OLD_ID".
QString insert(const QString &table, const char *columns);
QString modify(const QString &table, const char *columns);
QString remove(const QString &table);

// Column lists of the write statements, in the order the statements name them.
inline constexpr const char *OrdersInsertColumns = "CLIENT_ID, CREATORUSER_ID, ID, ORD_DATETIME, ORDADRESTEXT, ORDER_COMMS, UPDATEUSER_ID";
inline constexpr const char *OrdersModifyColumns = "ORD_DATETIME, ORDADRESTEXT, ORDER_COMMS, IS_CLOSED, UPDATEUSER_ID";
inline constexpr const char *PointsInsertColumns = "COMMS, ENDTIME, GEND_ID, ODR_ID, ID, PLANWORKERSNUM, SPEC_ID, STARTTIME, UPDATEUSER_ID";
inline constexpr const char *PointsModifyColumns = "COMMS, ENDTIME, GEND_ID, PLANWORKERSNUM, SPEC_ID, STARTTIME, UPDATEUSER_ID";
inline constexpr const char *JobsInsertColumns =
    "COMMS, END_TIME, HOURS, ORDER_POINT_ID, PAYED, SHTRAF, SPEC_ID, START_TIME, TARIF, UNIFORM, UPDATEUSER_ID, WORKER_ID, ID";
inline constexpr const char *JobsModifyColumns =
    "COMMS, END_TIME, HOURS, ORDER_POINT_ID, PAYED, SHTRAF, SPEC_ID, START_TIME, TARIF, UNIFORM, UPDATEUSER_ID, WORKER_ID";
inline constexpr const char *ReportsInsertColumns =
    "CLIENT_DEP_ID, COMMS, DOGOVOR_PRICE, HOURS, MANSNUM, ORDER_ID, SUMM, UPDATEUSER_ID, ID";
inline constexpr const char *ReportsModifyColumns = "CLIENT_DEP_ID, COMMS, DOGOVOR_PRICE, HOURS, MANSNUM, SUMM, UPDATEUSER_ID";

QString ordersSelect();
QString ordersRefresh();
QString pointsSelect();
QString pointsRefresh();
QString jobsSelect();
QString jobsRefresh();
QString reportsSelect();
QString reportsRefresh();
QString countsSelect();

} // namespace OrderSql
