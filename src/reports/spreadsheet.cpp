/*
 * Emulates the spreadsheet application's object model (Excel, workbooks, worksheets, ranges,
 * fonts, borders) on an .xlsx template held in memory. Workbook parses each sheet part of the
 * template into a SheetData. Range calls either write cell records or derive new cell formats in
 * the shared StyleBook through restyle. SaveCopy serializes the sheets, the styles and the
 * workbook part into a copy of the package and hands it to writeNewFile. Excel keeps the active
 * sheet and the selection, set by WorkbookCollection::Add and Range::Select. Its constructor
 * refuses to start when no program opens .xlsx files.
 */
#include "spreadsheet.h"

#include "xlsxsheet.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace Office {

namespace {

// The template's file name alone, for error messages.
QString templateName(const Workbook &wb) { return QFileInfo(wb.TemplatePath()).fileName(); }

// Applies a change of format to every cell of a rectangle (a whole row: to
// the row's own format and the cells it has). `key` sorts the cells into
// classes that take the same change (the border sides a cell gets); cells of
// key < 0 are left alone. Equal formats are derived once.
template <typename KeyFn, typename ChangeFn>
void restyle(SheetData &sheet, StyleBook &styles, int r1, int c1, int r2, int c2, KeyFn key, ChangeFn change,
             bool createCells = true)
{
    QHash<qint64, int> cache;
    auto derived = [&](int xf, int k) {
        // The cache key puts the old format index above 8 bits of class key, so class keys must
        // stay below 256; the border masks (1 to 15) and 0 do.
        const qint64 ck = (qint64(xf) << 8) | k;
        const auto it = cache.constFind(ck);
        if (it != cache.constEnd()) { return it.value(); }
        // Cached, so each pair of old format and class calls derive once, however many cells share
        // that pair.
        const int n = styles.derive(xf, change(k));
        cache.insert(ck, n);
        return n;
    };
    // A range spanning every column is a whole row. The row's own format changes, and so do only
    // the cells the row already has, instead of MaxColumn new cells.
    const bool wholeRows = c1 == 1 && c2 == MaxColumn;
    for (int r = r1; r <= r2; ++r) {
        if (wholeRows) {
            auto it = sheet.rows.find(r);
            // With createCells false, a missing row is skipped; otherwise rows[r] creates it.
            if (!createCells && it == sheet.rows.end()) { continue; }
            RowRec &row = sheet.rows[r];
            // The row's own class is taken from column 2, a column inside the row.
            const int k = key(r, 2);
            if (k < 0) { continue; }
            // A row without a format of its own (style < 0) starts from format 0.
            row.style = derived(row.style < 0 ? 0 : row.style, k);
            for (CellRec &c : row.cells) {
                const int ck = key(r, c.col);
                if (ck >= 0) { c.style = derived(c.style, ck); }
            }
            continue;
        }
        // With createCells false, only cells that already exist change. applyBorder uses this for
        // the neighbours of a line.
        if (!createCells) {
            for (int c = c1; c <= c2; ++c) {
                const CellRec *found = sheet.find(r, c);
                if (!found) { continue; }
                const int k = key(r, c);
                if (k >= 0) {
                    CellRec &cell = sheet.cell(r, c);
                    cell.style = derived(cell.style, k);
                }
            }
            continue;
        }
        // Otherwise every cell of the rectangle whose class is 0 or above is created when missing.
        for (int c = c1; c <= c2; ++c) {
            const int k = key(r, c);
            if (k < 0) { continue; }
            CellRec &cell = sheet.cell(r, c);
            cell.style = derived(cell.style, k);
        }
    }
}

// Range corners are clamped into 1..MaxRow and 1..MaxColumn rather than refused.
int clampRow(int r) { return std::clamp(r, 1, MaxRow); }
int clampCol(int c) { return std::clamp(c, 1, MaxColumn); }

}   // namespace

// ---- names of cells ----

