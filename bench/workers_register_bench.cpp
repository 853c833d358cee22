// The worker register and the worker selection dialog on the generated agency
// (about 100,000 workers and a million jobs):
//
//   build/bin/kvelar-admin generate /work/bigdb/big.fdb --workers 100000 --orders 205000
//   BRANTEL_BIG_DB=/work/bigdb/big.fdb build/bench/workers_register_bench
//
// BRANTEL_BIG_DB may also name the database on a Firebird server
// (host:/path or host/port:/path); its SYSDBA password is then read from
// BRANTEL_DB_PASSWORD and written as DbPassword into the temporary Kvelar.cfg,
// as a workstation has it.
//
// Without BRANTEL_BIG_DB every benchmark is skipped with a message. The
// register is measured as it is built ("slim": the list keeps the key and the
// short name, the card reads the current worker by key, a filter applies to
// the rows read so far) and, for comparison, the way it was built before
// ("slim:0": every card column of every worker in the list, a filter reads
// the list to its end first). Times are wall-clock, from the action to the
// window painted; counters in megabytes are the process's resident memory.
#include "application.h"
#include "benchmain.h"
#include "datagrid.h"
#include "firebirdenv.h"
#include "mainform.h"
#include "messages.h"
#include "startupui.h"
#include "tdm.h"
#include "widgethelpers.h"
#include "workerfilterpanel.h"
#include "workerselect_form.h"
#include "workerspage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

QString bigDbPath(benchmark::State &state)
{
    const QString path = qEnvironmentVariable("BRANTEL_BIG_DB");
    if (path.isEmpty()) {
        state.SkipWithError("BRANTEL_BIG_DB is not set: make the database with kvelar-admin generate FILE --workers 100000 "
                            "--orders 205000 and name it there");
    }
    return path;
}

// A line of /proc/self/status in megabytes (VmRSS, VmHWM).
double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) { return 0; }
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key)) { return line.mid(qstrlen(key) + 1).trimmed().split(' ').first().toDouble() / 1024.0; }
    }
    return 0;
}

// Heap in use, in megabytes.
double heapMb()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The register as it was built before: every card column of every worker.
void makeRegisterWide(TDM &dm)
{
    Dataset *ds = dm.WorkersList_Q;
    ds->close();
    ds->setRowByKey(false);
    ds->setSelectSql(TdmWorkers::workerCardColumnsSql()
                     + QStringLiteral("from workers w where w.ISOLD = 0\norder by FIO_SHORT, ID"));
}

// Start-up's boxes answered as a person would: signs in as the first user.
class BenchUi : public StartupUi
{
public:
    explicit BenchUi(TDM *dm) : m_dm(dm) {}
    void showFileError(const QString &text) override { std::fprintf(stderr, "file error: %s\n", qPrintable(text)); }
    void showConnectError() override { std::fprintf(stderr, "connect error\n"); }
    bool signIn(const QString &, QString &typedLogin) override
    {
        m_dm->CurrentUser.ID = 1;
        m_dm->CurrentUser.UserName = typedLogin = QStringLiteral("admin");
        m_dm->CurrentUser.Role = 1;
        return true;
    }
    void showMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    void setApplicationTitle(const QString &) override {}
    void terminate() override { std::fprintf(stderr, "start-up ended the program\n"); }

private:
    TDM *m_dm;
};

