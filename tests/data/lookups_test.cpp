/*
 * Exercises the data module's lookup helpers against a fresh TestDb: system parameters saved and
 * read by name, choice lists filled from catalog selects, the catalog datasets after a refresh,
 * default rates for a specialty and for a job, and the state left after a refused update. Each
 * test builds its own database, so nothing passes between tests. AgencyBuilder adds the clients,
 * specialties and rates a test needs, and the traced signal of the connection shows which
 * statement text reached the server.
 */
#include "agency.h"
#include "testdb.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(Lookups, SystemParameters)
{
    TestDb db;
    // An unknown name reads back as an empty string rather than throwing. The lowercase read below
    // shows that the lookup by name ignores case.
    EXPECT_EQ(db.dm().GetSysParam("NO_SUCH"), "");
    db.dm().SaveSysParam("TEST_PARAM", "it's 1");
    EXPECT_EQ(db.dm().GetSysParam("test_param"), "it's 1");
    // Saving under an existing name replaces the value instead of adding a row, and the count
    // below checks that exactly one row remains.
    db.dm().SaveSysParam("TEST_PARAM", "2");
    EXPECT_EQ(db.dm().GetSysParam("TEST_PARAM"), "2");
    EXPECT_EQ(db.scalar("select count(*) from SYSTEM_PARAMS where NAME = 'TEST_PARAM'").toLongLong(), 1);
}

TEST(Lookups, ChoiceListsAndCatalogs)
{
    TestDb db;
    db.exec("insert into METRO_STATIONS (NAME) values ('Арбатская')");
    db.exec("insert into METRO_STATIONS (NAME, ISOLD) values ('Закрытая', 1)");
    db.exec("insert into CLIETNS (CLIENTNAME, SHORTNAME) values ('c1', 'Альфа')");
    db.exec("insert into CLIETNS (CLIENTNAME, SHORTNAME) values ('c2', 'Бета')");
    db.exec("update CLIETNS set ISOLD = null where SHORTNAME = 'Бета'");
    ChoiceList list;
    // With the true flag, retired rows are left out, so the station with ISOLD = 1 is dropped and
    // one entry remains.
    db.dm().StrListFromCat("Select ID, Name from METRO_STATIONS", list, true);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].text, QString::fromUtf8("Арбатская"));
    // An existing WHERE: both conditions hold; a null ISOLD counts as active.
    db.dm().StrListFromCat("Select ID, ShortName from Clietns where ID > 0", list, true);
    EXPECT_EQ(list.size(), 2);
    // Every entry of category 400 has a key above 4000, as the loop checks, and 4001 is among
    // them.
    db.dm().StrListFromCatNum(400, list, false);
    for (const ChoiceItem &i : list) { EXPECT_GT(i.id, 4000); }
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const ChoiceItem &i) { return i.id == 4001; }));
    // The same list is filled again, so each fill must replace the earlier contents rather than
    // append to them: three entries, not five.
    db.dm().StrListFromCatNum(100, list, false);
    EXPECT_EQ(list.size(), 3) << "both genders and the third entry";

    // RefreshCatalogs reopens the shared catalog datasets. The counts are those of the seeded
    // gender and yes/no entries and of the one active station.
    db.dm().RefreshCatalogs();
    EXPECT_EQ(db.dm().Gend_Cat_Q->rowCount(), 2);
    EXPECT_EQ(db.dm().YESNO_CAT_Q->rowCount(), 2);
    EXPECT_EQ(db.dm().Metro_Cat_Q->rowCount(), 1);
    EXPECT_EQ(db.dm().GetNameFromCat(4004).isEmpty(), false);
    // An unknown worker id gives an empty name, not an error.
    EXPECT_EQ(db.dm().GetWorkerName(12345), "");
}

TEST(Lookups, RatesProposedAndPayAsked)
{
    TestDb db;
    AgencyBuilder agency(db);
    const qint64 spec = agency.spec("Грузчик", {.workerRate = "180.5"});
    const qint64 bare = agency.spec("Без ставки");
    const qint64 client = agency.client("Альфа");
    // When the client has no rate line, the specialty's worker rate is the default. A specialty
    // without such a rate gives zero.
    EXPECT_EQ(db.dm().GetSpecDefPrice(spec, client).toSqlText(), "180.5");
    EXPECT_EQ(db.dm().GetSpecDefPrice(bare, client).raw(), 0);
    // Once the client has its own rate for the specialty, that rate wins. Client 0 still falls
    // back to the specialty's 180.5.
    agency.rate(client, spec, 210);
    EXPECT_EQ(db.dm().GetSpecDefPrice(spec, client).toSqlText(), "210");
    EXPECT_EQ(db.dm().GetSpecDefPrice(spec, 0).toSqlText(), "180.5");

    // No statement for zero hours; fractional hours go with a point.
    QStringList sent;
    // Every traced statement is collected, so the test can check what text, if any, was sent.
    QObject::connect(db.dm().DB, &Connection::traced, [&](TraceKind k, const QString &t, const QDateTime &) {
        if (k == TraceKind::Statement) { sent << t; }
    });
    // Zero hours returns zero at once and sends nothing to the server.
    EXPECT_EQ(db.dm().GetJobDefStavka(1, spec, Money(), 1, Money()).raw(), 0);
    EXPECT_TRUE(sent.isEmpty());
    // The comma-written 7,5 must reach the server as 7.5, the toSqlText form with a point, and 168
    // as plain digits.
    db.dm().GetJobDefStavka(1, spec, *Money::parse("7,5"), 1, Money::fromInt(168));
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.last().contains(QStringLiteral("Get_DefJob_Stavka(1, %1 , 7.5,1,168)").arg(spec)))
        << sent.last().toStdString();
}

// A statement the server refuses, when run or when committed, leaves no
// transaction pending, and the next statement goes through.
TEST(Lookups, RefusedUpdateStatementLeavesNothingPending)
{
    TestDb db;
    const char *refused[] = {
        "update NO_SUCH_TABLE set X = 1",                        // refused when run
        "CREATE INDEX BROKEN_IDX ON WORKERS (NO_SUCH_COLUMN)",   // refused when committed
    };
    for (const char *sql : refused) {
        SCOPED_TRACE(sql);
        // Each refusal must throw DbError and leave CustRWTr inactive. The update that matches no
        // row afterwards shows the connection still accepts work.
        EXPECT_THROW(db.dm().UpdateDBbySQL(QString::fromLatin1(sql)), DbError);
        EXPECT_FALSE(db.dm().CustRWTr->isActive());
        EXPECT_TRUE(db.dm().UpdateDBbySQL(QStringLiteral("update SYSTEM_PARAMS set NAME = NAME where 1 = 0")));
    }
}
