// kvelar-admin backup and restore of a database on the server: the backup
// comes to this machine, the restore makes a new database on the server.
#include "server_fixture.h"

#include "admintool.h"
#include "backupdump.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Runs the admin tool against the fixture's private server and the database made on it.
class ServerBackup : public ServerTest
{
protected:
    // Appends --password-stdin and writes the password with a newline to the tool's input, so the
    // password never appears among the arguments.
    ToolResult tool(const QStringList &args, const QString &password)
    {
        return runTool(QStringList(args) << QStringLiteral("--password-stdin"), password.toUtf8() + '\n');
    }
};

// A client, order, point and job are made first, so the dump compared after the restore holds real
// rows, the worker's name among them.
TEST_F(ServerBackup, RoundTripThroughTheServerGivesTheSameRows)
{
    const qint64 client = agency->client(QStringLiteral("ООО Ромашка"));
    const qint64 spec = agency->spec(QStringLiteral("Грузчик"));
    const qint64 order = agency->order(client, QDate(2024, 5, 20));
    const qint64 point = agency->point(order, spec, QTime(9, 0), QTime(14, 0));
    agency->job(point, agency->worker(QStringLiteral("Петров Петр")));
    const QString source = db->settings().database;
    QTemporaryDir local;
    const QString out = local.filePath(QStringLiteral("server.fbk"));

    const ToolResult backup = tool({QStringLiteral("backup"), source, out}, server.password());
    ASSERT_EQ(backup.exitCode, 0) << qPrintable(backup.err);
    EXPECT_GT(QFile(out).size(), 0);
    // The restore target is a new file on the server, named as the server sees it and distinct
    // from the source database.
    const QString copy = server.remoteName(server.path(QStringLiteral("RESTORED.GDB")));
    const ToolResult restore = tool({QStringLiteral("restore"), out, copy}, server.password());
    ASSERT_EQ(restore.exitCode, 0) << qPrintable(restore.err);

    // The row dumps of the source and of the restored database must match line for line.
    const QStringList original = BackupDump::rows(db->settings());
    EXPECT_EQ(BackupDump::rows(server.settings(server.path(QStringLiteral("RESTORED.GDB")))), original);
    EXPECT_TRUE(original.join(QLatin1Char('\n')).contains(QStringLiteral("Петров Петр")));

    // The server's database is never replaced: an existing name is refused,
    // with or without --replace, and stays as it was.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "--replace" : "no --replace");
        QStringList args{QStringLiteral("restore"), out, source};
        if (replace) { args << QStringLiteral("--replace"); }
        const ToolResult again = tool(args, server.password());
        // Whichever form of the command is used, the tool exits with 1, writes a message to stderr
        // and leaves the source's rows unchanged.
        EXPECT_EQ(again.exitCode, 1);
        EXPECT_FALSE(again.err.isEmpty());
        EXPECT_EQ(BackupDump::rows(db->settings()), original);
    }
}

TEST_F(ServerBackup, WrongPasswordMakesNoBackup)
{
    QTemporaryDir local;
    const QString out = local.filePath(QStringLiteral("server.fbk"));
    const ToolResult r = tool({QStringLiteral("backup"), db->settings().database, out}, server.password() + QLatin1Char('x'));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Сделать резервную копию"))) << qPrintable(r.err);
    EXPECT_FALSE(r.err.contains(server.password())) << "the password is never shown";
    EXPECT_FALSE(QFile::exists(out));
    // The failed backup leaves no file in the temporary folder, hidden ones included.
    EXPECT_TRUE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}   // namespace
