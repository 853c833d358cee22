/*
 * Implements a cached, editable view of one SQL select. open() runs the select through a Statement
 * and keeps the rows read in blocks. edit() and append() copy a row into a buffer that post()
 * writes with the insert or modify statement and cancel() drops. In key-read mode (m_rowByKey) the
 * stored rows hold only the list's own columns, and the other fields of the current row are read
 * on demand with the refresh statement. The insert, modify, delete and refresh statements are
 * prepared on first use, with their named parameters taken from row fields, OLD_ fields or the
 * dataset's params. Views follow through signals, while m_changingRows and m_posting block row
 * moves and second saves during a change or a save.
 */
#include "dataset.h"

#include "sqlparams.h"
#include "win1251.h"

namespace {
// Marks the time a change of rows is being reported.
struct ChangeGuard
{
    explicit ChangeGuard(int &depth) : m_depth(depth) { ++m_depth; }
    ~ChangeGuard() { --m_depth; }
    ChangeGuard(const ChangeGuard &) = delete;
    ChangeGuard &operator=(const ChangeGuard &) = delete;
    int &m_depth;
};
// Marks a save under way; cleared on every way out.
struct PostGuard
{
    // While the flag is set, setCurrentRow and append refuse to act and a second post() returns at
    // once.
    explicit PostGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~PostGuard() { m_flag = false; }
    PostGuard(const PostGuard &) = delete;
    PostGuard &operator=(const PostGuard &) = delete;
    bool &m_flag;
};
}   // namespace

Dataset::Dataset(Connection *db, Transaction *tr, const QString &name, QObject *parent) : QObject(parent), m_db(db), m_tr(tr)
{
    setObjectName(name);
    // open() attaches the dataset to its transaction again each time it opens.
    m_tr->attachDataset(this);
}

Dataset::~Dataset()
{
    // Every statement was made over m_tr and is released before the dataset detaches from it.
    m_select.reset();
    m_refreshStmt.reset();
    m_modifyStmt.reset();
    m_insertStmt.reset();
    m_deleteStmt.reset();
    if (m_tr) { m_tr->detachDataset(this); }
}

void Dataset::setSelectSql(const QString &sql)
{
    if (sql == m_selectSql) { return; }
    m_selectSql = sql;
    // While open, the prepared select is kept; open() compares its text and rebuilds it when the
    // text differs.
    if (!isOpen()) { m_select.reset(); }
}

void Dataset::setGenerator(const QString &generator, KeyPolicy policy, const QString &keyField)
{
    m_generator = generator;
    m_keyPolicy = policy;
    // Stored upper-case because fieldIndex looks names up upper-cased.
    m_keyField = keyField.toUpper();
}

// Parameter names are matched regardless of case: "client_id" and "Client_ID" are the same entry.
void Dataset::setParam(const QString &name, const QVariant &value) { m_params.insert(name.toUpper(), value); }

QVariant Dataset::param(const QString &name) const { return m_params.value(name.toUpper()); }

// Empty when parameter parsing is off, since the select is then sent as written.
QStringList Dataset::paramNames() const { return m_paramCheck ? parseNamedParams(m_selectSql).names : QStringList(); }

void Dataset::addCalculatedField(const QString &name)
{
    const QString n = name.toUpper();
    if (!m_calcFields.contains(n)) { m_calcFields << n; }
}

void Dataset::setDisplayLabel(const QString &field, const QString &label)
{
    // Trims, drops trailing colons and trims again: " Client :: " becomes "Client".
    QString l = label.trimmed();
    while (l.endsWith(QLatin1Char(':'))) { l.chop(1); }
    m_displayLabels.insert(field.toUpper(), l.trimmed());
}

QString Dataset::displayLabel(const QString &field) const
{
    const QString l = m_displayLabels.value(field.toUpper());
    // A field with no label shows its own name.
    return l.isEmpty() ? field : l;
}

int Dataset::fieldIndex(const QString &name) const { return m_fieldIndex.value(name.toUpper(), -1); }

Dataset::Row Dataset::emptyRow() const { return Row(m_fieldNames.size()); }

