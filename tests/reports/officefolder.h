#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A program folder for the office tests: the shipped templates in "Шаблоны",
// an empty "Temps", and an opener that records what it is given instead of
// starting a program. With BRANTEL_SHOTS_DIR set, the files produced are
// copied there at the end, to be looked at.
class OfficeFolder
{
public:
    // In a temporary folder of its own, or in the given program folder.
    explicit OfficeFolder(const QString &programDir = QString());
    ~OfficeFolder();
    QString dir() const { return m_path; }
    QString templ(const QString &name) const;
    QStringList temps() const;   // files in Temps (hidden ones too)
    QStringList opened;          // files handed to the opener
    QString missingProgram;      // what the opener reports as missing

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Runs python3 with a script of tests/reports and its arguments; the script's
// standard output. Fails the test when it exits with an error.
QByteArray runPython(const QStringList &args);
// The produced file as the independent reader sees it (readback.py).
QJsonObject readBack(const QString &path);
// A cell of the first sheet of a read-back workbook.
QJsonObject cellOf(const QJsonObject &book, const QString &address);
