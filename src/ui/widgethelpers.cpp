/*
 * Small widget helpers for the screens: combo boxes filled from choice lists, tab pages switched
 * on and off, a scaling picture label, and reading and showing JPEG pictures. It also writes
 * pictures to temporary files for the desktop to open, and draws the stock pictures.
 * writePrivateFile keeps an open descriptor of each file it writes in a process-wide list.
 * RemoveTempImages uses those descriptors to delete only files that are still the ones written,
 * then closes them and empties the list. Errors are reported through Msg boxes, so tests find them
 * in the message log.
 */
#include "widgethelpers.h"

#include "messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void FillCombo(QComboBox *combo, const ChoiceList &list)
{
    combo->clear();
    // Each item's ID is stored as its user data; GetIntFromCombo reads it back with toLongLong.
    for (const ChoiceItem &item : list) { combo->addItem(item.text, QVariant(item.id)); }
}

void SetPageAvailable(QTabWidget *tabs, QWidget *page, bool available)
{
    const int index = tabs->indexOf(page);
    // A page that is not in this tab widget is ignored.
    if (index < 0) { return; }
    tabs->setTabEnabled(index, available);
    const QString text = tabs->tabText(index);
    // Only the accessible name changes, not the visible tab text. Because the suffix is added to
    // tabText each time, repeated calls never double it.
    tabs->tabBar()->setAccessibleTabName(index, available ? text : text + QStringLiteral(" (недоступно)"));
}

qint64 GetIntFromCombo(const QComboBox *combo)
{
    // A null combo or no current item gives 0. Item data that does not convert to a number also
    // gives 0, through toLongLong.
    if (!combo || combo->currentIndex() < 0) { return 0; }
    return combo->currentData().toLongLong();
}

// Goes through the data module, so DM must exist before this is called.
void LoadClientChoices(ChoiceList &list) { DM->StrListFromCat(QStringLiteral("Select ID, ShortName from Clietns"), list, true); }

ImageView::ImageView(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
    // The Ignored policy lets layouts shrink the label below its pixmap. Otherwise each scaled
    // pixmap would raise the size hint and the label could only grow.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void ImageView::setImage(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    rescale();
}

void ImageView::clearImage()
{
    m_pixmap = QPixmap();
    // The stored original is reset before the shown pixmap is cleared, so a later resize does not
    // draw the old picture again.
    clear();
}

void ImageView::rescale()
{
    if (m_pixmap.isNull()) {
        clear();
        return;
    }
    // Before the label has a size, the picture keeps its own size. Scaling always starts from the
    // stored original, so repeated resizes lose no quality. Example: a 300×400 photo in a 150×190
    // label becomes 142×190.
    const QSize box = size().isEmpty() ? m_pixmap.size() : size();
    QLabel::setPixmap(m_pixmap.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ImageView::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    rescale();
}

void ImageView::mousePressEvent(QMouseEvent *e)
{
    QLabel::mousePressEvent(e);
    // Emitted after the base handler, and for the left button only.
    if (e->button() == Qt::LeftButton) { emit clicked(); }
}

void ImageView::mouseDoubleClickEvent(QMouseEvent *e)
{
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) { emit doubleClicked(); }
}

bool LoadImageFromBlob(Dataset *qry, ImageView *image, const QString &blobField)
{
    image->clearImage();
    // No dataset, no current row, or a null column returns false, with the view already cleared.
    if (!qry || qry->currentRow() < 0 || qry->isNull(blobField)) { return false; }
    QPixmap pixmap;
    // A blob that does not decode as JPEG leaves the view empty but still returns true, so the
    // caller does not swap in a default picture.
    if (pixmap.loadFromData(qry->blob(blobField), "JPEG")) { image->setImage(pixmap); }
    return true;
}

