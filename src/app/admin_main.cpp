// kvelar-admin: creates and fills Brantel databases from the command line.
#include "admincommands.h"
#include "firebirdenv.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The engine settings and the lock folder must be in place before the first attach.
    FirebirdEnv::prepare(QCoreApplication::applicationDirPath());
    return AdminCommands::run(app.arguments().mid(1));
}
