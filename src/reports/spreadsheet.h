#pragma once

#include "money.h"
#include "office.h"

#include <QString>
#include <memory>
#include <vector>

// A spreadsheet report built in memory from an .xlsx template and written out
// once as a new .xlsx file. The members carry the names the spreadsheet
// application publishes, so a report reads like its description:
//
//   Office::Excel xl(tdm.PRGDIR);
//   Office::Workbook &wb = xl.Workbooks().Add(Office::templatePath(tdm.PRGDIR, "Зарплата_сотрудников.xlsx"));
//   wb.Worksheets(1).setName("Зарплата сотрудников");
//   Office::Worksheet &ws = wb.Worksheets("Зарплата сотрудников");
//   ws.Cells(2, 1).setValue(title);
//   xl.Range("A4", "J9").Borders().setWeight(Office::xlThin);
//   xl.Range("A1").Select();
//   QString file = xl.setVisible(true);   // written to Temps and opened
//
// Rows and columns count from 1. Every failing call throws Office::OfficeError.
namespace Office {

class Excel;
class Workbook;
class Worksheet;
class Range;
struct SheetData;
struct WorkbookData;

// A font of a range: setting a member changes it in every cell of the range.
class Font
{
public:
    void setBold(bool bold) const;
    void setSize(int points) const;
    // Colour as the application takes it: 0xBBGGRR (255 is pure red).
    void setColor(int bgr) const;

private:
    friend class Range;
    explicit Font(const Range *range) : m_range(range) {}
    const Range *m_range;
};

// The border lines of a range: all of them (outline and inside) or one by
// index (xlEdgeLeft ... xlInsideHorizontal). Setting a weight on a border
// without a line draws it continuous; xlLineStyleNone removes it.
class Borders
{
public:
    void setWeight(int weight) const;
    void setLineStyle(int lineStyle) const;

private:
    friend class Range;
    Borders(const Range *range, int index) : m_range(range), m_index(index) {}
    const Range *m_range;
    int m_index;   // 0: all
};

// A rectangle of cells of one worksheet; a cheap handle, copied freely.
class Range
{
public:
    Range(Worksheet *sheet, int row1, int col1, int row2, int col2);

    Office::Worksheet &Parent() const { return *m_sheet; }
    int Row() const { return m_r1; }
    int Column() const { return m_c1; }
    int LastRow() const { return m_r2; }
    int LastColumn() const { return m_c2; }
    // "A1" or "A4:J9".
    QString Address() const;

    // Values go into the first cell of the range (a merged area shows that one).
    void setValue(const QString &text) const;
    void setValue(const Money &amount) const;
    void setValue(qint64 number) const;
    void setValue(int number) const { setValue(qint64(number)); }
    // The text of the first cell (numbers as written, "1300" or "18.5"); empty when none.
    QString Text() const;

