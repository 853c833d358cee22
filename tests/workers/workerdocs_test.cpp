// The worker's photo and the document scans of the card.
#include "workerspage_support.h"

#include "widgethelpers.h"
#include "workercard.h"
#include "workerdocspanel.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Fixture over the workers page that reads both what the documents panel shows (slot ids, frame
// colours, images) and what the database holds, so each test can compare the two after a click.
class WorkerPicturesTest : public WorkersPageFixture
{
protected:
    WorkerDocsPanel *docs() const { return page->Docs; }
    // A slot without a scan reports 0, as the empty-worker expectations show.
    qint64 slot(int i) const { return docs()->slotId(i); }
    QList<qint64> slotIds() const
    {
        QList<qint64> ids;
        // Slot ids in slot order, one per slot, compared below with five-element literals.
        for (int i = 0; i < WorkerDocsPanel::SlotCount; ++i) { ids << slot(i); }
        return ids;
    }
    QList<qint64> scansInDb(qint64 worker)
    {
        QList<qint64> ids;
        // Counts the worker's rows first, then reads one ID per query with a rows n to n clause
        // over the ID order. Positions run from 1, so for three scans the queries ask for rows 1,
        // 2 and 3, and the list comes out ascending.
        const int n = db.scalar(QStringLiteral("select count(*) from DOCUMENTS where WORKER_ID = %1").arg(worker)).toInt();
        for (int i = 0; i < n; ++i) {
            ids << db.scalar(QStringLiteral("select ID from DOCUMENTS where WORKER_ID = %1 order by ID rows %2 to %2")
                                 .arg(worker)
                                 .arg(i + 1))
                       .toLongLong();
        }
        return ids;
    }
    QByteArray photoInDb(qint64 worker)
    {
        // The checks treat an empty result as no stored photo.
        return db.scalar(QStringLiteral("select FOTO from WORKERS where ID = %1").arg(worker)).toByteArray();
    }
    // The slot is clicked first so that the add button acts on it. The file is queued before the
    // click because the button asks for the file during the click itself.
    void addScan(int slotIndex, const QString &file)
    {
        docs()->WorkerDoc_img1Click(slotIndex);
        Msg::queueFile(file);
        docs()->WorkerAddDoc_btnClick();
    }
    // The selected slot's frame is painted with the window colour (0, 128, 192), as the slot tests
    // expect.
    QColor frameColor(int i) const { return docs()->WorkerDoc_pnl[i]->palette().color(QPalette::Window); }
    static QByteArray fileBytes(const QString &path) { return TestFiles::read(path); }
};

// In browse state the chosen photo is written to the database at once, and the page stays out of
// edit mode.
TEST_F(WorkerPicturesTest, PhotoChosenWhileViewingIsSavedAtOnce)
{
    const qint64 id = addWorker(QStringLiteral("Антонов Антон"));
    openPage();
    // Without a photo the card shows the picture of the gender.
    EXPECT_TRUE(page->Card->WorkerFoto_img->hasImage());
    EXPECT_EQ(page->Card->WorkerFoto_img->image().toImage(), StockPicture(0).toImage());

    // The stored bytes must equal the file's bytes exactly, and the shown image takes the file's
    // 60 × 80 size.
    const QString file = jpeg(QStringLiteral("face.jpg"), 60, 80, Qt::blue);
    Msg::queueFile(file);
    page->WorkerFotoAdd_btnClick();
    EXPECT_EQ(ds()->state(), Dataset::Browse);
    EXPECT_EQ(photoInDb(id), fileBytes(file));
    EXPECT_EQ(page->Card->WorkerFoto_img->image().size(), QSize(60, 80));
    EXPECT_EQ(page->WorkerEdit_btn->text(), QStringLiteral("Редактировать"));
}

// While editing, the photo is held with the pending changes. The free button discards it along
// with them, and a second click of the edit button saves it.
TEST_F(WorkerPicturesTest, PhotoChosenWhileEditingIsLostOnCancelAndKeptOnSave)
{
    const qint64 id = addWorker(QStringLiteral("Борисова Анна"), 1002);
    openPage();
    EXPECT_EQ(page->Card->WorkerFoto_img->image().toImage(), StockPicture(1).toImage());
    const QString file = jpeg(QStringLiteral("face.jpg"), 40, 50, Qt::red);

    page->WorkerEdit_btnClick();
    Msg::queueFile(file);
    page->WorkerFotoAdd_btnClick();
    EXPECT_EQ(ds()->state(), Dataset::Edit);
    EXPECT_EQ(page->Card->WorkerFoto_img->image().size(), QSize(40, 50));
    EXPECT_TRUE(photoInDb(id).isEmpty());
    // Cancelling leaves the database empty and brings back the stock picture with index 1 that was
    // shown before editing.
    page->WorkerFree_btnClick();
    EXPECT_TRUE(photoInDb(id).isEmpty());
    EXPECT_EQ(page->Card->WorkerFoto_img->image().toImage(), StockPicture(1).toImage());

    page->WorkerEdit_btnClick();
    Msg::queueFile(file);
    page->WorkerFotoAdd_btnClick();
    // The second click of the edit button posts the edit, and that is when the photo reaches the
    // database.
    page->WorkerEdit_btnClick();
    EXPECT_EQ(photoInDb(id), fileBytes(file));
}

