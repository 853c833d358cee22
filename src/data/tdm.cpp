#include "tdm.h"

#include "sqlparams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TDM *DM = nullptr;

QString TDM::defaultDbPassword() { return QStringLiteral("plovidune"); }

TDM::TDM(QObject *parent) : QObject(parent), DB(new Connection(this))
{
    setObjectName(QStringLiteral("DM"));
    using I = Isolation;
    using A = AutoStop;
    WorkerTr = makeTr(QStringLiteral("WorkerTr"), I::Snapshot, A::RollbackRetaining);
    ClientTr = makeTr(QStringLiteral("ClientTr"), I::Snapshot, A::RollbackRetaining);
    ClientDeps_Tr = makeTr(QStringLiteral("ClientDeps_Tr"), I::Snapshot, A::RollbackRetaining);
    ClientTaxes_Tr = makeTr(QStringLiteral("ClientTaxes_Tr"), I::Snapshot, A::Rollback);
    MenOdrTr = makeTr(QStringLiteral("MenOdrTr"), I::Snapshot, A::RollbackRetaining);
    Men_OrdPoints_Tr = makeTr(QStringLiteral("Men_OrdPoints_Tr"), I::Snapshot, A::RollbackRetaining);
    Men_OrdReports_Tr = makeTr(QStringLiteral("Men_OrdReports_Tr"), I::Snapshot, A::None);
    Men_Jobs_Tr = makeTr(QStringLiteral("Men_Jobs_Tr"), I::Snapshot, A::RollbackRetaining);
    WorkerSpecs_Tr = makeTr(QStringLiteral("WorkerSpecs_Tr"), I::Snapshot, A::RollbackRetaining);
    WorkerComms_Tr = makeTr(QStringLiteral("WorkerComms_Tr"), I::Snapshot, A::Rollback);
    Plan_Ord_Points_Tr = makeTr(QStringLiteral("Plan_Ord_Points_Tr"), I::Snapshot, A::None);
    Plan_PointJobs_tr = makeTr(QStringLiteral("Plan_PointJobs_tr"), I::Snapshot, A::None);
    Plan_WorkerJobs_Tr = makeTr(QStringLiteral("Plan_WorkerJobs_Tr"), I::Snapshot, A::None);
    CatalogTr = makeTr(QStringLiteral("CatalogTr"), I::Snapshot, A::RollbackRetaining);
    MenWorker_Tr = makeTr(QStringLiteral("MenWorker_Tr"), I::ReadCommittedReadOnly, A::Rollback);
    PlanWorker_Tr = makeTr(QStringLiteral("PlanWorker_Tr"), I::ReadCommittedReadOnly, A::Rollback);
    WorkerSelected_Tr = makeTr(QStringLiteral("WorkerSelected_Tr"), I::Snapshot, A::Rollback);
    WorkerSelectList_Tr = makeTr(QStringLiteral("WorkerSelectList_Tr"), I::Snapshot, A::Rollback);
    // Read committed without record versions would wait on our own uncommitted rows.
    Counts_Tr = makeTr(QStringLiteral("Counts_Tr"), I::ReadCommittedReadOnly, A::RollbackRetaining);
    Rep_Forms_Tr = makeTr(QStringLiteral("Rep_Forms_Tr"), I::ConcurrencyNoWait, A::RollbackRetaining);
    CustRTr = makeTr(QStringLiteral("CustRTr"), I::ReadCommittedReadOnly, A::None);
    CustRWTr = makeTr(QStringLiteral("CustRWTr"), I::Snapshot, A::None);
    DefTr = makeTr(QStringLiteral("DefTr"), I::Snapshot, A::RollbackRetaining);

    CustRQuery = new Dataset(DB, CustRTr, QStringLiteral("CustRQuery"), this);
    CustRQuery->setReadOnly(true);
    CustRWQuery = new Dataset(DB, CustRWTr, QStringLiteral("CustRWQuery"), this);

    SpecsCat = makeLookup(QStringLiteral("SpecsCat"), QStringLiteral("select * from SPECS where  (isOLD is null) or (IsOLD = 0)  order by Name"));
    WorkerStatus_Cat_Q = makeLookup(QStringLiteral("WorkerStatus_Cat_Q"),
        QStringLiteral("select * from catalog where catalog.catnum = 400 and catalog.id > catalog.catnum*10 and  ((isOLD is null) or (IsOLD = 0)) order by name"));
    UsersCat = makeLookup(QStringLiteral("UsersCat"), QStringLiteral("Select ID, LOGIN from Users"));
    GendF_Cat = makeLookup(QStringLiteral("GendF_Cat"), QStringLiteral("select * from catalog where catalog.catnum = 100 and catalog.id > catalog.catnum *10"));
    Gend_Cat_Q = makeLookup(QStringLiteral("Gend_Cat_Q"), QStringLiteral("select  ID, Name from catalog where Id in (1001,1002)"));
    WorkerDeps_Cat_Q = makeLookup(QStringLiteral("WorkerDeps_Cat_Q"),
        QStringLiteral("select * from catalog where catalog.catnum = 600 and catalog.id > catalog.catnum *10 and ( (isOLD is null) or (IsOLD = 0)) order by name"));
    Metro_Cat_Q = makeLookup(QStringLiteral("Metro_Cat_Q"), QStringLiteral("select * from  METRO_STATIONS where  (isOLD is null) or (IsOLD = 0)  order by Name"));
    CompUser_Cat_Q = makeLookup(QStringLiteral("CompUser_Cat_Q"),
        QStringLiteral("select * from catalog where catalog.catnum = 200 and catalog.id > catalog.catnum *10 and ( (isOLD is null) or (IsOLD = 0)) order by ID"));
    YESNO_CAT_Q = makeLookup(QStringLiteral("YESNO_CAT_Q"), QStringLiteral("select * from catalog where catalog.ID in (0,1)"));

    createStartupDatasets();
    createWorkerDatasets();
    createClientDatasets();
    createOrderDatasets();
    if (!DM) { DM = this; }
}

