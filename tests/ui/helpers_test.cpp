/*
 * Checks the widget helpers and the style table. Named grid styles must give fixed colours and
 * boldness, combo items must carry integer ids, blob fields must load into an image view,
 * temporary pictures must be written and removed, and stock pictures must be drawn. The image
 * tests read a TestDb dataset and the Msg log, which holds each box or opened file as one text
 * line, so each expectation clears that log and then compares it. Two tests change process-wide
 * state (the umask, the file-size limit and the SIGXFSZ handler) and put it back right after the
 * call under test.
 */
#include "gridstyles.h"
#include "localusers.h"
#include "messages.h"
#include "uitestdata.h"
#include "widgethelpers.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

TEST(GridStyles, NamedStylesHaveTheirColours)
{
    struct Case
    {
        QString name;
        QColor background, text;
        bool bold;
    };
    // Each row gives a style name with the background, text colour and boldness GridStyles::get
    // must return. An empty QColor means the style leaves that colour unset, and the unknown name
    // must give an all-default style.
    const Case cases[] = {
        {"Closed_Order_stl", QColor(0xFD, 0xFC, 0xCC), {}, false},
        {"GrayBody", QColor(0xE5, 0xE5, 0xE5), {}, false},
        {"GreenBody", QColor(0xAD, 0xF5, 0xBC), {}, false},
        {"yelowBody", QColor(0xFC, 0xFA, 0xB4), {}, false},
        {"CalcField", QColor(0xDB, 0xF1, 0xDA), QColor(0x40, 0x40, 0x40), true},
        {"LightRedBody", {}, QColor(0x80, 0, 0), false},
        {"RedBody", QColor(0xE2, 0x38, 0x38), {}, false},
        {"LigthYel", QColor(0xFE, 0xFE, 0xE2), {}, false},
        {"BoldText", {}, {}, true},
        {"BoldBlue", {}, QColor(0x00, 0x40, 0x80), true},
        {"NoSuchStyle", {}, {}, false},
    };
    for (const Case &c : cases) {
        const GridStyle s = GridStyles::get(c.name);
        EXPECT_EQ(s.background, c.background) << c.name.toStdString();
        EXPECT_EQ(s.text, c.text) << c.name.toStdString();
        EXPECT_EQ(s.bold, c.bold) << c.name.toStdString();
    }
    // GrayText is only checked for having some text colour, not a particular one.
    EXPECT_TRUE(GridStyles::get("GrayText").text.isValid());
}

TEST(Helpers, ComboCarriesTheIdOfEachItem)
{
    QComboBox combo;
    // An empty combo gives 0 rather than failing.
    EXPECT_EQ(GetIntFromCombo(&combo), 0);
    // Each pair is the shown text and its id; index 1 is the second pair, so the id read back is
    // 1002.
    FillCombo(&combo, {{"Мужской", 1001}, {"Женский", 1002}});
    combo.setCurrentIndex(1);
    EXPECT_EQ(GetIntFromCombo(&combo), 1002);
    EXPECT_EQ(combo.currentText(), "Женский");
}

TEST(Helpers, LoadImageFromBlobTellsNullFromData)
{
    TestDb db;
    // B is a binary blob column, so the bytes written below are stored as they are.
    db.exec("create table PICS (ID integer, B blob sub_type 0)");
    Dataset ds(db.dm().DB, db.dm().CatalogTr, "Pics_Q");
    ds.setSelectSql("select ID, B from PICS order by ID");
    ds.setInsertSql("insert into PICS (ID, B) values (:ID, :B)");
    ds.open();
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    // Row 0 holds SQL null, row 1 holds bytes that are no picture, and row 2 holds a real 40x20
    // JPEG.
    const QList<QVariant> blobs = {QVariant(), QVariant(QByteArray("not a picture")), QVariant(jpeg)};
    for (int i = 0; i < blobs.size(); ++i) {
        ds.append();
        ds.setValue("ID", qlonglong(i));
        ds.setValue("B", blobs.at(i));
        ds.post();
    }
    // Committing closes the dataset, so it is opened again to read the stored rows.
    db.dm().CatalogTr->commit();
    ds.open();
    ImageView view;
    view.resize(100, 100);
    struct Case
    {
        bool result, image;
    };
    // For each row: what LoadImageFromBlob returns and whether the view then holds an image. A
    // null blob returns false and clears the view, unreadable bytes return true yet leave no
    // image, and only the JPEG shows.
    const Case cases[] = {{false, false}, {true, false}, {true, true}};
    for (int i = 0; i < 3; ++i) {
        // The stock picture is set first each time, so an empty view proves the call itself
        // removed it.
        view.setImage(StockPicture(0));
        ds.setCurrentRow(i);
        EXPECT_EQ(LoadImageFromBlob(&ds, &view, "B"), cases[i].result) << i;
        EXPECT_EQ(view.hasImage(), cases[i].image) << i;
    }
    // After the last (JPEG) row the view holds the picture at its own 40x20, not scaled to the
    // 100x100 widget.
    EXPECT_EQ(view.image().size(), QSize(40, 20));
}

