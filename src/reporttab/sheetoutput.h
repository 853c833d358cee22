#pragma once

#include "sheetplan.h"

#include <QString>

namespace Office {
class Worksheet;
}

// Puts the plan's steps on a worksheet.
void applySheetPlan(const SheetPlan &plan, Office::Worksheet &ws);

// Writes a report: a new workbook from the plan's template in the program
// folder's templates, its first sheet named by the plan's title, the plan's
// steps, then the file in Temps, opened with the desktop's open action.
// Returns the file's path. Office::OfficeError on a missing template or a
// file that cannot be written or opened.
QString writeReportSheet(const QString &programDir, const SheetPlan &plan);
