/*
 * Wraps the Firebird client interfaces into Connection, Transaction and Statement. A Connection
 * holds the attachment and a generation count that rises on each attach. A Transaction starts its
 * server transaction lazily through handle(), which reattaches first when the connection was
 * marked lost, and it closes its datasets before a non-retaining end. A Statement prepares on its
 * transaction, prepares again through ensureCurrent when the generation has moved, turns QVariant
 * parameters into an input message fitted to the values, and decodes output columns back into
 * QVariants. Engine calls made through guarded turn engine errors into DbError and mark the
 * connection lost on network codes.
 */
#include "fbclient.h"

#include "dataset.h"
#include "money.h"
#include "win1251.h"

#include <QFile>
#include <QFileInfo>
#include <firebird/Interface.h>
#include <ibase.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <sys/stat.h>
#include <vector>

using namespace Firebird;

namespace {

IMaster *master()
{
    // The master interface is fetched once and kept for the life of the process.
    static IMaster *m = fb_get_master_interface();
    return m;
}

IUtil *util() { return master()->getUtilInterface(); }

// Every error code of a status vector, in its order.
QList<long> gdsCodesOf(IStatus *st)
{
    QList<long> codes;
    const intptr_t *v = st->getErrors();
    // A null error vector yields an empty list; the walk stops at isc_arg_end.
    while (v && *v != isc_arg_end) {
        const intptr_t kind = *v++;
        if (kind == isc_arg_gds) {
            codes << static_cast<long>(*v++);
        } else if (kind == isc_arg_cstring) {
            v += 2;   // length, pointer
        } else {
            ++v;   // one value of any other kind
        }
    }
    return codes;
}

QString formatStatus(IStatus *st)
{
    char buf[4096];
    // The terminator goes at the reported length clamped to the buffer's last byte, so the text
    // never runs past 4095 bytes.
    const unsigned n = util()->formatStatus(buf, sizeof buf - 1, st);
    buf[qMin<unsigned>(n, sizeof buf - 1)] = 0;
    // Engine messages are ASCII; texts of user exceptions come in the connection's code page.
    return Win1251::decode(buf, static_cast<qsizetype>(std::strlen(buf))).trimmed();
}

// Runs a Firebird call; a Firebird error becomes a DbError.
template <class F>
auto guarded(Connection *db, F &&f) -> decltype(f(std::declval<ThrowStatusWrapper &>()))
{
    // Each call gets its own status object, which the Disposer disposes on every way out, the
    // rethrow below included.
    ThrowStatusWrapper st(master()->getStatus());
    struct Disposer
    {
        ThrowStatusWrapper &s;
        ~Disposer() { s.dispose(); }
    } disposer{st};
    try {
        return f(st);
    } catch (const FbException &e) {
        const QString msg = formatStatus(e.getStatus());
        const QList<long> codes = gdsCodesOf(e.getStatus());
        // Without a connection (freeing statements and cursors) the error is neither traced nor
        // able to mark a connection lost.
        if (db) {
            db->trace(TraceKind::Error, msg);
            // The connection is only marked here; the next Transaction::start reattaches.
            if (DbError::isConnectionLost(codes)) { db->markLost(); }
        }
        throw DbError(msg, codes);
    }
}

QByteArray fileName(const QString &path) { return QFile::encodeName(path); }

// The engine starts its threads while attaching or creating a database. They
// are kept from taking the termination signals, which belong to the program's
// own thread: a signal landing in an engine thread interrupts its waits and
// leaves it spinning when the database is detached.
class EngineThreadsShielded
{
public:
    // Blocks the termination signals on the calling thread for the object's lifetime; threads
    // created meanwhile inherit that mask, and the destructor restores the previous one.
    EngineThreadsShielded()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) { sigaddset(&set, sig); }
        pthread_sigmask(SIG_BLOCK, &set, &m_old);
    }
    ~EngineThreadsShielded() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }

private:
    sigset_t m_old;
};

// Lock wait in seconds for Snapshot transactions, read each time a transaction starts.
int g_lockTimeout = 5;
// Runs after each successful attach, reconnects included; create does not call it.
std::function<void()> g_attachHook;

}   // namespace

void Connection::setAttachHook(std::function<void()> hook) { g_attachHook = std::move(hook); }

// For "srv:/db/a.fdb" the colon sits at index 3, so it names a server; "C:\\db.fdb" has it at
// index 1 and "/a:b" starts with a slash, so both are local files.
bool isServerDatabase(const QString &name)
{
    // A colon after the first character: "C:\\..." is a drive, "/a:b" a file.
    return name.indexOf(QLatin1Char(':')) > 1 && !name.startsWith(QLatin1Char('/'));
}

// The const is cast away because formatStatus takes a mutable status.
QString firebirdMessage(const void *status) { return formatStatus(static_cast<IStatus *>(const_cast<void *>(status))); }

// ---------------------------------------------------------------- Connection

Connection::Connection(QObject *parent) : QObject(parent) {}

Connection::~Connection() { close(); }

enum class DpbKind { Attach, Create, SetForcedWrites };

