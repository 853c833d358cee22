/*
 * Reads a spreadsheet template package and rewrites its worksheets and its workbook part for
 * output. SheetData::parse cuts a worksheet's XML into three saved pieces: the text before the
 * cell table, the text between the table and the merged areas, and the rest. It also turns rows,
 * cells, column styles and merged areas into records. serialize writes those records back between
 * the saved pieces, so the rest of the sheet passes through unchanged. WorkbookData::open loads
 * the package and workbook text that workbookWithNames and strings read afterwards.
 */
#include "xlsxsheet.h"

#include "office.h"
#include "spreadsheet.h"

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>

namespace Office {

namespace {

// Copies every attribute whose qualified name is not in skip, escaped and each with a leading
// space, so the result can follow an element name directly; e.g. r="3" ht="20" with skip {"r"}
// gives ` ht="20"`.
QString rawAttrs(const QXmlStreamAttributes &attrs, std::initializer_list<const char *> skip)
{
    QString out;
    for (const QXmlStreamAttribute &a : attrs) {
        bool skipped = false;
        for (const char *s : skip) { skipped = skipped || a.qualifiedName() == QLatin1String(s); }
        if (!skipped) {
            out += QLatin1Char(' ') + a.qualifiedName().toString() + QStringLiteral("=\"")
                   + QString::fromUtf8(xmlEscaped(a.value().toString())) + QLatin1Char('"');
        }
    }
    return out;
}

// Top-level elements of a worksheet that come after the cells and before the
// merged areas, in their schema order.
bool beforeMerges(QStringView name)
{
    static const QStringList names = {"sheetData",  "sheetCalcPr", "sheetProtection", "protectedRanges", "scenarios",
                                      "autoFilter", "sortState",   "dataConsolidate", "customSheetViews"};
    // parse records the end of the last such element it meets. Because sheetData is in the list,
    // that point is never before the end of the cell table.
    return names.contains(name.toString());
}

void appendCellText(QByteArray &out, const QString &text)
{
    // Leading or trailing white space or a line break needs xml:space="preserve" to be kept by
    // readers; empty text gets a plain <t>.
    const bool keepSpace =
        !text.isEmpty() && (text.front().isSpace() || text.back().isSpace() || text.contains(QLatin1Char('\n')));
    out += keepSpace ? QByteArrayLiteral("<t xml:space=\"preserve\">") : QByteArrayLiteral("<t>");
    appendEscaped(out, text);
    out += "</t>";
}

}   // namespace

// Columns 1 to 702 come from a table built once. Other columns are computed into a per-thread
// buffer, so that reference holds only until the next uncached call on the same thread.
const QByteArray &columnLetters(int column)
{
    static std::vector<QByteArray> cache = [] {
        // The vector is indexed directly by column number, so index 0 stays an empty array.
        std::vector<QByteArray> v(703);
        for (int c = 1; c < 703; ++c) { v[c] = columnName(c).toLatin1(); }
        return v;
    }();
    if (column > 0 && column < int(cache.size())) { return cache[column]; }
    static thread_local QByteArray other;
    other = columnName(column).toLatin1();
    return other;
}

void SheetData::parse(const QByteArray &bytes)
{
    // The reader's character offsets count in this decoded QString, so the saved pieces are cut
    // from xml, not from bytes.
    const QString xml = QString::fromUtf8(bytes);
    QXmlStreamReader rd(xml);
    int depth = 0;
    // prevEnd is where the next token starts. dataStart/dataEnd bracket sheetData and
    // mergeStart/mergeEnd bracket mergeCells. mergeAt is the end of the last element that may
    // precede merged areas, and cellInner is where a cell's content begins.
    qsizetype prevEnd = 0, dataStart = -1, dataEnd = -1, mergeStart = -1, mergeEnd = -1, mergeAt = -1, cellInner = 0;
    RowRec *row = nullptr;
    int rowNo = 0, nextCol = 1;
    CellRec cell;
    bool inMerges = false;
    while (!rd.atEnd()) {
        prevEnd = rd.characterOffset();
        rd.readNext();
        if (rd.isStartElement()) {
            ++depth;
            const QStringView n = rd.name();
            if (depth == 1) {
                const QStringView q = rd.qualifiedName();
                // The root's prefix, colon included, is reused for every written element; e.g.
                // "x:worksheet" with local name "worksheet" gives "x:", and an unprefixed root
                // gives an empty string.
                prefix = q.size() > n.size() ? q.left(q.size() - n.size()).toString() : QString();
            } else if (depth == 2) {
                if (n == QLatin1String("sheetData")) { dataStart = prevEnd; }
                if (n == QLatin1String("mergeCells")) {
                    mergeStart = prevEnd;
                    inMerges = true;
                }
            } else if (depth == 3 && n == QLatin1String("row") && dataStart >= 0 && dataEnd < 0) {
                const auto a = rd.attributes();
                // A row without r follows the previous one. rows[rowNo] returns the existing
                // record when a number repeats, so its cells join that record.
                rowNo = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).toInt() : rowNo + 1;
                row = &rows[rowNo];
                // Attributes that serialize writes itself are left out so they are not doubled.
                row->attrs = rawAttrs(a, {"r", "spans", "s", "customFormat"});
                // The row style is kept only when customFormat marks it as applied.
                if (a.value(QLatin1String("customFormat")) == QLatin1String("1")
                    || a.value(QLatin1String("customFormat")) == QLatin1String("true")) {
                    row->style = a.value(QLatin1String("s")).toInt();
                }
                nextCol = 1;
            } else if (depth == 4 && n == QLatin1String("c") && row) {
                const auto a = rd.attributes();
                cell = CellRec();
                // Only the column is taken from the cell's reference; the row comes from the
                // enclosing row element. A cell without r takes the column after the previous
                // cell.
                int r = rowNo, c = nextCol;
                if (a.hasAttribute(QLatin1String("r"))) { parseCellName(a.value(QLatin1String("r")).toString(), r, c); }
                cell.col = c;
                nextCol = c + 1;
                // A missing s reads as 0, the default format.
                cell.style = a.value(QLatin1String("s")).toInt();
                cell.rawType = a.value(QLatin1String("t")).toString();
                cell.rawExtra = rawAttrs(a, {"r", "s", "t"});
                cellInner = rd.characterOffset();
            } else if (depth == 3 && n == QLatin1String("col") && dataStart < 0) {
                const auto a = rd.attributes();
                if (a.hasAttribute(QLatin1String("style"))) {
                    colStyles.push_back({a.value(QLatin1String("min")).toInt(), a.value(QLatin1String("max")).toInt(),
                                         a.value(QLatin1String("style")).toInt()});
                }
            } else if (depth == 3 && inMerges && n == QLatin1String("mergeCell")) {
                // A ref that is not two cell names joined by a colon, e.g. a lone "A1", is
                // dropped.
                const QStringList parts = rd.attributes().value(QLatin1String("ref")).toString().split(QLatin1Char(':'));
                MergeRect m{};
                if (parts.size() == 2 && parseCellName(parts[0], m.r1, m.c1) && parseCellName(parts[1], m.r2, m.c2)) {
                    merges.push_back(m);
                }
            }
        } else if (rd.isEndElement()) {
            const QStringView n = rd.name();
            if (depth == 4 && n == QLatin1String("c") && row) {
                // The content between start and end tag (value, formula, inline string) is kept
                // verbatim, so a cell not written to comes back unchanged; an empty span marks an
                // empty cell.
                const QString inner = xml.mid(cellInner, prevEnd - cellInner);
                cell.kind = inner.isEmpty() ? CellRec::Empty : CellRec::Raw;
                cell.value = inner;
                // Cells stay sorted by column. In-order cells are appended and an out-of-order
                // cell is inserted in place. A second cell in the same column replaces the first.
                if (row->cells.empty() || row->cells.back().col < cell.col) {
                    row->cells.push_back(cell);
                } else {
                    auto it = std::lower_bound(row->cells.begin(), row->cells.end(), cell.col,
                                               [](const CellRec &x, int c) { return x.col < c; });
                    if (it != row->cells.end() && it->col == cell.col) {
                        *it = cell;
                    } else {
                        row->cells.insert(it, cell);
                    }
                }
            } else if (depth == 3 && n == QLatin1String("row")) {
                // Cleared so that cell elements outside a row are ignored.
                row = nullptr;
            } else if (depth == 2) {
                if (n == QLatin1String("sheetData")) { dataEnd = rd.characterOffset(); }
                if (n == QLatin1String("mergeCells")) {
                    mergeEnd = rd.characterOffset();
                    inMerges = false;
                }
                // Once the cell table closes, mergeAt is set, and it moves forward past each later
                // listed element.
                if (beforeMerges(n)) { mergeAt = rd.characterOffset(); }
            }
            --depth;
        }
    }
    // A sheet without a cell table also throws, with an empty reason from the reader.
    if (rd.hasError() || dataStart < 0 || dataEnd < 0) {
        throw OfficeError(QStringLiteral("Лист \"%1\" шаблона поврежден: %2").arg(name, rd.errorString()));
    }
    // The existing mergeCells element is cut out because it is regenerated from merges. Without
    // one, the split falls where a new one belongs in schema order.
    head = xml.left(dataStart);
    if (mergeStart >= 0) {
        middle = xml.mid(dataEnd, mergeStart - dataEnd);
        tail = xml.mid(mergeEnd);
    } else {
        middle = xml.mid(dataEnd, mergeAt - dataEnd);
        tail = xml.mid(mergeAt);
    }
}

