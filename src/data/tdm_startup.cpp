// Start-up of the data module and the datasets whose designed texts it saves.
#include "tdm.h"

#include "firebirdenv.h"
#include "indexstats.h"
#include "kvelarconfig.h"
#include "startupui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString lines(std::initializer_list<const char *> parts)
{
    QString s;
    for (const char *p : parts) { s += QString::fromUtf8(p) + QLatin1Char('\n'); }
    return s;
}

// The worker card's columns, shared by the register's select and refresh
// statements and by the selection dialog's worker.
const char *const WorkersListColumns =
    "select ID, (select UchNum from GetUchNum(ID)) UchNum,\n"
    "  FIO, FIO_SHORT, PHONE1, PHONE2, PHONE3, PhoneDom, EMAIL1, EMAIL2, COMMS, GEND_ID,\n"
    "  (select name from catalog where catalog.id = w.gend_id) as Gend_S,\n"
    "  BIRTHDATE,\n"
    "  (extract(year from current_date) - extract(year from w.birthdate)) as AGE_S,\n"
    "  BIRTH_PLACE, PASSPORT_SER, PASSPORT_NUM, PASSP_ORGAN, PASSPDATE, PASSP_ORG_COD, REG_ADRES, PROPISKA,\n"
    "  FACT_ADRES, METRO_ID,\n"
    "  (select name from metro_stations where metro_stations.id = w.Metro_Id) as Metro_S,\n"
    "  FOTO, EMPLOYEDDATE, EDUCATION_COMMS, COMPUSERLEVEL_ID,\n"
    "  (select name from catalog where catalog.id = w.COMPUSERLEVEL_ID) as CompUsetLevel_S,\n"
    "  HAVELKM, LKMDATE, BANKCARD, BANKBILL, WROST, WSIZE, ISFREECAND, WSTATUS_ID, EDUC_CENTR, EDUC_ENDDATE,\n"
    "  EDUC_SPEC, ISOLD,\n"
    "  (select name from catalog where catalog.id = w.WSTATUS_ID) as WStatus_S,\n"
    "  WSTATUS_DT, BANKNAME, DEPARTMENT_ID,\n"
    "  (select name from catalog where catalog.id = w.DEPARTMENT_ID) as DEPARTMENT_S\n";

// Columns written by the modify statement, in its order; the insert writes
// the same ones except ISOLD (a new worker gets 0 from the database).
const QStringList &workerWriteColumns()
{
    static const QStringList cols = QString::fromLatin1(
        "BANKBILL BANKCARD BANKNAME BIRTH_PLACE BIRTHDATE COMMS COMPUSERLEVEL_ID DEPARTMENT_ID EDUC_CENTR "
        "EDUC_ENDDATE EDUC_SPEC EDUCATION_COMMS EMAIL1 EMAIL2 EMPLOYEDDATE FACT_ADRES FIO FIO_SHORT FOTO GEND_ID "
        "HAVELKM ID ISFREECAND LKMDATE METRO_ID PASSP_ORG_COD PASSP_ORGAN PASSPDATE PASSPORT_NUM PASSPORT_SER "
        "PHONE1 PHONE2 PHONE3 PHONEDOM PROPISKA REG_ADRES WROST WSIZE WSTATUS_DT ISOLD WSTATUS_ID")
        .split(QLatin1Char(' '));
    return cols;
}

QString workersModifySql()
{
    QStringList sets;
    for (const QString &c : workerWriteColumns()) { sets << QStringLiteral("  %1 = :%1").arg(c); }
    return QStringLiteral("update WORKERS\nset\n") + sets.join(QStringLiteral(",\n")) + QStringLiteral("\nwhere\n  ID = :OLD_ID");
}

QString workersInsertSql()
{
    QStringList cols = workerWriteColumns();
    cols.removeAll(QStringLiteral("ISOLD"));
    QStringList params;
    for (const QString &c : cols) { params << QLatin1Char(':') + c; }
    return QStringLiteral("insert into WORKERS\n  (") + cols.join(QStringLiteral(", ")) + QStringLiteral(")\nvalues\n  (")
        + params.join(QStringLiteral(", ")) + QStringLiteral(")");
}

