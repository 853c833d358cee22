// The tool's embedded engine: the program folder's own engine wherever the
// folder is copied, and a lock folder no other user can take over.
#include "admintool.h"
#include "localusers.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The built tool; the fixture below also runs copies of it from other folders.
const QString Tool = QStringLiteral(BRANTEL_BIN_DIR "/kvelar-admin");

// Resolves links and '..' in the path. The result is empty if the path does not exist.
QString canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

// The engine modules a running process has mapped.
QStringList mappedEngines(qint64 pid)
{
    // Each line of /proc/<pid>/maps ends with the mapped file's path, which starts at the line's
    // first slash.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList found;
    if (!maps.open(QIODevice::ReadOnly)) { return found; }
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        // Only paths ending in libEngine12.so count. A file mapped in several regions is listed
        // once, in the order first seen.
        if (slash < 0 || !line.endsWith("libEngine12.so")) { continue; }
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        if (!found.contains(path)) { found << path; }
    }
    return found;
}

struct WatchedRun
{
    // Stays -1 when the process fails to start or does not exit normally.
    int exitCode = -1;
    QString err;
    QStringList engines;   // mapped while the tool waited for the password
};

// `passwd` attaches to the database and then asks for the password: the
// engine it loaded is mapped while it waits.
WatchedRun passwdWatched(const QString &program, const QProcessEnvironment &env, const QString &db)
{
    // Reads stderr until the prompt appears, then reads the maps while the tool waits on stdin.
    // Only after that does it answer with the new password twice.
    WatchedRun run;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setReadChannel(QProcess::StandardError);
    p.start(program, {QStringLiteral("passwd"), db, QStringLiteral("boss")});
    if (!p.waitForStarted(30000)) {
        run.err = p.errorString();
        return run;
    }
    QByteArray err;
    // Gathers stderr in case the prompt arrives in pieces. The loop also stops when no output
    // comes for sixty seconds or the process ends.
    while (!err.contains(QStringLiteral("Пароль: ").toUtf8()) && p.waitForReadyRead(60000)) { err += p.readAllStandardError(); }
    run.engines = mappedEngines(p.processId());
    // The same password twice, then end of input.
    p.write("second\nsecond\n");
    p.closeWriteChannel();
    p.waitForFinished(60000);
    run.err = QString::fromUtf8(err + p.readAllStandardError());
    // A crash or kill gives -1 rather than an exit code.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

// A copy of the program folder (the tool and the engine root) elsewhere.
class CopiedProgramFolder : public ::testing::Test
{
protected:
    // Removed with everything in it when the test ends.
    QTemporaryDir dir;
    QString copy;
    QString db;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    void SetUp() override
    {
        // Canonical, so ownEngine matches the resolved paths that /proc maps report.
        copy = canonical(dir.path()) + QStringLiteral("/copy");
        ASSERT_TRUE(QDir().mkpath(copy));
        QProcess cp;
        // cp -a keeps modes and links, placing the tool and the whole engine folder side by side
        // in the copy.
        cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), Tool, QStringLiteral(BRANTEL_BIN_DIR "/firebird"), copy});
        ASSERT_TRUE(cp.waitForFinished(60000) && cp.exitCode() == 0) << cp.readAllStandardError().constData();
        // The link lets tests start the copy by a path that is not its real one.
        ASSERT_TRUE(QFile::link(copy, dir.filePath(QStringLiteral("link"))));
        db = dir.filePath(QStringLiteral("agency.gdb"));
        // The database is made by the build's own tool before any copy runs.
        const ToolResult made = runTool({QStringLiteral("create"), db, QStringLiteral("--login"), QStringLiteral("boss"),
                                         QStringLiteral("--password"), QStringLiteral("first")});
        ASSERT_EQ(made.exitCode, 0) << qPrintable(made.err);
        // The copy finds its root by itself; the tests' own setting would hide that.
        env.remove(QStringLiteral("FIREBIRD"));
    }
    // The one engine file the copy may load, under the copy's resolved path.
    QString ownEngine() const { return copy + QStringLiteral("/firebird/plugins/libEngine12.so"); }
};

