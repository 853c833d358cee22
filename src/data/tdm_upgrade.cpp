// Schema upgrade: the steps from older versions of the database to the
// current one. Each step first looks at what is already there, so that a step
// that failed half-way is completed by the next start instead of failing again.
#include "tdm.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString UpgradeErrorText = QStringLiteral("Ошибка обновления базы данных. Обратитесь к разработчику!");

QString missingScriptText(int folder)
{
    return QStringLiteral(
               "Отсутствует скрипты обновления в папке \"UpdateScripts\\%1\". Проверьте ее наличие в папке с программой.")
        .arg(folder);
}

const char *const CheckOrdClosedSql =
    "create or alter procedure CHECK_ORD_CLOSED (ORD_ID integer not null, POINT_ID integer not null) returns ( CLOSED smallint) "
    "as  declare variable ORD_ID_ integer; begin   closed = 0;  if (ORD_ID >0) then begin select IS_CLOSED from Orders where ID = "
    ":ord_id   into closed;  end else begin     Select o.odr_id,(select IS_CLOSED from Orders where ID = o.odr_id)  from "
    "order_points o where o.id = :point_id  into ord_id_, closed; end  if (closed is null) then closed = 0;   suspend; end";

// Metadata names are upper-case identifiers of this program: safe to quote into the text.
bool columnExists(TDM &dm, const char *table, const char *column)
{
    return !dm.readRow(
                  QStringLiteral("select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = '%1' and RDB$FIELD_NAME = '%2'")
                      .arg(QLatin1String(table), QLatin1String(column)))
                .isEmpty();
}

bool indexExists(TDM &dm, const char *index)
{
    return !dm.readRow(QStringLiteral("select 1 from RDB$INDICES where RDB$INDEX_NAME = '%1'").arg(QLatin1String(index)))
                .isEmpty();
}

QString fieldSource(TDM &dm, const char *table, const char *column)
{
    return dm
        .readValue(QStringLiteral("select RDB$FIELD_SOURCE from RDB$RELATION_FIELDS where RDB$RELATION_NAME = '%1' and "
                                  "RDB$FIELD_NAME = '%2'")
                       .arg(QLatin1String(table), QLatin1String(column)))
        .toString()
        .trimmed();
}

// The script of a step, or false when its file is missing.
bool runScript(TDM &dm, int folder) { return dm.UpdateDBbyScript(QStringLiteral("%1\\1.sql").arg(folder)); }

}   // namespace

bool TDM::UpgradeDB(QString &message)
{
    try {
        const QString stored = GetSysParam(QStringLiteral("DB_VER")).trimmed();
        bool ok = false;
        const int parsed = stored.toInt(&ok);
        if (!ok || parsed < -32768 || parsed > 32767) {
            message = UpgradeErrorText;
            return false;
        }
        qint16 v = static_cast<qint16>(parsed);
        auto reached = [&](qint16 next) {
            SaveSysParam(QStringLiteral("DB_VER"), QString::number(next));
            v = next;
        };

        if (v < CurrentDbVersion) {
            if (v == 1) {
                // A native BOOLEAN would refuse "= 1": the column takes the schema's quoted domain.
                if (!columnExists(*this, "ORDERS", "IS_CLOSED")) {
                    UpdateDBbySQL(QStringLiteral("ALTER TABLE ORDERS ADD IS_CLOSED \"BOOLEAN\""));
                }
                // "create or alter" meets an existing procedure by itself.
                UpdateDBbySQL(QString::fromLatin1(CheckOrdClosedSql));
                UpdateDBbySQL(
                    QStringLiteral("update order_points_reports r set  r.client_dep_id = 0 where r.client_dep_id is null"));
                reached(2);
            }
            if (v == 2) {
                if (!columnExists(*this, "WORKER_JOBS", "UNIFORM")) {
                    UpdateDBbySQL(QStringLiteral("ALTER TABLE WORKER_JOBS ADD UNIFORM MONEY DEFAULT 0"));
                }
                UpdateDBbySQL(QStringLiteral("update worker_jobs j set j.uniform = 0"));
                reached(3);
            }
            if (v == 3) {
                if (!runScript(*this, 4)) {
                    message = missingScriptText(4);
                    return false;
                }
                reached(4);
            }
            if (v == 4) {
                // The server's own statement instead of writing its system table.
                if (fieldSource(*this, "USERS", "ISADMIN") != QLatin1String("PKINT")) {
                    UpdateDBbySQL(QStringLiteral("ALTER TABLE USERS ALTER ISADMIN TYPE PKINT"));
                }
                UpdateDBbySQL(QStringLiteral("UPDATE USERS  SET ISADMIN = 3 WHERE  ISADMIN = 0"));
                reached(5);
            }
            if (v == 5) {
                if (!runScript(*this, 6)) {
                    message = missingScriptText(6);
                    return false;
                }
                reached(6);
            }
            if (v == 6) {
                if (!indexExists(*this, "ORDERS_IDX1")) {
                    UpdateDBbySQL(QStringLiteral("CREATE INDEX ORDERS_IDX1 ON ORDERS (ORD_DATETIME)"));
                }
                if (!indexExists(*this, "WORKER_JOBS_IDX1")) {
                    UpdateDBbySQL(QStringLiteral("CREATE INDEX WORKER_JOBS_IDX1 ON WORKER_JOBS (WORKER_ID)"));
                }
                if (!indexExists(*this, "ORDERS_IDX2")) {
                    UpdateDBbySQL(QStringLiteral("CREATE INDEX ORDERS_IDX2 ON ORDERS (CLIENT_ID)"));
                }
                reached(7);
            }
        }
    } catch (const std::exception &) {
        message = UpgradeErrorText;
        return false;
    }
    try {
        WidenUserPass();
    } catch (const DbError &) {
        // Sign-in works with the narrow column (plain passwords stay as they are).
    }
    try {
        AddRegisterIndex();
    } catch (const DbError &) {
        // Only the register's speed depends on it; another start tries again.
    }
    try {
        AddClientOrdersIndex();
    } catch (const DbError &) {
        // Only the order list's speed depends on it; another start tries again.
    }
    try {
        AddJobDates();
    } catch (const DbError &) {
        // Hours keep being read through the orders until another start completes it.
    }
    try {
        AddWorkerNameIndex();
    } catch (const DbError &) {
        // Only the speed of finding a worker by name depends on it; another start tries again.
    }
    try {
        AddWorkerJobLocks();
    } catch (const DbError &) {
        // Saving a job says what is missing; another start tries again.
    }
    return true;
}

