#pragma once

#include "dberror.h"
#include "fbclient.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

// A query with its write statements: the rows of a select, a current row, and
// editing that posts a row through the modify or insert statement and reads
// it back through the refresh statement. Statements use ":NAME" for a field
// of the row being written and ":OLD_NAME" for its value before the edit.
class Dataset : public QObject
{
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)
    enum class KeyPolicy { None, OnNewRow, OnPost };

    Dataset(Connection *db, Transaction *tr, const QString &name, QObject *parent = nullptr);
    ~Dataset() override;

    QString name() const { return objectName(); }
    Transaction *transaction() const { return m_tr.data(); }
    Connection *connection() const { return m_db; }

    // Statements
    void setSelectSql(const QString &sql);
    QString selectSql() const { return m_selectSql; }
    void setRefreshSql(const QString &sql)
    {
        m_refreshSql = sql;
        m_refreshStmt.reset();
    }
    void setModifySql(const QString &sql)
    {
        m_modifySql = sql;
        m_modifyStmt.reset();
    }
    void setInsertSql(const QString &sql)
    {
        m_insertSql = sql;
        m_insertStmt.reset();
    }
    void setDeleteSql(const QString &sql)
    {
        m_deleteSql = sql;
        m_deleteStmt.reset();
    }
    QString refreshSql() const { return m_refreshSql; }
    QString modifySql() const { return m_modifySql; }
    QString insertSql() const { return m_insertSql; }
    QString deleteSql() const { return m_deleteSql; }
    void setGenerator(const QString &generator, KeyPolicy policy, const QString &keyField = QStringLiteral("ID"));
    QString keyField() const { return m_keyField; }
    // Passed to the server as it stands, without looking for ":NAME" (procedure bodies).
    void setParamCheck(bool on) { m_paramCheck = on; }

    // Parameters of the select, by name.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    QStringList paramNames() const;

    // Read-only datasets refuse editing.
    void setReadOnly(bool ro) { m_readOnly = ro; }
    bool isReadOnly() const { return m_readOnly; }
    // Rows read from the server in one go when opening and when more are asked for
    // (0: all rows at once).
    void setFetchBlock(int rows) { m_fetchBlock = rows; }

    // A long list holds only the columns its select reads (the key and what
    // the list shows); the current row is read in full through the refresh
    // statement, by its key, when it is first asked for. The fields are the
    // refresh statement's columns (plus any the select adds); a field the
    // select does not read is null on rows other than the current one. A new
    // row is added without reading the list to its end.
    void setRowByKey(bool on) { m_rowByKey = on; }
    bool readsRowByKey() const { return m_rowByKey; }

    // Fields that the screens show or set but no statement stores.
    void addCalculatedField(const QString &name);
    // The name a field goes by on screen (its caption), for messages; the
    // field's own name when none was given.
    void setDisplayLabel(const QString &field, const QString &label);
    QString displayLabel(const QString &field) const;

    // Opening and moving
    void open();
    void close();
    void reopen()
    {
        close();
        open();
    }
    // Opens on a fresh transaction: the dataset's transaction is committed
    // first when active (which closes its datasets), so that the rows are the
    // ones the server holds now.
    void openFresh();
    bool isOpen() const { return m_state != Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == Edit || m_state == Insert; }
    // The row being inserted (not yet stored); -1 otherwise.
    int pendingRow() const { return m_state == Insert ? m_insertedRow : -1; }
    // True while the dataset reports a change of its rows (an appended or
    // dropped new row): moving then is ignored, the dataset says where it is
    // when the change is over.
    bool isChangingRows() const { return m_changingRows > 0; }
    bool canFetchMore() const;
    int fetchMore(int rows = 0);   // returns the number of rows read
    void fetchAll();
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int currentRow() const { return m_current; }
    // Posts a pending edit first; false when the edit stays (refused) or the
    // dataset is in the middle of a change of its rows.
    bool setCurrentRow(int row);
    void first()
    {
        if (!m_rows.isEmpty()) { setCurrentRow(0); }
    }
    void last()
    {
        fetchAll();
        if (!m_rows.isEmpty()) { setCurrentRow(rowCount() - 1); }
    }
    bool next();
    bool prior();
    // Moves to the first row whose field equals value (fetching as needed).
    bool locate(const QString &field, const QVariant &value);
    // Row number holding key value, fetching as needed; -1 when none.
    int findRow(const QString &field, const QVariant &value);

    // Fields
    QStringList fieldNames() const { return m_fieldNames; }
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // The current row's value (the edited value while editing); null without a row.
    QVariant value(const QString &field) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &field) const { return value(row, fieldIndex(field)); }
    QVariant oldValue(const QString &field) const;
    bool isNull(const QString &field) const { return value(field).isNull(); }
    QString text(const QString &field) const { return value(field).toString(); }
    qint64 intValue(const QString &field) const { return value(field).toLongLong(); }
    // Blob contents: blob references are read on demand, text blobs decoded.
    QByteArray blob(const QString &field) const;
    // Sets a field of the row being edited; refuses text that WIN1251 cannot hold.
    void setValue(const QString &field, const QVariant &value);
    bool isModified() const { return m_modified; }

    // Editing
    void edit();
    void append();
    // Writes the row. A refusal of the server calls onPostError, which tells the
    // user; the row stays in editing and AbortAction ends the caller's action.
    // Without an onPostError the DbError itself reaches the caller.
    void post();
    void cancel();
    void deleteRow();
    // Posts a pending edit, if any.
    void checkBrowseMode();

    // Checks that editors of the row make before it is saved (an entry that
    // cannot be stored yet); a check that fails has told the user and ends
    // the save with AbortAction. A check lives as long as its owner.
    void addPostCheck(QObject *owner, std::function<bool()> check);

    // Events, set by the data module.
    std::function<void(Dataset &)> afterOpen, afterClose, afterInsert, afterEdit, beforePost, afterPost, afterCancel,
        beforeDelete, afterDelete, afterScroll;
    std::function<void(Dataset &, const DbError &)> onPostError;
    // Value changes of a field while editing (recalculations).
    std::function<void(Dataset &, const QString &field)> onFieldChange;