QString columnName(int column)
{
    QString s;
    while (column > 0) {
        // Base 26 with no zero digit: 1 gives "A", 26 "Z", 27 "AA". For 28, m=1 gives "B" and
        // column becomes 1, then m=0 gives "A", so the result is "AB". Zero or a negative number
        // gives empty text.
        const int m = (column - 1) % 26;
        s.prepend(QChar(u'A' + m));
        column = (column - 1) / 26;
    }
    return s;
}

bool parseCellName(const QString &name, int &row, int &column)
{
    int i = 0, c = 0, r = 0;
    // Case and surrounding blanks don't matter, and '$' marks may come before the letters and
    // before the digits. Parsing stops as soon as the column passes MaxColumn or the row passes
    // MaxRow. "b12" gives row 12, column 2, while "A0", "1A" and "A1x" fail.
    const QString n = name.trimmed().toUpper();
    while (i < n.size() && n[i] == QLatin1Char('$')) { ++i; }
    const int letters = i;
    while (i < n.size() && n[i] >= QLatin1Char('A') && n[i] <= QLatin1Char('Z')) {
        c = c * 26 + (n[i].unicode() - u'A' + 1);
        ++i;
        if (c > MaxColumn) { return false; }
    }
    if (i == letters) { return false; }
    if (i < n.size() && n[i] == QLatin1Char('$')) { ++i; }
    const int digits = i;
    while (i < n.size() && n[i].isDigit()) {
        r = r * 10 + n[i].digitValue();
        ++i;
        if (r > MaxRow) { return false; }
    }
    if (i == digits || i != n.size() || r < 1) { return false; }
    row = r;
    column = c;
    return true;
}

// ---- Range ----

Range::Range(Office::Worksheet *sheet, int row1, int col1, int row2, int col2)
    : m_sheet(sheet),
      m_r1(clampRow(std::min(row1, row2))),
      m_c1(clampCol(std::min(col1, col2))),
      m_r2(clampRow(std::max(row1, row2))),
      m_c2(clampCol(std::max(col1, col2)))
{}

QString Range::Address() const
{
    const QString first = columnName(m_c1) + QString::number(m_r1);
    // One cell gives "B3", a larger range "B3:D5", both without '$'.
    if (m_r1 == m_r2 && m_c1 == m_c2) { return first; }
    return first + QLatin1Char(':') + columnName(m_c2) + QString::number(m_r2);
}

void Range::setValue(const QString &text) const
{
    // Only the range's first cell is written. Clearing rawType and rawExtra drops the raw form the
    // template held for the cell, and empty text makes the cell Empty.
    CellRec &c = m_sheet->m_data->cell(m_r1, m_c1);
    c.rawType.clear();
    c.rawExtra.clear();
    c.kind = text.isEmpty() ? CellRec::Empty : CellRec::Text;
    c.value = text;
}

void Range::setValue(const Money &amount) const
{
    CellRec &c = m_sheet->m_data->cell(m_r1, m_c1);
    c.rawType.clear();
    c.rawExtra.clear();
    c.kind = CellRec::Number;
    // A number cell holds toSqlText's decimal point; the comma of MoneyText is for display only.
    c.value = amount.toSqlText();
}

void Range::setValue(qint64 number) const
{
    CellRec &c = m_sheet->m_data->cell(m_r1, m_c1);
    c.rawType.clear();
    c.rawExtra.clear();
    c.kind = CellRec::Number;
    c.value = QString::number(number);
}