TEST_F(WorkerPicturesTest, BadPhotoFiles)
{
    const qint64 id = addWorker(QStringLiteral("Антонов Антон"));
    openPage();

    // Cancelled dialog and unreadable file: nothing changes.
    Msg::queueFile(QString());
    // An empty file name is what a cancelled dialog yields; no message and no change follow.
    page->WorkerFotoAdd_btnClick();
    Msg::queueFile(files.filePath(QStringLiteral("missing.jpg")));
    page->WorkerFotoAdd_btnClick();
    EXPECT_TRUE(Boxes::shown(QStringLiteral("missing.jpg")));
    EXPECT_TRUE(photoInDb(id).isEmpty());
    EXPECT_EQ(ds()->state(), Dataset::Browse);

    // Not a JPEG picture (text, random bytes, nothing): refused with a
    // message naming the file; the photo, stored or being edited, stays.
    const QString photo = jpeg(QStringLiteral("face.jpg"), 30, 40, Qt::blue);
    Msg::queueFile(photo);
    page->WorkerFotoAdd_btnClick();
    ASSERT_EQ(photoInDb(id), fileBytes(photo));
    QByteArray noise(4096, '\0');
    // Deterministic noise: each byte is (i * 7919 + 13) mod 251. So i = 0 gives 13 and i = 1 gives
    // 7932 mod 251 = 151, the same on every run.
    for (int i = 0; i < noise.size(); ++i) { noise[i] = char((i * 7919 + 13) % 251); }
    // Sizes 13, 4096 and 0 give the files note13.jpg, note4096.jpg and note0.jpg; the empty one is
    // reused for the scan check at the end.
    for (const QByteArray &bytes : {QByteArray("not a picture"), noise, QByteArray()}) {
        const QString file = files.filePath(QStringLiteral("note%1.jpg").arg(bytes.size()));
        ASSERT_FALSE(TestFiles::write(file, bytes).isEmpty());
        // Each file is tried in browse state and inside an edit, which the second edit click then
        // saves. In both, the stored and shown photo must remain the good 30 × 40 picture.
        for (const bool editing : {false, true}) {
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 bytes, editing %2").arg(bytes.size()).arg(editing)));
            if (editing) { page->WorkerEdit_btnClick(); }
            // The log is cleared so that a failure prints only this attempt's messages.
            Msg::clearLog();
            Msg::queueFile(file);
            page->WorkerFotoAdd_btnClick();
            EXPECT_TRUE(Boxes::shown(
                QStringLiteral("Ошибка чтения файла|Файл \"%1\" не является картинкой в формате JPEG. Выберите другой файл.")
                    .arg(file)))
                << qPrintable(Msg::log().join(QLatin1Char('\n')));
            EXPECT_EQ(page->Card->WorkerFoto_img->image().size(), QSize(30, 40));
            if (editing) { page->WorkerEdit_btnClick(); }
            EXPECT_EQ(ds()->state(), Dataset::Browse);
            EXPECT_EQ(photoInDb(id), fileBytes(photo));
        }
    }

    // The same for a scan.
    Msg::clearLog();
    addScan(0, files.filePath(QStringLiteral("note0.jpg")));
    EXPECT_TRUE(Boxes::shown(QStringLiteral("не является картинкой в формате JPEG")));
    EXPECT_TRUE(scansInDb(id).isEmpty());
}

// Opening the photo writes it to the worker photo temporary path and asks for that file to be
// opened; the request is logged with an open| prefix.
TEST_F(WorkerPicturesTest, OpeningThePhotoWritesTheTemporaryFile)
{
    addWorker(QStringLiteral("Антонов Антон"));
    openPage();
    const QString temp = DM->tempFilePath(TDM::WorkerFotoFile);

    // The default picture opens nothing.
    page->WorkerFoto_imgDblClick();
    // The stock picture shown without a photo has nothing to open.
    EXPECT_FALSE(Boxes::shown(QStringLiteral("open|")));

    const QString file = jpeg(QStringLiteral("face.jpg"), 30, 30, Qt::green);
    Msg::queueFile(file);
    page->WorkerFotoAdd_btnClick();
    Msg::clearLog();
    // Without the Temps folder: an error and nothing opened.
    page->WorkerFoto_imgDblClick();
    EXPECT_FALSE(Boxes::shown(QStringLiteral("open|")));
    EXPECT_FALSE(Msg::log().isEmpty());

    // Creates the temporary folder under the program folder. After that, the same double click
    // writes the bytes and opens the file.
    ASSERT_TRUE(QDir(DM->PRGDIR).mkdir(QString::fromLatin1(TDM::TempsDir)));
    page->WorkerFoto_imgDblClick();
    EXPECT_TRUE(Boxes::shown(QStringLiteral("open|") + temp));
    EXPECT_EQ(fileBytes(temp), fileBytes(file));
}

