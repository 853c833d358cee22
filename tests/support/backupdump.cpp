/*
 * Reads a whole database into text lines so that a database and its copy can be compared.
 * fileSettings points at a database file and uses the program's default password. rows opens that
 * database, lists the user tables and then reads every table's rows, all under one snapshot
 * transaction.
 */
#include "backupdump.h"

#include "money.h"
#include "tdm.h"

namespace BackupDump {

ConnectionSettings fileSettings(const QString &path)
{
    ConnectionSettings s;
    s.database = path;
    s.password = TDM::defaultDbPassword();
    return s;
}

QStringList rows(const ConnectionSettings &where)
{
    Connection db;
    db.open(where);
    // One snapshot transaction serves both the table list and every table read, so all lines
    // describe the same moment of the database.
    Transaction tr(&db, QStringLiteral("DumpTr"), Isolation::Snapshot);
    QStringList tables;
    {
        // Only user tables are listed: system relations have a nonzero flag (a null flag counts as
        // 0), and views are left out because they carry view BLR.
        Statement st(&db, &tr,
                     QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                    "and RDB$VIEW_BLR is null order by 1"));
        st.openCursor();
        while (st.fetch()) { tables << st.value(0).toString(); }
    }
    QStringList out;
    for (const QString &table : std::as_const(tables)) {
        // Names read from the server's own tables, quoted as identifiers.
        Statement st(&db, &tr, QStringLiteral("select * from \"%1\" order by 1").arg(table));
        st.openCursor();
        while (st.fetch()) {
            QStringList line{table};
            for (int c = 0; c < st.columnCount(); ++c) {
                const QVariant v = st.value(c);
                // Blobs are compared by content, as Base64. Money is written as its SQL text.
                // Nulls print as <null>, so they differ from an empty string.
                if (v.typeId() == qMetaTypeId<BlobRef>()) {
                    line << QString::fromLatin1(Statement::readBlob(&tr, v.value<BlobRef>()).toBase64());
                } else if (v.typeId() == qMetaTypeId<Money>()) {
                    line << v.value<Money>().toSqlText();
                } else {
                    line << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                }
            }
            out << line.join(QLatin1Char('|'));
        }
    }
    tr.commit();
    return out;
}

}   // namespace BackupDump
