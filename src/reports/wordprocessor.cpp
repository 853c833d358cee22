/*
 * Fills a word-processing template in memory: the template package is read once, its main document
 * part is held as one XML string, and a selection given as two offsets into that string is moved
 * to bookmarks and replaced by new runs of text or a picture, all by string search and index
 * arithmetic rather than by an XML parser. DocumentCollection::Add creates a Document, makes it
 * the active one and puts the caret at the start of the first paragraph's text.
 * WordSelection::GoTo moves the selection to a bookmark; TypeText and Paste replace it and leave
 * the caret after what they inserted. Word::setVisible writes the active document as a new .docx
 * in the program's Temps folder and opens it.
 */
#include "wordprocessor.h"

#include "opcpackage.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace Office {

// The document part as text, edited in place: bookmarks are found by their
// start element and text goes in as new runs.
struct DocumentData
{
    // Kept for error messages and as the default title in Word::setVisible.
    QString templatePath;
    // Paste adds media, content types and relationships here directly; the main part is written
    // back from xml only when a copy is saved.
    Package pkg;
    QString mainPart;
    // Every offset in selStart and selEnd points into this string, so each edit of it must also
    // reset them.
    QString xml;
    // Counter for media part names; it only grows, and Paste skips names the package already has.
    int pictures = 0;
    // The selection: [selStart, selEnd) is replaced by what is typed next.
    qsizetype selStart = -1, selEnd = -1;
    // Set only by GoTo when the bookmark encloses a run; TypeText uses it only while the selection
    // is not empty, and every edit clears it.
    QString selRunProps;   // formatting of what the selection replaces
};

