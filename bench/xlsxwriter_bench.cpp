// The payroll-sized sheet of office_bench written by libxlsxwriter into a new
// file: the same rows, formats and merged footnote, for comparison.
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>
#include <xlsxwriter.h>

namespace {

// Data rows are 4 through 10003, after the title in row 1 and the header in row 3, and the
// footnote goes in row 10006.
constexpr int Workers = 10000;

QString text(int row, int col) { return QStringLiteral("Значение %1-%2").arg(row).arg(col); }

void BM_XlsxwriterPayrollSheet(benchmark::State &state)
{
    QTemporaryDir dir;
    // The path is built once, so every timed iteration overwrites the same file inside the
    // temporary folder.
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("payroll.xlsx")));
    std::vector<QByteArray> texts;
    // All 90,000 texts are converted before timing, so the loop measures only writing. Cell (r, c)
    // reads index r*9 + c, which holds text(r, c + 1).
    texts.reserve(Workers * 9);
    for (int r = 0; r < Workers; ++r) {
        for (int c = 1; c <= 9; ++c) { texts.push_back(text(r, c).toUtf8()); }
    }
    for (auto _ : state) {
        lxw_workbook *wb = workbook_new(path.constData());
        // (this version counts a sheet name in bytes: a Cyrillic one of 20 letters is refused)
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Payroll");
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
            for (int c = 0; c < 9; ++c) {
                worksheet_write_string(ws, lxw_row_t(r + 4), lxw_col_t(c), texts[size_t(r * 9 + c)].constData(), thin);
            }
            // The number grows by 0.0001 per row; rows 0, 50, 100 and so on get the red-font
            // format.
            worksheet_write_number(ws, lxw_row_t(r + 4), 9, 1300.0 + r / 10000.0, r % 50 == 0 ? red : thin);
        }
        worksheet_merge_range(ws, Workers + 6, 0, Workers + 6, 9, "* сноска", left);
        // The xlsx file is assembled and written at close, so that cost falls inside the timed
        // iteration.
        workbook_close(wb);
    }
}
// Five fixed iterations, reported in milliseconds.
BENCHMARK(BM_XlsxwriterPayrollSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

}   // namespace

BENCHMARK_MAIN();
