#pragma once

// Files that tests hand to the program, always inside a temporary folder of the test.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace TestFiles {

// The bytes of a file; empty when it cannot be read.
QByteArray read(const QString &path);
// Writes the bytes; the path on success, empty otherwise.
QString write(const QString &path, const QByteArray &bytes);
// The picture as JPEG bytes.
QByteArray jpeg(const QImage &picture);
// A plain picture of one colour.
QImage plain(int width, int height, const QColor &color);

}   // namespace TestFiles
