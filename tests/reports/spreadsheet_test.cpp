// The spreadsheet layer: what it writes is read back by openpyxl.
#include "officefolder.h"
#include "spreadsheet.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Office;

namespace {

QJsonObject borderOf(const QJsonObject &book, const QString &address)
{
    return cellOf(book, address).value(QLatin1String("border")).toObject();
}

QString side(const QJsonObject &book, const QString &address, const char *s)
{
    return borderOf(book, address).value(QLatin1String(s)).toString();
}

QStringList merges(const QJsonObject &book)
{
    QStringList out;
    for (const QJsonValue &v : book.value(QLatin1String("first")).toObject().value(QLatin1String("merges")).toArray()) {
        out << v.toString();
    }
    return out;
}

}   // namespace

// Values as text, money and integers; fonts, alignment, merge; the sheet's new
// name; the file in Temps handed to the opener.
TEST(Spreadsheet, WritesValuesFormatsAndMergesIntoANewFile)
{
    OfficeFolder folder;
    QString path;
    {
        Excel xl(folder.dir());
        xl.Application().setEnableEvents(false);
        Workbook &wb = xl.Workbooks().Add(folder.templ(QStringLiteral("Зарплата_сотрудников.xlsx")));
        wb.Worksheets(1).setName(QStringLiteral("Зарплата сотрудников"));
        xl.setDisplayAlerts(false);
        Worksheet &ws = wb.Worksheets(QStringLiteral("Зарплата сотрудников"));
        ws.Cells(2, 1).setValue(QStringLiteral("Зарплата сотрудников за период с 01.11.2026 по 30.11.2026"));
        ws.Cells(5, 1).setValue(QStringLiteral("000123"));
        ws.Cells(5, 2).setValue(QStringLiteral("Иванов Иван Иванович"));
        ws.Cells(5, 10).setValue(Money::fromInt(1300));
        ws.Cells(6, 10).setValue(*Money::parse(QStringLiteral("-150.25")));
        ws.Cells(6, 10).Font().setColor(RedColor);
        ws.Cells(7, 1).setValue(3);
        ws.Cells(8, 2).setValue(QStringLiteral("  a < b & \"c\"\nвторая строка"));
        xl.Range(QStringLiteral("A4"), QStringLiteral("J6")).Select();
        xl.Selection().Borders().setWeight(xlThin);
        ws.Range(QStringLiteral("A9"), QStringLiteral("J9")).Select();
        xl.Selection().Merge();
        xl.Selection().setHorizontalAlignment(xlLeft);
        ws.Cells(9, 1).setValue(QStringLiteral("* сноска"));
        ws.Rows(11).Font().setBold(true);
        ws.Cells(11, 3).setValue(QStringLiteral("жирный"));   // written after the row was made bold
        ws.Range(ws.Cells(12, 1), ws.Cells(12, 3)).setVerticalAlignment(xlCenter);
        ws.Cells(12, 1).setWrapText(true);
        ws.Cells(12, 1).Font().setSize(11);
        EXPECT_EQ(ws.UsedRange().Address(), QStringLiteral("A1:J12"));
        xl.Range(QStringLiteral("A1")).Select();
        path = xl.setVisible(true);
        EXPECT_EQ(xl.FileName(), path);
    }
    ASSERT_EQ(folder.opened, QStringList{path});
    EXPECT_TRUE(path.startsWith(folder.dir() + QStringLiteral("Temps/Зарплата сотрудников 2")));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".xlsx")));
    EXPECT_EQ(folder.temps().size(), 1) << "no temporary file is left";

    const QJsonObject book = readBack(path);
    EXPECT_EQ(book.value(QLatin1String("sheets")).toArray().first().toString(), QStringLiteral("Зарплата сотрудников"));
    EXPECT_EQ(cellOf(book, QStringLiteral("A2")).value(QLatin1String("v")).toString(),
              QStringLiteral("Зарплата сотрудников за период с 01.11.2026 по 30.11.2026"));
    EXPECT_TRUE(cellOf(book, QStringLiteral("A2")).value(QLatin1String("bold")).toBool()) << "the template's format stays";
    EXPECT_EQ(cellOf(book, QStringLiteral("A5")).value(QLatin1String("v")).toString(), QStringLiteral("000123"));
    EXPECT_EQ(cellOf(book, QStringLiteral("A5")).value(QLatin1String("type")).toString(), QStringLiteral("s"));
    EXPECT_EQ(cellOf(book, QStringLiteral("J5")).value(QLatin1String("v")).toString(), QStringLiteral("1300"));
    EXPECT_EQ(cellOf(book, QStringLiteral("J5")).value(QLatin1String("type")).toString(), QStringLiteral("n"));
    EXPECT_EQ(cellOf(book, QStringLiteral("J6")).value(QLatin1String("v")).toString(), QStringLiteral("-150.25"));
    EXPECT_EQ(cellOf(book, QStringLiteral("J6")).value(QLatin1String("color")).toString(), QStringLiteral("FFFF0000"));
    EXPECT_EQ(cellOf(book, QStringLiteral("J5")).value(QLatin1String("color")).toString(), QString()) << "only J6 is red";
    EXPECT_EQ(cellOf(book, QStringLiteral("A7")).value(QLatin1String("v")).toString(), QStringLiteral("3"));
    EXPECT_EQ(cellOf(book, QStringLiteral("B8")).value(QLatin1String("v")).toString(),
              QStringLiteral("  a < b & \"c\"\nвторая строка"));
    for (const char *a : {"A4", "E5", "J6"}) {
        for (const char *s : {"l", "r", "t", "b"}) {
            EXPECT_EQ(side(book, QString::fromLatin1(a), s), QStringLiteral("thin")) << a << s;
        }
    }
    EXPECT_TRUE(merges(book).contains(QStringLiteral("A9:J9")));
    EXPECT_EQ(cellOf(book, QStringLiteral("A9")).value(QLatin1String("h")).toString(), QStringLiteral("left"));
    EXPECT_TRUE(cellOf(book, QStringLiteral("C11")).value(QLatin1String("bold")).toBool());
    EXPECT_EQ(cellOf(book, QStringLiteral("B12")).value(QLatin1String("va")).toString(), QStringLiteral("center"));
    EXPECT_TRUE(cellOf(book, QStringLiteral("A12")).value(QLatin1String("wrap")).toBool());
    EXPECT_EQ(cellOf(book, QStringLiteral("A12")).value(QLatin1String("size")).toDouble(), 11.0);
    // Column J of the template carries a number format: new cells there take it.
    const QJsonObject first = book.value(QLatin1String("first")).toObject();
    EXPECT_EQ(first.value(QLatin1String("orientation")).toString(), QStringLiteral("landscape"));
    EXPECT_EQ(first.value(QLatin1String("title_rows")).toString(), QStringLiteral("4:4"))
        << "the print titles follow the renamed sheet";
}

