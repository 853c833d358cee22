#include "termination.h"

#include "application.h"
#include "fbclient.h"
#include "tdm.h"
#include "widgethelpers.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_fds[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &c, 1);
}

void installHandlers()
{
    struct sigaction sa
    {
    };
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) { ::sigaction(sig, &sa, nullptr); }
}

}   // namespace

void quitOnTerminationSignals()
{
    if (g_fds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fds) != 0) { return; }
    auto *notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        notifier->setEnabled(false);
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_fds[1], &c, 1);
        // Rows already posted are the user's saved work; then the process ends
        // at once. Detaching from the embedded engine after a termination
        // signal can spin forever, and the engine recovers an attachment whose
        // process is gone as it does after a crash.
        runGuarded([] {
            if (DM) { DM->commitPendingWrites(); }
        });
        RemoveTempImages();
        std::_Exit(0);
    });
    installHandlers();
    // The database client installs its handlers at every attach; ours go back on top.
    Connection::setAttachHook(installHandlers);
}
