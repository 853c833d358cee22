/*
 * This reads the server's plan for a statement without running it: the statement is prepared with
 * the detailed plan prefetched, its plan text is read, and the statement is freed. fullScans then
 * picks out of that text the tables read in full.
 */
#include "statementplan.h"

#include "sqlparams.h"
#include "win1251.h"

#include <QRegularExpression>
#include <firebird/Interface.h>

namespace StatementPlan {

QString of(Connection *db, Transaction *tr, const QString &sql)
{
    using namespace Firebird;
    // The server is given positional "?" placeholders and text encoded in Windows-1251; the value
    // 3 passed to prepare is the SQL dialect.
    const QByteArray text = Win1251::encode(parseNamedParams(sql).sql);
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IStatement *stmt = nullptr;
    QString plan;
    try {
        stmt = db->attachment()->prepare(&st, tr->handle(), static_cast<unsigned>(text.size()), text.constData(), 3,
                                         IStatement::PREPARE_PREFETCH_DETAILED_PLAN);
        const char *p = stmt->getPlan(&st, true);
        plan = p ? QString::fromUtf8(p).trimmed() : QString();
        stmt->free(&st);
        stmt = nullptr;
    } catch (const FbException &e) {
        const QString msg = firebirdMessage(e.getStatus());
        // The server's message is taken before the status is disposed. A statement that failed
        // part way is released rather than freed.
        if (stmt) { stmt->release(); }
        st.dispose();
        throw DbError(msg);
    }
    st.dispose();
    return plan;
}

QStringList fullScans(const QString &plan)
{
    // -> Table "WORKER_JOBS" as "J" Full Scan
    static const QRegularExpression re(QStringLiteral("Table \"([^\"]+)\"(?: as(?: \"[^\"]*\")+)?\\s+Full Scan"));
    QStringList tables;
    for (auto it = re.globalMatch(plan); it.hasNext();) {
        const QString t = it.next().captured(1).toUpper();
        if (!tables.contains(t)) { tables << t; }
    }
    return tables;
}

}   // namespace StatementPlan
