// kvelar-admin backup and restore on files of this machine: a round trip of
// the demo database while another attachment works on it, and every way a
// restore refuses to replace or to keep what it made.
#include "admintool.h"
#include "backupdump.h"
#include "tdm.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        demo = dir.filePath(QStringLiteral("KVELARDB.GDB"));
        const ToolResult made = runTool({QStringLiteral("demo"), demo});
        ASSERT_EQ(made.exitCode, 0) << qPrintable(made.err);
    }
    QString file(const QString &name) const { return dir.filePath(name); }
    QStringList partFiles() const { return QDir(dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden); }
    static ino_t inodeOf(const QString &path)
    {
        struct stat st
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString demo;
};

TEST_F(BackupTest, RoundTripOfTheDemoDatabaseWhileAnotherCopyWorksOnItGivesTheSameRows)
{
    // Another copy of the program, attached and in the middle of a save.
    Connection working;
    ConnectionSettings s;
    s.database = demo;
    working.open(s);
    Transaction tr(&working, QStringLiteral("WorkTr"), Isolation::Snapshot);
    Statement insert(&working, &tr, QStringLiteral("insert into WORKERS (FIO, FIO_SHORT) values ('Несохранённый', 'Н.')"));
    insert.execute();

    const ToolResult backup = runTool({QStringLiteral("backup"), demo, file(QStringLiteral("demo.fbk"))});
    ASSERT_EQ(backup.exitCode, 0) << qPrintable(backup.err);
    EXPECT_TRUE(backup.out.contains(QStringLiteral("demo.fbk"))) << qPrintable(backup.out);
    const ToolResult restore =
        runTool({QStringLiteral("restore"), file(QStringLiteral("demo.fbk")), file(QStringLiteral("restored.gdb"))});
    ASSERT_EQ(restore.exitCode, 0) << qPrintable(restore.err);
    EXPECT_TRUE(restore.out.contains(QStringLiteral("(версия 7)"))) << qPrintable(restore.out);

    const QStringList original = BackupDump::rows(BackupDump::fileSettings(demo));
    const QStringList restored = BackupDump::rows(BackupDump::fileSettings(file(QStringLiteral("restored.gdb"))));
    EXPECT_GT(original.size(), 500);
    EXPECT_EQ(restored, original);
    EXPECT_FALSE(restored.join(QLatin1Char('\n')).contains(QStringLiteral("Несохранённый")));
    EXPECT_TRUE(partFiles().isEmpty()) << qPrintable(partFiles().join(QLatin1Char(' ')));
    tr.rollback();
}

