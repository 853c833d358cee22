/*
 * Small file and picture helpers for tests: reading and writing whole files, encoding a QImage as
 * JPEG in memory, and making a plain one-colour RGB32 image.
 */
#include "testfiles.h"

#include <QBuffer>
#include <QFile>

namespace TestFiles {

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as failure, and so does a failed flush; either one returns an empty
    // path.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) { return {}; }
    return f.flush() ? path : QString();
}

QByteArray jpeg(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    picture.save(&buf, "JPEG");
    return bytes;
}

QImage plain(int width, int height, const QColor &color)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(color);
    return img;
}

}   // namespace TestFiles
