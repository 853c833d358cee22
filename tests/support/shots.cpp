/*
 * Grabs a widget's picture and saves it as PNG under the folder named by BRANTEL_SHOTS_DIR; when
 * no folder is set, a drawn picture still counts as success.
 */
#include "shots.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace Shots {

QString folder() { return qEnvironmentVariable("BRANTEL_SHOTS_DIR"); }

bool take(QWidget *widget, const QString &name)
{
    const QPixmap picture = widget->grab();
    if (picture.isNull()) { return false; }
    const QString dir = folder();
    if (dir.isEmpty()) { return true; }
    return QDir().mkpath(dir) && picture.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

}   // namespace Shots