TEST_F(BackupTest, RestoreReplacesNothingUnlessAskedAndKeepsOnlyACheckedDatabase)
{
    ASSERT_EQ(runTool({QStringLiteral("backup"), demo, file(QStringLiteral("demo.fbk"))}).exitCode, 0);
    // A database of the engine that is not the program's: no SYSTEM_PARAMS, no DB_VER.
    {
        Connection other;
        ConnectionSettings s;
        s.database = file(QStringLiteral("other.fdb"));
        other.create(s);
    }
    ASSERT_EQ(runTool({QStringLiteral("backup"), file(QStringLiteral("other.fdb")), file(QStringLiteral("other.fbk"))}).exitCode,
              0);
    {
        QFile text(file(QStringLiteral("notes.fbk")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a backup\n");
    }
    const QStringList demoRows = BackupDump::rows(BackupDump::fileSettings(demo));
    const ino_t demoFile = inodeOf(demo);

    const struct
    {
        const char *what;
        const char *in;
        const char *target;   // empty: the demo database itself
        bool replace;
        bool holdTarget;   // another attachment works on the target meanwhile
        const char *says;
    } cases[] = {
        {"an existing database without --replace", "demo.fbk", "", false, false, "--replace"},
        {"an existing database still in use", "demo.fbk", "", true, true, "подключений: 1"},
        {"a file that is no backup", "notes.fbk", "new.gdb", false, false, "Восстановить базу"},
        {"a database that is not the program's", "other.fbk", "new.gdb", false, false, "DB_VER"},
        {"a missing backup", "missing.fbk", "new.gdb", false, false, "Нет файла резервной копии"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = *c.target ? file(QString::fromLatin1(c.target)) : demo;
        Connection holder;
        if (c.holdTarget) {
            ConnectionSettings s;
            s.database = target;
            holder.open(s);
        }
        QStringList args{QStringLiteral("restore"), file(QString::fromLatin1(c.in)), target};
        if (c.replace) { args << QStringLiteral("--replace"); }
        const ToolResult r = runTool(args);
        EXPECT_EQ(r.exitCode, 1) << qPrintable(r.out);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << qPrintable(r.err);
        EXPECT_EQ(inodeOf(demo), demoFile) << "the demo database was replaced";
        EXPECT_EQ(BackupDump::rows(BackupDump::fileSettings(demo)), demoRows) << "the demo database was changed";
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("new.gdb"))));
        EXPECT_TRUE(partFiles().isEmpty()) << qPrintable(partFiles().join(QLatin1Char(' ')));
    }

    // Asked to, with nobody attached: the database of the backup replaces the file.
    {
        Connection db;
        ConnectionSettings s;
        s.database = demo;
        db.open(s);
        Transaction tr(&db, QStringLiteral("WorkTr"), Isolation::Snapshot);
        Statement del(&db, &tr, QStringLiteral("delete from WORKER_COMMENTS"));
        del.execute();
        tr.commit();
    }
    const ToolResult r =
        runTool({QStringLiteral("restore"), file(QStringLiteral("demo.fbk")), demo, QStringLiteral("--replace")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    DbReader rd(demo);
    EXPECT_GT(rd.scalar(QStringLiteral("select count(*) from WORKER_COMMENTS")).toInt(), 0);
}

TEST_F(BackupTest, FailedBackupLeavesTheOlderBackupAsItWas)
{
    const QString out = file(QStringLiteral("daily.fbk"));
    ASSERT_EQ(runTool({QStringLiteral("backup"), demo, out}).exitCode, 0);
    const QByteArray older = bytesOf(out);
    // A file that is no database: gbak itself fails.
    {
        QFile text(file(QStringLiteral("notes.gdb")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(16384, 'x'));
    }
    const ToolResult r = runTool({QStringLiteral("backup"), file(QStringLiteral("notes.gdb")), out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Сделать резервную копию базы"))) << qPrintable(r.err);
    EXPECT_EQ(bytesOf(out), older);
    EXPECT_TRUE(partFiles().isEmpty());
}

}   // namespace

namespace {

// What gbak is given, recorded by a stand-in (BRANTEL_GBAK): the password
// comes only through its input, never on its command line or in its environment.
TEST(BackupPassword, ReachesGbakOnlyThroughItsInput)
{
    QTemporaryDir dir;
    const QString fake = dir.filePath(QStringLiteral("gbak"));
    {
        QFile script(fake);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "printf '%s\\n' \"$@\" > '%1/args'\n"
                                    "env > '%1/env'\n"
                                    "cat > '%1/input'\n"
                                    "exit 1\n")
                         .arg(dir.path())
                         .toUtf8());
    }
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString password = QStringLiteral("Сек-ретный пароль 42");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRANTEL_GBAK"), fake);
    const ToolResult r = runToolAt(QStringLiteral(BRANTEL_BIN_DIR "/kvelar-admin"),
                                   {QStringLiteral("backup"), QStringLiteral("db-host/3050:/srv/KVELARDB.GDB"),
                                    dir.filePath(QStringLiteral("out.fbk")), QStringLiteral("--password-stdin")},
                                   env, password.toUtf8() + '\n');
    EXPECT_EQ(r.exitCode, 1);
    auto read = [&](const char *name) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QStringList args = read("args").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(args.join(QLatin1Char(' ')).contains(QStringLiteral("-user SYSDBA -fetch_password stdin -b")))
        << qPrintable(args.join(QLatin1Char(' ')));
    EXPECT_TRUE(args.contains(QStringLiteral("db-host/3050:/srv/KVELARDB.GDB")));
    EXPECT_FALSE(read("args").contains(password));
    EXPECT_FALSE(read("env").contains(password));
    EXPECT_EQ(read("input"), password + QLatin1Char('\n'));
    EXPECT_FALSE(r.err.contains(password)) << qPrintable(r.err);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.fbk"))));
}

}   // namespace