// The framed grid on a block, a single row and a single column.
TEST(Spreadsheet, RoundBorderFramesBlocksRowsAndColumns)
{
    OfficeFolder folder;
    QString path;
    {
        Excel xl(folder.dir());
        Worksheet &ws = xl.Workbooks().Add(folder.templ(QStringLiteral("Отчет_Детализации.xlsx"))).Worksheets(1);
        XlRoundBorder(ws.Range(QStringLiteral("B2"), QStringLiteral("D4")));
        XlRoundBorder(ws.Range(QStringLiteral("B6"), QStringLiteral("E6")));
        XlRoundBorder(ws.Range(QStringLiteral("G8"), QStringLiteral("G10")));
        XlRoundBorder(ws.Range(QStringLiteral("I12")));
        EXPECT_THROW(ws.Range(QStringLiteral("B6"), QStringLiteral("E6")).Borders(xlInsideHorizontal).setWeight(xlThin),
                     OfficeError);
        EXPECT_THROW(ws.Range(QStringLiteral("G8"), QStringLiteral("G10")).Borders(xlInsideVertical).setWeight(xlThin),
                     OfficeError);
        path = xl.setVisible(true, QStringLiteral("Рамки"));
    }
    const QJsonObject book = readBack(path);
    struct Case
    {
        const char *cell;
        const char *l, *r, *t, *b;
    };
    const Case cases[] = {
        // the 3 x 3 block: outline medium, inside thin
        {"B2", "medium", "thin", "medium", "thin"},
        {"C3", "thin", "thin", "thin", "thin"},
        {"D4", "thin", "medium", "thin", "medium"},
        {"C2", "thin", "thin", "medium", "thin"},
        // one row: top and bottom medium everywhere, inside vertical lines thin
        {"B6", "medium", "thin", "medium", "medium"},
        {"C6", "thin", "thin", "medium", "medium"},
        {"E6", "thin", "medium", "medium", "medium"},
        // one column: left and right medium, inside horizontal lines thin
        {"G8", "medium", "medium", "medium", "thin"},
        {"G9", "medium", "medium", "thin", "thin"},
        {"G10", "medium", "medium", "thin", "medium"},
        // one cell
        {"I12", "medium", "medium", "medium", "medium"},
    };
    for (const Case &c : cases) {
        const QString a = QString::fromLatin1(c.cell);
        EXPECT_EQ(side(book, a, "l"), QString::fromLatin1(c.l)) << c.cell;
        EXPECT_EQ(side(book, a, "r"), QString::fromLatin1(c.r)) << c.cell;
        EXPECT_EQ(side(book, a, "t"), QString::fromLatin1(c.t)) << c.cell;
        EXPECT_EQ(side(book, a, "b"), QString::fromLatin1(c.b)) << c.cell;
    }
    EXPECT_TRUE(borderOf(book, QStringLiteral("A2")).isEmpty()) << "nothing outside the ranges";
}

