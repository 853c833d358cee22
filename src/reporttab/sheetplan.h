#pragma once

#include "money.h"

#include <QString>
#include <vector>

// What a report puts on its sheet, step by step in the order the steps are
// taken: values into cells, merges, alignment, fonts and borders. Rows and
// columns count from 1 (column 1 is A). A report builds its plan from the
// rows it has read; the plan is then written to a workbook made from the
// report's template.
struct SheetRange
{
    int top = 1, left = 1, bottom = 1, right = 1;
    static SheetRange cell(int row, int col) { return {row, col, row, col}; }
    static SheetRange row(int row, int left, int right) { return {row, left, row, right}; }
    bool operator==(const SheetRange &) const = default;
};

struct SheetStep
{
    enum Kind {
        Text,          // text into the range's first cell
        Number,        // a money value, as a number
        Integer,       // a whole number
        Merge,         // the range becomes one cell
        AlignLeft,     // horizontal alignment
        AlignCenter,   // horizontal alignment
        VCenter,       // vertical alignment
        Wrap,          // text wraps in its cell
        Bold,          // bold font
        FontSize,      // font size (value in `size`)
        FontRed,       // red font (colour 255)
        ThinBorders,   // every border line of the range thin
        RoundBorder,   // thin inside, medium outer edges (the framed grid)
        RowBold,       // the whole sheet row `range.top` bold
    };
    Kind kind;
    SheetRange range;
    QString text;
    Money number;
    qint64 integer = 0;
    int size = 0;
};

struct SheetPlan
{
    QString title;          // the sheet's name
    QString templateName;   // the template's file name in the templates folder
    bool selectA1 = true;   // the finished sheet shows its first cell
    std::vector<SheetStep> steps;

    bool isEmpty() const { return steps.empty(); }

    void text(int row, int col, const QString &value) { add({SheetStep::Text, SheetRange::cell(row, col), value}); }
    void number(int row, int col, Money value);
    void integer(int row, int col, qint64 value);
    void merge(const SheetRange &r) { add({SheetStep::Merge, r}); }
    void alignLeft(const SheetRange &r) { add({SheetStep::AlignLeft, r}); }
    void alignCenter(const SheetRange &r) { add({SheetStep::AlignCenter, r}); }
    void vCenter(const SheetRange &r) { add({SheetStep::VCenter, r}); }
    void wrap(const SheetRange &r) { add({SheetStep::Wrap, r}); }
    void bold(const SheetRange &r) { add({SheetStep::Bold, r}); }
    void fontSize(const SheetRange &r, int size);
    void red(const SheetRange &r) { add({SheetStep::FontRed, r}); }
    void thinBorders(const SheetRange &r) { add({SheetStep::ThinBorders, r}); }
    void roundBorder(const SheetRange &r) { add({SheetStep::RoundBorder, r}); }
    void rowBold(int row) { add({SheetStep::RowBold, SheetRange::cell(row, 1)}); }

    // What a cell shows after the plan: the text of the last value written
    // there (numbers in their text form); empty when nothing was written.
    QString valueAt(int row, int col) const;
    // The steps of a kind whose range is exactly r.
    int count(SheetStep::Kind kind, const SheetRange &r) const;

private:
    void add(SheetStep s) { steps.push_back(std::move(s)); }
};

// Money as a report writes it as text: decimal comma, no thousands
// separator, no trailing zeros ("1300", "1234,5").
QString moneyText(Money m);