// A program folder whose database is the big one.
class BigFolder
{
public:
    explicit BigFolder(const QString &db)
    {
        QByteArray lines("LastLogin=admin\n");
        if (isServerDatabase(db)) {
            lines += "Database=" + db.toUtf8() + "\nDbPassword=" + qgetenv("BRANTEL_DB_PASSWORD") + '\n';
        } else {
            QFile::link(db, m_dir.filePath(QString::fromLatin1(TDM::DbFileName)));
        }
        QFile cfg(m_dir.filePath(QString::fromLatin1(TDM::CfgFileName)));
        if (cfg.open(QIODevice::WriteOnly)) { cfg.write(lines); }
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The data module connected to the big database, with the register either
// as built or as it was before.
class Register
{
public:
    Register(const QString &db, bool slim) : m_folder(db)
    {
        m_dm = std::make_unique<TDM>();
        DM = m_dm.get();
        BenchUi ui(m_dm.get());
        if (!m_dm->DataModuleCreate(ui, m_folder.path())) { throw DbError(QStringLiteral("start-up failed")); }
        if (!slim) { makeRegisterWide(*m_dm); }
        page = std::make_unique<WorkersPage>();
        page->Workers_LeftList->setRowsArriveInBackground(slim);
        page->resize(1200, 800);
        page->show();
        QCoreApplication::processEvents();
    }
    ~Register()
    {
        page.reset();
        m_dm.reset();
        DM = nullptr;
    }
    Dataset *list() const { return m_dm->WorkersList_Q; }
    TDM &dm() { return *m_dm; }
    // Opens the tab afresh (the first block of the list).
    void open()
    {
        page->WorkersTabHide();
        page->rememberedWorker = 0;
        list()->close();
        page->WorkersTabShow();
        QCoreApplication::processEvents();
    }
    // Lets the idle reading bring in the rest of the list; the longest
    // single step is how long the window was busy at a time.
    qint64 readToEnd()
    {
        QElapsedTimer step;
        qint64 longest = 0;
        while (list()->canFetchMore()) {
            step.start();
            QCoreApplication::processEvents();
            longest = qMax(longest, step.elapsed());
        }
        return longest;
    }
    // Types a key into the short-name filter (a letter, or Backspace when
    // none is given) and waits until the list shows its result.
    void typeIntoFilter(const QString &letter)
    {
        DataGrid *grid = page->Workers_LeftList;
        const int before = grid->visibleRowCount();
        typeKey(letter);
        QElapsedTimer waited;
        waited.start();
        while (grid->visibleRowCount() == before && waited.elapsed() < 2000) { QCoreApplication::processEvents(); }
        page->repaint();
    }

    void typeKey(const QString &letter)
    {
        QLineEdit *edit = page->Workers_LeftList->filterEdit(2);
        if (letter.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, letter, Qt::NoModifier);
        }
    }

    std::unique_ptr<WorkersPage> page;

private:
    BigFolder m_folder;
    std::unique_ptr<TDM> m_dm;
};

std::unique_ptr<Register> makeRegister(benchmark::State &state, bool slim)
{
    const QString path = bigDbPath(state);
    if (path.isEmpty()) { return {}; }
    try {
        return std::make_unique<Register>(path, slim);
    } catch (const DbError &e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
    return {};
}

// Start-up to the main window shown: connection, index statistics check,
// sign-in (answered at once), the register's first block and the catalogs,
// the main window built and painted.
void BM_StartUpToMainWindow(benchmark::State &state)
{
    const QString path = bigDbPath(state);
    if (path.isEmpty()) { return; }
    BigFolder folder(path);
    for (auto _ : state) {
        auto dm = std::make_unique<TDM>();
        DM = dm.get();
        if (state.range(0) == 0) { makeRegisterWide(*dm); }
        BenchUi ui(dm.get());
        bool started = false;
        {
            started = dm->DataModuleCreate(ui, folder.path());
            if (started) {
                TMF mf;
                mf.FormCreate();
                mf.resize(1400, 900);
                mf.show();
                QCoreApplication::processEvents();
                mf.repaint();
            }
        }
        state.PauseTiming();
        dm.reset();
        DM = nullptr;
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("start-up failed");
            break;
        }
    }
}
BENCHMARK(BM_StartUpToMainWindow)->ArgName("slim")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening the tab: the first block of the list and the first worker's card.
void BM_RegisterOpen(benchmark::State &state)
{
    auto r = makeRegister(state, state.range(0) != 0);
    if (!r) { return; }
    for (auto _ : state) { r->open(); }
    state.counters["rows"] = r->list()->rowCount();
}
BENCHMARK(BM_RegisterOpen)->ArgName("slim")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole list read while the window is idle: the total, the longest time
// the window was busy at once, and the memory the register holds then
// (register_mb: the heap the list, its grid and the card give back when the
// list closes; rss_mb and peak_mb: the whole process, the engine's page
// cache included).
void BM_RegisterReadToEnd(benchmark::State &state)
{
    auto r = makeRegister(state, state.range(0) != 0);
    if (!r) { return; }
    qint64 longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        r->open();
        state.ResumeTiming();
        longest = qMax(longest, r->readToEnd());
    }
    state.counters["rows"] = r->list()->rowCount();
    state.counters["longest_step_ms"] = static_cast<double>(longest);
    state.counters["rss_mb"] = statusMb("VmRSS:");
    state.counters["peak_mb"] = statusMb("VmHWM:");
    const double held = heapMb();
    r->list()->close();
    QCoreApplication::processEvents();
    state.counters["register_mb"] = held - heapMb();
}
BENCHMARK(BM_RegisterReadToEnd)->ArgName("slim")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keystrokes in the short-name filter on the whole list, from the key to
// the list painted (the grid's 100 ms wait after the last key included): a
// letter typed, then erased again; the time is that of the two keys.
void BM_FilterKeystroke(benchmark::State &state)
{
    auto r = makeRegister(state, state.range(0) != 0);
    if (!r) { return; }
    r->open();
    r->readToEnd();
    QElapsedTimer key;
    qint64 longest = 0;
    for (auto _ : state) {
        key.start();
        r->typeIntoFilter(QStringLiteral("к"));
        longest = qMax(longest, key.restart());
        r->typeIntoFilter(QString());
        longest = qMax(longest, key.elapsed());
    }
    state.counters["shown"] = r->page->Workers_LeftList->visibleRowCount();
    state.counters["slowest_key_ms"] = static_cast<double>(longest);
    // The work after the wait alone: the filter applied and the list painted.
    DataGrid *grid = r->page->Workers_LeftList;
    qint64 work = 0;
    for (int i = 0; i < 4; ++i) {
        for (const QString &text : {QStringLiteral("к"), QString()}) {
            grid->filterEdit(2)->setText(text);
            key.start();
            grid->applyFilter();
            r->page->repaint();
            work += key.nsecsElapsed();
        }
    }
    state.counters["work_per_key_ms"] = static_cast<double>(work) / 8 / 1e6;
}
BENCHMARK(BM_FilterKeystroke)->ArgName("slim")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// A key typed into the filter just after the tab opened, while the list is
// still being read: the longest time the window is busy at once until the
// whole list is read and filtered.
void BM_FilterWhileReading(benchmark::State &state)
{
    auto r = makeRegister(state, state.range(0) != 0);
    if (!r) { return; }
    qint64 longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        r->page->Workers_LeftList->filterEdit(2)->clear();
        r->page->Workers_LeftList->applyFilter();
        r->open();
        state.ResumeTiming();
        QElapsedTimer step;
        step.start();
        r->typeKey(QStringLiteral("к"));
        longest = qMax(longest, step.elapsed());
        QElapsedTimer settle;
        settle.start();
        // The filter's wait, then every block of the list.
        while (settle.elapsed() < 150 || r->list()->canFetchMore()) {
            step.start();
            QCoreApplication::processEvents();
            longest = qMax(longest, step.elapsed());
        }
    }
    state.counters["longest_block_ms"] = static_cast<double>(longest);
    state.counters["shown"] = r->page->Workers_LeftList->visibleRowCount();
}
BENCHMARK(BM_FilterWhileReading)->ArgName("slim")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

