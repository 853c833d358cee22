#include "admintool.h"
#include "localusers.h"
#include "passwordhash.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AdminCommands : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Files left in the folder, hidden ones (a temporary database) included.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
};

}   // namespace

TEST_F(AdminCommands, CreateThenPasswdThenDemoThenRefusal)
{
    const QString db = path("agency.gdb");
    ToolResult r = runTool({QStringLiteral("create"), db, QStringLiteral("--login"), QStringLiteral("Пётр"),
                            QStringLiteral("--password"), QStringLiteral("первый")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(files(), QStringList{QStringLiteral("agency.gdb")});
    {
        DbReader rd(db);
        EXPECT_EQ(rd.scalar(QStringLiteral("select \"VALUE\" from SYSTEM_PARAMS where NAME = 'DB_VER'")).toString(),
                  QStringLiteral("7"));
        const auto users = rd.rows(QStringLiteral("select LOGIN, PASS, ISADMIN from USERS"));
        ASSERT_EQ(users.size(), 1);
        EXPECT_EQ(users[0][0].toString(), QStringLiteral("Пётр"));
        EXPECT_TRUE(PasswordHash::isHash(users[0][1].toString()));
        EXPECT_TRUE(PasswordHash::verify(QStringLiteral("первый"), users[0][1].toString()));
        EXPECT_EQ(users[0][2].toInt(), 1);
    }

    r = runTool({QStringLiteral("create"), db, QStringLiteral("--login"), QStringLiteral("x"), QStringLiteral("--password"),
                 QStringLiteral("y")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("уже существует"))) << qPrintable(r.err);

    // The login is matched whatever its case.
    r = runTool({QStringLiteral("passwd"), db, QStringLiteral("пЁТР"), QStringLiteral("--password"), QStringLiteral("второй")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    {
        DbReader rd(db);
        const QString stored = rd.scalar(QStringLiteral("select PASS from USERS")).toString();
        EXPECT_TRUE(PasswordHash::verify(QStringLiteral("второй"), stored));
        EXPECT_FALSE(PasswordHash::verify(QStringLiteral("первый"), stored));
    }
    r = runTool({QStringLiteral("passwd"), db, QStringLiteral("nobody"), QStringLiteral("--password"), QStringLiteral("z")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("нет пользователя nobody"))) << qPrintable(r.err);

    // A database without workers takes the demo data; one with workers refuses it.
    r = runTool({QStringLiteral("demo"), db});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    r = runTool({QStringLiteral("demo"), db});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("уже содержит сотрудников"))) << qPrintable(r.err);
    DbReader rd(db);
    EXPECT_EQ(rd.scalar(QStringLiteral("select count(*) from USERS")).toInt(), 4);
}

TEST_F(AdminCommands, CreateAsksOnTheTerminalWhenNotGiven)
{
    const QString db = path("asked.gdb");
    ToolResult r = runTool({QStringLiteral("create"), db}, QStringLiteral("Ольга\nтайна\nтайна\n").toUtf8());
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_FALSE(r.out.contains(QStringLiteral("тайна")));
    DbReader rd(db);
    const auto users = rd.rows(QStringLiteral("select LOGIN, PASS from USERS"));
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users[0][0].toString(), QStringLiteral("Ольга"));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("тайна"), users[0][1].toString()));
}

// A password given with --password is seen by every local user in the
// process list; --password-stdin reads it from the input instead.
TEST_F(AdminCommands, PasswordFromStandardInput)
{
    const QString db = path("stdin.gdb");
    ToolResult r = runTool(
        {QStringLiteral("create"), db, QStringLiteral("--login"), QStringLiteral("Ольга"), QStringLiteral("--password-stdin")},
        QStringLiteral("тайна\nnot read\n").toUtf8());
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_FALSE(r.out.contains(QStringLiteral("тайна")) || r.err.contains(QStringLiteral("тайна")));
    EXPECT_EQ(modeOf(db), 0600u) << "the database is its owner's alone";
    {
        DbReader rd(db);
        EXPECT_TRUE(
            PasswordHash::verify(QStringLiteral("тайна"), rd.scalar(QStringLiteral("select PASS from USERS")).toString()));
    }
    r = runTool({QStringLiteral("passwd"), db, QStringLiteral("ольга"), QStringLiteral("--password-stdin")}, "second\r\n");
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    DbReader rd(db);
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("second"), rd.scalar(QStringLiteral("select PASS from USERS")).toString()));
}

