/*
 * Fills a freshly created database with a demo data set: metro stations, specialties, and clients
 * with contacts, departments and rate lines. It also adds sixty workers and a month of orders
 * around `today`, each with points, booked jobs and reports. One Builder runs these steps in a
 * fixed order, because each later step draws on ids that earlier steps stored: stations for
 * workers, specialties for clients and workers, and clients and workers for orders. All rows are
 * written through RowWriter and Statement inside the caller's transaction. Job pay is not computed
 * here; it is read back from the server procedures GETWORKEDHOURS and GET_DEFJOB_STAVKA. Every
 * random choice comes from one SeededRandom, so the order of its calls shapes the data.
 */
#include "demodata.h"

#include "money.h"
#include "referencedata.h"
#include "rowwriter.h"
#include "seededrandom.h"
#include "shifthours.h"
#include "tdm.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTime>

namespace DemoData {

namespace {

using ReferenceData::Trade;

// Fixed ids that demo rows write for gender and worker status. Workers are only ever male or
// female, while order points may also use GenderAny.
constexpr qint64 GenderMale = 1001, GenderFemale = 1002, GenderAny = 1003;
constexpr qint64 StatusNew = 4001, StatusWorking = 4002, StatusReserve = 4003, StatusDismissed = 4004;

// Static description of a demo client; the names in `trades` must match ReferenceData::trades(),
// because specIndex looks them up there.
struct ClientDef
{
    const char *name;
    const char *shortName;
    const char *legalAddress;
    const char *siteAddress;
    const char *site;
    QStringList trades;
};

// Built once, on the first call, as a function-local static.
const QList<ClientDef> &clientDefs()
{
    static const QList<ClientDef> list = {
        {"ООО «Северный склад»",
         "Северный склад",
         "г. Москва, ул. Складочная, д. 1, стр. 3",
         "г. Москва, Дмитровское ш., д. 157, склад 4",
         "sklad-sever.ru",
         {QStringLiteral("Грузчик"), QStringLiteral("Кладовщик"), QStringLiteral("Комплектовщик"), QStringLiteral("Упаковщик")}},
        {"АО «ТоргЛогистик»",
         "ТоргЛогистик",
         "г. Москва, ул. Обручева, д. 30",
         "Московская обл., г. Подольск, ул. Индустриальная, д. 11",
         "torglogistic.ru",
         {QStringLiteral("Грузчик"), QStringLiteral("Комплектовщик"), QStringLiteral("Разнорабочий")}},
        {"ООО «Ресторанный двор»",
         "Ресторанный двор",
         "г. Москва, ул. Пятницкая, д. 25, стр. 1",
         "г. Москва, ул. Пятницкая, д. 25",
         "restdvor.ru",
         {QStringLiteral("Официант"), QStringLiteral("Повар"), QStringLiteral("Уборщик")}},
        {"ООО «Гипермаркет Радуга»",
         "Радуга",
         "г. Москва, ул. Шаболовка, д. 10",
         "г. Москва, Каширское ш., д. 61",
         "raduga-market.ru",
         {QStringLiteral("Кассир"), QStringLiteral("Промоутер"), QStringLiteral("Грузчик"), QStringLiteral("Уборщик")}},
        {"ЗАО «ПромСервис»",
         "ПромСервис",
         "г. Москва, ул. Электродная, д. 2, стр. 12",
         "г. Москва, ул. Электродная, д. 2",
         "promservice.ru",
         {QStringLiteral("Разнорабочий"), QStringLiteral("Грузчик"), QStringLiteral("Уборщик")}},
        {"ООО «Кейтеринг Плюс»",
         "Кейтеринг Плюс",
         "г. Москва, ул. Правды, д. 8",
         "г. Москва, Ленинградский пр-т, д. 39",
         "catering-plus.ru",
         {QStringLiteral("Официант"), QStringLiteral("Повар")}},
        {"ООО «Экспо-Центр»",
         "Экспо-Центр",
         "г. Москва, Краснопресненская наб., д. 14",
         "г. Москва, Краснопресненская наб., д. 14, павильон 2",
         "expo-centr.ru",
         {QStringLiteral("Промоутер"), QStringLiteral("Разнорабочий"), QStringLiteral("Уборщик")}},
        {"ООО «Чистый город»",
         "Чистый город",
         "г. Москва, ул. Марксистская, д. 5",
         "г. Москва, ул. Марксистская, д. 5, офис 3",
         "chisty-gorod.ru",
         {QStringLiteral("Уборщик"), QStringLiteral("Разнорабочий")}},
    };
    return list;
}

struct Specialty
{
    qint64 id = 0;
    Trade trade;
};

// In-memory copy of a worker, used later to pick job workers: gender, whether not dismissed, and
// the specialty ids written for him.
struct Worker
{
    qint64 id = 0;
    bool male = true;
    bool active = true;
    QSet<qint64> specs;
};

// In-memory client: its site address, reused as order address; indexes into m_specs for its
// trades; its department ids; and a markup added to its rates.
struct Client
{
    qint64 id = 0;
    QString siteAddress;
    QList<int> specIndexes;
    QList<qint64> deps;
    int markup = 0;
};

// Empty text is written as NULL.
QVariant nullable(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QVariant money(Money m) { return QVariant::fromValue(m); }

class Builder
{
public:
    // The Builder keeps raw pointers; the caller owns the connection and transaction and must keep
    // them alive for the whole run.
    Builder(Connection *db, Transaction *tr, qint64 directorId, qint64 managerId, const QDate &today)
        : m_db(db), m_tr(tr), m_director(directorId), m_manager(managerId), m_today(today), m_rnd(1931)
    {}

    // Returns the counts of clients, workers, orders and jobs, which are set along the way.
    DemoSummary run()
    {
        addStations();
        addSpecs();
        addClients();
        addWorkers();
        addOrders();
        return m_summary;
    }

private:
    // Either of the two users, by chance(50), for the creator and updater columns.
    QVariant anyUser() { return m_rnd.chance(50) ? m_director : m_manager; }

    void addStations()
    {
        RowWriter w(m_db, m_tr, QStringLiteral("METRO_STATIONS"), {QStringLiteral("NAME")});
        // The generated ids are kept so that workers can pick a METRO_ID from them.
        for (const QString &name : ReferenceData::metroStations()) { m_stations << w.insert({name}); }
    }

    void addSpecs()
    {
        RowWriter w(m_db, m_tr, QStringLiteral("SPECS"),
                    {QStringLiteral("NAME"), QStringLiteral("WORKER_TAX_DEF"), QStringLiteral("EMPL_TAX_DEF")});
        // One SPECS row per reference trade, in reference order, so index i in m_specs matches
        // index i in trades().
        for (const Trade &t : ReferenceData::trades()) {
            Specialty s;
            s.trade = t;
            s.id =
                w.insert({QString::fromUtf8(t.name), money(Money::fromInt(t.workerRate)), money(Money::fromInt(t.clientRate))});
            m_specs << s;
        }
    }

    // Linear search by name. A trade name in clientDefs that is not in the list throws DbError and
    // stops the whole fill.
    int specIndex(const QString &name) const
    {
        for (int i = 0; i < m_specs.size(); ++i) {
            if (QString::fromUtf8(m_specs.at(i).trade.name) == name) { return i; }
        }
        throw DbError(QStringLiteral("Нет специальности %1.").arg(name));
    }

    void addClients()
    {
        RowWriter clients(m_db, m_tr, QStringLiteral("CLIETNS"),
                          {QStringLiteral("CLIENTNAME"), QStringLiteral("SHORTNAME"), QStringLiteral("ADRESJURE"),
                           QStringLiteral("ADRESFACT"), QStringLiteral("PHONE"), QStringLiteral("FAX"), QStringLiteral("SITE"),
                           QStringLiteral("COMM"), QStringLiteral("INN"), QStringLiteral("KPP")});
        RowWriter contacts(m_db, m_tr, QStringLiteral("CLIENT_CONTACTS"),
                           {QStringLiteral("CLIENT_ID"), QStringLiteral("FIO"), QStringLiteral("POST"), QStringLiteral("PHONES"),
                            QStringLiteral("EMAIL"), QStringLiteral("COMMS")});
        RowWriter deps(m_db, m_tr, QStringLiteral("CLIENT_DEPS"), {QStringLiteral("CLIENT_ID"), QStringLiteral("NAME")});
        RowWriter taxes(m_db, m_tr, QStringLiteral("CLIENT_TAXES"),
                        {QStringLiteral("CLIENT_ID"), QStringLiteral("ORDER_ID"), QStringLiteral("IS_COMMON"),
                         QStringLiteral("SPEC_ID"), QStringLiteral("HAVE_LKM"), QStringLiteral("HOURS_OT"),
                         QStringLiteral("HOURS_DO"), QStringLiteral("STAVKA")});
        static const QStringList posts = {QStringLiteral("Директор"), QStringLiteral("Менеджер по персоналу"),
                                          QStringLiteral("Начальник склада"), QStringLiteral("Администратор"),
                                          QStringLiteral("Главный бухгалтер")};
        static const QStringList depNames = {QStringLiteral("Склад №1"),      QStringLiteral("Склад №2"),
                                             QStringLiteral("Торговый зал"),  QStringLiteral("Кухня"),
                                             QStringLiteral("Администрация"), QStringLiteral("Цех")};
        for (const ClientDef &def : clientDefs()) {
            Client c;
            c.siteAddress = QString::fromUtf8(def.siteAddress);
            // Markup is a multiple of 10 drawn through between(0, 4), and is added to every rate
            // of this client.
            c.markup = m_rnd.between(0, 4) * 10;
            // The same number also fills FAX when chance(50) holds.
            const QString phone = QStringLiteral("+7 (495) %1-%2-%3").arg(m_rnd.digits(3), m_rnd.digits(2), m_rnd.digits(2));
            c.id = clients.insert({QString::fromUtf8(def.name), QString::fromUtf8(def.shortName),
                                   QString::fromUtf8(def.legalAddress), c.siteAddress, phone,
                                   m_rnd.chance(50) ? QVariant(phone) : QVariant(), QString::fromLatin1(def.site),
                                   QStringLiteral("Оплата по безналичному расчёту, счёт выставляется раз в неделю."),
                                   QStringLiteral("77") + m_rnd.digits(8), QStringLiteral("7701") + m_rnd.digits(5)});
            const int contactCount = m_rnd.between(1, 3);
            for (int i = 0; i < contactCount; ++i) {
                const auto person = ReferenceData::randomPerson(m_rnd);
                // Posts cycle by contact index. Emails are info1@site, info2@site and so on, and
                // only the first contact gets the calling-hours note.
                contacts.insert({c.id, person.fio, posts.at(i % posts.size()), ReferenceData::randomPhone(m_rnd),
                                 QStringLiteral("info%1@%2").arg(i + 1).arg(QString::fromLatin1(def.site)),
                                 i == 0 ? QVariant(QStringLiteral("Звонить с 9 до 18")) : QVariant()});
            }
            const int depCount = m_rnd.between(2, 3);
            // Departments take consecutive names from a random start and wrap around; a start of 5
            // with two departments gives names 5 and 0.
            const int firstDep = m_rnd.below(static_cast<int>(depNames.size()));
            for (int i = 0; i < depCount; ++i) { c.deps << deps.insert({c.id, depNames.at((firstDep + i) % depNames.size())}); }
            for (const QString &tradeName : def.trades) {
                const int si = specIndex(tradeName);
                c.specIndexes << si;
                const Specialty &s = m_specs.at(si);
                const Money base = Money::fromInt(s.trade.workerRate + c.markup);
                const Money hoursBand = Money::fromInt(120);
                // Common rate lines, with ORDER_ID null and IS_COMMON 1: base for previous-month
                // hours 0 to 120, and base+30 from 120 with no upper bound (0). For example,
                // worker rate 200 and markup 20 give 220 and 250. As jobGross reads these lines,
                // exactly 120 hours matches both bands, and the higher lower bound, 120, wins.
                taxes.insert({c.id, QVariant(), 1, s.id, 0, money(Money()), money(hoursBand), money(base)});
                taxes.insert({c.id, QVariant(), 1, s.id, 0, money(hoursBand), money(Money()), money(base + Money::fromInt(30))});
                // Only trades that need a medical book get a line with the flag set to 1 and no
                // bounds, at base+50; 270 in the example above.
                if (s.trade.needsMedicalBook) {
                    taxes.insert(
                        {c.id, QVariant(), 1, s.id, 1, money(Money()), money(Money()), money(base + Money::fromInt(50))});
                }
            }
            m_clients << c;
        }
        m_summary.clients = static_cast<int>(m_clients.size());
    }

    void addWorkers()
    {
        // The value list in insert below must follow this column order one for one.
        RowWriter workers(m_db, m_tr, QStringLiteral("WORKERS"),
                          {QStringLiteral("FIO"),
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
                           QStringLiteral("BANKNAME"),
                           QStringLiteral("WROST"),
                           QStringLiteral("WSIZE"),
                           QStringLiteral("ISFREECAND"),
                           QStringLiteral("WSTATUS_ID"),
                           QStringLiteral("EDUC_CENTR"),
                           QStringLiteral("EDUC_ENDDATE"),
                           QStringLiteral("EDUC_SPEC"),
                           QStringLiteral("ISOLD"),
                           QStringLiteral("DEPARTMENT_ID"),
                           QStringLiteral("COMMS")});
        RowWriter specs(m_db, m_tr, QStringLiteral("WORKER_SPECS"),
                        {QStringLiteral("WORKER_ID"), QStringLiteral("SPEC_ID"), QStringLiteral("CLIENT_ID"),
                         QStringLiteral("COMMS"), QStringLiteral("UPDATEUSER_ID")});
        RowWriter comments(m_db, m_tr, QStringLiteral("WORKER_COMMENTS"),
                           {QStringLiteral("WORKER_ID"), QStringLiteral("DATE_COMM"), QStringLiteral("COMMENT"),
                            QStringLiteral("IS_ACTUAL"), QStringLiteral("UPDATEUSER_ID")});
        static const QStringList towns = {QStringLiteral("г. Москва"),  QStringLiteral("г. Тула"),    QStringLiteral("г. Рязань"),
                                          QStringLiteral("г. Воронеж"), QStringLiteral("г. Саратов"), QStringLiteral("г. Курск")};
        static const QStringList organs = {
            QStringLiteral("ОВД района Марьино г. Москвы"), QStringLiteral("ГУ МВД России по г. Москве"),
            QStringLiteral("ТП УФМС России по Тульской обл."), QStringLiteral("ОУФМС России по Рязанской обл.")};
        static const QStringList banks = {QStringLiteral("ПАО Сбербанк"), QStringLiteral("Банк ВТБ (ПАО)"),
                                          QStringLiteral("АО «Альфа-Банк»")};
        static const QStringList notes = {QStringLiteral("Опоздание на смену на 30 минут"),
                                          QStringLiteral("Хорошие отзывы клиента"),
                                          QStringLiteral("Просит ставить только в дневные смены"),
                                          QStringLiteral("Неявка на смену без предупреждения"),
                                          QStringLiteral("Оформлена медицинская книжка"),
                                          QStringLiteral("Клиент просит направлять повторно"),
                                          QStringLiteral("Уточнить паспортные данные"),
                                          QStringLiteral("Может работать в выходные")};
        // A repeated FIO is drawn again, so the loop ends only after 60 distinct names.
        QSet<QString> names;
        while (m_workers.size() < 60) {
            const auto person = ReferenceData::randomPerson(m_rnd);
            if (names.contains(person.fio)) { continue; }
            names.insert(person.fio);
            Worker w;
            w.male = person.male;
            const int n = static_cast<int>(m_workers.size());
            // Status depends on position n. n%20==7 (7, 27, 47) is dismissed; otherwise n%10==3 is
            // new and n%10==5 is reserve; the rest are working. Of 60 workers that gives 3
            // dismissed, 6 new, 6 reserve and 45 working.
            const qint64 status = n % 20 == 7   ? StatusDismissed
                                  : n % 10 == 3 ? StatusNew
                                  : n % 10 == 5 ? StatusReserve
                                                : StatusWorking;
            w.active = status != StatusDismissed;
            const QDate birth = m_rnd.dateBetween(QDate(1965, 1, 1), QDate(2004, 12, 31));
            // The passport is issued 14 or 20 years after birth, plus some days.
            const QDate passport = birth.addYears(m_rnd.chance(50) ? 20 : 14).addDays(m_rnd.between(10, 300));
            const bool lkm = m_rnd.chance(35);
            const bool educated = m_rnd.chance(40);
            const QString address = ReferenceData::randomStreetAddress(m_rnd);
            w.id = workers.insert({
                person.fio,
                TDM::GetShortName(person.fio),
                ReferenceData::randomPhone(m_rnd),
                m_rnd.chance(25) ? QVariant(ReferenceData::randomPhone(m_rnd)) : QVariant(),
                m_rnd.chance(40) ? QVariant(QStringLiteral("worker%1@example.ru").arg(n + 1)) : QVariant(),
                w.male ? GenderMale : GenderFemale,
                birth,
                m_rnd.pick(towns),
                m_rnd.digits(4),
                m_rnd.digits(6),
                m_rnd.pick(organs),
                passport,
                QStringLiteral("%1-%2").arg(m_rnd.digits(3), m_rnd.digits(3)),
                address,
                address,
                m_rnd.chance(70) ? address : ReferenceData::randomStreetAddress(m_rnd),
                m_rnd.pick(m_stations),
                m_rnd.dateBetween(m_today.addYears(-3), m_today.addDays(-30)),
                2001 + m_rnd.below(4),
                lkm ? 1 : 0,
                lkm ? QVariant(m_rnd.dateBetween(m_today.addDays(-300), m_today.addDays(-10))) : QVariant(),
                QStringLiteral("2202 20%1 %2 %3").arg(m_rnd.digits(2), m_rnd.digits(4), m_rnd.digits(4)),
                m_rnd.pick(banks),
                w.male ? m_rnd.between(165, 195) : m_rnd.between(155, 180),
                w.male ? m_rnd.between(46, 58) : m_rnd.between(40, 52),
                m_rnd.chance(10) ? 1 : 0,
                status,
                educated ? QVariant(QStringLiteral("Колледж сферы услуг №%1").arg(m_rnd.between(1, 40))) : QVariant(),
                educated ? QVariant(QDate(birth.year() + 19, 6, 30)) : QVariant(),
                educated ? QVariant(QStringLiteral("Технология продукции общественного питания")) : QVariant(),
                w.active ? 0 : 1,
                6001 + m_rnd.below(3),
                m_rnd.chance(20) ? QVariant(QStringLiteral("Рекомендован знакомым сотрудником.")) : QVariant(),
            });
            // Dismissed workers get one draw. A repeated specialty is skipped rather than drawn
            // again, so a worker can end with fewer specialties than draws.
            const int specCount = w.active ? m_rnd.between(1, 3) : 1;
            for (int i = 0; i < specCount; ++i) {
                const Specialty &s = m_specs.at(m_rnd.below(static_cast<int>(m_specs.size())));
                if (w.specs.contains(s.id)) { continue; }
                w.specs.insert(s.id);
                const bool proven = m_rnd.chance(30);
                // When chance(30) holds, the specialty is marked as proven at a random client,
                // with a note.
                specs.insert({w.id, s.id, proven ? QVariant(m_rnd.pick(m_clients).id) : QVariant(),
                              proven ? QVariant(QStringLiteral("Работал(а) у клиента без замечаний")) : QVariant(), anyUser()});
            }
            const int commentCount = m_rnd.between(0, 3);
            for (int i = 0; i < commentCount; ++i) {
                comments.insert({w.id, m_rnd.dateBetween(m_today.addDays(-365), m_today), m_rnd.pick(notes),
                                 m_rnd.chance(60) ? 1 : 0, anyUser()});
            }
            m_workers << w;
        }
        m_summary.workers = static_cast<int>(m_workers.size());
    }

    // A worker for a point: of the wanted gender, not yet booked that day,
    // with the specialty when there is one, and at least five hours away
    // from his other shifts (a night shift reaches into the next morning),
    // so that the availability check finds every demo job free.
    int chooseWorker(qint64 specId, qint64 gender, QSet<int> &busy, const QDateTime &start, const QDateTime &end)
    {
        // Skilled candidates are those with the point's specialty; the others are used only when
        // no skilled worker qualifies. With none at all the result is -1.
        QList<int> skilled, others;
        for (int i = 0; i < m_workers.size(); ++i) {
            const Worker &w = m_workers.at(i);
            if (!w.active || busy.contains(i) || !restedFor(i, start, end)) { continue; }
            if ((gender == GenderMale && !w.male) || (gender == GenderFemale && w.male)) { continue; }
            (w.specs.contains(specId) ? skilled : others) << i;
        }
        const QList<int> &from = !skilled.isEmpty() ? skilled : others;
        if (from.isEmpty()) { return -1; }
        // The choice is marked busy for this day and its shift is recorded, so later picks and
        // restedFor both see it.
        const int i = m_rnd.pick(from);
        busy.insert(i);
        m_shifts[i] << qMakePair(start, end);
        return i;
    }

    bool restedFor(int worker, const QDateTime &start, const QDateTime &end) const
    {
        // Two shifts clash when each starts before the other ends plus five hours. For example, a
        // shift ending 17:00 blocks any start before 22:00, and a 20:00–08:00 shift blocks starts
        // before 13:00 the next day.
        constexpr int rest = 5 * 3600;
        // A worker without shifts yet gets an empty list, and so always passes.
        for (const auto &[s, e] : m_shifts.value(worker)) {
            if (start < e.addSecs(rest) && s < end.addSecs(rest)) { return false; }
        }
        return true;
    }

    void addOrders()
    {
        RowWriter orders(m_db, m_tr, QStringLiteral("ORDERS"),
                         {QStringLiteral("CLIENT_ID"), QStringLiteral("ORD_DATETIME"), QStringLiteral("ORDADRESTEXT"),
                          QStringLiteral("ORDER_COMMS"), QStringLiteral("IS_CLOSED"), QStringLiteral("CREATORUSER_ID"),
                          QStringLiteral("UPDATEUSER_ID")});
        RowWriter points(m_db, m_tr, QStringLiteral("ORDER_POINTS"),
                         {QStringLiteral("ODR_ID"), QStringLiteral("SPEC_ID"), QStringLiteral("GEND_ID"),
                          QStringLiteral("STARTTIME"), QStringLiteral("ENDTIME"), QStringLiteral("PLANWORKERSNUM"),
                          QStringLiteral("COMMS"), QStringLiteral("UPDATEUSER_ID")});
        RowWriter jobs(m_db, m_tr, QStringLiteral("WORKER_JOBS"),
                       {QStringLiteral("ORDER_POINT_ID"), QStringLiteral("WORKER_ID"), QStringLiteral("SPEC_ID"),
                        QStringLiteral("START_TIME"), QStringLiteral("END_TIME"), QStringLiteral("HOURS"),
                        QStringLiteral("TARIF"), QStringLiteral("SHTRAF"), QStringLiteral("UNIFORM"), QStringLiteral("PAYED"),
                        QStringLiteral("COMMS"), QStringLiteral("UPDATEUSER_ID")});
        RowWriter reports(m_db, m_tr, QStringLiteral("ORDER_POINTS_REPORTS"),
                          {QStringLiteral("ORDER_ID"), QStringLiteral("CLIENT_DEP_ID"), QStringLiteral("MANSNUM"),
                           QStringLiteral("HOURS"), QStringLiteral("DOGOVOR_PRICE"), QStringLiteral("SUMM"),
                           QStringLiteral("COMMS"), QStringLiteral("UPDATEUSER_ID")});
        // Statements are prepared once and rerun with new parameters. SET_TAXES_TO_ORDER gets the
        // client and the order id right after each order is inserted, before any of its points or
        // jobs ask for rates.
        Statement setTaxes(m_db, m_tr, QStringLiteral("execute procedure SET_TAXES_TO_ORDER(?, ?)"));
        // Raises every line of the order's own rates (ORDER_ID = order) for one specialty,
        // whatever its band or medical-book flag.
        Statement raiseRate(m_db, m_tr,
                            QStringLiteral("update CLIENT_TAXES set STAVKA = STAVKA + ? where ORDER_ID = ? and SPEC_ID = ?"));
        Statement lastMonth(m_db, m_tr, QStringLiteral("select LASTMONTHHOURS from GETWORKEDHOURS(?)"));
        Statement stavka(m_db, m_tr, QStringLiteral("select STAVKA from GET_DEFJOB_STAVKA(?, ?, ?, ?, ?)"));
        static const QStringList orderNotes = {
            QStringLiteral("Пропуск заказан на проходной"), QStringLiteral("Сбор у главного входа за 15 минут"),
            QStringLiteral("Спецодежда выдаётся на месте"), QStringLiteral("Обед за счёт заказчика"), QString()};
        struct Shift
        {
            QTime start, end;
        };
        // An end not after the start means the next day (20:00–08:00); 09:00–14:00 is the short
        // five-hour shift.
        const QList<Shift> shifts = {{QTime(8, 0), QTime(17, 0)},  {QTime(9, 0), QTime(18, 0)}, {QTime(9, 0), QTime(14, 0)},
                                     {QTime(10, 0), QTime(22, 0)}, {QTime(20, 0), QTime(8, 0)}, {QTime(14, 0), QTime(20, 30)}};

        // 31 days, from 20 before today to 10 after. A below(10) draw under 2 gives no order,
        // under 8 one order, and otherwise two.
        for (int day = -20; day <= 10; ++day) {
            const QDate date = m_today.addDays(day);
            const int r = m_rnd.below(10);
            const int count = r < 2 ? 0 : r < 8 ? 1 : 2;
            // Busy workers reset each day, so a worker holds at most one job per day.
            QSet<int> busy;
            for (int k = 0; k < count; ++k) {
                const Client &c = m_rnd.pick(m_clients);
                const qint64 orderId = orders.insert({c.id, date, c.siteAddress, nullable(m_rnd.pick(orderNotes)), 0,
                                                      m_rnd.chance(50) ? m_director : m_manager, anyUser()});
                ++m_summary.orders;
                setTaxes.setParam(0, c.id);
                setTaxes.setParam(1, orderId);
                setTaxes.execute();
                // Some orders are agreed at a rate of their own for one trade.
                if (m_rnd.chance(30)) {
                    raiseRate.setParam(0, money(Money::fromInt(m_rnd.between(1, 4) * 10)));
                    raiseRate.setParam(1, orderId);
                    raiseRate.setParam(2, m_specs.at(m_rnd.pick(c.specIndexes)).id);
                    raiseRate.execute();
                }

                // Point specialties are taken without repetition from a copy of the client's
                // trades, at most as many as the client has.
                QList<int> pointSpecs = c.specIndexes;
                const int pointCount = qMin<int>(m_rnd.between(1, 3), static_cast<int>(pointSpecs.size()));
                for (int p = 0; p < pointCount; ++p) {
                    const int si = pointSpecs.takeAt(m_rnd.below(static_cast<int>(pointSpecs.size())));
                    const Specialty &spec = m_specs.at(si);
                    const Shift shift = m_rnd.pick(shifts);
                    const QString trade = QString::fromUtf8(spec.trade.name);
                    const qint64 gender = trade == QLatin1String("Грузчик") ? GenderMale
                                          : m_rnd.chance(20)                ? GenderFemale
                                                                            : GenderAny;
                    const int planned = m_rnd.between(1, 4);
                    const qint64 pointId = points.insert(
                        {orderId, spec.id, gender, shift.start, shift.end, planned,
                         m_rnd.chance(20) ? QVariant(QStringLiteral("Иметь при себе паспорт")) : QVariant(), anyUser()});
                    // Past and near days are staffed in full, later ones partly.
                    int staffed = day <= 3 ? planned - (m_rnd.chance(15) ? 1 : 0) : m_rnd.below(planned);
                    // Counts only jobs actually booked, which can be fewer than `staffed` when
                    // chooseWorker runs out of workers.
                    int booked = 0;
                    for (int j = 0; j < staffed; ++j) {
                        QTime end = shift.end;
                        // Some past jobs end an hour early. The shortened end is used for the job
                        // row, its hours and the rest check.
                        if (day < 0 && m_rnd.chance(10)) { end = end.addSecs(-3600); }
                        const QDateTime from(date, shift.start, Qt::UTC);
                        // UTC keeps the seconds arithmetic free of daylight-saving shifts. An end
                        // not after the start moves to the next day, so 20:00–08:00 becomes 08:00
                        // of date+1.
                        const QDateTime to = QDateTime(date, end, Qt::UTC).addDays(end <= shift.start ? 1 : 0);
                        const int wi = chooseWorker(spec.id, gender, busy, from, to);
                        // With no suitable worker left, the point stays understaffed.
                        if (wi < 0) { break; }
                        const Worker &w = m_workers.at(wi);
                        const Money hours = shiftHours(shift.start, end);
                        lastMonth.setParam(0, w.id);
                        lastMonth.openCursor();
                        // A NULL value or no row counts as zero previous-month hours.
                        const Money prev =
                            lastMonth.fetch() && !lastMonth.value(0).isNull() ? lastMonth.value(0).value<Money>() : Money();
                        lastMonth.closeCursor();
                        // Parameters are point, specialty, hours, worker and previous-month hours.
                        // A NULL result or no row gives a gross of zero.
                        stavka.setParam(0, pointId);
                        stavka.setParam(1, spec.id);
                        stavka.setParam(2, money(hours));
                        stavka.setParam(3, w.id);
                        stavka.setParam(4, money(prev));
                        stavka.openCursor();
                        const Money gross =
                            stavka.fetch() && !stavka.value(0).isNull() ? stavka.value(0).value<Money>() : Money();
                        stavka.closeCursor();
                        const Money fine = day < 0 && m_rnd.chance(8) ? Money::fromInt(500) : Money();
                        const Money uniform = m_rnd.chance(10) ? Money::fromInt(300) : Money();
                        // Only jobs more than a week old can be marked paid.
                        const bool paid = day < -7 && m_rnd.chance(80);
                        // TARIF is net of deductions; gross 2000 with fine 500 and uniform 300
                        // gives 1200.
                        jobs.insert({pointId, w.id, spec.id, shift.start, end, money(hours), money(gross - fine - uniform),
                                     money(fine), money(uniform), paid ? 1 : 0,
                                     fine.isZero() ? QVariant() : QVariant(QStringLiteral("Опоздание")), anyUser()});
                        ++booked;
                        ++m_summary.jobs;
                    }
                    // Only past points with at least one booked job get a report. Its hours are
                    // the full shift, ignoring early ends. Its sum is price × hours × people; for
                    // example, client rate 250 plus markup 20, a 9-hour shift and 3 people give
                    // 7290. The department is 0 when none is picked.
                    if (day < 0 && booked > 0) {
                        const Money hours = shiftHours(shift.start, shift.end);
                        const Money price = Money::fromInt(spec.trade.clientRate + c.markup);
                        const QVariant dep = m_rnd.chance(80) ? QVariant(m_rnd.pick(c.deps)) : QVariant(0);
                        reports.insert(
                            {orderId, dep, booked, money(hours), money(price), money(price * hours * booked), trade, anyUser()});
                    }
                }
            }
        }
        // Runs after all rows are in, and closes every order dated before today; today's orders
        // and later ones stay open.
        Statement close(m_db, m_tr, QStringLiteral("update ORDERS set IS_CLOSED = 1 where ORD_DATETIME < ?"));
        close.setParam(0, m_today);
        close.execute();
    }

    Connection *m_db;
    Transaction *m_tr;
    qint64 m_director;
    qint64 m_manager;
    QDate m_today;
    SeededRandom m_rnd;
    QList<qint64> m_stations;
    QList<Specialty> m_specs;
    QList<Client> m_clients;
    QList<Worker> m_workers;
    QHash<int, QList<QPair<QDateTime, QDateTime>>> m_shifts;   // booked shifts by worker
    DemoSummary m_summary;
};

}   // namespace

DemoSummary fill(Connection *db, Transaction *tr, qint64 directorId, qint64 managerId, const QDate &today)
{
    // The Builder is a temporary, so its in-memory lists live only for this call.
    return Builder(db, tr, directorId, managerId, today).run();
}

}   // namespace DemoData
