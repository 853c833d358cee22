#pragma once

// Rows of a small agency for database tests: clients with their departments,
// contacts and rates, specialties, orders with their points and billing lines,
// workers with their specialties and comments, and the jobs that join them.
// Each call inserts one row (bound parameters, `returning ID`), commits it and
// gives back its key:
//
//     AgencyBuilder b(db);
//     const qint64 c = b.client("ООО Ромашка");                 // short name "Ромашка"
//     const qint64 s = b.spec("Грузчик", {.workerRate = 150});
//     const qint64 o = b.order(c, QDate(2026, 6, 1), {.closed = true});
//     const qint64 p = b.point(o, s, QTime(9, 0), QTime(14, 0), {.planned = 2});
//     const qint64 w = b.worker("Иванов Иван Иванович");         // short name "Иванов И.И."
//     const qint64 j = b.job(p, w, {.hours = "3,5"});            // the point's specialty
//
// Only the columns named are written; the others get the server's defaults.
// Amounts (rates, hours, sums) are QVariants holding a whole number, a Money
// or a text such as "175,5"; they reach the server exact.
// `more` adds any other columns of the row: {.more = {{"PHONE1", "111"}}}.

#include "testdb.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

namespace Agency {

struct Client
{
    QString shortName;      // empty: the name without its legal form ("ООО «Вега»" gives "Вега")
    QString comm;           // the note shown when the client is chosen
    bool removed = false;   // ISOLD
    Columns more;
};

struct Spec
{
    QVariant workerRate;   // WORKER_TAX_DEF
    bool removed = false;
    Columns more;
};

struct Rate
{
    qint64 order = 0;     // 0: a default line of the client (IS_COMMON = 1); else the order's own line
    bool lkm = false;     // HAVE_LKM
    QVariant hoursFrom;   // HOURS_OT
    QVariant hoursTo;     // HOURS_DO
};

struct Order
{
    bool closed = false;
    QString address;   // ORDADRESTEXT
    QString comms;
    qint64 user = 0;   // creator and last editor (CREATORUSER_ID, UPDATEUSER_ID)
    Columns more;
};

struct Point
{
    int planned = 1;     // PLANWORKERSNUM
    qint64 gender = 0;   // GEND_ID (1001, 1002, ...); 0: any
    QString comms;
    qint64 user = 0;   // UPDATEUSER_ID
    Columns more;
};

struct Worker
{
    QString shortName;   // empty: surname and initials ("Иванов Иван Иванович" gives "Иванов И.И.")
    qint64 gender = 0;   // GEND_ID; 0: none
    QDate birth;
    bool dismissed = false;   // ISOLD
    Columns more;
};

struct Job
{
    qint64 spec = 0;   // 0: the specialty of the point
    QTime start, end;
    QVariant hours;
    QVariant tarif;
    QVariant fine;   // SHTRAF
    bool payed = false;
    qint64 user = 0;   // UPDATEUSER_ID
    Columns more;
};

struct Billing
{
    qint64 department = 0;   // CLIENT_DEP_ID; 0: none
    int persons = 0;         // MANSNUM; 0: none
    QVariant hours;
    QVariant price;   // DOGOVOR_PRICE
    QVariant sum;     // SUMM
    qint64 user = 0;
    Columns more;
};

// The short forms the builder gives when none is named.
QString clientShortName(const QString &name);
QString workerShortName(const QString &fio);

}   // namespace Agency

class AgencyBuilder
{
public:
    explicit AgencyBuilder(TestDb &db) : m_db(db) {}

    qint64 client(const QString &name, const Agency::Client &more = {});
    qint64 department(qint64 client, const QString &name, bool hidden = false);
    qint64 contact(qint64 client, const QString &fio, const Columns &more = {});
    qint64 spec(const QString &name, const Agency::Spec &more = {});
    // A rate line of a client (CLIENT_TAXES).
    qint64 rate(qint64 client, qint64 spec, const QVariant &rate, const Agency::Rate &more = {});
    qint64 order(qint64 client, const QDate &date, const Agency::Order &more = {});
    qint64 point(qint64 order, qint64 spec, const QTime &start, const QTime &end, const Agency::Point &more = {});
    // A billing line of an order (ORDER_POINTS_REPORTS).
    qint64 billing(qint64 order, const Agency::Billing &more = {});
    qint64 worker(const QString &fio, const Agency::Worker &more = {});
    // A specialty of a worker, proven at a client when `client` is not 0.
    qint64 workerSpec(qint64 worker, qint64 spec, qint64 client = 0, const QString &comms = {});
    qint64 comment(qint64 worker, const QDate &date, const QString &text);
    qint64 job(qint64 point, qint64 worker, const Agency::Job &more = {});
    qint64 metro(const QString &name, bool closed = false);
    qint64 document(qint64 worker, const QByteArray &picture = {});
    // Any other row.
    qint64 insert(const QString &table, const Columns &values) { return m_db.insert(table, values); }

private:
    TestDb &m_db;
};
