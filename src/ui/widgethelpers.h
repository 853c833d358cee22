#pragma once

#include "dataset.h"
#include "tdm.h"

#include <QLabel>
#include <QPixmap>

class QCheckBox;
class QComboBox;
class QTabWidget;

// Fills a combo box with a choice list; each item carries its ID.
void FillCombo(QComboBox *combo, const ChoiceList &list);
// The ID attached to the selected item (0 without a selection).
qint64 GetIntFromCombo(const QComboBox *combo);
// The clients to choose from: the short names of the clients not removed,
// each with its ID, in the order the server gives them.
void LoadClientChoices(ChoiceList &list);

// Enables or disables a page of a tab widget; assistive tools hear a
// disabled page's tab named as unavailable (they are not told its state).
void SetPageAvailable(QTabWidget *tabs, QWidget *page, bool available);

// A check box that only shows a mark: the mouse and the keyboard pass it by.
QCheckBox *ShownCheckBox(const QString &name, const QString &text, QWidget *parent);

// A picture shown proportionally and centred, with the ID of what it shows.
class ImageView : public QLabel
{
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);
    void setImage(const QPixmap &pixmap);
    void clearImage();
    QPixmap image() const { return m_pixmap; }
    bool hasImage() const { return !m_pixmap.isNull(); }
    qint64 tag = 0;
signals:
    void clicked();
    void doubleClicked();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void rescale();
    QPixmap m_pixmap;
};

// Shows the JPEG of a blob column of the current row. Clears the picture
// first; false when the column is null (the caller shows its default), true
// whenever it holds data, readable or not (an unreadable image stays empty).
bool LoadImageFromBlob(Dataset *qry, ImageView *image, const QString &blobField);

// Reads a picture file the user chose, as it is. A file that cannot be read
// or is not a JPEG picture (an empty file too) is refused with a message
// naming it; false then, and `bytes` is left alone.
bool ReadPictureFile(const QString &path, QByteArray &bytes);

// Writes bytes to a file in the Temps folder and opens it with the desktop's
// open action. The file is readable by the user only and replaces whatever
// had its name (a link there is not followed). A missing Temps folder or a
// failed write (a full disk too) is reported with the standard error box,
// no file is left and nothing is opened.
bool OpenTempImage(const QString &path, const QByteArray &bytes);
// Removes the files OpenTempImage wrote during this run; at the program's end.
void RemoveTempImages();

// The default pictures (256 x 256): 0 male, 1 female, 2 no document.
QPixmap StockPicture(int index);