QString Range::Text() const
{
    // A cell that doesn't exist reads as empty text.
    const CellRec *c = m_sheet->m_data->find(m_r1, m_c1);
    if (!c) { return QString(); }
    switch (c->kind) {
    case CellRec::Empty:
        return QString();
    case CellRec::Text:
    case CellRec::Number:
        return c->value;
    case CellRec::Raw:
        break;
    }
    // Static, so each pattern compiles once. The optional "prefix:" also matches namespaced tags
    // such as x:v.
    static const QRegularExpression v(QStringLiteral("<(?:\\w+:)?v>([^<]*)<"));
    static const QRegularExpression t(QStringLiteral("<(?:\\w+:)?t(?:\\s[^>]*)?>([^<]*)<"));
    // An inline string joins the text of every <t> element in the cell. A shared string looks up
    // the number held in <v> in the book's string table. Any other raw cell returns the text of
    // <v> as it is.
    if (c->rawType == QLatin1String("inlineStr")) {
        QString s;
        for (auto it = t.globalMatch(c->value); it.hasNext();) { s += it.next().captured(1); }
        return s;
    }
    const QString raw = v.match(c->value).captured(1);
    if (c->rawType == QLatin1String("s")) { return m_sheet->m_book->m_data->strings().value(raw.toInt()); }
    return raw;
}

void Range::Select() const
{
    // Only the active sheet and the selection corners change, and Excel::Selection reads them
    // back.
    Excel &app = m_sheet->Parent().Application();
    app.m_active = m_sheet;
    app.m_selR1 = m_r1;
    app.m_selC1 = m_c1;
    app.m_selR2 = m_r2;
    app.m_selC2 = m_c2;
}

void Range::Merge() const
{
    // A single cell is no merge and leaves the merge list as it is.
    if (m_r1 == m_r2 && m_c1 == m_c2) { return; }
    SheetData &s = *m_sheet->m_data;
    const MergeRect m{m_r1, m_c1, m_r2, m_c2};
    // An area that overlaps is taken into the new one, as the application does.
    std::erase_if(s.merges, [&](const MergeRect &o) { return o.intersects(m); });
    s.merges.push_back(m);
    // Only the first cell keeps its value.
    for (auto it = s.rows.lower_bound(m_r1); it != s.rows.end() && it->first <= m_r2; ++it) {
        for (CellRec &c : it->second.cells) {
            // Cells outside the rectangle's columns, and the top-left cell itself, are skipped:
            // merging B2:C3 empties C2, B3 and C3 where they exist.
            if (c.col < m_c1 || c.col > m_c2 || (it->first == m_r1 && c.col == m_c1)) { continue; }
            c.kind = CellRec::Empty;
            c.value.clear();
            c.rawType.clear();
            c.rawExtra.clear();
        }
    }
}

namespace {

void uniform(const Range &r, SheetData &sheet, StyleBook &styles, const StyleChange &change)
{
    // Every cell gets class 0, so one change applies to the whole range. Used by the alignment,
    // wrap and font setters.
    restyle(
        sheet, styles, r.Row(), r.Column(), r.LastRow(), r.LastColumn(), [](int, int) { return 0; }, [&](int) { return change; });
}

}   // namespace

void Range::setHorizontalAlignment(int alignment) const
{
    StyleChange c;
    c.horizontal = alignment;
    uniform(*this, *m_sheet->m_data, *m_sheet->m_book->m_data->styles, c);
}

void Range::setVerticalAlignment(int alignment) const
{
    StyleChange c;
    c.vertical = alignment;
    uniform(*this, *m_sheet->m_data, *m_sheet->m_book->m_data->styles, c);
}

void Range::setWrapText(bool wrap) const
{
    StyleChange c;
    c.wrap = wrap;
    uniform(*this, *m_sheet->m_data, *m_sheet->m_book->m_data->styles, c);
}

Office::Borders Range::Borders(int index) const
{
    // Only indexes from xlEdgeLeft to xlInsideHorizontal are allowed here. Nothing is drawn until
    // setWeight or setLineStyle is called on the result.
    if (index < xlEdgeLeft || index > xlInsideHorizontal) {
        throw OfficeError(QStringLiteral("Недопустимый номер границы: %1").arg(index));
    }
    return Office::Borders(this, index);
}

void Font::setBold(bool bold) const
{
    StyleChange c;
    c.bold = bold;
    // Like every font setter, derives a new format for each cell of the range, as the alignment
    // setters do.
    uniform(*m_range, *m_range->m_sheet->m_data, *m_range->m_sheet->m_book->m_data->styles, c);
}

