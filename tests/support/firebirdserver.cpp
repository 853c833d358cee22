/*
 * Runs a private Firebird server for tests. prepareRoot builds a temporary root once: it copies in
 * the engine files, writes a firebird.conf on a free loopback port and creates a security database
 * with a generated SYSDBA password. start launches the server binary with FIREBIRD and
 * FIREBIRD_LOCK pointing into that folder, then polls the port until it accepts connections. stop
 * and kill end the process. Because m_prepared stays set, a later start reuses the prepared root
 * and port. problem() holds the reason the last start failed.
 */
#include "firebirdserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The engine's files a root folder needs, taken from the program folder's own
// root (real copies: the character sets are not found through a link).
const char *const RootFiles[] = {"firebird.msg", "intl/fbintl.conf", "intl/libfbintl.so"};

QString isqlProgram()
{
    // When isql-fb is not on PATH, the Debian location is used, so available() still checks a
    // fixed place.
    const QString found = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    return found.isEmpty() ? QStringLiteral("/usr/bin/isql-fb") : found;
}

// A port on 127.0.0.1 that nothing listens on now.
int freePort()
{
    // Binding to port 0 lets the kernel pick a free port, which getsockname then reads back.
    // Returns 0 when no socket can be made or bound, and prepareRoot treats 0 as failure.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) { return 0; }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) == 0) {
        port = ntohs(a.sin_port);
    }
    ::close(s);
    return port;
}

// A successful connect means something is listening; waitUntilListening uses this as its readiness
// probe.
bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) { return false; }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

QString generatedPassword()
{
    // Each of the 16 characters is drawn from this alphabet by the system random generator;
    // subtracting 1 from sizeof leaves out the terminating NUL.
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString p;
    for (int i = 0; i < 16; ++i) { p += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]); }
    return p;
}

}   // namespace

FirebirdServer::FirebirdServer() = default;

FirebirdServer::~FirebirdServer() { stop(); }

QString FirebirdServer::binary()
{
    // An unset variable and an empty one both mean the default binary.
    const QByteArray set = qgetenv("BRANTEL_FIREBIRD_SERVER");
    return set.isEmpty() ? QStringLiteral("/usr/sbin/firebird") : QFile::decodeName(set);
}

bool FirebirdServer::available() { return QFileInfo(binary()).isExecutable() && QFileInfo(isqlProgram()).isExecutable(); }

QString FirebirdServer::path(const QString &fileName) const { return m_dir.filePath(QStringLiteral("data/") + fileName); }

QString FirebirdServer::remoteName(const QString &filePath) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(filePath);
}

ConnectionSettings FirebirdServer::settings(const QString &filePath) const
{
    ConnectionSettings s;
    s.database = remoteName(filePath);
    s.password = m_password;
    s.forcedWrites = false;   // throw-away databases need not wait on the disk
    return s;
}