signals:
    void opened();
    void closed();
    void stateChanged(Dataset::State state);
    void currentRowChanged(int row);
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended();
    void rowChanged(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void fieldChanged(const QString &field);
    void reset();

private:
    using Row = QVector<QVariant>;
    Statement &prepared(std::unique_ptr<Statement> &slot, QStringList &names, const QString &sql);
    void bindRowParams(Statement &stmt, const QStringList &names, const Row &row, const Row &old);
    void refreshRow(Row &row);
    void setState(State s);
    QVariant takeKey();
    QVariant resolve(const QVariant &v) const;
    Row emptyRow() const;
    // The value a stored row holds for a field (without the edit buffer).
    QVariant cell(int row, int column) const;
    // A stored row with every field: the current row's full read where there is one.
    Row fullRow(int row) const;
    // What the list keeps of a full row.
    Row storedRow(const Row &full) const;
    // The current row read by its key, for the fields the list does not keep.
    const Row *currentDetail() const;

    Connection *m_db;
    QPointer<Transaction> m_tr;
    QString m_selectSql, m_refreshSql, m_modifySql, m_insertSql, m_deleteSql;
    QString m_generator, m_keyField = QStringLiteral("ID");
    KeyPolicy m_keyPolicy = KeyPolicy::None;
    bool m_paramCheck = true;
    bool m_readOnly = false;
    int m_fetchBlock = 0;

    QHash<QString, QVariant> m_params;
    QStringList m_selectParamNames;
    std::unique_ptr<Statement> m_select;
    std::unique_ptr<Statement> m_refreshStmt, m_modifyStmt, m_insertStmt, m_deleteStmt;
    QStringList m_refreshNames, m_modifyNames, m_insertNames, m_deleteNames;
    bool m_eof = true;

    QStringList m_fieldNames;   // upper case
    QHash<QString, int> m_fieldIndex;
    QStringList m_calcFields;
    QHash<QString, QString> m_displayLabels;
    int m_selectColumns = 0;
    bool m_rowByKey = false;
    QVector<int> m_storedColumn;    // field -> column of a stored row (-1: read by key only)
    QVector<int> m_fieldOfStored;   // column of a stored row -> field
    mutable Row m_detail;           // the current row read by its key
    mutable QVariant m_detailKey;
    QVector<Row> m_rows;
    int m_current = -1;
    State m_state = Inactive;
    Row m_buffer;   // the row being edited
    Row m_old;      // its values before the edit
    bool m_modified = false;
    int m_insertedRow = -1;
    int m_rowBeforeInsert = -1;
    int m_changingRows = 0;
    bool m_posting = false;
    mutable QHash<quint64, QVariant> m_blobCache;
    QList<QPair<QPointer<QObject>, std::function<bool()>>> m_postChecks;
};