namespace {

const QString W = QStringLiteral("w:");

// The start of the element `tag` ("w:r", "w:p", "w:tc") at or before `pos`:
// "<w:r>" or "<w:r " but not "<w:rPr".
qsizetype lastStartTag(const QString &xml, const QString &tag, qsizetype pos, qsizetype limit = 0)
{
    // The character after the tag name must end it, so "w:p" finds "<w:p>" and "<w:p w:rsidR=…>"
    // but not "<w:pPr>".
    const QString open = QLatin1Char('<') + tag;
    for (qsizetype i = xml.lastIndexOf(open, pos); i >= limit && i >= 0; i = xml.lastIndexOf(open, i - 1)) {
        const QChar next = xml.at(i + open.size());
        if (next == QLatin1Char('>') || next == QLatin1Char(' ') || next == QLatin1Char('/')) { return i; }
        // Needed because lastIndexOf with a negative start searches from the end of the string
        // again, which would loop.
        if (i == 0) { break; }
    }
    return -1;
}

qsizetype nextStartTag(const QString &xml, const QString &tag, qsizetype pos, qsizetype limit)
{
    const QString open = QLatin1Char('<') + tag;
    // A match at or beyond `limit` counts as none, which keeps searches inside one paragraph or
    // range.
    for (qsizetype i = xml.indexOf(open, pos); i >= 0 && i < limit; i = xml.indexOf(open, i + 1)) {
        const QChar next = xml.at(i + open.size());
        if (next == QLatin1Char('>') || next == QLatin1Char(' ') || next == QLatin1Char('/')) { return i; }
    }
    return -1;
}

// The run properties of the run starting at `runStart`, or empty.
QString runPropsAt(const QString &xml, qsizetype runStart)
{
    const qsizetype gt = xml.indexOf(QLatin1Char('>'), runStart);
    // A self-closing run "<w:r/>" has no properties.
    if (gt < 0 || xml.at(gt - 1) == QLatin1Char('/')) { return QString(); }
    if (xml.mid(gt + 1, 7) != QLatin1String("<w:rPr>") && xml.mid(gt + 1, 7) != QLatin1String("<w:rPr ")) { return QString(); }
    const qsizetype end = xml.indexOf(QStringLiteral("</w:rPr>"), gt);
    // The result includes both the opening and closing rPr tags, e.g. "<w:rPr><w:b/></w:rPr>",
    // ready to copy into a new run; only properties right after the run's start tag count.
    return end < 0 ? QString() : xml.mid(gt + 1, end + 8 - gt - 1);
}

// The end of the element that starts at `start` (after its end tag).
qsizetype elementEnd(const QString &xml, const QString &tag, qsizetype start)
{
    const qsizetype gt = xml.indexOf(QLatin1Char('>'), start);
    // A self-closing start is its own end.
    if (gt > 0 && xml.at(gt - 1) == QLatin1Char('/')) { return gt + 1; }
    // Counts nested elements of the same name, so for "<w:tc>…<w:tc>…</w:tc>…</w:tc>" the first
    // close only lowers the depth and the second is returned; -1 when no matching close is found.
    int depth = 0;
    qsizetype i = start;
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    while (i >= 0) {
        const qsizetype o = nextStartTag(xml, tag, i + 1, xml.size());
        const qsizetype c = xml.indexOf(close, i + 1);
        if (c < 0) { return -1; }
        if (o >= 0 && o < c) {
            const qsizetype g = xml.indexOf(QLatin1Char('>'), o);
            // Nested self-closing elements need no close tag, so they do not raise the depth.
            if (xml.at(g - 1) != QLatin1Char('/')) { ++depth; }
            i = o;
        } else {
            if (depth == 0) { return c + close.size(); }
            --depth;
            i = c;
        }
    }
    return -1;
}

// The formatting typing takes at `pos`: the run that follows in the same
// paragraph, else the one before, else the paragraph mark's.
QString formattingAt(const QString &xml, qsizetype pos)
{
    const qsizetype pStart = lastStartTag(xml, QStringLiteral("w:p"), pos);
    qsizetype pEnd = xml.indexOf(QStringLiteral("</w:p>"), pos);
    if (pEnd < 0) { pEnd = xml.size(); }
    const qsizetype next = nextStartTag(xml, QStringLiteral("w:r"), pos, pEnd);
    if (next >= 0) { return runPropsAt(xml, next); }
    // Limited to the current paragraph; pStart is -1 outside any paragraph, hence the max with 0.
    const qsizetype prev = lastStartTag(xml, QStringLiteral("w:r"), pos, std::max<qsizetype>(pStart, 0));
    if (prev >= 0) { return runPropsAt(xml, prev); }
    if (pStart >= 0) {
        // The paragraph mark's formatting is the rPr inside pPr; it is wrapped again in rPr tags
        // below.
        static const QRegularExpression markProps(QStringLiteral("<w:pPr>.*?<w:rPr>(.*?)</w:rPr>.*?</w:pPr>"));
        const QRegularExpressionMatch m = markProps.match(xml.mid(pStart, pEnd - pStart));
        if (m.hasMatch()) { return QStringLiteral("<w:rPr>") + m.captured(1) + QStringLiteral("</w:rPr>"); }
    }
    return QString();
}

// Builds one run with `props`; "\r\n" gives a single line break, a lone "\r", "\n" or vertical tab
// also one, and a tab a tab element. Example: "a\r\nb\tc" becomes text a, break, text b, tab, text
// c. Each text chunk is XML-escaped and marked to keep its spaces.
QString runsFor(const QString &text, const QString &props)
{
    QString out = QStringLiteral("<w:r>") + props;
    QString chunk;
    auto flush = [&] {
        if (chunk.isEmpty()) { return; }
        out += QStringLiteral("<w:t xml:space=\"preserve\">") + QString::fromUtf8(xmlEscaped(chunk)) + QStringLiteral("</w:t>");
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            flush();
            out += QStringLiteral("<w:br/>");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) { ++i; }
        } else if (c == QLatin1Char('\n') || c == QChar(0x0B)) {
            flush();
            out += QStringLiteral("<w:br/>");
        } else if (c == QLatin1Char('\t')) {
            flush();
            out += QStringLiteral("<w:tab/>");
        } else {
            chunk += c;
        }
    }
    flush();
    return out + QStringLiteral("</w:r>");
}

// What typing over [from, to) leaves: everything but the runs (other
// bookmarks' marks and the like stay).
QString withoutRuns(const QString &xml, qsizetype from, qsizetype to)
{
    // Copies everything but whole w:r elements, e.g. from a bookmark start, a run and a proofing
    // mark only the two marks remain; a run reaching past `to` is cut off at `to`.
    QString kept;
    qsizetype i = from;
    while (i < to) {
        const qsizetype r = nextStartTag(xml, QStringLiteral("w:r"), i, to);
        if (r < 0) {
            kept += xml.mid(i, to - i);
            break;
        }
        kept += xml.mid(i, r - i);
        const qsizetype end = elementEnd(xml, QStringLiteral("w:r"), r);
        i = end < 0 ? to : std::min(end, to);
    }
    return kept;
}