// The copy must load only its own engine in three cases: started by its real path, through the
// linked folder, or with FIREBIRD naming its root through the link.
TEST_F(CopiedProgramFolder, UsesItsOwnEngineHoweverItIsReached)
{
    WatchedRun r = passwdWatched(copy + QStringLiteral("/kvelar-admin"), env, db);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(r.engines, QStringList{ownEngine()});

    r = passwdWatched(dir.filePath(QStringLiteral("link/kvelar-admin")), env, db);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(r.engines, QStringList{ownEngine()}) << "started through a linked folder";

    QProcessEnvironment named = env;
    named.insert(QStringLiteral("FIREBIRD"), dir.filePath(QStringLiteral("link/firebird")));
    r = passwdWatched(copy + QStringLiteral("/kvelar-admin"), named, db);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(r.engines, QStringList{ownEngine()}) << "FIREBIRD names the root through a link";
}

// Missing one file and missing the whole engine folder give two different messages; both end with
// exit code 1.
TEST_F(CopiedProgramFolder, SaysWhenItsEngineFolderIsMissingOrIncomplete)
{
    const QString tool = copy + QStringLiteral("/kvelar-admin");
    // The removed file is the one the expected message names.
    ASSERT_TRUE(QFile::remove(copy + QStringLiteral("/firebird/intl/libfbintl.so")));
    ToolResult r = runToolAt(
        tool, {QStringLiteral("passwd"), db, QStringLiteral("boss"), QStringLiteral("--password"), QStringLiteral("x")}, env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(),
              QStringLiteral("kvelar-admin: Папка встроенного сервера базы данных %1/firebird неполна: нет файла "
                             "intl/libfbintl.so.")
                  .arg(copy));

    ASSERT_TRUE(QDir(copy + QStringLiteral("/firebird")).removeRecursively());
    r = runToolAt(tool, {QStringLiteral("passwd"), db, QStringLiteral("boss"), QStringLiteral("--password"), QStringLiteral("x")},
                  env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(),
              QStringLiteral("kvelar-admin: Не найдена папка встроенного сервера базы данных %1/firebird.").arg(copy));
}

// ---------------------------------------------------------------- leftovers

// A run killed with -9 cannot remove its temporary database; the next run for
// the same name removes it, and only files whose process is gone.
TEST(ToolLeftovers, ATemporaryDatabaseOfAKilledRunIsRemovedByTheNext)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("bulk.gdb"));
    // Both runs use a lock folder of their own: the engine does not recover a
    // lock it held in a shared file when it is killed, and every later attach
    // of the tests running beside this one would wait on it.
    QTemporaryDir locks;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), locks.path());
    QProcess run;
    run.setProcessEnvironment(env);
    // Five million workers keep the run going long enough to be killed while its part file exists.
    run.start(Tool, {QStringLiteral("generate"), db, QStringLiteral("--workers"), QStringLiteral("5000000"),
                     QStringLiteral("--orders"), QStringLiteral("0")});
    ASSERT_TRUE(run.waitForStarted(30000));
    // The killed run's part file sits beside the target and is named after the run's pid, e.g.
    // .bulk.gdb.4321.part for pid 4321.
    const QString part = dir.filePath(QStringLiteral(".bulk.gdb.%1.part").arg(run.processId()));
    QElapsedTimer clock;
    clock.start();
    // Polls every 10 ms for up to a minute, and stops early if the run ends by itself.
    while (!QFileInfo::exists(part) && clock.elapsed() < 60000 && run.state() == QProcess::Running) { QThread::msleep(10); }
    ASSERT_TRUE(QFileInfo::exists(part)) << run.readAllStandardError().constData();
    // kill sends SIGKILL, so the tool gets no chance to remove its file.
    run.kill();
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_TRUE(QFileInfo::exists(part)) << "left behind";

    // A run still going on (this test's own process) keeps its file.
    const QString running = dir.filePath(QStringLiteral(".bulk.gdb.%1.part").arg(QCoreApplication::applicationPid()));
    {
        QFile f(running);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // create on the same name does the cleanup. Afterwards the folder holds, in name order, only
    // the live part file and the new database.
    const ToolResult r = runToolAt(Tool,
                                   {QStringLiteral("create"), db, QStringLiteral("--login"), QStringLiteral("boss"),
                                    QStringLiteral("--password"), QStringLiteral("p")},
                                   env);
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QFileInfo(running).fileName(), QStringLiteral("bulk.gdb")}));
}

