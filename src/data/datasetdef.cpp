/*
 * Turns a DatasetDef into its read-back and write statements and builds a Dataset from it.
 * buildStatements writes each statement from the table, the column lists and the key field, then
 * lets any hand-written statement replace the built one. makeDataset hands the result to a new
 * Dataset, which is read-only when no write statement came out.
 */
#include "datasetdef.h"

namespace {

// Each column assigns its same-named parameter: {"A", "B"} gives "  A = :A,\n  B = :B".
QString assignments(const QStringList &columns)
{
    QStringList sets;
    for (const QString &c : columns) { sets << QStringLiteral("  %1 = :%1").arg(c); }
    return sets.join(QStringLiteral(",\n"));
}

QString markers(const QStringList &columns)
{
    QStringList params;
    for (const QString &c : columns) { params << QLatin1Char(':') + c; }
    return params.join(QStringLiteral(", "));
}

// Refresh matches the key against its own field; modify and delete pass OLD_ plus the key, so a
// row whose key was edited is still found by its stored value.
QString keyCondition(const DatasetDef &def, const QString &param)
{
    return QStringLiteral("where\n  %1 = :%2").arg(def.keyField, param);
}

}   // namespace

DatasetStatements buildStatements(const DatasetDef &def)
{
    DatasetStatements s;
    if (!def.table.isEmpty()) {
        const QString from = def.alias.isEmpty() ? def.table : def.table + QLatin1Char(' ') + def.alias;
        s.refresh = QStringLiteral("select %1\nfrom %2\n").arg(def.columns.trimmed(), from) + keyCondition(def, def.keyField);

        const QStringList modified = def.written + def.modifyOnly;
        if (!modified.isEmpty()) {
            s.modify = QStringLiteral("update %1\nset\n").arg(def.table) + assignments(modified) + QLatin1Char('\n')
                       + keyCondition(def, QStringLiteral("OLD_") + def.keyField);
        }

        QStringList inserted = def.written + def.insertOnly;
        // Every built insert writes the key column, which is added unless it is already listed in
        // any letter case.
        if (!inserted.contains(def.keyField, Qt::CaseInsensitive)) { inserted << def.keyField; }
        s.insert = QStringLiteral("insert into %1\n  (%2)\nvalues\n  (%3)")
                       .arg(def.table, inserted.join(QStringLiteral(", ")), markers(inserted));

        s.remove = QStringLiteral("delete from %1\n").arg(def.table) + keyCondition(def, QStringLiteral("OLD_") + def.keyField);
    }
    if (!def.refreshSql.isEmpty()) { s.refresh = def.refreshSql; }
    if (!def.modifySql.isEmpty()) { s.modify = def.modifySql; }
    if (!def.insertSql.isEmpty()) { s.insert = def.insertSql; }
    if (!def.deleteSql.isEmpty()) { s.remove = def.deleteSql; }
    return s;
}

Dataset *makeDataset(Connection *db, const DatasetDef &def, QObject *parent)
{
    auto *d = new Dataset(db, def.transaction, def.name, parent);
    d->setSelectSql(def.select);
    const DatasetStatements s = buildStatements(def);
    d->setRefreshSql(s.refresh);
    d->setModifySql(s.modify);
    d->setInsertSql(s.insert);
    d->setDeleteSql(s.remove);
    d->setGenerator(def.generator, def.keyPolicy, def.keyField);
    // A refresh statement alone leaves the dataset read-only.
    d->setReadOnly(s.modify.isEmpty() && s.insert.isEmpty() && s.remove.isEmpty());
    d->setFetchBlock(def.fetchBlock);
    d->setRowByKey(def.rowByKey);
    return d;
}