QByteArray SheetData::serialize() const
{
    const QByteArray p = prefix.toUtf8();
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
    QString h = head;
    if (usedBounds(r1, c1, r2, c2)) {
        // Only the ref value of a dimension element is replaced, keeping its prefix and quotes; a
        // template without one is left as it is.
        static const QRegularExpression dim(QStringLiteral("(<(?:\\w+:)?dimension\\s+ref=\")[^\"]*(\")"));
        // e.g. cells spanning B2 to D10 give "B2:D10", and a single used cell C3 gives "C3".
        const QString ref =
            QString::fromLatin1(columnLetters(c1)) + QString::number(r1)
            + ((r1 == r2 && c1 == c2) ? QString()
                                      : QLatin1Char(':') + QString::fromLatin1(columnLetters(c2)) + QString::number(r2));
        h.replace(dim, QStringLiteral("\\1") + ref + QStringLiteral("\\2"));
    }
    qsizetype cells = 0;
    for (const auto &[r, row] : rows) { cells += qsizetype(row.cells.size()); }
    QByteArray out;
    // Rough capacity: text may double in UTF-8, plus about 64 bytes a cell and 40 a merge, to
    // avoid repeated growth.
    out.reserve(h.size() * 2 + middle.size() * 2 + tail.size() * 2 + cells * 64 + qsizetype(merges.size()) * 40 + 256);
    out += h.toUtf8();
    const QByteArray rowOpen = "<" + p + "row r=\"", rowClose = "</" + p + "row>";
    const QByteArray cOpen = "<" + p + "c r=\"", cClose = "</" + p + "c>";
    const QByteArray vOpen = "<" + p + "v>", vClose = "</" + p + "v>";
    const QByteArray isOpen = "<" + p + "is>", isClose = "</" + p + "is>";
    out += "<" + p + "sheetData>";
    // rows iterates in ascending row number, which is the order the rows are written in.
    for (const auto &[r, row] : rows) {
        const QByteArray rn = QByteArray::number(r);
        out += rowOpen;
        out += rn;
        out += '"';
        // A negative style means the row has none.
        if (row.style >= 0) {
            out += " s=\"";
            out += QByteArray::number(row.style);
            out += "\" customFormat=\"1\"";
        }
        if (!row.attrs.isEmpty()) { out += row.attrs.toUtf8(); }
        // A row with no cells is still written, keeping its other attributes.
        if (row.cells.empty()) {
            out += "/>";
            continue;
        }
        out += '>';
        for (const CellRec &c : row.cells) {
            out += cOpen;
            out += columnLetters(c.col);
            out += rn;
            out += '"';
            // Style 0 is the default and is left out.
            if (c.style > 0) {
                out += " s=\"";
                out += QByteArray::number(c.style);
                out += '"';
            }
            // Empty cells close their own tag and continue the loop, skipping the closing tag
            // below.
            switch (c.kind) {
            case CellRec::Empty:
                out += "/>";
                continue;
            case CellRec::Number:
                out += '>';
                out += vOpen;
                // A number is written as the text held in value.
                out += c.value.toLatin1();
                out += vClose;
                break;
            case CellRec::Text:
                // Text goes in as an inline string, so no shared string table has to change.
                out += " t=\"inlineStr\">";
                out += isOpen;
                // The helper writes unprefixed t tags, which are renamed afterwards. The escaped
                // content holds no '<', so only the tags are touched.
                if (!p.isEmpty()) {
                    QByteArray t;
                    appendCellText(t, c.value);
                    out += t.replace("<t", "<" + p + "t").replace("</t>", "</" + p + "t>");
                } else {
                    appendCellText(out, c.value);
                }
                out += isClose;
                break;
            case CellRec::Raw:
                // Raw cells get back their original type, other attributes and content exactly.
                if (!c.rawType.isEmpty()) {
                    out += " t=\"";
                    out += c.rawType.toUtf8();
                    out += '"';
                }
                out += c.rawExtra.toUtf8();
                out += '>';
                out += c.value.toUtf8();
                break;
            }
            out += cClose;
        }
        out += rowClose;
    }
    out += "</" + p + "sheetData>";
    out += middle.toUtf8();
    // The merged areas are written from merges with their count; with none, no element is written
    // at all.
    if (!merges.empty()) {
        out += "<" + p + "mergeCells count=\"" + QByteArray::number(qsizetype(merges.size())) + "\">";
        for (const MergeRect &m : merges) {
            out += "<" + p + "mergeCell ref=\"";
            out += columnLetters(m.c1) + QByteArray::number(m.r1) + ':' + columnLetters(m.c2) + QByteArray::number(m.r2);
            out += "\"/>";
        }
        out += "</" + p + "mergeCells>";
    }
    out += tail.toUtf8();
    return out;
}

