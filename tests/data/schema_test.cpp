/*
 * Checks the schema that a fresh TestDb creates and the server procedures it holds. It covers the
 * user tables, columns, generators, procedures and indexes found in the system tables, the keys,
 * defaults and time stamps the server fills in, Russian sorting and case-free prefix search, and
 * the rows each selectable procedure returns, both for agency data built with AgencyBuilder and
 * for unknown keys. The names helper reads one column through the data module's shared CustRQuery,
 * and makeAgency builds the small agency that several tests start from.
 */
#include "agency.h"
#include "testdb.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// Returns the first column of every row of sql, trimmed. The read transaction is committed first
// if it is active, and the query is closed after the fetch, so the shared CustRQuery ends closed.
QStringList names(TestDb &db, const QString &sql)
{
    QStringList out;
    db.dm().CustRTr->commitIfActive();
    Dataset *q = db.dm().CustRQuery;
    q->setSelectSql(sql);
    q->open();
    q->fetchAll();
    // Names in the system tables come padded with blanks, so each value is trimmed before it is
    // compared.
    for (int r = 0; r < q->rowCount(); ++r) { out << q->value(r, 0).toString().trimmed(); }
    q->close();
    return out;
}

}   // namespace

TEST(Schema, HoldsEveryTableColumnGeneratorAndProcedure)
{
    TestDb db;
    // Each user column is read as TABLE.COLUMN, and system_flag = 0 leaves out the server's own
    // tables.
    const QStringList columns =
        names(db, "select trim(rdb$relation_name) || '.' || trim(rdb$field_name) from rdb$relation_fields "
                  "where rdb$system_flag = 0");
    for (const char *c : {"WORKERS.PASSP_ORG_COD", "WORKERS.WSTATUS_DT", "WORKERS.DEPARTMENT_ID", "CLIETNS.MAP_IMG",
                          "ORDER_POINTS.ODR_ID", "ORDERS.IS_CLOSED", "WORKER_JOBS.UNIFORM", "CLIENT_TAXES.IS_COMMON",
                          "ORDER_POINTS_REPORTS.CLIENT_DEP_ID", "SYSTEM_PARAMS.VALUE", "USERS.ISADMIN", "CATALOG.EDITABLECAT",
                          "SPECS.EMPL_TAX_DEF", "DOCUMENTS.DOCNAME", "WORKER_COMMENTS.IS_ACTUAL", "CLIENT_DEPS.IS_OLD"}) {
        EXPECT_TRUE(columns.contains(QLatin1String(c))) << c;
    }
    const QStringList gens = names(db, "select rdb$generator_name from rdb$generators where rdb$system_flag = 0");
    // Exactly sixteen user generators: adding or dropping one changes this count.
    EXPECT_EQ(gens.size(), 16);
    EXPECT_TRUE(gens.contains("GEN_USESR_ID"));
    const QStringList procs = names(db, "select rdb$procedure_name from rdb$procedures");
    for (const char *p : {"GETUCHNUM", "GETWORKEDHOURS", "GET_DEFJOB_STAVKA", "GET_ORD_FILLSTATE", "GET_CLIENT_BYORD",
                          "GET_CLIENT_BYPOINT", "GETNAMEFROMCAT", "CHECK_ORD_CLOSED", "GET_ORDER_COUNTS", "CHECK_WORKER_BYSPEC",
                          "CHECK_WORKER_BYCLIENT", "SET_TAXES_TO_ORDER"}) {
        EXPECT_TRUE(procs.contains(QLatin1String(p))) << p;
    }
    const QStringList idx = names(db, "select rdb$index_name from rdb$indices where rdb$system_flag = 0");
    for (const char *i : {"ORDERS_IDX1", "ORDERS_IDX2", "WORKER_JOBS_IDX1"}) { EXPECT_TRUE(idx.contains(QLatin1String(i))) << i; }
    // The schema version recorded in SYSTEM_PARAMS must match the schema built here.
    EXPECT_EQ(db.dm().GetSysParam("db_ver"), "7");
}

