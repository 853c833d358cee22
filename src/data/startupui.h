#pragma once

#include <QString>

// What start-up needs from the screens: the boxes it shows, the sign-in
// window and the end of the program. The data module knows no widgets;
// the program passes a widget implementation, tests their own.
class StartupUi
{
public:
    virtual ~StartupUi() = default;

    // The application's standard error box with the text of a file error.
    virtual void showFileError(const QString &text) = 0;
    // The box "Ошибка соединения с БД".
    virtual void showConnectError() = 0;
    // Shows the sign-in window modally, its login field holding lastLogin.
    // True on a confirmed sign-in, with the data module's CurrentUser filled
    // and typedLogin set to the login field's text as typed.
    virtual bool signIn(const QString &lastLogin, QString &typedLogin) = 0;
    // A plain message (the upgrade's errors).
    virtual void showMessage(const QString &text) = 0;
    virtual void setApplicationTitle(const QString &title) = 0;
    // Tells the application to end; its message loop stops at once.
    virtual void terminate() = 0;
    // A long step of start-up begins (text: what the user waits for) or
    // ends (empty text). Shown without a button; nothing by default.
    virtual void showBusy(const QString &text) { Q_UNUSED(text) }
};
