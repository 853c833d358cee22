#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The diagnostic page "Режим отладки": the log of the SQL monitor and the
// switch of debug mode. Its tab is hidden; maintainers open it with
// Ctrl+Shift+D (the main window's shortcut).
class DebugPage : public QWidget
{
    Q_OBJECT
public:
    explicit DebugPage(QWidget *parent = nullptr);

    QPlainTextEdit *Debug_Memo;
    QPushButton *Button4;

    // Switches the monitor and debug mode on or off together.
    void Button4Click();
    // Appends one line to the log.
    void appendLine(const QString &line);

    static constexpr const char *MemoHeader = "Окно фиксации запросов к БД:";
};
