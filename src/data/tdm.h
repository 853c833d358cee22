#pragma once

#include "currentuser.h"
#include "dataset.h"
#include "fbclient.h"
#include "money.h"
#include "tdm_orders.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class StartupUi;

// A choice list: display texts, each carrying the ID of its row.
struct ChoiceItem
{
    QString text;
    qint64 id = 0;
};
using ChoiceList = QList<ChoiceItem>;

// The data module: the connection, every transaction and dataset, the shared
// one-shot queries and the lookup operations. One instance, DM, for the run.
class TDM : public QObject, public TDMOrders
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
    QString PRGDIR;               // the program folder, with a trailing separator
    QString WorkerSelectDefSql;
    QString ClientTaxesDefSql;
    CurrentUserRec CurrentUser;
    QString PlanOrdPointsDefSQL;
    QString Rep_ZP_DefSQl;
    QString Rep_NetZP_DefSQl;
    qint32 SpravInsertCatNum = 0;
    bool PostCancel = false;
    bool TerminateNeed = false;
    bool DebugMode = false;
    bool DoWorkerCheck = false;

    QString tempFilePath(const char *fileName) const;

    // The worker the planning screen shows; new specialties and comments
    // belong to him. Set by the planning screen; 0 (none) until it exists.
    std::function<qint64()> planningWorkerId = [] { return qint64(0); };

    // Connection
    Connection *DB;
    void connectTo(const ConnectionSettings &settings);
    // Creates a database at the current schema version (schema and seed data).
    static void createDatabase(Connection *db, const ConnectionSettings &settings);

    // Transactions
    Transaction *WorkerTr, *ClientTr, *ClientDeps_Tr, *ClientTaxes_Tr, *MenOdrTr, *Men_OrdPoints_Tr, *Men_OrdReports_Tr,
        *Men_Jobs_Tr, *WorkerSpecs_Tr, *WorkerComms_Tr, *Plan_Ord_Points_Tr, *Plan_PointJobs_tr, *Plan_WorkerJobs_Tr,
        *CatalogTr, *MenWorker_Tr, *PlanWorker_Tr, *WorkerSelected_Tr, *WorkerSelectList_Tr, *Counts_Tr, *Rep_Forms_Tr,
        *CustRTr, *CustRWTr, *DefTr;
    QList<Transaction *> transactions() const;

    // Shared one-shot queries
    Dataset *CustRQuery;
    Dataset *CustRWQuery;

    // Lookup datasets (CatalogTr)
    Dataset *SpecsCat, *WorkerStatus_Cat_Q, *UsersCat, *GendF_Cat, *Gend_Cat_Q, *WorkerDeps_Cat_Q, *Metro_Cat_Q,
        *CompUser_Cat_Q, *YESNO_CAT_Q;

    // Workers
    Dataset *WorkersList_Q = nullptr, *WorkerDocs_Q = nullptr, *WorkerSpecs_Q = nullptr, *WorkerComms_Q = nullptr,
            *WorkerSelectList_Q = nullptr, *WorkerSelected_Q = nullptr;
    // Clients
    Dataset *ClientsList_Q = nullptr, *ClientContact_Q = nullptr, *ClientTaxes_Q = nullptr, *ClientDeps_Q = nullptr,
            *ClientsDepsCat_Q = nullptr;
    // Planning and reports (their designed texts are saved at start)
    Dataset *Plan_Ord_Points_Q = nullptr, *Rep_ZP_Q = nullptr, *Rep_NetZP_Q = nullptr;

    // One-shot statements
    // Reads the first row of a statement through CustRQuery (committing its transaction first).
    QList<QVariant> readRow(const QString &sql);
    QVariant readValue(const QString &sql, int column = 0);
    bool UpdateDBbySQL(const QString &sql);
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

    // "select ID, UchNum, ... DEPARTMENT_S" of a worker card, ending with a line break.
    static QString workerCardColumnsSql();

    // Quoting of values written into statement text.
    static QString quoted(const QString &text);

    // Commits what posted rows still wait in open transactions (at exit).
    void commitPendingWrites();

    // Datasets defined by the subsystems.
    void createWorkerDatasets();
    void createWorkerSpecsDatasets();
    void createWorkerSelectDatasets();
    void createClientDatasets();
    void createStartupDatasets();

    // Start-up: designed texts, configuration, connection, sign-in, schema
    // upgrade, worker list and catalogs, in this order. programDir empty: the
    // folder of the program file. False when start-up gave up (TerminateNeed).
    bool DataModuleCreate(StartupUi &ui, const QString &programDir = QString());
    // Brings the schema up to CurrentDbVersion, one saved version at a time.
    // False, with the message to show, when start-up must end.
    bool UpgradeDB(QString &message);
    // Widens USERS.PASS so that it holds a password hash (older databases).
    void WidenUserPass();
    // Adds the worker register's index to databases made without it.
    void AddRegisterIndex();

signals:
    // For the status pane: the server's text of a refused save.
    void statusMessage(const QString &text);

private:
    Transaction *makeTr(const QString &name, Isolation iso, AutoStop stop);
    Dataset *makeLookup(const QString &name, const QString &sql);
    void runOnCustRW(const QString &sql);
};

extern TDM *DM;