CellRec &SheetData::cell(int row, int col)
{
    // rows[row] creates the row record when it is missing.
    RowRec &r = rows[row];
    auto &v = r.cells;
    // A new cell takes the format of its row, else that of its column.
    int style = r.style >= 0 ? r.style : 0;
    // With no row format, the last column range containing col wins; e.g. ranges 1–5 style 3 and
    // 4–4 style 7 give column 4 style 7.
    if (r.style < 0) {
        for (const ColStyle &cs : colStyles) {
            if (col >= cs.min && col <= cs.max) { style = cs.style; }
        }
    }
    // The reference points into the row's vector, so it stays valid only until another cell is
    // inserted into the same row.
    if (v.empty() || v.back().col < col) {
        v.push_back(CellRec{col, style});
        return v.back();
    }
    auto it = std::lower_bound(v.begin(), v.end(), col, [](const CellRec &x, int c) { return x.col < c; });
    // An existing cell keeps its own style; only new cells take the row or column format.
    if (it != v.end() && it->col == col) { return *it; }
    return *v.insert(it, CellRec{col, style});
}

const CellRec *SheetData::find(int row, int col) const
{
    // Unlike cell, this never creates a row or a cell.
    const auto r = rows.find(row);
    if (r == rows.end()) { return nullptr; }
    const auto &v = r->second.cells;
    auto it = std::lower_bound(v.begin(), v.end(), col, [](const CellRec &x, int c) { return x.col < c; });
    return it != v.end() && it->col == col ? &*it : nullptr;
}

