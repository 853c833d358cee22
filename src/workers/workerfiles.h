#pragma once

#include <QByteArray>

class QWidget;

namespace WorkerFiles {

// Asks for a picture file and reads it (ReadPictureFile); false when
// cancelled, unreadable or not a JPEG picture.
bool choosePicture(QWidget *parent, QByteArray &bytes);

}   // namespace WorkerFiles
