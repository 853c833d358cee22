/*
 * Helpers for tests about users and permissions. ScopedEnv records the named variables when it is
 * built and restores or unsets them when it is destroyed. OtherUser runs shell scripts under a
 * fixed uid and gid through setpriv. modeOf reads permission bits, and SharedTempDir opens a
 * temporary folder to every user.
 */
#include "localusers.h"

#include <QFile>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

ScopedEnv::ScopedEnv(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        std::optional<QByteArray> value;
        // An unset variable is kept as an empty optional, so the destructor unsets it rather than
        // setting it to an empty value.
        if (qEnvironmentVariableIsSet(name)) { value = qgetenv(name); }
        m_saved.append({QByteArray(name), value});
    }
}

ScopedEnv::~ScopedEnv()
{
    for (const auto &[name, value] : m_saved) {
        if (value) {
            qputenv(name.constData(), *value);
        } else {
            qunsetenv(name.constData());
        }
    }
}

namespace OtherUser {

bool available() { return ::geteuid() == 0; }

bool run(const QString &script, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString id = QString::number(Uid);
    p.start(QStringLiteral("setpriv"),
            {QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id, QStringLiteral("--clear-groups"),
             QStringLiteral("/bin/sh"), QStringLiteral("-c"), script});
    // If the process fails to start, the wait for its end is skipped; the output is still
    // collected, with errorString appended.
    const bool finished = p.waitForStarted(30000) && p.waitForFinished(60000);
    if (output) { *output = QString::fromLocal8Bit(p.readAll()) + p.errorString(); }
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}   // namespace OtherUser

unsigned modeOf(const QString &path)
{
    struct stat st
    {
    };
    // lstat does not follow links, and 07777 keeps the permission, setuid, setgid and sticky bits;
    // any failure gives 0.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

SharedTempDir::SharedTempDir()
{
    if (m_dir.isValid()) { ::chmod(QFile::encodeName(m_dir.path()).constData(), 01777); }
}