// "Новый сотрудник" on a freshly opened tab (only the first block read),
// to the card ready for typing; the new worker is dropped between runs.
void BM_NewWorker(benchmark::State &state)
{
    auto r = makeRegister(state, state.range(0) != 0);
    if (!r) { return; }
    for (auto _ : state) {
        state.PauseTiming();
        r->open();
        state.ResumeTiming();
        r->page->WorkerAdd_btnClick();
        QCoreApplication::processEvents();
        r->page->repaint();
        state.PauseTiming();
        r->list()->cancel();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewWorker)->ArgName("slim")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// Moving to another worker in the list: the card, the photo and the specialties.
void BM_MoveToAnotherWorker(benchmark::State &state)
{
    auto r = makeRegister(state, state.range(0) != 0);
    if (!r) { return; }
    r->open();
    const int far = qMin(r->list()->rowCount() - 1, 400);
    int row = 0;
    for (auto _ : state) {
        row = row == far ? 1 : far;
        r->list()->setCurrentRow(row);
        QCoreApplication::processEvents();
        r->page->repaint();
    }
}
BENCHMARK(BM_MoveToAnotherWorker)->ArgName("slim")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);

// The selection dialog filtered by a client ("Раньше работал у клиента..."),
// from the apply button to the list read to its end: as built (the client's
// own workers, the client bound) and, for comparison, with the designed text
// and its condition probing every worker (replacement:0).
void BM_SelectionDialogClientFilter(benchmark::State &state)
{
    auto r = makeRegister(state, true);
    if (!r) { return; }
    const qint64 client = r->dm()
                              .readValue(QStringLiteral(
                                  "select first 1 CLIENT_ID from ORDERS group by CLIENT_ID order by count(*) desc, CLIENT_ID"))
                              .toLongLong();
    TWorkerSelect_Frm dlg;
    dlg.openList();
    QComboBox *cb = dlg.Filter->WorkedFor_CB;
    for (int i = 0; i < cb->count(); ++i) {
        if (cb->itemData(i).toLongLong() == client) { cb->setCurrentIndex(i); }
    }
    Dataset *list = r->dm().WorkerSelectList_Q;
    for (auto _ : state) {
        if (state.range(0) != 0) {
            dlg.SetFiltr_BtnClick();
        } else {
            list->setSelectSql(r->dm().WorkerSelectDefSql + dlg.GetSelectFiltrSQL());
            list->openFresh();
        }
        list->fetchAll();
        QCoreApplication::processEvents();
    }
    state.counters["workers"] = list->rowCount();
}
BENCHMARK(BM_SelectionDialogClientFilter)->ArgName("replacement")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// The orders tab on the big database: the client with the most orders
// chosen (his orders read and the newest one's details opened), moving to
// the order with the most jobs (its points, jobs, billing lines and counts
// read), and saving a job of that order (the availability check, the post,
// the list read again and the counts).
qint64 firstNumber(TDM &dm, const char *sql) { return dm.readValue(QString::fromLatin1(sql)).toLongLong(); }

