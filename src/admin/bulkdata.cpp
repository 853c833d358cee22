#include "bulkdata.h"

#include "money.h"
#include "referencedata.h"
#include "rowwriter.h"
#include "seededrandom.h"
#include "shifthours.h"
#include "tdm.h"

#include <QHash>
#include <QSet>
#include <QTime>

namespace BulkData {

namespace {

struct Specialty
{
    qint64 id = 0;
    Money workerRate;
    Money clientRate;
    QString name;
};

struct Shift
{
    QTime start, end;
};

struct PlannedPoint
{
    int spec = 0;
    int shift = 0;
    int planned = 1;
    QList<int> workers;   // indexes into the worker IDs
};

struct PlannedOrder
{
    int client = 0;
    int day = 0;          // offset from today
    QList<PlannedPoint> points;
};

QVariant money(Money m) { return QVariant::fromValue(m); }

QList<Specialty> ensureSpecs(Connection *db, Transaction *tr)
{
    QList<Specialty> specs;
    {
        Statement st(db, tr, QStringLiteral("select ID, WORKER_TAX_DEF, EMPL_TAX_DEF, NAME from SPECS where ISOLD = 0 or ISOLD is null order by ID"));
        st.openCursor();
        while (st.fetch()) {
            specs << Specialty{st.value(0).toLongLong(), st.value(1).value<Money>(), st.value(2).value<Money>(), st.value(3).toString()};
        }
    }
    if (!specs.isEmpty()) { return specs; }
    RowWriter w(db, tr, QStringLiteral("SPECS"), {QStringLiteral("NAME"), QStringLiteral("WORKER_TAX_DEF"), QStringLiteral("EMPL_TAX_DEF")});
    for (const auto &t : ReferenceData::trades()) {
        Specialty s{0, Money::fromInt(t.workerRate), Money::fromInt(t.clientRate), QString::fromUtf8(t.name)};
        s.id = w.insert({s.name, money(s.workerRate), money(s.clientRate)});
        specs << s;
    }
    return specs;
}

QList<qint64> ensureStations(Connection *db, Transaction *tr)
{
    QList<qint64> ids;
    {
        Statement st(db, tr, QStringLiteral("select ID from METRO_STATIONS order by ID"));
        st.openCursor();
        while (st.fetch()) { ids << st.value(0).toLongLong(); }
    }
    if (!ids.isEmpty()) { return ids; }
    RowWriter w(db, tr, QStringLiteral("METRO_STATIONS"), {QStringLiteral("NAME")});
    for (const QString &name : ReferenceData::metroStations()) { ids << w.insert({name}); }
    return ids;
}

} // namespace

BulkSummary generate(Connection *db, Transaction *tr, int workerCount, int orderCount, quint64 seed, const QDate &today)
{
    SeededRandom rnd(seed);
    BulkSummary sum;
    const QList<Specialty> specs = ensureSpecs(db, tr);
    const QList<qint64> stations = ensureStations(db, tr);
    const QList<Shift> shifts = {{QTime(8, 0), QTime(17, 0)}, {QTime(9, 0), QTime(18, 0)}, {QTime(9, 0), QTime(14, 0)},
                                 {QTime(10, 0), QTime(22, 0)}, {QTime(20, 0), QTime(8, 0)}};
    QList<Money> shiftHoursList;
    for (const Shift &s : shifts) { shiftHoursList << shiftHours(s.start, s.end); }

    // Clients with a department and default rate lines for three specialties.
    const int clientCount = orderCount > 0 ? qMax(5, orderCount / 200) : 0;
    QList<qint64> clientIds, clientDeps;
    QList<QString> clientAddresses;
    {
        RowWriter clients(db, tr, QStringLiteral("CLIETNS"),
                          {QStringLiteral("CLIENTNAME"), QStringLiteral("SHORTNAME"), QStringLiteral("ADRESFACT"), QStringLiteral("INN")});
        RowWriter deps(db, tr, QStringLiteral("CLIENT_DEPS"), {QStringLiteral("CLIENT_ID"), QStringLiteral("NAME")});
        RowWriter taxes(db, tr, QStringLiteral("CLIENT_TAXES"),
                        {QStringLiteral("CLIENT_ID"), QStringLiteral("IS_COMMON"), QStringLiteral("SPEC_ID"), QStringLiteral("STAVKA")});
        for (int i = 0; i < clientCount; ++i) {
            const QString address = ReferenceData::randomStreetAddress(rnd);
            const qint64 id = clients.insert({QStringLiteral("ООО «Заказчик %1»").arg(i + 1), QStringLiteral("Заказчик %1").arg(i + 1),
                                              address, QStringLiteral("77") + rnd.digits(8)});
            clientIds << id;
            clientAddresses << address;
            clientDeps << deps.insert({id, QStringLiteral("Склад")});
            const int first = rnd.below(static_cast<int>(specs.size()));
            for (int k = 0; k < qMin<int>(3, static_cast<int>(specs.size())); ++k) {
                const Specialty &s = specs.at((first + k) % specs.size());
                taxes.insert({id, 1, s.id, money(s.workerRate + Money::fromInt(10 * rnd.below(4)))});
            }
        }
        sum.clients = clientCount;
    }

    // Workers, with explicit keys from one generator block.
    QList<qint64> workerIds;
    workerIds.reserve(workerCount);
    {
        IdBlock keys(db, tr, QStringLiteral("GEN_WORKERS_ID"), workerCount);
        IdBlock specKeys(db, tr, QStringLiteral("GEN_WORKER_SPECS_ID"), workerCount);
        RowWriter workers(db, tr, QStringLiteral("WORKERS"),
                          {QStringLiteral("ID"), QStringLiteral("FIO"), QStringLiteral("FIO_SHORT"), QStringLiteral("PHONE1"),
                           QStringLiteral("GEND_ID"), QStringLiteral("BIRTHDATE"), QStringLiteral("PASSPORT_SER"), QStringLiteral("PASSPORT_NUM"),
                           QStringLiteral("FACT_ADRES"), QStringLiteral("METRO_ID"), QStringLiteral("HAVELKM"), QStringLiteral("WSTATUS_ID"),
                           QStringLiteral("DEPARTMENT_ID"), QStringLiteral("ISOLD")},
                          false);
        RowWriter workerSpecs(db, tr, QStringLiteral("WORKER_SPECS"), {QStringLiteral("ID"), QStringLiteral("WORKER_ID"), QStringLiteral("SPEC_ID")},
                              false);
        for (int i = 0; i < workerCount; ++i) {
            const auto person = ReferenceData::randomPerson(rnd);
            const qint64 id = keys.next();
            workers.insert({id, person.fio, TDM::GetShortName(person.fio), ReferenceData::randomPhone(rnd), person.male ? 1001 : 1002,
                            rnd.dateBetween(QDate(1965, 1, 1), QDate(2004, 12, 31)), rnd.digits(4), rnd.digits(6),
                            ReferenceData::randomStreetAddress(rnd), rnd.pick(stations), rnd.chance(30) ? 1 : 0, 4002,
                            6001 + rnd.below(3), 0});
            workerSpecs.insert({specKeys.next(), id, rnd.pick(specs).id});
            workerIds << id;
        }
        sum.workers = workerCount;
    }

    // Orders of the last year and the next two weeks, planned in memory first
    // so that every key block is taken at its exact size.
    QList<PlannedOrder> plan;
    plan.reserve(orderCount);
    QHash<int, QSet<int>> busyByDay;
    int pointTotal = 0, jobTotal = 0, reportTotal = 0;
    for (int i = 0; i < orderCount; ++i) {
        PlannedOrder o;
        o.client = rnd.below(clientCount);
        o.day = -365 + rnd.below(380);
        const int pointCount = rnd.between(1, 3);
        QSet<int> &busy = busyByDay[o.day];
        for (int p = 0; p < pointCount; ++p) {
            PlannedPoint pt;
            pt.spec = rnd.below(static_cast<int>(specs.size()));
            pt.shift = rnd.below(static_cast<int>(shifts.size()));
            pt.planned = rnd.between(1, 4);
            const int staffed = o.day < 0 ? pt.planned : rnd.below(pt.planned + 1);
            for (int j = 0; j < staffed && workerCount > 0; ++j) {
                // A worker has one shift a day; give up after a few tries on a full day.
                for (int attempt = 0; attempt < 20; ++attempt) {
                    const int w = rnd.below(workerCount);
                    if (busy.contains(w)) { continue; }
                    busy.insert(w);
                    pt.workers << w;
                    break;
                }
            }
            jobTotal += static_cast<int>(pt.workers.size());
            if (o.day < 0 && !pt.workers.isEmpty()) { ++reportTotal; }
            o.points << pt;
        }
        pointTotal += pointCount;
        plan << o;
    }

    IdBlock orderKeys(db, tr, QStringLiteral("GEN_ORDERS_ID"), orderCount);
    IdBlock pointKeys(db, tr, QStringLiteral("GEN_ORDER_POINTS_ID"), pointTotal);
    IdBlock jobKeys(db, tr, QStringLiteral("GEN_WORKER_JOBS_ID"), jobTotal);
    IdBlock reportKeys(db, tr, QStringLiteral("GEN_ORDER_POINTS_REPORTS_ID"), reportTotal);
    RowWriter orders(db, tr, QStringLiteral("ORDERS"),
                     {QStringLiteral("ID"), QStringLiteral("CLIENT_ID"), QStringLiteral("ORD_DATETIME"), QStringLiteral("ORDADRESTEXT"),
                      QStringLiteral("IS_CLOSED")},
                     false);
    RowWriter points(db, tr, QStringLiteral("ORDER_POINTS"),
                     {QStringLiteral("ID"), QStringLiteral("ODR_ID"), QStringLiteral("SPEC_ID"), QStringLiteral("GEND_ID"), QStringLiteral("STARTTIME"),
                      QStringLiteral("ENDTIME"), QStringLiteral("PLANWORKERSNUM")},
                     false);
    RowWriter jobs(db, tr, QStringLiteral("WORKER_JOBS"),
                   {QStringLiteral("ID"), QStringLiteral("ORDER_POINT_ID"), QStringLiteral("WORKER_ID"), QStringLiteral("SPEC_ID"),
                    QStringLiteral("START_TIME"), QStringLiteral("END_TIME"), QStringLiteral("HOURS"), QStringLiteral("TARIF"),
                    QStringLiteral("SHTRAF"), QStringLiteral("UNIFORM"), QStringLiteral("PAYED")},
                   false);
    RowWriter reports(db, tr, QStringLiteral("ORDER_POINTS_REPORTS"),
                      {QStringLiteral("ID"), QStringLiteral("ORDER_ID"), QStringLiteral("CLIENT_DEP_ID"), QStringLiteral("MANSNUM"),
                       QStringLiteral("HOURS"), QStringLiteral("DOGOVOR_PRICE"), QStringLiteral("SUMM")},
                      false);
    for (const PlannedOrder &o : plan) {
        const qint64 orderId = orderKeys.next();
        orders.insert({orderId, clientIds.at(o.client), today.addDays(o.day), clientAddresses.at(o.client), o.day < 0 ? 1 : 0});
        for (const PlannedPoint &pt : o.points) {
            const qint64 pointId = pointKeys.next();
            const Specialty &spec = specs.at(pt.spec);
            const Shift &shift = shifts.at(pt.shift);
            const Money hours = shiftHoursList.at(pt.shift);
            points.insert({pointId, orderId, spec.id, 1003, shift.start, shift.end, pt.planned});
            const Money pay = spec.workerRate * hours;
            for (int w : pt.workers) {
                jobs.insert({jobKeys.next(), pointId, workerIds.at(w), spec.id, shift.start, shift.end, money(hours), money(pay),
                             money(Money()), money(Money()), o.day < -7 ? 1 : 0});
            }
            if (o.day < 0 && !pt.workers.isEmpty()) {
                const qint64 mans = pt.workers.size();
                reports.insert({reportKeys.next(), orderId, clientDeps.at(o.client), mans, money(hours), money(spec.clientRate),
                                money(spec.clientRate * hours * mans)});
            }
        }
    }
    sum.orders = orderCount;
    sum.points = pointTotal;
    sum.jobs = jobTotal;
    sum.reports = reportTotal;
    return sum;
}

} // namespace BulkData