bool SheetData::usedBounds(int &r1, int &c1, int &r2, int &c2) const
{
    bool any = false;
    // The start value exceeds any real row or column, so the first cell or merge replaces it.
    r1 = c1 = MaxColumn + MaxRow;
    r2 = c2 = 0;
    for (const auto &[r, row] : rows) {
        // Rows without cells do not widen the range. Columns come from the first and last cell
        // because cells are kept sorted.
        if (row.cells.empty()) { continue; }
        any = true;
        r1 = std::min(r1, r);
        r2 = std::max(r2, r);
        c1 = std::min(c1, row.cells.front().col);
        c2 = std::max(c2, row.cells.back().col);
    }
    // Merged areas count as used even when no cell lies in them.
    for (const MergeRect &m : merges) {
        any = true;
        r1 = std::min(r1, m.r1);
        c1 = std::min(c1, m.c1);
        r2 = std::max(r2, m.r2);
        c2 = std::max(c2, m.c2);
    }
    // With nothing used, A1 is reported and false is returned, so serialize leaves the dimension
    // untouched.
    if (!any) { r1 = c1 = r2 = c2 = 1; }
    return any;
}

// styles is owned here; open creates it.
WorkbookData::~WorkbookData() { delete styles; }

void WorkbookData::open(const QString &path)
{
    templatePath = path;
    pkg = Package::read(path);
    // The template content type is relabeled as an ordinary workbook, so the written file opens as
    // a workbook rather than as a new template.
    pkg.replaceContentType(QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"),
                           QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"));
    workbookPart = pkg.mainPart();
    if (workbookPart.isEmpty() || !pkg.has(workbookPart)) {
        throw OfficeError(
            QStringLiteral("Шаблон \"%1\" не является книгой электронных таблиц.").arg(QDir::toNativeSeparators(path)));
    }
    workbookXml = QString::fromUtf8(pkg.part(workbookPart));
    const QHash<QString, QString> rels = pkg.relationships(workbookPart);
    QString stylesPart;
    {
        // The styles part is the workbook's relationship of type .../styles.
        QXmlStreamReader rd(pkg.part(relsPartOf(workbookPart)));
        while (!rd.atEnd()) {
            rd.readNext();
            if (rd.isStartElement() && rd.name() == QLatin1String("Relationship")
                && rd.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/styles"))) {
                // If several relationships match, the last one wins; Target is resolved relative
                // to the workbook part.
                stylesPart = resolvePartName(workbookPart, rd.attributes().value(QLatin1String("Target")).toString());
            }
        }
    }
    if (stylesPart.isEmpty() || !pkg.has(stylesPart)) {
        throw OfficeError(QStringLiteral("В шаблоне \"%1\" нет описания стилей.").arg(QDir::toNativeSeparators(path)));
    }
    styles = new StyleBook(pkg.part(stylesPart));
    QXmlStreamReader rd(workbookXml);
    while (!rd.atEnd()) {
        rd.readNext();
        if (rd.isStartElement() && rd.name() == QLatin1String("sheet")) {
            QString id;
            // The relationship id is matched by local name, so any namespace prefix on it works.
            for (const QXmlStreamAttribute &a : rd.attributes()) {
                if (a.name() == QLatin1String("id")) { id = a.value().toString(); }
            }
            const QString name = rd.attributes().value(QLatin1String("name")).toString();
            // Name and original name start equal, and a later rename changes only name, which
            // workbookWithNames compares. The part comes from the workbook relationships and is
            // empty for an unknown id.
            sheetRefs.push_back({name, name, rels.value(id)});
        }
    }
    if (sheetRefs.empty()) {
        throw OfficeError(QStringLiteral("В шаблоне \"%1\" нет ни одного листа.").arg(QDir::toNativeSeparators(path)));
    }
}

QByteArray WorkbookData::workbookWithNames() const
{
    QString xml = workbookXml;
    // Formulas of the template are computed again when the file is opened.
    static const QRegularExpression calcPr(QStringLiteral("<((?:\\w+:)?calcPr)\\b(?![^>]*fullCalcOnLoad)"));
    // The lookahead skips tags that already mention fullCalcOnLoad; without a calcPr element
    // nothing is added.
    xml.replace(calcPr, QStringLiteral("<\\1 fullCalcOnLoad=\"1\""));
    bool renamed = false;
    for (const SheetRef &s : sheetRefs) { renamed = renamed || s.name != s.originalName; }
    // Without a rename, only the recalculation flag is added to the workbook text.
    if (!renamed) { return xml.toUtf8(); }
    auto quoted = [](const QString &n) {
        // References quote a sheet name with inner quotes doubled; e.g. O'Neil becomes 'O''Neil'.
        return QLatin1Char('\'') + QString(n).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    };
    // Sheet elements: their name attribute, by the order they come in.
    static const QRegularExpression sheetEl(QStringLiteral("<(?:\\w+:)?sheet\\s[^>]*>"));
    static const QRegularExpression nameAttr(QStringLiteral("\\bname=\"[^\"]*\""));
    qsizetype from = 0;
    // Sheet elements are rewritten in document order, the same order open collected sheetRefs in.
    // The \s after "sheet" keeps the sheets container from matching, and from moves past the
    // rewritten element.
    for (const SheetRef &s : sheetRefs) {
        const QRegularExpressionMatch m = sheetEl.match(xml, from);
        if (!m.hasMatch()) { break; }
        QString el = m.captured(0);
        el.replace(nameAttr, QStringLiteral("name=\"") + QString::fromUtf8(xmlEscaped(s.name)) + QLatin1Char('"'));
        xml.replace(m.capturedStart(), m.capturedLength(), el);
        from = m.capturedStart() + el.size();
    }
    // References in the defined names (print titles, print areas).
    static const QRegularExpression defined(QStringLiteral("(<(?:\\w+:)?definedName\\b[^>]*>)([^<]*)(<)"));
    QString out;
    qsizetype last = 0;
    // Each definedName text is rebuilt in out, while the XML between matches is copied unchanged.
    for (auto it = defined.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(2);
        for (const SheetRef &s : sheetRefs) {
            if (s.name == s.originalName) { continue; }
            // Names are compared in escaped form because text is raw XML.
            const QString oldEsc = QString::fromUtf8(xmlEscaped(s.originalName));
            const QString newRef = QString::fromUtf8(xmlEscaped(quoted(s.name))) + QLatin1Char('!');
            // First the 'Old'! form is replaced, then a bare Old! not preceded by a quote or word
            // character. For example, Sheet1!$A$1:$A$3 with Sheet1 renamed Итог becomes
            // 'Итог'!$A$1:$A$3, while MySheet1! stays as it is.
            text.replace(QString::fromUtf8(xmlEscaped(quoted(s.originalName))) + QLatin1Char('!'), newRef);
            text.replace(
                QRegularExpression(QStringLiteral("(^|[^'\\w])") + QRegularExpression::escape(oldEsc) + QStringLiteral("!")),
                QStringLiteral("\\1") + newRef);
        }
        out += xml.mid(last, m.capturedStart(2) - last) + text;
        last = m.capturedEnd(2);
    }
    out += xml.mid(last);
    return out.toUtf8();
}

const QStringList &WorkbookData::strings()
{
    // The table is read once. sharedRead is set before reading, so later calls return whatever was
    // collected.
    if (sharedRead) { return sharedStrings; }
    sharedRead = true;
    QString part;
    QXmlStreamReader rels(pkg.part(relsPartOf(workbookPart)));
    while (!rels.atEnd()) {
        rels.readNext();
        // The last relationship of type .../sharedStrings names the part.
        if (rels.isStartElement() && rels.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings"))) {
            part = resolvePartName(workbookPart, rels.attributes().value(QLatin1String("Target")).toString());
        }
    }
    QXmlStreamReader rd(pkg.part(part));
    QString current;
    bool inSi = false;
    while (!rd.atEnd()) {
        rd.readNext();
        // Each si is one entry in part order, so entry i is shared string i; the text of its runs
        // is joined.
        if (rd.isStartElement() && rd.name() == QLatin1String("si")) {
            inSi = true;
            current.clear();
        } else if (rd.isStartElement() && rd.name() == QLatin1String("t") && inSi) {
            current += rd.readElementText();
        } else if (rd.isStartElement() && (rd.name() == QLatin1String("rPh"))) {
            rd.skipCurrentElement();
        } else if (rd.isEndElement() && rd.name() == QLatin1String("si")) {
            inSi = false;
            sharedStrings << current;
        }
    }
    return sharedStrings;
}

}   // namespace Office
