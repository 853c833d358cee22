// The embedded engine's folders: where the lock folder is, what makes it safe,
// and the engine root of a program folder.
#include "firebirdenv.h"
#include "localusers.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name under TMPDIR carries the user id, so users who share one temporary folder get different
// lock folders. Inside a private runtime folder the expected name has no id.
QString ownFolderName() { return QStringLiteral("brantel-firebird-%1").arg(::getuid()); }

class LockFolder : public ::testing::Test
{
protected:
    // These are the variables lockFolder reads. SetUp clears or sets each of them.
    ScopedEnv env{"FIREBIRD_LOCK", "XDG_RUNTIME_DIR", "TMPDIR"};
    SharedTempDir tmp;
    QTemporaryDir runtime;

    // FIREBIRD_LOCK and XDG_RUNTIME_DIR are cleared and TMPDIR points at tmp, so by default the
    // lock folder lands in the test's own folder.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid() && runtime.isValid());
        qunsetenv("FIREBIRD_LOCK");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    }
    // What checkLockFolder says about the folder the program chooses itself.
    QString verdict() { return FirebirdEnv::checkLockFolder(FirebirdEnv::lockFolder(), false); }
};

TEST_F(LockFolder, LivesInThePrivateRuntimeFolderWhenThereIsOne)
{
    // With no runtime folder, the folder is tmp plus the per-user name.
    const QString inTmp = tmp.filePath(ownFolderName());
    EXPECT_EQ(FirebirdEnv::lockFolder(), inTmp) << "no runtime folder";

    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The runtime folder counts as private only with mode 0700. This assert makes sure the
    // temporary folder has it.
    ASSERT_EQ(modeOf(runtime.path()), 0700u);
    EXPECT_EQ(FirebirdEnv::lockFolder(), runtime.filePath(QStringLiteral("brantel-firebird")));
    // An empty verdict means the folder is accepted. checkLockFolder also creates the folder, with
    // mode 0700, as the next check shows.
    EXPECT_EQ(verdict(), QString());
    EXPECT_EQ(modeOf(runtime.filePath(QStringLiteral("brantel-firebird"))), 0700u);

    // A runtime folder others may enter, a missing one or a relative name is not private.
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0755);
    // Each of the three runtime values below falls back to the folder in tmp.
    EXPECT_EQ(FirebirdEnv::lockFolder(), inTmp);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.filePath(QStringLiteral("gone"))));
    EXPECT_EQ(FirebirdEnv::lockFolder(), inTmp);
    qputenv("XDG_RUNTIME_DIR", "run/user");
    EXPECT_EQ(FirebirdEnv::lockFolder(), inTmp);

    // A folder named by the caller always wins.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(runtime.path()));
    // A caller's folder is taken as it is, without the program's name appended.
    EXPECT_EQ(FirebirdEnv::lockFolder(), runtime.path());
}

TEST_F(LockFolder, IsMadeWithMode0700WhateverTheUmask)
{
    // Under umask 0277 a folder created with 0700 would get 0700 & ~0277 = 0500. The 0700 mode
    // checked below shows the mode is set whatever the mask.
    const mode_t old = ::umask(0277);
    const QString verdictNow = verdict();
    ::umask(old);
    EXPECT_EQ(verdictNow, QString());
    EXPECT_TRUE(QFileInfo(tmp.filePath(ownFolderName())).isDir());
    EXPECT_EQ(modeOf(tmp.filePath(ownFolderName())), 0700u);
    EXPECT_EQ(verdict(), QString()) << "the folder of an earlier run is used again";
}

// What is found at the name before the program makes its folder there.
struct FoundCase
{
    const char *name;
    const char *make;     // shell commands run in the shared temporary folder; $F is the name
    const char *reason;   // part of the message
};

class LockFolderFound : public LockFolder, public ::testing::WithParamInterface<FoundCase>
{
};

