/*
 * Inserts rows through one prepared statement per RowWriter, reserves runs of keys from a
 * generator in a single query, and reads a single value from a query. All three run on the
 * caller's connection and transaction. RowWriter binds positional parameters in column order, and
 * IdBlock hands out the keys it reserved with scalarOf.
 */
#include "rowwriter.h"

namespace {

QString insertSql(const QString &table, const QStringList &columns, bool returningId)
{
    QStringList marks;
    // One "?" per column. Table T with columns A and B gives "insert into T (A, B) values (?, ?)".
    for (qsizetype i = 0; i < columns.size(); ++i) { marks << QStringLiteral("?"); }
    QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (returningId) { sql += QStringLiteral(" returning ID"); }
    return sql;
}

}   // namespace

RowWriter::RowWriter(Connection *db, Transaction *tr, const QString &table, const QStringList &columns, bool returningId)
    : m_columns(static_cast<int>(columns.size())),
      m_returningId(returningId),
      m_st(db, tr, insertSql(table, columns, returningId))
{}

qint64 RowWriter::insert(const QList<QVariant> &values)
{
    // The count is checked before anything is bound, so a wrong-length list throws without
    // touching the statement.
    if (values.size() != m_columns) {
        throw DbError(QStringLiteral("Неверное число значений для вставки: %1 вместо %2.").arg(values.size()).arg(m_columns));
    }
    for (int i = 0; i < m_columns; ++i) { m_st.setParam(i, values.at(i)); }
    m_st.execute();
    // Without the returning clause there is no value to read, so 0 is returned.
    return m_returningId ? m_st.value(0).toLongLong() : 0;
}

IdBlock::IdBlock(Connection *db, Transaction *tr, const QString &generator, qint64 count)
{
    // With no block reserved, m_next stays 0 and the first next() throws.
    if (count <= 0) { return; }
    // The generator name is one of ours, never user text.
    const qint64 top =
        scalarOf(db, tr, QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(generator).arg(count)).toLongLong();
    m_next = top - count + 1;
    m_last = top;
}

qint64 IdBlock::next()
{
    if (m_next == 0 || m_next > m_last) { throw DbError(QStringLiteral("Блок ключей исчерпан.")); }
    return m_next++;
}

QVariant scalarOf(Connection *db, Transaction *tr, const QString &sql, const QList<QVariant> &params)
{
    Statement st(db, tr, sql);
    for (int i = 0; i < params.size(); ++i) { st.setParam(i, params.at(i)); }
    st.openCursor();
    QVariant v;
    // When no row comes back, the result is a null QVariant, which toLongLong() turns into 0.
    if (st.fetch()) { v = st.value(0); }
    st.closeCursor();
    return v;
}