// Builds the database parameter buffer: user, optional password and connection charset every time;
// SetForcedWrites adds the forced-writes flag from the settings, and Create adds page size,
// dialect 3 and the WIN1251 database charset with forced writes off. It runs outside guarded, so
// on failure the builder and status are disposed here and the DbError carries the message only,
// without codes.
static QByteArray buildDpb(const ConnectionSettings &s, DpbKind kind)
{
    ThrowStatusWrapper st(master()->getStatus());
    IXpbBuilder *dpb = nullptr;
    QByteArray out;
    try {
        dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, s.user.toUtf8().constData());
        if (!s.password.isEmpty()) { dpb->insertString(&st, isc_dpb_password, s.password.toUtf8().constData()); }
        dpb->insertString(&st, isc_dpb_lc_ctype, s.charset.toLatin1().constData());
        if (kind == DpbKind::SetForcedWrites) { dpb->insertInt(&st, isc_dpb_force_write, s.forcedWrites ? 1 : 0); }
        if (kind == DpbKind::Create) {
            // The schema goes in without waiting on the disk; the setting asked for follows.
            dpb->insertInt(&st, isc_dpb_force_write, 0);
            dpb->insertInt(&st, isc_dpb_page_size, 8192);
            dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
            dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1251");
        }
        out = QByteArray(reinterpret_cast<const char *>(dpb->getBuffer(&st)), dpb->getBufferLength(&st));
    } catch (const FbException &e) {
        const QString msg = formatStatus(e.getStatus());
        if (dpb) { dpb->dispose(); }
        st.dispose();
        throw DbError(msg);
    }
    dpb->dispose();
    st.dispose();
    return out;
}

// Any earlier attachment is closed first, rolling back its active transactions; the settings are
// kept for reconnect and applyForcedWrites.
void Connection::open(const ConnectionSettings &settings)
{
    close();
    m_settings = settings;
    attach(settings, false);
}

// Runs f with the dispatcher, which is released whatever f does.
template <typename F>
static IAttachment *withProvider(F &&f)
{
    IProvider *prov = master()->getDispatcher();
    try {
        IAttachment *a = f(prov);
        prov->release();
        return a;
    } catch (...) {
        prov->release();
        throw;
    }
}

void Connection::attach(const ConnectionSettings &settings, bool setForcedWrites)
{
    const QByteArray dpb = buildDpb(settings, setForcedWrites ? DpbKind::SetForcedWrites : DpbKind::Attach);
    const QByteArray path = fileName(settings.database);
    // The shield lives only across the attach call, so the engine threads started there inherit
    // the blocked signals.
    const EngineThreadsShielded shield;
    m_att = guarded(this, [&](ThrowStatusWrapper &st) {
        return withProvider([&](IProvider *prov) {
            return prov->attachDatabase(&st, path.constData(), static_cast<unsigned>(dpb.size()),
                                        reinterpret_cast<const unsigned char *>(dpb.constData()));
        });
    });
    // A successful attach clears the lost mark and raises the generation, which makes each
    // prepared Statement prepare again and each open cursor end on its next use.
    m_lost = false;
    ++m_generation;
    trace(TraceKind::Connection, QStringLiteral("attached to %1").arg(settings.database));
    if (g_attachHook) { g_attachHook(); }
}

void Connection::create(const ConnectionSettings &settings)
{
    close();
    m_settings = settings;
    // The database is created with forced writes off; applyForcedWrites later reattaches with the
    // setting asked for.
    const QByteArray dpb = buildDpb(settings, DpbKind::Create);
    const QByteArray path = fileName(settings.database);
    const EngineThreadsShielded shield;
    m_att = guarded(this, [&](ThrowStatusWrapper &st) {
        return withProvider([&](IProvider *prov) {
            return prov->createDatabase(&st, path.constData(), static_cast<unsigned>(dpb.size()),
                                        reinterpret_cast<const unsigned char *>(dpb.constData()));
        });
    });
    // The engine makes a new file readable and writable by its group whatever
    // the umask; a database is its owner's alone.
    if (QFileInfo(settings.database).isFile()) { ::chmod(path.constData(), 0600); }
    trace(TraceKind::Connection, QStringLiteral("created %1").arg(settings.database));
}

// Does nothing when forced writes are not asked for. Otherwise the settings are copied before
// close clears the attachment, and open transactions are rolled back before the reattach sends the
// forced-writes flag.
void Connection::applyForcedWrites()
{
    if (!m_settings.forcedWrites) { return; }
    const ConnectionSettings s = m_settings;
    close();
    attach(s, true);
}

// Active transactions are rolled back with their errors swallowed, then the attachment is
// detached; when detach fails the handle is only released, so this part does not throw and m_att
// ends null either way.
void Connection::close()
{
    for (Transaction *t : std::as_const(m_transactions)) {
        if (t->isActive()) {
            try {
                t->rollback();
            } catch (const DbError &) {}
        }
    }
    if (m_att) {
        try {
            guarded(this, [&](ThrowStatusWrapper &st) { m_att->detach(&st); });
            m_att = nullptr;
        } catch (const DbError &) {
            m_att->release();
            m_att = nullptr;
        }
        trace(TraceKind::Connection, QStringLiteral("detached"));
    }
}

