#pragma once

#include <QString>

// Questions on the terminal for the commands that need an answer.
namespace Terminal {

// One line from stdin without the line end; empty at the end of the input.
QString readLine();
// Prints `prompt` to stderr and reads one line from stdin (without the line end).
QString askLine(const QString &prompt);
// The same with the terminal's echo turned off, for passwords.
QString askHidden(const QString &prompt);

}   // namespace Terminal
