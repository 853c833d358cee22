// The access plans of the availability check and of the orders tab's
// statements, on an agency of a few thousand jobs with fresh index statistics.
#include "ordersfixture.h"

#include "sqlparams.h"
#include "statementplan.h"
#include "tdm_orderstatements.h"

#include <iostream>

namespace {

// All tests share one database built once per suite, so the thousands of jobs are loaded only
// once; plans are read on new connections so that the server uses the fresh statistics.
class Plans : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The TestDb lives for the whole suite and is deleted in TearDownTestSuite. Clients are
        // spread by mod(d + k, 3) and workers by mod(d*6 + k*3 + j, 300): on day 0 the day jobs
        // take workers 0 to 5, and the night jobs, offset by 150, take 150 to 155. The pattern
        // repeats every 50 days, and each of the 800 orders also gets one billing line.
        s_db = new TestDb;
        // 300 workers, 3 clients, two orders a day for 400 days, two points
        // an order, three jobs a point: 4 800 jobs.
        s_db->exec(QStringLiteral(
            "execute block as\n"
            "declare w integer; declare c integer; declare d integer; declare k integer; declare o integer;\n"
            "declare p integer; declare j integer; declare s integer;\n"
            "begin\n"
            "  insert into SPECS (NAME, WORKER_TAX_DEF) values ('Грузчик', 200) returning ID into :s;\n"
            "  w = 0;\n"
            "  while (w < 300) do begin\n"
            "    insert into WORKERS (FIO, FIO_SHORT, GEND_ID) values ('Рабочий ' || :w, 'Рабочий ' || :w, 1001);\n"
            "    w = w + 1;\n"
            "  end\n"
            "  c = 0;\n"
            "  while (c < 3) do begin\n"
            "    insert into CLIETNS (CLIENTNAME, SHORTNAME) values ('Клиент ' || :c, 'Клиент ' || :c);\n"
            "    c = c + 1;\n"
            "  end\n"
            "  d = 0;\n"
            "  while (d < 400) do begin\n"
            "    k = 0;\n"
            "    while (k < 2) do begin\n"
            "      insert into ORDERS (CLIENT_ID, ORD_DATETIME, IS_CLOSED)\n"
            "        values ((select min(ID) from CLIETNS) + mod(:d + :k, 3), dateadd(:d day to date '2023-01-01'), 0) returning ID into :o;\n"
            "      insert into ORDER_POINTS (ODR_ID, SPEC_ID, STARTTIME, ENDTIME, PLANWORKERSNUM) values (:o, :s, '09:00', '14:00', 3)\n"
            "        returning ID into :p;\n"
            "      j = 0;\n"
            "      while (j < 3) do begin\n"
            "        insert into WORKER_JOBS (ORDER_POINT_ID, WORKER_ID, SPEC_ID, START_TIME, END_TIME, HOURS, TARIF, SHTRAF, UNIFORM, PAYED)\n"
            "          values (:p, (select min(ID) from WORKERS) + mod(:d * 6 + :k * 3 + :j, 300), :s, '09:00', '14:00', 5, 1000, 0, 0, 0);\n"
            "        j = j + 1;\n"
            "      end\n"
            "      insert into ORDER_POINTS (ODR_ID, SPEC_ID, STARTTIME, ENDTIME, PLANWORKERSNUM) values (:o, :s, '20:00', '08:00', 3)\n"
            "        returning ID into :p;\n"
            "      j = 0;\n"
            "      while (j < 3) do begin\n"
            "        insert into WORKER_JOBS (ORDER_POINT_ID, WORKER_ID, SPEC_ID, START_TIME, END_TIME, HOURS, TARIF, SHTRAF, UNIFORM, PAYED)\n"
            "          values (:p, (select min(ID) from WORKERS) + mod(:d * 6 + :k * 3 + :j + 150, 300), :s, '20:00', '08:00', 12, 2400, 0, 0, 0);\n"
            "        j = j + 1;\n"
            "      end\n"
            "      insert into ORDER_POINTS_REPORTS (ORDER_ID, MANSNUM, HOURS, DOGOVOR_PRICE, SUMM) values (:o, 3, 5, 300, 4500);\n"
            "      k = k + 1;\n"
            "    end\n"
            "    d = d + 1;\n"
            "  end\n"
            "end"));
        // Statistics are recomputed for every user index after the load, so the optimizer weighs
        // the loaded data rather than the empty tables.
        const QList<QVariant> names = indexNames();
        // RDB$INDEX_NAME is a fixed-width column padded with blanks, hence the trim.
        for (const QVariant &n : names) { s_db->exec(QStringLiteral("SET STATISTICS INDEX %1").arg(n.toString().trimmed())); }
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    // The reading query is closed and its transaction committed before the new select is set;
    // coalesce counts a null RDB$SYSTEM_FLAG as a user index.
    static QList<QVariant> indexNames()
    {
        TDM &dm = s_db->dm();
        dm.CustRQuery->close();
        dm.CustRTr->commitIfActive();
        dm.CustRQuery->setSelectSql(
            QStringLiteral("select RDB$INDEX_NAME from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
        dm.CustRQuery->open();
        // All rows are fetched before rowCount is read, so every index name is included.
        dm.CustRQuery->fetchAll();
        QList<QVariant> out;
        for (int r = 0; r < dm.CustRQuery->rowCount(); ++r) { out << dm.CustRQuery->value(r, 0); }
        dm.CustRQuery->close();
        return out;
    }

    // The plan the server chooses for a statement, prepared on a new
    // attachment (which reads the fresh statistics).
    static QString planOf(const QString &sql)
    {
        Connection c;
        c.open(s_db->settings());
        Transaction tr(&c, QStringLiteral("PlanTr"), Isolation::Snapshot);
        // Named parameters are rewritten by parseNamedParams, and the statement is prepared from
        // the rewritten text.
        Statement st(&c, &tr, parseNamedParams(sql).sql);
        const QString plan = st.plan();
        // Only the prepared plan is needed, so the transaction is rolled back.
        tr.rollback();
        return plan;
    }

    // Tables read in full (selectable procedures, which always read
    // "naturally", are not tables and are left out).
    static QStringList naturalTables(const QString &sql)
    {
        Connection c;
        c.open(s_db->settings());
        Transaction tr(&c, QStringLiteral("PlanTr"), Isolation::Snapshot);
        // fullScans lists the tables the plan reads naturally; an empty list means every table is
        // reached through an index.
        const QStringList out = StatementPlan::fullScans(StatementPlan::of(&c, &tr, sql));
        tr.rollback();
        return out;
    }

    static TestDb *s_db;
};

TestDb *Plans::s_db = nullptr;

struct PlanCase
{
    const char *name;
    QString sql;
};

TEST_F(Plans, EveryStatementOfTheAvailabilityCheckRunsOnIndexes)
{
    // Guards that the generated load is present: 4 800 jobs are generated, and at least 4 000 are
    // required.
    ASSERT_GE(s_db->scalar(QStringLiteral("select count(*) from WORKER_JOBS")).toInt(), 4000);
    const PlanCase cases[] = {
        {"search", WorkerFreeSql::search(true)},
        {"search through the orders", WorkerFreeSql::search(false)},
        {"other job", WorkerFreeSql::otherJob()},
    };
    for (const PlanCase &c : cases) {
        const QString plan = planOf(c.sql);
        // The plan is printed so that it can be read in the test log even when the test passes.
        std::cout << "[plan] " << c.name << ": " << plan.simplified().toStdString() << std::endl;
        // The plan must name an index and, checked separately, must read no table in full.
        EXPECT_TRUE(plan.contains(QLatin1String("INDEX"))) << c.name;
        EXPECT_EQ(naturalTables(c.sql), QStringList()) << c.name << ": " << plan.toStdString();
    }
    // Holding the worker stores a key: no read at all.
    EXPECT_EQ(planOf(WorkerFreeSql::lockWorker()), QString());
}

TEST_F(Plans, SavingAJobAndReadingTheOrderRunOnIndexes)
{
    // The job modify statement is taken from the live dataset, while the others come from OrderSql
    // or, for the last case, a literal query by point.
    const PlanCase cases[] = {
        {"job refresh", OrderSql::jobsRefresh()},
        {"job modify", s_db->dm().Men_Jobs_Q->modifySql()},
        {"jobs of an order", OrderSql::jobsSelect()},
        {"counts", OrderSql::countsSelect()},
        {"points", OrderSql::pointsSelect()},
        {"billing lines", OrderSql::reportsSelect()},
        {"orders", OrderSql::ordersSelect()},
        {"jobs exist", QStringLiteral("select * from  worker_jobs w where w.order_point_id = 1")},
    };
    for (const PlanCase &c : cases) {
        const QString plan = planOf(c.sql);
        std::cout << "[plan] " << c.name << ": " << plan.simplified().toStdString() << std::endl;
        EXPECT_EQ(naturalTables(c.sql), QStringList()) << c.name << ": " << plan.toStdString();
    }
}

}   // namespace