void Dataset::setState(State s)
{
    if (s == m_state) { return; }
    m_state = s;
    emit stateChanged(s);
}

// The statement is built once, on the first call for its slot, with named parameters replaced;
// names gets their order. An empty text throws DbError instead.
Statement &Dataset::prepared(std::unique_ptr<Statement> &slot, QStringList &names, const QString &sql)
{
    if (!slot) {
        if (sql.trimmed().isEmpty()) {
            throw DbError(QStringLiteral("Набор данных %1 не может сохранить запись: нет оператора для этого.").arg(name()));
        }
        const ParsedSql p = parseNamedParams(sql);
        slot = std::make_unique<Statement>(m_db, m_tr, p.sql);
        names = p.names;
    }
    return *slot;
}

void Dataset::open()
{
    // Opening an open dataset does nothing, so callers close it first to read again.
    if (isOpen()) { return; }
    QString text = m_selectSql;
    QStringList names;
    // With parameter parsing off, no parameters are bound.
    if (m_paramCheck) {
        const ParsedSql p = parseNamedParams(m_selectSql);
        text = p.sql;
        names = p.names;
    }
    if (!m_select || m_select->sql() != text) {
        m_select.reset();
        m_select = std::make_unique<Statement>(m_db, m_tr, text);
    }
    m_selectParamNames = names;
    // Parameters are bound by position in the order they appear; a parameter never set binds an
    // empty QVariant.
    for (int i = 0; i < names.size(); ++i) { m_select->setParam(i, m_params.value(names.at(i))); }
    m_select->openCursor();
    m_tr->attachDataset(this);

    const QStringList cols = m_select->columnNames();
    QStringList fields = cols;
    // Example: refresh columns ID, NAME, NOTE and list columns ID, CITY give the fields ID, NAME,
    // NOTE, CITY, with calculated fields after them.
    if (m_rowByKey) {
        // The fields are those of the full read; the list's own columns that
        // it lacks come after them.
        fields = prepared(m_refreshStmt, m_refreshNames, m_refreshSql).columnNames();
        for (const QString &c : cols) {
            if (!fields.contains(c)) { fields << c; }
        }
    }
    // The index is rebuilt only when the field list changes. It is filled from the last field to
    // the first, so a duplicated name maps to its first position: ID, NAME, ID gives ID → 0.
    if (fields + m_calcFields != m_fieldNames) {
        m_fieldNames = fields + m_calcFields;
        m_fieldIndex.clear();
        for (int i = m_fieldNames.size() - 1; i >= 0; --i) { m_fieldIndex.insert(m_fieldNames.at(i), i); }
    }
    m_selectColumns = static_cast<int>(cols.size());
    m_storedColumn.clear();
    m_fieldOfStored.clear();
    // m_storedColumn maps a field to its stored column, or -1 for fields only the refresh reads;
    // m_fieldOfStored maps back. With the example above: m_storedColumn is 0, -1, -1, 1 and
    // m_fieldOfStored is 0, 3.
    if (m_rowByKey) {
        m_storedColumn.fill(-1, m_fieldNames.size());
        for (int c = 0; c < cols.size(); ++c) {
            const int f = fieldIndex(cols.at(c));
            m_fieldOfStored << f;
            // A field listed twice by the select keeps its first stored column.
            if (m_storedColumn.at(f) < 0) { m_storedColumn[f] = c; }
        }
    }
    m_detail.clear();
    m_detailKey.clear();
    m_rows.clear();
    m_blobCache.clear();
    m_eof = false;
    m_modified = false;
    m_state = Browse;
    // Only the first block is read now; the current row is 0, or -1 on an empty result.
    fetchMore(m_fetchBlock);
    m_current = m_rows.isEmpty() ? -1 : 0;
    // The views are reset before they hear the new state and current row.
    emit reset();
    emit stateChanged(m_state);
    emit opened();
    emit currentRowChanged(m_current);
    if (afterOpen) { afterOpen(*this); }
    if (afterScroll) { afterScroll(*this); }
}

void Dataset::openFresh()
{
    if (m_tr) { m_tr->commitIfActive(); }
    open();
}

