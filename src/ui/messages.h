#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every message box and file dialog of the program goes through here, so that
// tests can answer them in advance.
namespace Msg {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, YesNo };
enum Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Shows a modal box with exactly this caption, text, icon and buttons.
int show(QWidget *parent, Icon icon, const QString &caption, const QString &text, Buttons buttons = Buttons::Ok);
// A plain message (caption: the application title), as ShowMessage does.
void plain(const QString &text);
void info(const QString &caption, const QString &text);
void warning(const QString &caption, const QString &text);
void error(const QString &caption, const QString &text);
// Yes/No question; true on Yes.
bool ask(const QString &caption, const QString &text, Icon icon = Icon::Question);
// The application's standard error box, with the error's own text.
void standardError(const QString &text);

// The caption of plain messages and of the standard error box: the title set
// here, else the application's display name.
void setAppTitle(const QString &title);
QString appTitle();

// Picture-open dialog ("Картинка (*.jpg)|*.jpg;*.jpeg", default extension "*.jpg");
// empty when cancelled.
QString openPicture(QWidget *parent);

// ---- for tests ----
// While answers are queued no dialog is shown: each box takes the next answer
// (a box with only OK needs none), each file dialog the next file ("" = cancel).
void queueAnswer(int answer);
void queueFile(const QString &path);
// Caption and text of every box shown (or answered) since the last clear,
// as "caption|text". Other recorded actions use their own prefix
// ("open|<path>" for a file handed to the desktop, "file|<path>" for a file dialog).
QStringList log();
void clearLog();
void record(const QString &entry);
// True while tests drive the program: boxes never block. With nothing
// queued, an OK box answers Ok and a Yes/No question answers No.
void setTestMode(bool on);
bool testMode();

}   // namespace Msg