TEST(Schema, KeysDefaultsAndStamps)
{
    TestDb db;
    // A catalog entry of category 400 gets a key above 4000 that collides with nothing.
    db.exec("insert into CATALOG (CATNUM, NAME) values (400, 'Тест')");
    // Two entries in the same category must get distinct keys, and the grouped count below finds
    // no ID that is used twice.
    db.exec("insert into CATALOG (CATNUM, NAME) values (400, 'Тест 2')");
    EXPECT_GT(db.scalar("select min(ID) from CATALOG where NAME starting 'Тест'").toLongLong(), 4000);
    EXPECT_EQ(db.scalar("select count(*) from CATALOG group by ID having count(*) > 1").toLongLong(), 0);
    // Category listings never include the heading row N*10.
    EXPECT_EQ(
        db.scalar("select count(*) from catalog where catalog.catnum = 400 and catalog.id > catalog.catnum*10 and id <= 4000")
            .toLongLong(),
        0);

    db.exec("insert into WORKERS (FIO, FIO_SHORT) values ('Иванов Иван', 'Иванов И.')");
    db.exec("insert into CLIETNS (CLIENTNAME, SHORTNAME) values ('ООО Ромашка', 'Ромашка')");
    // ISOLD defaults to 0 for new workers and clients, so the filters on ISOLD = 0 find them
    // without it being set.
    EXPECT_EQ(db.scalar("select ISOLD from WORKERS").toLongLong(), 0);
    EXPECT_EQ(db.scalar("select ISOLD from CLIETNS").toLongLong(), 0);
    // The insert gives no ID and no stamps: the server must fill the key and both time stamps.
    db.exec("insert into ORDERS (CLIENT_ID, ORD_DATETIME) values ((select ID from CLIETNS), current_date)");
    const QList<QVariant> o = db.dm().readRow("select ID, CREATDATETIME, UPDATE_DATETIME from ORDERS");
    EXPECT_GT(o.at(0).toLongLong(), 0);
    EXPECT_TRUE(o.at(1).toDateTime().isValid());
    EXPECT_TRUE(o.at(2).toDateTime().isValid());
    // Required columns are refused when missing.
    EXPECT_THROW(db.exec("insert into WORKERS (FIO) values ('x')"), DbError);
    EXPECT_THROW(db.exec("insert into ORDER_POINTS (ODR_ID, SPEC_ID, STARTTIME, ENDTIME, PLANWORKERSNUM) "
                         "values ((select ID from ORDERS), null, '09:00', '14:00', 1)"),
                 DbError);
}

TEST(Schema, RussianCollationAndCaseFreeSearch)
{
    TestDb db;
    // Lowercase and Ё names test the collation: Ё sorts between Е and Ж, and a lowercase name is
    // not pushed after the uppercase ones.
    for (const char *n : {"Ёлкин", "абрамов", "Жуков", "Ежов"}) {
        db.exec(QStringLiteral("insert into WORKERS (FIO, FIO_SHORT) values ('x', '%1')").arg(QString::fromUtf8(n)));
    }
    EXPECT_EQ(names(db, "select FIO_SHORT from WORKERS order by FIO_SHORT"), (QStringList{"абрамов", "Ежов", "Ёлкин", "Жуков"}));
    // upper() folds Cyrillic, Ё included, so a prefix search works whatever case the stored name
    // has.
    EXPECT_EQ(names(db, "select FIO_SHORT from WORKERS where upper(FIO_SHORT) starting 'ЁЛ'"), QStringList{"Ёлкин"});
    EXPECT_EQ(names(db, "select FIO_SHORT from WORKERS where upper(FIO_SHORT) starting upper('АБР')"), QStringList{"абрамов"});
}

