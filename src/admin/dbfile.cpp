/*
 * Creates and opens database files of this machine through the embedded engine, always as SYSDBA
 * with the built-in password. createNew builds a database under a per-process temporary name and
 * can prepare it for a bulk load by turning off forced writes and the indexes that back no
 * constraint. It then runs the caller's fill, switches both back on, and only then renames the
 * file into place. The temporary name embeds the process id, which is how removeLeftovers tells
 * files of dead runs from files of running ones. setForcedWrites uses the Firebird OO API directly
 * and passes the flag in the attach parameters.
 */
#include "dbfile.h"

#include "tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <firebird/Interface.h>

namespace DbFile {

ConnectionSettings settingsFor(const QString &path)
{
    ConnectionSettings s;
    // The path is always made absolute, so the engine gets the same name whatever the current
    // directory is.
    s.database = QFileInfo(path).absoluteFilePath();
    s.user = QStringLiteral("SYSDBA");
    s.password = TDM::defaultDbPassword();
    return s;
}

void setForcedWrites(const QString &path, bool on)
{
    using namespace Firebird;
    // The flag travels in the DPB as isc_dpb_force_write, so attaching and detaching at once is
    // enough to change it.
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IXpbBuilder *dpb = nullptr;
    IProvider *prov = nullptr;
    // The builder and provider pointers start null, so the catch releases only what was obtained
    // before the failure; the status wrapper is disposed on both paths.
    try {
        dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertInt(&st, isc_dpb_force_write, on ? 1 : 0);
        prov = master->getDispatcher();
        // The path is encoded with Qt's file-name encoding, as the byte string the engine opens.
        const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
        IAttachment *att = prov->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        att->detach(&st);
    } catch (const FbException &e) {
        // The message is read from the status before that status is disposed.
        const QString msg = firebirdMessage(e.getStatus());
        if (prov) { prov->release(); }
        if (dpb) { dpb->dispose(); }
        st.dispose();
        throw DbError(msg);
    }
    prov->release();
    dpb->dispose();
    st.dispose();
}

namespace {

// The indexes that back no constraint (primary, unique or foreign keys):
// those the server lets switch off.
QStringList plainIndexes(Connection &db)
{
    Transaction tr(&db, QStringLiteral("AdminTr"), Isolation::Snapshot);
    // User indexes that are active and not named in any RDB$RELATION_CONSTRAINTS row, trimmed of
    // the padding of the CHAR name column and sorted by name.
    Statement st(
        &db, &tr,
        QStringLiteral("select trim(i.RDB$INDEX_NAME) from RDB$INDICES i "
                       "where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0 and coalesce(i.RDB$INDEX_INACTIVE, 0) = 0 "
                       "and not exists(select 1 from RDB$RELATION_CONSTRAINTS c where c.RDB$INDEX_NAME = i.RDB$INDEX_NAME) "
                       "order by 1"));
    QStringList names;
    st.openCursor();
    while (st.fetch()) { names << st.value(0).toString(); }
    st.closeCursor();
    tr.commit();
    return names;
}

void setIndexesActive(Connection &db, const QStringList &names, bool active)
{
    // All switches run in one transaction and are committed together at the end; an error on any
    // name throws before the commit.
    Transaction tr(&db, QStringLiteral("AdminTr"), Isolation::Snapshot);
    for (const QString &name : names) {
        // Names read from the server's own tables, quoted as identifiers.
        Statement st(
            &db, &tr,
            QStringLiteral("alter index \"%1\" %2").arg(name, active ? QStringLiteral("active") : QStringLiteral("inactive")));
        st.execute();
    }
    tr.commit();
}

// The temporary databases of earlier runs for the same name whose process is
// gone: killed before it could remove its file, it left it behind.
void removeLeftoversOf(const QFileInfo &target)
{
    // Matches the pattern temporaryName builds; for base.fdb the files look like
    // ".base.fdb.<pid>.part".
    const QString prefix = QLatin1Char('.') + target.fileName() + QLatin1Char('.');
    const QString suffix = QStringLiteral(".part");
    const QDir dir = target.absoluteDir();
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix) || !name.endsWith(suffix)) { continue; }
        bool ok = false;
        // The text between prefix and suffix must be a positive integer; ".base.fdb.4711.part"
        // gives 4711. This process's own pid is skipped.
        const int pid = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()).toInt(&ok);
        if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid()) { continue; }
        // Still running, or someone else's process: not ours to judge.
        if (::kill(pid, 0) == 0 || errno != ESRCH) { continue; }
        // Reached only when kill reports ESRCH, meaning no such process exists.
        QFile::remove(dir.filePath(name));
    }
}

}   // namespace

void createNew(const QString &path, const std::function<void(Connection &)> &fill, bool bulkLoad, bool keepIndexes)
{
    const QFileInfo target(path);
    // An existing path and a missing folder are both refused before anything is written.
    if (target.exists()) { throw DbError(QStringLiteral("Файл %1 уже существует.").arg(path)); }
    if (!target.absoluteDir().exists()) { throw DbError(QStringLiteral("Нет папки %1.").arg(target.absolutePath())); }
    removeLeftoversOf(target);
    const QString temp = temporaryName(path);
    QFile::remove(temp);
    try {
        Connection db;
        TDM::createDatabase(&db, settingsFor(temp));
        QStringList switchedOff;
        // Forced writes are changed through a separate attachment, so the connection is closed
        // around that change and reopened afterwards.
        if (bulkLoad) {
            db.close();
            setForcedWrites(temp, false);
            db.open(settingsFor(temp));
            if (!keepIndexes) {
                // The list is kept so that exactly these indexes, and no others, are reactivated
                // after `fill`.
                switchedOff = plainIndexes(db);
                setIndexesActive(db, switchedOff, false);
            }
        }
        fill(db);
        // Built again in one pass over the loaded rows, which also counts them.
        if (!switchedOff.isEmpty()) { setIndexesActive(db, switchedOff, true); }
        // Closed before forced writes go back on, again through a separate attachment.
        db.close();
        if (bulkLoad) { setForcedWrites(temp, true); }
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    // The target is checked again because a file of that name may have appeared while `fill` ran;
    // QFile::rename does not overwrite an existing file either.
    if (QFileInfo::exists(target.absoluteFilePath()) || !QFile::rename(temp, target.absoluteFilePath())) {
        QFile::remove(temp);
        throw DbError(QStringLiteral("Не удалось сохранить базу данных под именем %1.").arg(path));
    }
}

// The pid keeps names of concurrent runs apart, and removeLeftoversOf reads it back.
QString temporaryName(const QString &path)
{
    const QFileInfo target(path);
    return target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(QCoreApplication::applicationPid()));
}

void removeLeftovers(const QString &path) { removeLeftoversOf(QFileInfo(path)); }

void openExisting(Connection &db, const QString &path)
{
    // Checked first, so a missing file gives this message rather than an engine error.
    if (!QFileInfo(path).isFile()) { throw DbError(QStringLiteral("Нет файла базы данных %1.").arg(path)); }
    db.open(settingsFor(path));
}

}   // namespace DbFile
