/*
 * Shared plumbing for finished documents: paths to templates and to the Temps folder, a
 * program-wide opener that checks for and launches a program for .xlsx and .docx files, and
 * writeNewFile, which gives a finished file its final name. The opener lives in a function-local
 * static built from desktopOpener on first use. setOpener overwrites that static and fills any
 * empty member from the desktop version. writeNewFile clears stale temporary files, lets the
 * caller fill a hidden temporary file, then claims a free final name with a hard link, or with a
 * rename where links fail, so an existing file is never replaced.
 */
#include "office.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Office {

namespace {

QString joined(const QString &dir, const QString &name)
{
    // An empty folder becomes ".", and a separator is added only when neither '/' nor '\\' ends
    // the folder: ("C:\\prog\\", "Temps") gives "C:\\prog\\Temps", and ("", "x") gives "./x".
    QString d = dir;
    if (d.isEmpty()) { d = QStringLiteral("."); }
    if (!d.endsWith(QLatin1Char('/')) && !d.endsWith(QLatin1Char('\\'))) { d += QLatin1Char('/'); }
    return d + name;
}

// Only the two suffixes the documents use are mapped. Any other suffix gives empty text, which
// makes desktopMissing skip the xdg-mime query.
QString mimeOf(const QString &suffix)
{
    if (suffix == QLatin1String("xlsx")) {
        return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    }
    if (suffix == QLatin1String("docx")) {
        return QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    }
    return QString();
}

QString kindOf(const QString &suffix)
{
    // Fragments that complete the Russian sentence built in desktopMissing. An unknown suffix
    // falls back to "файлов .<suffix>".
    if (suffix == QLatin1String("xlsx")) { return QStringLiteral("электронных таблиц (.xlsx), например LibreOffice Calc"); }
    if (suffix == QLatin1String("docx")) { return QStringLiteral("текстовых документов (.docx), например LibreOffice Writer"); }
    return QStringLiteral("файлов .") + suffix;
}

QString officeProgram()
{
    // Searches PATH for libreoffice first, then soffice, and returns the first full path found;
    // empty when neither is there.
    for (const char *exe : {"libreoffice", "soffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(exe));
        if (!found.isEmpty()) { return found; }
    }
    return QString();
}

QString desktopMissing(const QString &suffix)
{
    const QString mime = mimeOf(suffix);
    // A default handler reported by xdg-mime within 5 seconds, with exit code 0 and non-blank
    // output, counts as a program. A timeout, a failure or a blank answer falls through to the
    // LibreOffice check instead of failing.
    if (!mime.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime});
        if (p.waitForFinished(5000) && p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty()) { return QString(); }
    }
    if (!officeProgram().isEmpty()) { return QString(); }
    return QStringLiteral("Не установлена программа для открытия %1").arg(kindOf(suffix));
}

// The desktop's open action; without one (no xdg-open), LibreOffice itself.
bool desktopOpen(const QString &path)
{
    // QDesktopServices is tried only when xdg-open exists. When that call returns false, the file
    // goes to LibreOffice as a detached process, which outlives this one.
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()
        && QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        return true;
    }
    const QString office = officeProgram();
    return !office.isEmpty() && QProcess::startDetached(office, {path});
}

Opener &current()
{
    // Built once, on the first call, and shared by opener() and setOpener().
    static Opener o = desktopOpener();
    return o;
}

// A title as a file name: no separators, no characters other systems refuse.
QString fileSafe(const QString &title)
{
    QString s = title.trimmed();
    for (QChar &c : s) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) { c = QLatin1Char('_'); }
    }
    if (s.isEmpty() || s.startsWith(QLatin1Char('.'))) { s.prepend(QStringLiteral("Документ")); }
    return s.left(150);
}

}   // namespace

QString templatePath(const QString &programDir, const QString &fileName)
{
    // For example, "/opt/app" and "Бейдж.docx" give "/opt/app/Шаблоны/Бейдж.docx".
    return joined(joined(programDir, QStringLiteral("Шаблоны")), fileName);
}

