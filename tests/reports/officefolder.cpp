#include "officefolder.h"

#include "office.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

OfficeFolder::OfficeFolder(const QString &programDir) : m_path((programDir.isEmpty() ? m_dir.path() : programDir))
{
    if (!m_path.endsWith(QLatin1Char('/'))) { m_path += QLatin1Char('/'); }
    QDir(m_path).mkpath(QStringLiteral("Шаблоны"));
    QDir(m_path).mkpath(QStringLiteral("Temps"));
    const QDir src(QStringLiteral(BRANTEL_SOURCE_DIR "/templates"));
    for (const QString &f : src.entryList(QDir::Files)) {
        QFile::copy(src.filePath(f), templ(f));
        QFile(templ(f)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    Office::setOpener({[this](const QString &) { return missingProgram; },
                       [this](const QString &path) {
                           opened << path;
                           return true;
                       }});
}

OfficeFolder::~OfficeFolder()
{
    Office::setOpener({});
    // With BRANTEL_SHOTS_DIR set the produced files are kept there to be looked at.
    const QString keep = qEnvironmentVariable("BRANTEL_SHOTS_DIR");
    if (keep.isEmpty()) { return; }
    QDir().mkpath(keep);
    const QDir temps(dir() + QStringLiteral("Temps"));
    for (const QString &f : temps.entryList(QDir::Files)) {
        QFile::remove(QDir(keep).filePath(f));
        QFile::copy(temps.filePath(f), QDir(keep).filePath(f));
    }
}

QString OfficeFolder::templ(const QString &name) const { return Office::templatePath(dir(), name); }

QStringList OfficeFolder::temps() const
{
    return QDir(dir() + QStringLiteral("Temps")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray runPython(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(BRANTEL_PYTHON), args);
    const bool finished = p.waitForFinished(120000);
    const QByteArray err = p.readAllStandardError();
    EXPECT_TRUE(finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        << "python3 " << args.join(QLatin1Char(' ')).toStdString() << ": " << err.toStdString();
    return p.readAllStandardOutput();
}

QJsonObject readBack(const QString &path)
{
    const QByteArray out = runPython({QStringLiteral(BRANTEL_SOURCE_DIR "/tests/reports/readback.py"), path});
    return QJsonDocument::fromJson(out).object();
}

QJsonObject cellOf(const QJsonObject &book, const QString &address)
{
    return book.value(QLatin1String("first")).toObject().value(QLatin1String("cells")).toObject().value(address).toObject();
}