void Font::setSize(int points) const
{
    StyleChange c;
    c.size = points;
    uniform(*m_range, *m_range->m_sheet->m_data, *m_range->m_sheet->m_book->m_data->styles, c);
}

void Font::setColor(int bgr) const
{
    StyleChange c;
    c.colorBgr = bgr;
    uniform(*m_range, *m_range->m_sheet->m_data, *m_range->m_sheet->m_book->m_data->styles, c);
}

namespace {

// Which sides of the cell (row, col) a border index of the range reaches:
// a mask of 1 left, 2 right, 4 top, 8 bottom.
int sidesOf(int index, int r, int c, int r1, int c1, int r2, int c2)
{
    // Index 0 means every side of every cell. An inside index marks the cells on both sides of
    // each inner line: over three columns, xlInsideVertical gives the first a right side (2), the
    // middle one both sides (3) and the last a left side (1).
    switch (index) {
    case 0:
        return 15;
    case xlEdgeLeft:
        return c == c1 ? 1 : 0;
    case xlEdgeTop:
        return r == r1 ? 4 : 0;
    case xlEdgeBottom:
        return r == r2 ? 8 : 0;
    case xlEdgeRight:
        return c == c2 ? 2 : 0;
    case xlInsideVertical:
        return (c < c2 ? 2 : 0) | (c > c1 ? 1 : 0);
    case xlInsideHorizontal:
        return (r < r2 ? 8 : 0) | (r > r1 ? 4 : 0);
    default:
        return 0;
    }
}

void applyBorder(const Range &range, SheetData &sheet, StyleBook &styles, int index, StyleChange::Side op)
{
    const int r1 = range.Row(), c1 = range.Column(), r2 = range.LastRow(), c2 = range.LastColumn();
    // A single column has no inner vertical line, and a single row no inner horizontal one. The
    // error lets XlRoundBorder skip that case.
    if (index == xlInsideVertical && c1 == c2) {
        throw OfficeError(QStringLiteral("У диапазона %1 нет внутренних вертикальных границ.").arg(range.Address()));
    }
    if (index == xlInsideHorizontal && r1 == r2) {
        throw OfficeError(QStringLiteral("У диапазона %1 нет внутренних горизонтальных границ.").arg(range.Address()));
    }
    auto change = [&](int mask) {
        StyleChange c;
        // Each set bit puts the same operation on a side: sides[0] left, [1] right, [2] top, [3]
        // bottom, matching the bits of sidesOf.
        for (int i = 0; i < 4; ++i) {
            if (mask & (1 << i)) { c.sides[i] = op; }
        }
        return c;
    };
    const bool wholeRows = c1 == 1 && c2 == MaxColumn;
    if (wholeRows) {
        // For whole rows, the bounds 0 and MaxColumn+1 never equal column 2, and "& 12" keeps only
        // top and bottom. xlEdgeTop over rows 5 to 7 therefore gives mask 4 on row 5 and an empty
        // change on rows 6 and 7.
        restyle(
            sheet, styles, r1, c1, r2, c2, [&](int r, int) { return sidesOf(index, r, 2, r1, 0, r2, MaxColumn + 1) & 12; },
            change);
    } else {
        restyle(
            sheet, styles, r1, c1, r2, c2,
            [&](int r, int c) {
                const int m = sidesOf(index, r, c, r1, c1, r2, c2);
                // A cell that gets no side returns -1, so it is neither created nor changed.
                return m ? m : -1;
            },
            change);
    }
    // The same line seen from the cells outside the range that already exist.
    const bool outline = index == 0 || (index >= xlEdgeLeft && index <= xlEdgeRight);
    if (!outline) { return; }
    auto outside = [&](int sr1, int sc1, int sr2, int sc2, int mask) {
        // A neighbouring strip off the sheet is skipped: a left edge on column A has no column 0.
        if (sr1 < 1 || sc1 < 1 || sr2 > MaxRow || sc2 > MaxColumn) { return; }
        restyle(
            sheet, styles, sr1, sc1, sr2, sc2, [&](int, int) { return mask; }, change, false);
    };
    // Each neighbour gets the opposite side: the cell left of the range a right line (2), the cell
    // right of it a left line (1), the one above a bottom line (8), the one below a top line (4).
    // Whole rows have no left or right neighbours.
    if (!wholeRows && (index == 0 || index == xlEdgeLeft)) { outside(r1, c1 - 1, r2, c1 - 1, 2); }
    if (!wholeRows && (index == 0 || index == xlEdgeRight)) { outside(r1, c2 + 1, r2, c2 + 1, 1); }
    if (index == 0 || index == xlEdgeTop) { outside(r1 - 1, c1, r1 - 1, c2, 8); }
    if (index == 0 || index == xlEdgeBottom) { outside(r2 + 1, c1, r2 + 1, c2, 4); }
}

}   // namespace

