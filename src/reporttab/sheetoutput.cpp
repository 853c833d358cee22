/*
 * Carries a sheet plan into a workbook. writeReportSheet creates a new workbook from the plan's
 * template and names its first sheet. It then applies the plan's steps in order through
 * applySheetPlan and makes the workbook visible, returning the file path that setVisible gives.
 */
#include "sheetoutput.h"

#include "spreadsheet.h"

using namespace Office;

namespace {

Range rangeOf(Worksheet &ws, const SheetRange &r)
{
    // A one-cell range is addressed as that cell, and a larger one by its two corners.
    if (r.top == r.bottom && r.left == r.right) { return ws.Cells(r.top, r.left); }
    return ws.Range(ws.Cells(r.top, r.left), ws.Cells(r.bottom, r.right));
}

}   // namespace

void applySheetPlan(const SheetPlan &plan, Worksheet &ws)
{
    for (const SheetStep &s : plan.steps) {
        switch (s.kind) {
        // Value steps write only the top-left cell of their range. RowBold uses only the range's
        // top row and makes that whole sheet row bold.
        case SheetStep::Text: ws.Cells(s.range.top, s.range.left).setValue(s.text); break;
        case SheetStep::Number: ws.Cells(s.range.top, s.range.left).setValue(s.number); break;
        case SheetStep::Integer: ws.Cells(s.range.top, s.range.left).setValue(s.integer); break;
        case SheetStep::Merge: rangeOf(ws, s.range).Merge(); break;
        case SheetStep::AlignLeft: rangeOf(ws, s.range).setHorizontalAlignment(xlLeft); break;
        case SheetStep::AlignCenter: rangeOf(ws, s.range).setHorizontalAlignment(xlCenter); break;
        case SheetStep::VCenter: rangeOf(ws, s.range).setVerticalAlignment(xlCenter); break;
        case SheetStep::Wrap: rangeOf(ws, s.range).setWrapText(true); break;
        case SheetStep::Bold: rangeOf(ws, s.range).Font().setBold(true); break;
        case SheetStep::FontSize: rangeOf(ws, s.range).Font().setSize(s.size); break;
        case SheetStep::FontRed: rangeOf(ws, s.range).Font().setColor(RedColor); break;
        case SheetStep::ThinBorders: rangeOf(ws, s.range).Borders().setWeight(xlThin); break;
        case SheetStep::RoundBorder: XlRoundBorder(rangeOf(ws, s.range)); break;
        case SheetStep::RowBold: ws.Rows(s.range.top).Font().setBold(true); break;
        }
    }
}

QString writeReportSheet(const QString &programDir, const SheetPlan &plan)
{
    Excel xl(programDir);
    xl.Application().setEnableEvents(false);
    Workbook &wb = xl.Workbooks().Add(templatePath(programDir, plan.templateName));
    wb.Worksheets(1).setName(plan.title);
    xl.setDisplayAlerts(false);
    Worksheet &ws = wb.Worksheets(1);
    applySheetPlan(plan, ws);
    // The A1 selection comes after all steps, so the finished sheet opens at its first cell.
    if (plan.selectA1) { xl.Range(QStringLiteral("A1")).Select(); }
    return xl.setVisible(true);
}
