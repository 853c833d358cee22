#pragma once

#include <QStringList>

// The commands of kvelar-admin. `args` are the arguments after the program
// name; the result is the process exit code (0 done, 1 failed, 2 wrong usage).
namespace AdminCommands {

int run(const QStringList &args);
QString usage();

}   // namespace AdminCommands