void Borders::setWeight(int weight) const
{
    applyBorder(*m_range, *m_range->m_sheet->m_data, *m_range->m_sheet->m_book->m_data->styles, m_index,
                {StyleChange::Side::Weight, weight});
}

void Borders::setLineStyle(int lineStyle) const
{
    applyBorder(*m_range, *m_range->m_sheet->m_data, *m_range->m_sheet->m_book->m_data->styles, m_index,
                {StyleChange::Side::LineStyle, lineStyle});
}

void XlRoundBorder(const Range &selection)
{
    // Every line thin, then the outline medium.
    selection.Borders().setWeight(xlThin);
    for (int edge : {xlEdgeLeft, xlEdgeTop, xlEdgeBottom, xlEdgeRight}) {
        // The line style is set before the weight on each outer edge.
        selection.Borders(edge).setLineStyle(xlContinuous);
        selection.Borders(edge).setWeight(xlMedium);
    }
    // A range of one column has no inside vertical line, one of one row no
    // inside horizontal line: the refusal is no fault here.
    for (int inside : {xlInsideVertical, xlInsideHorizontal}) {
        try {
            selection.Borders(inside).setLineStyle(xlContinuous);
            selection.Borders(inside).setWeight(xlThin);
        } catch (const OfficeError &) {}
    }
}

// ---- Worksheet ----

Worksheet::Worksheet(Workbook *book, std::unique_ptr<SheetData> data) : m_book(book), m_data(std::move(data)) {}
Worksheet::~Worksheet() = default;

QString Worksheet::Name() const { return m_data->name; }

void Worksheet::setName(const QString &name)
{
    const QString n = name.left(31);
    static const QRegularExpression bad(QStringLiteral("[:\\\\/?*\\[\\]]"));
    if (n.trimmed().isEmpty() || n.contains(bad) || n.startsWith(QLatin1Char('\'')) || n.endsWith(QLatin1Char('\''))) {
        throw OfficeError(QStringLiteral("Недопустимое имя листа: \"%1\".").arg(name));
    }
    for (const auto &s : m_book->m_sheets) {
        // Compared without case against the other sheets, so "Лист1" and "лист1" clash.
        if (s.get() != this && s->Name().compare(n, Qt::CaseInsensitive) == 0) {
            throw OfficeError(QStringLiteral("Лист с именем \"%1\" уже есть в книге.").arg(n));
        }
    }
    m_data->name = n;
    // m_sheets was built in sheetRefs order, so the same index finds this sheet's entry in the
    // workbook's list.
    for (int i = 0; i < int(m_book->m_sheets.size()); ++i) {
        if (m_book->m_sheets[i].get() == this) { m_book->m_data->sheetRefs[i].name = n; }
    }
}

Office::Range Worksheet::Cells(int row, int column)
{
    // Unlike the Range constructor, which clamps, a cell outside the sheet throws here.
    if (row < 1 || column < 1 || row > MaxRow || column > MaxColumn) {
        throw OfficeError(QStringLiteral("Ячейки (%1, %2) нет на листе.").arg(row).arg(column));
    }
    return Office::Range(this, row, column, row, column);
}

