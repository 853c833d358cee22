/*
 * This builds and tears down the data module. The constructor makes the connection, then the three
 * shared transactions and the two shared one-shot datasets, then each subsystem's datasets, and
 * last saves the designed texts of the filtered datasets. That order matters because
 * saveDesignedTexts reads datasets that the create steps made. The first instance becomes the
 * global DM. The destructor commits posted work, then deletes datasets and transactions before the
 * connection they use.
 */
#include "tdm.h"

#include "sqlparams.h"
#include "writescope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// This is set by the first TDM constructed and cleared only when that same instance is destroyed.
TDM *DM = nullptr;

QString TDM::defaultDbPassword() { return QStringLiteral("plovidune"); }

TDM::TDM(QObject *parent) : QObject(parent), DB(new Connection(this))
{
    setObjectName(QStringLiteral("DM"));
    CustRTr = makeTr(QStringLiteral("CustRTr"), Isolation::ReadCommittedReadOnly, AutoStop::None);
    CustRWTr = makeTr(QStringLiteral("CustRWTr"), Isolation::Snapshot, AutoStop::None);
    DefTr = makeTr(QStringLiteral("DefTr"), Isolation::Snapshot, AutoStop::RollbackRetaining);

    CustRQuery = new Dataset(DB, CustRTr, QStringLiteral("CustRQuery"), this);
    CustRQuery->setReadOnly(true);
    CustRWQuery = new Dataset(DB, CustRWTr, QStringLiteral("CustRWQuery"), this);

    createCatalogDatasets();
    createWorkerDatasets();
    createClientDatasets();
    createOrderDatasets();
    createPlanningDatasets();
    createReportDatasets();
    // This must run after the create steps, because it reads their datasets' select texts.
    saveDesignedTexts();
    if (!DM) { DM = this; }
}

TDM::~TDM()
{
    try {
        // Errors from the final commit are swallowed so that destruction always completes.
        commitPendingWrites();
    } catch (const DbError &) {}
    // Datasets and transactions go before the connection they use.
    qDeleteAll(findChildren<Dataset *>(Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<Transaction *>(Qt::FindDirectChildrenOnly));
    delete DB;
    if (DM == this) { DM = nullptr; }
}

Transaction *TDM::makeTr(const QString &name, Isolation iso, AutoStop stop) { return new Transaction(DB, name, iso, stop, this); }

void TDM::saveDesignedTexts()
{
    WorkerSelectDefSql = WorkerSelectList_Q->selectSql();
    ClientTaxesDefSql = ClientTaxes_Q->selectSql();
    PlanOrdPointsDefSQL = Plan_Ord_Points_Q->selectSql();
    Rep_ZP_DefSQl = Rep_ZP_Q->selectSql();
    Rep_NetZP_DefSQl = Rep_NetZP_Q->selectSql();
}

QList<Transaction *> TDM::transactions() const { return findChildren<Transaction *>(Qt::FindDirectChildrenOnly); }

QString TDM::tempFilePath(const char *fileName) const
{
    // PRGDIR already ends in a separator, so this gives PRGDIR + "Temps" + separator + the file
    // name.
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
    // The shared query is closed first and again at the end, so each call starts from a free
    // dataset. A statement that returns no rows gives an empty list.
    CustRQuery->close();
    CustRQuery->setSelectSql(sql);
    CustRQuery->openFresh();
    QList<QVariant> row;
    if (!CustRQuery->isEmpty()) {
        for (int c = 0; c < CustRQuery->fieldNames().size(); ++c) { row << CustRQuery->value(0, c); }
    }
    CustRQuery->close();
    return row;
}

// QList::value gives an invalid QVariant when there is no row or the column is out of range.
QVariant TDM::readValue(const QString &sql, int column) { return readRow(sql).value(column); }

bool TDM::UpdateDBbySQL(const QString &sql)
{
    // A colon in a procedure body is not a parameter: the text goes as it is.
    runOnCustRW(sql);
    // The result is true whenever runOnCustRW returns.
    return true;
}

quint64 TDM::UpdateDBbySQL(const QStringList &statements)
{
    WriteScope scope(CustRWTr);
    quint64 changed = 0;
    // One WriteScope holds every statement, so all of them are committed together and the returned
    // count is the sum over the list.
    for (const QString &sql : statements) { changed += scope.execute(sql); }
    scope.commit();
    return changed;
}

QString TDM::updateScriptsDir() const { return PRGDIR + QStringLiteral("UpdateScripts"); }

bool TDM::UpdateDBbyScript(const QString &scriptName)
{
    QString rel = scriptName;
    // Backslashes are turned into slashes, so a Windows-style relative name resolves under the
    // scripts folder.
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir(updateScriptsDir()).filePath(rel);
    if (!QFileInfo::exists(path)) { return false; }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        throw DbError(QStringLiteral("Не удалось прочитать файл %1.").arg(QDir::toNativeSeparators(path)));
    }
    // The file is read as UTF-8 and sent whole as one statement, without splitSqlScript.
    runOnCustRW(QString::fromUtf8(f.readAll()));
    return true;
}

// Runs one statement on a fresh transaction and commits it; a statement or
// commit the server refuses is rolled back, so that nothing of it stays pending.
void TDM::runOnCustRW(const QString &sql)
{
    WriteScope scope(CustRWTr);
    scope.execute(sql);
    scope.commit();
}
