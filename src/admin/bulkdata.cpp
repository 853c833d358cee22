/*
 * Fills a database with several years of generated staffing data, driven by a single seeded random
 * source. generate builds a Generator whose run goes in a fixed order. It loads or seeds the
 * specialties and metro stations, takes up to five existing users as authors, then writes clients
 * with their rate lines and then workers. It then walks day by day through orders, points, jobs
 * and client reports, and last writes each worker's specialties, which depend on the job counts
 * gathered while booking. Keys come from database generators in blocks, rows go out through
 * RowWriter, and everything runs in the caller's transaction.
 */
#include "bulkdata.h"

#include "bulkrates.h"
#include "money.h"
#include "referencedata.h"
#include "rowwriter.h"
#include "seededrandom.h"
#include "shifthours.h"
#include "tdm.h"

#include <QDateTime>
#include <QTime>
#include <QVector>
#include <algorithm>
#include <climits>
#include <cmath>

namespace BulkData {

namespace {

// Fixed ids of reference rows, written into the gender and status columns as they are.
constexpr qint64 GenderMale = 1001, GenderFemale = 1002, GenderAny = 1003;
constexpr qint64 StatusNew = 4001, StatusWorking = 4002, StatusReserve = 4003, StatusDismissed = 4004;

// One order in LargeOrderEvery is large: LargePoints points of LargePlanned workers.
constexpr int LargeOrderEvery = 2000, LargePoints = 100, LargePlanned = 5;
// One worker in HeavyWorkerEvery works most days.
constexpr int HeavyWorkerEvery = 1000;
// The number of jobs each heavy worker should get over the whole period; staff turns it into a
// daily chance. For example, 1150 jobs over 3,650 days back gives about 0.32 a day, and short
// periods are capped at 0.95.
constexpr int HeavyJobsWanted = 1150;

// Wraps Money in a QVariant so it can sit in a RowWriter value list beside plain values.
QVariant money(Money m) { return QVariant::fromValue(m); }
QVariant orNull(qint64 id) { return id != 0 ? QVariant(id) : QVariant(); }

// Both rates come from the SPECS row; medical is true when a reference trade of the same name
// needs a medical book, and false for any other name.
struct Specialty
{
    qint64 id = 0;
    Money workerRate;
    Money clientRate;
    bool medical = false;
};

// weight is a percentage; pickShift draws against these weights.
struct Shift
{
    QTime start, end;
    int weight;
};

const QList<Shift> &shifts()
{
    // The weights add up to 100, matching below(100) in pickShift; the 20:00–08:00 shift ends on
    // the next day.
    static const QList<Shift> list = {{QTime(8, 0), QTime(17, 0), 30}, {QTime(9, 0), QTime(18, 0), 25},
                                      {QTime(9, 0), QTime(14, 0), 10}, {QTime(10, 0), QTime(22, 0), 10},
                                      {QTime(20, 0), QTime(8, 0), 10}, {QTime(14, 0), QTime(20, 30), 10},
                                      {QTime(7, 0), QTime(19, 0), 5}};
    return list;
}

int pickShift(SeededRandom &rnd)
{
    // Subtracts the weights in turn: r = 60 leaves 30, then 5, then -5 at the third entry, so
    // index 2 (09:00–14:00) is chosen. The final return 0 is reached only if the weights add up to
    // less than 100.
    int r = rnd.below(100);
    for (int i = 0; i < shifts().size(); ++i) {
        r -= shifts().at(i).weight;
        if (r < 0) { return i; }
    }
    return 0;
}

// Keys taken from a generator in blocks and handed out in order; a block is
// taken only when the last one is used up, so the generator ends at most one
// block ahead of the keys used.
class KeySource
{
public:
    KeySource(Connection *db, Transaction *tr, const QString &generator, qint64 block = 4096)
        : m_db(db), m_tr(tr), m_generator(generator), m_block(block)
    {}
    qint64 next()
    {
        // m_next starts at 0, which forces a fetch on the first call. gen_id moves the generator
        // forward by a whole block and returns the new value, so with block 4096 a result of 4096
        // hands out keys 1 to 4096, and the 4097th call fetches again.
        if (m_next == 0 || m_next > m_last) {
            // The generator name is one of ours, never user text.
            m_last = scalarOf(m_db, m_tr, QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(m_generator).arg(m_block))
                         .toLongLong();
            m_next = m_last - m_block + 1;
        }
        return m_next++;
    }

private:
    Connection *m_db;
    Transaction *m_tr;
    QString m_generator;
    qint64 m_block;
    qint64 m_next = 0;
    qint64 m_last = 0;
};

// A client and what orders need from it. specs holds positions in m_specs, not SPECS ids; markup
// is 0–40 in steps of 10 and is added both to the worker rates of its lines and to the price
// billed.
struct Client
{
    qint64 id = 0;
    QString address;
    QVector<int> specs;   // indexes into the specialties
    QVector<qint64> deps;
    QVector<RateLine> lines;   // default lines, in key order
    int markup = 0;
};

// What the generator keeps of every worker.
struct Workers
{
    QVector<qint64> ids;
    QVector<bool> male, lkm, dismissed, bank;
    QVector<int> heavy;           // indexes of the workers who work most days
    QVector<int> pool;            // the others who work at all, the busiest first
    QVector<int> lastDay;         // the last day a worker got a job (one shift a day)
    QVector<int> lastClient;      // the client of his last job, -1 for none
    // Flat table of worker × specialty counts: the entry for worker w and specialty s is at w *
    // m_specs.size() + s. It saturates at 65535.
    QVector<quint16> specCount;   // jobs per worker and specialty
};

// planned is the head count written to the point; staffed is how many of them staff tries to book,
// and it is never above planned; workers are worker positions.
struct PlannedPoint
{
    int spec = 0;
    int shift = 0;
    int planned = 1;
    int staffed = 0;
    qint64 gender = GenderAny;
    QVector<int> workers;
};

struct PlannedOrder
{
    int client = 0;
    int changedLine = -1;   // an order line whose rate the manager changed
    // The amount added to the order's copy of the line at changedLine: 10 to 50 in steps of 10,
    // with 5% of orders having one.
    Money change;
    QVector<PlannedPoint> points;
};

// Months are counted continuously, so December of one year and January of the next differ by
// exactly one, which addOrders uses to detect consecutive months.
int monthOf(const QDate &d) { return d.year() * 12 + d.month() - 1; }

class Generator
{
public:
    // An invalid today in the options falls back to the current date; the random source is seeded
    // once, here.
    Generator(Connection *db, Transaction *tr, const BulkOptions &o)
        : m_db(db), m_tr(tr), m_o(o), m_rnd(o.seed), m_today(o.today.isValid() ? o.today : QDate::currentDate())
    {}