void Dataset::close()
{
    if (!isOpen()) { return; }
    // The select statement is kept for the next open; only its cursor closes.
    if (m_select) { m_select->closeCursor(); }
    m_rows.clear();
    m_blobCache.clear();
    m_detail.clear();
    m_detailKey.clear();
    m_buffer.clear();
    m_old.clear();
    m_modified = false;
    m_current = -1;
    m_eof = true;
    m_state = Inactive;
    emit reset();
    emit stateChanged(m_state);
    emit closed();
    emit currentRowChanged(-1);
    if (afterClose) { afterClose(*this); }
    // The transaction hears of the close after the afterClose hook has run.
    m_tr->datasetClosed(this);
}

bool Dataset::canFetchMore() const { return isOpen() && !m_eof; }

int Dataset::fetchMore(int rows)
{
    if (!canFetchMore() || !m_select) { return 0; }
    QVector<Row> got;
    // A list read by key keeps the select's columns only.
    const int extra = m_rowByKey ? 0 : static_cast<int>(m_calcFields.size());
    // A count of zero or less reads to the end of the result, as fetchAll asks.
    while (rows <= 0 || got.size() < rows) {
        if (!m_select->fetch()) {
            m_eof = true;
            m_select->closeCursor();
            break;
        }
        Row r;
        r.reserve(m_selectColumns + extra);
        for (int c = 0; c < m_selectColumns; ++c) { r.append(m_select->value(c)); }
        r.resize(m_selectColumns + extra);
        got.append(std::move(r));
    }
    if (got.isEmpty()) { return 0; }
    const int first = rowCount();
    // While inserting, the new row stays the last one.
    const bool inserting = m_state == Insert && m_insertedRow == rowCount() - 1;
    const int at = inserting ? first - 1 : first;
    emit rowsAboutToBeAppended(at, at + static_cast<int>(got.size()) - 1);
    if (inserting) {
        const Row placeholder = m_rows.takeLast();
        m_rows.append(got);
        m_rows.append(placeholder);
        m_insertedRow = rowCount() - 1;
        m_current = m_insertedRow;
    } else {
        m_rows.append(got);
    }
    emit rowsAppended();
    return static_cast<int>(got.size());
}

void Dataset::fetchAll()
{
    while (canFetchMore()) {
        // Stops on an empty block so a cursor that reports more but yields nothing cannot loop.
        if (fetchMore(0) == 0) { break; }
    }
}

bool Dataset::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount()) { return false; }
    if (row == m_current) { return true; }
    // Views follow a change of rows with moves of their own; the dataset's
    // own move at the end of the change is the one that counts.
    if (m_changingRows > 0 || m_posting) { return false; }
    if (isEditing()) {
        // Saving may re-read the rows in another order: the row asked for is found again by its key.
        const int keyCol = fieldIndex(m_keyField);
        const QVariant key = cell(row, keyCol);
        checkBrowseMode();
        // Still editing means the edit was neither saved nor dropped, so the move is refused.
        if (isEditing()) { return false; }
        if (!key.isNull()) {
            if (const int moved = findRow(m_keyField, key); moved >= 0) { row = moved; }
        }
        // Dropping a new row shortens the list, so the index is pulled back to the last row.
        if (row >= rowCount()) { row = rowCount() - 1; }
        if (row < 0) { return false; }
    }
    m_current = row;
    emit currentRowChanged(m_current);
    if (afterScroll) { afterScroll(*this); }
    return true;
}

bool Dataset::next()
{
    // At the last loaded row, the next block is read before stepping on.
    if (m_current + 1 >= rowCount() && canFetchMore()) { fetchMore(m_fetchBlock); }
    return m_current + 1 < rowCount() && setCurrentRow(m_current + 1);
}

bool Dataset::prior() { return m_current > 0 && setCurrentRow(m_current - 1); }

