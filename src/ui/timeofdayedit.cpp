/*
 * Sets up the HH:mm editor that wraps around midnight, and turns Page Up and Page Down into jumps
 * of the large step.
 */
#include "timeofdayedit.h"

#include <QKeyEvent>

TimeOfDayEdit::TimeOfDayEdit(QWidget *parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
    setWrapping(true);
}

void TimeOfDayEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // A step of zero or less, or a read-only editor, leaves these keys to QTimeEdit. Example:
    // 23:45 plus 30 minutes becomes 00:15.
    if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && m_largeStep > 0 && !isReadOnly()) {
        const int sign = key == Qt::Key_PageUp ? 1 : -1;
        // QTime::addSecs wraps around midnight by itself.
        setTime(time().addSecs(sign * m_largeStep * 60));
        event->accept();
        return;
    }
    QTimeEdit::keyPressEvent(event);
}
