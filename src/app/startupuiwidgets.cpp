/*
 * Qt widget version of the start-up interface: message boxes through the Msg helpers, the sign-in
 * dialog, a borderless busy label with a wait cursor, and the request to end the program. The
 * termination flag is file-level state read through terminating(), so main can skip the message
 * loop after terminate() has run. showBusy keeps one label alive across calls and removes it when
 * given empty text.
 */
#include "startupuiwidgets.h"

#include "loginform.h"
#include "messages.h"
#include "tdm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>

namespace {
bool g_terminating = false;
}

QString ConnectError::caption() { return QStringLiteral("Ошибка соединения с БД"); }

QString ConnectError::text()
{
    return QStringLiteral("Не удалось соединиться с базой данных!") + QChar(u'\r')
           + QStringLiteral("Проверьте доступность сервера и файла базы данных.");
}

void StartupUiWidgets::showFileError(const QString &text) { Msg::standardError(text); }

void StartupUiWidgets::showConnectError() { Msg::error(ConnectError::caption(), ConnectError::text()); }

bool StartupUiWidgets::signIn(const QString &lastLogin, QString &typedLogin)
{
    TLogin_Frm frm(m_dm);
    if (!lastLogin.isEmpty()) { frm.Login_edt->setText(lastLogin); }
    // Closing or cancelling the dialog leaves typedLogin untouched and returns false.
    if (frm.exec() != QDialog::Accepted) { return false; }
    typedLogin = frm.Login_edt->text();
    return true;
}

void StartupUiWidgets::showMessage(const QString &text) { Msg::plain(text); }

void StartupUiWidgets::showBusy(const QString &text)
{
    // Empty text hides the busy window. A second empty call does nothing, so the override cursor
    // is restored exactly once for each time it was set.
    if (text.isEmpty()) {
        if (!m_busy) { return; }
        delete m_busy;
        m_busy = nullptr;
        QApplication::restoreOverrideCursor();
        return;
    }
    // Only the first non-empty call creates the label and pushes the wait cursor. Later calls only
    // change its text, keeping one cursor push for each pop.
    if (!m_busy) {
        auto *label = new QLabel(text);
        label->setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
        label->setMargin(24);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setAccessibleName(text);
        m_busy = label;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    static_cast<QLabel *>(m_busy)->setText(text);
    m_busy->show();
    m_busy->raise();
    // The step runs on this thread: the window is painted before it starts.
    for (int i = 0; i < 3; ++i) { QCoreApplication::processEvents(); }
}

void StartupUiWidgets::setApplicationTitle(const QString &title) { QCoreApplication::setApplicationName(title); }

void StartupUiWidgets::terminate()
{
    // The flag is set before the quit is queued, so main sees it even if the quit arrives later.
    g_terminating = true;
    // Delivered as soon as the message loop runs: it ends at once.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

bool StartupUiWidgets::terminating() { return g_terminating; }