namespace {

// Keys of the rows that makeAgency creates.
struct SmallAgency
{
    qint64 client, spec, order, point, worker;
};

// One client ordering two loaders for today, and a worker without a medical book.
SmallAgency makeAgency(TestDb &db)
{
    AgencyBuilder b(db);
    SmallAgency a{};
    a.client = b.client("ООО Ромашка");
    a.spec = b.spec("Грузчик", {.workerRate = 150});
    a.order = b.order(a.client, QDate::currentDate());
    // A 09:00 to 14:00 point planned for two workers, which is a five-hour shift.
    a.point = b.point(a.order, a.spec, QTime(9, 0), QTime(14, 0), {.planned = 2});
    // HAVELKM is stored as null rather than left to its default.
    a.worker = b.worker("Петров Пётр", {.more = {{"HAVELKM", QVariant()}}});
    return a;
}

}   // namespace

TEST(Schema, ServerProcedures)
{
    TestDb db;
    const SmallAgency a = makeAgency(db);
    // Default pay on the agency's point for the given hours, with prev as the worker's hours of
    // the previous month. Both are parsed as Money.
    auto stavka = [&](const char *hours, const char *prev) {
        return db.dm().GetJobDefStavka(a.point, a.spec, *Money::parse(hours), a.worker, *Money::parse(prev));
    };
    // Without rate lines: the specialty's default rate times the hours.
    EXPECT_EQ(stavka("5", "0").toSqlText(), "750");
    // A default line of the client wins over the specialty.
    db.exec(QStringLiteral("insert into CLIENT_TAXES (CLIENT_ID, IS_COMMON, SPEC_ID, HAVE_LKM, HOURS_OT, HOURS_DO, STAVKA) "
                           "values (%1, 1, %2, 0, 0, 0, 200)")
                .arg(a.client)
                .arg(a.spec));
    // A second default line for the same client and specialty, at 250, from 100 previous-month
    // hours upward.
    db.exec(QStringLiteral("insert into CLIENT_TAXES (CLIENT_ID, IS_COMMON, SPEC_ID, HAVE_LKM, HOURS_OT, HOURS_DO, STAVKA) "
                           "values (%1, 1, %2, 0, 100, 0, 250)")
                .arg(a.client)
                .arg(a.spec));
    // With prev 0 only the line starting at 0 applies: 7.5 × 200 = 1500.
    EXPECT_EQ(stavka("7.5", "0").toSqlText(), "1500");
    // With prev 100 the line starting at 100 applies: 2 × 250 = 500.
    EXPECT_EQ(stavka("2", "100").toSqlText(), "500");   // inclusive lower bound, 0 = no upper bound
    // Copying to the order twice adds each line once; then the order's own lines count.
    db.exec(QStringLiteral("execute procedure SET_TAXES_TO_ORDER(%1, %2)").arg(a.client).arg(a.order));
    // The second call must add nothing, so the order still holds exactly two lines, one for each
    // client default.
    db.exec(QStringLiteral("execute procedure SET_TAXES_TO_ORDER(%1, %2)").arg(a.client).arg(a.order));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from CLIENT_TAXES where ORDER_ID = %1 and IS_COMMON = 0").arg(a.order))
                  .toLongLong(),
              2);
    // The order's own lines now come before the client's defaults: prev 10 is below 100, so the
    // line starting at 0, now 300, gives 1 × 300.
    db.exec(QStringLiteral("update CLIENT_TAXES set STAVKA = 300 where ORDER_ID = %1 and HOURS_OT = 0").arg(a.order));
    EXPECT_EQ(stavka("1", "10").toSqlText(), "300");
    // Zero hours gives zero pay, even with rate lines present.
    EXPECT_EQ(stavka("0", "10").raw(), 0);

    // Duplicates of either kind are refused with a message naming UNIQUE.
    for (const QString &dup :
         {QStringLiteral(
              "insert into CLIENT_TAXES (CLIENT_ID, IS_COMMON, SPEC_ID, HAVE_LKM, HOURS_OT, HOURS_DO, STAVKA) values (%1, 1, %2, 0, 0, 0, 1)"),
          QStringLiteral(
              "insert into CLIENT_TAXES (CLIENT_ID, ORDER_ID, IS_COMMON, SPEC_ID, HAVE_LKM, HOURS_OT, HOURS_DO, STAVKA) values (%1, %3, 0, %2, 0, 0, 0, 1)")}) {
        // The first text repeats a client default line and the second repeats an order line. Each
        // must throw DbError naming UNIQUE, and getting past the insert counts as a failure.
        try {
            db.exec(dup.arg(a.client).arg(a.spec).arg(a.order));
            ADD_FAILURE() << "duplicate accepted";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains("UNIQUE")) << e.message().toStdString();
        }
    }

    // With order id 0 the procedure finds the order through the point, so closing the order turns
    // CLOSED from 0 to 1.
    EXPECT_EQ(db.scalar(QStringLiteral("select CLOSED from CHECK_ORD_CLOSED(0, %1)").arg(a.point)).toLongLong(), 0);
    db.exec(QStringLiteral("update ORDERS set IS_CLOSED = 1 where ID = %1").arg(a.order));
    EXPECT_EQ(db.scalar(QStringLiteral("select CLOSED from CHECK_ORD_CLOSED(0, %1)").arg(a.point)).toLongLong(), 1);
    // An unknown order still gives exactly one row.
    EXPECT_EQ(db.scalar("select count(*) from GET_ORDER_COUNTS(987654)").toLongLong(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select NEEDED_COUNT from GET_ORDER_COUNTS(%1)").arg(a.order)).toLongLong(), 2);
    // UCHNUM is the worker ID left-padded with zeros to five digits, so 42 becomes 00042.
    EXPECT_EQ(db.scalar(QStringLiteral("select UCHNUM from GETUCHNUM(%1)").arg(a.worker)).toString(),
              QString::number(a.worker).rightJustified(5, '0'));
    // The same number in the sub-select form the screens use, wrapped in (№ and ).
    EXPECT_EQ(
        db.scalar(QStringLiteral("select '(№' || (select UchNum from GetUchNum(%1)) || ')' from rdb$database").arg(a.worker))
            .toString(),
        "(№" + QString::number(a.worker).rightJustified(5, '0') + ")");
}

TEST(Schema, CheckOrdClosedIsTheTextTheUpgradeCreates)
{
    TestDb db;
    // Reads the stored source, re-creates the procedure with the upgrade's text, and expects the
    // stored source to be unchanged, so a fresh schema and an upgraded one hold the same text.
    const QString source =
        QStringLiteral("select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'CHECK_ORD_CLOSED'");
    const QString created = db.scalar(source).toString();
    db.exec(
        "create or alter procedure CHECK_ORD_CLOSED (ORD_ID integer not null, POINT_ID integer not null) returns ( CLOSED smallint) "
        "as  declare variable ORD_ID_ integer; begin   closed = 0;  if (ORD_ID >0) then begin select IS_CLOSED from Orders where ID = "
        ":ord_id   into closed;  end else begin     Select o.odr_id,(select IS_CLOSED from Orders where ID = o.odr_id)  from "
        "order_points o where o.id = :point_id  into ord_id_, closed; end  if (closed is null) then closed = 0;   suspend; end");
    EXPECT_FALSE(created.isEmpty());
    EXPECT_EQ(created, db.scalar(source).toString());
}

TEST(Schema, SelectableProceduresGiveOneRowWhateverTheKey)
{
    TestDb db;
    // Each selectable procedure must give exactly one row for an unknown or null key, so a
    // sub-select over it in a column list never meets zero or several rows.
    for (const char *call :
         {"GETUCHNUM(987654)", "GETUCHNUM(null)", "GETWORKEDHOURS(987654)", "GET_DEFJOB_STAVKA(987654, 987654, 4, 987654, 0)",
          "GET_ORD_FILLSTATE(987654)", "GET_CLIENT_BYORD(987654)", "GET_CLIENT_BYPOINT(987654)", "GETNAMEFROMCAT(987654)",
          "CHECK_ORD_CLOSED(987654, 0)", "CHECK_ORD_CLOSED(0, 987654)", "GET_ORDER_COUNTS(987654)",
          "CHECK_WORKER_BYSPEC(987654, 987654)", "CHECK_WORKER_BYCLIENT(987654, 987654)"}) {
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(call))).toLongLong(), 1) << call;
    }
    // Unknown keys give 0 where the callers add up or compare.
    EXPECT_EQ(db.scalar("select CURMONTHHOURS + LASTMONTHHOURS from GETWORKEDHOURS(987654)").toLongLong(), 0);
    EXPECT_EQ(db.scalar("select STAVKA from GET_DEFJOB_STAVKA(987654, 987654, 4, 987654, 0)").toLongLong(), 0);
    EXPECT_EQ(db.scalar("select FILLSTATUS from GET_ORD_FILLSTATE(987654)").toLongLong(), 0);
    EXPECT_EQ(db.scalar("select RES from CHECK_WORKER_BYCLIENT(987654, 987654)").toLongLong(), 0);
}

