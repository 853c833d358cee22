// Another user's copy of the program for the server tests: on the database
// named by its first argument (its password the first line of standard
// input), it books the worker on the first point of the order as the orders
// tab does. While its save holds the worker, before the job is written, it
// prints "holding" and waits for a line on its input; then it prints
// "saved <job id>", or "overlap <other job id>" when the check refused the
// booking, and ends.
#include "firebirdenv.h"
#include "tdm.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s DATABASE CLIENT ORDER WORKER USER (password on stdin)\n", argv[0]);
        return 2;
    }
    QString problem;
    if (!FirebirdEnv::prepare(QStringLiteral(BRANTEL_BIN_DIR), problem)) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        return 2;
    }
    std::string password;
    std::getline(std::cin, password);
    const qint64 client = QByteArray(argv[2]).toLongLong();
    const qint64 order = QByteArray(argv[3]).toLongLong();
    const qint64 worker = QByteArray(argv[4]).toLongLong();
    try {
        TDM dm;
        ConnectionSettings s;
        s.database = QString::fromLocal8Bit(argv[1]);
        s.password = QString::fromStdString(password);
        dm.connectTo(s);
        dm.CurrentUser.ID = static_cast<qint16>(QByteArray(argv[5]).toInt());
        dm.CurrentUser.Role = Roles::Manager;
        dm.Men_OpenClientOrders(client);
        if (!dm.Men_Ord_Q->locate(QStringLiteral("ID"), order)) {
            std::fprintf(stderr, "no order %lld\n", order);
            return 1;
        }
        dm.Men_ReloadOrder();
        dm.Men_Jobs_Q->append();
        dm.Men_Jobs_SetWorker(worker, Money(), Money(), QString());

        qint64 overlapWith = 0;
        dm.OnWorkerOverlap = [&](const WorkerFreeResult &r) { overlapWith = r.otherJobId; };
        dm.OnWorkerNear = [](const WorkerFreeResult &) { return true; };
        bool held = false;
        QObject::connect(dm.DB, &Connection::traced, [&](TraceKind kind, const QString &text) {
            if (held || kind != TraceKind::Statement || !text.startsWith(QLatin1String("insert into WORKER_JOBS"))) { return; }
            held = true;
            std::puts("holding");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
        });
        try {
            dm.Men_Jobs_Q->post();
        } catch (const AbortAction &) {}
        if (overlapWith) {
            std::printf("overlap %lld\n", overlapWith);
        } else {
            std::printf("saved %lld\n", dm.Men_Jobs_Q->intValue(QStringLiteral("ID")));
        }
        std::fflush(stdout);
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
