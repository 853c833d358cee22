#pragma once

#include <QDateEdit>

// A date without time whose calendar drops down when the keyboard enters the
// field (Tab, Shift+Tab, a shortcut, or the first focus of its window). A
// click keeps the usual behaviour, and the focus coming back from the closed
// calendar does not open it again.
class EntryDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit EntryDateEdit(QWidget *parent = nullptr);

    // Drops the calendar down now, as the field's own button does.
    void showCalendar();

protected:
    void focusInEvent(QFocusEvent *event) override;
};
