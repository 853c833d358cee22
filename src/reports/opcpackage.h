#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// An Office Open XML package held in memory: its parts by name, in the order
// the zip file listed them.
namespace Office {

struct Package
{
    QStringList order;
    QHash<QString, QByteArray> parts;

    // Reads every part of the zip file; throws OfficeError when it cannot be
    // read (`what` names the file in the message: the template's full name).
    static Package read(const QString &path);
    // Writes the parts to a new zip file, "[Content_Types].xml" first.
    // Throws OfficeError.
    void write(const QString &path) const;

    bool has(const QString &name) const { return parts.contains(name); }
    QByteArray part(const QString &name) const { return parts.value(name); }
    void setPart(const QString &name, const QByteArray &bytes);
    // Drops a part with its relationship from `ownerPart` and its content type.
    void removePart(const QString &name, const QString &ownerPart);

    // The target of the main document relationship of type ending in
    // `typeSuffix` in _rels/.rels ("officeDocument"), as a part name.
    QString mainPart() const;
    // The relationships of a part: id -> target part name (resolved against
    // the part's folder).
    QHash<QString, QString> relationships(const QString &partName) const;
    // Adds a relationship to a part's .rels (made when missing); returns its id.
    QString addRelationship(const QString &partName, const QString &type, const QString &target);
    // Makes sure the content types name `extension` with `contentType`.
    void addDefaultContentType(const QString &extension, const QString &contentType);
    // Replaces one content type by another wherever it occurs (a template
    // saved as .xltx or .dotx becomes an ordinary workbook or document).
    void replaceContentType(const QString &from, const QString &to);
};

// "xl/worksheets/sheet1.xml" -> "xl/worksheets/_rels/sheet1.xml.rels".
QString relsPartOf(const QString &partName);
// Resolves a relationship target against the folder of `partName`.
QString resolvePartName(const QString &partName, const QString &target);
// Escapes text for XML element content or attribute values; drops the
// characters XML cannot hold.
void appendEscaped(QByteArray &out, const QString &text);
QByteArray xmlEscaped(const QString &text);

}   // namespace Office
