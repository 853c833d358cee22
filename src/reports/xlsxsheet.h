#pragma once

#include "opcpackage.h"
#include "xlsxstyles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// The workbook and its sheets as held in memory between the template and the
// written file. Cells are kept by row and column; a sheet's XML outside its
// cells and merged areas is written back as the template had it.
namespace Office {

constexpr int MaxColumn = 16384;
constexpr int MaxRow = 1048576;

struct CellRec
{
    enum Kind : unsigned char { Empty, Raw, Text, Number };
    int col = 0;
    int style = 0;   // index into the cell formats
    Kind kind = Empty;
    QString rawType;    // the t attribute of a template cell (Raw)
    QString rawExtra;   // other attributes of a template cell, as written
    QString value;      // Text: the text; Number: "1300"; Raw: the inner XML
};

struct RowRec
{
    QString attrs;                // template attributes other than r, spans, s, customFormat
    int style = -1;               // the row's own format (-1: none)
    std::vector<CellRec> cells;   // ordered by column
};

struct MergeRect
{
    int r1, c1, r2, c2;
    bool intersects(const MergeRect &o) const { return r1 <= o.r2 && o.r1 <= r2 && c1 <= o.c2 && o.c1 <= c2; }
};

struct SheetData
{
    QString partName;   // xl/worksheets/sheet1.xml
    QString name;
    QString prefix;               // element prefix of the part ("" or "x:")
    QString head, middle, tail;   // XML around the cells and around the merged areas
    std::map<int, RowRec> rows;
    std::vector<MergeRect> merges;
    struct ColStyle
    {
        int min, max, style;
    };
    std::vector<ColStyle> colStyles;   // formats of whole columns, for cells made there

    // Reads the part; throws OfficeError on broken XML.
    void parse(const QByteArray &xml);
    QByteArray serialize() const;

    CellRec &cell(int row, int col);
    const CellRec *find(int row, int col) const;
    // First and last row and column holding a cell or a merged area; false when empty.
    bool usedBounds(int &r1, int &c1, int &r2, int &c2) const;
};

struct WorkbookData
{
    QString templatePath;
    Package pkg;
    QString workbookPart;
    QString workbookXml;
    StyleBook *styles = nullptr;
    QStringList sharedStrings;
    bool sharedRead = false;

    struct SheetRef
    {
        QString name;
        QString originalName;
        QString partName;
    };
    std::vector<SheetRef> sheetRefs;

    ~WorkbookData();
    // Reads the template: the workbook part, its sheets and styles. Throws.
    void open(const QString &path);
    // The workbook part with the sheets' new names (and the defined names that refer to them).
    QByteArray workbookWithNames() const;
    const QStringList &strings();
};

// "A" for 1; cached for the first columns.
const QByteArray &columnLetters(int column);

}   // namespace Office