    BulkSummary run()
    {
        // The order matters: clients need the specialties, orders need clients and workers, and
        // worker specialties need the job counts left by booking.
        loadSpecs();
        loadStations();
        loadUsers();
        addClients();
        addWorkers();
        addOrders();
        addWorkerSpecs();
        return m_sum;
    }

private:
    QVariant anyUser()
    {
        // Picks one of the loaded users at random, or gives a null value when the table had none.
        return m_users.isEmpty() ? QVariant() : QVariant(m_users.at(m_rnd.below(static_cast<int>(m_users.size()))));
    }
    // Keeps the top 53 bits of a 64-bit draw and scales them by 2^-53, giving a double in [0, 1)
    // with every value exactly representable.
    double unit() { return static_cast<double>(m_rnd.next() >> 11) * (1.0 / 9007199254740992.0); }

    void loadSpecs()
    {
        // Maps trade names to their medical-book flag, so rows already in SPECS get the flag by
        // name.
        QHash<QString, bool> medical;
        for (const auto &t : ReferenceData::trades()) { medical.insert(QString::fromUtf8(t.name), t.needsMedicalBook); }
        {
            Statement st(
                m_db, m_tr,
                QStringLiteral(
                    "select ID, WORKER_TAX_DEF, EMPL_TAX_DEF, NAME from SPECS where ISOLD = 0 or ISOLD is null order by ID"));
            st.openCursor();
            while (st.fetch()) {
                m_specs << Specialty{st.value(0).toLongLong(), st.value(1).value<Money>(), st.value(2).value<Money>(),
                                     medical.value(st.value(3).toString())};
            }
        }
        // Existing active specialties are used as they are; the reference trades are inserted only
        // into a table that has none.
        if (!m_specs.isEmpty()) { return; }
        RowWriter w(m_db, m_tr, QStringLiteral("SPECS"),
                    {QStringLiteral("NAME"), QStringLiteral("WORKER_TAX_DEF"), QStringLiteral("EMPL_TAX_DEF")});
        for (const auto &t : ReferenceData::trades()) {
            Specialty s{0, Money::fromInt(t.workerRate), Money::fromInt(t.clientRate), t.needsMedicalBook};
            s.id = w.insert({QString::fromUtf8(t.name), money(s.workerRate), money(s.clientRate)});
            m_specs << s;
        }
    }

    void loadStations()
    {
        {
            Statement st(m_db, m_tr, QStringLiteral("select ID from METRO_STATIONS order by ID"));
            st.openCursor();
            while (st.fetch()) { m_stations << st.value(0).toLongLong(); }
        }
        // As with specialties, stations are seeded only when the table is empty; workers pick from
        // whatever ids end up in m_stations.
        if (!m_stations.isEmpty()) { return; }
        RowWriter w(m_db, m_tr, QStringLiteral("METRO_STATIONS"), {QStringLiteral("NAME")});
        for (const QString &name : ReferenceData::metroStations()) { m_stations << w.insert({name}); }
    }

    void loadUsers()
    {
        // Only the first five users by id become authors of the generated rows.
        Statement st(m_db, m_tr, QStringLiteral("select first 5 ID from USERS order by ID"));
        st.openCursor();
        while (st.fetch()) { m_users << st.value(0).toLongLong(); }
    }

