#pragma once

#include "testdb.h"

#include <QStringList>

// An editable dataset over SPECS as the screens define theirs: money, a
// yes/no column and a server-filled key.
inline Dataset *specsDataset(TestDb &db, const QString &name = QStringLiteral("Specs_Q"))
{
    auto *d = new Dataset(db.dm().DB, db.dm().CatalogTr, name, &db.dm());
    d->setSelectSql("select ID, NAME, WORKER_TAX_DEF, ISOLD from SPECS order by ID");
    d->setRefreshSql("select ID, NAME, WORKER_TAX_DEF, ISOLD from SPECS where ID = :ID");
    d->setInsertSql("insert into SPECS (ID, NAME, WORKER_TAX_DEF, ISOLD) values (:ID, :NAME, :WORKER_TAX_DEF, :ISOLD)");
    d->setModifySql("update SPECS set NAME = :NAME, WORKER_TAX_DEF = :WORKER_TAX_DEF, ISOLD = :ISOLD where ID = :OLD_ID");
    d->setDeleteSql("delete from SPECS where ID = :OLD_ID");
    d->setGenerator("GEN_SPECS_ID", Dataset::KeyPolicy::OnNewRow);
    return d;
}

// Adds specialties with the given names (ID 1, 2, ...) and a rate of 10 * ID.
inline void addSpecs(TestDb &db, const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i) {
        db.exec(QStringLiteral("insert into SPECS (ID, NAME, WORKER_TAX_DEF, ISOLD) values (%1, %2, %3, %4)")
                    .arg(i + 1)
                    .arg(TDM::quoted(names.at(i)))
                    .arg((i + 1) * 10)
                    .arg(i % 2));
    }
    db.exec("set generator GEN_SPECS_ID to 1000");
}