// For a lost connection: transactions drop their handles without talking to the server, the
// attachment is released rather than detached, and attach runs again with the stored settings.
// m_lost is set before attach, so if attach throws the connection stays marked lost and the next
// start tries again.
void Connection::reconnect()
{
    for (Transaction *t : std::as_const(m_transactions)) { t->forget(); }
    if (m_att) {
        m_att->release();
        m_att = nullptr;
    }
    m_lost = true;
    trace(TraceKind::Connection, QStringLiteral("connection lost; attaching again"));
    attach(m_settings, false);
}

// Unlike close, a failing dropDatabase throws and leaves m_att set.
void Connection::drop()
{
    if (!m_att) { return; }
    for (Transaction *t : std::as_const(m_transactions)) {
        if (t->isActive()) {
            try {
                t->rollback();
            } catch (const DbError &) {}
        }
    }
    guarded(this, [&](ThrowStatusWrapper &st) { m_att->dropDatabase(&st); });
    m_att = nullptr;
    trace(TraceKind::Connection, QStringLiteral("dropped"));
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection *db, const QString &name, Isolation isolation, AutoStop autoStop, QObject *parent)
    : QObject(parent ? parent : db), m_db(db), m_isolation(isolation), m_autoStop(autoStop)
{
    // The parent defaults to the connection; registering lets close, drop and reconnect reach this
    // transaction.
    setObjectName(name);
    db->registerTransaction(this);
}

Transaction::~Transaction()
{
    // Rolls back only when a server transaction exists and the connection is open; any error is
    // swallowed in the destructor.
    if (m_tr && m_db && m_db->isOpen()) {
        try {
            rollback();
        } catch (...) {}
    }
    if (m_db) { m_db->unregisterTransaction(this); }
}

int Transaction::lockTimeoutSeconds() { return g_lockTimeout; }
void Transaction::setLockTimeoutSeconds(int seconds) { g_lockTimeout = seconds; }

// Drops the handle without commit or rollback, for a transaction whose attachment is gone; its
// pending writes are forgotten as well.
void Transaction::forget()
{
    if (m_tr) {
        m_tr->release();
        m_tr = nullptr;
    }
    m_pendingWrites = false;
}

void Transaction::start()
{
    // After a lost connection every transaction, this one too, starts on a new attachment.
    if (m_db->isLost()) { m_db->reconnect(); }
    // Nothing more to do while a handle exists, so repeated calls are cheap.
    if (m_tr) { return; }
    if (!m_db->isOpen()) { throw DbError(QStringLiteral("Нет соединения с базой данных.")); }
    // Snapshot is concurrency, read-write, waiting up to g_lockTimeout seconds on a lock;
    // ReadCommittedReadOnly reads committed record versions, read-only, without waiting;
    // ConcurrencyNoWait is concurrency, read-write, failing at once on a lock conflict.
    m_tr = guarded(m_db, [&](ThrowStatusWrapper &st) {
        IXpbBuilder *tpb = util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        switch (m_isolation) {
        case Isolation::Snapshot:
            tpb->insertTag(&st, isc_tpb_concurrency);
            tpb->insertTag(&st, isc_tpb_write);
            tpb->insertTag(&st, isc_tpb_wait);
            tpb->insertInt(&st, isc_tpb_lock_timeout, g_lockTimeout);
            break;
        case Isolation::ReadCommittedReadOnly:
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_rec_version);
            tpb->insertTag(&st, isc_tpb_nowait);
            tpb->insertTag(&st, isc_tpb_read);
            break;
        case Isolation::ConcurrencyNoWait:
            tpb->insertTag(&st, isc_tpb_concurrency);
            tpb->insertTag(&st, isc_tpb_write);
            tpb->insertTag(&st, isc_tpb_nowait);
            break;
        }
        ITransaction *t = nullptr;
        try {
            // The builder is disposed whether startTransaction succeeds or throws.
            t = m_db->attachment()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
        return t;
    });
    m_pendingWrites = false;
    m_db->trace(TraceKind::Transaction, QStringLiteral("%1: start").arg(name()));
}

// Engine uses of the transaction go through here, so it starts on first use and reattaches after a
// lost connection.
ITransaction *Transaction::handle()
{
    start();
    return m_tr;
}

// m_closing keeps datasetClosed from ending the transaction while its own datasets close; the loop
// runs over a copy, so changes a closing dataset makes to m_datasets do not disturb it.
void Transaction::closeDatasets()
{
    m_closing = true;
    const auto list = m_datasets;
    for (const QPointer<Dataset> &d : list) {
        if (d && d->isOpen()) { d->close(); }
    }
    m_closing = false;
}

// Does nothing without a server transaction. A full commit or rollback closes the datasets first;
// retaining keeps both the transaction and its datasets open. On a lost connection the handle is
// forgotten before the rethrow, so a later start begins afresh; other errors leave the handle in
// place.
void Transaction::end(bool commit, bool retaining)
{
    if (!m_tr) { return; }
    if (!retaining) { closeDatasets(); }
    try {
        guarded(m_db, [&](ThrowStatusWrapper &st) {
            if (commit) {
                retaining ? m_tr->commitRetaining(&st) : m_tr->commit(&st);
            } else {
                retaining ? m_tr->rollbackRetaining(&st) : m_tr->rollback(&st);
            }
        });
    } catch (const DbError &e) {
        // The server is gone, and the transaction with it.
        if (e.isConnectionLost()) { forget(); }
        throw;
    }
    if (!retaining) { m_tr = nullptr; }
    m_pendingWrites = false;
    m_db->trace(TraceKind::Transaction, QStringLiteral("%1: %2%3")
                                            .arg(name(), commit ? QStringLiteral("commit") : QStringLiteral("rollback"),
                                                 retaining ? QStringLiteral(" retaining") : QString()));
}

