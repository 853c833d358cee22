/*
 * Binds Qt editor widgets to one field of a dataset's current row. Each editor subscribes to the
 * dataset's signals through `follow`, and those signals call `refresh`. `refresh` sets `m_loading`
 * while it writes the widget, so the widget's own change signals do not write back. User changes
 * go through `store` or `choose` to `storeValue`, which writes only while the dataset is editing
 * and puts the stored value back when the write is refused. `DbDateEdit` also registers a
 * post-check that blocks saving while its text is not a date, and uses `m_complaint` so a deferred
 * complaint is not shown twice. `Changer` keeps the last text of a field and emits `changed` only
 * when it differs.
 */
#include "dbeditors.h"

#include "application.h"
#include "displaytext.h"
#include "messages.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Re-reads the editor whenever the dataset moves, re-opens, changes a value or
// changes its state.
template <typename W>
void follow(Dataset *ds, W *w)
{
    // Each of the five signals calls `refresh`, and the widget is the context object, so Qt drops
    // these connections when the widget is destroyed.
    QObject::connect(ds, &Dataset::currentRowChanged, w, [w] { w->refresh(); });
    QObject::connect(ds, &Dataset::reset, w, [w] { w->refresh(); });
    QObject::connect(ds, &Dataset::rowChanged, w, [w] { w->refresh(); });
    QObject::connect(ds, &Dataset::stateChanged, w, [w] { w->refresh(); });
    QObject::connect(ds, &Dataset::fieldChanged, w, [w] { w->refresh(); });
}

// A closed dataset or one with no current row gives a null value, so editors show empty and
// `Changer` sees empty text.
QVariant currentValue(const Dataset *ds, const QString &field)
{
    if (!ds->isOpen() || ds->currentRow() < 0) { return {}; }
    return ds->value(field);
}

// Writes a value of the row being edited. When the dataset refuses it, the
// editor first shows the stored value again (`revert`) and only then tells
// the user, so that the box taking the focus finds nothing left to store.
template <typename Revert>
bool storeValue(Dataset *ds, const QString &field, const QVariant &value, Revert revert)
{
    // While the row is only viewed, nothing is written; the widget just shows the stored value
    // again.
    if (!ds->isEditing()) {
        revert();
        return false;
    }
    QString refused;
    // An `AbortAction` is swallowed with no message, because `refused` stays empty; a `DbError`
    // carries a message that is shown after the revert.
    try {
        ds->setValue(field, value);
        return true;
    } catch (const AbortAction &) {
    } catch (const DbError &e) {
        refused = e.message();
    }
    revert();
    if (!refused.isEmpty()) { Msg::standardError(refused); }
    return false;
}

// Both the main Return key and the keypad Enter count.
bool isEnter(const QKeyEvent *e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}   // namespace

// ---------------------------------------------------------------- DbLineEdit

DbLineEdit::DbLineEdit(Dataset *ds, const QString &field, QWidget *parent) : QLineEdit(parent), m_ds(ds), m_field(field)
{
    follow(ds, this);
    // `textEdited` comes only from user typing, not from `setText`, so each keystroke is stored as
    // it is typed.
    connect(this, &QLineEdit::textEdited, this, [this] { store(); });
    refresh();
}

void DbLineEdit::refresh()
{
    // While this is set, `store` returns early, so showing a value never writes it back.
    m_loading = true;
    setReadOnly(!m_ds->isEditing());
    const QString t = DisplayText(currentValue(m_ds, m_field));
    // Calling `setText` only when the text differs keeps the cursor and selection when the value
    // is unchanged.
    if (text() != t) { setText(t); }
    m_loading = false;
}

void DbLineEdit::store()
{
    if (m_loading || !m_ds->isEditing()) { return; }
    const QString t = text();
    // An empty box is stored as null, not as an empty string.
    storeValue(m_ds, m_field, t.isEmpty() ? QVariant() : QVariant(t), [this] { refresh(); });
}

