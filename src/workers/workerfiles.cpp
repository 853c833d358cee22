/*
 * Asks the user for a picture file and reads its bytes; false if no path comes back or the read
 * fails.
 */
#include "workerfiles.h"

#include "messages.h"
#include "widgethelpers.h"

namespace WorkerFiles {

bool choosePicture(QWidget *parent, QByteArray &bytes)
{
    const QString path = Msg::openPicture(parent);
    if (path.isEmpty()) { return false; }
    return ReadPictureFile(path, bytes);
}

}   // namespace WorkerFiles
