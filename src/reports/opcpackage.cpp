/*
 * Loads an Office Open XML zip into memory as a map from part name to bytes, plus the order the
 * zip listed the parts in. It edits parts, and their relationship and content-type entries, as
 * text, then writes a new zip. read() accepts only a file that opens as a zip and holds both
 * [Content_Types].xml and _rels/.rels. relsPartOf names the .rels part that holds a part's links,
 * and resolvePartName turns a link's target into a part name. Edits go through setPart, so a new
 * part is appended to `order`, while write() always puts the content types first.
 */
#include "opcpackage.h"

#include "office.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <quazip.h>
#include <quazipfile.h>

namespace Office {

namespace {

// The content-types part name, used as a key by read, write and the edit methods.
const QString ContentTypes = QStringLiteral("[Content_Types].xml");

}   // namespace

Package Package::read(const QString &path)
{
    // Checked before the zip is opened, so a missing template gets its own message.
    if (!QFileInfo(path).isFile()) {
        throw OfficeError(QStringLiteral("Не удалось найти шаблон \"%1\". Возможно, он был перемещен, переименован или удален.")
                              .arg(QDir::toNativeSeparators(path)));
    }
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        throw OfficeError(
            QStringLiteral("Не удалось открыть шаблон \"%1\": файл поврежден или не является документом Office Open XML.")
                .arg(QDir::toNativeSeparators(path)));
    }
    Package pkg;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        // Entries ending in '/' are folder entries, not parts.
        if (name.endsWith(QLatin1Char('/'))) { continue; }
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::ReadOnly)) {
            throw OfficeError(
                QStringLiteral("Не удалось прочитать часть \"%1\" шаблона \"%2\".").arg(name, QDir::toNativeSeparators(path)));
        }
        // The order is kept apart from the hash, which has none, so write() reproduces the
        // template's listing.
        pkg.order << name;
        pkg.parts.insert(name, f.readAll());
        f.close();
    }
    // Both parts are needed later: mainPart reads _rels/.rels, and the edit methods rewrite the
    // content types.
    if (!pkg.has(ContentTypes) || !pkg.has(QStringLiteral("_rels/.rels"))) {
        throw OfficeError(
            QStringLiteral("Шаблон \"%1\" не является документом Office Open XML.").arg(QDir::toNativeSeparators(path)));
    }
    return pkg;
}

void Package::write(const QString &path) const
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) {
        throw OfficeError(QStringLiteral("Не удалось создать файл \"%1\".").arg(QDir::toNativeSeparators(path)));
    }
    // Removing the content-types name and then prepending it puts it first exactly once; the other
    // parts keep their order.
    QStringList names = order;
    names.removeAll(ContentTypes);
    names.prepend(ContentTypes);
    for (const QString &name : std::as_const(names)) {
        // read, setPart and removePart change `order` and `parts` together, so each name listed
        // here has bytes.
        const QByteArray &bytes = parts.find(name).value();
        QuaZipNewInfo info(name);
        info.dateTime = QDateTime::currentDateTime();
        QuaZipFile f(&zip);
        // Pictures are compressed already.
        const bool stored =
            name.endsWith(QLatin1String(".png")) || name.endsWith(QLatin1String(".jpeg")) || name.endsWith(QLatin1String(".jpg"));
        // Pictures are stored at level 0. A part above 1 MiB (1 << 20 bytes) uses level 1, the
        // fastest deflate level, and every other part uses zlib's default. A 2 MiB sheet XML is
        // therefore deflated at level 1.
        const int level = stored ? 0 : (bytes.size() > (1 << 20) ? 1 : Z_DEFAULT_COMPRESSION);
        // A short write fails just like a failed open.
        if (!f.open(QIODevice::WriteOnly, info, nullptr, 0, stored ? 0 : Z_DEFLATED, level) || f.write(bytes) != bytes.size()) {
            throw OfficeError(
                QStringLiteral("Не удалось записать файл \"%1\": %2").arg(QDir::toNativeSeparators(path), f.errorString()));
        }
        f.close();
        // Errors from finishing an entry show up only after close().
        if (f.getZipError() != 0) {
            throw OfficeError(QStringLiteral("Не удалось записать файл \"%1\".").arg(QDir::toNativeSeparators(path)));
        }
    }
    // The zip's central directory is written on close, so a full disk may surface only here.
    zip.close();
    if (zip.getZipError() != 0) {
        throw OfficeError(
            QStringLiteral("Не удалось записать файл \"%1\" (диск заполнен?).").arg(QDir::toNativeSeparators(path)));
    }
}