bool FirebirdServer::prepareRoot()
{
    // Every failure here sets m_problem and returns false without setting m_prepared, so the next
    // start runs preparation again.
    if (!m_dir.isValid()) {
        m_problem = QStringLiteral("no temporary folder for the server");
        return false;
    }
    const QDir dir(m_dir.path());
    // mkpath also creates root itself, so the copies below have their target folders.
    for (const char *sub : {"root/intl", "lock", "data"}) { dir.mkpath(QString::fromLatin1(sub)); }
    const QString root = dir.filePath(QStringLiteral("root"));
    for (const char *name : RootFiles) {
        const QString from = QStringLiteral(BRANTEL_BIN_DIR "/firebird/") + QLatin1String(name);
        if (!QFile::copy(from, root + QLatin1Char('/') + QLatin1String(name))) {
            m_problem = QStringLiteral("cannot copy %1 into the server's root").arg(from);
            return false;
        }
    }
    // The port is chosen once and written into firebird.conf, so every restart uses the same port.
    m_port = freePort();
    if (m_port == 0) {
        m_problem = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    m_password = generatedPassword();
    const QString security = root + QStringLiteral("/security3.fdb");
    QFile conf(root + QStringLiteral("/firebird.conf"));
    if (!conf.open(QIODevice::WriteOnly)) {
        m_problem = QStringLiteral("cannot write the server's firebird.conf");
        return false;
    }
    conf.write(QStringLiteral("ServerMode = Super\n"
                              "RemoteServicePort = %1\n"
                              "RemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = %2\n"
                              "AuthServer = Srp\n"
                              "UserManager = Srp\n"
                              "UdfAccess = None\n"
                              "DeadlockTimeout = 2\n")
                   .arg(m_port)
                   .arg(security)
                   .toUtf8());
    conf.close();
    QFile(root + QStringLiteral("/plugins.conf")).open(QIODevice::WriteOnly);

    // The security database, made by the embedded engine under the server's
    // own settings; the password goes through standard input, never argv.
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), dir.filePath(QStringLiteral("lock")));
    isql.setProcessEnvironment(env);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -bail stops isql at the first failing statement, so an error shows up as a nonzero exit
    // code.
    isql.start(isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-bail")});
    isql.write(QStringLiteral("create database '%1' user SYSDBA;\n"
                              "create user SYSDBA password '%2' using plugin Srp;\n"
                              "commit;\nquit;\n")
                   .arg(security, m_password)
                   .toUtf8());
    isql.closeWriteChannel();
    // Success needs a normal exit, exit code 0 and the security file present; otherwise isql's
    // merged output goes into m_problem.
    if (!isql.waitForFinished(60000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0
        || !QFileInfo(security).isFile()) {
        m_problem = QStringLiteral("the security database was not made: ") + QString::fromLocal8Bit(isql.readAll());
        return false;
    }
    m_prepared = true;
    return true;
}

bool FirebirdServer::start()
{
    m_problem.clear();
    // A server that is already running is left alone and counts as started.
    if (isRunning()) { return true; }
    // Preparation is repeated only until it succeeds once.
    if (!m_prepared && !prepareRoot()) { return false; }
    const QDir dir(m_dir.path());
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), dir.filePath(QStringLiteral("root")));
    env.insert(QStringLiteral("FIREBIRD_LOCK"), dir.filePath(QStringLiteral("lock")));
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Output is appended, so the logs of several starts stay in one server.log; waitUntilListening
    // reads this file when the server ends early.
    m_process->setStandardOutputFile(dir.filePath(QStringLiteral("server.log")), QIODevice::Append);
    // The server goes with the test process, however that ends.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process->start(binary(), {});
    // On failure the process object is dropped, so isRunning reports false.
    if (!m_process->waitForStarted(30000)) {
        m_problem = QStringLiteral("the server did not start: ") + m_process->errorString();
        m_process.reset();
        return false;
    }
    return waitUntilListening();
}

bool FirebirdServer::waitUntilListening()
{
    // Polls every 20 ms for up to 30 s. If the server exits in that time, its log becomes the
    // problem text; if time runs out, the process is killed.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (m_process->state() != QProcess::Running) {
            QFile log(QDir(m_dir.path()).filePath(QStringLiteral("server.log")));
            log.open(QIODevice::ReadOnly);
            m_problem = QStringLiteral("the server ended at start: ") + QString::fromLocal8Bit(log.readAll());
            m_process.reset();
            return false;
        }
        if (accepts(m_port)) { return true; }
        QThread::msleep(20);
    }
    m_problem = QStringLiteral("the server did not listen on port %1 within 30 s").arg(m_port);
    kill();
    return false;
}

bool FirebirdServer::isRunning() const { return m_process && m_process->state() == QProcess::Running; }

void FirebirdServer::stop()
{
    // Without a process this does nothing. Afterwards m_process is null, so isRunning is false and
    // start will launch a new process.
    if (!m_process) { return; }
    if (m_process->state() == QProcess::Running) {
        // The server sometimes stays in its shutdown long after its last
        // attachment is gone; it is given a moment, then ended.
        m_process->terminate();
        // SIGTERM gets up to 2 s; after that comes SIGKILL, with up to 10 s to reap the process.
        if (!m_process->waitForFinished(2000)) {
            m_process->kill();
            m_process->waitForFinished(10000);
        }
    }
    m_process.reset();
}

void FirebirdServer::kill()
{
    if (!m_process) { return; }
    if (m_process->state() == QProcess::Running) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
    m_process.reset();
}
