/*
 * Inserts test rows for the agency schema. Each AgencyBuilder method turns its arguments and
 * option struct into column-value pairs, runs them through given, which drops the null ones and
 * appends the caller's extra columns, and passes the result to insert, which returns the new row's
 * key. The helpers key, text and flag map 0, empty text and bools to null or 0/1, so unset options
 * stay null and the server's defaults fill those columns. Client and worker short names are
 * derived here when none is given, and job is the only method that reads the database before
 * inserting.
 */
#include "agency.h"

#include <QRegularExpression>

namespace Agency {

QString clientShortName(const QString &name)
{
    // Anchored, and needing whitespace after the form, so "ООО «Вега»" loses "ООО " but
    // "ООО«Вега»" keeps it; only one leading form is removed.
    static const QRegularExpression legalForm(QStringLiteral("^(ООО|ЗАО|ОАО|ПАО|АО|ИП)\\s+"));
    QString s = name.trimmed();
    s.remove(legalForm);
    // Quotes are removed wherever they stand: "ООО «Вега»" ends as "Вега".
    for (const QChar quote : {QChar(u'«'), QChar(u'»'), QChar(u'"')}) { s.remove(quote); }
    return s.trimmed();
}

QString workerShortName(const QString &fio)
{
    // Only spaces split, and SkipEmptyParts makes a run of them count as one.
    const QStringList words = fio.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) { return {}; }
    QString out = words.first();
    // A lone word gets no trailing space: "Иванов" stays "Иванов".
    if (words.size() > 1) { out += QLatin1Char(' '); }
    // Each later word adds its first letter and a dot, and at(0) is valid because SkipEmptyParts
    // leaves no empty word: "Иванов Иван Иванович" gives "Иванов " then "И." twice, so "Иванов
    // И.И.".
    for (qsizetype i = 1; i < words.size(); ++i) { out += words.at(i).at(0) + QStringLiteral("."); }
    return out;
}

}   // namespace Agency

