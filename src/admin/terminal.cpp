/*
 * Asks questions on the terminal, writing prompts to stderr and reading answers from stdin one
 * line at a time. The hidden variant switches off echo around the read and restores it afterwards.
 */
#include "terminal.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace Terminal {

namespace {

void prompt(const QString &text) { std::cerr << text.toStdString() << std::flush; }

}   // namespace

QString readLine()
{
    std::string line;
    // At end of input or on a read error the answer is empty.
    if (!std::getline(std::cin, line)) { return {}; }
    // Strips a trailing CR, so input with CRLF line ends gives the same text.
    if (!line.empty() && line.back() == '\r') { line.pop_back(); }
    return QString::fromStdString(line);
}

QString askLine(const QString &text)
{
    prompt(text);
    return readLine();
}

QString askHidden(const QString &text)
{
    prompt(text);
    termios old{};
    // Echo is changed only when stdin is a terminal whose settings could be read. Piped input is
    // read as is.
    const bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const QString answer = readLine();
    if (tty) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
        // The user's Enter was not echoed, so a line end is printed here.
        std::cerr << std::endl;
    }
    return answer;
}

}   // namespace Terminal