QString tempsPath(const QString &programDir) { return joined(programDir, QStringLiteral("Temps")); }

Opener desktopOpener() { return Opener{desktopMissing, desktopOpen}; }

void setOpener(const Opener &o)
{
    const Opener d = desktopOpener();
    // Each member is taken on its own, so a test may replace only `open` and keep the desktop's
    // `missingProgram`.
    current() = Opener{o.missingProgram ? o.missingProgram : d.missingProgram, o.open ? o.open : d.open};
}

const Opener &opener() { return current(); }

QString writeNewFile(const QString &folder, const QString &title, const QString &suffix,
                     const std::function<void(const QString &tempPath)> &write)
{
    QDir dir(folder);
    // mkpath creates missing parent folders too. When it fails, the error is thrown before
    // anything is written.
    if (!dir.exists() && !QDir().mkpath(folder)) {
        throw OfficeError(QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(folder)));
    }
    // What a run that was killed while writing left behind goes first.
    for (const QFileInfo &left : dir.entryInfoList({QStringLiteral(".brantel-*.part")}, QDir::Files | QDir::Hidden)) {
        // Only .part files older than an hour (3600 s) are removed, so a temporary file that
        // another running instance is still filling is left alone.
        if (left.lastModified().secsTo(QDateTime::currentDateTime()) > 3600) { QFile::remove(left.absoluteFilePath()); }
    }
    // XXXXXX becomes a unique suffix. The leading dot and the .part ending match the cleanup
    // pattern above.
    QTemporaryFile tmp(dir.absoluteFilePath(QStringLiteral(".brantel-XXXXXX.part")));
    if (!tmp.open()) {
        throw OfficeError(QStringLiteral("Не удалось создать файл в папке %1: %2")
                              .arg(QDir::toNativeSeparators(dir.absolutePath()), tmp.errorString()));
    }
    // Closed so that `write` can open the path itself. The QTemporaryFile object still owns the
    // name and deletes it on scope exit while autoRemove is on, which also covers `write`
    // throwing.
    tmp.close();
    write(tmp.fileName());

    // A title "A/B" gives "A_B <yyyy-MM-dd HH-mm-ss>.<suffix>". Later attempts add " (2)", " (3)"
    // and so on, up to 999 names in all.
    const QString base =
        fileSafe(title) + QLatin1Char(' ') + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    // encodeName gives the local 8-bit form that the POSIX link and unlink calls take.
    const QByteArray from = QFile::encodeName(tmp.fileName());
    for (int n = 1; n < 1000; ++n) {
        const QString name = base + (n > 1 ? QStringLiteral(" (%1)").arg(n) : QString()) + QLatin1Char('.') + suffix;
        const QString target = dir.absoluteFilePath(name);
        // A hard link takes the name only if nobody has it; then the
        // temporary name goes.
        if (::link(from.constData(), QFile::encodeName(target).constData()) == 0) {
            ::unlink(from.constData());
            // After the link, the final name alone remains, so autoRemove is switched off and the
            // destructor leaves the file alone.
            tmp.setAutoRemove(false);
            return target;
        }
        // EEXIST means the name is taken, and the loop tries the next number. Any other error is
        // saved before later calls can overwrite errno.
        if (errno != EEXIST) {
            const int err = errno;
            // A file system without hard links: a rename, which QFile does
            // only when the name is free.
            if (!QFile::exists(target) && QFile::rename(tmp.fileName(), target)) {
                tmp.setAutoRemove(false);
                return target;
            }
            // Reached when the rename fails or the name appeared in the meantime. The message
            // carries the error from link, not from rename.
            throw OfficeError(QStringLiteral("Не удалось записать файл %1: %2")
                                  .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(err))));
        }
    }
    // All 999 names for this title and this second are taken.
    throw OfficeError(QStringLiteral("Не удалось подобрать свободное имя файла для \"%1\" в папке %2")
                          .arg(title, QDir::toNativeSeparators(dir.absolutePath())));
}

}   // namespace Office