void Transaction::commit() { end(true, false); }
void Transaction::rollback() { end(false, false); }
void Transaction::commitRetaining() { end(true, true); }
void Transaction::rollbackRetaining() { end(false, true); }

void Transaction::attachDataset(Dataset *d)
{
    // A dataset is listed once however often it attaches.
    if (!m_datasets.contains(d)) { m_datasets << d; }
}

void Transaction::detachDataset(Dataset *d) { m_datasets.removeAll(d); }

void Transaction::datasetClosed(Dataset *)
{
    // Runs when a dataset closes, but only ends the transaction once none of its datasets is still
    // open; nothing happens while closeDatasets runs, without a server transaction, or with
    // AutoStop::None.
    if (m_closing || !m_tr || m_autoStop == AutoStop::None) { return; }
    for (const QPointer<Dataset> &d : std::as_const(m_datasets)) {
        if (d && d->isOpen()) { return; }
    }
    // Rows already posted are the user's saved work: a stop that would roll
    // them back commits them instead.
    const bool keep = m_pendingWrites;
    // Example: with AutoStop::Rollback after a posted row (m_pendingWrites set by markWritten),
    // the last dataset to close commits instead of rolling back.
    switch (m_autoStop) {
    case AutoStop::None:
        break;
    case AutoStop::Rollback:
        keep ? commit() : rollback();
        break;
    case AutoStop::RollbackRetaining:
        keep ? commitRetaining() : rollbackRetaining();
        break;
    case AutoStop::Commit:
        commit();
        break;
    case AutoStop::CommitRetaining:
        commitRetaining();
        break;
    }
}

// ---------------------------------------------------------------- Statement

namespace {

// One message field as the server describes it; offset and nullOffset are byte positions in the
// message buffer.
struct Column
{
    unsigned type = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    int subType = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

std::vector<Column> describe(ThrowStatusWrapper &st, IMessageMetadata *meta)
{
    std::vector<Column> cols(meta->getCount(&st));
    for (unsigned i = 0; i < cols.size(); ++i) {
        Column &c = cols[i];
        // The low bit of a type marks a nullable field; it is cleared so types compare with the
        // plain SQL_ constants, and buildInput sets it again on a type it changes.
        c.type = meta->getType(&st, i) & ~1u;
        c.scale = meta->getScale(&st, i);
        c.length = meta->getLength(&st, i);
        c.charset = meta->getCharSet(&st, i);
        c.subType = meta->getSubType(&st, i);
        c.offset = meta->getOffset(&st, i);
        c.nullOffset = meta->getNullOffset(&st, i);
    }
    return cols;
}

// Ten to the power n for n of zero or more, 1 for a negative n; scales are negative, so callers
// pass -scale, and scale -2 gives 100.
qint64 pow10i(int n)
{
    qint64 p = 1;
    while (n-- > 0) { p *= 10; }
    return p;
}

bool isTextType(unsigned t) { return t == SQL_TEXT || t == SQL_VARYING; }
bool isIntType(unsigned t) { return t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64; }

// Tries padded and unpadded day.month.year, then ISO; a string no format accepts gives a null date
// that callers refuse.
QDate parseDate(const QString &s)
{
    for (const char *f : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(s.trimmed(), QLatin1String(f));
        if (d.isValid()) { return d; }
    }
    return {};
}

QTime parseTime(const QString &s)
{
    for (const char *f : {"HH:mm", "H:mm", "HH:mm:ss"}) {
        const QTime t = QTime::fromString(s.trimmed(), QLatin1String(f));
        if (t.isValid()) { return t; }
    }
    return {};
}

ISC_DATE encodeDate(const QDate &d) { return util()->encodeDate(d.year(), d.month(), d.day()); }
// The engine counts time fractions in ten-thousandths of a second, so milliseconds are multiplied
// by 10 here and divided by 10 in decodeTime.
ISC_TIME encodeTime(const QTime &t) { return util()->encodeTime(t.hour(), t.minute(), t.second(), t.msec() * 10); }

QDate decodeDate(ISC_DATE v)
{
    unsigned y, m, d;
    util()->decodeDate(v, &y, &m, &d);
    return QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
}

QTime decodeTime(ISC_TIME v)
{
    unsigned h, m, s, f;
    util()->decodeTime(v, &h, &m, &s, &f);
    return QTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), static_cast<int>(f / 10));
}

[[noreturn]] void badValue(int index, const QVariant &v, const char *what)
{
    // Parameter numbers in the message count from one.
    throw DbError(
        QStringLiteral("Значение «%1» параметра %2 не является %3.").arg(v.toString()).arg(index + 1).arg(QLatin1String(what)));
}

