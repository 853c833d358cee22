/*
 * Backs up and restores databases by running the engine's gbak tool as a child process. It feeds
 * gbak the password on standard input and turns any failure into a DbError that carries gbak's own
 * output. A backup and a local restore both first clear leftovers of killed runs, then write to a
 * DbFile temporary name beside the target. The temporary file is moved into place with rename(2)
 * only after the work and its checks have passed, and is deleted on any exception. A local restore
 * refuses an existing file unless replace is given, and also refuses one that has other
 * attachments; it opens the restored copy and reads DB_VER before the rename. A server restore
 * writes straight to the final name and drops the database again if that check fails.
 */
#include "dbbackup.h"

#include "dbfile.h"
#include "fbclient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <sys/stat.h>

namespace DbBackup {

namespace {

// Paths shown in messages use the platform's separators.
QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// A database as gbak and the client library name it: a file by its absolute path.
QString databaseName(const QString &database)
{
    // A host:path name is passed as given, while a local name is made absolute against the current
    // directory before gbak or the client library sees it.
    return isServerDatabase(database) ? database : QFileInfo(database).absoluteFilePath();
}

// Runs gbak with `args` (after the user and the password source); the
// password is the first line of its standard input. Throws with gbak's own
// words when it fails.
void runGbak(const QStringList &args, const QString &password, const QString &what)
{
    // Checked before starting, so a missing tool gives a message naming the package rather than a
    // start failure.
    const QString program = gbakProgram();
    if (!QFileInfo(program).isExecutable()) {
        throw DbError(
            QStringLiteral("Не найдена программа %1 (пакет firebird3.0-utils): %2 невозможно.").arg(native(program), what));
    }
    QProcess gbak;
    // Merged channels put whatever gbak prints on either stream into the one buffer read after it
    // ends.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    // The fixed options come first: SYSDBA as user, and -fetch_password stdin so the password is
    // read from the pipe; the caller's `args` follow them.
    gbak.start(program, QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-fetch_password"),
                                    QStringLiteral("stdin")}
                            + args);
    // The 30-second limit applies only to starting; the run itself is waited for without a limit
    // below.
    if (!gbak.waitForStarted(30000)) {
        throw DbError(QStringLiteral("Не удалось запустить %1: %2.").arg(native(program), gbak.errorString()));
    }
    // The password and a newline are written, then the channel is closed, so gbak reads the first
    // line and then sees end of input.
    gbak.write(password.toUtf8() + '\n');
    gbak.closeWriteChannel();
    gbak.waitForFinished(-1);
    // gbak's whole output, decoded as local 8-bit text and trimmed; it is used only for the error
    // message.
    const QString said = QString::fromLocal8Bit(gbak.readAll()).trimmed();
    // A crash and a non-zero exit code both count as failure. The message is `what` followed by
    // gbak's text on a new line, or followed by just a period when gbak printed nothing.
    if (gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0) {
        throw DbError(
            QStringLiteral("%1 не удалось%2").arg(what, said.isEmpty() ? QStringLiteral(".") : QStringLiteral(":\n") + said));
    }
}

// The schema version of a restored database; throws when it does not open
// or is not a database of the program.
QString checkRestored(const QString &database, const QString &password)
{
    // Default settings except database and password. A failure to open throws the engine's own
    // DbError, because it happens outside the try below.
    Connection db;
    ConnectionSettings s;
    s.database = database;
    s.password = password;
    db.open(s);
    QString version;
    try {
        Transaction tr(&db, QStringLiteral("CheckTr"), Isolation::ReadCommittedReadOnly);
        Statement st(&db, &tr, QStringLiteral("select \"VALUE\" from SYSTEM_PARAMS where NAME = 'DB_VER'"));
        st.openCursor();
        // With no row, `version` stays empty, and the numeric test below then fails.
        if (st.fetch()) { version = st.value(0).toString().trimmed(); }
        st.closeCursor();
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("В восстановленной базе не прочитать версию схемы (DB_VER): это не база программы.\n%1")
                          .arg(e.message()));
    }
    // DB_VER must parse as an integer: "12" passes, while "" or "x" throws.
    bool numeric = false;
    version.toInt(&numeric);
    if (!numeric) { throw DbError(QStringLiteral("В восстановленной базе нет версии схемы (DB_VER): это не база программы.")); }
    return version;
}

// Other attachments to a file of this machine (copies of the program, tools).
qint64 othersAttached(const QString &path, const QString &password)
{
    // This function attaches to the file itself, so its own attachment is excluded through
    // current_connection; attachments with MON$SYSTEM_FLAG set are not counted either.
    Connection db;
    ConnectionSettings s;
    s.database = path;
    s.password = password;
    db.open(s);
    Transaction tr(&db, QStringLiteral("CheckTr"), Isolation::ReadCommittedReadOnly);
    Statement st(&db, &tr,
                 QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> current_connection "
                                "and coalesce(MON$SYSTEM_FLAG, 0) = 0"));
    st.openCursor();
    // count(*) yields one row; 0 is only the fallback when nothing is fetched.
    const qint64 n = st.fetch() ? st.value(0).toLongLong() : 0;
    st.closeCursor();
    return n;
}

// Best-effort removal of a database left behind by a server restore whose check failed; any error
// here is swallowed.
void dropDatabase(const QString &database, const QString &password)
{
    try {
        Connection db;
        ConnectionSettings s;
        s.database = database;
        s.password = password;
        db.open(s);
        db.drop();
    } catch (const DbError &) {
        // Nothing more can be done from here; the caller reports the restore's own failure.
    }
}

