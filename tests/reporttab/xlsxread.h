#pragma once

// A produced workbook read back by an independent reader (python3-openpyxl):
// the sheet names and, on the first sheet, values, merged ranges, borders
// ("thin"/"medium" of the left, top, bottom and right edge) and fonts.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

struct XlsxRead
{
    QStringList sheets;
    QJsonObject cells, borders, fonts;
    QStringList merged;
    QString error;

    static XlsxRead of(const QString &path)
    {
        XlsxRead r;
        QProcess p;
        p.start(QStringLiteral(BRANTEL_PYTHON), {QStringLiteral(BRANTEL_SOURCE_DIR "/tests/reporttab/xlsx_dump.py"), path});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            r.error = QString::fromUtf8(p.readAllStandardError());
            return r;
        }
        const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        for (const auto &v : o.value(QStringLiteral("sheets")).toArray()) { r.sheets << v.toString(); }
        for (const auto &v : o.value(QStringLiteral("merged")).toArray()) { r.merged << v.toString(); }
        r.cells = o.value(QStringLiteral("cells")).toObject();
        r.borders = o.value(QStringLiteral("borders")).toObject();
        r.fonts = o.value(QStringLiteral("fonts")).toObject();
        return r;
    }
    // A cell's value as text ("1300" for the number 1300).
    QString text(const QString &ref) const
    {
        const QJsonValue v = cells.value(ref);
        if (v.isDouble()) { return QString::number(v.toDouble(), 'g', 15); }
        return v.toString();
    }
    bool isNumber(const QString &ref) const { return cells.value(ref).isDouble(); }
    // "thin,thin,medium,thin": left, top, bottom, right.
    QString border(const QString &ref) const
    {
        QStringList s;
        for (const auto &v : borders.value(ref).toArray()) { s << v.toString(); }
        return s.join(QLatin1Char(','));
    }
    bool bold(const QString &ref) const { return fonts.value(ref).toObject().value(QStringLiteral("bold")).toBool(); }
    QString color(const QString &ref) const { return fonts.value(ref).toObject().value(QStringLiteral("color")).toString(); }
};
