/*
 * Implements the sheet plan's steps that carry a value, and its two queries over the steps already
 * added.
 */
#include "sheetplan.h"

QString moneyText(Money m)
{
    QString s = m.toSqlText();
    // Takes the SQL text form and turns its point into a comma, e.g. 1234.5 becomes 1234,5.
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

void SheetPlan::number(int row, int col, Money value)
{
    SheetStep s{SheetStep::Number, SheetRange::cell(row, col)};
    s.number = value;
    add(std::move(s));
}

void SheetPlan::integer(int row, int col, qint64 value)
{
    SheetStep s{SheetStep::Integer, SheetRange::cell(row, col)};
    s.integer = value;
    add(std::move(s));
}

void SheetPlan::fontSize(const SheetRange &r, int size)
{
    SheetStep s{SheetStep::FontSize, r};
    s.size = size;
    add(std::move(s));
}

QString SheetPlan::valueAt(int row, int col) const
{
    // Scans from the last step backwards, so the latest value written to the cell wins. Formatting
    // steps that start at the cell are passed over.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (it->range.top != row || it->range.left != col) { continue; }
        switch (it->kind) {
        case SheetStep::Text: return it->text;
        case SheetStep::Number: return moneyText(it->number);
        case SheetStep::Integer: return QString::number(it->integer);
        default: break;
        }
    }
    return {};
}

int SheetPlan::count(SheetStep::Kind kind, const SheetRange &r) const
{
    int n = 0;
    for (const SheetStep &s : steps) {
        if (s.kind == kind && s.range == r) { ++n; }
    }
    return n;
}
