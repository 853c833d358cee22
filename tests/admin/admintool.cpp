/*
 * Helpers shared by the admin tests. runTool and runToolAt start kvelar-admin as a child process,
 * feed it input, and return its exit code and both output streams decoded as UTF-8. DbReader keeps
 * one connection to a database file, opened with TDM's default database password, and runs each
 * query in a short read-only, read-committed transaction.
 */
#include "admintool.h"

#include "tdm.h"

#include <QProcess>

ToolResult runTool(const QStringList &args, const QByteArray &input)
{
    // Uses the build's tool and this process's environment.
    return runToolAt(QStringLiteral(BRANTEL_BIN_DIR "/kvelar-admin"), args, QProcessEnvironment::systemEnvironment(), input);
}

ToolResult runToolAt(const QString &program, const QStringList &args, const QProcessEnvironment &env, const QByteArray &input)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ToolResult r;
    // If the process fails to start, the result keeps exit code -1, holds the start error in err,
    // and has empty out.
    if (!p.waitForStarted(30000)) {
        r.err = QStringLiteral("kvelar-admin did not start: ") + p.errorString();
        return r;
    }
    // All input is written at once and the channel closed, so a tool reading stdin sees end of
    // input rather than waiting.
    p.write(input);
    p.closeWriteChannel();
    // A run that has not ended in five minutes hangs: it fails like a crash, and says so.
    const bool finished = p.waitForFinished(300000);
    if (!finished) {
        p.kill();
        p.waitForFinished(30000);
    }
    // -1 for a hang or crash; a normal exit keeps the tool's own code, e.g. 1 for the error cases
    // the tests expect.
    r.exitCode = finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    if (!finished) { r.err += QStringLiteral("\nkvelar-admin did not end within five minutes and was killed"); }
    return r;
}

DbReader::DbReader(const QString &path)
{
    ConnectionSettings s;
    s.database = path;
    s.password = TDM::defaultDbPassword();
    m_db.open(s);
}

QVariant DbReader::scalar(const QString &sql, const QList<QVariant> &params)
{
    Transaction tr(&m_db, QStringLiteral("ReadTr"), Isolation::ReadCommittedReadOnly);
    Statement st(&m_db, &tr, sql);
    for (int i = 0; i < params.size(); ++i) { st.setParam(i, params.at(i)); }
    st.openCursor();
    // No row gives a null QVariant, which converts to 0.
    QVariant v = st.fetch() ? st.value(0) : QVariant();
    st.closeCursor();
    return v;
}

QList<QList<QVariant>> DbReader::rows(const QString &sql)
{
    Transaction tr(&m_db, QStringLiteral("ReadTr"), Isolation::ReadCommittedReadOnly);
    Statement st(&m_db, &tr, sql);
    st.openCursor();
    QList<QList<QVariant>> out;
    // Each row holds its values in select-list order.
    while (st.fetch()) { out << st.row(); }
    st.closeCursor();
    return out;
}