// Argument 0: the client with the most orders; 1000: the client whose
// number of orders is nearest to a thousand.
void BM_OrdersChooseClient(benchmark::State &state)
{
    auto r = makeRegister(state, true);
    if (!r) { return; }
    TDM &dm = r->dm();
    const qint64 client =
        state.range(0) == 0
            ? firstNumber(dm, "select first 1 CLIENT_ID from ORDERS group by CLIENT_ID order by count(*) desc")
            : dm.readValue(QStringLiteral("select first 1 CLIENT_ID from ORDERS group by CLIENT_ID order by abs(count(*) - %1)")
                               .arg(state.range(0)))
                  .toLongLong();
    for (auto _ : state) {
        dm.Men_OpenClientOrders(client);
        dm.Men_ReloadOrder();
    }
    state.counters["orders"] =
        dm.readValue(QStringLiteral("select count(*) from ORDERS where CLIENT_ID = %1").arg(client)).toLongLong();
    state.counters["jobs"] = dm.Men_Jobs_Q->rowCount();
}
BENCHMARK(BM_OrdersChooseClient)->ArgName("orders")->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

qint64 largestOrder(TDM &dm)
{
    return firstNumber(dm, "select first 1 op.ODR_ID from ORDER_POINTS op join WORKER_JOBS j on j.ORDER_POINT_ID = op.ID "
                           "group by op.ODR_ID order by count(*) desc");
}

void openOrder(TDM &dm, qint64 order)
{
    dm.Men_OpenClientOrders(dm.readValue(QStringLiteral("select CLIENT_ID from ORDERS where ID = %1").arg(order)).toLongLong());
    dm.Men_Ord_Q->locate(QStringLiteral("ID"), order);
    dm.Men_ReloadOrder();
}

void BM_OrdersMoveToLargestOrder(benchmark::State &state)
{
    auto r = makeRegister(state, true);
    if (!r) { return; }
    TDM &dm = r->dm();
    const qint64 order = largestOrder(dm);
    openOrder(dm, order);
    for (auto _ : state) { dm.Men_ReloadOrder(); }
    state.counters["points"] = dm.Men_OrdPoints_Q->rowCount();
    state.counters["jobs"] = dm.Men_Jobs_Q->rowCount();
}
BENCHMARK(BM_OrdersMoveToLargestOrder)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OrdersSaveJob(benchmark::State &state)
{
    auto r = makeRegister(state, true);
    if (!r) { return; }
    TDM &dm = r->dm();
    // A generated database has no users: the saving one is made for the run.
    if (firstNumber(dm, "select count(*) from USERS") == 0) {
        dm.UpdateDBbySQL(QStringLiteral("insert into USERS (ID, LOGIN, ISADMIN) values (1, 'bench', 3)"));
    }
    dm.CurrentUser.ID = firstNumber(dm, "select first 1 ID from USERS order by ID");
    openOrder(dm, largestOrder(dm));
    Dataset *jobs = dm.Men_Jobs_Q;
    jobs->fetchAll();
    // The generated data books some workers near other shifts: saved anyway, as a user would answer.
    dm.OnWorkerNear = [](const WorkerFreeResult &) { return true; };
    int n = 0;
    for (auto _ : state) {
        try {
            jobs->edit();
            jobs->setValue(QStringLiteral("COMMS"), QStringLiteral("замер %1").arg(++n));
            jobs->post();
            dm.Men_Counts_Update();
        } catch (const DbError &e) {
            state.SkipWithError(e.message().toStdString().c_str());
            break;
        } catch (...) {
            state.SkipWithError("the job was not saved");
            break;
        }
    }
}
BENCHMARK(BM_OrdersSaveJob)->Unit(benchmark::kMillisecond)->Iterations(5);

}   // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    if (!prepareBenchEngine()) { return 1; }
    BrantelApplication app(argc, argv);
    Msg::setTestMode(true);
    return runBenchmarks(argc, argv);
}