// A user changed the template: another heading, a wider column. The report
// keeps both and adds its own cells.
TEST(Spreadsheet, KeepsWhatAUserChangedInTheTemplate)
{
    OfficeFolder folder;
    const QString templ = folder.templ(QStringLiteral("Зарплата_сотрудников.xlsx"));
    runPython({QStringLiteral("-c"),
               QStringLiteral("import sys\nfrom openpyxl import load_workbook\nwb = load_workbook(sys.argv[1])\n"
                              "ws = wb.worksheets[0]\nws['B4'] = 'Работник'\nws.column_dimensions['B'].width = 55\n"
                              "ws['L1'] = 'своя заметка'\nws.merge_cells('L1:M1')\nws['L2'] = '=2*21'\n"
                              "wb.save(sys.argv[1])\n"),
               templ});
    // ... and saved it in a program that keeps a calculation chain.
    runPython({QStringLiteral("-c"),
               QStringLiteral("import sys, zipfile\np = sys.argv[1]\nz = zipfile.ZipFile(p)\n"
                              "parts = {n: z.read(n) for n in z.namelist()}\nz.close()\n"
                              "parts['xl/calcChain.xml'] = b'<calcChain xmlns=\"http://schemas.openxmlformats.org/"
                              "spreadsheetml/2006/main\"><c r=\"L2\" i=\"1\"/></calcChain>'\n"
                              "rels = 'xl/_rels/workbook.xml.rels'\n"
                              "parts[rels] = parts[rels].replace(b'</Relationships>', b'<Relationship Id=\"rIdCc\" "
                              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain\" "
                              "Target=\"calcChain.xml\"/></Relationships>')\n"
                              "ct = '[Content_Types].xml'\n"
                              "parts[ct] = parts[ct].replace(b'</Types>', b'<Override PartName=\"/xl/calcChain.xml\" "
                              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>"
                              "</Types>')\n"
                              "z = zipfile.ZipFile(p, 'w', zipfile.ZIP_DEFLATED)\n"
                              "[z.writestr(n, d) for n, d in parts.items()]\nz.close()\n"),
               templ});
    QString path;
    {
        Excel xl(folder.dir());
        Worksheet &ws = xl.Workbooks().Add(templ).Worksheets(1);
        ws.setName(QStringLiteral("Зарплата сотрудников"));
        ws.Cells(5, 2).setValue(QStringLiteral("Петров Петр"));
        ws.Range(QStringLiteral("A4"), QStringLiteral("J5")).Borders().setWeight(xlThin);
        path = xl.setVisible(true);
    }
    const QJsonObject book = readBack(path);
    EXPECT_EQ(cellOf(book, QStringLiteral("B4")).value(QLatin1String("v")).toString(), QStringLiteral("Работник"));
    EXPECT_TRUE(cellOf(book, QStringLiteral("B4")).value(QLatin1String("bold")).toBool());
    EXPECT_EQ(cellOf(book, QStringLiteral("B5")).value(QLatin1String("v")).toString(), QStringLiteral("Петров Петр"));
    EXPECT_EQ(cellOf(book, QStringLiteral("L1")).value(QLatin1String("v")).toString(), QStringLiteral("своя заметка"));
    EXPECT_DOUBLE_EQ(book.value(QLatin1String("first"))
                         .toObject()
                         .value(QLatin1String("widths"))
                         .toObject()
                         .value(QLatin1String("B"))
                         .toDouble(),
                     55.0);
    EXPECT_TRUE(merges(book).contains(QStringLiteral("L1:M1")));
    EXPECT_EQ(cellOf(book, QStringLiteral("L2")).value(QLatin1String("v")).toString(), QStringLiteral("=2*21"));
    // The chain is left out (the application builds it again), with its
    // relationship and content type.
    const QByteArray parts = runPython(
        {QStringLiteral("-c"),
         QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nprint(sorted(z.namelist()))\n"
                        "print(z.read('xl/_rels/workbook.xml.rels').decode())\nprint(z.read('[Content_Types].xml').decode())\n"
                        "print(z.read('xl/workbook.xml').decode())\n"),
         path});
    EXPECT_FALSE(parts.contains("calcChain")) << parts.toStdString();
    EXPECT_TRUE(parts.contains("fullCalcOnLoad=\"1\""));
    // The template itself is never written.
    const QJsonObject again = readBack(templ);
    EXPECT_EQ(cellOf(again, QStringLiteral("B5")).value(QLatin1String("v")).toString(), QString());
}