// Each case plants something at the folder's name before the verdict. F is the folder's path and T
// the runtime folder, which serves as a link target.
TEST_P(LockFolderFound, IsRefusedWithAMessageNamingTheFolder)
{
    const QString folder = tmp.filePath(ownFolderName());
    QProcess sh;
    sh.setWorkingDirectory(tmp.path());
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("F"), folder);
    e.insert(QStringLiteral("T"), runtime.path());
    sh.setProcessEnvironment(e);
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromUtf8(GetParam().make)});
    // A failed setup command stops the case and shows its stderr.
    ASSERT_TRUE(sh.waitForFinished(30000) && sh.exitCode() == 0) << sh.readAllStandardError().constData();

    const QString message = verdict();
    // The message begins with fixed text that names the folder, and the case's reason follows.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Папка блокировок базы данных %1 не может быть использована: ").arg(folder)))
        << qPrintable(message);
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().reason))) << qPrintable(message);
    EXPECT_TRUE(message.contains(QStringLiteral("FIREBIRD_LOCK"))) << "says how to get round it";
    // The links in the cases point into the runtime folder, so anything created through a link
    // would show up here.
    EXPECT_TRUE(QDir(runtime.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "nothing made behind a link";
}

INSTANTIATE_TEST_SUITE_P(
    Engine, LockFolderFound,
    ::testing::Values(FoundCase{"OpenToEveryone", "mkdir -m 0777 \"$F\"", "права доступа 0777, а должны быть 0700"},
                      FoundCase{"ReadableByTheGroup", "mkdir -m 0750 \"$F\"", "права доступа 0750"},
                      FoundCase{"LinkToAFolder", "ln -s \"$T\" \"$F\"", "это символическая ссылка, а не папка"},
                      FoundCase{"DanglingLink", "ln -s \"$T/none\" \"$F\"", "это символическая ссылка, а не папка"},
                      FoundCase{"PlainFile", "echo x > \"$F\"", "это не папка"}),
    [](const ::testing::TestParamInfo<FoundCase> &info) { return std::string(info.param.name); });

// The same folders made first by another local user.
class LockFolderOfAnotherUser : public LockFolder, public ::testing::WithParamInterface<FoundCase>
{
};

TEST_P(LockFolderOfAnotherUser, IsRefusedWithAMessageNamingTheFolder)
{
    // Acting as a second user needs root. Without it, these cases are skipped.
    if (!OtherUser::available()) { GTEST_SKIP() << "a second user needs root"; }
    const QString folder = tmp.filePath(ownFolderName());
    QString out;
    // The other user first makes 'theirs' with mode 0700 in tmp, then runs the case's commands
    // with F set in that shell.
    ASSERT_TRUE(OtherUser::run(QStringLiteral("cd '%1' && F='%2' && mkdir -m 0700 theirs && %3")
                                   .arg(tmp.path(), folder, QString::fromUtf8(GetParam().make)),
                               &out))
        << qPrintable(out);

    const QString message = verdict();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Папка блокировок базы данных %1 не может быть использована: ").arg(folder)))
        << qPrintable(message);
    const QString reason = QString::fromUtf8(GetParam().reason);
    // Reasons containing %1 get the other user's uid filled in before the search.
    EXPECT_TRUE(message.contains(reason.contains(QStringLiteral("%1")) ? reason.arg(OtherUser::Uid) : reason))
        << qPrintable(message);
    // 'theirs' is the link case's target, so it must stay empty.
    EXPECT_TRUE(QDir(tmp.filePath(QStringLiteral("theirs"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // Named in FIREBIRD_LOCK, another user's folder is refused too.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(tmp.filePath(QStringLiteral("theirs"))));
    // Passed true, as for a folder the caller named, checkLockFolder still refuses a folder owned
    // by another uid and names that uid.
    EXPECT_TRUE(
        FirebirdEnv::checkLockFolder(FirebirdEnv::lockFolder(), true).contains(QStringLiteral("uid %1").arg(OtherUser::Uid)));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, LockFolderOfAnotherUser,
    ::testing::Values(FoundCase{"OpenToEveryone", "mkdir -m 0777 \"$F\"", "её владелец — другой пользователь (uid %1)"},
                      FoundCase{"Private", "mkdir -m 0700 \"$F\"", "её владелец — другой пользователь (uid %1)"},
                      FoundCase{"LinkToTheirFolder", "ln -s theirs \"$F\"", "это символическая ссылка, а не папка"}),
    [](const ::testing::TestParamInfo<FoundCase> &info) { return std::string(info.param.name); });

TEST_F(LockFolder, NamedByTheUserItMayBeSharedButMustBeARealFolder)
{
    // Mode 0770 is accepted for a folder the caller named with true, although a folder the program
    // chooses is refused at 0750.
    QTemporaryDir own;
    ::chmod(QFile::encodeName(own.path()).constData(), 0770);
    EXPECT_EQ(FirebirdEnv::checkLockFolder(own.path(), true), QString()) << "a group folder set on purpose";
    const QString made = own.filePath(QStringLiteral("locks"));
    // A missing folder one level below is created with mode 0700.
    EXPECT_EQ(FirebirdEnv::checkLockFolder(made, true), QString());
    EXPECT_EQ(modeOf(made), 0700u);

    const QString link = tmp.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(own.path(), link));
    EXPECT_TRUE(FirebirdEnv::checkLockFolder(link, true).contains(QStringLiteral("это символическая ссылка, а не папка")));
    // Two missing levels fail, because only the last level is created.
    EXPECT_TRUE(FirebirdEnv::checkLockFolder(own.filePath(QStringLiteral("no/such")), true)
                    .contains(QStringLiteral("не удалось создать папку")))
        << "one level only";

    // prepare() refuses it as well.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(link));
    QString problem;
    // prepare reads FIREBIRD_LOCK and reports the refused link through problem, returning false.
    EXPECT_FALSE(FirebirdEnv::prepare(QStringLiteral(BRANTEL_BIN_DIR), problem));
    EXPECT_TRUE(problem.contains(link)) << qPrintable(problem);
}

// ---------------------------------------------------------------- engine root

class EngineRoot : public ::testing::Test
{
protected:
    ScopedEnv env{"FIREBIRD"};
    QTemporaryDir dir;

    void SetUp() override
    {
        qunsetenv("FIREBIRD");
        // Creates an empty file for each name engineFiles lists. Only their presence is tested.
        for (const QString &name : FirebirdEnv::engineFiles()) {
            const QString path = dir.filePath(QStringLiteral("program/firebird/") + name);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    QString program() const { return dir.filePath(QStringLiteral("program")); }
    // canonicalFilePath resolves links, so the expected root is the real path, as engineRoot must
    // give.
    QString root() const { return QFileInfo(dir.filePath(QStringLiteral("program/firebird"))).canonicalFilePath(); }
};

TEST_F(EngineRoot, IsTheProgramFolderOwnByItsRealPath)
{
    QString problem;
    // The root is the firebird folder under the given program folder, with an empty problem.
    EXPECT_EQ(FirebirdEnv::engineRoot(program(), problem), root());
    EXPECT_EQ(problem, QString());

    // Reached through a link, and named by FIREBIRD through a link: the real path.
    ASSERT_TRUE(QFile::link(program(), dir.filePath(QStringLiteral("link"))));
    EXPECT_EQ(FirebirdEnv::engineRoot(dir.filePath(QStringLiteral("link")), problem), root());
    qputenv("FIREBIRD", QFile::encodeName(dir.filePath(QStringLiteral("link/firebird"))));
    // FIREBIRD takes precedence over the program folder passed in, so "/nowhere" is ignored and
    // the link in the variable is resolved.
    EXPECT_EQ(FirebirdEnv::engineRoot(QStringLiteral("/nowhere"), problem), root());
    EXPECT_EQ(problem, QString());
}

TEST_F(EngineRoot, AMissingOrIncompleteFolderIsNamed)
{
    QString problem;
    // dir itself has no firebird subfolder, so the result is empty and problem names the expected
    // path.
    EXPECT_EQ(FirebirdEnv::engineRoot(dir.path(), problem), QString());
    EXPECT_EQ(problem, QStringLiteral("Не найдена папка встроенного сервера базы данных %1/firebird.").arg(dir.path()));

    // The files are handled one at a time: each is moved away, then replaced by a link, then
    // restored before the next. Each check therefore has exactly one file at fault.
    for (const QString &name : FirebirdEnv::engineFiles()) {
        const QString path = root() + QLatin1Char('/') + name;
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".away")));
        // Cleared so the next check reads only the message from this call.
        problem.clear();
        EXPECT_EQ(FirebirdEnv::engineRoot(program(), problem), QString());
        EXPECT_EQ(problem, QStringLiteral("Папка встроенного сервера базы данных %1 неполна: нет файла %2.").arg(root(), name));
        // A link in place of the file does not do: the engine refuses such modules.
        ASSERT_TRUE(QFile::link(path + QStringLiteral(".away"), path));
        problem.clear();
        EXPECT_EQ(FirebirdEnv::engineRoot(program(), problem), QString());
        EXPECT_TRUE(problem.contains(QStringLiteral("%1 — символическая ссылка").arg(name))) << qPrintable(problem);
        // Removes the link, so the file can be renamed back into place.
        QFile::remove(path);
        ASSERT_TRUE(QFile::rename(path + QStringLiteral(".away"), path));
    }
}

}   // namespace
