// Writing a payroll-sized sheet: 10,000 worker rows of ten columns, all lines
// thin, a merged footnote. The office layer (template in, file out) against
// libxlsxwriter writing the same cells into a new file.
#include "office.h"
#include "spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#ifdef BRANTEL_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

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

#ifdef BRANTEL_HAVE_XLSXWRITER
void BM_XlsxwriterPayrollSheet(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("payroll.xlsx")));
    std::vector<QByteArray> texts;
    texts.reserve(Workers * 9);
    for (int r = 0; r < Workers; ++r) {
        for (int c = 1; c <= 9; ++c) { texts.push_back(text(r, c).toUtf8()); }
    }
    for (auto _ : state) {
        lxw_workbook *wb = workbook_new(path.constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Зарплата сотрудников");
        lxw_format *thin = workbook_add_format(wb);
        format_set_border(thin, LXW_BORDER_THIN);
        lxw_format *red = workbook_add_format(wb);
        format_set_border(red, LXW_BORDER_THIN);
        format_set_font_color(red, LXW_COLOR_RED);
        lxw_format *left = workbook_add_format(wb);
        format_set_align(left, LXW_ALIGN_LEFT);
        worksheet_write_string(ws, 1, 0, "Зарплата сотрудников за период", nullptr);
        for (int c = 0; c < 10; ++c) { worksheet_write_string(ws, 3, lxw_col_t(c), "Заголовок", thin); }
        for (int r = 0; r < Workers; ++r) {
            for (int c = 0; c < 9; ++c) { worksheet_write_string(ws, lxw_row_t(r + 4), lxw_col_t(c), texts[size_t(r * 9 + c)].constData(), thin); }
            worksheet_write_number(ws, lxw_row_t(r + 4), 9, 1300.0 + r / 10000.0, r % 50 == 0 ? red : thin);
        }
        worksheet_merge_range(ws, Workers + 6, 0, Workers + 6, 9, "* сноска", left);
        workbook_close(wb);
    }
}
BENCHMARK(BM_XlsxwriterPayrollSheet)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

}   // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