    // Clients with one to three trades each: per trade one default line, or
    // (for some clients) a line up to 160 hours of the previous month and a
    // dearer one from 160 on, and for a trade that needs a medical book a
    // line for workers who hold one.
    void addClients()
    {
        // A negative clients value means "derive": one client per 200 orders with at least 5, so
        // 3,000 orders give 15 clients and 500 give 5, and no clients when there are no orders.
        const int count = m_o.clients >= 0 ? m_o.clients : (m_o.orders > 0 ? qMax(5, m_o.orders / 200) : 0);
        RowWriter clients(m_db, m_tr, QStringLiteral("CLIETNS"),
                          {QStringLiteral("CLIENTNAME"), QStringLiteral("SHORTNAME"), QStringLiteral("ADRESJURE"),
                           QStringLiteral("ADRESFACT"), QStringLiteral("PHONE"), QStringLiteral("INN"), QStringLiteral("KPP"),
                           QStringLiteral("COMM")});
        RowWriter contacts(m_db, m_tr, QStringLiteral("CLIENT_CONTACTS"),
                           {QStringLiteral("CLIENT_ID"), QStringLiteral("FIO"), QStringLiteral("POST"), QStringLiteral("PHONES"),
                            QStringLiteral("EMAIL")});
        RowWriter deps(m_db, m_tr, QStringLiteral("CLIENT_DEPS"), {QStringLiteral("CLIENT_ID"), QStringLiteral("NAME")});
        RowWriter taxes(m_db, m_tr, QStringLiteral("CLIENT_TAXES"),
                        {QStringLiteral("CLIENT_ID"), QStringLiteral("IS_COMMON"), QStringLiteral("SPEC_ID"),
                         QStringLiteral("HAVE_LKM"), QStringLiteral("HOURS_OT"), QStringLiteral("HOURS_DO"),
                         QStringLiteral("STAVKA")});
        const int specCount = static_cast<int>(m_specs.size());
        // The hour boundary of banded lines: the cheaper line runs up to 160 hours of the previous
        // month, and the dearer one from 160 up.
        const Money band = Money::fromInt(160);
        for (int i = 0; i < count; ++i) {
            Client c;
            c.address = ReferenceData::randomStreetAddress(m_rnd);
            c.markup = m_rnd.between(0, 4) * 10;
            const QString shortName = ReferenceData::clientShortName(i);
            c.id = clients.insert(
                {ReferenceData::clientFullName(shortName, i), shortName, ReferenceData::randomStreetAddress(m_rnd), c.address,
                 QStringLiteral("+7 (495) %1-%2-%3").arg(m_rnd.digits(3), m_rnd.digits(2), m_rnd.digits(2)),
                 QStringLiteral("77") + m_rnd.digits(8), QStringLiteral("7701") + m_rnd.digits(5),
                 m_rnd.chance(40) ? QVariant(QStringLiteral("Оплата по безналичному расчёту, счёт раз в неделю.")) : QVariant()});
            const int contactCount = m_rnd.between(1, 3);
            for (int k = 0; k < contactCount; ++k) {
                contacts.insert({c.id, ReferenceData::randomPerson(m_rnd).fio, ReferenceData::contactPosts().at(k),
                                 ReferenceData::randomPhone(m_rnd),
                                 QStringLiteral("office%1@client%2.ru").arg(k + 1).arg(i + 1)});
            }
            const int depCount = m_rnd.between(1, 3);
            const int firstDep = m_rnd.below(static_cast<int>(ReferenceData::departmentNames().size()));
            for (int k = 0; k < depCount; ++k) {
                c.deps << deps.insert(
                    {c.id, ReferenceData::departmentNames().at((firstDep + k) % ReferenceData::departmentNames().size())});
            }
            const int t = m_rnd.below(100);
            // 30% of clients get one trade, 45% two and 25% three, never more than there are
            // specialties. Trades are taken three apart from a random start; with only three
            // specialties every step lands on the same one, and the duplicates are skipped.
            const int trades = qMin(specCount, t < 30 ? 1 : t < 75 ? 2 : 3);
            const bool banded = m_rnd.chance(40);
            const int first = m_rnd.below(specCount);
            for (int k = 0; k < trades; ++k) {
                const int si = (first + k * 3) % specCount;
                if (c.specs.contains(si)) { continue; }
                c.specs << si;
                const Money base = m_specs.at(si).workerRate + Money::fromInt(c.markup);
                if (banded) {
                    // A banded client gets two lines per trade, and the line from 160 hours up
                    // costs 20 more; a trade needing a medical book adds a line with medical-book
                    // flag 1, priced 40 above the base.
                    c.lines << RateLine{si, 0, Money(), band, base} << RateLine{si, 0, band, Money(), base + Money::fromInt(20)};
                } else {
                    c.lines << RateLine{si, 0, Money(), Money(), base};
                }
                if (m_specs.at(si).medical) { c.lines << RateLine{si, 1, Money(), Money(), base + Money::fromInt(40)}; }
            }
            for (const RateLine &l : c.lines) {
                // The client's default lines are written with IS_COMMON 1; each order later gets
                // its own copy with IS_COMMON 0.
                taxes.insert({c.id, 1, m_specs.at(l.spec).id, l.lkm, money(l.from), money(l.to), money(l.rate)});
            }
            m_clients << c;
        }
        m_sum.clients = count;
        // Some clients give far more work than others.
        double total = 0;
        // Cumulative weights of 1/(i+1)^0.9, so earlier clients get more orders. With three
        // clients the totals are 1, 1.536 and 1.909, and the first client gets about 52% of
        // orders.
        for (int i = 0; i < count; ++i) {
            total += 1.0 / std::pow(i + 1.0, 0.9);
            m_clientWeights << total;
        }
    }

    int pickClient()
    {
        // Draws u in [0, total) and takes the first cumulative weight above it: u = 1.2 lands on
        // 1.536, which is client 1. addOrders returns early when there are no clients, so last()
        // is never called on an empty list.
        const double u = unit() * m_clientWeights.last();
        return static_cast<int>(std::upper_bound(m_clientWeights.begin(), m_clientWeights.end(), u) - m_clientWeights.begin());
    }

