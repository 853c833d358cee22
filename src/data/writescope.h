#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Transaction;

// One short piece of read-write work on a transaction of the data module: a
// statement or a few that belong together. What the transaction still held
// is committed when the scope starts; the work becomes durable only through
// commit(). A scope left any other way (a refusal of the server thrown on the
// way out) rolls the transaction back, so that nothing of it stays pending.
class WriteScope
{
public:
    explicit WriteScope(Transaction *tr);
    ~WriteScope();
    WriteScope(const WriteScope &) = delete;
    WriteScope &operator=(const WriteScope &) = delete;

    Transaction *transaction() const { return m_tr; }
    // Runs one statement with positional parameters ("?"). The text goes to
    // the server as it stands: a colon in a procedure body is not a parameter.
    // The number of rows it inserted, changed or deleted.
    quint64 execute(const QString &sql, const QList<QVariant> &params = {});
    void commit();

private:
    Transaction *m_tr;
    bool m_committed = false;
};
