// The word-processor layer: what it writes is read back by python-docx.
#include "officefolder.h"
#include "wordprocessor.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Office;

namespace {

// Reads the text of one bookmark from the JSON the reader returns. A missing "bookmarks" object or
// a missing name gives an empty QString, because Qt turns an undefined QJsonValue into an empty
// string.
QString bookmarkText(const QJsonObject &doc, const char *name)
{
    return doc.value(QLatin1String("bookmarks")).toObject().value(QLatin1String(name)).toString();
}

}   // namespace

// Text typed at bookmarks, replacing what a bookmark encloses; lines and
// typing twice; a picture pasted.
TEST(WordProcessor, TypesAtBookmarksAndPastesPictures)
{
    OfficeFolder folder;
    QString path;
    {
        // Each Word lives in its own block, so it is gone before the finished file is read back
        // below.
        Word word(folder.dir());
        Document &doc = word.Documents().Add(folder.templ(QStringLiteral("Трудовой_договор.docx")));
        // The extra parentheses keep the commas of the brace list from splitting the macro's
        // arguments. QStringList equality also checks the order of the names.
        EXPECT_EQ(doc.Bookmarks(), (QStringList{"UchNum", "Empl_Date", "FIO", "FIO2", "Pasp_ser", "Pasp_Num", "Pasp_date",
                                                "Pasp_Org", "FIO3", "End"}));
        word.Selection().GoTo(wdGoToBookmark, QStringLiteral("UchNum"));
        word.Selection().TypeText(QStringLiteral("000042"));
        word.Selection().GoTo(wdGoToBookmark, QStringLiteral("FIO"));
        word.Selection().TypeText(QStringLiteral("Сидоров "));
        word.Selection().TypeText(QStringLiteral("Сидор <&>"));
        // Typing here must replace the underscores the bookmark encloses, not add to them.
        word.Selection().GoTo(wdGoToBookmark, QStringLiteral("Pasp_ser"));   // encloses underscores
        word.Selection().TypeText(QStringLiteral("4501"));
        word.Selection().GoTo(wdGoToBookmark, QStringLiteral("Pasp_Org"));
        word.Selection().TypeText(QStringLiteral("ОВД района\nг. Москвы"));
        word.Selection().GoTo(wdGoToBookmark, QStringLiteral("End"));
        path = word.setVisible(true, QStringLiteral("Трудовой договор Сидоров"));
    }
    ASSERT_EQ(folder.opened, QStringList{path});
    const QJsonObject doc = readBack(path);
    EXPECT_EQ(bookmarkText(doc, "UchNum"), QStringLiteral("000042"));
    EXPECT_EQ(bookmarkText(doc, "FIO"), QStringLiteral("Сидоров Сидор <&>"));
    // Typed text takes the formatting found at its place: the name in the
    // contract's opening is bold, the passport series is not.
    const QJsonArray bold = doc.value(QLatin1String("bold")).toArray();
    EXPECT_TRUE(bold.contains(QStringLiteral("FIO")));
    EXPECT_TRUE(bold.contains(QStringLiteral("UchNum")));
    EXPECT_FALSE(bold.contains(QStringLiteral("Pasp_ser")));
    EXPECT_EQ(bookmarkText(doc, "Pasp_ser"), QStringLiteral("4501"));
    // Pasp_Num is never gone to, so its underscores must stay as they are.
    EXPECT_EQ(bookmarkText(doc, "Pasp_Num"), QStringLiteral("____________"))
        << "a bookmark not gone to keeps the template's text";
    EXPECT_EQ(bookmarkText(doc, "Pasp_Org"), QStringLiteral("ОВД района\nг. Москвы"));
    // The typed number must appear in the document's text right after the contract heading.
    EXPECT_TRUE(doc.value(QLatin1String("text")).toString().contains(QStringLiteral("ТРУДОВОЙ ДОГОВОР № 000042")));

    QString badge;
    {
        Word word(folder.dir());
        word.Documents().Add(folder.templ(QStringLiteral("Бейдж.docx")));
        word.Selection().GoTo(wdGoToBookmark, QStringLiteral("FOTO"));
        QImage photo(400, 500, QImage::Format_RGB32);
        photo.fill(QColor(30, 90, 160));
        word.Selection().Paste(photo);
        badge = word.setVisible(true);
    }
    const QJsonObject b = readBack(badge);
    EXPECT_EQ(b.value(QLatin1String("pictures")).toInt(), 1);
    ASSERT_EQ(b.value(QLatin1String("sizes")).toArray().size(), 1);
    const QJsonArray size = b.value(QLatin1String("sizes")).toArray().first().toArray();
    // Shrunk to the photo cell (3.6 cm less margins), proportions kept.
    EXPECT_LT(size[0].toInteger(), 36 * 36000);
    EXPECT_NEAR(double(size[1].toInteger()) / double(size[0].toInteger()), 1.25, 0.01);
    // Without a title, the file is named after its template, inside the Temps folder.
    EXPECT_TRUE(badge.contains(QStringLiteral("/Temps/Бейдж 2")));
}