// Failures give the text the user sees and leave no file behind.
TEST(Spreadsheet, FailuresGiveTheirTextAndLeaveNoFile)
{
    OfficeFolder folder;
    auto messageOf = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const OfficeError &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
            return e.message();
        }
        return QString();
    };
    Excel xl(folder.dir());
    const QString missing = folder.templ(QStringLiteral("Нет_такого.xlsx"));
    EXPECT_TRUE(messageOf([&] { xl.Workbooks().Add(missing); }).startsWith(QStringLiteral("Не удалось найти шаблон \"")));
    Workbook &wb = xl.Workbooks().Add(folder.templ(QStringLiteral("Сводная_оплаты.xlsx")));
    wb.Worksheets(1).setName(QStringLiteral("Сводная_оплаты"));
    EXPECT_EQ(messageOf([&] { wb.Worksheets(QStringLiteral("Сводная оплаты")); }),
              QStringLiteral("В книге по шаблону \"Сводная_оплаты.xlsx\" нет листа \"Сводная оплаты\"."));
    EXPECT_FALSE(messageOf([&] { wb.Worksheets(2); }).isEmpty());
    EXPECT_FALSE(messageOf([&] { wb.Worksheets(1).setName(QStringLiteral("a/b")); }).isEmpty());
    EXPECT_TRUE(folder.temps().isEmpty());
    EXPECT_TRUE(folder.opened.isEmpty());

    folder.missingProgram = QStringLiteral("Не установлена программа для открытия электронных таблиц");
    EXPECT_EQ(messageOf([&] { Excel other(folder.dir()); }),
              QStringLiteral("Не установлена программа для открытия электронных таблиц, ProgID: \"Excel.Application\""));
}

// Long sheet names are cut to what the applications accept; two files of one
// title made in the same second get different names.
TEST(Spreadsheet, NamesAreCutAndFilesNeverOverwritten)
{
    OfficeFolder folder;
    // Files a killed run left while writing: an old one goes, a fresh one may
    // still be written by another copy of the program.
    const QString temps = folder.dir() + QStringLiteral("Temps/");
    for (const char *name : {".brantel-old.part", ".brantel-new.part"}) {
        QFile f(temps + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half");
        f.close();
    }
    {
        QFile old(temps + QStringLiteral(".brantel-old.part"));
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
    }
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        Excel xl(folder.dir());
        Workbook &wb = xl.Workbooks().Add(folder.templ(QStringLiteral("Паспортные_данные.xlsx")));
        wb.Worksheets(1).setName(QStringLiteral("Паспортные данные. Заказ № 123456"));
        EXPECT_EQ(wb.Worksheets(1).Name(), QStringLiteral("Паспортные данные. Заказ № 1234"));
        EXPECT_EQ(&wb.Worksheets(QStringLiteral("Паспортные данные. Заказ № 123456")), &wb.Worksheets(1));
        files << xl.setVisible(true, QStringLiteral("Паспортные данные. Заказ № 123456"));
    }
    EXPECT_NE(files[0], files[1]);
    EXPECT_EQ(folder.temps().size(), 3);
    EXPECT_TRUE(folder.temps().contains(QStringLiteral(".brantel-new.part")));
    EXPECT_EQ(readBack(files[1]).value(QLatin1String("sheets")).toArray().first().toString(),
              QStringLiteral("Паспортные данные. Заказ № 1234"));
}