// ---------------------------------------------------------------- lock folder

QProcessEnvironment withoutLockSettings()
{
    // Drops both variables, so each test chooses the lock folder's parent alone, through
    // XDG_RUNTIME_DIR or TMPDIR.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    return env;
}

TEST(ToolLockFolder, IsMadeInTheUsersRuntimeFolder)
{
    QTemporaryDir runtime;
    QTemporaryDir files;
    QProcessEnvironment env = withoutLockSettings();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    const ToolResult r = runToolAt(Tool,
                                   {QStringLiteral("create"), files.filePath(QStringLiteral("a.gdb")), QStringLiteral("--login"),
                                    QStringLiteral("boss"), QStringLiteral("--password"), QStringLiteral("p")},
                                   env);
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    // With XDG_RUNTIME_DIR set, the lock folder must be brantel-firebird inside it.
    const QString locks = runtime.filePath(QStringLiteral("brantel-firebird"));
    struct stat st
    {
    };
    // lstat does not follow links, so a link in place of the folder fails the directory check.
    ASSERT_EQ(::lstat(QFile::encodeName(locks).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // 07777 keeps the permission, setuid, setgid and sticky bits, so any bit beyond owner rwx
    // fails.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_FALSE(QDir(locks).entryList({QStringLiteral("fb_*")}, QDir::Files).isEmpty()) << "the engine's files are there";
}

// Another local user makes the lock folder first, open to him, with links
// under the engine's file names pointing at a file of the user.
TEST(ToolLockFolder, AFolderAnotherUserMadeFirstIsRefusedAndHisLinksAreNotFollowed)
{
    // Acting as a second local user needs root; otherwise the test is skipped.
    if (!OtherUser::available()) { GTEST_SKIP() << "a second user needs root"; }
    SharedTempDir tmp;
    QTemporaryDir mine;
    const QString victim = mine.filePath(QStringLiteral("precious.txt"));
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own data\n");
    }
    // The name under TMPDIR carries the current uid, e.g. brantel-firebird-1000 for uid 1000.
    const QString folder = tmp.filePath(QStringLiteral("brantel-firebird-%1").arg(::getuid()));
    QString out;
    // The other user makes the folder world-writable and links fb_init and fb12_trace to the
    // user's file.
    ASSERT_TRUE(OtherUser::run(
        QStringLiteral("mkdir -m 0777 '%1' && ln -s '%2' '%1/fb_init' && ln -s '%2' '%1/fb12_trace'").arg(folder, victim), &out))
        << qPrintable(out);

    QProcessEnvironment env = withoutLockSettings();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    const QString db = mine.filePath(QStringLiteral("agency.gdb"));
    const ToolResult r = runToolAt(Tool,
                                   {QStringLiteral("create"), db, QStringLiteral("--login"), QStringLiteral("boss"),
                                    QStringLiteral("--password"), QStringLiteral("p")},
                                   env);
    // The tool must stop with exit code 1 and a message naming the folder and the owner's uid.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(
        r.err.startsWith(QStringLiteral("kvelar-admin: Папка блокировок базы данных %1 не может быть использована: её владелец — "
                                        "другой пользователь (uid %2).")
                             .arg(folder)
                             .arg(OtherUser::Uid)))
        << qPrintable(r.err);
    // The linked file still holds its text, so nothing was written through the links.
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the user's own data\n"));
    // No database is left, nor any other file in the user's folder.
    EXPECT_FALSE(QFileInfo::exists(db));
    EXPECT_EQ(QDir(mine.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("precious.txt")});
}

}   // namespace
