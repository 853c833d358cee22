#pragma once

#include "fbclient.h"
#include "qtprint.h"
#include "startupui.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class TDM;

// A temporary program folder: the configuration file, a database made by the
// program's own schema code (optionally taken back to an older version by a
// fixture script) and the upgrade scripts.
class ProgramFolder
{
public:
    ProgramFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    void writeCfg(const QByteArray &bytes);
    QByteArray readCfg() const;
    // A database at the current version; `fixtures` name scripts of tests/fixtures run on it in turn.
    void makeDatabase(const QStringList &fixtures = {});
    // Statements run on the database (committed one by one) while no data module is attached.
    void exec(const QStringList &statements);
    QVariant scalar(const QString &sql);
    void addUser(const QString &login, const QString &storedPass, int role);
    void copyUpdateScripts();
    void writeScript(int folder, const QByteArray &text);
    ConnectionSettings settings() const;

private:
    QTemporaryDir m_dir;
};

// Start-up's screens, recorded; the sign-in goes through the real sign-in window.
class RecordingUi : public StartupUi
{
public:
    explicit RecordingUi(TDM *dm) : m_dm(dm) {}
    QStringList calls;         // "title:..", "fileError:..", "connectError", "message:..", "terminate", "signIn:<last login>",
                               // "busy:<text>" and "busy:" (a long step begins and ends)
    QString login, password;   // what the user types
    bool abandon = false;

    void showFileError(const QString &text) override { calls << QStringLiteral("fileError:") + text; }
    void showConnectError() override { calls << QStringLiteral("connectError"); }
    bool signIn(const QString &lastLogin, QString &typedLogin) override;
    void showMessage(const QString &text) override { calls << QStringLiteral("message:") + text; }
    void setApplicationTitle(const QString &title) override { calls << QStringLiteral("title:") + title; }
    void terminate() override { calls << QStringLiteral("terminate"); }
    void showBusy(const QString &text) override { calls << QStringLiteral("busy:") + text; }

private:
    TDM *m_dm;
};