int Dataset::findRow(const QString &field, const QVariant &value)
{
    int col = fieldIndex(field);
    // In key-read mode only the list's own columns can be searched; other fields give -1.
    if (col >= 0 && m_rowByKey) { col = m_storedColumn.at(col); }
    if (col < 0 || !isOpen()) { return -1; }
    // Integers are compared numerically, so a key of 5 matches a stored 5 of any integer type;
    // strings and other values use QVariant equality, and empty cells never match.
    const bool numeric = value.canConvert<qlonglong>() && value.typeId() != QMetaType::QString;
    const qlonglong key = numeric ? value.toLongLong() : 0;
    int row = 0;
    for (;;) {
        for (; row < rowCount(); ++row) {
            const QVariant &v = m_rows.at(row).at(col);
            if (v.isNull()) { continue; }
            if (numeric ? (v.toLongLong() == key) : (v == value)) { return row; }
        }
        // Blocks keep being read until a match or the end, which may read the whole result.
        if (!canFetchMore() || fetchMore(m_fetchBlock) == 0) { return -1; }
    }
}

bool Dataset::locate(const QString &field, const QVariant &value)
{
    const int row = findRow(field, value);
    return row >= 0 && setCurrentRow(row);
}

QVariant Dataset::resolve(const QVariant &v) const
{
    if (v.typeId() != qMetaTypeId<BlobRef>()) { return v; }
    const BlobRef ref = v.value<BlobRef>();
    // Blob contents are cached by their 64-bit id until the next open or close.
    const quint64 key = (quint64(ref.high) << 32) | ref.low;
    if (auto it = m_blobCache.constFind(key); it != m_blobCache.constEnd()) { return *it; }
    const QByteArray bytes = Statement::readBlob(m_tr, ref);
    // Text blobs are decoded from Windows-1251; others stay bytes.
    const QVariant out = ref.text ? QVariant(Win1251::decode(bytes)) : QVariant(bytes);
    m_blobCache.insert(key, out);
    return out;
}

QVariant Dataset::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_fieldNames.size()) { return {}; }
    // The current row being edited is read from the edit buffer.
    if (isEditing() && row == m_current) { return resolve(m_buffer.at(column)); }
    return resolve(cell(row, column));
}

QVariant Dataset::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_fieldNames.size()) { return {}; }
    if (!m_rowByKey) { return m_rows.at(row).at(column); }
    if (const int stored = m_storedColumn.at(column); stored >= 0) { return m_rows.at(row).at(stored); }
    // Fields the list does not store exist only for the current row; on any other row they read as
    // empty.
    if (row != m_current) { return {}; }
    const Row *detail = currentDetail();
    return detail ? detail->at(column) : QVariant();
}

const Dataset::Row *Dataset::currentDetail() const
{
    // Needs the key field among the list's columns and a key on the row; a new row without one has
    // no detail.
    if (m_current < 0 || m_current >= rowCount()) { return nullptr; }
    const int keyCol = fieldIndex(m_keyField);
    const int stored = keyCol >= 0 ? m_storedColumn.at(keyCol) : -1;
    if (stored < 0) { return nullptr; }
    const QVariant key = m_rows.at(m_current).at(stored);
    if (key.isNull()) { return nullptr; }
    // The detail is read again only when the current key differs from the one cached.
    if (m_detail.isEmpty() || m_detailKey != key) {
        Row full = emptyRow();
        // The stored values fill their fields first, then the refresh overwrites them with what it
        // reads.
        for (int c = 0; c < m_fieldOfStored.size(); ++c) { full[m_fieldOfStored.at(c)] = m_rows.at(m_current).at(c); }
        // Reading a row does not change the dataset as its users see it.
        const_cast<Dataset *>(this)->refreshRow(full);
        m_detail = full;
        m_detailKey = key;
    }
    return &m_detail;
}

Dataset::Row Dataset::fullRow(int row) const
{
    if (!m_rowByKey) { return m_rows.at(row); }
    if (row == m_current) {
        if (const Row *detail = currentDetail()) { return *detail; }
    }
    Row full = emptyRow();
    // Rows other than the current one carry only the list's values; every other field is empty.
    for (int c = 0; c < m_fieldOfStored.size(); ++c) { full[m_fieldOfStored.at(c)] = m_rows.at(row).at(c); }
    return full;
}