    void addWorkers()
    {
        const int n = m_o.workers;
        Workers &w = m_w;
        w.ids.reserve(n);
        // Worker keys come from an IdBlock sized for all n workers, while comment keys use a
        // KeySource because their number is not known in advance.
        IdBlock keys(m_db, m_tr, QStringLiteral("GEN_WORKERS_ID"), n);
        KeySource commentKeys(m_db, m_tr, QStringLiteral("GEN_WORKER_COMMENTS_ID"));
        RowWriter workers(m_db, m_tr, QStringLiteral("WORKERS"),
                          {QStringLiteral("ID"),
                           QStringLiteral("FIO"),
                           QStringLiteral("FIO_SHORT"),
                           QStringLiteral("PHONE1"),
                           QStringLiteral("PHONE2"),
                           QStringLiteral("EMAIL1"),
                           QStringLiteral("GEND_ID"),
                           QStringLiteral("BIRTHDATE"),
                           QStringLiteral("BIRTH_PLACE"),
                           QStringLiteral("PASSPORT_SER"),
                           QStringLiteral("PASSPORT_NUM"),
                           QStringLiteral("PASSP_ORGAN"),
                           QStringLiteral("PASSPDATE"),
                           QStringLiteral("PASSP_ORG_COD"),
                           QStringLiteral("REG_ADRES"),
                           QStringLiteral("PROPISKA"),
                           QStringLiteral("FACT_ADRES"),
                           QStringLiteral("METRO_ID"),
                           QStringLiteral("EMPLOYEDDATE"),
                           QStringLiteral("COMPUSERLEVEL_ID"),
                           QStringLiteral("HAVELKM"),
                           QStringLiteral("LKMDATE"),
                           QStringLiteral("BANKCARD"),
                           QStringLiteral("BANKBILL"),
                           QStringLiteral("BANKNAME"),
                           QStringLiteral("WROST"),
                           QStringLiteral("WSIZE"),
                           QStringLiteral("ISFREECAND"),
                           QStringLiteral("WSTATUS_ID"),
                           QStringLiteral("ISOLD"),
                           QStringLiteral("DEPARTMENT_ID"),
                           QStringLiteral("COMMS")},
                          false);
        RowWriter comments(m_db, m_tr, QStringLiteral("WORKER_COMMENTS"),
                           {QStringLiteral("ID"), QStringLiteral("WORKER_ID"), QStringLiteral("DATE_COMM"),
                            QStringLiteral("COMMENT"), QStringLiteral("IS_ACTUAL"), QStringLiteral("UPDATEUSER_ID")},
                           false);
        // Employment and comment dates fall between today minus the requested years and today.
        const QDate firstDay = m_today.addYears(-m_o.years);
        QVector<int> working;
        for (int i = 0; i < n; ++i) {
            const auto person = ReferenceData::randomPerson(m_rnd);
            const qint64 id = keys.next();
            // One draw splits the workers: below 8 dismissed (8%), 8 to 22 never sent to work
            // (15%), 23 to 32 in reserve (10%), and the remaining 67% working.
            const int r = m_rnd.below(100);
            const bool dismissed = r < 8;
            const bool never = !dismissed && r < 23;   // registered, never sent to work
            const qint64 status = dismissed ? StatusDismissed : never ? StatusNew : r < 33 ? StatusReserve : StatusWorking;
            const bool lkm = m_rnd.chance(30);
            const bool bank = m_rnd.chance(75);
            const QDate birth = m_rnd.dateBetween(QDate(1962, 1, 1), QDate(2005, 12, 31));
            const QString address = ReferenceData::randomStreetAddress(m_rnd);
            const QString card = QStringLiteral("2202 20%1 %2 %3").arg(m_rnd.digits(2), m_rnd.digits(4), m_rnd.digits(4));
            workers.insert({id,
                            person.fio,
                            TDM::GetShortName(person.fio),
                            ReferenceData::randomPhone(m_rnd),
                            m_rnd.chance(20) ? QVariant(ReferenceData::randomPhone(m_rnd)) : QVariant(),
                            m_rnd.chance(35) ? QVariant(QStringLiteral("worker%1@example.ru").arg(id)) : QVariant(),
                            person.male ? GenderMale : GenderFemale,
                            birth,
                            m_rnd.pick(ReferenceData::birthTowns()),
                            m_rnd.digits(4),
                            m_rnd.digits(6),
                            m_rnd.pick(ReferenceData::passportOrgans()),
                            birth.addYears(20).addDays(m_rnd.between(10, 300)),
                            QStringLiteral("%1-%2").arg(m_rnd.digits(3), m_rnd.digits(3)),
                            address,
                            address,
                            m_rnd.chance(70) ? address : ReferenceData::randomStreetAddress(m_rnd),
                            m_rnd.pick(m_stations),
                            m_rnd.dateBetween(firstDay, m_today),
                            2001 + m_rnd.below(4),
                            lkm ? 1 : 0,
                            lkm ? QVariant(m_rnd.dateBetween(m_today.addDays(-300), m_today.addDays(200))) : QVariant(),
                            bank ? QVariant(card) : QVariant(),
                            bank && m_rnd.chance(40) ? QVariant(QStringLiteral("40817810") + m_rnd.digits(12)) : QVariant(),
                            bank ? QVariant(m_rnd.pick(ReferenceData::banks())) : QVariant(),
                            person.male ? m_rnd.between(165, 195) : m_rnd.between(155, 180),
                            person.male ? m_rnd.between(46, 58) : m_rnd.between(40, 52),
                            m_rnd.chance(3) ? 1 : 0,
                            status,
                            dismissed ? 1 : 0,
                            6001 + m_rnd.below(3),
                            m_rnd.chance(10) ? QVariant(QStringLiteral("Рекомендован знакомым сотрудником.")) : QVariant()});
            if (m_rnd.chance(30)) {
                const int commentCount = m_rnd.between(1, 3);
                for (int k = 0; k < commentCount; ++k) {
                    comments.insert({commentKeys.next(), id, m_rnd.dateBetween(firstDay, m_today),
                                     m_rnd.pick(ReferenceData::workerNotes()), m_rnd.chance(60) ? 1 : 0, anyUser()});
                }
            }
            w.ids << id;
            w.male << person.male;
            w.lkm << lkm;
            w.dismissed << dismissed;
            w.bank << bank;
            // Only workers who were sent to work at some point, dismissed ones included, go on to
            // heavy or pool; the 15% never sent stay out of both.
            if (!never) { working << i; }
        }
        // The busiest: one in a thousand works most days; the order of the
        // rest says how often they work (the first ones far more often).
        for (int i = static_cast<int>(working.size()) - 1; i > 0; --i) { std::swap(working[i], working[m_rnd.below(i + 1)]); }
        const int heavy = n / HeavyWorkerEvery;
        // The first n/1000 workers in shuffled order who are not dismissed become heavy, so 10,000
        // workers give 10. Everyone else goes to pool, keeping the shuffled order that staff reads
        // as busiest first.
        for (int i : working) { (w.heavy.size() < heavy && !w.dismissed.at(i) ? w.heavy : w.pool) << i; }
        // INT_MIN can equal no real day, so suits never refuses a worker who has had no job yet.
        w.lastDay.fill(INT_MIN, n);
        w.lastClient.fill(-1, n);
        // The count table is allocated at full size here; book increments it and addWorkerSpecs
        // reads it back.
        w.specCount.fill(0, static_cast<qsizetype>(n) * m_specs.size());
        m_sum.workers = n;
        m_sum.heavyWorkers = static_cast<int>(w.heavy.size());
    }

