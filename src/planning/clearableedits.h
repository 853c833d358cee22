#pragma once

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimeEdit>

// Date and time editors of a filter that may also stand empty (no
// condition): Delete empties them, typing or stepping fills them again.
// An empty editor shows no text and reports isEmpty(); its date() or
// time() keep the last value.
template <class Edit>
class ClearableEdit : public Edit
{
public:
    using Edit::Edit;
    bool isEmpty() const { return m_empty; }
    void clearValue()
    {
        m_empty = true;
        this->lineEdit()->clear();
        this->update();
    }
    // The displayed text (the display format), empty when empty.
    QString shownText() const { return m_empty ? QString() : this->dateTime().toString(this->displayFormat()); }

protected:
    QString textFromDateTime(const QDateTime &dt) const override { return m_empty ? QString() : Edit::textFromDateTime(dt); }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Delete && !(e->modifiers() & ~Qt::KeypadModifier)) {
            clearValue();
            return;
        }
        if (fillsEditor(e) && fillIfEmpty() && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) { return; }
        Edit::keyPressEvent(e);
    }
    void stepBy(int steps) override
    {
        if (!fillIfEmpty()) { Edit::stepBy(steps); }
    }
    // Shows the kept value in an empty editor; true when it was empty.
    bool fillIfEmpty()
    {
        if (!m_empty) { return false; }
        showValue();
        return true;
    }
    void showValue()
    {
        m_empty = false;
        this->lineEdit()->setText(textFromDateTime(this->dateTime()));
    }
    bool m_empty = false;

private:
    // Keys that type into the editor or step it: they fill an empty editor.
    static bool fillsEditor(const QKeyEvent *e)
    {
        return !e->text().trimmed().isEmpty() || e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp
               || e->key() == Qt::Key_PageDown;
    }
};

class ClearableDateEdit : public ClearableEdit<QDateEdit>
{
    Q_OBJECT
public:
    explicit ClearableDateEdit(QWidget *parent = nullptr);
    void setValue(const QDate &date);
};

// Hours and minutes; stepping wraps round midnight.
class ClearableTimeEdit : public ClearableEdit<QTimeEdit>
{
    Q_OBJECT
public:
    explicit ClearableTimeEdit(QWidget *parent = nullptr);
    void setValue(const QTime &time);

protected:
    void stepBy(int steps) override;
};