void DbLineEdit::keyPressEvent(QKeyEvent *e)
{
    if (isEnter(e)) {
        store();
        // Without Shift this passes true (next control); with Shift it passes false (previous
        // one).
        focusNextPrevChild(!(e->modifiers() & Qt::ShiftModifier));
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DbLineEdit::focusOutEvent(QFocusEvent *e)
{
    // Leaving the field stores the text, as Enter does.
    store();
    QLineEdit::focusOutEvent(e);
}

// ---------------------------------------------------------------- DbMemo

DbMemo::DbMemo(Dataset *ds, const QString &field, QWidget *parent) : QPlainTextEdit(parent), m_ds(ds), m_field(field)
{
    // Tab then moves the focus instead of inserting a tab character.
    setTabChangesFocus(true);
    follow(ds, this);
    // Unlike `textEdited`, `textChanged` also fires for `setPlainText`, so the `m_loading` check
    // in `store` is what stops `refresh` from writing back.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { store(); });
    refresh();
}

void DbMemo::refresh()
{
    m_loading = true;
    setReadOnly(!m_ds->isEditing());
    const QString t = DisplayText(currentValue(m_ds, m_field));
    if (toPlainText() != t) { setPlainText(t); }
    m_loading = false;
}

void DbMemo::store()
{
    if (m_loading || !m_ds->isEditing()) { return; }
    const QString t = toPlainText();
    storeValue(m_ds, m_field, t.isEmpty() ? QVariant() : QVariant(t), [this] { refresh(); });
}

void DbMemo::keyPressEvent(QKeyEvent *e)
{
    // Enter moves on; Ctrl+Enter breaks the line.
    if (isEnter(e) && !(e->modifiers() & Qt::ControlModifier)) {
        store();
        focusNextPrevChild(!(e->modifiers() & Qt::ShiftModifier));
        return;
    }
    // Ctrl+Enter inserts a line break only when the memo is editable; otherwise the key is
    // swallowed.
    if (isEnter(e)) {
        if (!isReadOnly()) { insertPlainText(QStringLiteral("\n")); }
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void DbMemo::focusOutEvent(QFocusEvent *e)
{
    store();
    QPlainTextEdit::focusOutEvent(e);
}

// ---------------------------------------------------------------- DbDateEdit

namespace {
// `shortYear`: a two-digit year counts too, as the year ending in those
// digits from 80 years before to 19 years after the current one. Only a
// finished entry reads it so; while typing it is the start of a longer year.
QDate parseDate(const QString &text, bool shortYear = false)
{
    const QString t = text.trimmed();
    // The strict form is tried first, then one-digit day and month, so "1.2.1985" parses too.
    for (const char *f : {"dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) { return d; }
    }
    if (!shortYear) { return {}; }
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2})$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch()) { return {}; }
    const int now = QDate::currentDate().year();
    // Example with the current year 2024 and "01.02.85": 2024 - 24 + 85 = 2085, which is above
    // 2043, so the year becomes 1985 and the date is 01.02.1985.
    int year = now - now % 100 + m.captured(3).toInt();
    if (year > now + 19) { year -= 100; }
    if (year < now - 80) { year += 100; }
    // An impossible day or month, as in "31.02.85", gives an invalid QDate, so the entry is
    // refused.
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}
}   // namespace

DbDateEdit::DbDateEdit(Dataset *ds, const QString &field, QWidget *parent) : QLineEdit(parent), m_ds(ds), m_field(field)
{
    // The validator accepts only prefixes of d.m.y: up to two digits, a dot, up to two digits, a
    // dot, up to four digits. So "12.05" and "" can stand while typing, but letters cannot.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,2}(\\.\\d{0,2}(\\.\\d{0,4})?)?$")), this));
    setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    follow(ds, this);
    // While typing, the two-digit-year reading is off, so only text that already parses as a full
    // date is stored.
    connect(this, &QLineEdit::textEdited, this, [this] { store(false); });
    // The row is not saved while this field holds a date that cannot be stored.
    ds->addPostCheck(this, [this] {
        if (!entryRefused()) { return true; }
        complain();
        return false;
    });
    refresh();
}

QDate DbDateEdit::date() const { return parseDate(text()); }

bool DbDateEdit::entryRefused() const
{
    // Refused means the row is being edited, the field is editable, and its non-empty text is not
    // a date even with a two-digit year.
    return m_ds->isEditing() && !isReadOnly() && !text().trimmed().isEmpty() && !parseDate(text(), true).isValid();
}

void DbDateEdit::refresh() { showValue(false); }

void DbDateEdit::showValue(bool force)
{
    m_loading = true;
    setReadOnly(!m_ds->isEditing());
    const QVariant v = currentValue(m_ds, m_field);
    QString t;
    if (!v.isNull()) {
        // The stored value may be a date-time, a string parsed like typed text, or a date. An
        // unparsable value is shown as its raw string.
        const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date()
                        : v.typeId() == QMetaType::QString ? parseDate(v.toString())
                                                           : v.toDate();
        t = d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : v.toString();
    }
    // A partly typed date stays on screen until it is complete; one that
    // cannot be stored stays until it is corrected or the edit ends.
    const bool keep = !force && m_ds->isEditing() && (entryRefused() || (hasFocus() && !text().isEmpty() && !date().isValid()));
    if (text() != t && !keep) { setText(t); }
    m_loading = false;
}

void DbDateEdit::store(bool finished)
{
    if (m_loading || !m_ds->isEditing()) { return; }
    const QString t = text().trimmed();
    // Clearing the text stores null.
    if (t.isEmpty()) {
        storeValue(m_ds, m_field, QVariant(), [this] { showValue(true); });
        return;
    }
    // Text that is not yet a date stores nothing, and the dataset keeps its previous value until
    // the entry is completed or refused.
    const QDate d = parseDate(t, finished);
    if (d.isValid()) {
        storeValue(m_ds, m_field, d, [this] { showValue(true); });
    }
}

void DbDateEdit::complain()
{
    // A focus-out complaint waiting on the timer sees the changed counter and stays silent.
    ++m_complaint;
    const QString typed = text().trimmed();
    Msg::warning(QStringLiteral("Неверная дата"),
                 QStringLiteral("Дата «%1» не существует или введена не полностью.\n"
                                "Введите дату в виде дд.мм.гггг либо очистите поле клавишей Delete.")
                     .arg(typed));
    // The text is selected after refocusing, so typing replaces it.
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void DbDateEdit::keyPressEvent(QKeyEvent *e)
{
    if (isEnter(e)) {
        // A finished entry is stored with the two-digit-year reading. If it is still refused, the
        // focus stays here.
        store(true);
        if (entryRefused()) {
            complain();
            return;
        }
        focusNextPrevChild(!(e->modifiers() & Qt::ShiftModifier));
        return;
    }
    // Delete empties the whole field regardless of the cursor. While only viewing, the key is
    // swallowed and changes nothing.
    if (e->key() == Qt::Key_Delete) {
        if (m_ds->isEditing()) {
            m_loading = true;
            clear();
            m_loading = false;
            storeValue(m_ds, m_field, QVariant(), [this] { showValue(true); });
        }
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DbDateEdit::focusOutEvent(QFocusEvent *e)
{
    store(true);
    QLineEdit::focusOutEvent(e);
    // An accepted entry is redrawn from the stored value, so "1.2.85" becomes "01.02.1985".
    if (!entryRefused()) {
        showValue(true);
        return;
    }
    // A box or a popup taking the focus for a moment is not leaving the field.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) { return; }
    // Told once the focus has settled, unless a save told it first.
    const int complaint = m_complaint;
    QTimer::singleShot(0, this, [this, complaint] {
        if (complaint == m_complaint && entryRefused()) { complain(); }
    });
}

// ---------------------------------------------------------------- DbLookupCombo

DbLookupCombo::DbLookupCombo(Dataset *ds, const QString &field, Dataset *list, const QString &key, const QString &display,
                             QWidget *parent)
    : QComboBox(parent), m_ds(ds), m_list(list), m_field(field), m_key(key), m_display(display)
{
    // Not editable, so only items from the list can be chosen, never free text.
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    follow(ds, this);
    // Without a list dataset the combo stays empty. With one, any reset, append, change or removal
    // in the list rebuilds the items.
    if (list) {
        connect(list, &Dataset::reset, this, [this] { refresh(); });
        connect(list, &Dataset::rowsAppended, this, [this] { refresh(); });
        connect(list, &Dataset::rowChanged, this, [this] { refresh(); });
        connect(list, &Dataset::rowRemoved, this, [this] { refresh(); });
    }
    // `activated` comes only from a user choice, not from `setCurrentIndex` in `showValue`.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) { choose(i); });
    refresh();
}

void DbLookupCombo::refresh()
{
    reloadItems();
    showValue();
}

void DbLookupCombo::reloadItems()
{
    m_loading = true;
    QStringList texts;
    QVariantList keys;
    if (m_list && m_list->isOpen()) {
        const int kc = m_list->fieldIndex(m_key), dc = m_list->fieldIndex(m_display);
        for (int r = 0; r < m_list->rowCount(); ++r) {
            keys << m_list->value(r, kc);
            texts << DisplayText(m_list->value(r, dc));
        }
    }
    // Items are rebuilt only when some text or key (compared as strings) differs, so an unchanged
    // list keeps the current item.
    bool same = texts.size() == count();
    for (int i = 0; same && i < texts.size(); ++i) {
        same = itemText(i) == texts.at(i) && itemData(i).toString() == keys.at(i).toString();
    }
    if (!same) {
        clear();
        for (int i = 0; i < texts.size(); ++i) { addItem(texts.at(i), keys.at(i)); }
    }
    m_loading = false;
}

void DbLookupCombo::showValue()
{
    m_loading = true;
    const QVariant v = currentValue(m_ds, m_field);
    // Index -1 shows no item when the value is null or its key is not in the list.
    int index = -1;
    if (!v.isNull()) {
        const QString k = v.toString();
        for (int i = 0; i < count(); ++i) {
            // Keys are compared as strings, so an integer key matches whatever numeric type the
            // list delivers.
            if (itemData(i).toString() == k) {
                index = i;
                break;
            }
        }
    }
    if (currentIndex() != index) { setCurrentIndex(index); }
    m_loading = false;
}

void DbLookupCombo::choose(int index)
{
    if (m_loading) { return; }
    // Choosing while only viewing, or choosing no item, just shows the stored value again.
    if (!m_ds->isEditing() || index < 0) {
        showValue();
        return;
    }
    storeValue(m_ds, m_field, itemData(index), [this] { showValue(); });
}

void DbLookupCombo::showPopup()
{
    if (m_ds->isEditing()) { QComboBox::showPopup(); }
}

void DbLookupCombo::keyPressEvent(QKeyEvent *e)
{
    if (isEnter(e)) {
        focusNextPrevChild(!(e->modifiers() & Qt::ShiftModifier));
        return;
    }
    // While viewing, only Tab, Backtab and Escape reach the combo, so arrows and letters cannot
    // change the choice.
    if (!m_ds->isEditing()) {
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Escape) { QComboBox::keyPressEvent(e); }
        return;
    }
    QComboBox::keyPressEvent(e);
}

void DbLookupCombo::wheelEvent(QWheelEvent *e)
{
    if (m_ds->isEditing()) {
        QComboBox::wheelEvent(e);
    } else {
        // An ignored wheel event passes to the parent, so scrolling over a read-only combo scrolls
        // the card instead.
        e->ignore();
    }
}

// ---------------------------------------------------------------- DbCheckBox

DbCheckBox::DbCheckBox(Dataset *ds, const QString &field, const QString &text, QWidget *parent)
    : QCheckBox(text, parent), m_ds(ds), m_field(field)
{
    follow(ds, this);
    refresh();
}

void DbCheckBox::refresh()
{
    m_loading = true;
    // Any non-zero number checks the box; null reads as 0 and leaves it unchecked.
    const bool on = currentValue(m_ds, m_field).toLongLong() != 0;
    if (isChecked() != on) { setChecked(on); }
    m_loading = false;
}

void DbCheckBox::nextCheckState()
{
    // `QAbstractButton` calls this on a click or Space; returning early leaves the check state
    // unchanged.
    if (m_loading || !m_ds->isEditing()) { return; }
    const bool on = !isChecked();
    // No revert is given, because the `refresh` that follows sets the box from the stored value in
    // every case.
    storeValue(m_ds, m_field, QVariant(qlonglong(on ? 1 : 0)), [] {});
    refresh();
}

void DbCheckBox::keyPressEvent(QKeyEvent *e)
{
    if (isEnter(e)) {
        focusNextPrevChild(!(e->modifiers() & Qt::ShiftModifier));
        return;
    }
    QCheckBox::keyPressEvent(e);
}

// ---------------------------------------------------------------- DbSpinBox

DbSpinBox::DbSpinBox(Dataset *ds, const QString &field, int minimum, int maximum, QWidget *parent)
    : QSpinBox(parent), m_ds(ds), m_field(field)
{
    setRange(minimum, maximum);
    follow(ds, this);
    // `valueChanged` also fires from `setValue` in `refresh`; the `m_loading` check in `store`
    // ignores those calls.
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { store(v); });
    refresh();
}

void DbSpinBox::refresh()
{
    m_loading = true;
    setReadOnly(!m_ds->isEditing());
    const QVariant v = currentValue(m_ds, m_field);
    // A null value is shown as the minimum without being stored.
    const int n = v.isNull() ? minimum() : static_cast<int>(v.toLongLong());
    if (value() != n) { setValue(n); }
    m_loading = false;
}

void DbSpinBox::store(int value)
{
    if (m_loading || !m_ds->isEditing()) { return; }
    storeValue(m_ds, m_field, QVariant(qlonglong(value)), [this] { refresh(); });
}

void DbSpinBox::keyPressEvent(QKeyEvent *e)
{
    if (isEnter(e)) {
        focusNextPrevChild(!(e->modifiers() & Qt::ShiftModifier));
        return;
    }
    QSpinBox::keyPressEvent(e);
}

// ---------------------------------------------------------------- DbLabel

DbLabel::DbLabel(Dataset *ds, const QString &field, QWidget *parent) : QLabel(parent), m_ds(ds), m_field(field)
{
    follow(ds, this);
    refresh();
}

void DbLabel::refresh()
{
    const QVariant v = currentValue(m_ds, m_field);
    setText(format ? format(v) : DisplayText(v));
}

// ---------------------------------------------------------------- fields of editors

std::pair<Dataset *, QString> BoundField(const QWidget *editor)
{
    // Each editor type is tried in turn. `DbLabel` and other widgets give a null dataset and an
    // empty field.
    if (auto *e = qobject_cast<const DbLineEdit *>(editor)) { return {e->dataset(), e->field()}; }
    if (auto *e = qobject_cast<const DbMemo *>(editor)) { return {e->dataset(), e->field()}; }
    if (auto *e = qobject_cast<const DbDateEdit *>(editor)) { return {e->dataset(), e->field()}; }
    if (auto *e = qobject_cast<const DbLookupCombo *>(editor)) { return {e->dataset(), e->field()}; }
    if (auto *e = qobject_cast<const DbCheckBox *>(editor)) { return {e->dataset(), e->field()}; }
    if (auto *e = qobject_cast<const DbSpinBox *>(editor)) { return {e->dataset(), e->field()}; }
    return {nullptr, QString()};
}

void NameFieldAfterCaption(const QWidget *editor, const QString &caption)
{
    const auto [ds, field] = BoundField(editor);
    // Only widgets bound to a dataset with a non-empty field get the caption.
    if (ds && !field.isEmpty()) { ds->setDisplayLabel(field, caption); }
}

// ---------------------------------------------------------------- Changer

Changer::Changer(Dataset *ds, const QString &field, QObject *parent) : QObject(parent), m_ds(ds), m_field(field)
{
    // `fieldChanged` is not among these signals, so a key typed during editing is noticed at the
    // next move, reset, row change or state change, or by an explicit `check()`.
    connect(ds, &Dataset::currentRowChanged, this, &Changer::check);
    connect(ds, &Dataset::reset, this, &Changer::check);
    connect(ds, &Dataset::rowChanged, this, &Changer::check);
    connect(ds, &Dataset::stateChanged, this, &Changer::check);
    // The starting value is recorded without emitting `changed`.
    m_text = currentValue(ds, field).toString();
}

void Changer::check()
{
    const QString t = currentValue(m_ds, m_field).toString();
    // Values are compared as text, so a re-open that keeps the same key emits nothing.
    if (t == m_text) { return; }
    m_text = t;
    // What depends on the current row reloads here; its failure ends only that.
    runGuarded([this] { emit changed(); });
}