TEST(Helpers, OpenTempImageNeedsTheTempsFolder)
{
    TestDb db;
    // The temps folder is removed after the path is built, so the write must fail because the
    // folder is missing.
    const QString path = db.dm().tempFilePath(TDM::WorkerFotoFile);
    QDir(db.dir()).rmdir(TDM::TempsDir);
    Msg::clearLog();
    EXPECT_FALSE(OpenTempImage(path, "abc"));
    ASSERT_EQ(Msg::log().size(), 1);
    // The single message names the missing folder.
    EXPECT_TRUE(Msg::log().at(0).contains(TDM::TempsDir));
    ASSERT_TRUE(QDir(db.dir()).mkdir(TDM::TempsDir));
    Msg::clearLog();
    EXPECT_TRUE(OpenTempImage(path, "abc"));
    // Opening the file is logged as "open|" plus its absolute path.
    EXPECT_EQ(Msg::log(), QStringList{"open|" + QFileInfo(path).absoluteFilePath()});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "abc");
}

namespace {

// Reads a whole file. A file that cannot be opened gives an empty array, which then fails the
// comparison.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A gtest fatal assertion returns only from this void function, so the test goes on and fails at
// its later checks.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}   // namespace

// The picture opened full size is the user's own file, put in place of
// whatever had its name, and removed when the program ends.
TEST(Helpers, OpenTempImageWritesAPrivateFileInPlaceOfWhateverHasItsName)
{
    QTemporaryDir program;
    const QString temps = program.filePath(TDM::TempsDir);
    ASSERT_TRUE(QDir().mkpath(temps));
    const QString path = temps + QStringLiteral("/") + TDM::WorkerFotoFile;
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("notes.txt"));
    writeFile(victim, "the user's notes");
    // The picture's name is made a symlink to a file in another directory before the call.
    ASSERT_TRUE(QFile::link(victim, path));

    // With umask 022 a new file would be readable by others, so the 0600 expected below is not
    // just what the umask allows. The previous umask is put back before any assertion.
    const mode_t umaskBefore = ::umask(022);
    const bool opened = OpenTempImage(path, "picture");
    ::umask(umaskBefore);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(contents(path), QByteArray("picture"));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(contents(victim), QByteArray("the user's notes")) << "the link was not followed";
    // Only the picture is in the folder, hidden entries included, so no staging or leftover file
    // remains.
    EXPECT_EQ(QDir(temps).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{TDM::WorkerFotoFile});

    // RemoveTempImages deletes the file this run wrote.
    RemoveTempImages();
    EXPECT_FALSE(QFileInfo::exists(path));

    // A file another copy of the program put there since is not ours to remove.
    EXPECT_TRUE(OpenTempImage(path, "picture"));
    // The file is replaced by a new one with the same name; RemoveTempImages must tell it from its
    // own and leave it.
    ASSERT_TRUE(QFile::remove(path));
    writeFile(path, "another copy's picture");
    RemoveTempImages();
    EXPECT_EQ(contents(path), QByteArray("another copy's picture"));
}

// A full disk: the write of a small picture fails only when its buffer is
// written. The file size limit makes every write fail in the same way.
TEST(Helpers, OpenTempImageOnAFullDiskSaysSoAndLeavesNoFile)
{
    QTemporaryDir program;
    const QString temps = program.filePath(TDM::TempsDir);
    ASSERT_TRUE(QDir().mkpath(temps));
    const QString path = temps + QStringLiteral("/") + TDM::WorkerFotoFile;
    Msg::clearLog();

    // The soft file-size limit becomes 0 while the hard limit is kept, so setrlimit needs no
    // privilege. SIGXFSZ is ignored, so a write past the limit fails with an error instead of
    // ending the process.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const rlimit none{0, before.rlim_max};
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    // Only this call runs under the limit. The limit and the signal handler are put back right
    // after it, before any ASSERT could return and leave them in place.
    const bool opened = OpenTempImage(path, "a small picture");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(opened);
    ASSERT_EQ(Msg::log().size(), 1) << qPrintable(Msg::log().join(QLatin1Char('\n')));
    // The message starts with the failed write and the path; the system's reason follows.
    EXPECT_TRUE(Msg::log().at(0).contains(QStringLiteral("Не удалось записать файл %1: ").arg(path)))
        << qPrintable(Msg::log().at(0));
    // A failed write must also remove the file it created, so the folder ends up empty.
    EXPECT_TRUE(QDir(temps).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty()) << "no empty or partial file is left";
}

TEST(Helpers, StockPicturesAreDrawn)
{
    // Indexes 0, 1 and 2 give drawn 256x256 pictures; 3 is out of range and gives a null pixmap.
    const QImage male = StockPicture(0).toImage(), female = StockPicture(1).toImage(), doc = StockPicture(2).toImage();
    for (const QImage &i : {male, female, doc}) { EXPECT_EQ(i.size(), QSize(256, 256)); }
    // A corner pixel tells the backgrounds apart: more blue than red for 0, more red than blue for
    // 1.
    EXPECT_GT(qBlue(male.pixel(2, 2)), qRed(male.pixel(2, 2))) << "light blue background";
    EXPECT_GT(qRed(female.pixel(2, 2)), qBlue(female.pixel(2, 2))) << "light pink background";
    EXPECT_TRUE(StockPicture(3).isNull());
}
