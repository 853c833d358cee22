// The contract, the badge and the client card, started from their buttons
// and read back by python-docx.
#include "client_card.h"
#include "client_form.h"
#include "dbeditors.h"
#include "dbtest.h"
#include "documents.h"
#include "officefolder.h"
#include "testfiles.h"
#include "widgethelpers.h"
#include "workercard.h"
#include "workerspage.h"

#include <QApplication>
#include <QDate>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString bookmark(const QJsonObject &doc, const char *name)
{
    return doc.value(QLatin1String("bookmarks")).toObject().value(QLatin1String(name)).toString();
}

class DocumentsTest : public DbTest
{
protected:
    void SetUp() override
    {
        db.signInAs(QStringLiteral("boss"), 1);
        DM->RefreshCatalogs();
        folder = std::make_unique<OfficeFolder>(DM->PRGDIR);
    }

    // The workers tab showing the worker.
    void showWorker(qint64 id)
    {
        if (!page) {
            page = std::make_unique<WorkersPage>();
            page->resize(1100, 700);
            page->show();
            page->WorkersTabShow();
        }
        ASSERT_TRUE(DM->WorkersList_Q->locate(QStringLiteral("ID"), id));
        QApplication::processEvents();
        ASSERT_EQ(page->WorkerChanger->id(), id);
    }

    // Clicks the button; the one new file it produced.
    QString produced(QPushButton *button)
    {
        const qsizetype before = folder->opened.size();
        button->click();
        QApplication::processEvents();
        EXPECT_EQ(folder->opened.size(), before + 1) << "one document made and opened";
        return folder->opened.value(before);
    }

    std::unique_ptr<OfficeFolder> folder;
    std::unique_ptr<WorkersPage> page;
};

}   // namespace

// The contract with the texts of the card: a worker without an employment
// date gets the blank date line of this year; empty passport fields keep the
// template's lines; filled ones are typed, the date followed by " г.".
TEST_F(DocumentsTest, ContractTakesTheCardAsShown)
{
    const qint64 bare = agency.worker(QStringLiteral("Сидоров Сидор Сидорович"),
                                      {.more = {{"PASSPORT_SER", "4501"}, {"PASSPORT_NUM", "123456"}}});
    const qint64 full = agency.worker(QStringLiteral("Орлова Ольга Олеговна"), {.more = {{"PASSPORT_SER", "4602"},
                                                                                         {"PASSPORT_NUM", "654321"},
                                                                                         {"PASSPDATE", QDate(2015, 7, 9)},
                                                                                         {"PASSP_ORGAN", "ОУФМС по г. Москве"},
                                                                                         {"EMPLOYEDDATE", QDate(2026, 3, 1)}}});
    showWorker(bare);
    const QJsonObject doc = readBack(produced(page->WorkerDogPrint_btn));
    EXPECT_EQ(bookmark(doc, "UchNum"), page->Card->UchNum->text());
    EXPECT_FALSE(page->Card->UchNum->text().isEmpty());
    for (const char *b : {"FIO", "FIO2", "FIO3"}) { EXPECT_EQ(bookmark(doc, b), QStringLiteral("Сидоров Сидор Сидорович")) << b; }
    EXPECT_EQ(bookmark(doc, "Empl_Date"), QStringLiteral("\"____\" ____________ %1 г.").arg(QDate::currentDate().year()));
    EXPECT_EQ(bookmark(doc, "Pasp_ser"), QStringLiteral("4501"));
    EXPECT_EQ(bookmark(doc, "Pasp_Num"), QStringLiteral("123456"));
    EXPECT_EQ(bookmark(doc, "Pasp_date"), QStringLiteral("«___» ____________ _____ г.")) << "the template's line stays";
    EXPECT_TRUE(bookmark(doc, "Pasp_Org").startsWith(QStringLiteral("_____")));

    // An edit not yet saved is printed as shown.
    showWorker(full);
    page->Card->WorkerPasspNum_Edt->setText(QStringLiteral("777777"));
    const QJsonObject doc2 = readBack(produced(page->WorkerDogPrint_btn));
    EXPECT_EQ(bookmark(doc2, "Empl_Date"), QStringLiteral("01.03.2026 г."));
    EXPECT_EQ(bookmark(doc2, "Pasp_date"), QStringLiteral("09.07.2015 г."));
    EXPECT_EQ(bookmark(doc2, "Pasp_Org"), QStringLiteral("ОУФМС по г. Москве"));
    EXPECT_EQ(bookmark(doc2, "Pasp_Num"), QStringLiteral("777777"));
}

