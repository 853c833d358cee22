// Pictures of the workers tab for a person to look at: run with
// BRANTEL_SHOTS_DIR=<folder> (skipped otherwise).
#include "workerspage_support.h"

#include "shots.h"
#include "workerdocspanel.h"
#include "workerselect_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// Paints on a white image of the given size through the caller's drawing function, with
// antialiasing on, then encodes the image as JPEG and writes it to path, handing back the result
// of TestFiles::write.
QString drawJpeg(const QString &path, QSize size, const std::function<void(QPainter &)> &draw)
{
    QImage img = TestFiles::plain(size.width(), size.height(), Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // Painting is ended before the image is encoded, so everything the callback drew is in the
    // picture that gets written.
    p.end();
    return TestFiles::write(path, TestFiles::jpeg(img));
}

// Adds nothing to the fixture; the separate name keeps these picture tests apart from the ordinary
// ones, so they can be selected or filtered by name.
class WorkersPageShots : public WorkersPageFixture
{
};

TEST_F(WorkersPageShots, CardAndDocuments)
{
    // With no folder there is nowhere to put the pictures, so the test stops before creating any
    // data.
    if (Shots::folder().isEmpty()) { GTEST_SKIP() << "BRANTEL_SHOTS_DIR not set"; }

    // The catalogue entries are made first because the pictured worker's METRO_ID and his
    // specialties below refer to their IDs.
    const qint64 metro = agency.metro("Парк культуры");
    const qint64 loader = agency.spec("Грузчик");
    const qint64 waiter = agency.spec("Официант");
    // Extra workers fill the list around the pictured one, so the list in the picture has more
    // than a single row.
    addWorker(QStringLiteral("Абрамова Анна Сергеевна"), 1002);
    // Every card field is filled, through the named columns in .more, so that no part of the card
    // shows up empty in the pictures.
    const qint64 id = agency.worker("Иванов Иван Иванович", {.gender = 1001,
                                                             .birth = QDate(1990, 4, 12),
                                                             .more = {{"PASSPORT_SER", "4510"},
                                                                      {"PASSPORT_NUM", "123456"},
                                                                      {"PASSPDATE", QDate(2010, 5, 20)},
                                                                      {"PASSP_ORG_COD", "770-001"},
                                                                      {"PASSP_ORGAN", "ОВД района Хамовники г. Москвы"},
                                                                      {"BIRTH_PLACE", "г. Тула"},
                                                                      {"PROPISKA", "г. Москва, ул. Льва Толстого, д. 5, кв. 12"},
                                                                      {"FACT_ADRES", "г. Москва, Комсомольский пр-т, д. 20"},
                                                                      {"EMPLOYEDDATE", QDate(2024, 2, 1)},
                                                                      {"WSTATUS_ID", 4001},
                                                                      {"PHONE1", "+7 916 123-45-67"},
                                                                      {"EMAIL1", "ivanov@example.ru"},
                                                                      {"EDUC_CENTR", "Колледж сервиса"},
                                                                      {"HAVELKM", 1},
                                                                      {"LKMDATE", QDate(2027, 1, 31)},
                                                                      {"WROST", 182},
                                                                      {"WSIZE", 52},
                                                                      {"BANKNAME", "Сбербанк"},
                                                                      {"METRO_ID", metro},
                                                                      {"COMMS", "Надёжный, работает в выходные."}}});
    addWorker(QStringLiteral("Ёлкин Пётр Ильич"));
    addWorker(QStringLiteral("Жуков Олег Павлович"));
    // Each of the two specialties carries a note, so the card's specialties list shows rows with
    // text under them.
    agency.workerSpec(id, loader, 0, "Опыт 2 года");
    agency.workerSpec(id, waiter, 0, "Опыт 2 года");
    // A 300×400 upright picture: a face-like ellipse over a rounded shoulder shape on a pale
    // background.
    const QString photo = drawJpeg(files.filePath(QStringLiteral("photo.jpg")), QSize(300, 400), [](QPainter &p) {
        p.fillRect(QRect(0, 0, 300, 400), QColor(200, 220, 240));
        p.setBrush(QColor(230, 190, 160));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(90, 70, 120, 150));
        p.setBrush(QColor(40, 60, 110));
        p.drawRoundedRect(QRect(40, 240, 220, 200), 60, 60);
    });

    // The catalogues are read again after the entries above were added, and before the page is
    // opened over them.
    DM->RefreshCatalogs();
    openPage();
    // The pictured worker has to be current before the photo button is used, because the photo is
    // added to whichever worker is current.
    ds()->locate(QStringLiteral("ID"), id);
    // The file is queued before the click that asks for it; the documents loop below uses the same
    // order.
    Msg::queueFile(photo);
    page->WorkerFotoAdd_btnClick();
    // Larger than the fixture's 1100×700, so more of the card fits into one picture.
    page->resize(1200, 900);
    // Lets the resize, the layout and the painting finish before the window is captured.
    QApplication::processEvents();
    EXPECT_TRUE(Shots::take(page.get(), QStringLiteral("shot_worker_card")));
    // Scrolling to the bar's maximum brings the lower part of the card into the second picture.
    page->Worker_ScrB->verticalScrollBar()->setValue(page->Worker_ScrB->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_TRUE(Shots::take(page.get(), QStringLiteral("shot_worker_card_bottom")));

    // Three scans are drawn, each with a frame, a numbered title and ruled lines, and each is
    // added as a document of the pictured worker.
    for (int i = 0; i < 3; ++i) {
        const QString scan = drawJpeg(files.filePath(QStringLiteral("scan%1.jpg").arg(i)), QSize(600, 800), [i](QPainter &p) {
            p.setPen(QPen(Qt::darkGray, 3));
            p.drawRect(QRect(20, 20, 560, 760));
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), 28));
            p.drawText(QRect(40, 40, 520, 80), Qt::AlignCenter, QStringLiteral("Документ %1").arg(i + 1));
            p.setPen(QPen(Qt::gray, 2));
            // Line lengths cycle every three lines: at y = 160 the line ends at 540 − 40 = 500, at
            // y = 200 at 460, and at y = 240 at 540, because 240 % 120 is 0.
            for (int y = 160; y < 740; y += 40) { p.drawLine(60, y, 540 - (y % 120), y); }
        });
        // A different thumbnail is made current before each add, and the scan's file is queued
        // before the add button asks for it.
        page->Docs->WorkerDoc_img1Click(i);
        Msg::queueFile(scan);
        page->Docs->WorkerAddDoc_btnClick();
    }
    // The documents page is shown with the second thumbnail chosen, so the picture shows it
    // chosen.
    page->WorkerPages->setCurrentWidget(page->WorkerDocs_tab);
    page->Docs->WorkerDoc_img1Click(1);
    QApplication::processEvents();
    EXPECT_TRUE(Shots::take(page.get(), QStringLiteral("shot_worker_docs")));

    // The comment is dated three days back, so it falls within the recent past when the selection
    // dialog opens on this worker.
    agency.comment(id, QDate::currentDate().addDays(-3), "Просил ночные смены");
    // The dialog is set up with its owner name and opened on the pictured worker before it is
    // shown and captured.
    TWorkerSelect_Frm dlg;
    dlg.OwnerForm = QStringLiteral("Plan");
    dlg.openList(id);
    dlg.show();
    QApplication::processEvents();
    EXPECT_TRUE(Shots::take(&dlg, QStringLiteral("shot_worker_select")));
}

}   // namespace
