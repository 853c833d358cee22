// The builder of agency rows that the database tests stand on: the keys it
// gives back are those of the rows the server stored, with the values asked for.
#include "agency.h"
#include "testdb.h"

#include <gtest/gtest.h>

// Each case pairs a name with the short form expected when none is given. The name is streamed
// after a failed check, so the failing case is named in the output.
TEST(AgencyBuilder, ShortFormsWhenNoneIsNamed)
{
    const struct
    {
        const char *name, *shortName;
    } clients[] = {
        {"ООО Ромашка", "Ромашка"},
        {"ООО «Северный склад»", "Северный склад"},
        {"ИП Петров", "Петров"},
        {"Вега", "Вега"},
    };
    // Expected values go through QString::fromUtf8, so the UTF-8 source literals compare equal to
    // what clientShortName returns.
    for (const auto &c : clients) { EXPECT_EQ(Agency::clientShortName(c.name), QString::fromUtf8(c.shortName)) << c.name; }
    // Worker cases keep the surname and cut each further word to its first letter and a dot, so
    // "Иванов Иван Иванович" gives "Иванов И.И.". An apostrophe in the surname survives, and a
    // lone surname is kept as it is.
    const struct
    {
        const char *fio, *shortName;
    } workers[] = {
        {"Иванов Иван Иванович", "Иванов И.И."},
        {"Антонов Антон", "Антонов А."},
        {"О'Брайен Дэн", "О'Брайен Д."},
        {"Иванов", "Иванов"},
    };
    for (const auto &w : workers) { EXPECT_EQ(Agency::workerShortName(w.fio), QString::fromUtf8(w.shortName)) << w.fio; }
}

TEST(AgencyBuilder, KeysAreThoseOfTheStoredRows)
{
    TestDb db;
    AgencyBuilder b(db);
    // The key returned here is checked below as the order's CREATORUSER_ID.
    const qint64 user = db.signInAs(QStringLiteral("director"), 1);
    // The option structs use designated initializers, so unnamed fields keep their defaults. This
    // client therefore gets the derived short name, checked below as "Ромашка".
    const qint64 client = b.client("ООО Ромашка", {.comm = "Пропуск"});
    // An explicit shortName replaces the derived one, and removed is stored as ISOLD = 1.
    const qint64 other = b.client("ООО Вега", {.shortName = "Вега-2", .removed = true});
    const qint64 dep = b.department(client, "Склад");
    const qint64 spec = b.spec("Грузчик", {.workerRate = "150,5"});
    // A rate without an order is the common one, counted below by IS_COMMON = 1 and a null
    // ORDER_ID.
    b.rate(client, spec, 200);
    const qint64 order = b.order(client, QDate(2026, 6, 1), {.closed = true, .user = user});
    // A rate bound to an order is stored with IS_COMMON = 0, and hoursFrom lands in HOURS_OT.
    b.rate(client, spec, 210, {.order = order, .lkm = true, .hoursFrom = 100});
    const qint64 point = b.point(order, spec, QTime(9, 0), QTime(14, 30), {.planned = 2, .gender = 1001});
    const qint64 worker =
        b.worker("Петров Пётр Петрович", {.gender = 1001, .birth = QDate(1990, 3, 15), .more = {{"PHONE1", "111"}}});
    const qint64 job = b.job(point, worker, {.hours = "3,5", .tarif = 1000});
    const qint64 bill = b.billing(order, {.department = dep, .persons = 2, .hours = 5, .price = 300, .sum = 3000});

    const QList<qint64> keys{client, other, dep, spec, order, point, worker, job, bill};
    // Every key, including those of rows built from other rows, must be a positive stored key.
    for (const qint64 k : keys) { EXPECT_GT(k, 0); }
    // The %1 in each statement takes the key, and readRow gives back the row's columns as a
    // QList<QVariant>.
    auto row = [&](const QString &sql, qint64 id) { return db.dm().readRow(sql.arg(id)); };
    EXPECT_EQ(row("select SHORTNAME, COMM, ISOLD from CLIETNS where ID = %1", client),
              (QList<QVariant>{QStringLiteral("Ромашка"), QStringLiteral("Пропуск"), qlonglong(0)}));
    EXPECT_EQ(row("select SHORTNAME, ISOLD from CLIETNS where ID = %1", other),
              (QList<QVariant>{QStringLiteral("Вега-2"), qlonglong(1)}));
    // The rate given to the builder as "150,5" comes back equal to Money parsed from the same
    // text.
    EXPECT_EQ(db.scalar(QStringLiteral("select WORKER_TAX_DEF from SPECS where ID = %1").arg(spec)).value<Money>(),
              *Money::parse("150,5"));
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) from CLIENT_TAXES where CLIENT_ID = %1 and IS_COMMON = 1 and ORDER_ID is null")
                      .arg(client))
            .toInt(),
        1);
    EXPECT_EQ(db.scalar(QStringLiteral("select HOURS_OT from CLIENT_TAXES where ORDER_ID = %1 and IS_COMMON = 0 and HAVE_LKM = 1")
                            .arg(order))
                  .value<Money>(),
              Money::fromInt(100));
    EXPECT_EQ(row("select CLIENT_ID, IS_CLOSED, CREATORUSER_ID from ORDERS where ID = %1", order),
              (QList<QVariant>{client, qlonglong(1), user}));
    EXPECT_EQ(row("select ODR_ID, ENDTIME, PLANWORKERSNUM, GEND_ID from ORDER_POINTS where ID = %1", point),
              (QList<QVariant>{order, QTime(14, 30), qlonglong(2), qlonglong(1001)}));
    EXPECT_EQ(row("select FIO_SHORT, BIRTHDATE, PHONE1 from WORKERS where ID = %1", worker),
              (QList<QVariant>{QStringLiteral("Петров П.П."), QDate(1990, 3, 15), QStringLiteral("111")}));
    // A job takes the specialty of its point; hours reach the server exact.
    EXPECT_EQ(row("select SPEC_ID, HOURS from WORKER_JOBS where ID = %1", job),
              (QList<QVariant>{spec, QVariant::fromValue(*Money::parse("3,5"))}));
    EXPECT_EQ(db.scalar(QStringLiteral("select CLIENT_DEP_ID from ORDER_POINTS_REPORTS where ID = %1").arg(bill)).toLongLong(),
              dep);

    // A row the server refuses leaves nothing behind.
    EXPECT_THROW(b.point(order, 0, QTime(9, 0), QTime(10, 0)), DbError);
    // A count of one shows that only the point built earlier is stored.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from ORDER_POINTS")).toInt(), 1);
}
