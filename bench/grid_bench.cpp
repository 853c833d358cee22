// Grid timings over a list of 100,000 rows: opening, scrolling to the end,
// filtering and painting a screen of rows.
#include "benchmain.h"
#include "datagrid.h"
#include "firebirdenv.h"
#include "tdm.h"

#include <QApplication>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Size of the SPECS table built once per run; every grid benchmark opens, scrolls or filters this
// many rows.
constexpr int Rows = 100000;

// One database with many specialties for the whole run.
struct BigList
{
    // Creates a fresh database in the temporary folder through its own Connection and closes it,
    // then points the global DM at a new data module, connects it, and fills SPECS in one
    // server-side loop. All of this runs on the first call of bigList(), before that benchmark's
    // timed loop.
    BigList()
    {
        ConnectionSettings s;
        s.database = dir.filePath(QStringLiteral("grid.gdb"));
        Connection maker;
        TDM::createDatabase(&maker, s);
        maker.close();
        dm = std::make_unique<TDM>();
        DM = dm.get();
        dm->connectTo(s);
        // Row i gets ID i, its number appended to the name, a rate of i / 7.0 and ISOLD = mod(i,
        // 2). For example, i = 3 gives a rate of about 0.43 and ISOLD 1, so odd IDs have 1 and
        // even IDs 0.
        dm->UpdateDBbySQL(
            QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                           "insert into SPECS (ID, NAME, WORKER_TAX_DEF, ISOLD) values (:i, 'Специальность ' || :i, "
                           ":i / 7.0, mod(:i, 2)); i = i + 1; end end")
                .arg(Rows));
    }
    // Each call builds a new dataset over the data module's catalog transaction, and the
    // benchmarks never delete it. A fetch block of 500 means opening reads only the first block;
    // ds->last() or fetchAll() read the rest.
    Dataset *dataset()
    {
        auto *d = new Dataset(dm->DB, dm->CatalogTr, QStringLiteral("Big_Q"), dm.get());
        d->setSelectSql(QStringLiteral("select ID, NAME, WORKER_TAX_DEF, ISOLD from SPECS order by ID"));
        d->setFetchBlock(500);
        return d;
    }
    // The columns follow the select: ID, NAME, the rate with a money editor, and ISOLD through the
    // yes/no lookup. BM_GridFilter relies on index 1 being the name and index 3 the lookup.
    QList<ColumnDesc> columns()
    {
        ColumnDesc rate = ColumnDesc::text(QStringLiteral("Ставка"), QStringLiteral("WORKER_TAX_DEF"));
        rate.editor = ColumnDesc::MoneyEdit;
        ColumnDesc old = ColumnDesc::text(QStringLiteral("Скрыт"), QStringLiteral("ISOLD"));
        old.editor = ColumnDesc::Lookup;
        old.lookup = dm->YESNO_CAT_Q;
        return {ColumnDesc::text(QStringLiteral("Код"), QStringLiteral("ID")),
                ColumnDesc::text(QStringLiteral("Название"), QStringLiteral("NAME")), rate, old};
    }
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
};

// A function-local static, so the 100,000-row database is built once and shared by all three
// benchmarks.
BigList &bigList()
{
    static BigList list;
    return list;
}

void BM_GridOpenShown(benchmark::State &state)
{
    BigList &b = bigList();
    Dataset *ds = b.dataset();
    DataGrid grid(ds, b.columns());
    grid.resize(800, 600);
    grid.show();
    for (auto _ : state) {
        ds->close();
        ds->open();
        // Letting the event loop run makes the grid's reaction to the reopened dataset part of
        // each timed iteration.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_GridOpenShown)->Unit(benchmark::kMillisecond);

void BM_GridScrollToEnd(benchmark::State &state)
{
    BigList &b = bigList();
    Dataset *ds = b.dataset();
    DataGrid grid(ds, b.columns());
    // With rows that grow to fit their text, reaching the end also measures the row height work
    // over the whole list.
    grid.setRowsGrowWithText(true);
    grid.resize(800, 600);
    grid.show();
    for (auto _ : state) {
        ds->close();
        ds->open();
        ds->last();   // fetches every row and moves the view there
        QCoreApplication::processEvents();
    }
    // This is the count seen after the last iteration.
    state.counters["rows"] = grid.visibleRowCount();
}
BENCHMARK(BM_GridScrollToEnd)->Unit(benchmark::kMillisecond);

void BM_GridFilter(benchmark::State &state)
{
    BigList &b = bigList();
    // The yes/no catalog behind column 3 is opened before the grid is built.
    b.dm->YESNO_CAT_Q->open();
    Dataset *ds = b.dataset();
    DataGrid grid(ds, b.columns());
    grid.setFilterRowVisible(true);
    grid.resize(800, 600);
    grid.show();
    ds->open();
    // Every row is fetched once outside the timed loop, so each iteration filters the same 100,000
    // rows already in memory.
    ds->fetchAll();
    int n = 0;
    for (auto _ : state) {
        // The name pattern alternates between two texts in different letter case, so every
        // iteration changes the filter and applyFilter always has new work.
        grid.setColumnFilter(1, (n++ % 2) ? QStringLiteral("ЬНОСТЬ 99") : QStringLiteral("ость 12"));
        grid.setColumnFilter(3, QStringLiteral("да"));
        grid.applyFilter();
        QCoreApplication::processEvents();
    }
    state.counters["visible"] = grid.visibleRowCount();
}
BENCHMARK(BM_GridFilter)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char **argv)
{
    // Defaults to the offscreen platform so the grids can be shown without a display, while
    // keeping any platform already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    QApplication app(argc, argv);
    if (!prepareBenchEngine()) { return 1; }
    return runBenchmarks(argc, argv);
}