TEST_F(AdminCommands, WrongUseFailsWithAMessageAndLeavesNoFile)
{
    const QString db = path("w.gdb");
    const QString missing = path("missing.gdb");
    struct Case
    {
        QStringList args;
        QByteArray input;
        const char *message;
    };
    const Case cases[] = {
        {{}, {}, "Использование"},
        {{QStringLiteral("frobnicate")}, {}, "Неизвестная команда"},
        {{QStringLiteral("create")}, {}, "Не указано"},
        {{QStringLiteral("create"), db, QStringLiteral("--login")}, {}, "нет значения"},
        {{QStringLiteral("create"), db, QStringLiteral("--colour"), QStringLiteral("red")}, {}, "Неизвестный параметр"},
        {{QStringLiteral("create"), db, QStringLiteral("extra"), QStringLiteral("--login"), QStringLiteral("a"),
          QStringLiteral("--password"), QStringLiteral("b")},
         {},
         "Лишний аргумент"},
        {{QStringLiteral("create"), db, QStringLiteral("--login"), QStringLiteral("a"), QStringLiteral("--password"), QString()},
         {},
         "пустым"},
        {{QStringLiteral("create"), db, QStringLiteral("--login"), QStringLiteral("a")}, "one\ntwo\n", "не совпадают"},
        {{QStringLiteral("create"), db}, "\n", "пустым"},
        {{QStringLiteral("create"), db, QStringLiteral("--login"), QStringLiteral("a"), QStringLiteral("--password-stdin")},
         {},
         "пустым"},
        {{QStringLiteral("create"), db, QStringLiteral("--login"), QStringLiteral("a"), QStringLiteral("--password-stdin")},
         "\nb\n",
         "пустым"},
        {{QStringLiteral("create"), db, QStringLiteral("--login"), QStringLiteral("a"), QStringLiteral("--password"),
          QStringLiteral("b"), QStringLiteral("--password-stdin")},
         "b\n",
         "либо --password, либо --password-stdin"},
        // A character that the database's code page cannot hold: nothing is left behind.
        {{QStringLiteral("create"), db, QStringLiteral("--login"), QStringLiteral("日本"), QStringLiteral("--password"),
          QStringLiteral("b")},
         {},
         "WIN1251"},
        {{QStringLiteral("passwd"), db}, {}, "Не указано"},
        {{QStringLiteral("passwd"), missing, QStringLiteral("a"), QStringLiteral("--password"), QStringLiteral("b")},
         {},
         "Нет файла"},
        {{QStringLiteral("demo")}, {}, "Не указано"},
        {{QStringLiteral("generate"), db}, {}, "--workers"},
        {{QStringLiteral("generate"), db, QStringLiteral("--workers"), QStringLiteral("many"), QStringLiteral("--orders"),
          QStringLiteral("1")},
         {},
         "целым числом"},
        {{QStringLiteral("generate"), db, QStringLiteral("--workers"), QStringLiteral("-5"), QStringLiteral("--orders"),
          QStringLiteral("1")},
         {},
         "целым числом"},
        {{QStringLiteral("generate"), db, QStringLiteral("--workers"), QStringLiteral("5"), QStringLiteral("--orders"),
          QStringLiteral("1"), QStringLiteral("--years"), QStringLiteral("0")},
         {},
         "--years"},
        {{QStringLiteral("generate"), db, QStringLiteral("--workers"), QStringLiteral("5"), QStringLiteral("--orders"),
          QStringLiteral("1"), QStringLiteral("--clients"), QStringLiteral("0")},
         {},
         "--clients"},
        {{QStringLiteral("statistics")}, {}, "Не указано"},
    };
    for (const Case &c : cases) {
        const ToolResult r = runTool(c.args, c.input);
        const QString what = c.args.join(QLatin1Char(' '));
        EXPECT_NE(r.exitCode, 0) << qPrintable(what);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << qPrintable(what) << "\n" << qPrintable(r.err);
        EXPECT_TRUE(files().isEmpty()) << qPrintable(what) << ": " << qPrintable(files().join(QLatin1Char(' ')));
    }
}

