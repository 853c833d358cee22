// Times of the worker register on a large database (not a test): opening the
// tab, filtering the list, moving to a far worker and starting a new one.
//   workers_register_bench FILE   (e.g. made by kvelar-admin generate)
#include "application.h"
#include "datagrid.h"
#include "firebirdenv.h"
#include "messages.h"
#include "tdm.h"
#include "workerspage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

template <typename F> qint64 timed(const char *what, F f)
{
    QElapsedTimer t;
    t.start();
    f();
    const qint64 ms = t.elapsed();
    std::printf("%-48s %6lld ms\n", what, static_cast<long long>(ms));
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    BrantelApplication app(argc, argv);
    Msg::setTestMode(true);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATABASE\n", argv[0]);
        return 2;
    }
    QString engineProblem;
    if (!FirebirdEnv::prepare(QStringLiteral(BRANTEL_BIN_DIR), engineProblem)) {
        std::fprintf(stderr, "%s\n", engineProblem.toLocal8Bit().constData());
        return 1;
    }
    QTemporaryDir dir;
    TDM dm;
    DM = &dm;
    dm.PRGDIR = dir.path() + QLatin1Char('/');
    ConnectionSettings s;
    s.database = QString::fromLocal8Bit(argv[1]);
    dm.connectTo(s);
    dm.RefreshCatalogs();
    const qint64 workers = dm.readValue(QStringLiteral("select count(*) from WORKERS where ISOLD = 0")).toLongLong();
    std::printf("active workers: %lld\n", static_cast<long long>(workers));

    timed("register: open and read every row (no screen)", [&] {
        dm.WorkersList_Q->open();
        dm.WorkersList_Q->fetchAll();
    });
    dm.WorkerTr->commit();
    {
        Dataset probe(dm.DB, dm.WorkerTr, QStringLiteral("probe"));
        probe.setSelectSql(QStringLiteral("select ID, FIO_SHORT from workers w where w.ISOLD = 0 order by FIO_SHORT, ID"));
        timed("two columns only: open and read every row", [&] { probe.open(); probe.fetchAll(); });
        probe.close();
        QString unsorted = dm.WorkersList_Q->selectSql();
        unsorted.truncate(unsorted.lastIndexOf(QLatin1String("order by")));
        probe.setSelectSql(unsorted);
        timed("register statement without order: read every row", [&] { probe.open(); probe.fetchAll(); });
        probe.close();
        probe.setSelectSql(unsorted);
        timed("register statement without order: first 500 rows", [&] { probe.setFetchBlock(500); probe.open(); });
        probe.close();
        probe.setFetchBlock(0);
        probe.setSelectSql(QStringLiteral("select w.* from workers w where w.ISOLD = 0 order by FIO_SHORT, ID"));
        timed("table columns only: open and read every row", [&] { probe.open(); probe.fetchAll(); });
        probe.close();
        probe.setSelectSql(QStringLiteral("select ID, (select UchNum from GetUchNum(ID)) UchNum, FIO_SHORT from workers w where w.ISOLD = 0 order by FIO_SHORT, ID"));
        timed("with UchNum: open and read every row", [&] { probe.open(); probe.fetchAll(); });
        probe.close();
    }
    dm.WorkerTr->commit();

    WorkersPage page;
    page.resize(1200, 800);
    page.show();
    QCoreApplication::processEvents();
    timed("open the tab (first block of the list)", [&] { page.WorkersTabShow(); QCoreApplication::processEvents(); });
    std::printf("  rows read: %d\n", dm.WorkersList_Q->rowCount());
    {
        // The rest of the list arrives while the window is idle; the longest
        // single step is how long the window is busy at a time.
        QElapsedTimer total, step;
        total.start();
        qint64 longest = 0;
        while (dm.WorkersList_Q->canFetchMore()) {
            step.start();
            QCoreApplication::processEvents();
            longest = qMax(longest, step.elapsed());
        }
        std::printf("%-48s %6lld ms (longest step %lld ms)\n", "rest of the list read while idle",
                    static_cast<long long>(total.elapsed()), static_cast<long long>(longest));
    }
    timed("filter short name by \"ива\" (whole list read)", [&] {
        page.Workers_LeftList->setColumnFilter(2, QStringLiteral("ива"));
        page.Workers_LeftList->applyFilter();
        QCoreApplication::processEvents();
    });
    std::printf("  rows shown: %d of %d\n", page.Workers_LeftList->visibleRowCount(), dm.WorkersList_Q->rowCount());
    timed("filter again by \"иванов\"", [&] {
        page.Workers_LeftList->setColumnFilter(2, QStringLiteral("иванов"));
        page.Workers_LeftList->applyFilter();
        QCoreApplication::processEvents();
    });
    std::printf("  rows shown: %d\n", page.Workers_LeftList->visibleRowCount());
    timed("clear the filter", [&] {
        page.Workers_LeftList->setColumnFilter(2, QString());
        page.Workers_LeftList->applyFilter();
        QCoreApplication::processEvents();
    });
    const qint64 far = dm.readValue(QStringLiteral("select max(ID) from WORKERS where ISOLD = 0")).toLongLong();
    page.rememberedWorker = far;
    timed("re-open the tab on a remembered far worker", [&] { page.WorkersTabShow(); QCoreApplication::processEvents(); });
    timed("new worker (list read to its end)", [&] { page.WorkerAdd_btnClick(); QCoreApplication::processEvents(); });
    timed("cancel the new worker (re-read, back on the worker)", [&] { page.WorkerFree_btnClick(); QCoreApplication::processEvents(); });
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM") || line.startsWith("VmRSS")) { std::printf("%s\n", line.constData()); }
        }
    }
    return 0;
}