const char *const PlanOrdPointsColumns =
    "select op.ID, op.ODR_ID, o.ORD_DATETIME, o.IS_CLOSED,\n"
    "  (select Client_SName from GET_CLIENT_BYORD(op.ODR_ID)) CLIENT_NAME,\n"
    "  op.SPEC_ID, (select Name from SPECS where SPECS.ID = op.SPEC_ID) SPEC_NAME,\n"
    "  op.STARTTIME, op.ENDTIME, op.PLANWORKERSNUM,\n"
    "  (select count(*) from WORKER_JOBS j where j.ORDER_POINT_ID = op.ID) PLANEDWORKERSNUM,\n"
    "  (select FILLSTATUS from GET_ORD_FILLSTATE(op.ID)) FILLSTATUS,\n"
    "  (select FILL_STR from GET_ORD_FILLSTATE(op.ID)) FILL_STR,\n"
    "  op.GEND_ID, (select NAME from GETNAMEFROMCAT(op.GEND_ID)) GEND_S,\n"
    "  op.COMMS, op.UPDATEUSER_ID, (select LOGIN from USERS where USERS.ID = op.UPDATEUSER_ID) USERLOGIN,\n"
    "  op.UPDATE_DATETIME\n"
    "from ORDER_POINTS op inner join orders o on (op.odr_id = o.id)\n";

} // namespace

QString TDM::workerCardColumnsSql() { return QString::fromUtf8(WorkersListColumns); }

void TDM::createStartupDatasets()
{
    WorkersList_Q = new Dataset(DB, WorkerTr, QStringLiteral("WorkersList_Q"), this);
    WorkersList_Q->setSelectSql(QString::fromUtf8(WorkersListColumns) + QStringLiteral("from workers w where w.ISOLD = 0"));
    WorkersList_Q->setRefreshSql(QString::fromUtf8(WorkersListColumns) + QStringLiteral("from WORKERS w\nwhere\n  ID = :ID"));
    WorkersList_Q->setModifySql(workersModifySql());
    WorkersList_Q->setInsertSql(workersInsertSql());
    WorkersList_Q->setDeleteSql(QStringLiteral("delete from WORKERS\nwhere\n  ID = :OLD_ID"));
    WorkersList_Q->setGenerator(QStringLiteral("GEN_WORKERS_ID"), Dataset::KeyPolicy::OnPost);

    WorkerSelectList_Q = new Dataset(DB, WorkerSelectList_Tr, QStringLiteral("WorkerSelectList_Q"), this);
    WorkerSelectList_Q->setSelectSql(lines({"", "Select ID, (select UchNum from GetUchNum(ID)) UchNum, FIO_SHORT", "      ",
                                            "    from workers w where  w.ISOLD = 0"}));
    WorkerSelectList_Q->setReadOnly(true);

    // Openers append their WHERE and ORDER BY.
    ClientTaxes_Q = new Dataset(DB, ClientTaxes_Tr, QStringLiteral("ClientTaxes_Q"), this);
    ClientTaxes_Q->setSelectSql(lines({"select Client_Taxes.id, CLIENT_ID, SPEC_ID,",
                                       "  (select Name from SPECS where SPECS.ID = Client_Taxes.SPEC_ID) SpecName,",
                                       "  ORDER_ID, HAVE_LKM, HOURS_OT, HOURS_DO, STAVKA, IS_COMMON", "from Client_Taxes"}));

    // A read-only list: the planning screen appends its filter and order.
    Plan_Ord_Points_Q = new Dataset(DB, Plan_Ord_Points_Tr, QStringLiteral("Plan_Ord_Points_Q"), this);
    Plan_Ord_Points_Q->setSelectSql(QString::fromUtf8(PlanOrdPointsColumns));
    Plan_Ord_Points_Q->setRefreshSql(QString::fromUtf8(PlanOrdPointsColumns) + QStringLiteral("where op.ID = :ID"));
    Plan_Ord_Points_Q->setReadOnly(true);

    Rep_ZP_Q = new Dataset(DB, Rep_Forms_Tr, QStringLiteral("Rep_ZP_Q"), this);
    Rep_ZP_Q->setSelectSql(lines({"Select w.ID Worker_ID, j.ID JOB_ID, O.id Ord_ID, op.ID Point_ID,",
                                  "       (select UchNum from GetUchNum(w.ID)) UchNum,  FIO,",
                                  "       PHONE1,  PASSPORT_SER, PASSPORT_NUM,",
                                  "       PASSP_ORGAN, PASSPDATE, BANKNAME, BANKBILL, BANKCARD,",
                                  "       Tarif as ZP",
                                  "",
                                  "",
                                  "       from workers w  inner join worker_jobs j on (w.id = j.worker_id)",
                                  "       inner join order_points op on (op.id = j.order_point_id)",
                                  "       inner join orders o on (o.id = op.odr_id) where o.is_closed = 1 and o.ord_datetime",
                                  "       between :Date1 and :Date2 and ((w.bankname is not null) or (w.bankbill is not null)",
                                  "       or (w.bankcard is not null)) and j.Payed <> 1",
                                  ""}));
    Rep_ZP_Q->setReadOnly(true);

    Rep_NetZP_Q = new Dataset(DB, Rep_Forms_Tr, QStringLiteral("Rep_NetZP_Q"), this);
    Rep_NetZP_Q->setSelectSql(lines({"       Select w.ID Worker_ID, j.ID JOB_ID, O.id Ord_ID, op.ID Point_ID,",
                                     "       (select UchNum from GetUchNum(w.ID)) UchNum,  FIO,",
                                     "       PHONE1,  PASSPORT_SER, PASSPORT_NUM,",
                                     "       PASSP_ORGAN, PASSPDATE, BANKNAME, BANKBILL, BANKCARD,",
                                     "       Tarif as ZP",
                                     "",
                                     "",
                                     "       from workers w  inner join worker_jobs j on (w.id = j.worker_id)",
                                     "       inner join order_points op on (op.id = j.order_point_id)",
                                     "       inner join orders o on (o.id = op.odr_id) where o.is_closed = 1 and (o.ord_datetime",
                                     "       between :Date1 and :Date2) and j.Payed <> 1 and TARIF <> 0 ",
                                     ""}));
    Rep_NetZP_Q->setReadOnly(true);
}

