/*
 * Drives the two editors with simulated key presses. The time-of-day editor must move by a large
 * step on Page Up and Page Down and wrap around midnight, while the arrows keep the single step of
 * the current section. The entry date editor must open its calendar popup when the keyboard brings
 * the focus in by Tab or Shift+Tab, but not on a focus set from code and never while read-only.
 */
#include "entrydateedit.h"
#include "timeofdayedit.h"
#include "uiflow.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(TimeOfDayEdit, PageKeysMoveByTheLargeStepAcrossMidnight)
{
    TimeOfDayEdit e;
    // Each case starts from its own setTime on the same editor. The expected times imply a
    // 30-minute large step: 23:45 plus 30 minutes wraps to 00:15, and 00:10 minus 30 gives 23:40.
    struct Case
    {
        QTime from;
        Qt::Key key;
        QTime to;
    } cases[] = {
        {QTime(9, 0), Qt::Key_PageUp, QTime(9, 30)},
        {QTime(9, 45), Qt::Key_PageDown, QTime(9, 15)},
        {QTime(23, 45), Qt::Key_PageUp, QTime(0, 15)},
        {QTime(0, 10), Qt::Key_PageDown, QTime(23, 40)},
    };
    for (const Case &c : cases) {
        e.setTime(c.from);
        QTest::keyClick(&e, c.key);
        EXPECT_EQ(e.time(), c.to) << qPrintable(c.from.toString());
    }
    // The arrows keep the single step of the part the cursor is in (the hours at first).
    e.setTime(QTime(23, 0));
    // Set explicitly so that Up acts on the hours whatever section an earlier case left current;
    // 23:00 plus one hour wraps to 00:00.
    e.setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(&e, Qt::Key_Up);
    EXPECT_EQ(e.time(), QTime(0, 0));
}

TEST(EntryDateEdit, TheCalendarDropsDownWhenTheKeyboardEntersOnly)
{
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *date = new EntryDateEdit(&window);
    auto *after = new QLineEdit(&window);
    auto *l = new QVBoxLayout(&window);
    l->addWidget(before);
    l->addWidget(date);
    l->addWidget(after);
    date->setDate(QDate(2026, 3, 2));
    ASSERT_TRUE(UiFlow::activate(&window));
    QWidget *popup = date->calendarWidget()->window();
    // Focus changes and popup showing or hiding arrive through the event loop, so every check
    // first waits 20 ms.
    auto settle = [] { QTest::qWait(20); };

    // A focus set from code, not by the keyboard, must leave the popup closed.
    before->setFocus();
    settle();
    EXPECT_FALSE(popup->isVisible());
    QTest::keyClick(before, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(popup->isVisible()) << "Tab into the field";
    // Choosing nothing and closing the calendar gives the focus back without opening it again.
    QTest::keyClick(date->calendarWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(date->date(), QDate(2026, 3, 2));

    after->setFocus();
    settle();
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    EXPECT_TRUE(popup->isVisible()) << "Shift+Tab into the field";
    QTest::keyClick(date->calendarWidget(), Qt::Key_Escape);
    settle();

    // A read-only field never drops down.
    date->setReadOnly(true);
    // Focus is moved away first so that the Shift+Tab below enters the now read-only field exactly
    // as before.
    after->setFocus();
    settle();
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    EXPECT_FALSE(popup->isVisible());
}
