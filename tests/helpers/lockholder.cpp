// A second copy of the program for the engine tests: runs one statement on the
// database named by its first argument in a transaction it never ends, prints
// "ready" and waits (reading its input) until it is killed.
#include "fbclient.h"
#include "firebirdenv.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATABASE STATEMENT\n", argv[0]);
        return 2;
    }
    QString problem;
    if (!FirebirdEnv::prepare(QStringLiteral(BRANTEL_BIN_DIR), problem)) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        return 2;
    }
    try {
        Connection db;
        ConnectionSettings s;
        s.database = QString::fromLocal8Bit(argv[1]);
        db.open(s);
        Transaction tr(&db, QStringLiteral("HolderTr"), Isolation::Snapshot);
        Statement st(&db, &tr, QString::fromUtf8(argv[2]));
        st.execute();
        std::puts("ready");
        std::fflush(stdout);
        while (std::getchar() != EOF) {}
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