// True when `pos` lies inside a paragraph, where runs may go.
bool insideParagraph(const QString &xml, qsizetype pos)
{
    // Searching from pos - 1 means a paragraph that starts exactly at `pos` does not contain it; a
    // self-closing paragraph has no inside.
    const qsizetype p = lastStartTag(xml, QStringLiteral("w:p"), pos - 1);
    if (p < 0) { return false; }
    const qsizetype gt = xml.indexOf(QLatin1Char('>'), p);
    if (gt < 0 || xml.at(gt - 1) == QLatin1Char('/')) { return false; }
    const qsizetype closed = xml.lastIndexOf(QStringLiteral("</w:p>"), pos - 1);
    // Inside only when no paragraph close lies between that start and `pos`.
    return closed < p;
}

// Where the text of the first paragraph from `from` on begins (after its
// properties); -1 when there is none.
qsizetype paragraphContentFrom(const QString &xml, qsizetype from)
{
    const qsizetype p = nextStartTag(xml, QStringLiteral("w:p"), from, xml.size());
    const qsizetype gt = p >= 0 ? xml.indexOf(QLatin1Char('>'), p) : -1;
    if (gt < 0 || xml.at(gt - 1) == QLatin1Char('/')) { return -1; }
    qsizetype pos = gt + 1;
    // New runs must go after the paragraph properties, which come first in a paragraph.
    if (xml.mid(pos, 8) == QLatin1String("<w:pPr/>")) { return pos + 8; }
    if (xml.mid(pos, 7) == QLatin1String("<w:pPr>")) { pos = xml.indexOf(QStringLiteral("</w:pPr>"), pos) + 8; }
    return pos;
}

// Width in EMU the picture may take at `pos`: its table cell's, else the page's text width.
qint64 roomAt(const QString &xml, qsizetype pos)
{
    // Converts twips to EMU by 635 (1440 twips and 914400 EMU per inch). Example: a cell with
    // w:w="2000" gives (2000 - 300) * 635 = 1,079,500 EMU.
    const qsizetype tc = lastStartTag(xml, QStringLiteral("w:tc"), pos);
    if (tc >= 0) {
        const qsizetype tcEnd = elementEnd(xml, QStringLiteral("w:tc"), tc);
        if (tcEnd > pos) {
            static const QRegularExpression tcW(QStringLiteral("<w:tcW\\b[^>]*>"));
            static const QRegularExpression wAttr(QStringLiteral("\\bw:w=\"(\\d+)\""));
            const QRegularExpressionMatch m = tcW.match(xml.mid(tc, pos - tc));
            const QString el = m.captured(0);
            // Widths in percent or auto are not twips, so such cells fall back to the page.
            if (m.hasMatch() && !el.contains(QLatin1String("pct")) && !el.contains(QLatin1String("auto"))) {
                const qint64 twips = wAttr.match(el).captured(1).toLongLong();
                if (twips > 400) { return (twips - 300) * 635; }   // less the cell's margins
            }
        }
    }
    static const QRegularExpression pgSz(QStringLiteral("<w:pgSz\\b[^>]*\\bw:w=\"(\\d+)\""));
    static const QRegularExpression left(QStringLiteral("<w:pgMar\\b[^>]*\\bw:left=\"(\\d+)\""));
    static const QRegularExpression right(QStringLiteral("<w:pgMar\\b[^>]*\\bw:right=\"(\\d+)\""));
    // Takes the first page size and margins after `pos`, the section properties that follow the
    // text; a missing attribute reads as 0, and with no page width the room is not positive and
    // the fallback is used.
    const qint64 page = pgSz.match(xml, pos).captured(1).toLongLong();
    const qint64 room = page - left.match(xml, pos).captured(1).toLongLong() - right.match(xml, pos).captured(1).toLongLong();
    // 360000 EMU make a centimetre, so the fallback is 6,480,000 EMU.
    return room > 0 ? room * 635 : 6 * 360000LL * 3;   // 18 cm when the page says nothing
}

}   // namespace