// For a worker without scans, slot 0 is selected with its frame highlighted and the add button
// offers to add. The large view shows stock picture 2 with tag 0.
TEST_F(WorkerPicturesTest, WorkerWithoutScansShowsFiveEmptySlots)
{
    addWorker(QStringLiteral("Антонов Антон"));
    openPage();
    EXPECT_EQ(slotIds(), (QList<qint64>{0, 0, 0, 0, 0}));
    EXPECT_EQ(docs()->selectedSlot(), 0);
    EXPECT_EQ(docs()->WorkerDocName_lbl->text(), QStringLiteral("WorkerDoc_img1"));
    EXPECT_EQ(frameColor(0), QColor(0, 128, 192));
    EXPECT_NE(frameColor(1), QColor(0, 128, 192));
    EXPECT_EQ(docs()->WorkerAddDoc_btn->text(), QStringLiteral("Добавить документ"));
    EXPECT_EQ(docs()->WorkerCurDoc_Img->tag, 0);
    EXPECT_EQ(docs()->WorkerCurDoc_Img->image().toImage(), StockPicture(2).toImage());

    // Delete and open do nothing on an empty slot.
    docs()->RzBitBtn13Click();
    // Neither action logs anything, so no confirmation or open is attempted.
    docs()->WorkerCurDoc_ImgDblClick();
    EXPECT_TRUE(Msg::log().isEmpty());
}

// A new scan fills the first empty slot rather than the selected one, and the filled slots follow
// ascending ID order.
TEST_F(WorkerPicturesTest, AddedScansAreShownInIdOrderAndTheSelectedSlotStays)
{
    const qint64 w = addWorker(QStringLiteral("Антонов Антон"));
    openPage();
    const QString first = jpeg(QStringLiteral("a.jpg"), 100, 140, Qt::red);
    const QString second = jpeg(QStringLiteral("b.jpg"), 140, 100, Qt::yellow);

    addScan(0, first);
    QList<qint64> ids = scansInDb(w);
    ASSERT_EQ(ids.size(), 1);
    EXPECT_EQ(slotIds(), (QList<qint64>{ids[0], 0, 0, 0, 0}));
    EXPECT_EQ(docs()->WorkerCurDoc_Img->tag, ids[0]);
    EXPECT_EQ(docs()->WorkerAddDoc_btn->text(), QStringLiteral("Заменить документ"));
    // The document row records the current user as its last updater.
    EXPECT_EQ(db.scalar(QStringLiteral("select UPDATEUSER_ID from DOCUMENTS")).toInt(), DM->CurrentUser.ID);

    // Added while slot 4 is selected: it lands in slot 2, slot 4 stays selected and empty.
    addScan(3, second);
    // Slot index 3 was selected for the add, but the scan went to index 1. So the selected slot
    // still shows no scan, and the button is back to adding.
    ids = scansInDb(w);
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(slotIds(), (QList<qint64>{ids[0], ids[1], 0, 0, 0}));
    EXPECT_EQ(docs()->selectedSlot(), 3);
    EXPECT_EQ(frameColor(3), QColor(0, 128, 192));
    EXPECT_NE(frameColor(1), QColor(0, 128, 192));
    EXPECT_EQ(docs()->WorkerCurDoc_Img->tag, 0);
    EXPECT_EQ(docs()->WorkerAddDoc_btn->text(), QStringLiteral("Добавить документ"));
    EXPECT_EQ(docs()->WorkerDoc_img[1]->image().size(), QSize(140, 100));

    // The scans survive a re-read of the register (save of the worker).
    page->WorkerEdit_btnClick();
    // The first click enters edit mode and the second saves, which re-reads the register; the slot
    // ids must come back unchanged.
    page->WorkerEdit_btnClick();
    EXPECT_EQ(slotIds(), (QList<qint64>{ids[0], ids[1], 0, 0, 0}));
}

