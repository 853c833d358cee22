// The SQL monitor of the data module: the connection's trace events as log lines.
#include "tdm.h"

#include <QLocale>

void TDM::setMonitorOn(bool on)
{
    if (on == isMonitorOn()) { return; }
    if (on) {
        IBSQLMonitor1 = connect(DB, &Connection::traced, this, &TDM::IBSQLMonitor1SQL);
    } else {
        disconnect(IBSQLMonitor1);
        IBSQLMonitor1 = {};
    }
    Connection::setTraceParams(on);
}

void TDM::IBSQLMonitor1SQL(TraceKind kind, const QString &text, const QDateTime &when)
{
    Q_UNUSED(kind);
    // The date as the user's settings write it; the time to the millisecond.
    const QString stamp = QLocale::system().toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                          + when.time().toString(QStringLiteral("HH:mm:ss.zzz"));
    emit monitorLine(stamp + QStringLiteral(": ") + text);
}

void TDM::debugNote(const QString &text)
{
    if (DebugMode) { emit monitorLine(text); }
}
