// Creating a database at the current schema version.
#include "tdm.h"

#include "sqlparams.h"

#include <QFile>

// Builds a database from SQL scripts compiled into the program as Qt resources, after registering
// that resource set. createDatabase creates the file, runs the schema, job-dates and worked-hours
// scripts with a commit after each statement, then the seed script in one transaction, and last
// applies forced writes.
static void initSchemaResources() { Q_INIT_RESOURCE(schema); }

namespace {

QString resourceText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) { throw DbError(QStringLiteral("Нет встроенного файла %1.").arg(path)); }
    return QString::fromUtf8(f.readAll());
}

void runScript(Connection *db, const QString &script, bool commitEach)
{
    Transaction tr(db, QStringLiteral("SchemaTr"), Isolation::Snapshot);
    for (const QString &stmt : splitSqlScript(script)) {
        Statement s(db, &tr, stmt);
        s.execute();
        // With commitEach, every statement is committed before the next one runs; the seed script
        // instead commits only once, at the end.
        if (commitEach) { tr.commit(); }
    }
    tr.commitIfActive();
}

}   // namespace

void TDM::runBuiltInScript(Connection *db, const QString &name)
{
    initSchemaResources();
    // The name is a path under the resource folder :/db/, for example "jobdates.sql".
    runScript(db, resourceText(QStringLiteral(":/db/") + name), true);
}

void TDM::createDatabase(Connection *db, const ConnectionSettings &settings)
{
    initSchemaResources();
    db->create(settings);
    runScript(db, resourceText(QStringLiteral(":/db/schema.sql")), true);
    runScript(db, resourceText(QStringLiteral(":/db/jobdates.sql")), true);
    runScript(db, resourceText(QStringLiteral(":/db/workedhours.sql")), true);
    runScript(db, resourceText(QStringLiteral(":/db/seed.sql")), false);
    db->applyForcedWrites();
}
