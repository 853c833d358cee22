/*
 * Builds and drives a grid's cell editors by each column's editor kind, taken from the model's
 * column list. createEditor makes the widget and remembers it as the open editor. setEditorData
 * loads the row's value and records it as the editor's initial value. setModelData hands only a
 * changed value to the row and remembers whether the row refused it. The event filter turns Enter
 * and Tab into commit, close and moveNext, but keeps a refused editor open; commitAndClose does
 * the same for callers outside the editor. Two dynamic properties on each editor carry the initial
 * value and a cleared mark between these calls.
 */
#include "griddelegate.h"

#include "datasettablemodel.h"
#include "displaytext.h"
#include "money.h"
#include "timeofdayedit.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

// Dynamic properties on each editor: the value it held when loaded, and whether Delete cleared it.
// setEditorData resets both.
const char *InitialProperty = "brantelInitialValue";
const char *ClearedProperty = "brantelCleared";

// A 16x16 transparent icon with three dark dots at x 2, 7 and 12, each 3 px across, on the row at
// y 10; it is used for the button of ButtonText editors.
QIcon ellipsisIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    for (int i = 0; i < 3; ++i) { p.drawEllipse(QRectF(2 + i * 5, 10, 3, 3)); }
    return QIcon(pm);
}

// The text a money line editor starts with: Money goes through its display text with spaces
// removed, null becomes empty, and other values go through toString.
QString moneyEditText(const QVariant &v)
{
    if (v.isNull()) { return {}; }
    if (v.typeId() == qMetaTypeId<Money>()) { return v.value<Money>().toDisplay().remove(QChar(' ')); }
    return v.toString();
}

}   // namespace

GridDelegate::GridDelegate(DatasetTableModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int column = index.column();
    // A column outside the model's list gets no editor, so the cell cannot be edited.
    if (column < 0 || column >= m_model->columns().size()) { return nullptr; }
    const ColumnDesc &c = m_model->columns().at(column);
    QWidget *editor = nullptr;
    switch (c.editor) {
    case ColumnDesc::Check:
        return nullptr;   // toggled in place
    case ColumnDesc::Memo: {
        auto *e = new QPlainTextEdit(parent);
        e->setTabChangesFocus(true);
        editor = e;
        break;
    }
    case ColumnDesc::TimeOfDay: {
        auto *e = new TimeOfDayEdit(parent);
        e->setLargeStepMinutes(c.timeLargeStep);
        editor = e;
        break;
    }
    case ColumnDesc::Date: {
        auto *e = new QDateEdit(parent);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
        editor = e;
        break;
    }
    case ColumnDesc::Spin:
        if (c.spinDecimal) {
            auto *e = new QDoubleSpinBox(parent);
            e->setDecimals(2);
            e->setRange(c.spinMin, c.spinMax);
            e->setSingleStep(c.spinStep);
            editor = e;
        } else {
            auto *e = new QSpinBox(parent);
            // The integer box truncates the column's double limits to int, clamping the upper one
            // to int's largest value first so the conversion cannot overflow. The step is at least
            // 1, so a step of 0.5 becomes 1.
            e->setRange(static_cast<int>(c.spinMin), static_cast<int>(qMin(c.spinMax, 2147483647.0)));
            e->setSingleStep(qMax(1, static_cast<int>(c.spinStep)));
            editor = e;
        }
        break;
    case ColumnDesc::MoneyEdit: {
        auto *e = new QLineEdit(parent);
        // Accepts an optional minus, digits with spaces among them, and a point or comma with up
        // to four decimals, e.g. "-1 250,75". Whether the text is valid money is decided later by
        // Money::parse.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9 ]*([.,][0-9]{0,4})?$")), e));
        editor = e;
        break;
    }
    case ColumnDesc::Lookup: {
        auto *e = new QComboBox(parent);
        // Items come from the lookup dataset only when it is open, and it is read to its end first
        // so rowCount covers every row. Each item shows the display field and carries the key
        // field as data.
        if (c.lookup && c.lookup->isOpen()) {
            c.lookup->fetchAll();
            const int kc = c.lookup->fieldIndex(c.lookupKey), dc = c.lookup->fieldIndex(c.lookupDisplay);
            for (int r = 0; r < c.lookup->rowCount(); ++r) {
                e->addItem(DisplayText(c.lookup->value(r, dc)), c.lookup->value(r, kc));
            }
        }
        // Without a lookup dataset the fixed choices are listed with data 1, 2, 3 and so on, so
        // the first choice stores 1.
        for (int i = 0; i < c.choices.size() && !c.lookup; ++i) { e->addItem(c.choices.at(i), i + 1); }
        editor = e;
        break;
    }
    case ColumnDesc::ButtonText: {
        auto *e = new QLineEdit(parent);
        QAction *a = e->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
        a->setToolTip(QStringLiteral("..."));
        // The column is captured so one buttonClicked callback can tell which column's button was
        // pressed; nothing happens while the callback is unset.
        connect(a, &QAction::triggered, this, [this, column] {
            if (buttonClicked) { buttonClicked(column); }
        });
        editor = e;
        break;
    }
    case ColumnDesc::Text:
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Secret text columns echo as a password in the default line editor.
        if (auto *e = qobject_cast<QLineEdit *>(editor); e && c.secret) { e->setEchoMode(QLineEdit::Password); }
        break;
    }
    // Each editor paints its own background and becomes the one that commitAndClose and
    // currentEditor see.
    if (editor) {
        editor->setAutoFillBackground(true);
        m_editor = editor;
    }
    return editor;
}

void GridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Only the tracked editor clears the pointer, since a newer editor may already have replaced
    // it.
    if (m_editor == editor) { m_editor = nullptr; }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QRect r = option.rect;
    // A memo editor is at least three text lines plus 8 px tall, e.g. 53 px with a 15 px font,
    // even in a lower row.
    if (qobject_cast<QPlainTextEdit *>(editor)) { r.setHeight(qMax(r.height(), 3 * option.fontMetrics.height() + 8)); }
    editor->setGeometry(r);
    Q_UNUSED(index);
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The row reporting its change while this editor hands over its value
    // must not overwrite what is typed (a refused value stays for correction).
    if (m_storing) { return; }
    const ColumnDesc &c = m_model->columns().at(index.column());
    const QVariant v = index.data(Qt::EditRole);
    switch (c.editor) {
    case ColumnDesc::Memo:
        static_cast<QPlainTextEdit *>(editor)->setPlainText(v.toString());
        break;
    case ColumnDesc::TimeOfDay: {
        // Time and date editors also accept date-time values and take the matching part. An
        // invalid or null value shows as midnight or today.
        const QTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
        static_cast<QTimeEdit *>(editor)->setTime(t.isValid() ? t : QTime(0, 0));
        break;
    }
    case ColumnDesc::Date: {
        const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        static_cast<QDateEdit *>(editor)->setDate(d.isValid() ? d : QDate::currentDate());
        break;
    }
    case ColumnDesc::Spin:
        if (auto *e = qobject_cast<QDoubleSpinBox *>(editor)) {
            const auto m =
                v.typeId() == qMetaTypeId<Money>() ? std::optional<Money>(v.value<Money>()) : Money::parse(v.toString());
            // Money is converted from its raw scaled integer; text that Money::parse rejects shows
            // as 0.
            e->setValue(m ? static_cast<double>(m->raw()) / Money::Scale : 0.0);
        } else if (auto *s = qobject_cast<QSpinBox *>(editor)) {
            s->setValue(static_cast<int>(v.toLongLong()));
        }
        break;
    case ColumnDesc::MoneyEdit:
        static_cast<QLineEdit *>(editor)->setText(moneyEditText(v));
        break;
    case ColumnDesc::Lookup: {
        auto *e = static_cast<QComboBox *>(editor);
        int found = -1;
        if (!v.isNull()) {
            for (int i = 0; i < e->count(); ++i) {
                // Keys are compared as text, so an integer key 5 matches item data "5". No match,
                // or a null value, leaves the box with no current item.
                if (e->itemData(i).toString() == v.toString()) {
                    found = i;
                    break;
                }
            }
        }
        e->setCurrentIndex(found);
        break;
    }
    case ColumnDesc::Text:
    case ColumnDesc::ButtonText:
        if (auto *e = qobject_cast<QLineEdit *>(editor)) {
            e->setText(DisplayText(v));
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
        break;
    case ColumnDesc::Check:
        break;
    }
    // The initial value is read back through editorValue, so it has the same form setModelData
    // compares against. A null date shown as today records today, and leaving it unchanged stores
    // nothing, so the null is kept.
    bool valid = true;
    editor->setProperty(InitialProperty, editorValue(editor, index.column(), &valid));
    editor->setProperty(ClearedProperty, false);
}

