// Start-up of the data module: configuration, connection, sign-in, schema
// upgrade, and the first reading of the worker register and the catalogs.
#include "tdm.h"

#include "firebirdenv.h"
#include "indexstats.h"
#include "kvelarconfig.h"
#include "startupui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool TDM::DataModuleCreate(StartupUi &ui, const QString &programDir)
{
    auto giveUp = [&] {
        ui.terminate();
        TerminateNeed = true;
        return false;
    };

    // A fresh start: the title of an existing installation, no connection.
    KvelarConfig cfg;
    DebugMode = false;
    ui.setApplicationTitle(QStringLiteral("Kvelar"));
    if (DB->isOpen()) { DB->close(); }

    // The program folder, which holds the database, its configuration and the engine's files.
    const QString dir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    PRGDIR = QDir::cleanPath(dir) + QDir::separator();
    // The embedded engine's root and lock folder, checked before any attach.
    QString engineProblem;
    if (!FirebirdEnv::prepare(PRGDIR, engineProblem)) {
        ui.showFileError(engineProblem);
        return giveUp();
    }

    // The database in the program folder, with the default password, unless
    // the configuration names others.
    ConnectionSettings settings;
    settings.database = PRGDIR + QLatin1String(DbFileName);
    settings.password = defaultDbPassword();

    try {
        cfg.load(PRGDIR + QLatin1String(CfgFileName));
    } catch (const DbError &e) {
        ui.showFileError(e.message());
        return giveUp();
    }
    const QString cfgDatabase = cfg.value(QLatin1String(KvelarConfig::DatabaseKey)).trimmed();
    if (!cfgDatabase.isEmpty()) { settings.database = cfgDatabase; }
    const QString cfgPassword = cfg.value(QLatin1String(KvelarConfig::DbPasswordKey));
    if (!cfgPassword.isEmpty()) { settings.password = cfgPassword; }

    // A database file that is not there gives the title "Brantel"; a database
    // on a server (host:path) cannot be looked for here.
    if (!isServerDatabase(settings.database) && !QFileInfo::exists(settings.database)) {
        ui.setApplicationTitle(QStringLiteral("Brantel"));
    }

    // The connection; a database that cannot be reached ends the start.
    try {
        connectTo(settings);
    } catch (const DbError &) {
        ui.showConnectError();
        return giveUp();
    }

    // Sign-in; the login typed is remembered for the next start.
    QString typedLogin;
    if (!ui.signIn(cfg.value(QLatin1String(KvelarConfig::LastLoginKey)), typedLogin)) { return giveUp(); }
    cfg.setValue(QLatin1String(KvelarConfig::LastLoginKey), typedLogin);
    try {
        cfg.save();
    } catch (const DbError &e) {
        // The sign-in stands; only the remembered login is lost.
        ui.showFileError(e.message());
    }

    // The schema is brought up to this program's version.
    QString upgradeMessage;
    onLongStep = [&ui](const QString &text) { ui.showBusy(text); };
    const bool upgraded = UpgradeDB(upgradeMessage);
    onLongStep = nullptr;
    if (!upgraded) {
        ui.showMessage(upgradeMessage);
        return giveUp();
    }
    IndexStats::refreshIfStale(DB);   // before any statement or procedure plans by stale figures

    // The worker register and the catalogs, read on a fresh transaction.
    try {
        WorkersList_Q->openFresh();
        RefreshCatalogs();
    } catch (const DbError &e) {
        ui.showFileError(e.message());
        return giveUp();
    }
    return true;
}