// Writes the bytes into a new blob of the transaction in 32 KB segments and returns its id for the
// parameter; an empty array gives an empty blob. On failure the blob handle is released before the
// error goes on.
ISC_QUAD writeBlob(Connection *db, Transaction *tr, const QByteArray &bytes)
{
    return guarded(db, [&](ThrowStatusWrapper &st) {
        ISC_QUAD id{};
        IBlob *blob = db->attachment()->createBlob(&st, tr->handle(), &id, 0, nullptr);
        try {
            for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
                const auto n = static_cast<unsigned>(qMin<qsizetype>(32768, bytes.size() - pos));
                blob->putSegment(&st, n, bytes.constData() + pos);
            }
            blob->close(&st);
        } catch (...) {
            blob->release();
            throw;
        }
        return id;
    });
}

}   // namespace

struct Statement::Impl
{
    IStatement *stmt = nullptr;
    IMessageMetadata *inMeta = nullptr;   // as described by the server
    IMessageMetadata *outMeta = nullptr;
    std::vector<Column> outCols;
    std::vector<Column> inCols;
    // Each fetch or single-row execute overwrites this buffer, and value() decodes from it, so a
    // value read holds only until the next one.
    std::vector<unsigned char> outBuf;
    std::vector<QVariant> params;
    quint64 generation = 0;   // of the attachment the statement was prepared on
};

Statement::Statement(Connection *db, Transaction *tr, const QString &sql) : d(new Impl), m_db(db), m_tr(tr), m_sql(sql)
{
    prepare();
}

void Statement::prepare()
{
    // The text goes to the server in WIN1251, prepared with dialect 3.
    const QByteArray text = Win1251::encode(m_sql);
    Firebird::ITransaction *tr = m_tr->handle();   // attaches again first when the connection was lost
    // The generation is taken after handle(), which may have reattached, so it matches the
    // attachment the statement is prepared on.
    d->generation = m_db->generation();
    m_columnNames.clear();
    guarded(m_db, [&](ThrowStatusWrapper &st) {
        d->stmt = m_db->attachment()->prepare(&st, tr, static_cast<unsigned>(text.size()), text.constData(), 3,
                                              IStatement::PREPARE_PREFETCH_METADATA);
        const unsigned type = d->stmt->getType(&st);
        // m_isSelect decides whether execute marks the transaction as written.
        m_isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
        d->inMeta = d->stmt->getInputMetadata(&st);
        d->outMeta = d->stmt->getOutputMetadata(&st);
        d->inCols = describe(st, d->inMeta);
        d->outCols = describe(st, d->outMeta);
        d->outBuf.assign(d->outMeta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < d->outCols.size(); ++i) {
            // Column names are the output aliases in upper case, matching the upper-case field
            // names of Dataset.
            m_columnNames << QString::fromUtf8(d->outMeta->getAlias(&st, i)).toUpper();
        }
    });
    // The parameter slots follow the new input count; ensureCurrent restores earlier values after
    // a second prepare.
    d->params.resize(d->inCols.size());
}

// First lets a lost connection reattach through the transaction. When the attachment has changed
// since prepare, the old handles are released without freeing them on the server and the statement
// is prepared again; bound values survive when the parameter count is unchanged, so the caller
// need not set them again.
void Statement::ensureCurrent()
{
    if (m_db->isLost()) { m_tr->handle(); }   // attaches again, or says the server is still away
    if (d->generation == m_db->generation()) { return; }
    // Handles of the attachment that is gone are let go without a word to the server.
    if (m_cursor) {
        m_cursor->release();
        m_cursor = nullptr;
    }
    if (d->inMeta) { d->inMeta->release(); }
    if (d->outMeta) { d->outMeta->release(); }
    if (d->stmt) { d->stmt->release(); }
    d->stmt = nullptr;
    d->inMeta = d->outMeta = nullptr;
    const std::vector<QVariant> params = d->params;
    prepare();
    if (params.size() == d->params.size()) { d->params = params; }
}

int Statement::paramTextLimit(int index) const
{
    // Example: a VARCHAR(40) parameter gives 40; a non-text parameter or an index out of range
    // gives -1.
    if (index < 0 || index >= static_cast<int>(d->inCols.size())) { return -1; }
    const Column &c = d->inCols.at(static_cast<size_t>(index));
    // WIN1251 holds one character in one byte.
    return (c.type == SQL_VARYING || c.type == SQL_TEXT) ? static_cast<int>(c.length) : -1;
}

Statement::~Statement()
{
    // Errors met while freeing are not traced and cannot mark the connection lost, since guarded
    // gets no connection; a failed free falls back to release.
    if (m_cursor) { closeCursor(); }
    if (d->inMeta) { d->inMeta->release(); }
    if (d->outMeta) { d->outMeta->release(); }
    if (d->stmt) {
        try {
            guarded(nullptr, [&](ThrowStatusWrapper &st) { d->stmt->free(&st); });
        } catch (const DbError &) {
            d->stmt->release();
        }
    }
}

QString Statement::plan(bool detailed) const
{
    return guarded(m_db, [&](ThrowStatusWrapper &st) {
        const char *text = d->stmt->getPlan(&st, detailed);
        return text ? QString::fromUtf8(text).trimmed() : QString();
    });
}

int Statement::paramCount() const { return static_cast<int>(d->inCols.size()); }

void Statement::setParam(int index, const QVariant &value)
{
    // Indexes count from zero, but the message names them from one.
    if (index < 0 || index >= paramCount()) { throw DbError(QStringLiteral("Нет параметра с номером %1.").arg(index + 1)); }
    d->params[static_cast<size_t>(index)] = value;
}

