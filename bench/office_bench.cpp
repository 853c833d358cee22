// Writing a payroll-sized sheet: 10,000 worker rows of ten columns, all lines
// thin, a merged footnote, by the office layer (template in, file out).
// xlsxwriter_bench writes the same cells with libxlsxwriter, in a program of
// its own: both libraries export the zip functions of minizip under the same
// names, and one process cannot hold the two.
#include "office.h"
#include "spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Workers = 10000;

QString text(int row, int col) { return QStringLiteral("Значение %1-%2").arg(row).arg(col); }

void BM_OfficeLayerPayrollSheet(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Шаблоны"));
    const QString templ = Office::templatePath(dir.path(), QStringLiteral("Зарплата_сотрудников.xlsx"));
    QFile::copy(QStringLiteral(BRANTEL_SOURCE_DIR "/templates/Зарплата_сотрудников.xlsx"), templ);
    Office::setOpener({[](const QString &) { return QString(); }, [](const QString &) { return true; }});
    std::vector<QString> texts;
    texts.reserve(Workers * 9);
    for (int r = 0; r < Workers; ++r) {
        for (int c = 1; c <= 9; ++c) { texts.push_back(text(r, c)); }
    }
    for (auto _ : state) {
        Office::Excel xl(dir.path());
        Office::Worksheet &ws = xl.Workbooks().Add(templ).Worksheets(1);
        ws.setName(QStringLiteral("Зарплата сотрудников"));
        for (int r = 0; r < Workers; ++r) {
            for (int c = 1; c <= 9; ++c) { ws.Cells(r + 5, c).setValue(texts[size_t(r * 9 + c - 1)]); }
            ws.Cells(r + 5, 10).setValue(Money::fromRaw(13000000 + r));
            if (r % 50 == 0) { ws.Cells(r + 5, 10).Font().setColor(Office::RedColor); }
        }
        ws.Range(ws.Cells(4, 1), ws.Cells(Workers + 4, 10)).Borders().setWeight(Office::xlThin);
        const int m = Workers + 7;
        ws.Range(ws.Cells(m, 1), ws.Cells(m, 10)).Merge();
        ws.Range(ws.Cells(m, 1), ws.Cells(m, 10)).setHorizontalAlignment(Office::xlLeft);
        ws.Cells(m, 1).setValue(QStringLiteral("* сноска"));
        const QString file = xl.setVisible(true);
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    Office::setOpener({});
}
BENCHMARK(BM_OfficeLayerPayrollSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

}   // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
