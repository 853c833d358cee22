#include "application.h"
#include "firebirdenv.h"
#include "mainform.h"
#include "startupuiwidgets.h"
#include "tdm.h"
#include "termination.h"
#include "widgethelpers.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

// The program's folder, known before the application object exists.
QString programDir(const char *argv0)
{
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    if (exe.exists()) { return QFileInfo(exe.symLinkTarget()).absolutePath(); }
    return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
}

}   // namespace

int main(int argc, char **argv)
{
    // The embedded engine's folders are set before anything reaches the
    // client library; start-up checks them again and shows what is wrong.
    QString engineProblem;
    FirebirdEnv::prepare(programDir(argc > 0 ? argv[0] : ""), engineProblem);

    BrantelApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(true);

    auto dm = std::make_unique<TDM>();
    DM = dm.get();
    StartupUiWidgets ui(dm.get());
    quitOnTerminationSignals();
    runGuarded([&] { dm->DataModuleCreate(ui, QCoreApplication::applicationDirPath()); });

    int rc = 0;
    {
        TMF mf;
        runGuarded([&] { mf.FormCreate(); });
        if (!dm->TerminateNeed && !StartupUiWidgets::terminating() && !mf.terminateRequested()) {
            mf.showMaximized();
            rc = app.exec();
        }
    }
    runGuarded([&] { dm->commitPendingWrites(); });
    dm.reset();
    RemoveTempImages();
    return rc;
}
