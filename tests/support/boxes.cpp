#include "boxes.h"

#include "messages.h"

namespace Boxes {

void reset()
{
    // Leaving test mode drops the queues; boxes still never block afterwards.
    Msg::setTestMode(false);
    Msg::setTestMode(true);
    Msg::clearLog();
}

bool shown(const QString &part) { return count(part) > 0; }

bool shownText(const QString &text)
{
    for (const QString &e : Msg::log()) {
        if (e.mid(e.indexOf(QLatin1Char('|')) + 1) == text) { return true; }
    }
    return false;
}

int count(const QString &part)
{
    int n = 0;
    for (const QString &e : Msg::log()) { n += e.contains(part) ? 1 : 0; }
    return n;
}

QString all() { return Msg::log().join(QLatin1Char('\n')); }

}   // namespace Boxes