TEST(Schema, ProceduresReadTheAgencyData)
{
    TestDb db;
    const SmallAgency a = makeAgency(db);
    auto value = [&](const QString &sql) { return db.scalar(sql); };
    AgencyBuilder b(db);
    auto addJob = [&](qint64 point, const char *hours) { b.job(point, a.worker, {.hours = hours}); };
    // Before any job the point is 0 of 2 filled.
    EXPECT_EQ(value(QStringLiteral("select FILL_STR from GET_ORD_FILLSTATE(%1)").arg(a.point)).toString(), "0/2");
    addJob(a.point, "5");
    addJob(a.point, "0");   // a job without hours does not fill the point
    // One job with hours fills one place of two, and FILLSTATUS stays 0 while the point is short
    // of its plan.
    EXPECT_EQ(value(QStringLiteral("select FILLSTATUS || ' ' || FILL_STR from GET_ORD_FILLSTATE(%1)").arg(a.point)).toString(),
              "0 1/2");
    addJob(a.point, "3.5");
    // Two jobs with hours reach 2/2, and FILLSTATUS becomes 1.
    EXPECT_EQ(value(QStringLiteral("select FILLSTATUS || ' ' || FILL_STR from GET_ORD_FILLSTATE(%1)").arg(a.point)).toString(),
              "1 2/2");

    // Hours of this month and of the previous one; older jobs count in neither.
    for (const int monthsBack : {1, 3}) {
        const qint64 order = b.order(a.client, QDate::currentDate().addMonths(-monthsBack));
        addJob(b.point(order, a.spec, QTime(9, 0), QTime(14, 0)), "4");
    }
    // On the last days of a month the previous month may be shorter: the
    // job dated a month back then still falls in this one.
    if (QDate::currentDate().addMonths(-1).day() == QDate::currentDate().day()) {
        EXPECT_EQ(value(QStringLiteral("select CURMONTHHOURS || ' ' || LASTMONTHHOURS from GETWORKEDHOURS(%1)").arg(a.worker))
                      .toString(),
                  "8.5000 4.0000");
    }

    // Client of an order and of a point, catalog names, the two worker checks.
    EXPECT_EQ(value(QStringLiteral("select CLIENT_SNAME || ' ' || CLIENT_ID from GET_CLIENT_BYORD(%1)").arg(a.order)).toString(),
              QStringLiteral("Ромашка %1").arg(a.client));
    EXPECT_EQ(value(QStringLiteral("select CLIENT_SNAME from GET_CLIENT_BYPOINT(%1)").arg(a.point)).toString(), "Ромашка");
    // GETNAMEFROMCAT must give the same name that CATALOG holds for that ID.
    EXPECT_EQ(value("select NAME from GETNAMEFROMCAT(4004)").toString(),
              value("select NAME from CATALOG where ID = 4004").toString());
    // The specialty check is 0 until a WORKER_SPECS row links the worker and the specialty.
    EXPECT_EQ(value(QStringLiteral("select RES from CHECK_WORKER_BYSPEC(%1, %2)").arg(a.worker).arg(a.spec)).toLongLong(), 0);
    db.exec(QStringLiteral("insert into WORKER_SPECS (WORKER_ID, SPEC_ID) values (%1, %2)").arg(a.worker).arg(a.spec));
    EXPECT_EQ(value(QStringLiteral("select RES from CHECK_WORKER_BYSPEC(%1, %2)").arg(a.worker).arg(a.spec)).toLongLong(), 1);
    // The client check takes the client first and the worker second, and gives 1 here.
    EXPECT_EQ(value(QStringLiteral("select RES from CHECK_WORKER_BYCLIENT(%1, %2)").arg(a.client).arg(a.worker)).toLongLong(), 1);

    // Order totals: needed, jobs (with the 0-hour one), billing persons, man-hours, amount, job hours.
    db.exec(QStringLiteral(
                "insert into ORDER_POINTS_REPORTS (ORDER_ID, MANSNUM, HOURS, DOGOVOR_PRICE, SUMM) values (%1, 3, 4, 250, 3000)")
                .arg(a.order));
    // The expected text is needed 2, jobs 3 (the zero-hour one included), billing persons 3,
    // man-hours 3 × 4 = 12, amount 3000, and job hours 5 + 0 + 3.5 = 8.5. The jobs of other orders
    // are not counted.
    EXPECT_EQ(
        value(QStringLiteral("select NEEDED_COUNT || ' ' || PLANED_COUNT || ' ' || REP_PLANED_COUNT || ' ' || REP_HOURS_COUNT "
                             "|| ' ' || REP_SUMM || ' ' || PLANED_HOURS_COUNT from GET_ORDER_COUNTS(%1)")
                  .arg(a.order))
            .toString(),
        "2 3 3 12.0000 3000.0000 8.5000");
}