Dataset::Row Dataset::storedRow(const Row &full) const
{
    if (!m_rowByKey) { return full; }
    Row r;
    r.reserve(m_fieldOfStored.size());
    // Keeps only the fields the list stores, in its column order.
    for (const int f : m_fieldOfStored) { r.append(full.value(f)); }
    return r;
}

QVariant Dataset::value(const QString &field) const { return value(m_current, fieldIndex(field)); }

QVariant Dataset::oldValue(const QString &field) const
{
    const int col = fieldIndex(field);
    if (col < 0 || m_current < 0) { return {}; }
    // While editing, the values from before the edit; for a new row these are all empty.
    if (isEditing()) { return resolve(m_old.value(col)); }
    return resolve(cell(m_current, col));
}

QByteArray Dataset::blob(const QString &field) const
{
    const QVariant v = value(field);
    // Text is encoded back to Windows-1251 bytes.
    return v.typeId() == QMetaType::QString ? Win1251::encode(v.toString()) : v.toByteArray();
}

void Dataset::setValue(const QString &field, const QVariant &value)
{
    const int col = fieldIndex(field);
    if (col < 0) { throw DbError(QStringLiteral("В наборе данных %1 нет поля %2.").arg(name(), field)); }
    if (!isEditing()) { throw DbError(QStringLiteral("Набор данных %1 не редактируется.").arg(name())); }
    QVariant v = value;
    if (v.typeId() == QMetaType::QString) {
        Win1251::encode(v.toString());   // refuses what the code page cannot hold
    }
    // Small integer types are widened to qlonglong, so the type test below sees 5 as the same
    // value whether it came as int or long long.
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Long
        || v.typeId() == QMetaType::Short || v.typeId() == QMetaType::UChar || v.typeId() == QMetaType::Char) {
        v = QVariant(v.toLongLong());
    }
    const QVariant &cur = m_buffer.at(col);
    // Setting the same value changes nothing and sends no signal; an equal value of another type
    // counts as a change.
    if (cur.isNull() && v.isNull()) { return; }
    if (!cur.isNull() && !v.isNull() && cur.typeId() == v.typeId() && cur == v) { return; }
    m_buffer[col] = v;
    m_modified = true;
    emit fieldChanged(m_fieldNames.at(col));
    emit rowChanged(m_current);
    if (onFieldChange) { onFieldChange(*this, m_fieldNames.at(col)); }
}

QVariant Dataset::takeKey()
{
    // Reads the generator's next value, one step per call.
    Statement s(m_db, m_tr, QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(m_generator));
    s.openCursor();
    s.fetch();
    const QVariant v = s.value(0);
    s.closeCursor();
    return v;
}

void Dataset::edit()
{
    if (isEditing()) { return; }
    if (!isOpen()) { throw DbError(QStringLiteral("Набор данных %1 закрыт.").arg(name())); }
    if (m_readOnly) { throw DbError(QStringLiteral("Набор данных %1 только для чтения.").arg(name())); }
    // Editing with no current row starts a new one instead.
    if (m_current < 0) {
        append();
        return;
    }
    // m_old keeps the values from before the edit for the OLD_ parameters.
    m_buffer = fullRow(m_current);
    m_old = m_buffer;
    m_modified = false;
    setState(Edit);
    if (afterEdit) { afterEdit(*this); }
}

void Dataset::append()
{
    if (!isOpen()) { throw DbError(QStringLiteral("Набор данных %1 закрыт.").arg(name())); }
    if (m_readOnly) { throw DbError(QStringLiteral("Набор данных %1 только для чтения.").arg(name())); }
    // Ignored while a change of rows is reported or a save runs.
    if (m_changingRows > 0 || m_posting) { return; }
    // A pending edit is saved or dropped first; if it stays, no new row starts.
    checkBrowseMode();
    if (isEditing()) { return; }
    // The new row comes last; a list read by key leaves its unread rows to
    // arrive before it.
    if (!m_rowByKey) { fetchAll(); }
    m_rowBeforeInsert = m_current;
    Row row = emptyRow();
    if (m_keyPolicy == KeyPolicy::OnNewRow && !m_generator.isEmpty() && fieldIndex(m_keyField) >= 0) {
        // Under OnNewRow the key is taken now, before the row is shown.
        row[fieldIndex(m_keyField)] = takeKey();
    }
    // The new row is the current one, in insertion, before anyone hears of it.
    const int n = rowCount();
    m_buffer = row;
    m_old = emptyRow();
    m_modified = false;
    m_insertedRow = n;
    m_current = n;
    m_state = Insert;
    {
        const ChangeGuard guard(m_changingRows);
        emit rowsAboutToBeAppended(n, n);
        m_rows.append(storedRow(row));
        emit rowsAppended();
    }
    emit stateChanged(m_state);
    emit currentRowChanged(m_current);
    // afterInsert may set defaults on the new row.
    if (afterInsert) { afterInsert(*this); }
    // Defaults set on a new row are not the user's changes.
    m_modified = false;
}