bool ReadPictureFile(const QString &path, QByteArray &bytes)
{
    const QString caption = QStringLiteral("Ошибка чтения файла");
    const QString name = QDir::toNativeSeparators(path);
    QFile file(path);
    QByteArray read;
    if (file.open(QIODevice::ReadOnly)) { read = file.readAll(); }
    // Checks both that the file opened and that readAll raised no error, so a failure while
    // reading is reported like a failure to open.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        Msg::error(caption, QStringLiteral("Не удалось прочитать файл \"%1\":\n%2").arg(name, file.errorString()));
        return false;
    }
    // Pictures are shown and opened as JPEG: anything else would be stored and never seen.
    if (QImage::fromData(read, "JPEG").isNull()) {
        Msg::error(caption, QStringLiteral("Файл \"%1\" не является картинкой в формате JPEG. Выберите другой файл.").arg(name));
        return false;
    }
    // bytes is assigned only after both checks pass, so on any failure the caller's data is left
    // untouched.
    bytes = read;
    return true;
}

namespace {

// The temporary pictures this run wrote: the name and a descriptor of the
// file written, kept open so that its inode cannot be reused by another file.
struct WrittenTemp
{
    QString path;
    // A duplicated descriptor owned by this list; forget or RemoveTempImages closes it.
    int fd;
};

QList<WrittenTemp> &writtenTemps()
{
    static QList<WrittenTemp> files;
    return files;
}

void forget(const QString &path)
{
    // Drops the entry for path, if any, and closes its descriptor, so writing the same name again
    // leaves one entry rather than two.
    writtenTemps().removeIf([&](const WrittenTemp &w) {
        if (w.path != path) { return false; }
        ::close(w.fd);
        return true;
    });
}

// Writes a new file, readable by the user only, beside `target` and renames
// it over whatever has the name: a link planted there is replaced, never
// followed. The data is flushed before the rename, so a full disk is seen
// here, whatever the size; the new file is removed then.
bool writePrivateFile(const QString &target, const QByteArray &bytes, QString &error)
{
    const QFileInfo info(target);
    // The temporary file takes the target's name, hidden by a leading dot and given a random
    // suffix. It sits in the same folder, so the rename stays within one file system.
    // QTemporaryFile creates it readable and writable by the owner only.
    QTemporaryFile file(info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
    // A short write or a failed flush stops here. QTemporaryFile still owns the file and removes
    // it when it goes out of scope.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        error = file.errorString();
        return false;
    }
    // The descriptor is duplicated before close, because close releases QTemporaryFile's own. The
    // close-on-exec duplicate keeps the inode in use and identifies the file later.
    const int fd = ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
    file.close();
    // close can report a late write error. Either failure leaves the temporary file to be removed,
    // and closes the duplicate if one was made.
    if (file.error() != QFileDevice::NoError || fd < 0) {
        error = fd < 0 ? qt_error_string(errno) : file.errorString();
        if (fd >= 0) { ::close(fd); }
        return false;
    }
    // rename replaces the target in one step. If the target is a symbolic link, the link itself is
    // replaced and what it points to is untouched.
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        error = qt_error_string(errno);
        ::close(fd);
        return false;
    }
    // After the rename the temporary name no longer exists, so auto-removal is turned off and
    // nothing is deleted under that name.
    file.setAutoRemove(false);
    // An earlier entry for the same path is dropped and its descriptor closed, so only the newest
    // file is tracked.
    forget(target);
    writtenTemps().append({target, fd});
    return true;
}

}   // namespace

bool OpenTempImage(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    // The folder is never created; a missing folder is reported to the user.
    if (!dir.exists()) {
        Msg::standardError(
            QStringLiteral("Не найдена папка для временных файлов: %1").arg(QDir::toNativeSeparators(dir.absolutePath())));
        return false;
    }
    QString error;
    if (!writePrivateFile(info.absoluteFilePath(), bytes, error)) {
        Msg::standardError(
            QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(info.absoluteFilePath()), error));
        return false;
    }
    // In test mode the file is still written, but opening it is replaced by an "open|" log entry.
    if (Msg::testMode()) {
        Msg::record(QStringLiteral("open|") + info.absoluteFilePath());
        return true;
    }
    // The result of openUrl is not checked; true means only that the file was written.
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    return true;
}

