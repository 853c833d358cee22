// Templates a user saved again in LibreOffice (Calc, Writer) still fill, and
// LibreOffice reads the files made from them. Skipped where LibreOffice is
// not installed (the run command installs it; the test command need not).
#include "officefolder.h"
#include "spreadsheet.h"
#include "wordprocessor.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Converts `file` with LibreOffice into `format` ("xlsx", "docx", "pdf") in
// `outDir`; the converted file's path, empty on failure.
QString convert(const QString &file, const QString &format, const QString &outDir, const QString &profile)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("soffice")),
            {QStringLiteral("-env:UserInstallation=file://") + profile, QStringLiteral("--headless"),
             QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir, file});
    if (!p.waitForFinished(180000) || p.exitCode() != 0) { return QString(); }
    const QString out = QDir(outDir).filePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') + format);
    return QFile::exists(out) ? out : QString();
}

}   // namespace

TEST(LibreOffice, TemplatesSavedByLibreOfficeStillFill)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) { GTEST_SKIP() << "LibreOffice is not installed"; }
    OfficeFolder folder;
    QTemporaryDir work;
    const QString profile = work.filePath(QStringLiteral("profile"));
    const QString resaved = work.filePath(QStringLiteral("resaved"));
    QDir().mkpath(resaved);
    for (const char *name : {"Отчет_Детализации.xlsx", "Бейдж.docx"}) {
        const QString templ = folder.templ(QString::fromUtf8(name));
        const QString out = convert(templ, QFileInfo(templ).suffix(), resaved, profile);
        ASSERT_FALSE(out.isEmpty()) << name;
        QFile::remove(templ);
        ASSERT_TRUE(QFile::copy(out, templ));
    }

    QString sheet, badge;
    {
        Office::Excel xl(folder.dir());
        Office::Worksheet &ws = xl.Workbooks().Add(folder.templ(QStringLiteral("Отчет_Детализации.xlsx"))).Worksheets(1);
        ws.setName(QStringLiteral("Детализация по клиентам"));
        Office::Range title = ws.Range(QStringLiteral("A2"), QStringLiteral("I2"));
        title.setHorizontalAlignment(Office::xlCenter);
        title.setWrapText(true);
        title.Merge();
        ws.Cells(2, 1).setValue(QStringLiteral("Детализация по клиенту \"Вега\""));
        ws.Rows(4).Font().setBold(true);
        ws.Cells(4, 2).setValue(QStringLiteral("Подразделение"));
        ws.Cells(5, 9).setValue(*Money::parse(QStringLiteral("118")));
        Office::XlRoundBorder(ws.Range(QStringLiteral("A4"), QStringLiteral("I5")));
        sheet = xl.setVisible(true);
    }
    {
        Office::Word word(folder.dir());
        word.Documents().Add(folder.templ(QStringLiteral("Бейдж.docx")));
        word.Selection().GoTo(Office::wdGoToBookmark, QStringLiteral("Family"));
        word.Selection().TypeText(QStringLiteral("Иванов"));
        word.Selection().GoTo(Office::wdGoToBookmark, QStringLiteral("FOTO"));
        QImage photo(120, 160, QImage::Format_RGB32);
        photo.fill(Qt::darkBlue);
        word.Selection().Paste(photo);
        badge = word.setVisible(true);
    }
    const QJsonObject book = readBack(sheet);
    EXPECT_EQ(cellOf(book, QStringLiteral("A2")).value(QLatin1String("v")).toString(),
              QStringLiteral("Детализация по клиенту \"Вега\""));
    EXPECT_TRUE(cellOf(book, QStringLiteral("B4")).value(QLatin1String("bold")).toBool());
    EXPECT_EQ(cellOf(book, QStringLiteral("I5")).value(QLatin1String("v")).toString(), QStringLiteral("118"));
    EXPECT_EQ(cellOf(book, QStringLiteral("I5")).value(QLatin1String("border")).toObject().value(QLatin1String("r")).toString(),
              QStringLiteral("medium"));
    const QJsonObject doc = readBack(badge);
    EXPECT_EQ(doc.value(QLatin1String("bookmarks")).toObject().value(QLatin1String("Family")).toString(),
              QStringLiteral("Иванов"));
    EXPECT_EQ(doc.value(QLatin1String("pictures")).toInt(), 1);

    // LibreOffice reads both files back.
    const QString pdfs = work.filePath(QStringLiteral("pdf"));
    QDir().mkpath(pdfs);
    EXPECT_FALSE(convert(sheet, QStringLiteral("pdf"), pdfs, profile).isEmpty());
    EXPECT_FALSE(convert(badge, QStringLiteral("pdf"), pdfs, profile).isEmpty());
}