// Every job carries the date of its order: set when it is stored, followed
// when the order's date or the point's order changes, which leaves the job's
// UPDATE_DATETIME alone (nobody edited the job).
TEST(Schema, JobsCarryTheDateOfTheirOrder)
{
    TestDb db;
    const SmallAgency a = makeAgency(db);
    AgencyBuilder b(db);
    // A four-hour job on the agency's point. Its JOB_DATE must start as its order's ORD_DATETIME.
    const qint64 job = b.job(a.point, a.worker, {.hours = "4"});
    auto jobDate = [&] { return db.scalar(QStringLiteral("select JOB_DATE from WORKER_JOBS where ID = %1").arg(job)).toDate(); };
    auto stamp = [&] { return db.scalar(QStringLiteral("select UPDATE_DATETIME from WORKER_JOBS where ID = %1").arg(job)); };
    EXPECT_EQ(jobDate(), db.scalar(QStringLiteral("select ORD_DATETIME from ORDERS where ID = %1").arg(a.order)).toDate());

    // The stamp is kept so it can be checked after the date has been followed through two changes.
    const QVariant stored = stamp();
    const QDate moved = QDate::currentDate().addMonths(-1);
    // Moving the order's date must move the job's date with it.
    db.exec(QStringLiteral("update ORDERS set ORD_DATETIME = '%1' where ID = %2").arg(moved.toString(Qt::ISODate)).arg(a.order));
    EXPECT_EQ(jobDate(), moved);
    const QDate other(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const qint64 otherOrder = b.order(a.client, other);
    // Moving the point to another order, dated the first of this month, gives the job that order's
    // date.
    db.exec(QStringLiteral("update ORDER_POINTS set ODR_ID = %1 where ID = %2").arg(otherOrder).arg(a.point));
    EXPECT_EQ(jobDate(), other);
    EXPECT_EQ(stamp(), stored);
    // The hours follow the date: the job now counts in this month.
    EXPECT_EQ(db.scalar(QStringLiteral("select CURMONTHHOURS || '' from GETWORKEDHOURS(%1)").arg(a.worker)).toString(), "4.0000");

    // A value given by whoever writes the job does not stand: the order decides.
    db.exec(QStringLiteral("update WORKER_JOBS set JOB_DATE = '2001-01-01', COMMS = 'x' where ID = %1").arg(job));
    // Even a direct write to JOB_DATE is overridden by the order's date.
    EXPECT_EQ(jobDate(), other);
}