void TDM::WidenUserPass()
{
    const QList<QVariant> row = readRow(QStringLiteral(
        "select f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_TYPE from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = "
        "rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = 'USERS' and rf.RDB$FIELD_NAME = 'PASS'"));
    if (row.size() < 2 || row.at(0).isNull()) { return; }
    if (row.at(0).toInt() < 255) { UpdateDBbySQL(QStringLiteral("ALTER TABLE USERS ALTER PASS TYPE VARCHAR(255)")); }
}

// Databases made before the register's index existed get it once; the version
// stays as it is. The index only speeds up the short-name order of the list.
// Databases made before the jobs carried their order's date get it once, in
// an order that keeps every step's state right: the column, the triggers
// that date every job stored from now on, the dates of the stored jobs (their
// update times kept), the index, and last the hours procedure that reads the
// dates. The procedure reading the column marks the step done.
bool TDM::jobDatesReady()
{
    if (!m_jobDatesReady) {
        m_jobDatesReady = !readRow(QStringLiteral("select 1 from RDB$DEPENDENCIES where RDB$DEPENDENT_NAME = 'GETWORKEDHOURS' "
                                                  "and RDB$DEPENDED_ON_NAME = 'WORKER_JOBS' and RDB$FIELD_NAME = 'JOB_DATE'"))
                               .isEmpty();
    }
    return *m_jobDatesReady;
}

void TDM::AddJobDates()
{
    if (jobDatesReady()) { return; }
    // A million jobs take minutes to date: the user is told what he waits for.
    struct LongStep
    {
        const std::function<void(const QString &)> &report;
        explicit LongStep(const std::function<void(const QString &)> &r) : report(r)
        {
            if (report) {
                report(QStringLiteral("Обновление базы данных: заказы проставляются в назначения сотрудников. Подождите…"));
            }
        }
        ~LongStep()
        {
            if (report) { report(QString()); }
        }
    } busy(onLongStep);
    if (!columnExists(*this, "WORKER_JOBS", "JOB_DATE")) {
        UpdateDBbySQL(QStringLiteral("ALTER TABLE WORKER_JOBS ADD JOB_DATE DATE"));
    }
    runBuiltInScript(DB, QStringLiteral("jobdates.sql"));
    UpdateDBbySQL(QStringLiteral(
        "EXECUTE BLOCK AS BEGIN "
        "RDB$SET_CONTEXT('USER_TRANSACTION', 'JOB_DATE_SYNC', '1'); "
        "UPDATE WORKER_JOBS J SET J.JOB_DATE = (SELECT O.ORD_DATETIME FROM ORDER_POINTS P JOIN ORDERS O ON O.ID = P.ODR_ID "
        "WHERE P.ID = J.ORDER_POINT_ID) WHERE J.JOB_DATE IS NULL; "
        "RDB$SET_CONTEXT('USER_TRANSACTION', 'JOB_DATE_SYNC', NULL); END"));
    if (!indexExists(*this, "WORKER_JOBS_WORKER_DATE")) {
        UpdateDBbySQL(QStringLiteral("CREATE INDEX WORKER_JOBS_WORKER_DATE ON WORKER_JOBS (WORKER_ID, JOB_DATE)"));
    }
    runBuiltInScript(DB, QStringLiteral("workedhours.sql"));
    m_jobDatesReady = true;
}

void TDM::AddClientOrdersIndex()
{
    if (indexExists(*this, "ORDERS_CLIENT_DATE_DESC")) { return; }
    UpdateDBbySQL(QStringLiteral("CREATE DESCENDING INDEX ORDERS_CLIENT_DATE_DESC ON ORDERS (CLIENT_ID, ORD_DATETIME)"));
}

void TDM::AddRegisterIndex()
{
    if (indexExists(*this, "WORKERS_FIO_SHORT_IDX")) { return; }
    UpdateDBbySQL(QStringLiteral("CREATE INDEX WORKERS_FIO_SHORT_IDX ON WORKERS (FIO_SHORT, ID)"));
}

// The same for the index that finds workers by the beginning of their short
// name upper-cased (the planning tab's worker combo): without it every
// keystroke reads the whole register.
void TDM::AddWorkerNameIndex()
{
    if (indexExists(*this, "WORKERS_FIO_UPPER_IDX")) { return; }
    UpdateDBbySQL(QStringLiteral("CREATE INDEX WORKERS_FIO_UPPER_IDX ON WORKERS COMPUTED BY (UPPER(FIO_SHORT))"));
}
