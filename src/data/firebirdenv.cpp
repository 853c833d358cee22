#include "firebirdenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <unistd.h>

#ifndef BRANTEL_FB_ROOT
#define BRANTEL_FB_ROOT ""
#endif

namespace FirebirdEnv {

QString lockFolder()
{
    const QByteArray set = qgetenv("FIREBIRD_LOCK");
    if (!set.isEmpty()) { return QFile::decodeName(set); }
    return QDir::temp().filePath(QStringLiteral("brantel-firebird-%1").arg(::getuid()));
}

QString prepare(const QString &programDir)
{
    QString root = QFile::decodeName(qgetenv("FIREBIRD"));
    if (root.isEmpty()) {
        const QString own = QDir(programDir).filePath(QStringLiteral("firebird"));
        root = QFileInfo::exists(own + QStringLiteral("/firebird.conf")) ? own : QStringLiteral(BRANTEL_FB_ROOT);
        if (!root.isEmpty()) { qputenv("FIREBIRD", QFile::encodeName(root)); }
    }
    const QString lock = lockFolder();
    QDir().mkpath(lock);
    QFile::setPermissions(lock, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    return root;
}

} // namespace FirebirdEnv