void Package::setPart(const QString &name, const QByteArray &bytes)
{
    // Only a new name joins `order`, so replacing a part keeps its place.
    if (!parts.contains(name)) { order << name; }
    parts.insert(name, bytes);
}

void Package::removePart(const QString &name, const QString &ownerPart)
{
    // An unknown name leaves the .rels and the content types untouched.
    if (!parts.remove(name)) { return; }
    order.removeAll(name);
    const QString relsName = relsPartOf(ownerPart);
    QString rels = QString::fromUtf8(part(relsName));
    // The relationship is matched by file name alone, with any folder prefix and an optional
    // leading slash. Removing "xl/calcChain.xml" owned by "xl/workbook.xml" removes a self-closing
    // Relationship whose Target is "calcChain.xml" or "/xl/calcChain.xml".
    const QString target = name.mid(ownerPart.lastIndexOf(QLatin1Char('/')) + 1);
    const QRegularExpression rel(QStringLiteral("<Relationship\\b[^>]*\\bTarget=\"/?(?:[^\"]*/)?%1\"[^>]*/>")
                                     .arg(QRegularExpression::escape(QFileInfo(target).fileName())));
    rels.remove(rel);
    setPart(relsName, rels.toUtf8());
    QString ct = QString::fromUtf8(part(ContentTypes));
    // The Override entry is found by its absolute name, "/" plus the part name. Default entries,
    // which are keyed by extension, stay.
    ct.remove(
        QRegularExpression(QStringLiteral("<Override\\b[^>]*\\bPartName=\"/%1\"[^>]*/>").arg(QRegularExpression::escape(name))));
    setPart(ContentTypes, ct.toUtf8());
}

QString relsPartOf(const QString &partName)
{
    // For a name without '/', slash is -1: "workbook.xml" gives "_rels/workbook.xml.rels", and an
    // empty name gives "_rels/.rels", the package's own relationships.
    const int slash = partName.lastIndexOf(QLatin1Char('/'));
    return partName.left(slash + 1) + QStringLiteral("_rels/") + partName.mid(slash + 1) + QStringLiteral(".rels");
}

QString resolvePartName(const QString &partName, const QString &target)
{
    // A leading '/' means the target is relative to the package root.
    if (target.startsWith(QLatin1Char('/'))) { return target.mid(1); }
    const int slash = partName.lastIndexOf(QLatin1Char('/'));
    // A relative target is joined to the owner's folder. Then '.' and empty segments are dropped
    // and '..' removes one segment: ("xl/worksheets/sheet1.xml", "../drawings/d1.xml") gives
    // "xl/drawings/d1.xml". A '..' above the root is ignored.
    QString joined = partName.left(slash + 1) + target;
    QStringList out;
    for (const QString &seg : joined.split(QLatin1Char('/'))) {
        if (seg == QLatin1String("..")) {
            if (!out.isEmpty()) { out.removeLast(); }
        } else if (seg != QLatin1String(".") && !seg.isEmpty()) {
            out << seg;
        }
    }
    return out.join(QLatin1Char('/'));
}

QString Package::mainPart() const
{
    QXmlStreamReader xml(part(QStringLiteral("_rels/.rels")));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")
            && xml.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument"))) {
            // The first relationship whose Type ends in "/officeDocument" is resolved against the
            // root, since its owner name is empty. The result is empty when there is no such
            // relationship or no rels part.
            return resolvePartName(QString(), xml.attributes().value(QLatin1String("Target")).toString());
        }
    }
    return QString();
}

