#pragma once

#include <QTimeEdit>

// A time of day in hours and minutes that wraps around midnight. Page Up and
// Page Down move it by a large step of minutes (30 unless set), whichever
// part of the time the cursor is in; the arrows keep their single steps.
class TimeOfDayEdit : public QTimeEdit
{
    Q_OBJECT
public:
    explicit TimeOfDayEdit(QWidget *parent = nullptr);

    void setLargeStepMinutes(int minutes) { m_largeStep = minutes; }
    int largeStepMinutes() const { return m_largeStep; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_largeStep = 30;
};
