#pragma once

#include "dataset.h"

#include <QString>
#include <QStringList>

class Transaction;

// A dataset of the data module described as data: what it reads, where it
// writes and how a new row gets its key. The refresh, modify, insert and
// delete statements are built from it; a statement that a screen needs in a
// special form is written out in the matching `...Sql` field instead.
//
//   WorkerDocs_Q = define({
//       .name = "WorkerDocs_Q",
//       .transaction = WorkerTr,
//       .select = "select * from DOCUMENTS\nwhere Worker_ID  = :Worker_ID order by ID",
//       .table = "DOCUMENTS",
//       .written = {"DOCNAME", "DOCUMENT", "UPDATEUSER_ID"},
//       .insertOnly = {"WORKER_ID"},
//       .generator = "GEN_DOCUMENTS_ID",
//       .keyPolicy = Dataset::KeyPolicy::OnNewRow,
//   });
struct DatasetDef
{
    QString name;
    Transaction *transaction = nullptr;
    // The select as designed; openers may add their filter and order to it.
    QString select;

    // The table the rows are written to; none: the dataset only reads.
    QString table;
    // The alias the select's columns give the table ("w" for "w.ISOLD").
    QString alias;
    // The select's columns, which a saved row is read back with.
    QString columns = QStringLiteral("*");
    // Columns that both a change and a new row write.
    QStringList written;
    // Columns only a new row writes (its owner); the key is added by itself.
    QStringList insertOnly;
    // Columns only a change of a stored row writes (its removal mark).
    QStringList modifyOnly;

    QString keyField = QStringLiteral("ID");
    QString generator;
    Dataset::KeyPolicy keyPolicy = Dataset::KeyPolicy::None;
    // Rows read in one go (0: all at once).
    int fetchBlock = 0;
    // The select reads the list's own columns; the current row is read in
    // full through the refresh statement (Dataset::setRowByKey).
    bool rowByKey = false;

    // Statements written out by hand; each replaces the one that would be built.
    QString refreshSql, modifySql, insertSql, deleteSql;
};

// The statements of a definition: the hand-written ones where given, the
// built ones otherwise; empty when the dataset has no table to write to.
struct DatasetStatements
{
    QString refresh, modify, insert, remove;
};
DatasetStatements buildStatements(const DatasetDef &def);

// A dataset made from its definition, owned by parent.
Dataset *makeDataset(Connection *db, const DatasetDef &def, QObject *parent);