QVariant GridDelegate::editorValue(QWidget *editor, int column, bool *valid) const
{
    *valid = true;
    const ColumnDesc &c = m_model->columns().at(column);
    // An editor cleared by Delete yields null whatever it shows.
    if (editor->property(ClearedProperty).toBool()) { return {}; }
    switch (c.editor) {
    case ColumnDesc::Memo: {
        const QString t = static_cast<QPlainTextEdit *>(editor)->toPlainText();
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case ColumnDesc::TimeOfDay:
        return static_cast<QTimeEdit *>(editor)->time();
    case ColumnDesc::Date:
        return static_cast<QDateEdit *>(editor)->date();
    case ColumnDesc::Spin:
        if (auto *e = qobject_cast<QDoubleSpinBox *>(editor)) {
            // The value goes through the box's own two-decimal text, so what is stored matches
            // what was shown; text that Money::parse rejects marks the value invalid.
            const auto m = Money::parse(e->textFromValue(e->value()));
            if (!m) {
                *valid = false;
                return {};
            }
            return QVariant::fromValue(*m);
        }
        return QVariant(qlonglong(static_cast<QSpinBox *>(editor)->value()));
    case ColumnDesc::MoneyEdit: {
        const QString t = static_cast<QLineEdit *>(editor)->text().trimmed();
        // An empty or blank line is null, not an invalid value.
        if (t.isEmpty()) { return {}; }
        const auto m = Money::parse(t);
        if (!m) {
            *valid = false;
            return {};
        }
        return QVariant::fromValue(*m);
    }
    case ColumnDesc::Lookup: {
        auto *e = static_cast<QComboBox *>(editor);
        // With no current item the value is null rather than the data of any item.
        return e->currentIndex() < 0 ? QVariant() : e->currentData();
    }
    case ColumnDesc::Text:
    case ColumnDesc::ButtonText:
        if (auto *e = qobject_cast<QLineEdit *>(editor)) {
            const QString t = e->text();
            return t.isEmpty() ? QVariant() : QVariant(t);
        }
        return {};
    case ColumnDesc::Check:
        break;
    }
    return {};
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    bool valid = true;
    const QVariant v = editorValue(editor, index.column(), &valid);
    // An invalid value stores nothing and leaves the editor as it is.
    if (!valid) { return; }
    const QVariant initial = editor->property(InitialProperty);
    const bool cleared = editor->property(ClearedProperty).toBool();
    // Reset here so an unchanged editor counts as accepted by commitAndClose and the event filter.
    m_refused = false;
    // An editor left as it was opened stores nothing.
    if (!cleared && initial.isNull() == v.isNull() && initial == v) { return; }
    // A refused value is not offered again (the box telling of it takes the
    // focus, which commits once more); the editor keeps it for correction.
    editor->setProperty(InitialProperty, v);
    m_storing = true;
    // setData's result decides m_refused, which commitAndClose and the event filter read right
    // after emitting commitData.
    m_refused = !model->setData(index, v, Qt::EditRole);
    m_storing = false;
}

bool GridDelegate::commitAndClose()
{
    QWidget *editor = m_editor.data();
    // With no open editor there is nothing to store, which counts as success.
    if (!editor) { return true; }
    // The view handles commitData by calling setModelData, so m_refused reflects this editor's
    // value once the emit returns.
    emit commitData(editor);
    if (m_refused) { return false; }
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        // Ctrl+Enter in a memo goes to the default handling instead of storing and moving on.
        if (enter && qobject_cast<QPlainTextEdit *>(editor) && (k->modifiers() & Qt::ControlModifier)) {
            return QStyledItemDelegate::eventFilter(object, event);
        }
        if (enter || tab) {
            // Backtab, or Shift with Tab or Enter, moves backward; e.g. Shift+Enter gives forward
            // false and tab false.
            const bool forward = k->key() == Qt::Key_Backtab ? false : !(k->modifiers() & Qt::ShiftModifier);
            emit commitData(editor);
            if (m_refused) { return true; }   // stays for correction
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            // enterPressed runs before moveNext, and only after the editor has closed.
            if (enter && enterPressed) { enterPressed(); }
            if (moveNext) { moveNext(forward, tab); }
            return true;
        }
        // Delete in a date editor marks it cleared, so editorValue yields null and the cleared
        // mark gets past the unchanged check in setModelData. The editor then closes without
        // moving on.
        if (k->key() == Qt::Key_Delete && qobject_cast<QDateEdit *>(editor)) {
            editor->setProperty(ClearedProperty, true);
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
