// The reports tab's reports on the generated agency (about 100,000 workers,
// 1,000 clients and a million jobs), on a copy of the database (the reports
// only read, but the copy keeps the shared file untouched):
//
//   cp /work/bigdb/big.fdb ~/rdata-bench/big.fdb
//   BRANTEL_BIG_DB=~/rdata-bench/big.fdb build/bench/reports_bench
//
// Without BRANTEL_BIG_DB every benchmark is skipped with a message.
//  - Payroll/Sheet: the payroll sheet of November 2026 (all clients, about
//    12,000 workers) written from the rows already read: built through the
//    office layer from the template to the finished file ("layer"), and the
//    same rows, borders and merged footnote written by libxlsxwriter into a
//    new file ("libxlsxwriter"), one after the other in the same run.
//  - Payroll/Whole: the payroll report with its query, as the button runs it
//    (without the question and the marking).
//  - Detail/200: the client detail of 200 clients for November 2026.
//  - Summary/2000: the payment summary of 2,000 list items (the database's
//    clients, the list walked again until 2,000) for the year 2026.
#include "benchmain.h"
#include "detailreport.h"
#include "firebirdenv.h"
#include "office.h"
#include "payrollreport.h"
#include "sheetoutput.h"
#include "svodnreport.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <xlsxwriter.h>

namespace {

const ReportPeriod November = ReportPeriod::days(QDate(2026, 11, 1), QDate(2026, 11, 30));
const ReportPeriod Year2026 = ReportPeriod::days(QDate(2026, 1, 1), QDate(2026, 12, 31));

// The data module on the big database, in a program folder with the templates.
class BigReports
{
public:
    static BigReports *get(benchmark::State &state)
    {
        static std::unique_ptr<BigReports> r;
        static bool tried = false;
        static QString problem;
        if (!tried) {
            tried = true;
            const QString path = qEnvironmentVariable("BRANTEL_BIG_DB");
            if (path.isEmpty()) {
                problem = QStringLiteral("BRANTEL_BIG_DB is not set: name a copy of the generated database there");
            } else {
                try {
                    r = std::make_unique<BigReports>(path);
                } catch (const DbError &e) {
                    problem = e.message();
                }
            }
        }
        if (!r) { state.SkipWithError(problem.toUtf8().constData()); }
        return r.get();
    }

    explicit BigReports(const QString &db)
    {
        const QString templates = m_dir.path() + QLatin1Char('/') + QString::fromUtf8(TDM::TemplatesDir);
        QDir().mkpath(templates);
        const QDir from(QStringLiteral(BRANTEL_SOURCE_DIR "/templates"));
        for (const QString &f : from.entryList({QStringLiteral("*.xlsx")}, QDir::Files)) {
            QFile::copy(from.filePath(f), templates + QLatin1Char('/') + f);
        }
        Office::setOpener({[](const QString &) { return QString(); }, [](const QString &) { return true; }});
        dm = std::make_unique<TDM>();
        DM = dm.get();
        dm->PRGDIR = m_dir.path() + QDir::separator();
        ConnectionSettings s;
        s.database = db;
        dm->connectTo(s);
        Dataset *q = dm->CustRQuery;
        q->setSelectSql(QStringLiteral("Select ID, ShortName from Clietns where ISOLD = 0 order by clietns.ShortName"));
        q->openFresh();
        q->fetchAll();
        for (int r = 0; r < q->rowCount(); ++r) {
            clients.append({q->value(r, 0).toLongLong(), q->value(r, 1).toString(), true});
            clientIds << clients.last().id;
        }
        q->close();
    }
    ~BigReports()
    {
        dm.reset();
        DM = nullptr;
    }
    QString prgdir() const { return dm->PRGDIR; }
    // Finished files are removed as they come, so that Temps stays small.
    void drop(const QString &file) { QFile::remove(file); }
    const QList<PayrollWorker> &payrollRows()
    {
        if (m_rows.isEmpty()) { m_rows = readPayroll(*dm, PayrollKind::Payroll, November, clientIds); }
        return m_rows;
    }
    QString scratch(const QString &name) const { return m_dir.filePath(name); }

    std::unique_ptr<TDM> dm;
    ReportClients clients;
    QList<qint64> clientIds;

private:
    QTemporaryDir m_dir;
    QList<PayrollWorker> m_rows;
};

// libxlsxwriter, loaded so that it uses its own zip library: QuaZip (the
// office layer's) exports the same minizip names, and libxlsxwriter linked
// the ordinary way would call into QuaZip's copy and crash.
struct Lxw
{
#define LXW_FN(name) decltype(&::name) name = nullptr
    LXW_FN(workbook_new);
    LXW_FN(workbook_add_worksheet);
    LXW_FN(workbook_add_format);
    LXW_FN(workbook_close);
    LXW_FN(format_set_border);
    LXW_FN(format_set_font_color);
    LXW_FN(format_set_align);
    LXW_FN(worksheet_write_string);
    LXW_FN(worksheet_write_blank);
    LXW_FN(worksheet_write_number);
    LXW_FN(worksheet_merge_range);
#undef LXW_FN
    QString problem;

