#pragma once

#include "currentuser.h"
#include "dataset.h"
#include "datasetdef.h"
#include "fbclient.h"
#include "money.h"
#include "tdm_catalogs.h"
#include "tdm_clients.h"
#include "tdm_orders.h"
#include "tdm_planning.h"
#include "tdm_reports.h"
#include "tdm_workers.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class StartupUi;

// A choice list: display texts, each carrying the ID of its row.
struct ChoiceItem
{
    QString text;
    qint64 id = 0;
};
using ChoiceList = QList<ChoiceItem>;

// The data module: the connection, the shared one-shot queries and the lookup
// operations, and the transactions and datasets of every subsystem, each
// declared in its own header (tdm_workers.h, tdm_clients.h, ...) and defined
// in its own file. One instance, DM, for the run.
class TDM : public QObject,
            public TdmCatalogs,
            public TdmWorkers,
            public TdmClients,
            public TdmOrders,
            public TdmPlanning,
            public TdmReports
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // Fixed names
    static constexpr const char *DbFileName = "KVELARDB.GDB";
    static constexpr const char *CfgFileName = "Kvelar.cfg";
    static constexpr const char *TempsDir = "Temps";
    static constexpr const char *WorkerFotoFile = "Wfoto.jpg";
    static constexpr const char *WorkerDocFile = "WDocImg.jpg";
    static constexpr const char *ClientMapFile = "Clmap.jpg";
    static constexpr const char *TemplatesDir = "Шаблоны";
    static constexpr qint16 CurrentDbVersion = 7;
    // The administrator password of embedded connections unless the
    // configuration file names another (key DbPassword).
    static QString defaultDbPassword();

    // Fields
    QString PRGDIR;   // the program folder, with a trailing separator
    CurrentUserRec CurrentUser;
    bool PostCancel = false;
    bool TerminateNeed = false;
    bool DebugMode = false;

    QString tempFilePath(const char *fileName) const;

    // Connection
    Connection *DB;
    void connectTo(const ConnectionSettings &settings);
    // Creates a database at the current schema version (schema and seed data).
    static void createDatabase(Connection *db, const ConnectionSettings &settings);
    // Runs one of the schema scripts built into the program, committing each statement.
    static void runBuiltInScript(Connection *db, const QString &name);

    // Transactions of the shared queries and the default one; the
    // subsystems' transactions are declared with their datasets.
    Transaction *CustRTr, *CustRWTr, *DefTr;
    QList<Transaction *> transactions() const;

    // Shared one-shot queries
    Dataset *CustRQuery;
    Dataset *CustRWQuery;

    // One-shot statements
    // Reads the first row of a statement through CustRQuery (committing its transaction first).
    QList<QVariant> readRow(const QString &sql);
    QVariant readValue(const QString &sql, int column = 0);
    bool UpdateDBbySQL(const QString &sql);
    // Runs the statements one after the other in one transaction and commits
    // them together (nothing of them stays when one is refused); the number
    // of rows they changed.
    quint64 UpdateDBbySQL(const QStringList &statements);
    // Runs the one statement of PRGDIR/UpdateScripts/<scriptName>; false when the file is missing.
    bool UpdateDBbyScript(const QString &scriptName);
    QString updateScriptsDir() const;

    // Lookups and parameters
    QString GetSysParam(const QString &paramName);
    void SaveSysParam(const QString &paramName, const QString &value);
    void RefreshCatalogs();
    void StrListFromCat(const QString &sqlStr, ChoiceList &strList, bool checkOld);
    void StrListFromCatNum(int catNum, ChoiceList &strList, bool checkOld);
    static int GetItemIndexByObjInt(const ChoiceList &strList, qint64 objInt);
    QString GetSpecName(qint64 specId);
    QString GetNameFromCat(qint64 catId);
    QString GetUserName(qint64 userId);
    QString GetWorkerName(qint64 workerId);
    static QString GetShortName(const QString &userName);
    Money GetJobDefStavka(qint64 ordPointId, qint64 specId, Money hours, qint64 workerId, Money hoursPrM);
    Money GetSpecDefPrice(qint64 specId, qint64 clientId);

    // Quoting of values written into statement text.
    static QString quoted(const QString &text);

    // The SQL monitor (IBSQLMonitor1), off at start: while on, every
    // statement (with its parameter values, passwords masked), error and
    // transaction event of the connection becomes one line of monitorLine.
    bool isMonitorOn() const { return static_cast<bool>(IBSQLMonitor1); }
    void setMonitorOn(bool on);
    void IBSQLMonitor1SQL(TraceKind kind, const QString &text, const QDateTime &when);
    // In debug mode, a screen's own line for the log as it is (the order-point
    // search of the planning tab writes "#### " and its filter clause).
    void debugNote(const QString &text);

    // Commits what posted rows still wait in open transactions (at exit).
    void commitPendingWrites();

    // Start-up: configuration, connection, sign-in, schema upgrade, worker
    // list and catalogs, in this order. programDir empty: the folder of the
    // program file. False when start-up gave up (TerminateNeed).
    bool DataModuleCreate(StartupUi &ui, const QString &programDir = QString());
    // Brings the schema up to CurrentDbVersion, one saved version at a time.
    // False, with the message to show, when start-up must end.
    bool UpgradeDB(QString &message);
    // Widens USERS.PASS so that it holds a password hash (older databases).
    void WidenUserPass();
    // Adds the worker register's index to databases made without it.
    void AddRegisterIndex();
    // Adds the index of a client's orders newest first to databases made without it.
    void AddClientOrdersIndex();
    // Gives databases made without it the order date on every job (see jobdates.sql).
    void AddJobDates();
    // Told when a step of the upgrade that may take minutes begins (its
    // text) and ends (empty text); set by start-up.
    std::function<void(const QString &)> onLongStep;
    // Every job carries its order's date (the step above is complete), so
    // statements may find a worker's jobs of some days by it.
    bool jobDatesReady();
    // Adds the index of upper-cased short names to databases made without it.
    void AddWorkerNameIndex();

signals:
    // For the status pane: the server's text of a refused save.
    void statusMessage(const QString &text);
    // One line of the SQL monitor: the event's date and time, ": " and its text.
    void monitorLine(const QString &line);

private:
    Transaction *makeTr(const QString &name, Isolation iso, AutoStop stop);
    // A dataset of this module made from its definition.
    Dataset *define(const DatasetDef &def) { return makeDataset(DB, def, this); }
    void runOnCustRW(const QString &sql);
    QMetaObject::Connection IBSQLMonitor1;
    std::optional<bool> m_jobDatesReady;   // read once per data module

    // The transactions and datasets of each subsystem, made in its own file.
    void createCatalogDatasets();
    void createCatalogEditorDatasets();
    void createWorkerDatasets();
    void createWorkerSpecsDatasets();
    Dataset *defineWorkerSpecs(const QString &name, Transaction *tr);
    Dataset *defineWorkerComms(const QString &name, Transaction *tr);
    void createWorkerSelectDatasets();
    void createClientDatasets();
    void createOrderDatasets();
    void createPlanningDatasets();
    void createReportDatasets();
    // Keeps the designed texts of the datasets that screens add filters to.
    void saveDesignedTexts();
};

extern TDM *DM;