    bool suits(int worker, qint64 gender, int day) const
    {
        // At most one job per worker per day, whatever the shift.
        if (m_w.lastDay.at(worker) == day) { return false; }
        if (gender == GenderMale && !m_w.male.at(worker)) { return false; }
        if (gender == GenderFemale && m_w.male.at(worker)) { return false; }
        // Dismissed workers worked in the earlier years only.
        return !(m_w.dismissed.at(worker) && day > -365);
    }

    PlannedPoint planPoint(int spec, int day, int planned)
    {
        PlannedPoint p;
        p.spec = spec;
        p.shift = pickShift(m_rnd);
        p.planned = planned;
        const int r = m_rnd.below(100);
        // 15% of points ask for men, 10% for women, and 75% take anyone.
        p.gender = r < 15 ? GenderMale : r < 25 ? GenderFemale : GenderAny;
        // Past days are staffed in full (now and then one short), the next
        // days nearly, later ones partly.
        if (day < 0) {
            // A past point is fully staffed, except 8% that are one short; the next three days
            // lack at most one; later days get anywhere from 0 to planned.
            p.staffed = planned - (m_rnd.chance(8) ? 1 : 0);
        } else if (day <= 3) {
            p.staffed = planned - m_rnd.below(2);
        } else {
            p.staffed = m_rnd.below(planned + 1);
        }
        return p;
    }

    PlannedOrder planOrder(int day, bool large)
    {
        PlannedOrder o;
        o.client = pickClient();
        const Client &c = m_clients.at(o.client);
        // 5% of orders change the rate of one of the client's lines; the change is applied only to
        // the order's own copy.
        if (m_rnd.chance(5) && !c.lines.isEmpty()) {
            o.changedLine = m_rnd.below(static_cast<int>(c.lines.size()));
            o.change = Money::fromInt(10 * m_rnd.between(1, 5));
        }
        if (large) {
            // A large order cycles its 100 points through the client's trades, each with 5 planned
            // workers.
            for (int k = 0; k < LargePoints; ++k) { o.points << planPoint(c.specs.at(k % c.specs.size()), day, LargePlanned); }
            return o;
        }
        // One to three points, a trade now and then on two shifts.
        const int r = m_rnd.below(100);
        // Small orders have 1 point (35%), 2 (40%) or 3 (25%). Their planned heads are 1 (18%), 2
        // (28%), 3 (26%) or 4 (28%).
        const int count = r < 35 ? 1 : r < 75 ? 2 : 3;
        const int first = m_rnd.below(static_cast<int>(c.specs.size()));
        for (int k = 0; k < count; ++k) {
            // 80% of points take the client's next trade after a random start; the rest take any
            // of its trades, so one trade can appear on two points.
            const int spec = m_rnd.chance(80) ? c.specs.at((first + k) % c.specs.size()) : m_rnd.pick(c.specs);
            const int q = m_rnd.below(100);
            o.points << planPoint(spec, day, q < 18 ? 1 : q < 46 ? 2 : q < 72 ? 3 : 4);
        }
        return o;
    }