Office::Range Worksheet::Range(const QString &cell)
{
    const int colon = cell.indexOf(QLatin1Char(':'));
    // "A1:C3" is split into two names. A leading ':' gives colon 0, so the text goes to
    // parseCellName and fails.
    if (colon > 0) { return Range(cell.left(colon), cell.mid(colon + 1)); }
    int r = 0, c = 0;
    if (!parseCellName(cell, r, c)) { throw OfficeError(QStringLiteral("Недопустимый адрес ячейки: \"%1\".").arg(cell)); }
    return Office::Range(this, r, c, r, c);
}

Office::Range Worksheet::Range(const QString &first, const QString &last)
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!parseCellName(first, r1, c1) || !parseCellName(last, r2, c2)) {
        throw OfficeError(QStringLiteral("Недопустимый адрес диапазона: \"%1:%2\".").arg(first, last));
    }
    return Office::Range(this, r1, c1, r2, c2);
}

Office::Range Worksheet::Range(const Office::Range &first, const Office::Range &last)
{
    // The rectangle spanning both ranges: Cells(10,1) and Cells(12,8) give A10:H12.
    return Office::Range(this, std::min(first.Row(), last.Row()), std::min(first.Column(), last.Column()),
                         std::max(first.LastRow(), last.LastRow()), std::max(first.LastColumn(), last.LastColumn()));
}

Office::Range Worksheet::Rows(int row)
{
    if (row < 1 || row > MaxRow) { throw OfficeError(QStringLiteral("Строки %1 нет на листе.").arg(row)); }
    // Columns 1 to MaxColumn, which restyle and applyBorder treat as whole rows.
    return Office::Range(this, row, 1, row, MaxColumn);
}

Office::Range Worksheet::UsedRange()
{
    int r1, c1, r2, c2;
    m_data->usedBounds(r1, c1, r2, c2);
    return Office::Range(this, r1, c1, r2, c2);
}

// ---- Workbook ----

Workbook::Workbook(Excel *app, const QString &templatePath) : m_app(app), m_data(std::make_unique<WorkbookData>())
{
    // open loads the template package and its list of sheets. Each listed sheet must be a part of
    // the package, or the workbook is refused.
    m_data->open(templatePath);
    for (const WorkbookData::SheetRef &ref : m_data->sheetRefs) {
        if (!m_data->pkg.has(ref.partName)) {
            throw OfficeError(QStringLiteral("Лист \"%1\" шаблона \"%2\" не найден в файле.")
                                  .arg(ref.name, QDir::toNativeSeparators(templatePath)));
        }
        auto data = std::make_unique<SheetData>();
        data->partName = ref.partName;
        data->name = ref.name;
        data->parse(m_data->pkg.part(ref.partName));
        // Sheets keep the template's order, so Worksheets(1) is the first sheet listed.
        m_sheets.push_back(std::unique_ptr<Worksheet>(new Worksheet(this, std::move(data))));
    }
}

Workbook::~Workbook() = default;

int Workbook::Count() const { return int(m_sheets.size()); }

QString Workbook::TemplatePath() const { return m_data->templatePath; }

Worksheet &Workbook::Worksheets(int index)
{
    if (index < 1 || index > Count()) {
        throw OfficeError(QStringLiteral("В книге по шаблону \"%1\" нет листа номер %2.").arg(templateName(*this)).arg(index));
    }
    return *m_sheets[index - 1];
}

Worksheet &Workbook::Worksheets(const QString &name)
{
    for (const auto &s : m_sheets) {
        // The name asked for is compared by its first 31 characters, as setName stores names.
        if (s->Name().compare(name.left(31), Qt::CaseInsensitive) == 0) { return *s; }
    }
    throw OfficeError(QStringLiteral("В книге по шаблону \"%1\" нет листа \"%2\".").arg(templateName(*this), name));
}

