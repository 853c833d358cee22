// DatasetTableModel: the rows of a dataset as a Qt table model.
#include "datasettablemodel.h"

#include "application.h"
#include "displaytext.h"
#include "gridstyles.h"
#include "money.h"

#include <QFont>

// Presents a dataset's rows as a flat Qt table model, one column per ColumnDesc, and passes the
// dataset's reset, append, remove and row-change signals on as Qt model notifications. It keeps
// its own row count, m_count, which changes only inside those notifications, so views never see
// rows they were not told of. Reads find each column's field index lazily. Display text comes from
// the column's displayText function, from a per-lookup-dataset map of key to text built on first
// use, or from DisplayText. Writes go through setData and only for the dataset's current row, and
// editing starts only when a value really changes. Change signals from a lookup dataset drop its
// cached map and repaint its columns.
DatasetTableModel::DatasetTableModel(Dataset *ds, QList<ColumnDesc> columns, QObject *parent)
    : QAbstractTableModel(parent), m_ds(ds), m_columns(std::move(columns))
{
    // The views' row count starts as the dataset's count at construction.
    m_count = ds->rowCount();
    connect(ds, &Dataset::reset, this, &DatasetTableModel::datasetReset);
    connect(ds, &Dataset::rowsAboutToBeAppended, this, &DatasetTableModel::beforeAppend);
    connect(ds, &Dataset::rowsAppended, this, &DatasetTableModel::afterAppend);
    connect(ds, &Dataset::rowAboutToBeRemoved, this, &DatasetTableModel::beforeRemove);
    connect(ds, &Dataset::rowRemoved, this, &DatasetTableModel::afterRemove);
    connect(ds, &Dataset::rowChanged, this, &DatasetTableModel::rowUpdated);
    // Leaving or entering editing changes which values a row shows.
    connect(ds, &Dataset::stateChanged, this, [this] {
        // The current row is repainted only if it lies within the count the views know.
        if (m_ds->currentRow() >= 0 && m_ds->currentRow() < m_count) { rowUpdated(m_ds->currentRow()); }
    });
    // A set connects each lookup dataset once even when several columns use it; lookupChanged then
    // repaints all of them.
    QSet<Dataset *> lookups;
    for (const ColumnDesc &c : std::as_const(m_columns)) {
        if (c.editor == ColumnDesc::Lookup && c.lookup) { lookups.insert(c.lookup); }
    }
    for (Dataset *l : std::as_const(lookups)) {
        auto changed = [this, l] { lookupChanged(l); };
        connect(l, &Dataset::reset, this, changed);
        connect(l, &Dataset::rowsAppended, this, changed);
        connect(l, &Dataset::rowChanged, this, changed);
        connect(l, &Dataset::rowRemoved, this, changed);
    }
}

int DatasetTableModel::columnOfField(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // Fields are matched case-insensitively; the first match wins, and -1 means none.
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0) { return i; }
    }
    return -1;
}

// ---- following the dataset
//
// The dataset changes its rows first and reports afterwards; a re-open clears
// its rows without a word and then reports the first block as appended to an
// empty list. The model therefore keeps the row count the views know and
// passes on only what agrees with it; the reset that ends every open or close
// puts everything right.

void DatasetTableModel::datasetReset()
{
    // m_resetting keeps canFetchMore false for the length of the reset.
    m_resetting = true;
    beginResetModel();
    m_count = m_ds->rowCount();
    // Field indexes are looked up again after a reset, since a reopened dataset may order its
    // fields differently.
    m_fieldsResolved = false;
    endResetModel();
    m_resetting = false;
}

void DatasetTableModel::beforeAppend(int first, int last)
{
    // Example: views know 100 rows, a re-open silently clears the dataset to 0, and the first
    // block reported is 0..49; 0 differs from 100, so nothing is passed on and the closing reset
    // sets the count.
    if (m_ds->rowCount() != m_count || first < 0 || first > m_count || last < first) { return; }
    m_inserting = true;
    beginInsertRows({}, first, last);
}

void DatasetTableModel::afterAppend()
{
    // Completes only an insertion that beforeAppend actually began.
    if (!m_inserting) { return; }
    m_count = m_ds->rowCount();
    endInsertRows();
    m_inserting = false;
}

void DatasetTableModel::beforeRemove(int row)
{
    // A removal is passed on under the same agreement rule as appends, one row at a time.
    if (m_ds->rowCount() != m_count || row < 0 || row >= m_count) { return; }
    m_removing = true;
    beginRemoveRows({}, row, row);
}

