#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <optional>

// Environment variables a test changes, put back as they were when it ends.
class ScopedEnv
{
public:
    ScopedEnv(std::initializer_list<const char *> names);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    QList<QPair<QByteArray, std::optional<QByteArray>>> m_saved;
};

// A second local user for the tests of what one user can do to another.
// Root runs commands as this uid and gid through setpriv; no account is needed.
namespace OtherUser {

constexpr unsigned Uid = 4242;
bool available();   // true when the tests run as root
// Runs `/bin/sh -c script` as the other user; true when it exits with 0.
// `output` gets what it printed (both channels).
bool run(const QString &script, QString *output = nullptr);

}   // namespace OtherUser

// The permission bits of a file (not followed when it is a link); 0 when it is missing.
unsigned modeOf(const QString &path);

// A folder every user may write into, like /tmp (mode 01777); removed at the end.
class SharedTempDir
{
public:
    SharedTempDir();
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