void Dataset::bindRowParams(Statement &stmt, const QStringList &names, const Row &row, const Row &old)
{
    // Each parameter is taken from the row's field of that name, else from the old value for an
    // OLD_ name, else from the dataset's params: OLD_ID gives the old ID when no field is called
    // OLD_ID.
    for (int i = 0; i < names.size(); ++i) {
        const QString &n = names.at(i);
        QVariant v;
        int col = fieldIndex(n);
        if (col >= 0) {
            v = row.value(col);
            // A text longer than its column is refused here, naming the field,
            // rather than by the server's nameless truncation error.
            if (v.typeId() == QMetaType::QString) {
                // A negative limit means the length is not checked.
                const int limit = stmt.paramTextLimit(i);
                if (limit >= 0 && v.toString().size() > limit) { throw DbError::textTooLong(m_fieldNames.at(col), limit); }
            }
        } else if (n.startsWith(QLatin1String("OLD_")) && (col = fieldIndex(n.mid(4))) >= 0) {
            v = old.value(col);
        } else {
            v = m_params.value(n);
        }
        stmt.setParam(i, v);
    }
}

void Dataset::refreshRow(Row &row)
{
    // Without a refresh text the row keeps the values it has.
    if (m_refreshSql.trimmed().isEmpty()) { return; }
    Statement &s = prepared(m_refreshStmt, m_refreshNames, m_refreshSql);
    // The row serves as both new and old values.
    bindRowParams(s, m_refreshNames, row, row);
    s.openCursor();
    // Only the first row read is used; none leaves the row as it was.
    if (s.fetch()) {
        const QStringList cols = s.columnNames();
        for (int c = 0; c < cols.size(); ++c) {
            const int idx = fieldIndex(cols.at(c));
            // Columns the dataset has no field for are skipped.
            if (idx >= 0) { row[idx] = s.value(c); }
        }
    }
    s.closeCursor();
}

void Dataset::post()
{
    // A save started while one is under way (a box of the first taking the
    // focus from a grid that saves on leaving) is the same save.
    if (!isEditing() || m_posting) { return; }
    const PostGuard posting(m_posting);
    for (qsizetype i = 0; i < m_postChecks.size(); ++i) {
        const auto &[owner, check] = m_postChecks.at(i);
        // Checks whose owner is gone are skipped; a failing check ends the save with AbortAction
        // and the row stays in editing.
        if (owner && !check()) { throw AbortAction(); }
    }
    if (beforePost) {
        beforePost(*this);
        // A check before the save may have dropped the edit itself.
        if (!isEditing()) { return; }
    }
    try {
        if (m_state == Insert) {
            const int key = fieldIndex(m_keyField);
            // Under OnPost a key is taken only when the row has none yet.
            if (m_keyPolicy == KeyPolicy::OnPost && key >= 0 && m_buffer.at(key).isNull()) { m_buffer[key] = takeKey(); }
            Statement &s = prepared(m_insertStmt, m_insertNames, m_insertSql);
            bindRowParams(s, m_insertNames, m_buffer, m_old);
            s.execute();
        } else {
            Statement &s = prepared(m_modifyStmt, m_modifyNames, m_modifySql);
            bindRowParams(s, m_modifyNames, m_buffer, m_old);
            s.execute();
        }
        m_tr->markWritten();
        // After writing, the row is read back to pick up values the server set.
        refreshRow(m_buffer);
    } catch (const DbError &e) {
        if (onPostError) {
            // With a handler the error is reported there and turned into AbortAction, leaving the
            // edit open with its input.
            onPostError(*this, e);
            throw AbortAction();
        }
        throw;
    }
    const bool wasInsert = m_state == Insert;
    // The saved values replace the row; in key-read mode the buffer also becomes the cached
    // detail.
    m_rows[m_current] = storedRow(m_buffer);
    if (m_rowByKey) {
        m_detail = m_buffer;
        m_detailKey = m_buffer.value(fieldIndex(m_keyField));
    }
    m_buffer.clear();
    m_old.clear();
    m_modified = false;
    m_insertedRow = -1;
    setState(Browse);
    emit rowChanged(m_current);
    if (wasInsert) { emit currentRowChanged(m_current); }
    // Cleared before afterPost so that hook may start another save; the guard clears it again on
    // exit.
    m_posting = false;
    if (afterPost) { afterPost(*this); }
}