QHash<QString, QString> Package::relationships(const QString &partName) const
{
    QHash<QString, QString> out;
    QXmlStreamReader xml(part(relsPartOf(partName)));
    while (!xml.atEnd()) {
        xml.readNext();
        // External targets point outside the package and are skipped. A part with no .rels gives
        // an empty hash, and a repeated Id keeps its last target.
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")
            && xml.attributes().value(QLatin1String("TargetMode")) != QLatin1String("External")) {
            out.insert(xml.attributes().value(QLatin1String("Id")).toString(),
                       resolvePartName(partName, xml.attributes().value(QLatin1String("Target")).toString()));
        }
    }
    return out;
}

QString Package::addRelationship(const QString &partName, const QString &type, const QString &target)
{
    const QString relsName = relsPartOf(partName);
    QByteArray rels = part(relsName);
    // With no .rels yet, the method starts from an empty Relationships root.
    if (rels.isEmpty()) {
        rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"></Relationships>";
    }
    QSet<QString> ids;
    QXmlStreamReader xml(rels);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            ids.insert(xml.attributes().value(QLatin1String("Id")).toString());
        }
    }
    // Numbering starts at the count of existing ids plus one and skips any that are taken: with
    // rId1 to rId3 present, the new id is "rIdBr4".
    int n = ids.size() + 1;
    while (ids.contains(QStringLiteral("rIdBr%1").arg(n))) { ++n; }
    const QString id = QStringLiteral("rIdBr%1").arg(n);
    QByteArray rel =
        "<Relationship Id=\"" + id.toUtf8() + "\" Type=\"" + xmlEscaped(type) + "\" Target=\"" + xmlEscaped(target) + "\"/>";
    const int end = rels.lastIndexOf("</Relationships>");
    if (end < 0) {
        // <Relationships .../> with nothing inside.
        const int close = rels.lastIndexOf("/>");
        // A self-closed root is opened up: "/>" becomes ">", followed by the new element and
        // "</Relationships>".
        rels = rels.left(close) + ">" + rel + "</Relationships>";
    } else {
        // The new element goes just before the closing tag, after the existing ones.
        rels.insert(end, rel);
    }
    setPart(relsName, rels);
    return id;
}

void Package::addDefaultContentType(const QString &extension, const QString &contentType)
{
    QByteArray ct = part(ContentTypes);
    // Compared without case, so "PNG" already counts as "png" and then nothing changes.
    const QRegularExpression already(QStringLiteral("<Default[^>]*Extension=\"%1\"").arg(QRegularExpression::escape(extension)),
                                     QRegularExpression::CaseInsensitiveOption);
    if (already.match(QString::fromUtf8(ct)).hasMatch()) { return; }
    const int end = ct.lastIndexOf("</Types>");
    // Without a closing </Types> tag, nothing is added.
    if (end < 0) { return; }
    ct.insert(end, "<Default Extension=\"" + xmlEscaped(extension) + "\" ContentType=\"" + xmlEscaped(contentType) + "\"/>");
    setPart(ContentTypes, ct);
}

void Package::replaceContentType(const QString &from, const QString &to)
{
    QByteArray ct = part(ContentTypes);
    // Only whole values in double quotes match, so a type that merely begins another type stays.
    // Every occurrence is replaced.
    const QByteArray f = "\"" + from.toUtf8() + "\"";
    if (ct.contains(f)) { setPart(ContentTypes, ct.replace(f, "\"" + to.toUtf8() + "\"")); }
}

void appendEscaped(QByteArray &out, const QString &text)
{
    const QByteArray u = text.toUtf8();
    // Works on UTF-8 bytes, so every byte of a multi-byte character is 0x80 or above and passes
    // through unchanged. & < > " become entities, tab, LF and CR stay, and other bytes below 0x20
    // are dropped: "a\x01<b" gives "a&lt;b". Apostrophes are not escaped, and the attributes built
    // in this file use double quotes.
    for (char ch : u) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
        case '\n':
        case '\r':
            out += ch;
            break;
        default:
            if (c >= 0x20) { out += ch; }
        }
    }
}

QByteArray xmlEscaped(const QString &text)
{
    QByteArray out;
    // Room for the text and a few entities. Escaped or multi-byte output can still grow past it.
    out.reserve(text.size() + 8);
    appendEscaped(out, text);
    return out;
}

}   // namespace Office