    static const Lxw &get()
    {
        static Lxw lib = [] {
            Lxw l;
            void *h = dlopen("libxlsxwriter.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
            if (!h) {
                l.problem = QString::fromLocal8Bit(dlerror());
                return l;
            }
#define LXW_LOAD(name) l.name = reinterpret_cast<decltype(l.name)>(dlsym(h, #name))
            LXW_LOAD(workbook_new);
            LXW_LOAD(workbook_add_worksheet);
            LXW_LOAD(workbook_add_format);
            LXW_LOAD(workbook_close);
            LXW_LOAD(format_set_border);
            LXW_LOAD(format_set_font_color);
            LXW_LOAD(format_set_align);
            LXW_LOAD(worksheet_write_string);
            LXW_LOAD(worksheet_write_blank);
            LXW_LOAD(worksheet_write_number);
            LXW_LOAD(worksheet_merge_range);
#undef LXW_LOAD
            if (!l.workbook_new || !l.worksheet_merge_range) { l.problem = QStringLiteral("libxlsxwriter lacks a function"); }
            return l;
        }();
        return lib;
    }
};

// The same payroll sheet by libxlsxwriter: the title, one row per worker,
// thin borders from row 4 to the last worker row (red total below 0) and the
// merged footnote.
void writeWithLibxlsxwriter(const QString &file, const QList<PayrollWorker> &workers)
{
    const Lxw &x = Lxw::get();
    const PayrollTexts t = payrollTexts(PayrollKind::Payroll);
    lxw_workbook *wb = x.workbook_new(file.toUtf8().constData());
    lxw_worksheet *ws = x.workbook_add_worksheet(wb, t.sheetName.toUtf8().constData());
    lxw_format *cell = x.workbook_add_format(wb);
    x.format_set_border(cell, LXW_BORDER_THIN);
    lxw_format *red = x.workbook_add_format(wb);
    x.format_set_border(red, LXW_BORDER_THIN);
    x.format_set_font_color(red, LXW_COLOR_RED);
    lxw_format *left = x.workbook_add_format(wb);
    x.format_set_align(left, LXW_ALIGN_LEFT);
    x.worksheet_write_string(
        ws, 1, 0, (t.titleStart + November.fromText() + QStringLiteral(" по ") + November.toText()).toUtf8().constData(),
        nullptr);
    for (lxw_col_t c = 0; c < 10; ++c) { x.worksheet_write_blank(ws, 3, c, cell); }
    lxw_row_t r = 4;
    for (const PayrollWorker &w : workers) {
        const QString texts[9] = {w.uchNum, w.fio,      w.passport, w.passpOrgan, w.passpDate,
                                  w.phone,  w.bankName, w.bankBill, w.bankCard};
        for (lxw_col_t c = 0; c < 9; ++c) { x.worksheet_write_string(ws, r, c, texts[c].toUtf8().constData(), cell); }
        x.worksheet_write_number(ws, r, 9, static_cast<double>(w.total.raw()) / Money::Scale, w.total < Money() ? red : cell);
        ++r;
    }
    x.worksheet_merge_range(ws, r + 2, 0, r + 2, 9, t.footnote.toUtf8().constData(), left);
    x.workbook_close(wb);
}

void BM_PayrollSheet(benchmark::State &state)
{
    BigReports *b = BigReports::get(state);
    if (!b) { return; }
    const QList<PayrollWorker> &rows = b->payrollRows();
    const bool layer = state.range(0) == 0;
    if (!layer && !Lxw::get().problem.isEmpty()) {
        state.SkipWithError(Lxw::get().problem.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        if (layer) {
            const QString f = writeReportSheet(b->prgdir(), payrollSheet(PayrollKind::Payroll, November, rows));
            state.PauseTiming();
            b->drop(f);
            state.ResumeTiming();
        } else {
            const QString f = b->scratch(QStringLiteral("lxw.xlsx"));
            writeWithLibxlsxwriter(f, rows);
            state.PauseTiming();
            b->drop(f);
            state.ResumeTiming();
        }
    }
    state.SetLabel(layer ? "layer" : "libxlsxwriter");
    state.counters["workers"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_PayrollSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_PayrollWhole(benchmark::State &state)
{
    BigReports *b = BigReports::get(state);
    if (!b) { return; }
    int workers = 0;
    for (auto _ : state) {
        const QList<PayrollWorker> rows = readPayroll(*b->dm, PayrollKind::Payroll, November, b->clientIds);
        const QString f = writeReportSheet(b->prgdir(), payrollSheet(PayrollKind::Payroll, November, rows));
        workers = static_cast<int>(rows.size());
        state.PauseTiming();
        b->drop(f);
        state.ResumeTiming();
    }
    state.counters["workers"] = workers;
}
BENCHMARK(BM_PayrollWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Detail200(benchmark::State &state)
{
    BigReports *b = BigReports::get(state);
    if (!b) { return; }
    const ReportClients first200 = b->clients.mid(0, 200);
    for (auto _ : state) {
        const SheetPlan p = detailSheet(*b->dm, November, first200);
        const QString f = writeReportSheet(b->prgdir(), p);
        state.PauseTiming();
        b->drop(f);
        state.ResumeTiming();
    }
    state.counters["clients"] = static_cast<double>(first200.size());
}
BENCHMARK(BM_Detail200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The client detail's parts: reading and laying out (arg 0), and the
// layout written through the office layer (arg 1).
void BM_Detail200Parts(benchmark::State &state)
{
    BigReports *b = BigReports::get(state);
    if (!b) { return; }
    const ReportClients first200 = b->clients.mid(0, 200);
    SheetPlan once = detailSheet(*b->dm, November, first200);
    // Arg 2..: the layout without one kind of step, to see what it costs.
    static const char *const without[] = {"", "", "merges", "framed borders", "fonts", "alignment"};
    if (state.range(0) >= 2) {
        const auto drop = [&](const SheetStep &st) {
            switch (state.range(0)) {
            case 2:
                return st.kind == SheetStep::Merge;
            case 3:
                return st.kind == SheetStep::RoundBorder;
            case 4:
                return st.kind == SheetStep::Bold || st.kind == SheetStep::RowBold || st.kind == SheetStep::FontSize;
            default:
                return st.kind == SheetStep::AlignCenter || st.kind == SheetStep::VCenter || st.kind == SheetStep::Wrap;
            }
        };
        once.steps.erase(std::remove_if(once.steps.begin(), once.steps.end(), drop), once.steps.end());
    }
    for (auto _ : state) {
        if (state.range(0) == 0) {
            benchmark::DoNotOptimize(detailSheet(*b->dm, November, first200));
        } else {
            const QString f = writeReportSheet(b->prgdir(), once);
            state.PauseTiming();
            b->drop(f);
            state.ResumeTiming();
        }
    }
    state.SetLabel(state.range(0) == 0   ? std::string("read and lay out")
                   : state.range(0) == 1 ? std::string("write")
                                         : std::string("write without ") + without[state.range(0)]);
    state.counters["steps"] = static_cast<double>(once.steps.size());
}
BENCHMARK(BM_Detail200Parts)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Summary2000(benchmark::State &state)
{
    BigReports *b = BigReports::get(state);
    if (!b) { return; }
    ReportClients items;
    while (!b->clients.isEmpty() && items.size() < 2000) { items.append(b->clients.at(items.size() % b->clients.size())); }
    for (auto _ : state) {
        const SheetPlan p = svodnSheet(*b->dm, Year2026, items);
        const QString f = writeReportSheet(b->prgdir(), p);
        state.PauseTiming();
        b->drop(f);
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_Summary2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the two summaries spend their time on: their statements alone, for
// 100 (payment summary) and 50 (client detail: its lines, its breakdown)
// clients, all in one snapshot as the reports read them.
void BM_SummaryQueries(benchmark::State &state)
{
    BigReports *b = BigReports::get(state);
    if (!b) { return; }
    const ReportClients items = b->clients.mid(0, 100);
    b->dm->Rep_Svodn_Q->close();
    b->dm->Rep_Forms_Tr->commitIfActive();
    for (auto _ : state) {
        for (const ReportClient &c : items) {
            SvodnRow r;
            readSvodnRow(*b->dm, Year2026, c.id, r);
        }
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_SummaryQueries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DetailQueries(benchmark::State &state)
{
    BigReports *b = BigReports::get(state);
    if (!b) { return; }
    const ReportClients items = b->clients.mid(0, 50);
    Dataset *q = state.range(0) == 0 ? b->dm->Rep_Detail_Q : b->dm->Rep_Detail_Summ_Q;
    q->close();
    q->transaction()->commitIfActive();
    for (auto _ : state) {
        for (const ReportClient &c : items) {
            q->close();
            q->setParam(QStringLiteral("Date1"), November.from);
            q->setParam(QStringLiteral("Date2"), November.to);
            q->setParam(QStringLiteral("Client_ID"), c.id);
            q->open();
            q->fetchAll();
        }
    }
    state.SetLabel(state.range(0) == 0 ? "Rep_Detail_Q" : "Rep_Detail_Summ_Q");
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_DetailQueries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!prepareBenchEngine()) { return 1; }
    return runBenchmarks(argc, argv);
}