// The badge splits the full name at blanks; the photo box's picture (the
// man's placeholder for a worker without a photo) is pasted.
TEST_F(DocumentsTest, BadgeNamesOfOneTwoAndThreeWords)
{
    struct Case
    {
        const char *fio, *family, *name, *otch;
    };
    const Case cases[] = {
        {"Иванов Иван Иванович", "Иванов", "Иван", "Иванович"},
        {"Иванов Иван", "Иванов", "", "Иван"},
        {"Иванов", "", "", "Иванов"},
        {"Иванов  Иван Иванович", "Иванов", "", "Иван Иванович"},
        {"Оглы Мамед Али Оглы", "Оглы", "Мамед", "Али Оглы"},
    };
    for (const Case &c : cases) {
        const Documents::BadgeName n = Documents::splitBadgeName(QString::fromUtf8(c.fio));
        EXPECT_EQ(n.family, QString::fromUtf8(c.family)) << c.fio;
        EXPECT_EQ(n.name, QString::fromUtf8(c.name)) << c.fio;
        EXPECT_EQ(n.otch, QString::fromUtf8(c.otch)) << c.fio;
    }
    QList<qint64> ids;
    for (const Case &c : {cases[0], cases[1], cases[2]}) { ids << agency.worker(QString::fromUtf8(c.fio), {.gender = 1001}); }
    for (int i = 0; i < 3; ++i) {
        const Case &c = cases[i];
        showWorker(ids[i]);
        ASSERT_TRUE(page->Card->WorkerFoto_img->hasImage()) << "the placeholder";
        const QJsonObject doc = readBack(produced(page->WorkerBage_btn));
        EXPECT_EQ(bookmark(doc, "Family"), QString::fromUtf8(c.family)) << c.fio;
        EXPECT_EQ(bookmark(doc, "Name"), QString::fromUtf8(c.name)) << c.fio;
        EXPECT_EQ(bookmark(doc, "Otch"), QString::fromUtf8(c.otch)) << c.fio;
        EXPECT_EQ(bookmark(doc, "UchNum"), page->Card->UchNum->text());
        EXPECT_EQ(doc.value(QLatin1String("pictures")).toInt(), 1);
    }
}

// The client card with and without a map; a missing bookmark in a template a
// user changed is reported and leaves no file.
TEST_F(DocumentsTest, ClientCardAndAMissingBookmark)
{
    const qint64 vega = agency.client(QStringLiteral("ООО «Вега»"));
    db.exec(
        QStringLiteral("update CLIETNS set ADRESFACT = 'Москва, ул. Ленина, 5', COMM = 'Вход со двора' where ID = %1").arg(vega));
    TClient_Frm dlg;
    dlg.show();
    ASSERT_TRUE(DM->ClientsList_Q->locate(QStringLiteral("ID"), vega));
    QApplication::processEvents();
    dlg.Card->Comm_memo->setPlainText(QStringLiteral("Вход со двора\nзвонить заранее"));
    const QJsonObject doc = readBack(produced(dlg.RzBitBtn5));
    EXPECT_EQ(bookmark(doc, "Client"), QStringLiteral("ООО «Вега»"));
    EXPECT_EQ(bookmark(doc, "Adres"), QStringLiteral("Москва, ул. Ленина, 5"));
    EXPECT_EQ(bookmark(doc, "Comms"), QStringLiteral("Вход со двора\nзвонить заранее"));
    EXPECT_EQ(bookmark(doc, "Map"), QStringLiteral("Нет карты"));
    EXPECT_EQ(doc.value(QLatin1String("pictures")).toInt(), 0);

    dlg.Map->ClientMap_Img->setImage(QPixmap::fromImage(TestFiles::plain(480, 320, Qt::darkGreen)));
    const QJsonObject withMap = readBack(produced(dlg.RzBitBtn5));
    EXPECT_EQ(bookmark(withMap, "Map"), QString());
    EXPECT_EQ(withMap.value(QLatin1String("pictures")).toInt(), 1);

    // The user removed the bookmark "Map" from the template.
    runPython({QStringLiteral("-c"),
               QStringLiteral("import sys, docx\nfrom docx.oxml.ns import qn\nd = docx.Document(sys.argv[1])\n"
                              "for b in d.element.body.iter(qn('w:bookmarkStart')):\n"
                              "    if b.get(qn('w:name')) == 'Map':\n        b.set(qn('w:name'), 'Karta')\n"
                              "d.save(sys.argv[1])\n"),
               folder->templ(QStringLiteral("Карточка_клиента.docx"))});
    const QStringList before = folder->temps();
    Boxes::reset();
    dlg.RzBitBtn5->click();
    QApplication::processEvents();
    EXPECT_TRUE(Boxes::shown(QStringLiteral("|Закладка \"Map\" не найдена в документе по шаблону \"Карточка_клиента.docx\".")))
        << Boxes::all().toStdString();
    EXPECT_EQ(folder->temps(), before) << "no file is left";
}
