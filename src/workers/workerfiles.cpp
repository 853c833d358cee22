#include "workerfiles.h"

#include "messages.h"

#include <QDir>
#include <QFile>

namespace WorkerFiles {

bool readPicture(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Msg::error(QStringLiteral("Ошибка чтения файла"),
                   QStringLiteral("Не удалось прочитать файл \"%1\":\n%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Msg::error(QStringLiteral("Ошибка чтения файла"),
                   QStringLiteral("Не удалось прочитать файл \"%1\":\n%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

bool choosePicture(QWidget *parent, QByteArray &bytes)
{
    const QString path = Msg::openPicture(parent);
    if (path.isEmpty()) { return false; }
    return readPicture(path, bytes);
}

} // namespace WorkerFiles