    // Makes this the application's selection and its sheet the active one.
    void Select() const;
    void Merge() const;
    void setHorizontalAlignment(int alignment) const;   // xlCenter, xlLeft
    void setVerticalAlignment(int alignment) const;     // xlCenter
    void setWrapText(bool wrap) const;
    Office::Font Font() const { return Office::Font(this); }
    Office::Borders Borders() const { return Office::Borders(this, 0); }
    // One border by index; the inside lines raise an error on a range that has
    // none (one column for xlInsideVertical, one row for xlInsideHorizontal).
    Office::Borders Borders(int index) const;
    // The range taken as its rows (the same cells).
    Range Rows() const { return *this; }

private:
    friend class Office::Font;
    friend class Office::Borders;
    Office::Worksheet *m_sheet;
    int m_r1, m_c1, m_r2, m_c2;
};

class Worksheet
{
public:
    ~Worksheet();
    QString Name() const;
    // Renames the sheet (and the references to it in the workbook's names, such
    // as print titles). Longer than 31 characters: cut to 31. A name the
    // application refuses (empty, one of : \ / ? * [ ], another sheet's) throws.
    void setName(const QString &name);
    Office::Range Cells(int row, int column);
    Office::Range Range(const QString &cell);                         // "A1"
    Office::Range Range(const QString &first, const QString &last);   // "A4", "J9"
    Office::Range Range(const Office::Range &first, const Office::Range &last);
    // A whole row (all columns); formats set on it also reach cells written there later.
    Office::Range Rows(int row);
    // From the first to the last row and column holding a value or a format.
    Office::Range UsedRange();
    Workbook &Parent() const { return *m_book; }

private:
    friend class Workbook;
    friend class Office::Range;
    friend class Office::Font;
    friend class Office::Borders;
    Worksheet(Workbook *book, std::unique_ptr<SheetData> data);
    Workbook *m_book;
    std::unique_ptr<SheetData> m_data;
};

class Workbook
{
public:
    ~Workbook();
    int Count() const;                  // of worksheets
    Worksheet &Worksheets(int index);   // from 1
    Worksheet &Worksheets(const QString &name);
    Excel &Application() const { return *m_app; }
    QString TemplatePath() const;
    // Writes the workbook as a new file in `folder` named after `title` with a
    // time stamp (Office::writeNewFile); returns its path. Opens nothing.
    QString SaveCopy(const QString &folder, const QString &title);

private:
    friend class Excel;
    friend class WorkbookCollection;
    friend class Worksheet;
    friend class Office::Range;
    friend class Office::Font;
    friend class Office::Borders;
    Workbook(Excel *app, const QString &templatePath);
    Excel *m_app;
    std::unique_ptr<WorkbookData> m_data;
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
};

class WorkbookCollection
{
public:
    // A new workbook from the template (read at once; the template is never
    // written). A missing or unreadable template throws.
    Workbook &Add(const QString &templatePath);
    Workbook &operator()(int index);   // from 1
    int Count() const { return int(m_books.size()); }

private:
    friend class Excel;
    explicit WorkbookCollection(Excel *app) : m_app(app) {}
    Excel *m_app;
    std::vector<std::unique_ptr<Workbook>> m_books;
};

// A new, invisible spreadsheet application. Creating it checks that the
// desktop has a program for .xlsx files and throws "<what is missing>,
// ProgID: "Excel.Application"" otherwise.
class Excel
{
public:
    explicit Excel(const QString &programDir);
    ~Excel();
    Excel(const Excel &) = delete;
    Excel &operator=(const Excel &) = delete;

    Excel &Application() { return *this; }
    void setEnableEvents(bool) {}    // no template code ever runs
    void setDisplayAlerts(bool) {}   // the layer never asks
    WorkbookCollection &Workbooks() { return m_books; }
    Worksheet &ActiveSheet();
    // On the active sheet.
    Office::Range Range(const QString &cell);
    Office::Range Range(const QString &first, const QString &last);
    Office::Range Selection();

    // Making it visible finishes the report: workbook 1 is written to the
    // program folder's Temps under the name of its first sheet (or `title`)
    // with a time stamp, then opened with the desktop's open action. Returns
    // the file's path (empty for false). Throws when the file cannot be
    // written or opened.
    QString setVisible(bool visible, const QString &title = QString());
    QString FileName() const { return m_file; }

private:
    friend class Office::Range;
    friend class Workbook;
    friend class WorkbookCollection;
    QString m_programDir;
    WorkbookCollection m_books{this};
    Worksheet *m_active = nullptr;
    int m_selR1 = 1, m_selC1 = 1, m_selR2 = 1, m_selC2 = 1;
    QString m_file;
};

// A framed grid: every line thin, the outer edges medium; the inside lines are
// skipped where the range has none.
void XlRoundBorder(const Range &selection);

// "A" for 1, "J" for 10, "AA" for 27; and back (0 for a bad name).
QString columnName(int column);
// Parses "B12" into row 12, column 2; false for anything else.
bool parseCellName(const QString &name, int &row, int &column);

}   // namespace Office