// ---- Document ----

Document::Document(const QString &templatePath) : m_data(std::make_unique<DocumentData>())
{
    DocumentData &d = *m_data;
    d.templatePath = templatePath;
    d.pkg = Package::read(templatePath);
    // Turns a template's main part into a document's, so the saved file opens as a normal .docx.
    d.pkg.replaceContentType(QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"),
                             QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    d.mainPart = d.pkg.mainPart();
    // No main part, or one the package lacks, means the file is not a word-processing package.
    if (d.mainPart.isEmpty() || !d.pkg.has(d.mainPart)) {
        throw OfficeError(
            QStringLiteral("Шаблон \"%1\" не является текстовым документом.").arg(QDir::toNativeSeparators(templatePath)));
    }
    d.xml = QString::fromUtf8(d.pkg.part(d.mainPart));
    if (!d.xml.contains(QLatin1String("<w:body"))) {
        throw OfficeError(
            QStringLiteral("Шаблон \"%1\" не является текстовым документом.").arg(QDir::toNativeSeparators(templatePath)));
    }
}

// Defined here, where DocumentData is complete, as unique_ptr needs to destroy it.
Document::~Document() = default;

QString Document::TemplatePath() const { return m_data->templatePath; }

QStringList Document::Bookmarks() const
{
    // Names in document order, duplicates kept; the word processor's hidden "_GoBack" bookmark is
    // left out.
    static const QRegularExpression re(QStringLiteral("<w:bookmarkStart\\b[^>]*\\bw:name=\"([^\"]*)\""));
    QStringList out;
    for (auto it = re.globalMatch(m_data->xml); it.hasNext();) {
        const QString n = it.next().captured(1);
        if (n != QLatin1String("_GoBack")) { out << n; }
    }
    return out;
}

// Case-insensitive, as GoTo compares names.
bool Document::HasBookmark(const QString &name) const { return Bookmarks().contains(name, Qt::CaseInsensitive); }

QString Document::SaveCopy(const QString &folder, const QString &title)
{
    Package pkg = m_data->pkg;
    // Only the copy gets the edited text; writeNewFile picks the name and calls the lambda to
    // write the package to it.
    pkg.setPart(m_data->mainPart, m_data->xml.toUtf8());
    return writeNewFile(folder, title, QStringLiteral("docx"), [&](const QString &path) { pkg.write(path); });
}

// ---- Documents ----

Document &DocumentCollection::Add(const QString &templatePath)
{
    m_docs.push_back(std::unique_ptr<Document>(new Document(templatePath)));
    // The newest document becomes the active one that Selection and setVisible work on.
    m_app->m_active = m_docs.back().get();
    // A new document starts with the selection at the beginning of its text.
    DocumentData &d = *m_app->m_active->m_data;
    // -1 when the body has no paragraph, which makes TypeText and Paste throw.
    d.selStart = d.selEnd = paragraphContentFrom(d.xml, d.xml.indexOf(QStringLiteral("<w:body")));
    return *m_docs.back();
}

Document &DocumentCollection::operator()(int index)
{
    // Numbered from 1.
    if (index < 1 || index > Count()) { throw OfficeError(QStringLiteral("Документа номер %1 нет.").arg(index)); }
    return *m_docs[index - 1];
}

// ---- Selection ----

void WordSelection::GoTo(int what, const QString &name)
{
    DocumentData &d = *m_app->ActiveDocument().m_data;
    // Only bookmarks are supported.
    if (what != wdGoToBookmark) { throw OfficeError(QStringLiteral("Переход к объекту вида %1 не поддерживается.").arg(what)); }
    static const QRegularExpression re(QStringLiteral("<w:bookmarkStart\\b[^>]*>"));
    static const QRegularExpression nameAttr(QStringLiteral("\\bw:name=\"([^\"]*)\""));
    static const QRegularExpression idAttr(QStringLiteral("\\bw:id=\"([^\"]*)\""));
    // A bookmark with an end; a start without one (some programs write such
    // twins) only when there is nothing better.
    qsizetype start = -1;
    QString startId;
    for (auto it = re.globalMatch(d.xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString el = m.captured(0);
        // Names compare case-insensitively.
        if (nameAttr.match(el).captured(1).compare(name, Qt::CaseInsensitive) != 0) { continue; }
        const QString id = idAttr.match(el).captured(1);
        // An end with the same id must follow this start.
        const bool ended =
            QRegularExpression(QStringLiteral("<w:bookmarkEnd\\b[^>]*\\bw:id=\"%1\"").arg(QRegularExpression::escape(id)))
                .match(d.xml, m.capturedEnd())
                .hasMatch();
        // Keeps the first matching start until one with an end turns up, then stops there; the
        // caret goes just after the start element.
        if (start < 0 || ended) {
            start = m.capturedEnd();
            startId = id;
        }
        if (ended) { break; }
    }
    if (start >= 0) {
        // A bookmark that starts between paragraphs (in a table cell or the
        // body) types into the paragraph that follows it.
        if (!insideParagraph(d.xml, start)) {
            // Stays put when no paragraph with content follows.
            const qsizetype inPara = paragraphContentFrom(d.xml, start);
            if (inPara >= 0) { start = inPara; }
        }
        d.selStart = d.selEnd = start;
        d.selRunProps.clear();
        // What the bookmark encloses within its paragraph is replaced by typing.
        const QRegularExpression endRe(
            QStringLiteral("<w:bookmarkEnd\\b[^>]*\\bw:id=\"%1\"[^>]*/>").arg(QRegularExpression::escape(startId)));
        const QRegularExpressionMatch e = endRe.match(d.xml, d.selStart);
        const qsizetype pEnd = d.xml.indexOf(QStringLiteral("</w:p>"), d.selStart);
        // Example: a start with id 3, a bold run "__" and an end with id 3 select that run, and
        // the bold formatting is kept for the text that replaces it.
        if (e.hasMatch() && e.capturedStart() > d.selStart && (pEnd < 0 || e.capturedStart() <= pEnd)) {
            const QString inside = d.xml.mid(d.selStart, e.capturedStart() - d.selStart);
            const qsizetype run = nextStartTag(inside, QStringLiteral("w:r"), 0, inside.size());
            if (run >= 0) { d.selRunProps = runPropsAt(inside, run); }
            d.selEnd = e.capturedStart();
        }
        return;
    }
    throw OfficeError(QStringLiteral("Закладка \"%1\" не найдена в документе по шаблону \"%2\".")
                          .arg(name, QFileInfo(d.templatePath).fileName()));
}

void WordSelection::TypeText(const QString &text)
{
    DocumentData &d = *m_app->ActiveDocument().m_data;
    if (d.selStart < 0) { throw OfficeError(QStringLiteral("Некуда вставить текст: в документе нет абзаца.")); }
    // An enclosed run's formatting wins; otherwise the text takes what typing would at the end of
    // the selection.
    const QString props = d.selEnd > d.selStart && !d.selRunProps.isEmpty() ? d.selRunProps : formattingAt(d.xml, d.selEnd);
    const QString runs = text.isEmpty() ? QString() : runsFor(text, props);
    // withoutRuns reads the old text before the replace, so bookmark ends and other marks stay
    // after the new runs; empty text only removes runs.
    d.xml.replace(d.selStart, d.selEnd - d.selStart, runs + withoutRuns(d.xml, d.selStart, d.selEnd));
    // The caret lands right after the new runs, before the kept marks, so a second TypeText
    // continues inside the bookmark.
    d.selStart = d.selEnd = d.selStart + runs.size();
    d.selRunProps.clear();
}

void WordSelection::Paste(const QImage &picture)
{
    Document &doc = m_app->ActiveDocument();
    DocumentData &d = *doc.m_data;
    if (d.selStart < 0) { throw OfficeError(QStringLiteral("Некуда вставить рисунок: в документе нет абзаца.")); }
    // A null picture only clears the selection.
    if (picture.isNull()) {
        TypeText(QString());
        return;
    }
    QByteArray png;
    {
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        if (!picture.save(&buf, "PNG")) { throw OfficeError(QStringLiteral("Не удалось сохранить рисунок.")); }
    }
    QString media;
    // Numbers up until a name the package does not hold yet.
    do {
        media = QStringLiteral("word/media/brantel%1.png").arg(++d.pictures);
    } while (d.pkg.has(media));
    d.pkg.setPart(media, png);
    d.pkg.addDefaultContentType(QStringLiteral("png"), QStringLiteral("image/png"));
    // The target is the media name with the main part's folder prefix cut off, making it relative
    // to that part.
    const QString rid = d.pkg.addRelationship(
        d.mainPart, QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"),
        resolvePartName(QString(), media).mid(d.mainPart.lastIndexOf(QLatin1Char('/')) + 1));
    // Size at 96 dots per inch, shrunk to the room there is.
    const qint64 dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 3780;
    const qint64 dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 3780;
    qint64 cx = qint64(picture.width()) * 36000000LL / dpmX * 1, cy = qint64(picture.height()) * 36000000LL / dpmY;
    const qint64 room = roomAt(d.xml, d.selStart);
    // Shrinks both sides by the same factor: 3,600,000 by 1,800,000 into a room of 1,079,500 gives
    // a height of 539,750.
    if (cx > room) {
        cy = cy * room / cx;
        cx = room;
    }
    static const QRegularExpression docPr(QStringLiteral("<wp:docPr\\b[^>]*\\bid=\"(\\d+)\""));
    int id = 0;
    // Drawing ids must be unique, so the new one is one above the largest in the main part.
    for (auto it = docPr.globalMatch(d.xml); it.hasNext();) { id = std::max(id, it.next().captured(1).toInt()); }
    ++id;
    const QString name = QFileInfo(media).fileName();
    // The picture sits inline in a run that takes the surrounding text's formatting; its size
    // appears in both the extent and the transform.
    const QString run =
        QStringLiteral("<w:r>") + formattingAt(d.xml, d.selEnd)
        + QStringLiteral(
              "<w:drawing><wp:inline xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
              "distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"%1\" cy=\"%2\"/>"
              "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"%3\" name=\"Рисунок %3\"/>"
              "<wp:cNvGraphicFramePr><a:graphicFrameLocks xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
              "noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
              "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
              "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
              "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
              "<pic:nvPicPr><pic:cNvPr id=\"0\" name=\"%4\"/><pic:cNvPicPr/></pic:nvPicPr>"
              "<pic:blipFill><a:blip xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
              "r:embed=\"%5\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
              "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
              "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
              "</wp:inline></w:drawing></w:r>")
              .arg(cx)
              .arg(cy)
              .arg(id)
              .arg(name, rid);
    // Same replacement as TypeText: the selection's runs go, other marks stay after the picture.
    d.xml.replace(d.selStart, d.selEnd - d.selStart, run + withoutRuns(d.xml, d.selStart, d.selEnd));
    d.selStart = d.selEnd = d.selStart + run.size();
    d.selRunProps.clear();
}

// ---- Word ----

Word::Word(const QString &programDir) : m_programDir(programDir)
{
    const QString missing = opener().missingProgram(QStringLiteral("docx"));
    // Throws when the desktop has no program for .docx files.
    if (!missing.isEmpty()) { throw OfficeError(missing + QStringLiteral(", ProgID: \"Word.Application\"")); }
}

Word::~Word() = default;

Document &Word::ActiveDocument()
{
    // Only Documents().Add sets an active document.
    if (!m_active) { throw OfficeError(QStringLiteral("Нет открытого документа.")); }
    return *m_active;
}

QString Word::setVisible(bool visible, const QString &title)
{
    // Hiding does nothing and writes no file.
    if (!visible) { return QString(); }
    Document &doc = ActiveDocument();
    // Example: a template "Pay_sheet.dotx" gives the title "Pay sheet".
    const QString t =
        title.isEmpty() ? QFileInfo(doc.TemplatePath()).completeBaseName().replace(QLatin1Char('_'), QLatin1Char(' ')) : title;
    const QString path = doc.SaveCopy(tempsPath(m_programDir), t);
    // Set before opening, so FileName reports the written file even when opening it throws.
    m_file = path;
    if (!opener().open(path)) {
        throw OfficeError(
            QStringLiteral("Документ сохранен в файл \"%1\", но открыть его не удалось: нет программы для файлов .docx.")
                .arg(QDir::toNativeSeparators(path)));
    }
    return path;
}

}   // namespace Office
