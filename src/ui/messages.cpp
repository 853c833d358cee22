/*
 * Sends every message box and the picture-open dialog through one place, so that tests can answer
 * them without a window. All calls share one MsgState, created on first use. It holds the test
 * flag, the caption for plain messages, queues of prepared answers and file names, and a log of
 * every box and recorded action. show logs each box first, then answers it from the queue or from
 * the test default, and only otherwise builds a modal QMessageBox. openPicture does the same with
 * the file queue. Turning test mode off drops anything still queued but keeps the log.
 */
#include "messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QFocusEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQueue>

namespace {

struct MsgState
{
    bool testMode = false;
    QString title;
    QQueue<int> answers;
    QQueue<QString> files;
    QStringList log;
};

MsgState &state()
{
    // A function-local static is created on first use, so the state exists before any box is
    // shown, whatever the order of static initialisation.
    static MsgState s;
    return s;
}

QMessageBox::Icon boxIcon(Msg::Icon icon)
{
    switch (icon) {
    case Msg::Icon::Information:
        return QMessageBox::Information;
    case Msg::Icon::Warning:
        return QMessageBox::Warning;
    case Msg::Icon::Error:
        return QMessageBox::Critical;
    case Msg::Icon::Question:
        return QMessageBox::Question;
    case Msg::Icon::None:
        break;
    }
    // Icon::None, and any value outside the enum, gives a box with no icon.
    return QMessageBox::NoIcon;
}

// In tests a box is answered without being shown; the widget that had the
// keyboard focus still loses it and gets it back, as around a real box.
void passFocusAsABoxWould()
{
    QPointer<QWidget> had = QApplication::focusWidget();
    if (!had) { return; }
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(had, &out);
    // The FocusOut handler may delete the widget or move focus elsewhere. QPointer turns null on
    // deletion, so FocusIn is sent only if the same widget still holds the focus.
    if (had && had == QApplication::focusWidget()) {
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(had, &in);
    }
}

QWidget *defaultParent(QWidget *parent)
{
    // Without an explicit parent, the box belongs to the active modal dialog if there is one, else
    // to the active window, which may be null.
    if (parent) { return parent; }
    if (QWidget *w = QApplication::activeModalWidget()) { return w; }
    return QApplication::activeWindow();
}

}   // namespace

namespace Msg {

int show(QWidget *parent, Icon icon, const QString &caption, const QString &text, Buttons buttons)
{
    MsgState &s = state();
    // The entry is logged before the box is answered, so boxes answered from the queue or by test
    // mode appear in the log just like shown ones.
    s.log << caption + QLatin1Char('|') + text;
    // An OK-only box never takes a queued answer. Outside test mode it is always shown, even while
    // answers are queued.
    if (buttons == Buttons::Ok) {
        if (s.testMode) {
            passFocusAsABoxWould();
            return Ok;
        }
    } else {
        // Queued answers are used even outside test mode and are returned unchanged, so a test may
        // queue Cancel or any other int.
        if (!s.answers.isEmpty()) {
            passFocusAsABoxWould();
            return s.answers.dequeue();
        }
        if (s.testMode) {
            passFocusAsABoxWould();
            return No;
        }
    }
    QMessageBox box(boxIcon(icon), caption, text, buttons == Buttons::Ok ? QMessageBox::Ok : (QMessageBox::Yes | QMessageBox::No),
                    defaultParent(parent));
    if (buttons == Buttons::YesNo) {
        // Yes is the default button, so Enter answers Yes.
        box.setDefaultButton(QMessageBox::Yes);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    }
    const int r = box.exec();
    switch (r) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    case QMessageBox::Ok:
        return Ok;
    default:
        // A box closed without a button, by Escape or the window's close button, returns none of
        // the three codes. It counts as Ok for an OK box and as No for a question.
        return buttons == Buttons::Ok ? Ok : No;
    }
}

void setAppTitle(const QString &title) { state().title = title; }

QString appTitle()
{
    if (!state().title.isEmpty()) { return state().title; }
    return QGuiApplication::applicationDisplayName();
}

void plain(const QString &text) { show(nullptr, Icon::None, appTitle(), text); }
void info(const QString &caption, const QString &text) { show(nullptr, Icon::Information, caption, text); }
void warning(const QString &caption, const QString &text) { show(nullptr, Icon::Warning, caption, text); }
void error(const QString &caption, const QString &text) { show(nullptr, Icon::Error, caption, text); }

bool ask(const QString &caption, const QString &text, Icon icon)
{
    return show(nullptr, icon, caption, text, Buttons::YesNo) == Yes;
}

void standardError(const QString &text) { show(nullptr, Icon::Error, appTitle(), text); }

QString openPicture(QWidget *parent)
{
    MsgState &s = state();
    // The file queue is used even outside test mode. In test mode an empty queue gives an empty
    // path, logged as "file|" with nothing after it.
    if (!s.files.isEmpty() || s.testMode) {
        const QString f = s.files.isEmpty() ? QString() : s.files.dequeue();
        s.log << QStringLiteral("file|") + f;
        return f;
    }
    QFileDialog dlg(defaultParent(parent));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(QStringLiteral("Картинка (*.jpg *.jpeg)"));
    dlg.setDefaultSuffix(QStringLiteral("jpg"));
    // Cancel, or an accepted dialog with no file selected, gives an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) { return {}; }
    return dlg.selectedFiles().constFirst();
}

void queueAnswer(int answer) { state().answers.enqueue(answer); }
void queueFile(const QString &path) { state().files.enqueue(path); }
QStringList log() { return state().log; }
void clearLog()
{
    MsgState &s = state();
    s.log.clear();
}
void record(const QString &entry) { state().log << entry; }
void setTestMode(bool on)
{
    MsgState &s = state();
    s.testMode = on;
    // Leaving test mode drops leftover answers and files, so they cannot answer boxes later in
    // normal use. The log stays until clearLog.
    if (!on) {
        s.answers.clear();
        s.files.clear();
    }
}
bool testMode() { return state().testMode; }

}   // namespace Msg
