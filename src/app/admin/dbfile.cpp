/*
 * Builds embedded-engine connection settings for a database file, creates new database files, and
 * opens existing ones. A new file is built and filled under a temporary name, and renamed into
 * place only after the fill has finished. Both createNew and openExisting go through settingsFor,
 * so every connection uses an absolute path.
 */
#include "dbfile.h"

#include "tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DbFile {

ConnectionSettings settingsFor(const QString &path)
{
    ConnectionSettings s;
    // A relative path is resolved against the current working directory; for example "db/a.fdb"
    // run from /home/x becomes /home/x/db/a.fdb.
    s.database = QFileInfo(path).absoluteFilePath();
    s.user = QStringLiteral("SYSDBA");
    s.password = TDM::defaultDbPassword();
    return s;
}

void createNew(const QString &path, const std::function<void(Connection &)> &fill)
{
    const QFileInfo target(path);
    if (target.exists()) { throw DbError(QStringLiteral("Файл %1 уже существует.").arg(path)); }
    if (!target.absoluteDir().exists()) { throw DbError(QStringLiteral("Нет папки %1.").arg(target.absolutePath())); }
    // The temporary file is hidden beside the target, and the process id keeps two concurrent runs
    // apart; for example, target /data/a.fdb with pid 4321 gives /data/.a.fdb.4321.part.
    const QString temp = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(QCoreApplication::applicationPid()));
    // Clears a leftover file of the same name before the engine is asked to create it.
    QFile::remove(temp);
    try {
        Connection db;
        TDM::createDatabase(&db, settingsFor(temp));
        fill(db);
        // The connection is closed before the rename, so the file is no longer attached when it is
        // moved.
        db.close();
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    // The target is checked again because it may have appeared while filling. QFile::rename does
    // not overwrite an existing destination either way.
    if (QFileInfo::exists(target.absoluteFilePath()) || !QFile::rename(temp, target.absoluteFilePath())) {
        QFile::remove(temp);
        throw DbError(QStringLiteral("Не удалось сохранить базу данных под именем %1.").arg(path));
    }
}

void openExisting(Connection &db, const QString &path)
{
    if (!QFileInfo(path).isFile()) { throw DbError(QStringLiteral("Нет файла базы данных %1.").arg(path)); }
    db.open(settingsFor(path));
}

} // namespace DbFile