    // Gives the day's points their workers: the busiest workers first, each
    // on a point that wants his gender, then the others.
    void staff(QVector<PlannedOrder> &orders, int day, int daysBack)
    {
        struct Slot
        {
            int order, point;
        };
        // Every point of the day is listed once, so heavy workers can be spread across all orders.
        QVector<Slot> openings;
        for (int o = 0; o < orders.size(); ++o) {
            for (int p = 0; p < orders.at(o).points.size(); ++p) { openings << Slot{o, p}; }
        }
        if (openings.isEmpty()) { return; }
        // daysBack is the length of the past period in days. With 3 years (about 1,096 days),
        // 1150/1096 exceeds 1 and the cap of 0.95 applies; with 10 years the daily chance is about
        // 0.31.
        const double heavyChance = qMin(0.95, static_cast<double>(HeavyJobsWanted) / qMax(1, daysBack));
        for (int h : m_w.heavy) {
            if (unit() >= heavyChance) { continue; }
            // A heavy worker gets eight tries at random points; a full point or one that does not
            // suit him just costs a try, and he may stay idle that day.
            for (int attempt = 0; attempt < 8; ++attempt) {
                const Slot &s = openings.at(m_rnd.below(static_cast<int>(openings.size())));
                PlannedPoint &pt = orders[s.order].points[s.point];
                if (pt.workers.size() >= pt.staffed || !suits(h, pt.gender, day)) { continue; }
                book(pt, h, day, orders.at(s.order).client);
                break;
            }
        }
        // The size is taken before the loop because the pool does not change while booking.
        const double poolSize = static_cast<double>(m_w.pool.size());
        for (const Slot &s : openings) {
            PlannedPoint &pt = orders[s.order].points[s.point];
            while (pt.workers.size() < pt.staffed && !m_w.pool.isEmpty()) {
                bool booked = false;
                for (int attempt = 0; attempt < 30 && !booked; ++attempt) {
                    const int w =
                        m_w.pool.at(qMin(static_cast<int>(poolSize * std::pow(unit(), 1.5)), static_cast<int>(poolSize) - 1));
                    if (!suits(w, pt.gender, day)) { continue; }
                    book(pt, w, day, orders.at(s.order).client);
                    booked = true;
                }
                // After 30 failed draws the point is left short, so a day with too few suitable
                // workers cannot loop forever.
                if (!booked) { break; }
            }
        }
    }

    void book(PlannedPoint &pt, int worker, int day, int client)
    {
        pt.workers << worker;
        m_w.lastDay[worker] = day;
        m_w.lastClient[worker] = client;
        // Saturates at 65535 instead of wrapping around to zero.
        quint16 &n = m_w.specCount[static_cast<qsizetype>(worker) * m_specs.size() + pt.spec];
        if (n < 65535) { ++n; }
    }

    void addOrders();
    void addWorkerSpecs();

