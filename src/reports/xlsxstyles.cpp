/*
 * Reads the fonts, borders and cell formats sections of the styles part into records, and derive()
 * builds a format that differs from an existing one by a StyleChange. Each section keeps each
 * record's XML text, its parsed form, and a map from its serialized form to the first index with
 * that form. intern() returns an existing index when an equal serialized record is already there
 * and appends one otherwise. deriveNew() edits copies of a format's font, border and alignment,
 * and interns the font and border first so the format can name their indexes; then it interns the
 * format. toXml() splices only the sections that grew back into the template text and leaves
 * everything else as it was read.
 */
#include "xlsxstyles.h"

#include "office.h"
#include "opcpackage.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <limits>

namespace Office {

namespace {

// Child names in the order setChild places them; a name not in the list has no rank.
const QStringList FontOrder = {"b",         "i",  "strike", "condense", "extend", "outline", "shadow", "u",
                               "vertAlign", "sz", "color",  "name",     "family", "charset", "scheme"};
const QStringList BorderOrder = {"start", "end", "left", "right", "top", "bottom", "diagonal", "vertical", "horizontal"};
const QStringList XfOrder = {"alignment", "protection", "extLst"};
// Border side names by StyleChange side index: Left 0, Right 1, Top 2, Bottom 3.
const std::array<const char *, 4> SideNames = {"left", "right", "top", "bottom"};

// Attribute values are escaped again when a record is serialized, because the reader returns them
// unescaped.
QString esc(const QString &s) { return QString::fromUtf8(xmlEscaped(s)); }

// Attributes and children of the one element in `xml`, children kept as text.
StyleBook::Record parseRecord(const QString &xml)
{
    StyleBook::Record r;
    QXmlStreamReader rd(xml);
    rd.setNamespaceProcessing(false);
    int depth = 0;
    qsizetype prevEnd = 0, childStart = 0;
    QString childName;
    while (!rd.atEnd()) {
        // prevEnd is the offset where the next token begins, taken before readNext, so a child's
        // slice starts at its '<' and ends after its end tag.
        prevEnd = rd.characterOffset();
        rd.readNext();
        if (rd.isStartElement()) {
            ++depth;
            // Only the root's attributes and its direct children are kept; deeper elements stay
            // inside the child's text, such as a border side's color element.
            if (depth == 1) {
                for (const QXmlStreamAttribute &a : rd.attributes()) {
                    r.attrs.append({a.qualifiedName().toString(), a.value().toString()});
                }
            } else if (depth == 2) {
                childStart = prevEnd;
                childName = rd.qualifiedName().toString();
            }
        } else if (rd.isEndElement()) {
            // For a self-closing child such as <b/>, the reader reports the end element at once,
            // so the slice is just that element.
            if (depth == 2) { r.children.append({childName, xml.mid(childStart, rd.characterOffset() - childStart)}); }
            --depth;
        }
    }
    return r;
}

// Maps the numeric alignment codes of a StyleChange to alignment attribute values. An unknown code
// drops the horizontal attribute but sets vertical to bottom.
QString alignmentName(int a, bool vertical)
{
    switch (a) {
    case -4108:
        return QStringLiteral("center");
    case -4131:
        return QStringLiteral("left");
    case -4152:
        return QStringLiteral("right");
    case -4160:
        return QStringLiteral("top");
    case -4107:
        return QStringLiteral("bottom");
    case -4130:
        return QStringLiteral("justify");
    case 7:
        return QStringLiteral("centerContinuous");
    default:
        return vertical ? QStringLiteral("bottom") : QString();
    }
}

// Weights 1, 3 and 4 get their own line styles; 2 and every other weight give thin.
QString weightStyle(int w)
{
    switch (w) {
    case 1:
        return QStringLiteral("hair");
    case 3:
        return QStringLiteral("medium");
    case 4:
        return QStringLiteral("thick");
    default:
        return QStringLiteral("thin");
    }
}

// Gives a side's new line style from its old one. For a line-style change, 1 keeps a solid old
// style and otherwise gives thin: old dashed gives thin, old medium stays medium. -4142 gives the
// empty style, which deriveNew writes as a side with no line. Unknown codes keep the old style, or
// give thin when there was none.
QString changedSide(const QString &old, const StyleChange::Side &s)
{
    static const QStringList solid = {"hair", "thin", "medium", "thick"};
    if (s.kind == StyleChange::Side::Weight) { return weightStyle(s.value); }
    switch (s.value) {
    case 1:
        return solid.contains(old) ? old : QStringLiteral("thin");
    case -4142:
        return QString();
    case -4115:
        return QStringLiteral("dashed");
    case -4118:
        return QStringLiteral("dotted");
    case -4119:
        return QStringLiteral("double");
    default:
        return old.isEmpty() ? QStringLiteral("thin") : old;
    }
}

}   // namespace

// The first attribute with the name wins. An absent one gives an empty string, which toInt turns
// into 0 for the id attributes.
QString StyleBook::Record::attr(const QString &name) const
{
    for (const auto &a : attrs) {
        if (a.first == name) { return a.second; }
    }
    return QString();
}

// An existing attribute is changed in place and keeps its position; a new one is added last.
void StyleBook::Record::setAttr(const QString &name, const QString &value)
{
    for (auto &a : attrs) {
        if (a.first == name) {
            a.second = value;
            return;
        }
    }
    attrs.append({name, value});
}

// The pointer refers into children and holds only until that list changes.
const StyleBook::Child *StyleBook::Record::child(const QString &name) const
{
    for (const Child &c : children) {
        if (c.name == name) { return &c; }
    }
    return nullptr;
}

void StyleBook::Record::setChild(const QString &name, const QString &xml, const QStringList &order)
{
    for (Child &c : children) {
        if (c.name == name) {
            c.xml = xml;
            return;
        }
    }
    // In its place among the known names; unknown ones stay where they were.
    const int rank = order.indexOf(name);
    // A new child goes before the first child with a higher rank. Setting color (rank 10) in a
    // font with b, sz, name (ranks 0, 9, 11) puts it before name. Unlisted children rank -1 and
    // are never chosen as the place. A new unlisted name goes before the first listed child, or
    // last when there is none.
    int at = children.size();
    for (int i = 0; i < children.size(); ++i) {
        const int r = order.indexOf(children[i].name);
        if (r > rank) {
            at = i;
            break;
        }
    }
    children.insert(at, {name, xml});
}

// Removes every child with that name, not only the first.
void StyleBook::Record::removeChild(const QString &name)
{
    children.removeIf([&](const Child &c) { return c.name == name; });
}

// The whole text is kept so that untouched sections are written back byte for byte; only the three
// sections tagged here are read into records.
StyleBook::StyleBook(const QByteArray &stylesXml) : m_text(QString::fromUtf8(stylesXml))
{
    m_fonts.tag = QStringLiteral("fonts");
    m_borders.tag = QStringLiteral("borders");
    m_xfs.tag = QStringLiteral("cellXfs");
    QXmlStreamReader rd(m_text);
    rd.setNamespaceProcessing(false);
    int depth = 0;
    qsizetype prevEnd = 0, itemStart = 0;
    Section *cur = nullptr;
    while (!rd.atEnd()) {
        prevEnd = rd.characterOffset();
        rd.readNext();
        if (rd.isStartElement()) {
            ++depth;
            // Depth 1 is the root, depth 2 its sections, and depth 3 the records of the section
            // being read.
            if (depth == 2) {
                const auto n = rd.name();
                cur = n == m_fonts.tag ? &m_fonts : n == m_borders.tag ? &m_borders : n == m_xfs.tag ? &m_xfs : nullptr;
                if (cur) {
                    cur->start = prevEnd;
                    // The start tag is kept as written so toXml can rebuild it with a new count
                    // and its other attributes.
                    cur->openTag = m_text.mid(prevEnd, rd.characterOffset() - prevEnd);
                }
            } else if (depth == 3 && cur) {
                itemStart = prevEnd;
            }
        } else if (rd.isEndElement()) {
            if (depth == 3 && cur) {
                cur->items.push_back(m_text.mid(itemStart, rd.characterOffset() - itemStart));
            } else if (depth == 2 && cur) {
                cur->end = rd.characterOffset();
                cur = nullptr;
            }
            --depth;
        }
    }
    // A section that was not found keeps start -1. The format section must also hold at least one
    // record, since record() clamps indexes into it.
    if (rd.hasError() || m_xfs.start < 0 || m_xfs.items.empty() || m_fonts.start < 0 || m_borders.start < 0) {
        throw OfficeError(QStringLiteral("Описание стилей шаблона (xl/styles.xml) повреждено."));
    }
    for (Section *s : {&m_fonts, &m_borders, &m_xfs}) { parseSection(*s); }
}

void StyleBook::parseSection(Section &s)
{
    // The record tag is chosen by which section was passed in.
    const QString recordTag = &s == &m_fonts     ? QStringLiteral("font")
                              : &s == &m_borders ? QStringLiteral("border")
                                                 : QStringLiteral("xf");
    s.parsed.resize(s.items.size());
    for (int i = 0; i < int(s.items.size()); ++i) {
        s.parsed[i] = parseRecord(s.items[i]);
        // Keys are the serialized form, not the text as read. Two template records that differ
        // only in quoting or in whitespace between elements share the first one's index.
        const QString key = serialize(recordTag, *s.parsed[i]);
        if (!s.byKey.contains(key)) { s.byKey.insert(key, i); }
    }
}

const StyleBook::Record &StyleBook::record(Section &s, int index)
{
    // An index outside the section, as from a missing or bad id, is clamped to the nearest record.
    // For example, fontId 7 in a section of 3 fonts reads font 2.
    index = std::clamp(index, 0, int(s.items.size()) - 1);
    return *s.parsed[index];
}

// A record without children is written self-closing. Attribute values are escaped, while child XML
// is copied as it is.
QString StyleBook::serialize(const QString &tag, const Record &r)
{
    QString out = QLatin1Char('<') + tag;
    for (const auto &a : r.attrs) {
        out += QLatin1Char(' ') + a.first + QStringLiteral("=\"") + esc(a.second) + QLatin1Char('"');
    }
    if (r.children.isEmpty()) { return out + QStringLiteral("/>"); }
    out += QLatin1Char('>');
    for (const Child &c : r.children) { out += c.xml; }
    return out + QStringLiteral("</") + tag + QLatin1Char('>');
}

int StyleBook::intern(Section &s, const QString &recordTag, const Record &r)
{
    const QString key = serialize(recordTag, r);
    const auto it = s.byKey.constFind(key);
    if (it != s.byKey.constEnd()) { return it.value(); }
    // The appended item text is the serialized form, so a new record is written exactly as its
    // key.
    s.items.push_back(key);
    s.parsed.push_back(r);
    s.byKey.insert(key, int(s.items.size()) - 1);
    // grown makes toXml rewrite this section; m_changed tells toXml that some section grew.
    s.grown = true;
    m_changed = true;
    return int(s.items.size()) - 1;
}

int StyleBook::derive(int xf, const StyleChange &c)
{
    // The same change of the same format gives the same format: once worked
    // out, it is looked up.
    constexpr int Unset = std::numeric_limits<int>::min();
    // The key packs the format and every field of the change into 16 ints. An absent option is
    // Unset, each side takes two slots for its kind and value, and the last slot stays 0. The
    // array's raw bytes are the hash key.
    std::array<int, 16> k{xf,
                          c.bold ? int(*c.bold) : Unset,
                          c.size ? *c.size : Unset,
                          c.colorBgr ? *c.colorBgr : Unset,
                          c.horizontal ? *c.horizontal : Unset,
                          c.vertical ? *c.vertical : Unset,
                          c.wrap ? int(*c.wrap) : Unset};
    for (int i = 0; i < 4; ++i) {
        k[size_t(7 + 2 * i)] = c.sides[size_t(i)].kind;
        k[size_t(8 + 2 * i)] = c.sides[size_t(i)].value;
    }
    const QByteArray key(reinterpret_cast<const char *>(k.data()), qsizetype(sizeof(k)));
    const auto known = m_deriveCache.constFind(key);
    if (known != m_deriveCache.constEnd()) { return known.value(); }
    const int result = deriveNew(xf, c);
    m_deriveCache.insert(key, result);
    return result;
}

int StyleBook::deriveNew(int xf, const StyleChange &c)
{
    // This is a copy, not a reference, because intern below may append to this section's vectors
    // and move their records.
    Record x = record(m_xfs, xf);
    if (c.bold || c.size || c.colorBgr) {
        // A format without fontId reads font 0.
        Record f = record(m_fonts, x.attr(QStringLiteral("fontId")).toInt());
        if (c.bold) {
            if (*c.bold) {
                f.setChild(QStringLiteral("b"), QStringLiteral("<b/>"), FontOrder);
            } else {
                f.removeChild(QStringLiteral("b"));
            }
        }
        if (c.size) { f.setChild(QStringLiteral("sz"), QStringLiteral("<sz val=\"%1\"/>").arg(*c.size), FontOrder); }
        if (c.colorBgr) {
            const int bgr = *c.colorBgr;
            // Swaps the low and high bytes. A colorBgr of 0x0000FF gives rgb 0xFF0000, written as
            // rgb="FFFF0000" with FF before the six digits.
            const int rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
            const QString hex = QString::number(rgb, 16).rightJustified(6, QLatin1Char('0')).toUpper();
            f.setChild(QStringLiteral("color"), QStringLiteral("<color rgb=\"FF%1\"/>").arg(hex), FontOrder);
        }
        // The font is interned before the format so the format can name its index; an equal font
        // already in the book is used again.
        x.setAttr(QStringLiteral("fontId"), QString::number(intern(m_fonts, QStringLiteral("font"), f)));
        x.setAttr(QStringLiteral("applyFont"), QStringLiteral("1"));
    }
    bool anySide = false;
    for (const auto &s : c.sides) { anySide = anySide || s.kind != StyleChange::Side::Keep; }
    if (anySide) {
        // All changed sides edit one copy of the format's border, so a single border record serves
        // them all.
        Record b = record(m_borders, x.attr(QStringLiteral("borderId")).toInt());
        for (int i = 0; i < 4; ++i) {
            if (c.sides[i].kind == StyleChange::Side::Keep) { continue; }
            const QString name = QString::fromLatin1(SideNames[i]);
            QString oldStyle, color;
            // A side keeps its own color child when it has one; a side written as an empty element
            // has neither style nor color.
            if (const Child *ch = b.child(name)) {
                const Record side = parseRecord(ch->xml);
                oldStyle = side.attr(QStringLiteral("style"));
                if (const Child *col = side.child(QStringLiteral("color"))) { color = col->xml; }
            }
            const QString style = changedSide(oldStyle, c.sides[i]);
            if (style.isEmpty()) {
                b.setChild(name, QLatin1Char('<') + name + QStringLiteral("/>"), BorderOrder);
            } else {
                // A side that gets a line but had no color is given indexed color 64.
                if (color.isEmpty()) { color = QStringLiteral("<color indexed=\"64\"/>"); }
                b.setChild(name,
                           QLatin1Char('<') + name + QStringLiteral(" style=\"") + style + QStringLiteral("\">") + color
                               + QStringLiteral("</") + name + QLatin1Char('>'),
                           BorderOrder);
            }
        }
        // A border record names its sides in a fixed order; a template's
        // record may lack some, so make sure the four and the diagonal are there.
        for (const char *n : {"left", "right", "top", "bottom", "diagonal"}) {
            const QString name = QString::fromLatin1(n);
            if (!b.child(name)) { b.setChild(name, QLatin1Char('<') + name + QStringLiteral("/>"), BorderOrder); }
        }
        x.setAttr(QStringLiteral("borderId"), QString::number(intern(m_borders, QStringLiteral("border"), b)));
        x.setAttr(QStringLiteral("applyBorder"), QStringLiteral("1"));
    }
    if (c.horizontal || c.vertical || c.wrap) {
        Record a;
        // An existing alignment child's attributes are kept, and only the changed ones are
        // replaced.
        if (const Child *ch = x.child(QStringLiteral("alignment"))) { a = parseRecord(ch->xml); }
        auto setOrDrop = [&](const QString &name, const QString &value) {
            // Removes the attribute and adds it back only with a nonempty value, so wrap false or
            // an unknown horizontal code leaves no attribute.
            a.attrs.removeIf([&](const auto &p) { return p.first == name; });
            if (!value.isEmpty()) { a.attrs.append({name, value}); }
        };
        if (c.horizontal) { setOrDrop(QStringLiteral("horizontal"), alignmentName(*c.horizontal, false)); }
        if (c.vertical) { setOrDrop(QStringLiteral("vertical"), alignmentName(*c.vertical, true)); }
        if (c.wrap) { setOrDrop(QStringLiteral("wrapText"), *c.wrap ? QStringLiteral("1") : QString()); }
        // Sorting puts the attributes in one order, so equal alignments serialize alike and intern
        // finds an earlier format instead of adding a copy.
        std::sort(a.attrs.begin(), a.attrs.end());
        x.setChild(QStringLiteral("alignment"), serialize(QStringLiteral("alignment"), a), XfOrder);
        x.setAttr(QStringLiteral("applyAlignment"), QStringLiteral("1"));
    }
    // New formats of cells derive from the normal cell style.
    if (x.attr(QStringLiteral("xfId")).isEmpty()) { x.setAttr(QStringLiteral("xfId"), QStringLiteral("0")); }
    // When the edited record serializes like an existing format, that format's first index is
    // returned. An empty change therefore gives xf, or an earlier equal format, unless xfId had to
    // be added.
    return intern(m_xfs, QStringLiteral("xf"), x);
}

QByteArray StyleBook::toXml() const
{
    // With nothing appended, the template's text is returned unchanged.
    if (!m_changed) { return m_text.toUtf8(); }
    QString out = m_text;
    std::vector<const Section *> sections = {&m_fonts, &m_borders, &m_xfs};
    // Sections are replaced from the last in the text to the first, so each replacement leaves the
    // offsets of the sections still to do unchanged.
    std::sort(sections.begin(), sections.end(), [](const Section *a, const Section *b) { return a->start > b->start; });
    static const QRegularExpression count(QStringLiteral("\\bcount=\"\\d*\""));
    for (const Section *s : sections) {
        if (!s->grown) { continue; }
        QString open = s->openTag;
        // A section read as a self-closing tag gets a real start tag so that its records can
        // follow it.
        if (open.endsWith(QStringLiteral("/>"))) { open.chop(2), open += QLatin1Char('>'); }
        const QString n = QStringLiteral("count=\"%1\"").arg(s->items.size());
        // The count attribute is rewritten, or added before the closing '>' when the tag had none.
        if (open.contains(count)) {
            open.replace(count, n);
        } else {
            open.insert(open.size() - 1, QLatin1Char(' ') + n);
        }
        QString body = open;
        for (const QString &item : s->items) { body += item; }
        body += QStringLiteral("</") + s->tag + QLatin1Char('>');
        // The old element, from its start tag through its end tag, is replaced by the rebuilt one.
        out.replace(s->start, s->end - s->start, body);
    }
    return out.toUtf8();
}

}   // namespace Office