TEST_F(AdminCommands, GenerateAddsBulkDataWithCountedIndexes)
{
    const QString db = path("bulk.gdb");
    const ToolResult r =
        runTool({QStringLiteral("generate"), db, QStringLiteral("--workers"), QStringLiteral("300"), QStringLiteral("--orders"),
                 QStringLiteral("120"), QStringLiteral("--years"), QStringLiteral("1")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(files(), QStringList{QStringLiteral("bulk.gdb")});
    DbReader rd(db);
    EXPECT_EQ(rd.scalar(QStringLiteral("select count(*) from WORKERS")).toInt(), 300);
    EXPECT_EQ(rd.scalar(QStringLiteral("select count(*) from ORDERS")).toInt(), 120);
    const int jobs = rd.scalar(QStringLiteral("select count(*) from WORKER_JOBS")).toInt();
    EXPECT_GT(jobs, 300);
    EXPECT_TRUE(r.out.contains(QStringLiteral("назначений %1,").arg(jobs))) << qPrintable(r.out);
    // One year back: orders from a year ago to two weeks ahead.
    EXPECT_GE(rd.scalar(QStringLiteral("select min(ORD_DATETIME) from ORDERS")).toDate(), QDate::currentDate().addYears(-1));
    // The generators stay ahead of the keys used.
    for (const char *t : {"WORKERS", "WORKER_JOBS", "ORDERS", "ORDER_POINTS", "CLIENT_TAXES", "WORKER_SPECS"}) {
        EXPECT_GE(rd.scalar(QStringLiteral("select gen_id(GEN_%1_ID, 0) - max(ID) from %1").arg(QLatin1String(t))).toInt(), 0)
            << t;
    }
    // Every index is active and counted (the plain ones were built after the load).
    EXPECT_EQ(rd.scalar(QStringLiteral("select count(*) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and "
                                       "(RDB$INDEX_INACTIVE = 1 or RDB$RELATION_NAME in ('WORKERS', 'WORKER_JOBS', 'ORDERS') "
                                       "and coalesce(RDB$STATISTICS, 0) = 0)"))
                  .toInt(),
              0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Статистика индексов пересчитана"))) << qPrintable(r.out);

    // Running it again adds to the same database.
    const ToolResult again = runTool({QStringLiteral("generate"), db, QStringLiteral("--workers"), QStringLiteral("10"),
                                      QStringLiteral("--orders"), QStringLiteral("5")});
    ASSERT_EQ(again.exitCode, 0) << qPrintable(again.err);
    EXPECT_EQ(rd.scalar(QStringLiteral("select count(*) from WORKERS")).toInt(), 310);
}

TEST_F(AdminCommands, WithoutStatisticsTheIndexesKeepTheFiguresOfEmptyTablesUntilCounted)
{
    const QString db = path("stale.gdb");
    ToolResult r = runTool({QStringLiteral("generate"), db, QStringLiteral("--workers"), QStringLiteral("200"),
                            QStringLiteral("--orders"), QStringLiteral("100"), QStringLiteral("--no-statistics")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("не пересчитывалась"))) << qPrintable(r.out);
    const QString uncounted = QStringLiteral(
        "select count(*) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and "
        "RDB$RELATION_NAME in ('WORKERS', 'WORKER_JOBS', 'ORDERS', 'ORDER_POINTS') and coalesce(RDB$STATISTICS, 0) = 0");
    const QString indexes = QStringLiteral("select count(*) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and "
                                           "RDB$RELATION_NAME in ('WORKERS', 'WORKER_JOBS', 'ORDERS', 'ORDER_POINTS')");
    {
        DbReader rd(db);
        EXPECT_EQ(rd.scalar(uncounted).toInt(), rd.scalar(indexes).toInt());
    }

    r = runTool({QStringLiteral("statistics"), db});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Устаревшая статистика:"))) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(QStringLiteral("WORKER_JOBS"))) << qPrintable(r.out);
    {
        DbReader rd(db);
        EXPECT_EQ(rd.scalar(uncounted).toInt(), 0);
    }
    r = runTool({QStringLiteral("statistics"), db});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Устаревшей статистики не было."))) << qPrintable(r.out);

    r = runTool({QStringLiteral("statistics"), path("missing.gdb")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Нет файла"))) << qPrintable(r.err);
}