namespace {

// The input message: metadata fitted to the values and a filled buffer.
struct InputMessage
{
    IMessageMetadata *meta = nullptr;
    std::vector<unsigned char> buf;
    ~InputMessage()
    {
        if (meta) { meta->release(); }
    }
};

// Builds the input message in two passes. The first picks each parameter's wire type from the
// described type and the value (integers widen to INT64 keeping their scale, floats to DOUBLE,
// text to VARYING, an untyped non-null parameter to VARYING) and encodes texts; the second applies
// those types and text lengths through a metadata builder and fills the buffer. A null value only
// sets its flag. The metadata is owned by msg and released with it.
void buildInput(Connection *db, Transaction *tr, const std::vector<Column> &cols, IMessageMetadata *described,
                const std::vector<QVariant> &params, InputMessage &msg)
{
    // Without parameters msg stays empty, and callers pass null metadata and a null buffer.
    if (cols.empty()) { return; }
    // Encode texts first, so that their lengths shape the metadata.
    std::vector<QByteArray> texts(cols.size());
    std::vector<unsigned> types(cols.size());
    for (size_t i = 0; i < cols.size(); ++i) {
        const Column &c = cols[i];
        const QVariant &v = params[i];
        unsigned t = c.type;
        if (isIntType(t)) { t = SQL_INT64; }
        if (t == SQL_FLOAT || t == SQL_D_FLOAT) { t = SQL_DOUBLE; }
        if (t == SQL_NULL && !v.isNull()) { t = SQL_VARYING; }
        if (isTextType(t)) {
            t = SQL_VARYING;
            if (!v.isNull()) {
                if (v.typeId() == QMetaType::QByteArray) {
                    texts[i] = v.toByteArray();
                } else if (v.typeId() == qMetaTypeId<Money>()) {
                    texts[i] = v.value<Money>().toSqlText().toLatin1();
                } else if (v.typeId() == QMetaType::QDate) {
                    texts[i] = v.toDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
                } else if (v.typeId() == QMetaType::QTime) {
                    texts[i] = v.toTime().toString(QStringLiteral("HH:mm:ss")).toLatin1();
                } else {
                    texts[i] = Win1251::encode(v.toString());
                }
            }
        }
        types[i] = t;
    }
    guarded(db, [&](ThrowStatusWrapper &st) {
        IMetadataBuilder *b = described->getBuilder(&st);
        try {
            for (unsigned i = 0; i < cols.size(); ++i) {
                const Column &c = cols[i];
                if (types[i] != c.type) {
                    // The low bit keeps the field nullable, since null values go through its flag.
                    b->setType(&st, i, types[i] | 1u);
                    if (types[i] == SQL_INT64) {
                        b->setLength(&st, i, 8);
                        // The described scale stays, so a NUMERIC(15,2) parameter still receives
                        // its value times 100.
                        b->setScale(&st, i, c.scale);
                    }
                    if (types[i] == SQL_DOUBLE) { b->setLength(&st, i, 8); }
                }
                if (types[i] == SQL_VARYING) {
                    // Each VARYING takes the exact encoded length, at least one byte, and the
                    // column's own charset for text columns, else WIN1251.
                    b->setLength(&st, i, static_cast<unsigned>(qMax<qsizetype>(1, texts[i].size())));
                    b->setCharSet(&st, i, (isTextType(c.type) && c.charset != 0) ? c.charset : 52u /* WIN1251 */);
                }
            }
            msg.meta = b->getMetadata(&st);
        } catch (...) {
            b->release();
            throw;
        }
        b->release();
        msg.buf.assign(msg.meta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < cols.size(); ++i) {
            const unsigned off = msg.meta->getOffset(&st, i);
            const unsigned nullOff = msg.meta->getNullOffset(&st, i);
            const QVariant &v = params[i];
            auto *nullFlag = reinterpret_cast<short *>(&msg.buf[nullOff]);
            if (v.isNull()) {
                *nullFlag = -1;
                continue;
            }
            *nullFlag = 0;
            unsigned char *p = &msg.buf[off];
            const int scale = msg.meta->getScale(&st, i);
            switch (types[i]) {
            case SQL_VARYING: {
                // A two-byte length in host order comes first, then the text bytes.
                const auto n = static_cast<unsigned short>(texts[i].size());
                std::memcpy(p, &n, 2);
                std::memcpy(p + 2, texts[i].constData(), n);
                break;
            }
            case SQL_INT64: {
                qint64 x = 0;
                // Example with scale -2: Money is scaled by itself, double 1.25 becomes 125, the
                // string "12.34" goes through Money::parse, and the integer 12 becomes 1200.
                if (v.typeId() == qMetaTypeId<Money>()) {
                    x = v.value<Money>().toScaled(scale);
                } else if (v.typeId() == QMetaType::Double) {
                    x = std::llround(v.toDouble() * static_cast<double>(pow10i(-scale)));
                } else if (v.typeId() == QMetaType::QString) {
                    const auto m = Money::parse(v.toString());
                    if (!m) { badValue(static_cast<int>(i), v, "числом"); }
                    x = m->toScaled(scale);
                } else {
                    bool ok = false;
                    const qint64 n = v.toLongLong(&ok);
                    if (!ok) { badValue(static_cast<int>(i), v, "числом"); }
                    x = n * pow10i(-scale);
                }
                std::memcpy(p, &x, 8);
                break;
            }
            case SQL_DOUBLE: {
                // Money's raw value divided by Money::Scale gives the double.
                const double x = v.typeId() == qMetaTypeId<Money>() ? static_cast<double>(v.value<Money>().raw()) / Money::Scale
                                                                    : v.toDouble();
                std::memcpy(p, &x, 8);
                break;
            }
            case SQL_TYPE_DATE: {
                // A date takes a QDateTime's date part, a string in one of parseDate's formats, or
                // whatever toDate converts; an invalid result is refused.
                QDate dt = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date()
                           : v.typeId() == QMetaType::QString ? parseDate(v.toString())
                                                              : v.toDate();
                if (!dt.isValid()) { badValue(static_cast<int>(i), v, "датой"); }
                const ISC_DATE x = encodeDate(dt);
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TYPE_TIME: {
                QTime tm = v.typeId() == QMetaType::QDateTime ? v.toDateTime().time()
                           : v.typeId() == QMetaType::QString ? parseTime(v.toString())
                                                              : v.toTime();
                if (!tm.isValid()) { badValue(static_cast<int>(i), v, "временем"); }
                const ISC_TIME x = encodeTime(tm);
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TIMESTAMP: {
                // A plain date becomes midnight of that day.
                QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
                if (!dt.isValid()) { badValue(static_cast<int>(i), v, "датой и временем"); }
                ISC_TIMESTAMP x{encodeDate(dt.date()), encodeTime(dt.time())};
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id{};
                // A BlobRef reuses an existing blob id; any other value is first written as a new
                // blob in the same transaction, text encoded to WIN1251.
                if (v.typeId() == qMetaTypeId<BlobRef>()) {
                    const BlobRef r = v.value<BlobRef>();
                    id.gds_quad_high = static_cast<ISC_LONG>(r.high);
                    id.gds_quad_low = r.low;
                } else {
                    const QByteArray bytes =
                        v.typeId() == QMetaType::QByteArray ? v.toByteArray() : Win1251::encode(v.toString());
                    id = writeBlob(db, tr, bytes);
                }
                std::memcpy(p, &id, sizeof id);
                break;
            }
            case SQL_BOOLEAN: {
                const char x = v.toBool() ? 1 : 0;
                *p = static_cast<unsigned char>(x);
                break;
            }
            // Any described type not handled above refuses the whole message.
            default:
                throw DbError(QStringLiteral("Тип параметра %1 не поддерживается.").arg(i + 1));
            }
        }
    });
}

}   // namespace

namespace {

// Process-wide switch, set through Connection::setTraceParams, that adds parameter values to
// statement traces.
bool g_traceParams = false;

// The text of a statement event: the statement and, while the monitor asks
// for them, its parameter values. Nothing typed as a password nor its hash
// reaches the log: a statement that names PASS shows its texts as "***".
QString statementTrace(const QString &sql, const std::vector<QVariant> &params)
{
    if (!g_traceParams || params.empty()) { return sql; }
    // A statement whose text holds PASS in any letter case masks every string and byte parameter,
    // not only the password's.
    const bool secret = sql.contains(QLatin1String("PASS"), Qt::CaseInsensitive);
    QStringList shown;
    for (const QVariant &v : params) {
        if (v.isNull()) {
            shown << QStringLiteral("null");
        } else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
            shown << (secret ? QStringLiteral("***") : QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
        } else if (v.typeId() == qMetaTypeId<Money>()) {
            shown << v.value<Money>().toSqlText();
        } else {
            shown << v.toString();
        }
    }
    return sql + QStringLiteral("\n  параметры: ") + shown.join(QStringLiteral(", "));
}

}   // namespace

void Connection::setTraceParams(bool on) { g_traceParams = on; }
bool Connection::traceParams() { return g_traceParams; }

// Prepares again if the attachment changed (before buildInput reads inCols and inMeta), closes a
// cursor left open, traces, builds the input and executes. A statement with output columns fills
// outBuf directly so value() can read its single row. Only non-select statements mark the
// transaction as written, which datasetClosed uses to commit rather than roll back.
void Statement::execute()
{
    ensureCurrent();
    if (m_cursor) { closeCursor(); }
    m_db->trace(TraceKind::Statement, statementTrace(m_sql, d->params));
    InputMessage in;
    buildInput(m_db, m_tr, d->inCols, d->inMeta, d->params, in);
    guarded(m_db, [&](ThrowStatusWrapper &st) {
        d->stmt->execute(&st, m_tr->handle(), in.meta, in.buf.empty() ? nullptr : in.buf.data(),
                         d->outCols.empty() ? nullptr : d->outMeta, d->outCols.empty() ? nullptr : d->outBuf.data());
    });
    if (!m_isSelect) { m_tr->markWritten(); }
}

quint64 Statement::affectedRows() const
{
    // Counts the records touched by the last execute.
    return guarded(m_db, [&](ThrowStatusWrapper &st) { return d->stmt->getAffectedRecords(&st); });
}

void Statement::openCursor()
{
    ensureCurrent();
    if (m_cursor) { closeCursor(); }
    m_db->trace(TraceKind::Statement, statementTrace(m_sql, d->params));
    InputMessage in;
    buildInput(m_db, m_tr, d->inCols, d->inMeta, d->params, in);
    // The cursor is positioned before its first row; each fetch fills outBuf.
    m_cursor = guarded(m_db, [&](ThrowStatusWrapper &st) {
        return d->stmt->openCursor(&st, m_tr->handle(), in.meta, in.buf.empty() ? nullptr : in.buf.data(), d->outMeta, 0);
    });
}

bool Statement::fetch()
{
    // Returns false without a cursor, past the last row, or when the attachment has changed since
    // prepare.
    if (!m_cursor) { return false; }
    if (d->generation != m_db->generation()) {
        // A cursor of an attachment that is gone: its rows end here.
        m_cursor->release();
        m_cursor = nullptr;
        return false;
    }
    return guarded(m_db,
                   [&](ThrowStatusWrapper &st) { return m_cursor->fetchNext(&st, d->outBuf.data()) == IStatus::RESULT_OK; });
}

void Statement::closeCursor()
{
    // Close errors are swallowed with a release fallback, and the cursor ends null either way.
    if (!m_cursor) { return; }
    try {
        guarded(nullptr, [&](ThrowStatusWrapper &st) { m_cursor->close(&st); });
    } catch (const DbError &) {
        m_cursor->release();
    }
    m_cursor = nullptr;
}

// Decodes one column of the last fetched row from outBuf; a set null flag gives an invalid
// QVariant. Text in a charset whose low byte is 1 comes back as raw bytes, other text decoded from
// WIN1251. Scaled integers become Money, so 1234 with scale -2 reads as Money::fromScaled(1234,
// -2); unscaled ones become qlonglong. Blobs come back as BlobRef ids, marked as text when the
// subtype is 1, to be read through readBlob.
QVariant Statement::value(int column) const
{
    const Column &c = d->outCols.at(static_cast<size_t>(column));
    const unsigned char *buf = d->outBuf.data();
    if (*reinterpret_cast<const short *>(buf + c.nullOffset) != 0) { return {}; }
    const unsigned char *p = buf + c.offset;
    switch (c.type) {
    case SQL_VARYING: {
        unsigned short n;
        std::memcpy(&n, p, 2);
        if ((c.charset & 0xFF) == 1) { return QByteArray(reinterpret_cast<const char *>(p + 2), n); }
        return Win1251::decode(reinterpret_cast<const char *>(p + 2), n);
    }
    case SQL_TEXT:
        // CHAR returns its full declared length, trailing padding included.
        if ((c.charset & 0xFF) == 1) { return QByteArray(reinterpret_cast<const char *>(p), c.length); }
        return Win1251::decode(reinterpret_cast<const char *>(p), c.length);
    case SQL_SHORT: {
        qint16 x;
        std::memcpy(&x, p, 2);
        return c.scale < 0 ? QVariant::fromValue(Money::fromScaled(x, c.scale)) : QVariant(qlonglong(x));
    }
    case SQL_LONG: {
        qint32 x;
        std::memcpy(&x, p, 4);
        return c.scale < 0 ? QVariant::fromValue(Money::fromScaled(x, c.scale)) : QVariant(qlonglong(x));
    }
    case SQL_INT64: {
        qint64 x;
        std::memcpy(&x, p, 8);
        return c.scale < 0 ? QVariant::fromValue(Money::fromScaled(x, c.scale)) : QVariant(qlonglong(x));
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, p, 4);
        return double(x);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, p, 8);
        return x;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE x;
        std::memcpy(&x, p, sizeof x);
        return decodeDate(x);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME x;
        std::memcpy(&x, p, sizeof x);
        return decodeTime(x);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, p, sizeof x);
        return QDateTime(decodeDate(x.timestamp_date), decodeTime(x.timestamp_time));
    }
    case SQL_BLOB: {
        ISC_QUAD q;
        std::memcpy(&q, p, sizeof q);
        return QVariant::fromValue(BlobRef{static_cast<quint32>(q.gds_quad_high), q.gds_quad_low, c.subType == 1});
    }
    case SQL_BOOLEAN:
        return bool(*p);
    default:
        return {};
    }
}

// Every column of the current row, in column order.
QList<QVariant> Statement::row() const
{
    QList<QVariant> r;
    r.reserve(columnCount());
    for (int i = 0; i < columnCount(); ++i) { r << value(i); }
    return r;
}

// Reads the blob through tr's connection in 32 KB segments; both a full and a partial segment are
// appended, and reading stops at the first other result, the end of the blob. On failure the blob
// handle is released before the error goes on.
QByteArray Statement::readBlob(Transaction *tr, const BlobRef &ref)
{
    Connection *db = tr->connection();
    return guarded(db, [&](ThrowStatusWrapper &st) {
        ISC_QUAD id{static_cast<ISC_LONG>(ref.high), ref.low};
        IBlob *blob = db->attachment()->openBlob(&st, tr->handle(), &id, 0, nullptr);
        QByteArray out;
        char buf[32768];
        try {
            for (;;) {
                unsigned n = 0;
                const int rc = blob->getSegment(&st, sizeof buf, buf, &n);
                if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT) {
                    out.append(buf, n);
                } else {
                    break;
                }
            }
            blob->close(&st);
        } catch (...) {
            blob->release();
            throw;
        }
        return out;
    });
}