// On a server there is no temporary name to rename, so gbak creates the final database directly.
QString restoreOnServer(const QString &in, const QString &database, const QString &password, bool replace)
{
    // Replacing is refused before gbak is run at all.
    if (replace) {
        throw DbError(QStringLiteral("На сервере restore создаёт только новую базу: укажите новое имя файла и затем "
                                     "поменяйте Database= в Kvelar.cfg рабочих мест (--replace здесь не действует)."));
    }
    // gbak refuses a database that exists.
    runGbak({QStringLiteral("-c"), in, database}, password, QStringLiteral("Восстановить базу %1").arg(database));
    // A restored database that fails the check is dropped, and then the check's error is rethrown
    // unchanged.
    try {
        return checkRestored(database, password);
    } catch (const DbError &) {
        dropDatabase(database, password);
        throw;
    }
}

}   // namespace

QString gbakProgram()
{
    // An empty variable counts as unset.
    const QByteArray set = qgetenv("BRANTEL_GBAK");
    if (!set.isEmpty()) { return QFile::decodeName(set); }
    // If gbak is not on PATH, the fixed path is returned even when it does not exist; runGbak then
    // reports it as not found.
    const QString found = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    return found.isEmpty() ? QStringLiteral("/usr/bin/gbak") : found;
}

void backup(const QString &database, const QString &out, const QString &password)
{
    // For a local file, existence is checked here; a server database is left for gbak to find.
    const QString source = databaseName(database);
    if (!isServerDatabase(database) && !QFileInfo(source).isFile()) {
        throw DbError(QStringLiteral("Нет файла базы данных %1.").arg(native(source)));
    }
    const QFileInfo target(out);
    // The folder must already exist, and a directory named `out` is refused.
    if (!target.absoluteDir().exists()) { throw DbError(QStringLiteral("Нет папки %1.").arg(native(target.absolutePath()))); }
    if (target.isDir()) { throw DbError(QStringLiteral("%1 — папка, а не файл.").arg(native(out))); }
    // Temporaries of killed runs for the same name are cleared first, then any stale file under
    // this run's own temporary name.
    DbFile::removeLeftovers(out);
    const QString temp = DbFile::temporaryName(out);
    QFile::remove(temp);
    try {
        // -g: no garbage collection on the way, so that the backup does not
        // compete with the users working meanwhile.
        runGbak({QStringLiteral("-b"), QStringLiteral("-g"), source, temp}, password,
                QStringLiteral("Сделать резервную копию базы %1").arg(source));
        // A zero-size result counts as failure even when gbak exited with 0. After this check the
        // file is made owner-only (0600) before it gets its final name.
        if (QFileInfo(temp).size() == 0) { throw DbError(QStringLiteral("Резервная копия пуста.")); }
        ::chmod(QFile::encodeName(temp).constData(), 0600);
        // rename(2) puts the new file in the place of an older one at once.
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
            throw DbError(QStringLiteral("Не удалось сохранить резервную копию под именем %1.").arg(native(out)));
        }
    } catch (...) {
        // Any exception, including DbError from runGbak, removes the temporary file and is passed
        // on; an older `out` is untouched because the rename never happened.
        QFile::remove(temp);
        throw;
    }
}

QString restore(const QString &in, const QString &database, const QString &password, bool replace)
{
    // The backup must be an existing file, and gbak gets its absolute path.
    if (!QFileInfo(in).isFile()) { throw DbError(QStringLiteral("Нет файла резервной копии %1.").arg(native(in))); }
    const QString backupFile = QFileInfo(in).absoluteFilePath();
    if (isServerDatabase(database)) { return restoreOnServer(backupFile, database, password, replace); }

    const QFileInfo target(database);
    if (!target.absoluteDir().exists()) { throw DbError(QStringLiteral("Нет папки %1.").arg(native(target.absolutePath()))); }
    // An existing target needs `replace` and no other attachments; a target that does not exist
    // skips both checks.
    if (target.exists()) {
        if (!replace) {
            throw DbError(QStringLiteral("Файл %1 уже существует; restore не заменяет базу данных без --replace.")
                              .arg(native(target.absoluteFilePath())));
        }
        // Counts other attachments by connecting to the file; for example, two open workplaces
        // give a refusal that reports 2 connections.
        const qint64 others = othersAttached(target.absoluteFilePath(), password);
        if (others > 0) {
            throw DbError(QStringLiteral("С базой %1 сейчас работают (подключений: %2): закройте программу на всех рабочих "
                                         "местах и повторите.")
                              .arg(native(target.absoluteFilePath()))
                              .arg(others));
        }
    }
    DbFile::removeLeftovers(database);
    const QString temp = DbFile::temporaryName(database);
    QFile::remove(temp);
    QString version;
    try {
        runGbak({QStringLiteral("-c"), backupFile, temp}, password,
                QStringLiteral("Восстановить базу из %1").arg(native(backupFile)));
        // The temporary copy is opened and checked before it replaces anything, so a failing check
        // leaves the existing database as it was.
        version = checkRestored(temp, password);
        ::chmod(QFile::encodeName(temp).constData(), 0600);
        // rename(2) swaps the checked copy in for an existing database file in one step.
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
            throw DbError(QStringLiteral("Не удалось сохранить базу под именем %1.").arg(native(database)));
        }
    } catch (...) {
        // On any failure the temporary copy is removed; the database at the target name is
        // untouched.
        QFile::remove(temp);
        throw;
    }
    return version;
}

}   // namespace DbBackup
