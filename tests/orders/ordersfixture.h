/*
 * Gives the order tests a database fixture and a small writer of agency rows. AgencyRows turns
 * each call into one parameterised insert, runs and commits it in its own snapshot transaction,
 * and returns the ID the insert hands back. Callers chain these IDs: a client and a specialty
 * first, then an order, then its points, and jobs, rate lines or billing lines on those.
 * OrdersTest owns the TestDb and an AgencyRows bound to that database's connection, and signs in a
 * director before each test. It also adds a row counter and a helper that opens one order on the
 * orders tab.
 */
#pragma once

#include "money.h"
#include "tdm.h"
#include "testdb.h"

#include <QDate>
#include <QTime>
#include <gtest/gtest.h>

// Rows of a small agency, written with "insert ... returning ID" through
// bound values. Kept local and small: a shared builder can replace it.
class AgencyRows
{
public:
    explicit AgencyRows(Connection *db) : m_db(db) {}

    // Builds one "?" placeholder per column and binds values by position, so values must come in
    // the order of the columns; ORDERS with three columns gives "insert into ORDERS (CLIENT_ID,
    // ORD_DATETIME, IS_CLOSED) values (?, ?, ?) returning ID".
    qint64 insert(const QString &table, const QStringList &columns, const QList<QVariant> &values)
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i) { marks << QStringLiteral("?"); }
        // Each insert commits on its own, so the row is visible to every later transaction,
        // including those the code under test opens.
        Transaction tr(m_db, QStringLiteral("AgencyRowsTr"), Isolation::Snapshot);
        Statement st(m_db, &tr,
                     QStringLiteral("insert into %1 (%2) values (%3) returning ID")
                         .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        for (int i = 0; i < values.size(); ++i) { st.setParam(i, values.at(i)); }
        st.execute();
        // The returning clause yields a single column, read here as the new row's ID.
        const qint64 id = st.value(0).toLongLong();
        tr.commit();
        return id;
    }

    // CLIENTNAME gets the "ООО " prefix before the short name, while SHORTNAME keeps the name as
    // given.
    qint64 client(const QString &shortName, const QString &address = QStringLiteral("ул. Складская, 1"))
    {
        return insert(QStringLiteral("CLIETNS"),
                      {QStringLiteral("CLIENTNAME"), QStringLiteral("SHORTNAME"), QStringLiteral("ADRESFACT")},
                      {QStringLiteral("ООО ") + shortName, shortName, address});
    }
    qint64 spec(const QString &name, Money defaultRate = Money())
    {
        return insert(QStringLiteral("SPECS"), {QStringLiteral("NAME"), QStringLiteral("WORKER_TAX_DEF")},
                      {name, QVariant::fromValue(defaultRate)});
    }
    qint64 worker(const QString &shortName, int haveLkm = 0)
    {
        // FIO and FIO_SHORT both take the short name; GEND_ID is fixed and HAVELKM defaults to 0.
        return insert(QStringLiteral("WORKERS"),
                      {QStringLiteral("FIO"), QStringLiteral("FIO_SHORT"), QStringLiteral("GEND_ID"), QStringLiteral("HAVELKM")},
                      {shortName, shortName, 1001, haveLkm});
    }
    qint64 order(qint64 clientId, const QDate &date, bool closed = false)
    {
        // The flag is stored as 1 or 0 in IS_CLOSED, and only the date is bound to ORD_DATETIME.
        return insert(QStringLiteral("ORDERS"),
                      {QStringLiteral("CLIENT_ID"), QStringLiteral("ORD_DATETIME"), QStringLiteral("IS_CLOSED")},
                      {clientId, date, closed ? 1 : 0});
    }
    qint64 point(qint64 orderId, qint64 specId, const QTime &start, const QTime &end, int planned = 1)
    {
        return insert(QStringLiteral("ORDER_POINTS"),
                      {QStringLiteral("ODR_ID"), QStringLiteral("SPEC_ID"), QStringLiteral("STARTTIME"),
                       QStringLiteral("ENDTIME"), QStringLiteral("PLANWORKERSNUM")},
                      {orderId, specId, start, end, planned});
    }
    qint64 job(qint64 pointId, qint64 workerId, qint64 specId, const QTime &start, const QTime &end, Money hours,
               Money tarif = Money(), Money shtraf = Money(), Money uniform = Money())
    {
        // PAYED is always written as 0, so every job starts unpaid; tariff, fine and uniform
        // default to Money().
        return insert(QStringLiteral("WORKER_JOBS"),
                      {QStringLiteral("ORDER_POINT_ID"), QStringLiteral("WORKER_ID"), QStringLiteral("SPEC_ID"),
                       QStringLiteral("START_TIME"), QStringLiteral("END_TIME"), QStringLiteral("HOURS"), QStringLiteral("TARIF"),
                       QStringLiteral("SHTRAF"), QStringLiteral("UNIFORM"), QStringLiteral("PAYED")},
                      {pointId, workerId, specId, start, end, QVariant::fromValue(hours), QVariant::fromValue(tarif),
                       QVariant::fromValue(shtraf), QVariant::fromValue(uniform), 0});
    }
    // A rate line: of the client (orderId 0) or of one order.
    qint64 rate(qint64 clientId, qint64 orderId, qint64 specId, Money stavka)
    {
        // A zero orderId stores a null ORDER_ID with IS_COMMON 1, and any other stores the ID with
        // IS_COMMON 0: rate(c, 0, s, r) is a line of the client, rate(c, 7, s, r) a line of order
        // 7.
        return insert(QStringLiteral("CLIENT_TAXES"),
                      {QStringLiteral("CLIENT_ID"), QStringLiteral("ORDER_ID"), QStringLiteral("IS_COMMON"),
                       QStringLiteral("SPEC_ID"), QStringLiteral("STAVKA")},
                      {clientId, orderId ? QVariant(orderId) : QVariant(), orderId ? 0 : 1, specId, QVariant::fromValue(stavka)});
    }
    qint64 line(qint64 orderId, int mans, Money hours, Money price)
    {
        // SUMM is computed here as hours × mans × price: 4 hours, 2 men and a price of 300 give
        // 2400.
        return insert(
            QStringLiteral("ORDER_POINTS_REPORTS"),
            {QStringLiteral("ORDER_ID"), QStringLiteral("MANSNUM"), QStringLiteral("HOURS"), QStringLiteral("DOGOVOR_PRICE"),
             QStringLiteral("SUMM")},
            {orderId, mans, QVariant::fromValue(hours), QVariant::fromValue(price), QVariant::fromValue(hours * mans * price)});
    }

