#pragma once

#include "dberror.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
}   // namespace Firebird

class Dataset;
class Transaction;

// A reference to a blob not yet read; datasets keep these for blob columns
// and read the contents when asked.
struct BlobRef
{
    quint32 high = 0;
    quint32 low = 0;
    bool text = false;
};
Q_DECLARE_METATYPE(BlobRef)

enum class TraceKind { Statement, Error, Transaction, Connection };

struct ConnectionSettings
{
    QString database;   // a file path (embedded) or host:path (server)
    QString user = QStringLiteral("SYSDBA");
    QString password;   // never logged or shown
    QString charset = QStringLiteral("WIN1251");
    // Synchronous writes of a database this connection creates (tests leave them off).
    bool forcedWrites = true;
};

// One attachment to a database through the Firebird OO API.
class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    void open(const ConnectionSettings &settings);
    void close();
    // Deletes the attached database (it must have no other attachment).
    void drop();
    bool isOpen() const { return m_att != nullptr; }
    // A connection to a server that went away: a call failed with a network
    // error. The next transaction to start attaches again (reconnect).
    bool isLost() const { return m_lost; }
    void markLost() { m_lost = true; }
    // Attaches again with the same settings. What the old attachment had
    // (transactions, prepared statements, open cursors) is let go: nothing of
    // it was committed. Throws, staying lost, while the server is still away.
    void reconnect();
    // Counts the attaches; a statement prepared on an earlier one prepares again.
    quint64 generation() const { return m_generation; }
    QString databaseName() const { return m_settings.database; }
    Firebird::IAttachment *attachment() const { return m_att; }

    // Creates a new database file with WIN1251 as its default character set
    // and leaves this connection attached to it.
    void create(const ConnectionSettings &settings);
    // After a creation: turns synchronous writes on when the settings ask for them
    // (reattaching; needs the database to itself).
    void applyForcedWrites();

    void registerTransaction(Transaction *t) { m_transactions << t; }
    void unregisterTransaction(Transaction *t) { m_transactions.removeAll(t); }

    // Runs after every attach: the client library installs its own signal
    // handlers then, which the program may want to replace.
    static void setAttachHook(std::function<void()> hook);

    void trace(TraceKind kind, const QString &text) { emit traced(kind, text, QDateTime::currentDateTime()); }
    // Statement events carry their parameter values too while this is on (the
    // SQL monitor); a text value of a statement about passwords shows as "***".
    static void setTraceParams(bool on);
    static bool traceParams();

signals:
    // Every statement, error and transaction event, for the SQL monitor.
    void traced(TraceKind kind, const QString &text, const QDateTime &when);

private:
    void attach(const ConnectionSettings &settings, bool setForcedWrites);

    ConnectionSettings m_settings;
    Firebird::IAttachment *m_att = nullptr;
    bool m_lost = false;
    quint64 m_generation = 0;
    QList<Transaction *> m_transactions;
};

enum class Isolation {
    Snapshot,                // concurrency, read/write, short lock wait
    ReadCommittedReadOnly,   // read committed, record versions, no wait, read only
    ConcurrencyNoWait,       // snapshot, read/write, no wait
};

// What a transaction does when its last open dataset closes.
enum class AutoStop { None, Rollback, RollbackRetaining, Commit, CommitRetaining };

class Transaction : public QObject
{
    Q_OBJECT
public:
    Transaction(Connection *db, const QString &name, Isolation isolation, AutoStop autoStop = AutoStop::None,
                QObject *parent = nullptr);
    ~Transaction() override;

    QString name() const { return objectName(); }
    Connection *connection() const { return m_db; }
    bool isActive() const { return m_tr != nullptr; }
    Firebird::ITransaction *handle();   // starts the transaction when needed

    void start();
    // Hard commit and rollback close every dataset of the transaction first.
    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();
    void commitIfActive()
    {
        if (isActive()) { commit(); }
    }
    // Lets the handle go without a word to the server (whose connection is lost).
    void forget();

    // Rows written but not yet committed.
    bool hasPendingWrites() const { return m_pendingWrites; }
    void markWritten() { m_pendingWrites = true; }

    // Lock wait of read-write transactions, in seconds.
    static int lockTimeoutSeconds();
    static void setLockTimeoutSeconds(int seconds);

    void attachDataset(Dataset *d);
    void detachDataset(Dataset *d);
    void datasetClosed(Dataset *d);

private:
    void closeDatasets();
    void end(bool commit, bool retaining);

    QPointer<Connection> m_db;
    Isolation m_isolation;
    AutoStop m_autoStop;
    Firebird::ITransaction *m_tr = nullptr;
    QList<QPointer<Dataset>> m_datasets;
    bool m_pendingWrites = false;
    bool m_closing = false;
};

// A prepared statement with positional parameters and an optional cursor.
// Text columns come back as QString, integers as qlonglong, scaled numbers as
// Money, DATE/TIME/TIMESTAMP as QDate/QTime/QDateTime, blobs as BlobRef, null
// as an invalid QVariant.
class Statement
{
public:
    Statement(Connection *db, Transaction *tr, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    QString sql() const { return m_sql; }
    int paramCount() const;
    void setParam(int index, const QVariant &value);
    // The most characters a text parameter takes (-1: not a text parameter).
    int paramTextLimit(int index) const;
    bool isSelect() const { return m_isSelect; }
    // The access plan the server chose for the statement ("PLAN JOIN (J INDEX
    // (...), ...)"); detailed: the explained form.
    QString plan(bool detailed = false) const;

    void execute();   // runs a statement without a cursor (or reads the single row of one with returning values)
    // Rows the last execute inserted, changed or deleted.
    quint64 affectedRows() const;
    void openCursor();
    bool fetch();   // next row; false at the end
    void closeCursor();
    bool cursorOpen() const { return m_cursor != nullptr; }

    int columnCount() const { return m_columnNames.size(); }
    QStringList columnNames() const { return m_columnNames; }   // upper-case aliases
    QVariant value(int column) const;
    QList<QVariant> row() const;

    void setTransaction(Transaction *tr) { m_tr = tr; }
    Transaction *transaction() const { return m_tr; }

    // Blob helpers, in the statement's transaction.
    static QByteArray readBlob(Transaction *tr, const BlobRef &ref);

private:
    void prepare();
    // Prepares again after the connection was attached anew.
    void ensureCurrent();

    struct Impl;
    std::unique_ptr<Impl> d;
    Connection *m_db;
    Transaction *m_tr;
    QString m_sql;
    bool m_isSelect = false;
    Firebird::IResultSet *m_cursor = nullptr;
    QStringList m_columnNames;
};

// True for a database named on a server ("host:/path", "host/port:/path"),
// false for a file of this machine.
bool isServerDatabase(const QString &name);

// Message of a Firebird status; used by the layer and its tests.
QString firebirdMessage(const void *status);
