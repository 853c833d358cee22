// Database timings: creating a database, generating a large data set, and
// reading the worker register of a big agency.
#include "benchmain.h"
#include "bulkdata.h"
#include "dbfile.h"
#include "firebirdenv.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

void failOn(benchmark::State &state, const DbError &e) { state.SkipWithError(e.message().toStdString().c_str()); }

void BM_CreateDatabase(benchmark::State &state)
{
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        const QString path = dir.filePath(QStringLiteral("create%1.gdb").arg(n++));
        try {
            Connection db;
            TDM::createDatabase(&db, DbFile::settingsFor(path));
            db.close();
        } catch (const DbError &e) {
            failOn(state, e);
            break;
        }
    }
}
BENCHMARK(BM_CreateDatabase)->Unit(benchmark::kMillisecond)->Iterations(10);

// `kvelar-admin generate FILE --workers W --orders O` into a new file,
// creation included.
void BM_GenerateNewDatabase(benchmark::State &state)
{
    const int workers = static_cast<int>(state.range(0));
    const int orders = static_cast<int>(state.range(1));
    QTemporaryDir dir;
    int n = 0;
    BulkSummary sum;
    for (auto _ : state) {
        const QString path = dir.filePath(QStringLiteral("bulk%1.gdb").arg(n++));
        try {
            DbFile::createNew(
                path,
                [&](Connection &db) {
                    Transaction tr(&db, QStringLiteral("BenchTr"), Isolation::Snapshot);
                    BulkOptions o;
                    o.workers = workers;
                    o.orders = orders;
                    o.seed = 7;
                    o.today = QDate::currentDate();
                    sum = BulkData::generate(&db, &tr, o);
                    tr.commit();
                },
                true);
        } catch (const DbError &e) {
            failOn(state, e);
            break;
        }
    }
    state.counters["jobs"] = sum.jobs;
    state.counters["rows"] = sum.workers * 2 + sum.orders + sum.points + sum.jobs + sum.reports;
}
BENCHMARK(BM_GenerateNewDatabase)->Args({10000, 10000})->Unit(benchmark::kSecond)->Iterations(2);

// A database of 100,000 workers shared by the register benchmarks.
class BigRegister
{
public:
    static BigRegister &instance()
    {
        static BigRegister big;
        return big;
    }
    QString path() const { return m_path; }

private:
    BigRegister() : m_path(m_dir.filePath(QStringLiteral("KVELARDB.GDB")))
    {
        DbFile::createNew(
            m_path,
            [](Connection &db) {
                Transaction tr(&db, QStringLiteral("BenchTr"), Isolation::Snapshot);
                BulkOptions o;
                o.workers = 100000;
                o.seed = 11;
                o.today = QDate::currentDate();
                BulkData::generate(&db, &tr, o);
                tr.commit();
            },
            true);
    }
    QTemporaryDir m_dir;
    QString m_path;
};

// Opening the register and reading `rows` rows (0: all of them), with the
// statement of WorkersList_Q as the program configures it (range(1) = 1:
// every column, the account-number procedure and the catalog names as
// sub-selects, in the order of the short names) or the same statement
// without its ORDER BY (range(1) = 0).
void BM_WorkerRegister(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool ordered = state.range(1) != 0;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<Dataset> unordered;
    try {
        const QString path = BigRegister::instance().path();
        dm = std::make_unique<TDM>();
        dm->connectTo(DbFile::settingsFor(path));
    } catch (const DbError &e) {
        failOn(state, e);
        return;
    }
    Dataset *q = dm->WorkersList_Q;
    if (!ordered) {
        QString sql = q->selectSql();
        const qsizetype at = sql.lastIndexOf(QLatin1String("order by"), -1, Qt::CaseInsensitive);
        if (at > 0) { sql.truncate(at); }
        unordered = std::make_unique<Dataset>(dm->DB, dm->WorkerTr, QStringLiteral("Unordered_Q"));
        unordered->setSelectSql(sql);
        unordered->setReadOnly(true);
        q = unordered.get();
    }
    int read = 0;
    for (auto _ : state) {
        q->close();
        dm->WorkerTr->commitIfActive();
        q->setFetchBlock(rows);
        q->open();
        if (rows == 0) { q->fetchAll(); }
        read = q->rowCount();
    }
    q->close();
    state.counters["rows"] = read;
}
BENCHMARK(BM_WorkerRegister)
    ->ArgNames({"rows", "ordered"})
    ->Args({500, 1})
    ->Args({0, 1})
    ->Args({500, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!prepareBenchEngine()) { return 1; }
    return runBenchmarks(argc, argv);
}