bool TDM::DataModuleCreate(StartupUi &ui, const QString &programDir)
{
    auto giveUp = [&] {
        ui.terminate();
        TerminateNeed = true;
        return false;
    };

    // 1
    KvelarConfig cfg;
    DebugMode = false;
    ui.setApplicationTitle(QStringLiteral("Kvelar"));
    if (DB->isOpen()) { DB->close(); }

    // 2
    const QString dir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    PRGDIR = QDir::cleanPath(dir) + QDir::separator();
    // The embedded engine's root and lock folder, checked before any attach.
    QString engineProblem;
    if (!FirebirdEnv::prepare(PRGDIR, engineProblem)) {
        ui.showFileError(engineProblem);
        return giveUp();
    }

    // 3: the designed texts, before any screen changes them.
    WorkerSelectDefSql = WorkerSelectList_Q->selectSql();
    ClientTaxesDefSql = ClientTaxes_Q->selectSql();
    PlanOrdPointsDefSQL = Plan_Ord_Points_Q->selectSql();
    Rep_ZP_DefSQl = Rep_ZP_Q->selectSql();
    Rep_NetZP_DefSQl = Rep_NetZP_Q->selectSql();

    // 4
    ConnectionSettings settings;
    settings.database = PRGDIR + QLatin1String(DbFileName);
    settings.password = defaultDbPassword();

    // 5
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

    // 6: a database on a server (host:path) cannot be looked for here.
    const int colon = settings.database.indexOf(QLatin1Char(':'));
    const bool onServer = colon > 1 && !settings.database.startsWith(QLatin1Char('/'));
    if (!onServer && !QFileInfo::exists(settings.database)) { ui.setApplicationTitle(QStringLiteral("Brantel")); }

    // 7
    try {
        connectTo(settings);
    } catch (const DbError &) {
        ui.showConnectError();
        return giveUp();
    }

    // 8, 9
    QString typedLogin;
    if (!ui.signIn(cfg.value(QLatin1String(KvelarConfig::LastLoginKey)), typedLogin)) { return giveUp(); }
    cfg.setValue(QLatin1String(KvelarConfig::LastLoginKey), typedLogin);
    try {
        cfg.save();
    } catch (const DbError &e) {
        // The sign-in stands; only the remembered login is lost.
        ui.showFileError(e.message());
    }

    // 10
    QString upgradeMessage;
    if (!UpgradeDB(upgradeMessage)) {
        ui.showMessage(upgradeMessage);
        return giveUp();
    }
    IndexStats::refreshIfStale(DB); // before any statement or procedure plans by stale figures

    // 11, 12
    try {
        WorkerTr->commitIfActive();
        WorkersList_Q->open();
        RefreshCatalogs();
    } catch (const DbError &e) {
        ui.showFileError(e.message());
        return giveUp();
    }
    return true;
}
