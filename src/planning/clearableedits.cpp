/*
 * Gives the empty-capable filter editors their formats and fill rules: the date editor shows
 * dd.MM.yyyy with a calendar popup, and the time editor shows HH:mm and steps its hours and
 * minutes round midnight. Each setValue clears the empty mark before setting the value, so the new
 * value is displayed rather than blanked.
 */
#include "clearableedits.h"

ClearableDateEdit::ClearableDateEdit(QWidget *parent) : ClearableEdit<QDateEdit>(parent)
{
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    // Choosing a day in the calendar fills an empty editor.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (m_empty && hasFocus()) { m_empty = false; }
    });
}

void ClearableDateEdit::setValue(const QDate &date)
{
    m_empty = false;
    setDate(date);
    showValue();
}

ClearableTimeEdit::ClearableTimeEdit(QWidget *parent) : ClearableEdit<QTimeEdit>(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
    setWrapping(true);
}

void ClearableTimeEdit::setValue(const QTime &time)
{
    m_empty = false;
    setTime(time);
    showValue();
}

void ClearableTimeEdit::stepBy(int steps)
{
    // An empty editor's first step only brings back its kept time and does not move it.
    if (fillIfEmpty()) { return; }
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