// A cancelled dialog leaves the scan alone. A chosen file replaces the bytes in the same DOCUMENTS
// row, so the slot keeps its ID.
TEST_F(WorkerPicturesTest, ReplacingKeepsTheIdAndChangesTheImage)
{
    const qint64 w = addWorker(QStringLiteral("Антонов Антон"));
    openPage();
    addScan(0, jpeg(QStringLiteral("a.jpg"), 100, 140, Qt::red));
    const qint64 id = scansInDb(w).value(0);
    const QString other = jpeg(QStringLiteral("b.jpg"), 50, 60, Qt::cyan);

    Msg::queueFile(QString());
    docs()->WorkerAddDoc_btnClick();
    EXPECT_EQ(docs()->WorkerCurDoc_Img->image().size(), QSize(100, 140));

    Msg::queueFile(other);
    docs()->WorkerAddDoc_btnClick();
    EXPECT_EQ(scansInDb(w), QList<qint64>{id});
    EXPECT_EQ(db.scalar(QStringLiteral("select DOCUMENT from DOCUMENTS where ID = %1").arg(id)).toByteArray(), fileBytes(other));
    EXPECT_EQ(docs()->WorkerCurDoc_Img->image().size(), QSize(50, 60));
    EXPECT_EQ(docs()->WorkerDoc_img[0]->image().size(), QSize(50, 60));
    EXPECT_EQ(slot(0), id);
}

TEST_F(WorkerPicturesTest, DeletingMovesTheLaterScansUp)
{
    const qint64 w = addWorker(QStringLiteral("Антонов Антон"));
    openPage();
    // Three scans of widths 20, 30 and 40 go into slots 0 to 2.
    for (int i = 0; i < 3; ++i) { addScan(i, jpeg(QStringLiteral("s%1.jpg").arg(i), 20 + i * 10, 30, Qt::gray)); }
    const QList<qint64> ids = scansInDb(w);
    ASSERT_EQ(ids.size(), 3);

    // Selects the middle slot; answering No to the confirmation keeps every row.
    docs()->WorkerDoc_img1Click(1);
    Msg::queueAnswer(Msg::No);
    docs()->RzBitBtn13Click();
    EXPECT_TRUE(Boxes::shown(QStringLiteral("Подтвердите удаление|Вы хотите удалить этот  документ?")));
    EXPECT_EQ(scansInDb(w), ids);

    Msg::queueAnswer(Msg::Yes);
    docs()->RzBitBtn13Click();
    EXPECT_EQ(scansInDb(w), (QList<qint64>{ids[0], ids[2]}));
    EXPECT_EQ(slotIds(), (QList<qint64>{ids[0], ids[2], 0, 0, 0}));
    // Slot 1 stays selected and now holds the former third scan, which is why the large view shows
    // 40 × 30.
    EXPECT_EQ(docs()->selectedSlot(), 1);
    EXPECT_EQ(docs()->WorkerCurDoc_Img->tag, ids[2]);
    EXPECT_EQ(docs()->WorkerCurDoc_Img->image().size(), QSize(40, 30));
}

TEST_F(WorkerPicturesTest, OnlyTheFirstFiveScansAreShownAndTheyFollowTheWorker)
{
    const qint64 a = addWorker(QStringLiteral("Антонов Антон"));
    const qint64 b = addWorker(QStringLiteral("Борисов Борис"));
    // Six documents are stored for worker a directly, not through the panel.
    for (int i = 0; i < 6; ++i) { agency.document(a); }
    openPage();
    const QList<qint64> ids = scansInDb(a);
    // Only the first five by ID reach the slots; the sixth exists only in the database.
    EXPECT_EQ(slotIds(), ids.mid(0, 5));
    // Slot 6 does not exist: every slot holds a scan, so the button only replaces.
    EXPECT_EQ(docs()->WorkerAddDoc_btn->text(), QStringLiteral("Заменить документ"));

    // Moving the dataset to worker b re-reads the slots, which come back empty, and the documents
    // tab stays enabled.
    ds()->locate(QStringLiteral("ID"), b);
    EXPECT_EQ(slotIds(), (QList<qint64>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(page->WorkerPages->isTabEnabled(1));
}

TEST_F(WorkerPicturesTest, OpeningAScanWritesItsTemporaryFile)
{
    addWorker(QStringLiteral("Антонов Антон"));
    openPage();
    ASSERT_TRUE(QDir(DM->PRGDIR).mkdir(QString::fromLatin1(TDM::TempsDir)));
    const QString file = jpeg(QStringLiteral("a.jpg"), 100, 140, Qt::red);
    addScan(0, file);
    Msg::clearLog();
    docs()->WorkerCurDoc_ImgDblClick();
    // The scan uses the WorkerDocFile temporary path constant, not the photo's constant.
    const QString temp = DM->tempFilePath(TDM::WorkerDocFile);
    EXPECT_TRUE(Boxes::shown(QStringLiteral("open|") + temp));
    EXPECT_EQ(fileBytes(temp), fileBytes(file));
}

}   // namespace
