// kvelar-admin: creates and fills Brantel databases from the command line.
#include "admincommands.h"
#include "firebirdenv.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The engine settings and the lock folder must be in place before the first attach.
    QString engineProblem;
    if (!FirebirdEnv::prepare(QCoreApplication::applicationDirPath(), engineProblem)) {
        QTextStream(stderr) << QStringLiteral("kvelar-admin: %1").arg(engineProblem) << Qt::endl;
        return 1;
    }
    return AdminCommands::run(app.arguments().mid(1));
}