    Connection *m_db;
    Transaction *m_tr;
    BulkOptions m_o;
    SeededRandom m_rnd;
    QDate m_today;
    BulkSummary m_sum;
    QList<Specialty> m_specs;
    QList<qint64> m_stations;
    QList<qint64> m_users;
    QVector<Client> m_clients;
    QVector<double> m_clientWeights;
    Workers m_w;
};

void Generator::addOrders()
{
    // Nothing is written without orders or without clients; this also keeps pickClient from
    // working on an empty weight list.
    if (m_o.orders <= 0 || m_clients.isEmpty()) { return; }
    KeySource orderKeys(m_db, m_tr, QStringLiteral("GEN_ORDERS_ID"));
    KeySource lineKeys(m_db, m_tr, QStringLiteral("GEN_CLIENT_TAXES_ID"));
    KeySource pointKeys(m_db, m_tr, QStringLiteral("GEN_ORDER_POINTS_ID"));
    KeySource jobKeys(m_db, m_tr, QStringLiteral("GEN_WORKER_JOBS_ID"));
    KeySource reportKeys(m_db, m_tr, QStringLiteral("GEN_ORDER_POINTS_REPORTS_ID"));
    RowWriter orders(m_db, m_tr, QStringLiteral("ORDERS"),
                     {QStringLiteral("ID"), QStringLiteral("CLIENT_ID"), QStringLiteral("ORD_DATETIME"),
                      QStringLiteral("ORDADRESTEXT"), QStringLiteral("ORDER_COMMS"), QStringLiteral("IS_CLOSED"),
                      QStringLiteral("CREATORUSER_ID"), QStringLiteral("CREATDATETIME"), QStringLiteral("UPDATEUSER_ID")},
                     false);
    RowWriter lines(m_db, m_tr, QStringLiteral("CLIENT_TAXES"),
                    {QStringLiteral("ID"), QStringLiteral("CLIENT_ID"), QStringLiteral("ORDER_ID"), QStringLiteral("IS_COMMON"),
                     QStringLiteral("SPEC_ID"), QStringLiteral("HAVE_LKM"), QStringLiteral("HOURS_OT"),
                     QStringLiteral("HOURS_DO"), QStringLiteral("STAVKA")},
                    false);
    RowWriter points(m_db, m_tr, QStringLiteral("ORDER_POINTS"),
                     {QStringLiteral("ID"), QStringLiteral("ODR_ID"), QStringLiteral("SPEC_ID"), QStringLiteral("GEND_ID"),
                      QStringLiteral("STARTTIME"), QStringLiteral("ENDTIME"), QStringLiteral("PLANWORKERSNUM"),
                      QStringLiteral("COMMS"), QStringLiteral("UPDATEUSER_ID")},
                     false);
    RowWriter jobs(m_db, m_tr, QStringLiteral("WORKER_JOBS"),
                   {QStringLiteral("ID"), QStringLiteral("ORDER_POINT_ID"), QStringLiteral("WORKER_ID"),
                    QStringLiteral("SPEC_ID"), QStringLiteral("START_TIME"), QStringLiteral("END_TIME"), QStringLiteral("HOURS"),
                    QStringLiteral("TARIF"), QStringLiteral("SHTRAF"), QStringLiteral("UNIFORM"), QStringLiteral("PAYED"),
                    QStringLiteral("COMMS"), QStringLiteral("UPDATEUSER_ID")},
                   false);
    RowWriter reports(m_db, m_tr, QStringLiteral("ORDER_POINTS_REPORTS"),
                      {QStringLiteral("ID"), QStringLiteral("ORDER_ID"), QStringLiteral("CLIENT_DEP_ID"),
                       QStringLiteral("MANSNUM"), QStringLiteral("HOURS"), QStringLiteral("DOGOVOR_PRICE"),
                       QStringLiteral("SUMM"), QStringLiteral("COMMS"), QStringLiteral("UPDATEUSER_ID")},
                      false);

    // Days from `years` back to two weeks ahead; business grows, so later
    // days get more orders (the last day about twice the first).
    const int firstDay = -static_cast<int>(m_today.addYears(-m_o.years).daysTo(m_today));
    const int lastDay = 14;
    const int dayCount = lastDay - firstDay + 1;
    // The integral of 1 + k/dayCount, so the rate of orders doubles from the first day to the
    // last. With dayCount 100 and 1,000 orders the total weight is 150; the first day gets 6
    // orders and the last gets 14.
    auto weightUpTo = [&](int k) { return static_cast<double>(k) + 0.5 * static_cast<double>(k) * k / dayCount; };
    const double totalWeight = weightUpTo(dayCount);
    auto ordersBefore = [&](int k) { return static_cast<qint64>(std::floor(m_o.orders * weightUpTo(k) / totalWeight)); };

    const int workerCount = static_cast<int>(m_w.ids.size());
    // Hours per worker in raw Money units: the previous month, the current month, and the previous
    // month as it stood in today's month.
    QVector<qint64> prevHours(workerCount, 0), curHours(workerCount, 0), todayPrev(workerCount, 0);
    int curMonth = INT_MIN;
    const int todayMonth = monthOf(m_today);
    qint64 orderIndex = 0;

    for (int k = 0; k < dayCount; ++k) {
        const int day = firstDay + k;
        const QDate date = m_today.addDays(day);
        const int month = monthOf(date);
        // On a new month, consecutive months roll the current hours into prevHours; after a gap
        // the previous month counts as zero. todayPrev is saved on entering today's month.
        if (month != curMonth) {
            if (month == curMonth + 1) {
                prevHours.swap(curHours);
            } else {
                prevHours.fill(0);
            }
            curHours.fill(0);
            curMonth = month;
            if (month == todayMonth) { todayPrev = prevHours; }
        }
        // The hours a rate is chosen by: for a job booked in its own month,
        // that month's previous one; a job booked ahead into next month was
        // booked with the hours of the month before the current one.
        const QVector<qint64> &hoursForRate = month > todayMonth ? todayPrev : prevHours;

        // Differences of floored cumulative counts; they telescope, so the days together get
        // exactly m_o.orders orders.
        const qint64 count = ordersBefore(k + 1) - ordersBefore(k);
        QVector<PlannedOrder> dayOrders;
        for (qint64 i = 0; i < count; ++i, ++orderIndex) {
            // Orders numbered 1000, 3000, 5000 and so on across the whole period are the large
            // ones.
            dayOrders << planOrder(day, orderIndex % LargeOrderEvery == LargeOrderEvery / 2);
        }
        staff(dayOrders, day, -firstDay);

        const bool past = day < 0;
        for (const PlannedOrder &o : dayOrders) {
            const Client &c = m_clients.at(o.client);
            const qint64 orderId = orderKeys.next();
            // Orders more than a week old are always closed, 50% of other past orders are closed,
            // and today's and future orders stay open.
            const bool closed = day < -7 || (past && m_rnd.chance(50));
            // The order was created 1 to 10 days before its date, at a time from 09:00 to 18:59.
            const QDateTime created(date.addDays(-m_rnd.between(1, 10)), QTime(9, 0).addSecs(60 * m_rnd.below(600)));
            const QVariant user = anyUser();
            orders.insert({orderId, c.id, date, c.address,
                           m_rnd.chance(30) ? QVariant(m_rnd.pick(ReferenceData::orderNotes())) : QVariant(), closed ? 1 : 0,
                           user, created, m_rnd.chance(80) ? user : anyUser()});
            ++m_sum.orders;
            if (o.points.size() == LargePoints) { ++m_sum.largeOrders; }
            // The order's own copy of the client's default lines.
            for (int li = 0; li < c.lines.size(); ++li) {
                const RateLine &l = c.lines.at(li);
                // Each order gets its own copy of the client's lines, linked by ORDER_ID with
                // IS_COMMON 0, and the chosen line carries the manager's change.
                lines.insert({lineKeys.next(), c.id, orderId, 0, m_specs.at(l.spec).id, l.lkm, money(l.from), money(l.to),
                              money(l.rate + (li == o.changedLine ? o.change : Money()))});
                ++m_sum.rateLines;
            }
            for (const PlannedPoint &pt : o.points) {
                const qint64 pointId = pointKeys.next();
                const Shift &shift = shifts().at(pt.shift);
                const Specialty &spec = m_specs.at(pt.spec);
                points.insert({pointId, orderId, spec.id, pt.gender, shift.start, shift.end, pt.planned,
                               m_rnd.chance(15) ? QVariant(QStringLiteral("Иметь при себе паспорт")) : QVariant(), anyUser()});
                ++m_sum.points;
                const Money fullHours = shiftHours(shift.start, shift.end);
                int worked = 0;
                for (int w : pt.workers) {
                    // Now and then a worker leaves an hour early or does not come.
                    const int r = m_rnd.below(100);
                    // Only past days see these events: 1% no-shows and 6% leaving an hour early.
                    const bool noShow = past && r < 1;
                    const QTime end = past && r >= 1 && r < 7 ? shift.end.addSecs(-3600) : shift.end;
                    const Money hours = noShow ? Money() : shiftHours(shift.start, end);
                    // A 500 fine goes to 50% of no-shows and to 3% of the others on past days.
                    const Money fine = past && (noShow ? m_rnd.chance(50) : m_rnd.chance(3)) ? Money::fromInt(500) : Money();
                    const Money uniform = m_rnd.chance(5) ? Money::fromInt(300) : Money();
                    // A no-show earns no gross. Otherwise jobGross gets the client's default lines
                    // with this order's change, the specialty's worker rate, the medical-book
                    // flag, the hours that pick a band and the hours worked.
                    const Money gross = hours.isZero()
                                            ? Money()
                                            : jobGross(c.lines, m_specs.at(pt.spec).workerRate, o.changedLine, o.change, pt.spec,
                                                       m_w.lkm.at(w) ? 1 : 0, Money::fromRaw(hoursForRate.at(w)), hours);
                    const int age = -day;
                    // age is days before today: open orders and those up to 30 days old have a 0%
                    // chance of being paid, 31 to 60 days 70%, and older ones 98% with a bank card
                    // or 90% without.
                    const int paidChance = !closed || age <= 30 ? 0 : age <= 60 ? 70 : m_w.bank.at(w) ? 98 : 90;
                    jobs.insert({jobKeys.next(), pointId, m_w.ids.at(w), spec.id, shift.start, end, money(hours),
                                 money(gross - fine - uniform), money(fine), money(uniform), m_rnd.chance(paidChance) ? 1 : 0,
                                 noShow           ? QVariant(QStringLiteral("Не вышел на смену"))
                                 : !fine.isZero() ? QVariant(QStringLiteral("Опоздание"))
                                                  : QVariant(),
                                 anyUser()});
                    // The hours worked are added to this month's total, which becomes next month's
                    // band hours for this worker.
                    curHours[w] += hours.raw();
                    ++m_sum.jobs;
                    if (!hours.isZero()) { ++worked; }
                }
                // The client is billed per point once the day is over.
                if (past && worked > 0) {
                    const Money price = spec.clientRate + Money::fromInt(c.markup);
                    const qint64 dep = m_rnd.chance(80) ? c.deps.at(m_rnd.below(static_cast<int>(c.deps.size()))) : 0;
                    reports.insert({reportKeys.next(), orderId, dep, worked, money(fullHours), money(price),
                                    money(price * fullHours * worked),
                                    m_rnd.chance(10) ? QVariant(QStringLiteral("По табелю клиента")) : QVariant(), anyUser()});
                    ++m_sum.reports;
                }
            }
        }
    }
}

// Each worker's specialties: the trades he worked most (up to three), or one
// for a worker who never worked; now and then proven at his last client.
void Generator::addWorkerSpecs()
{
    KeySource keys(m_db, m_tr, QStringLiteral("GEN_WORKER_SPECS_ID"));
    RowWriter specs(m_db, m_tr, QStringLiteral("WORKER_SPECS"),
                    {QStringLiteral("ID"), QStringLiteral("WORKER_ID"), QStringLiteral("SPEC_ID"), QStringLiteral("CLIENT_ID"),
                     QStringLiteral("COMMS"), QStringLiteral("UPDATEUSER_ID")},
                    false);
    const int specCount = static_cast<int>(m_specs.size());
    for (int w = 0; w < m_w.ids.size(); ++w) {
        QVector<int> order;
        for (int s = 0; s < specCount; ++s) {
            if (m_w.specCount.at(static_cast<qsizetype>(w) * specCount + s) > 0) { order << s; }
        }
        // Specialties are ordered by job count, highest first, with ties going to the lower index,
        // so the order does not depend on the sort algorithm.
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const quint16 na = m_w.specCount.at(static_cast<qsizetype>(w) * specCount + a);
            const quint16 nb = m_w.specCount.at(static_cast<qsizetype>(w) * specCount + b);
            return na != nb ? na > nb : a < b;
        });
        // A worker with no jobs gets one random specialty, so every worker ends up with at least
        // one row.
        if (order.isEmpty()) { order << m_rnd.below(specCount); }
        const int take = qMin(static_cast<int>(order.size()), m_rnd.between(1, 3));
        for (int k = 0; k < take; ++k) {
            const int client = m_w.lastClient.at(w);
            // Only the first, most-worked specialty can be marked proven, with a 30% chance, and
            // only for a worker who had a client.
            const bool proven = client >= 0 && k == 0 && m_rnd.chance(30);
            specs.insert({keys.next(), m_w.ids.at(w), m_specs.at(order.at(k)).id,
                          proven ? QVariant(m_clients.at(client).id) : QVariant(),
                          proven ? QVariant(QStringLiteral("Работал(а) у клиента без замечаний")) : QVariant(), anyUser()});
        }
    }
}

}   // namespace

// A Generator is built for a single call, and its summary counts what was written through the
// given transaction.
BulkSummary generate(Connection *db, Transaction *tr, const BulkOptions &options) { return Generator(db, tr, options).run(); }

}   // namespace BulkData