void RemoveTempImages()
{
    for (const WrittenTemp &w : std::as_const(writtenTemps())) {
        // Only the very file written: another copy of the program may have put its own there since.
        struct stat written
        {
        }, now{};
        const QByteArray name = QFile::encodeName(w.path);
        // The path is deleted only if it still names the same device and inode as the file
        // written. lstat looks at a link itself, so a link put there in its place is left alone.
        if (::fstat(w.fd, &written) == 0 && ::lstat(name.constData(), &now) == 0 && now.st_dev == written.st_dev
            && now.st_ino == written.st_ino) {
            ::unlink(name.constData());
        }
        ::close(w.fd);
    }
    // Every descriptor was closed in the loop, so the list can be emptied; a later OpenTempImage
    // starts a fresh list.
    writtenTemps().clear();
}

namespace {

// A head-and-shoulders figure; `female` adds longer hair and a narrower neckline.
QPixmap person(const QColor &background, const QColor &figure, bool female)
{
    // Shapes are drawn in order on a 256 by 256 pixmap: hair, then shoulders and neck, then the
    // head on top, so later shapes cover earlier ones.
    QPixmap pm(256, 256);
    pm.fill(background);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(figure);
    if (female) {
        QPainterPath hair;
        hair.addEllipse(QRectF(72, 36, 112, 132));
        p.drawPath(hair);
    }
    // shoulders
    QPainterPath body;
    body.moveTo(36, 256);
    body.cubicTo(36, 190, 80, 168, 128, 168);
    body.cubicTo(176, 168, 220, 190, 220, 256);
    body.closeSubpath();
    p.drawPath(body);
    // neck and head
    p.drawRect(QRectF(112, 130, 32, 44));
    // lighter takes a percentage, so the head is 112 or 118 percent as light as the figure colour.
    p.setBrush(figure.lighter(female ? 112 : 118));
    p.drawEllipse(QRectF(86, 52, 84, 96));
    return pm;
}

QPixmap noDocument()
{
    QPixmap pm(256, 256);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // the sheet with a folded corner
    QPainterPath sheet;
    sheet.moveTo(64, 24);
    sheet.lineTo(168, 24);
    sheet.lineTo(200, 56);
    sheet.lineTo(200, 200);
    sheet.lineTo(64, 200);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 3));
    p.setBrush(QColor(0xF6, 0xF6, 0xF6));
    p.drawPath(sheet);
    p.drawLine(QPointF(168, 24), QPointF(168, 56));
    p.drawLine(QPointF(168, 56), QPointF(200, 56));
    // the cross
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(96, 80), QPointF(168, 152));
    p.drawLine(QPointF(168, 80), QPointF(96, 152));
    // the caption
    QFont f = p.font();
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawText(QRectF(0, 206, 256, 40), Qt::AlignCenter, QStringLiteral("Нет документа"));
    return pm;
}

}   // namespace

QPixmap StockPicture(int index)
{
    // Any index other than 0, 1 or 2 returns a null pixmap.
    switch (index) {
    case 0:
        return person(QColor(0xDD, 0xEB, 0xF7), QColor(0x4A, 0x6F, 0x96), false);
    case 1:
        return person(QColor(0xF9, 0xE1, 0xE8), QColor(0xA0, 0x4F, 0x6E), true);
    case 2:
        return noDocument();
    default:
        return {};
    }
}

QCheckBox *ShownCheckBox(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QCheckBox(text, parent);
    b->setObjectName(name);
    // Mouse events pass through to what lies below and the box takes no focus, so its check state
    // changes only from code.
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