void Dataset::cancel()
{
    // A cancel during a reported change of rows does nothing.
    if (!isEditing() || m_changingRows > 0) { return; }
    // The dataset is browsing again before the views hear of the dropped row,
    // so that nothing they do in between can save or drop it a second time.
    const bool inserted = m_state == Insert;
    const int n = m_insertedRow;
    m_buffer.clear();
    m_old.clear();
    m_modified = false;
    m_insertedRow = -1;
    m_state = Browse;
    if (inserted && n >= 0 && n < rowCount()) {
        // The row current before the insert becomes current again: before 3 with the new row at 10
        // gives 3; -1 with the new row at 5 gives 0; -1 with the new row at 0 gives -1.
        int back = m_rowBeforeInsert >= n ? n - 1 : m_rowBeforeInsert;
        if (back < 0 && n > 0) { back = 0; }
        m_current = back;
        {
            const ChangeGuard guard(m_changingRows);
            emit rowAboutToBeRemoved(n);
            m_rows.remove(n);
            emit rowRemoved(n);
        }
        emit stateChanged(m_state);
        emit currentRowChanged(m_current);
    } else {
        // After a dropped edit the row shows its stored values again.
        emit stateChanged(m_state);
        emit rowChanged(m_current);
    }
    if (afterCancel) { afterCancel(*this); }
}

void Dataset::addPostCheck(QObject *owner, std::function<bool()> check)
{
    // Checks whose owner was destroyed are dropped whenever a new one is added.
    m_postChecks.removeIf([](const auto &c) { return c.first.isNull(); });
    m_postChecks.append({QPointer<QObject>(owner), std::move(check)});
}

void Dataset::checkBrowseMode()
{
    if (!isEditing()) { return; }
    // An unchanged edit is dropped and a changed one saved; post() can throw.
    if (!m_modified) {
        cancel();
    } else {
        post();
    }
}

void Dataset::deleteRow()
{
    if (!isOpen() || m_current < 0) { return; }
    if (m_readOnly) { throw DbError(QStringLiteral("Набор данных %1 только для чтения.").arg(name())); }
    // A row not yet saved is simply dropped.
    if (m_state == Insert) {
        cancel();
        return;
    }
    // An edit in progress is dropped, not saved, before the row is deleted.
    if (m_state == Edit) { cancel(); }
    if (beforeDelete) { beforeDelete(*this); }
    Statement &s = prepared(m_deleteStmt, m_deleteNames, m_deleteSql);
    const Row row = fullRow(m_current);
    bindRowParams(s, m_deleteNames, row, row);
    s.execute();
    m_tr->markWritten();
    const int n = m_current;
    // The next row, now at the same index, becomes current, or the previous one when the last was
    // deleted: deleting row 2 of 3 gives 1, deleting the only row gives -1.
    m_current = n + 1 < rowCount() ? n : n - 1;
    {
        const ChangeGuard guard(m_changingRows);
        emit rowAboutToBeRemoved(n);
        m_rows.remove(n);
        emit rowRemoved(n);
    }
    emit currentRowChanged(m_current);
    if (afterDelete) { afterDelete(*this); }
    if (afterScroll) { afterScroll(*this); }
}
