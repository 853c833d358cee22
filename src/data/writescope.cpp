/*
 * Statements run on the scope's transaction, and only m_committed, set by commit(), spares that
 * transaction from the destructor's rollback.
 */
#include "writescope.h"

#include "fbclient.h"

WriteScope::WriteScope(Transaction *tr) : m_tr(tr) { m_tr->commitIfActive(); }

WriteScope::~WriteScope()
{
    // An inactive transaction holds nothing to undo, so rollback is not called on it.
    if (m_committed || !m_tr->isActive()) { return; }
    try {
        m_tr->rollback();
    } catch (const DbError &) {
        // The refusal that ended the scope is what the caller hears of.
    }
}

quint64 WriteScope::execute(const QString &sql, const QList<QVariant> &params)
{
    Statement s(m_tr->connection(), m_tr, sql);
    for (int i = 0; i < params.size(); ++i) { s.setParam(i, params.at(i)); }
    s.execute();
    return s.affectedRows();
}

void WriteScope::commit()
{
    m_tr->commitIfActive();
    m_committed = true;
}
