#pragma once

#include "fbclient.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A private Firebird 3 server for the tests that need a real one: the
// Debian server binary started directly (no guardian, no system service),
// with a root folder of its own (firebird.conf with a free port on
// 127.0.0.1, its own security database holding a generated SYSDBA password,
// its own lock folder). A server already running on the machine is neither
// used nor disturbed. It is stopped when the object goes; it also dies
// with the test process.
//
//     FirebirdServer server;
//     SKIP_WITHOUT_SERVER();
//     ASSERT_TRUE(server.start()) << qPrintable(server.problem());
//     db.open(server.settings(server.path("KVELARDB.GDB")));
class FirebirdServer
{
public:
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer &) = delete;
    FirebirdServer &operator=(const FirebirdServer &) = delete;

    // The server program (BRANTEL_FIREBIRD_SERVER or Debian's /usr/sbin/firebird).
    static QString binary();
    // True when the server program and isql-fb (which makes its security database) are installed.
    static bool available();

    // Starts the server (the first time: its folder and security database
    // too) and waits until it accepts connections; again after stop() or
    // kill(), on the same port. False with problem() saying why.
    bool start();
    // Ends the server as an administrator would (SIGTERM) and waits for it.
    void stop();
    // The server goes away at once (SIGKILL), as when it crashes or its
    // machine is switched off.
    void kill();
    bool isRunning() const;
    QString problem() const { return m_problem; }

    int port() const { return m_port; }
    QString password() const { return m_password; }
    // A file in the server's own data folder, and its name for a client.
    QString path(const QString &fileName) const;
    QString remoteName(const QString &filePath) const;
    ConnectionSettings settings(const QString &filePath) const;

private:
    bool prepareRoot();
    bool waitUntilListening();

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_password;
    QString m_problem;
    int m_port = 0;
    bool m_prepared = false;
};

// Ends the test with a message when the server program is not installed
// (scripts/install-deps.sh installs it, so the test command always has it).
#define SKIP_WITHOUT_SERVER()                                                                                                    \
    do {                                                                                                                         \
        if (!FirebirdServer::available()) {                                                                                      \
            GTEST_SKIP() << "No Firebird server program (" << qPrintable(FirebirdServer::binary())                               \
                         << ") or isql-fb: install firebird3.0-server (scripts/install-deps.sh does) to run this test.";         \
        }                                                                                                                        \
    } while (false)