TDM::~TDM()
{
    try {
        commitPendingWrites();
    } catch (const DbError &) {
    }
    // Datasets and transactions go before the connection they use.
    qDeleteAll(findChildren<Dataset *>(Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<Transaction *>(Qt::FindDirectChildrenOnly));
    delete DB;
    if (DM == this) { DM = nullptr; }
}

Transaction *TDM::makeTr(const QString &name, Isolation iso, AutoStop stop) { return new Transaction(DB, name, iso, stop, this); }

Dataset *TDM::makeLookup(const QString &name, const QString &sql)
{
    auto *d = new Dataset(DB, CatalogTr, name, this);
    d->setSelectSql(sql);
    d->setReadOnly(true);
    return d;
}

QList<Transaction *> TDM::transactions() const { return findChildren<Transaction *>(Qt::FindDirectChildrenOnly); }

QString TDM::tempFilePath(const char *fileName) const
{
    return PRGDIR + QLatin1String(TempsDir) + QDir::separator() + QLatin1String(fileName);
}

void TDM::connectTo(const ConnectionSettings &settings) { DB->open(settings); }

void TDM::commitPendingWrites()
{
    if (!DB->isOpen()) { return; }
    for (Transaction *t : transactions()) {
        if (t->isActive() && t->hasPendingWrites()) {
            // A row still being edited is not the user's saved work; posted rows are.
            t->commit();
        }
    }
}

QString TDM::quoted(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QList<QVariant> TDM::readRow(const QString &sql)
{
    CustRQuery->close();
    CustRTr->commitIfActive();
    CustRQuery->setSelectSql(sql);
    CustRQuery->open();
    QList<QVariant> row;
    if (!CustRQuery->isEmpty()) {
        for (int c = 0; c < CustRQuery->fieldNames().size(); ++c) { row << CustRQuery->value(0, c); }
    }
    CustRQuery->close();
    return row;
}

QVariant TDM::readValue(const QString &sql, int column) { return readRow(sql).value(column); }

bool TDM::UpdateDBbySQL(const QString &sql)
{
    CustRWTr->commitIfActive();
    // A colon in a procedure body is not a parameter: the text goes as it is.
    runOnCustRW(sql);
    return true;
}

QString TDM::updateScriptsDir() const { return PRGDIR + QStringLiteral("UpdateScripts"); }

bool TDM::UpdateDBbyScript(const QString &scriptName)
{
    QString rel = scriptName;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir(updateScriptsDir()).filePath(rel);
    if (!QFileInfo::exists(path)) { return false; }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) { throw DbError(QStringLiteral("Не удалось прочитать файл %1.").arg(QDir::toNativeSeparators(path))); }
    const QString text = QString::fromUtf8(f.readAll());
    CustRWTr->commitIfActive();
    runOnCustRW(text);
    return true;
}

// Runs one statement and commits it; a statement or commit the server refuses
// is rolled back, so that nothing of it stays pending.
void TDM::runOnCustRW(const QString &sql)
{
    try {
        Statement s(DB, CustRWTr, sql);
        s.execute();
        CustRWTr->commitIfActive();
    } catch (const DbError &) {
        if (CustRWTr->isActive()) { CustRWTr->rollback(); }
        throw;
    }
}
