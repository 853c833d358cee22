#include "clearableedits.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Keys that type into the editor or step it: they fill an empty editor.
bool fillsEditor(const QKeyEvent *e)
{
    return !e->text().trimmed().isEmpty() || e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp
           || e->key() == Qt::Key_PageDown;
}

}   // namespace

ClearableDateEdit::ClearableDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    // Choosing a day in the calendar fills an empty editor.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (m_empty && hasFocus()) { m_empty = false; }
    });
}

void ClearableDateEdit::clearValue()
{
    m_empty = true;
    lineEdit()->clear();
    update();
}

void ClearableDateEdit::setValue(const QDate &date)
{
    m_empty = false;
    setDate(date);
    lineEdit()->setText(textFromDateTime(dateTime()));
}

QString ClearableDateEdit::shownText() const { return m_empty ? QString() : date().toString(displayFormat()); }

QString ClearableDateEdit::textFromDateTime(const QDateTime &dt) const
{
    return m_empty ? QString() : QDateEdit::textFromDateTime(dt);
}

void ClearableDateEdit::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Delete && !(e->modifiers() & ~Qt::KeypadModifier)) {
        clearValue();
        return;
    }
    if (m_empty && fillsEditor(e)) {
        m_empty = false;
        lineEdit()->setText(textFromDateTime(dateTime()));
        if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) { return; }
    }
    QDateEdit::keyPressEvent(e);
}

void ClearableDateEdit::stepBy(int steps)
{
    if (m_empty) {
        m_empty = false;
        lineEdit()->setText(textFromDateTime(dateTime()));
        return;
    }
    QDateEdit::stepBy(steps);
}

ClearableTimeEdit::ClearableTimeEdit(QWidget *parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
    setWrapping(true);
}

void ClearableTimeEdit::clearValue()
{
    m_empty = true;
    lineEdit()->clear();
    update();
}

void ClearableTimeEdit::setValue(const QTime &time)
{
    m_empty = false;
    setTime(time);
    lineEdit()->setText(textFromDateTime(dateTime()));
}

QString ClearableTimeEdit::shownText() const { return m_empty ? QString() : time().toString(displayFormat()); }

QString ClearableTimeEdit::textFromDateTime(const QDateTime &dt) const
{
    return m_empty ? QString() : QTimeEdit::textFromDateTime(dt);
}

void ClearableTimeEdit::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Delete && !(e->modifiers() & ~Qt::KeypadModifier)) {
        clearValue();
        return;
    }
    if (m_empty && fillsEditor(e)) {
        m_empty = false;
        lineEdit()->setText(textFromDateTime(dateTime()));
        if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) { return; }
    }
    QTimeEdit::keyPressEvent(e);
}

void ClearableTimeEdit::stepBy(int steps)
{
    if (m_empty) {
        m_empty = false;
        lineEdit()->setText(textFromDateTime(dateTime()));
        return;
    }
    // Wrapping round midnight: 23:30 and ten more minutes give 23:40, an hour more 00:40.
    if (currentSection() == MinuteSection) {
        setTime(time().addSecs(steps * 60));
        return;
    }
    if (currentSection() == HourSection) {
        setTime(time().addSecs(steps * 3600));
        return;
    }
    QTimeEdit::stepBy(steps);
}
