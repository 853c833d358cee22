#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace WorkerFiles {

// Reads a chosen picture file as it is (no conversion). A file that cannot be
// read is reported in a message naming it; false then, and nothing is changed.
bool readPicture(const QString &path, QByteArray &bytes);

// Asks for a picture file and reads it; false when cancelled or unreadable.
bool choosePicture(QWidget *parent, QByteArray &bytes);

} // namespace WorkerFiles