private:
    Connection *m_db;
};

// Parses a Latin-1 amount and unwraps the result with value() at once, so it is meant for literal
// amounts written in the tests.
inline Money M(const char *text) { return Money::parse(QString::fromLatin1(text)).value(); }
// A null variant, such as a NULL column yields, becomes a default Money rather than being
// converted.
inline Money moneyOf(const QVariant &v) { return v.isNull() ? Money() : v.value<Money>(); }

// A fresh database with a signed-in director and the local row writer.
class OrdersTest : public ::testing::Test
{
protected:
    // rows takes its connection from db in the initializer list; this works because db is declared
    // before rows, so swapping the two members would hand AgencyRows the connection of a TestDb
    // not yet built.
    OrdersTest() : rows(db.dm().DB) {}
    void SetUp() override { userId = db.signInAs(QStringLiteral("director"), Roles::Director); }

    TDM &dm() { return db.dm(); }
    // The argument is appended after "from", so it may carry a where clause, as in count("ORDERS
    // where ID = 5").
    int count(const QString &sqlFrom) { return db.scalar(QStringLiteral("select count(*) from ") + sqlFrom).toInt(); }

    // The orders tab on one order: its client's orders, the order current,
    // its details open.
    void showOrder(qint64 clientId, qint64 orderId)
    {
        dm().Men_OpenClientOrders(clientId);
        // On failure this ASSERT returns only from the helper, so a test that must stop there has
        // to check for a fatal failure after the call.
        ASSERT_TRUE(dm().Men_Ord_Q->locate(QStringLiteral("ID"), orderId));
        // The order is made current before the reload, so the details read are that order's.
        dm().Men_ReloadOrder();
    }

    TestDb db;
    AgencyRows rows;
    qint64 userId = 0;
};