// A bookmark a program put between paragraphs (in the body, not in a
// paragraph): the text goes into the paragraph that follows.
TEST(WordProcessor, BookmarkBetweenParagraphs)
{
    OfficeFolder folder;
    const QString templ = folder.templ(QStringLiteral("Карточка_клиента.docx"));
    // The script finds the bookmarkStart named End, then the bookmarkEnd with the same w:id inside
    // the same paragraph. It moves both in front of that paragraph, so they sit in the body, and
    // saves over the template.
    runPython(
        {QStringLiteral("-c"),
         QStringLiteral("import sys, docx\nfrom docx.oxml.ns import qn\nd = docx.Document(sys.argv[1])\n"
                        "for b in list(d.element.body.iter(qn('w:bookmarkStart'))):\n"
                        "    if b.get(qn('w:name')) == 'End':\n"
                        "        p = b.getparent()\n"
                        "        e = [x for x in p.iter(qn('w:bookmarkEnd')) if x.get(qn('w:id')) == b.get(qn('w:id'))][0]\n"
                        "        p.addprevious(b)\n        p.addprevious(e)\n"
                        "d.save(sys.argv[1])\n"),
         templ});
    QString path;
    {
        Word word(folder.dir());
        word.Documents().Add(templ);
        word.Selection().GoTo(wdGoToBookmark, QStringLiteral("End"));
        word.Selection().TypeText(QStringLiteral("Конец карточки"));
        path = word.setVisible(true);
    }
    const QJsonObject doc = readBack(path);
    // On failure, the streamed text prints the whole document text.
    EXPECT_TRUE(doc.value(QLatin1String("text")).toString().endsWith(QStringLiteral("Конец карточки")))
        << doc.value(QLatin1String("text")).toString().toStdString();
}

// A missing bookmark or template: the text the user sees, and no file.
TEST(WordProcessor, FailuresGiveTheirTextAndLeaveNoFile)
{
    OfficeFolder folder;
    Word word(folder.dir());
    // Add must throw OfficeError; ADD_FAILURE is reached only if it returns normally.
    try {
        word.Documents().Add(folder.templ(QStringLiteral("Нет.docx")));
        ADD_FAILURE() << "a missing template is refused";
    } catch (const OfficeError &e) {
        // Only the start of the message is checked.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Не удалось найти шаблон"))) << e.message().toStdString();
    }
    word.Documents().Add(folder.templ(QStringLiteral("Карточка_клиента.docx")));
    try {
        // The client card template has no bookmark "Телефон".
        word.Selection().GoTo(wdGoToBookmark, QStringLiteral("Телефон"));
        ADD_FAILURE() << "a missing bookmark is refused";
    } catch (const OfficeError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Закладка \"Телефон\" не найдена в документе по шаблону \"Карточка_клиента.docx\"."));
    }
    // Neither refused call may leave a file among the temporary files.
    EXPECT_TRUE(folder.temps().isEmpty());
    // With missingProgram set, the Word constructor itself must throw.
    folder.missingProgram = QStringLiteral("Нет программы");
    EXPECT_THROW(Word other(folder.dir()), OfficeError);
}
