// Index statistics: a database filled after its indexes were counted (as every
// new database is) is found stale, counted again, and then left alone until a
// table outgrows its count.
#include "testdb.h"

#include "indexstats.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

class IndexStatsTest : public ::testing::Test
{
protected:
    double selectivity(const char *index)
    {
        return db
            .scalar(
                QStringLiteral("select RDB$STATISTICS from RDB$INDICES where RDB$INDEX_NAME = '%1'").arg(QLatin1String(index)))
            .toDouble();
    }
    // Adds `n` workers in one transaction of their own.
    void addWorkers(int n)
    {
        Transaction tr(db.dm().DB, QStringLiteral("FillTr"), Isolation::Snapshot);
        Statement st(db.dm().DB, &tr, QStringLiteral("insert into WORKERS (FIO, FIO_SHORT) values (?, ?)"));
        for (int i = 0; i < n; ++i) {
            st.setParam(0, QStringLiteral("Рабочий %1").arg(m_added));
            st.setParam(1, QStringLiteral("Рабочий %1").arg(m_added++));
            st.execute();
        }
        tr.commit();
    }
    // The SET STATISTICS statements sent while `action` runs.
    QStringList statisticsStatements(const std::function<void()> &action)
    {
        QStringList sent;
        QObject ctx;
        QObject::connect(db.dm().DB, &Connection::traced, &ctx, [&](TraceKind kind, const QString &text, const QDateTime &) {
            if (kind == TraceKind::Statement && text.startsWith(QLatin1String("SET STATISTICS"))) { sent << text; }
        });
        action();
        return sent;
    }

    TestDb db;
    int m_added = 0;
};

TEST_F(IndexStatsTest, TablesFilledAfterTheirIndexesWereCountedAreStaleUntilCountedAgain)
{
    // The seed rows went in after the schema made the indexes.
    EXPECT_TRUE(IndexStats::staleTables(db.dm().DB).contains(QStringLiteral("CATALOG")));
    addWorkers(300);
    const QStringList stale = IndexStats::staleTables(db.dm().DB);
    EXPECT_TRUE(stale.contains(QStringLiteral("WORKERS"))) << qPrintable(stale.join(QLatin1Char(' ')));
    // Empty tables are not stale: there is nothing to count yet.
    EXPECT_FALSE(stale.contains(QStringLiteral("WORKER_JOBS")));
    EXPECT_FALSE(stale.contains(QStringLiteral("ORDERS")));
    EXPECT_EQ(selectivity("PK_WORKERS"), 0.0);
    EXPECT_EQ(selectivity("WORKERS_FIO_SHORT_IDX"), 0.0);

    const int userIndexes =
        db.scalar(QStringLiteral("select count(*) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0")).toInt();
    EXPECT_EQ(IndexStats::refreshAll(db.dm().DB), userIndexes);

    // One key in 300: the selectivity of a unique index is one over the rows.
    EXPECT_NEAR(selectivity("PK_WORKERS"), 1.0 / 300, 1e-9);
    EXPECT_GT(selectivity("WORKERS_FIO_SHORT_IDX"), 0.0);
    EXPECT_GT(selectivity("PK_CATALOG"), 0.0);
    EXPECT_EQ(selectivity("PK_ORDERS"), 0.0);
    EXPECT_TRUE(IndexStats::staleTables(db.dm().DB).isEmpty());
}

TEST_F(IndexStatsTest, ATableCountedSmallIsStaleOnceItHasMoreThanTwiceItsCountAndAThousand)
{
    addWorkers(300);
    IndexStats::refreshAll(db.dm().DB);
    // Counted at 300: stale above 2 * 300 + 1000 = 1600 rows.
    addWorkers(1300);
    EXPECT_TRUE(IndexStats::staleTables(db.dm().DB).isEmpty());
    addWorkers(1);
    EXPECT_EQ(IndexStats::staleTables(db.dm().DB), QStringList{QStringLiteral("WORKERS")});
    IndexStats::refreshAll(db.dm().DB);
    EXPECT_NEAR(selectivity("PK_WORKERS"), 1.0 / 1601, 1e-9);
    EXPECT_TRUE(IndexStats::staleTables(db.dm().DB).isEmpty());
}

TEST_F(IndexStatsTest, StartUpCountsOnlyWhatIsStaleAndNeverFails)
{
    addWorkers(50);
    QStringList sent = statisticsStatements([&] { EXPECT_TRUE(IndexStats::refreshIfStale(db.dm().DB)); });
    const int userIndexes =
        db.scalar(QStringLiteral("select count(*) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0")).toInt();
    EXPECT_EQ(sent.size(), userIndexes);
    // Index names go out as quoted identifiers.
    const QRegularExpression quotedName(QStringLiteral("^SET STATISTICS INDEX \"[A-Z0-9_$]+\"$"));
    for (const QString &s : sent) { EXPECT_TRUE(quotedName.match(s).hasMatch()) << qPrintable(s); }
    EXPECT_GT(selectivity("PK_WORKERS"), 0.0);

    // Fresh figures: nothing is sent.
    sent = statisticsStatements([&] { EXPECT_TRUE(IndexStats::refreshIfStale(db.dm().DB)); });
    EXPECT_TRUE(sent.isEmpty()) << qPrintable(sent.join(QLatin1Char('\n')));

    // A closed connection: the check fails quietly.
    Connection closed;
    EXPECT_FALSE(IndexStats::refreshIfStale(&closed));
}

}   // namespace
