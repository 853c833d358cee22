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

// Number of data rows; they fill sheet rows 5 to 10,004.
constexpr int Workers = 10000;

// Gives every cell distinct text, for example row 3, column 2 is "Значение 3-2".
QString text(int row, int col) { return QStringLiteral("Значение %1-%2").arg(row).arg(col); }

void BM_OfficeLayerPayrollSheet(benchmark::State &state)
{
    // Builds a program folder with the payroll template copied under Шаблоны. It then installs an
    // opener whose two functions return an empty string and true; the opener is cleared after the
    // loop.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Шаблоны"));
    const QString templ = Office::templatePath(dir.path(), QStringLiteral("Зарплата_сотрудников.xlsx"));
    QFile::copy(QStringLiteral(BRANTEL_SOURCE_DIR "/templates/Зарплата_сотрудников.xlsx"), templ);
    Office::setOpener({[](const QString &) { return QString(); }, [](const QString &) { return true; }});
    // The 90,000 texts are formatted once before timing, so the loop measures only cell writes.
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
            // The texts are indexed as r * 9 + c - 1. For example, r = 2, c = 1 gives index 18,
            // written to sheet row 7.
            for (int c = 1; c <= 9; ++c) { ws.Cells(r + 5, c).setValue(texts[size_t(r * 9 + c - 1)]); }
            // Column 10 holds a money value of raw 13000000 + r, so each row's value differs.
            ws.Cells(r + 5, 10).setValue(Money::fromRaw(13000000 + r));
            // Every 50th worker gets a red total, which makes 200 red cells for 10,000 rows.
            if (r % 50 == 0) { ws.Cells(r + 5, 10).Font().setColor(Office::RedColor); }
        }
        // Thin lines cover rows 4 to Workers + 4, that is the header row and every data row.
        ws.Range(ws.Cells(4, 1), ws.Cells(Workers + 4, 10)).Borders().setWeight(Office::xlThin);
        // The footnote goes to row 10,007, leaving rows 10,005 and 10,006 empty below the last
        // worker.
        const int m = Workers + 7;
        ws.Range(ws.Cells(m, 1), ws.Cells(m, 10)).Merge();
        ws.Range(ws.Cells(m, 1), ws.Cells(m, 10)).setHorizontalAlignment(Office::xlLeft);
        ws.Cells(m, 1).setValue(QStringLiteral("* сноска"));
        // The finished file is deleted with timing paused, so removal does not count toward the
        // write.
        const QString file = xl.setVisible(true);
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    Office::setOpener({});
}
BENCHMARK(BM_OfficeLayerPayrollSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

// The client detail pattern: 200 clients of five orders of three lines, every
// group and section framed, dates merged down column A, sum rows bold.
void BM_OfficeLayerDetailSheet(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Шаблоны"));
    const QString templ = Office::templatePath(dir.path(), QStringLiteral("Отчет_Детализации.xlsx"));
    QFile::copy(QStringLiteral(BRANTEL_SOURCE_DIR "/templates/Отчет_Детализации.xlsx"), templ);
    Office::setOpener({[](const QString &) { return QString(); }, [](const QString &) { return true; }});
    using Office::XlRoundBorder;
    for (auto _ : state) {
        Office::Excel xl(dir.path());
        Office::Worksheet &ws = xl.Workbooks().Add(templ).Worksheets(1);
        ws.setName(QStringLiteral("Детализация по клиентам"));
        // Trace of client 0: the title is in row 2, the header in row 4, order 0's three lines in
        // rows 5–7, and its sum row is 8.
        int row = 2;
        for (int client = 0; client < 200; ++client) {
            Office::Range title = ws.Range(ws.Cells(row, 1), ws.Cells(row, 9));
            title.setHorizontalAlignment(Office::xlCenter);
            title.setVerticalAlignment(Office::xlCenter);
            title.setWrapText(true);
            title.Merge();
            ws.Cells(row, 1).setValue(QStringLiteral("Детализация по клиенту %1").arg(client));
            ws.Cells(row, 1).Font().setBold(true);
            ws.Cells(row, 1).Font().setSize(11);
            const int h = row + 2;
            ws.Rows(h).Font().setBold(true);
            for (int c = 1; c <= 9; ++c) { ws.Cells(h, c).setValue(QStringLiteral("Заголовок")); }
            XlRoundBorder(ws.Range(ws.Cells(h, 1), ws.Cells(h, 9)));
            // Setting row = h makes the header row the first order's start, which is why only
            // orders after the first merge and frame their start row.
            row = h;
            for (int order = 0; order < 5; ++order) {
                const int start = row;
                row += 1;
                if (order > 0) {
                    ws.Range(ws.Cells(start, 1), ws.Cells(start, 9)).Merge();
                    XlRoundBorder(ws.Range(ws.Cells(start, 1), ws.Cells(start, 9)));
                }
                for (int line = 0; line < 3; ++line, ++row) {
                    for (int c = 1; c <= 9; ++c) {
                        if (c != 7) { ws.Cells(row, c).setValue(QStringLiteral("%1").arg(line * 10 + c)); }
                    }
                }
                // s is the row just after the three lines; it is framed from column B, set bold
                // and given the sum 118 in column 9.
                const int s = row;
                XlRoundBorder(ws.Range(ws.Cells(start + 1, 1), ws.Cells(s, 9)));
                XlRoundBorder(ws.Range(ws.Cells(s, 2), ws.Cells(s, 9)));
                Office::Range date = ws.Range(ws.Cells(start + 1, 1), ws.Cells(s, 1));
                date.Merge();
                date.setHorizontalAlignment(Office::xlCenter);
                date.setVerticalAlignment(Office::xlCenter);
                ws.Cells(start + 1, 1).setValue(QStringLiteral("01.12.2026"));
                ws.Cells(start + 1, 1).Font().setBold(true);
                ws.Range(ws.Cells(s, 1), ws.Cells(s, 9)).Font().setBold(true);
                ws.Cells(s, 9).setValue(Money::fromInt(118));
            }
            // After the five orders, two rows are skipped, one framed row is written, and three
            // more rows are skipped before the next client's title.
            row += 2;
            XlRoundBorder(ws.Range(ws.Cells(row, 1), ws.Cells(row, 9)));
            row += 3;
        }
        const QString file = xl.setVisible(true);
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    Office::setOpener({});
}
BENCHMARK(BM_OfficeLayerDetailSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

}   // namespace

int main(int argc, char **argv)
{
    // Unlike the other benchmark programs, this one neither prepares the database engine nor
    // rejects unknown arguments.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