namespace {

// A key column: null for 0.
QVariant key(qint64 id) { return id ? QVariant(id) : QVariant(); }
// A text column: null for an empty text.
QVariant text(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
// Unlike key and text, never null, so a flag column is always written as 0 or 1.
QVariant flag(bool on) { return on ? 1 : 0; }

// The columns given, without those left null, then the extra ones.
Columns given(const Columns &columns, const Columns &more = {})
{
    Columns out;
    for (const auto &c : columns) {
        // Only null values are dropped; a QVariant holding 0 is not null and is kept, which is why
        // keys go through key first.
        if (!c.second.isNull()) { out << c; }
    }
    // The extra columns are appended without the null filter.
    return out + more;
}

}   // namespace

qint64 AgencyBuilder::client(const QString &name, const Agency::Client &more)
{
    // An explicit short name wins; otherwise clientShortName derives one.
    const QString shortName = more.shortName.isEmpty() ? Agency::clientShortName(name) : more.shortName;
    // ISOLD is written as 1 only for a removed client and is otherwise left out; COMM goes through
    // text, so an empty note is left out too.
    return insert(QStringLiteral("CLIETNS"), given({{QStringLiteral("CLIENTNAME"), name},
                                                    {QStringLiteral("SHORTNAME"), shortName},
                                                    {QStringLiteral("COMM"), text(more.comm)},
                                                    {QStringLiteral("ISOLD"), more.removed ? QVariant(1) : QVariant()}},
                                                   more.more));
}

qint64 AgencyBuilder::department(qint64 client, const QString &name, bool hidden)
{
    // department takes no extra columns; IS_OLD is written only when hidden.
    return insert(QStringLiteral("CLIENT_DEPS"), given({{QStringLiteral("CLIENT_ID"), client},
                                                        {QStringLiteral("NAME"), name},
                                                        {QStringLiteral("IS_OLD"), hidden ? QVariant(1) : QVariant()}}));
}

qint64 AgencyBuilder::contact(qint64 client, const QString &fio, const Columns &more)
{
    // An empty fio becomes null and is left out, while the client key is written as given, even 0.
    return insert(QStringLiteral("CLIENT_CONTACTS"),
                  given({{QStringLiteral("CLIENT_ID"), client}, {QStringLiteral("FIO"), text(fio)}}, more));
}

qint64 AgencyBuilder::spec(const QString &name, const Agency::Spec &more)
{
    // WORKER_TAX_DEF is left out while workerRate holds no value.
    return insert(QStringLiteral("SPECS"), given({{QStringLiteral("NAME"), name},
                                                  {QStringLiteral("WORKER_TAX_DEF"), more.workerRate},
                                                  {QStringLiteral("ISOLD"), more.removed ? QVariant(1) : QVariant()}},
                                                 more.more));
}

qint64 AgencyBuilder::rate(qint64 client, qint64 spec, const QVariant &rate, const Agency::Rate &more)
{
    // Order 0 gives ORDER_ID null and IS_COMMON 1, a default line of the client; order 7 gives
    // ORDER_ID 7 and IS_COMMON 0. HAVE_LKM is always written as 0 or 1, and no extra columns are
    // taken.
    return insert(QStringLiteral("CLIENT_TAXES"), given({{QStringLiteral("CLIENT_ID"), client},
                                                         {QStringLiteral("ORDER_ID"), key(more.order)},
                                                         {QStringLiteral("IS_COMMON"), flag(more.order == 0)},
                                                         {QStringLiteral("SPEC_ID"), key(spec)},
                                                         {QStringLiteral("HAVE_LKM"), flag(more.lkm)},
                                                         {QStringLiteral("HOURS_OT"), more.hoursFrom},
                                                         {QStringLiteral("HOURS_DO"), more.hoursTo},
                                                         {QStringLiteral("STAVKA"), rate}}));
}

qint64 AgencyBuilder::order(qint64 client, const QDate &date, const Agency::Order &more)
{
    // The same user fills creator and last editor; IS_CLOSED is written only for a closed order.
    return insert(QStringLiteral("ORDERS"), given({{QStringLiteral("CLIENT_ID"), client},
                                                   {QStringLiteral("ORD_DATETIME"), date},
                                                   {QStringLiteral("ORDADRESTEXT"), text(more.address)},
                                                   {QStringLiteral("ORDER_COMMS"), text(more.comms)},
                                                   {QStringLiteral("IS_CLOSED"), more.closed ? QVariant(1) : QVariant()},
                                                   {QStringLiteral("CREATORUSER_ID"), key(more.user)},
                                                   {QStringLiteral("UPDATEUSER_ID"), key(more.user)}},
                                                  more.more));
}

qint64 AgencyBuilder::point(qint64 order, qint64 spec, const QTime &start, const QTime &end, const Agency::Point &more)
{
    // PLANWORKERSNUM is always written, 1 by default; a gender or spec of 0 is left out.
    return insert(QStringLiteral("ORDER_POINTS"), given({{QStringLiteral("ODR_ID"), order},
                                                         {QStringLiteral("SPEC_ID"), key(spec)},
                                                         {QStringLiteral("GEND_ID"), key(more.gender)},
                                                         {QStringLiteral("STARTTIME"), start},
                                                         {QStringLiteral("ENDTIME"), end},
                                                         {QStringLiteral("PLANWORKERSNUM"), more.planned},
                                                         {QStringLiteral("COMMS"), text(more.comms)},
                                                         {QStringLiteral("UPDATEUSER_ID"), key(more.user)}},
                                                        more.more));
}

qint64 AgencyBuilder::billing(qint64 order, const Agency::Billing &more)
{
    // A persons count of 0 leaves MANSNUM out; the amounts are written only when their QVariant
    // holds a value.
    return insert(QStringLiteral("ORDER_POINTS_REPORTS"),
                  given({{QStringLiteral("ORDER_ID"), order},
                         {QStringLiteral("CLIENT_DEP_ID"), key(more.department)},
                         {QStringLiteral("MANSNUM"), more.persons ? QVariant(more.persons) : QVariant()},
                         {QStringLiteral("HOURS"), more.hours},
                         {QStringLiteral("DOGOVOR_PRICE"), more.price},
                         {QStringLiteral("SUMM"), more.sum},
                         {QStringLiteral("UPDATEUSER_ID"), key(more.user)}},
                        more.more));
}

qint64 AgencyBuilder::worker(const QString &fio, const Agency::Worker &more)
{
    // As in client, a given short name wins over workerShortName.
    const QString shortName = more.shortName.isEmpty() ? Agency::workerShortName(fio) : more.shortName;
    // An invalid birth date is left out rather than written.
    return insert(QStringLiteral("WORKERS"),
                  given({{QStringLiteral("FIO"), fio},
                         {QStringLiteral("FIO_SHORT"), shortName},
                         {QStringLiteral("GEND_ID"), key(more.gender)},
                         {QStringLiteral("BIRTHDATE"), more.birth.isValid() ? QVariant(more.birth) : QVariant()},
                         {QStringLiteral("ISOLD"), more.dismissed ? QVariant(1) : QVariant()}},
                        more.more));
}

qint64 AgencyBuilder::workerSpec(qint64 worker, qint64 spec, qint64 client, const QString &comms)
{
    // worker is written as given; spec and client of 0 are left out, client 0 meaning no client.
    return insert(QStringLiteral("WORKER_SPECS"), given({{QStringLiteral("WORKER_ID"), worker},
                                                         {QStringLiteral("SPEC_ID"), key(spec)},
                                                         {QStringLiteral("CLIENT_ID"), key(client)},
                                                         {QStringLiteral("COMMS"), text(comms)}}));
}

qint64 AgencyBuilder::comment(qint64 worker, const QDate &date, const QString &body)
{
    // An invalid date and an empty body are both left out.
    return insert(QStringLiteral("WORKER_COMMENTS"),
                  given({{QStringLiteral("WORKER_ID"), worker},
                         {QStringLiteral("DATE_COMM"), date.isValid() ? QVariant(date) : QVariant()},
                         {QStringLiteral("COMMENT"), text(body)}}));
}

qint64 AgencyBuilder::job(qint64 point, qint64 worker, const Agency::Job &more)
{
    // With no spec given, the point's SPEC_ID is read; a null there reads as 0 through toLongLong,
    // and key then leaves the column out.
    const qint64 spec =
        more.spec ? more.spec
                  : m_db.scalar(QStringLiteral("select SPEC_ID from ORDER_POINTS where ID = %1").arg(point)).toLongLong();
    // Invalid start or end times are left out, and PAYED is written only when payed is set.
    return insert(QStringLiteral("WORKER_JOBS"),
                  given({{QStringLiteral("ORDER_POINT_ID"), point},
                         {QStringLiteral("WORKER_ID"), worker},
                         {QStringLiteral("SPEC_ID"), key(spec)},
                         {QStringLiteral("START_TIME"), more.start.isValid() ? QVariant(more.start) : QVariant()},
                         {QStringLiteral("END_TIME"), more.end.isValid() ? QVariant(more.end) : QVariant()},
                         {QStringLiteral("HOURS"), more.hours},
                         {QStringLiteral("TARIF"), more.tarif},
                         {QStringLiteral("SHTRAF"), more.fine},
                         {QStringLiteral("PAYED"), more.payed ? QVariant(1) : QVariant()},
                         {QStringLiteral("UPDATEUSER_ID"), key(more.user)}},
                        more.more));
}

qint64 AgencyBuilder::metro(const QString &name, bool closed)
{
    // ISOLD is written only for a closed station.
    return insert(QStringLiteral("METRO_STATIONS"),
                  given({{QStringLiteral("NAME"), name}, {QStringLiteral("ISOLD"), closed ? QVariant(1) : QVariant()}}));
}

qint64 AgencyBuilder::document(qint64 worker, const QByteArray &picture)
{
    // An empty picture leaves DOCUMENT out.
    return insert(QStringLiteral("DOCUMENTS"),
                  given({{QStringLiteral("WORKER_ID"), worker},
                         {QStringLiteral("DOCUMENT"), picture.isEmpty() ? QVariant() : QVariant(picture)}}));
}