QString Workbook::SaveCopy(const QString &folder, const QString &title)
{
    // Works on a copy of the package, so the loaded template stays as it was read.
    Package pkg = m_data->pkg;
    for (const auto &s : m_sheets) { pkg.setPart(s->m_data->partName, s->m_data->serialize()); }
    // The styles part is rewritten only when the style book reports a change.
    if (m_data->styles->changed()) {
        // The styles part is wherever the workbook's relationship points.
        const QHash<QString, QString> rels = pkg.relationships(m_data->workbookPart);
        for (const QString &target : rels) {
            if (target.endsWith(QLatin1String("styles.xml"))) { pkg.setPart(target, m_data->styles->toXml()); }
        }
    }
    // The calculation chain of the template no longer fits the cells written:
    // the application builds it anew (keeping it makes Excel repair the file).
    for (const QString &target : pkg.relationships(m_data->workbookPart)) {
        if (target.endsWith(QLatin1String("calcChain.xml"))) { pkg.removePart(target, m_data->workbookPart); }
    }
    // The workbook part is always replaced with the one workbookWithNames builds.
    pkg.setPart(m_data->workbookPart, m_data->workbookWithNames());
    // The package is captured by reference and written to the temporary path that writeNewFile
    // supplies.
    return writeNewFile(folder, title, QStringLiteral("xlsx"), [&](const QString &path) { pkg.write(path); });
}

// ---- Workbooks ----

Workbook &WorkbookCollection::Add(const QString &templatePath)
{
    m_books.push_back(std::unique_ptr<Workbook>(new Workbook(m_app, templatePath)));
    Workbook &wb = *m_books.back();
    // The new book's first sheet becomes active, with A1 as the selection.
    m_app->m_active = &wb.Worksheets(1);
    m_app->m_selR1 = m_app->m_selC1 = m_app->m_selR2 = m_app->m_selC2 = 1;
    return wb;
}

Workbook &WorkbookCollection::operator()(int index)
{
    if (index < 1 || index > Count()) { throw OfficeError(QStringLiteral("Книги номер %1 нет.").arg(index)); }
    return *m_books[index - 1];
}

// ---- Excel ----

Excel::Excel(const QString &programDir) : m_programDir(programDir)
{
    // Checked at construction, so a report fails before any work when nothing can open .xlsx
    // files. The missing-program sentence gets the ProgID text appended.
    const QString missing = opener().missingProgram(QStringLiteral("xlsx"));
    if (!missing.isEmpty()) { throw OfficeError(missing + QStringLiteral(", ProgID: \"Excel.Application\"")); }
}

Excel::~Excel() = default;

Worksheet &Excel::ActiveSheet()
{
    if (!m_active) { throw OfficeError(QStringLiteral("Нет открытой книги.")); }
    return *m_active;
}

Office::Range Excel::Range(const QString &cell) { return ActiveSheet().Range(cell); }

Office::Range Excel::Range(const QString &first, const QString &last) { return ActiveSheet().Range(first, last); }

Office::Range Excel::Selection() { return Office::Range(&ActiveSheet(), m_selR1, m_selC1, m_selR2, m_selC2); }

QString Excel::setVisible(bool visible, const QString &title)
{
    // false does nothing and returns empty text. true saves workbook 1 only, titled by `title` or
    // else by its first sheet's name. It keeps the path and opens the file. A failed open leaves
    // the saved file in place and names it in the error.
    if (!visible) { return QString(); }
    Workbook &wb = m_books(1);
    const QString path = wb.SaveCopy(tempsPath(m_programDir), title.isEmpty() ? wb.Worksheets(1).Name() : title);
    m_file = path;
    if (!opener().open(path)) {
        throw OfficeError(
            QStringLiteral("Отчет сохранен в файл \"%1\", но открыть его не удалось: нет программы для файлов .xlsx.")
                .arg(QDir::toNativeSeparators(path)));
    }
    return path;
}

}   // namespace Office
