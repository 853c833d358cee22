#pragma once

#include <QDateTime>
#include <QString>

class TDM;

// The print forms of an order, started from the planning tab: the passport
// data of its workers and the planning blank of its jobs. Each writes a new
// spreadsheet in Temps from its template, hands it to the desktop to open,
// names it on the status bar (TDM::statusMessage) and returns its path.
// Failures throw (Office::OfficeError, DbError) and leave no file.
namespace PrintForms {

constexpr const char *PassportTemplate = "Паспортные_данные.xlsx";
constexpr const char *PlanBlankTemplate = "Бланк_планирования.xlsx";

QString Print_Passp_Form(TDM &dm, qint64 Ord_Num);
QString Print_PlanBlank_Form(TDM &dm, qint64 Ord_Num, const QString &Client, const QDateTime &OrdDate);
// The same for an order given by its ID alone: the client's short name and
// the order's date are read from the database.
QString Print_PlanBlank_Form(TDM &dm, qint64 Ord_Num);

}   // namespace PrintForms
