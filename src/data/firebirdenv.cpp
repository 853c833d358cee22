/*
 * Prepares the environment for the embedded engine: it finds the engine folder, checks that its
 * required files are real files, and chooses and vets a folder for lock files. prepare runs
 * engineRoot, then lockFolder and checkLockFolder, and writes FIREBIRD and FIREBIRD_LOCK only
 * after both have passed, so a failure leaves the environment as it was. Failures are returned as
 * ready-to-show messages rather than thrown.
 */
#include "firebirdenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace FirebirdEnv {

namespace {

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// Wraps the reason `what` in a message that names the folder with native separators and points the
// user to FIREBIRD_LOCK.
QString lockProblem(const QString &path, const QString &what)
{
    return QStringLiteral("Папка блокировок базы данных %1 не может быть использована: %2. Удалите её (при необходимости "
                          "с помощью администратора) или укажите другую папку в переменной окружения FIREBIRD_LOCK.")
        .arg(native(path), what);
}

// Only the permission bits (07777 drops the file type), as four zero-padded octal digits: a folder
// with mode 0755 gives "0755".
QString octal(mode_t mode) { return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0')); }

// $XDG_RUNTIME_DIR as the standard makes it: the user's own folder, closed to others.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat st
    {
    };
    // An empty or relative value fails the '/' test before any system call; lstat makes a link
    // named in XDG_RUNTIME_DIR fail S_ISDIR.
    return path.startsWith('/') && ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & 077) == 0;
}

}   // namespace

QStringList engineFiles()
{
    return {QStringLiteral("firebird.conf"),          QStringLiteral("plugins.conf"),     QStringLiteral("firebird.msg"),
            QStringLiteral("plugins/libEngine12.so"), QStringLiteral("intl/fbintl.conf"), QStringLiteral("intl/libfbintl.so")};
}

QString engineRoot(const QString &programDir, QString &problem)
{
    const QByteArray set = qgetenv("FIREBIRD");
    // An empty FIREBIRD falls back to programDir/firebird; a set value is decoded with the local
    // file-name encoding.
    const QFileInfo named(set.isEmpty() ? QDir(programDir).filePath(QStringLiteral("firebird")) : QFile::decodeName(set));
    if (!named.isDir()) {
        problem = QStringLiteral("Не найдена папка встроенного сервера базы данных %1.").arg(native(named.absoluteFilePath()));
        return {};
    }
    // Links in the root itself are resolved here, and the loop then refuses any required file that
    // is itself a link.
    const QString root = named.canonicalFilePath();
    for (const QString &name : engineFiles()) {
        const QFileInfo f(root + QLatin1Char('/') + name);
        // Tested before isFile, because isFile follows a link and would accept a link to a file.
        if (f.isSymLink()) {
            problem =
                QStringLiteral("Папка встроенного сервера базы данных %1 неполна: %2 — символическая ссылка, а нужен сам файл.")
                    .arg(native(root), name);
            return {};
        }
        if (!f.isFile()) {
            problem = QStringLiteral("Папка встроенного сервера базы данных %1 неполна: нет файла %2.").arg(native(root), name);
            return {};
        }
    }
    return root;
}

QString lockFolder()
{
    const QByteArray set = qgetenv("FIREBIRD_LOCK");
    // A set FIREBIRD_LOCK is used as is, without the private-folder test; checkLockFolder then
    // treats it as named by the user.
    if (!set.isEmpty()) { return QFile::decodeName(set); }
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime)) { return QFile::decodeName(runtime) + QStringLiteral("/brantel-firebird"); }
    // The uid keeps each user's folder apart in the shared temporary folder: uid 1000 gives
    // brantel-firebird-1000.
    return QDir::temp().filePath(QStringLiteral("brantel-firebird-%1").arg(::getuid()));
}

QString checkLockFolder(const QString &path, bool namedByUser)
{
    const QByteArray name = QFile::encodeName(path);
    // mkdir never follows a link at the name; an existing entry is judged below.
    const bool created = ::mkdir(name.constData(), 0700) == 0;
    // errno is read straight after mkdir; EEXIST means something already has this name, and lstat
    // below decides whether it can be used.
    if (!created && errno != EEXIST) {
        return lockProblem(path, QStringLiteral("не удалось создать папку (%1)").arg(qt_error_string(errno)));
    }
    struct stat st
    {
    };
    // lstat, not stat, so a link at the name is reported as a link and not as its target.
    if (::lstat(name.constData(), &st) != 0) {
        return lockProblem(path, QStringLiteral("не удалось проверить папку (%1)").arg(qt_error_string(errno)));
    }
    if (S_ISLNK(st.st_mode)) { return lockProblem(path, QStringLiteral("это символическая ссылка, а не папка")); }
    if (!S_ISDIR(st.st_mode)) { return lockProblem(path, QStringLiteral("это не папка")); }
    // A root-owned folder passes only when the user named it; a default location must belong to
    // the current user.
    if (st.st_uid != ::getuid() && !(namedByUser && st.st_uid == 0)) {
        return lockProblem(path, QStringLiteral("её владелец — другой пользователь (uid %1)").arg(st.st_uid));
    }
    // A umask wider than 077 takes bits from a folder just made; give them back.
    if (created && (st.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) == 0) { st.st_mode = S_IFDIR | 0700; }
    // Only a folder just made is chmodded; an existing default folder with any other mode, such as
    // 0755, is refused rather than changed.
    if (!namedByUser && (st.st_mode & 07777) != 0700) {
        return lockProblem(path, QStringLiteral("права доступа %1, а должны быть 0700").arg(octal(st.st_mode)));
    }
    return {};
}

bool prepare(const QString &programDir, QString &problem)
{
    // Cleared so that a successful call leaves `problem` empty.
    problem.clear();
    const QString root = engineRoot(programDir, problem);
    if (root.isEmpty()) { return false; }
    const QString lock = lockFolder();
    // Read before the qputenv below: after one successful prepare, FIREBIRD_LOCK is set, so a
    // later call treats the folder as named by the user.
    problem = checkLockFolder(lock, !qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"));
    if (!problem.isEmpty()) { return false; }
    // Reached only after both checks pass, so the engine never sees a root or lock folder that was
    // refused.
    qputenv("FIREBIRD", QFile::encodeName(root));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    return true;
}

}   // namespace FirebirdEnv
