#pragma once

#include "startupui.h"

class TDM;
class QWidget;

// Start-up's boxes and sign-in window for the running program.
class StartupUiWidgets : public StartupUi
{
public:
    explicit StartupUiWidgets(TDM *dm) : m_dm(dm) {}
    void showFileError(const QString &text) override;
    void showConnectError() override;
    bool signIn(const QString &lastLogin, QString &typedLogin) override;
    void showMessage(const QString &text) override;
    void setApplicationTitle(const QString &title) override;
    void terminate() override;
    void showBusy(const QString &text) override;

    // Set by terminate(): the message loop must not run.
    static bool terminating();

private:
    TDM *m_dm;
    QWidget *m_busy = nullptr;
};

// The texts of the connection error box.
namespace ConnectError {
QString caption();
QString text();
}   // namespace ConnectError