void DatasetTableModel::afterRemove()
{
    if (!m_removing) { return; }
    m_count = m_ds->rowCount();
    endRemoveRows();
    m_removing = false;
}

void DatasetTableModel::rowUpdated(int row)
{
    // Rows outside the known count, or a model with no columns, are ignored; otherwise the whole
    // row is reported changed.
    if (row < 0 || row >= m_count || m_columns.isEmpty()) { return; }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DatasetTableModel::lookupChanged(Dataset *lookup)
{
    // The cached map is dropped even when there are no rows, so the next read rebuilds it.
    m_lookupCache.remove(lookup);
    if (m_count == 0) { return; }
    for (int c = 0; c < m_columns.size(); ++c) {
        // Every column that uses this lookup is repainted over all known rows.
        if (m_columns.at(c).lookup == lookup) { emit dataChanged(index(0, c), index(m_count - 1, c)); }
    }
}

// ---- reading

void DatasetTableModel::resolveFields() const
{
    if (m_fieldsResolved) { return; }
    m_fieldIdx.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) { m_fieldIdx[i] = m_ds->fieldIndex(m_columns.at(i).field); }
    // Indexes count as resolved only while the dataset is open, so those taken on a closed dataset
    // are looked up again on the next read.
    m_fieldsResolved = m_ds->isOpen();
}

int DatasetTableModel::fieldColumn(int column) const
{
    resolveFields();
    return column >= 0 && column < m_fieldIdx.size() ? m_fieldIdx.at(column) : -1;
}

QVariant DatasetTableModel::rawValue(int row, int column) const
{
    const int f = fieldColumn(column);
    // An unknown field or a row outside the known count gives an invalid QVariant.
    if (f < 0 || row < 0 || row >= m_count) { return {}; }
    return m_ds->value(row, f);
}

QString DatasetTableModel::lookupText(const ColumnDesc &c, const QVariant &key) const
{
    // A null key or a column without a lookup gives an empty text.
    if (key.isNull() || !c.lookup) { return {}; }
    auto it = m_lookupCache.find(c.lookup);
    // The map is built from the lookup's loaded rows; for a repeated key the first row wins, and a
    // closed lookup caches an empty map until its next change signal.
    if (it == m_lookupCache.end()) {
        QHash<QString, QString> map;
        if (c.lookup->isOpen()) {
            const int kc = c.lookup->fieldIndex(c.lookupKey), dc = c.lookup->fieldIndex(c.lookupDisplay);
            for (int r = 0; r < c.lookup->rowCount(); ++r) {
                const QString k = c.lookup->value(r, kc).toString();
                if (!map.contains(k)) { map.insert(k, DisplayText(c.lookup->value(r, dc))); }
            }
        }
        it = m_lookupCache.insert(c.lookup, map);
    }
    // Keys are compared as strings, and a missing key gives an empty text.
    return it->value(key.toString());
}

QString DatasetTableModel::displayString(int row, int column) const
{
    if (column < 0 || column >= m_columns.size()) { return {}; }
    const ColumnDesc &c = m_columns.at(column);
    const QVariant v = rawValue(row, column);
    // Precedence: the custom function, then lookup, then check columns (no text), then time or
    // date of a date-time value, then DisplayText.
    if (c.displayText) { return c.displayText(v); }
    if (c.editor == ColumnDesc::Lookup) { return lookupText(c, v); }
    if (c.editor == ColumnDesc::Check) { return {}; }
    if (c.editor == ColumnDesc::TimeOfDay && v.typeId() == QMetaType::QDateTime) {
        return v.toDateTime().time().toString(QStringLiteral("HH:mm"));
    }
    if (c.editor == ColumnDesc::Date && v.typeId() == QMetaType::QDateTime) {
        return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    }
    return DisplayText(v);
}

QVariant DatasetTableModel::sortValue(int row, int column) const
{
    if (column < 0 || column >= m_columns.size()) { return {}; }
    const ColumnDesc &c = m_columns.at(column);
    // Lookup and custom columns sort by the text shown, and Money sorts by its raw() value.
    if (c.editor == ColumnDesc::Lookup || c.displayText) { return displayString(row, column); }
    const QVariant v = rawValue(row, column);
    if (v.typeId() == qMetaTypeId<Money>()) { return QVariant(v.value<Money>().raw()); }
    return v;
}

int DatasetTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_count; }

int DatasetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DatasetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_count || index.column() >= m_columns.size()) { return {}; }
    const ColumnDesc &c = m_columns.at(index.column());
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return displayString(row, index.column());
    case Qt::EditRole:
        return rawValue(row, index.column());
    case Qt::CheckStateRole:
        if (c.editor != ColumnDesc::Check) { return {}; }
        // Any nonzero integer counts as checked.
        return rawValue(row, index.column()).toLongLong() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant(static_cast<int>(c.alignment));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        // The row style comes first; a cell style replaces background and text where they are
        // valid, and either one can make the text bold.
        GridStyle st;
        if (rowStyle) { st = GridStyles::get(rowStyle(row)); }
        if (c.cellStyle) {
            const GridStyle cell = GridStyles::get(c.cellStyle(row));
            if (cell.background.isValid()) { st.background = cell.background; }
            if (cell.text.isValid()) { st.text = cell.text; }
            st.bold = st.bold || cell.bold;
        }
        if (role == Qt::BackgroundRole) { return st.background.isValid() ? QVariant(st.background) : QVariant(); }
        if (role == Qt::ForegroundRole) { return st.text.isValid() ? QVariant(st.text) : QVariant(); }
        // The font role gives a bold font only when bold is wanted, otherwise the view's default.
        if (!st.bold) { return {}; }
        QFont f;
        f.setBold(true);
        return f;
    }
    case Qt::ToolTipRole:
        // Only memo columns have a tooltip, and it holds their full display text.
        if (c.editor == ColumnDesc::Memo) { return displayString(row, index.column()); }
        return {};
    default:
        return {};
    }
}

// ---- writing

bool DatasetTableModel::isCellEditable(int column) const
{
    // A cell is editable only with an editable model, a writable dataset, and a column that is
    // neither read-only nor unfocusable.
    if (!m_editable || m_ds->isReadOnly() || column < 0 || column >= m_columns.size()) { return false; }
    const ColumnDesc &c = m_columns.at(column);
    return !c.readOnly && c.focusable;
}

namespace {
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal; a null and a non-null value are not.
    if (a.isNull() || b.isNull()) { return a.isNull() == b.isNull(); }
    const int money = qMetaTypeId<Money>();
    // If either side is Money, both are compared as Money, and a text side is read with
    // Money::parse.
    if (a.typeId() == money || b.typeId() == money) {
        auto asMoney = [money](const QVariant &v) -> std::optional<Money> {
            if (v.typeId() == money) { return v.value<Money>(); }
            return Money::parse(v.toString());
        };
        return asMoney(a) == asMoney(b);
    }
    if (a.typeId() == b.typeId()) { return a == b; }
    // Values of different types compare by text, so the integer 5 equals the string "5".
    return a.toString() == b.toString();
}
}   // namespace

bool DatasetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_count || !isCellEditable(index.column())) { return false; }
    if (role != Qt::EditRole && role != Qt::CheckStateRole) { return false; }
    const ColumnDesc &c = m_columns.at(index.column());
    if (role == Qt::CheckStateRole && c.editor != ColumnDesc::Check) { return false; }
    // Only the dataset's current row can be written; any other row is refused.
    if (index.row() != m_ds->currentRow()) { return false; }
    QVariant v = value;
    // A check state is stored as 1 or 0 in a qlonglong.
    if (role == Qt::CheckStateRole) { v = QVariant(qlonglong(value.toInt() == Qt::Checked ? 1 : 0)); }
    // An empty string is stored as null.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty()) { v = QVariant(); }
    // A value refused by the dataset has told the user (or shows in the standard error box).
    return runGuarded([&] {
        if (!m_ds->isEditing()) {
            // When the row is not being edited and the value is unchanged, no edit is started and
            // the call still succeeds.
            if (sameValue(rawValue(index.row(), index.column()), v)) { return; }
            m_ds->edit();
        }
        m_ds->setValue(c.field, v);
    });
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) { return m_columns.at(section).caption; }
    return {};
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) { return Qt::NoItemFlags; }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (isCellEditable(index.column())) {
        // Check columns become user-checkable instead of editable.
        f |= m_columns.at(index.column()).editor == ColumnDesc::Check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return f;
}

// Views may ask for more rows while the model reports a change; the dataset
// is then in the middle of one and is left alone.
bool DatasetTableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_inserting && !m_removing && !m_resetting && m_ds->canFetchMore();
}

void DatasetTableModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent)) { return; }
    // At least one row is asked for, even when m_fetchStep is 0 or negative.
    runGuarded([this] { m_ds->fetchMore(qMax(1, m_fetchStep)); });
}
