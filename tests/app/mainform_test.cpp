// The main window's set-up for the signed-in user.
#include "dbtest.h"
#include "debugpage.h"
#include "mainform.h"
#include "messages.h"
#include "orderspage.h"
#include "reportspage.h"
#include "spravpage.h"
#include "workerspage.h"

#include <QAccessible>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using MainFormTest = DbTest;

// Checks how TMF's FormCreate sets up the main window after a test sign-in with a given role: the
// order and captions of the tabs, which tabs and buttons each role gets, the window caption, and
// the status pane. Two start-up paths that stop early are also checked. Each test signs in on the
// DbTest fixture's database, then builds its own TMF and calls FormCreate.
TEST_F(MainFormTest, TabsInOrderWithTheirCaptions)
{
    db.signInAs(QStringLiteral("boss"), 1);
    TMF mf;
    mf.FormCreate();
    // Captions are compared exactly, padding spaces and the blank fifth caption included.
    const QStringList captions{
        QStringLiteral("  Анкеты сотрудников"), QStringLiteral("  Менеджмент"), QStringLiteral("    Планирование   "),
        QStringLiteral("    Отчеты   "),        QStringLiteral("       "),      QStringLiteral("   Настройки   "),
        QStringLiteral("    Справочники   "),   QStringLiteral("Режим отладки")};
    ASSERT_EQ(mf.MainPageControl->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) { EXPECT_EQ(mf.MainPageControl->tabText(i), captions.at(i)) << i; }
    EXPECT_EQ(mf.MainPageControl->currentWidget(), mf.WorkersTab);
    // This tab exists but is disabled.
    EXPECT_FALSE(mf.MainPageControl->isTabEnabled(mf.MainPageControl->indexOf(mf.TabSheet6)));
    EXPECT_EQ(mf.minimumSize(), QSize(1111, 747));
    EXPECT_TRUE(mf.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(mf.PlanStartDateFiltr_DP->date(), QDate::currentDate());
    // The planning filter runs from today to today plus 14 days.
    EXPECT_EQ(mf.PlanEndDateFiltr_DP->date(), QDate::currentDate().addDays(14));
    EXPECT_EQ(mf.Db_ver_lbl->text(), QStringLiteral("Версия БД: 7"));
    // A normal start leaves no request to end the program.
    EXPECT_FALSE(mf.terminateRequested());
}

TEST_F(MainFormTest, RoleLayouts)
{
    // For each role, the caption suffix and which parts it gets; role 7 gets no suffix.
    const struct
    {
        int role;
        const char *suffix;
        bool reports, sprav, usersBtn, restoreEnabled, indexBtn;
    } cases[] = {
        {1, " (директор)", true, true, true, true, true},
        {2, " (руководитель)", true, true, false, false, false},
        {3, " (менеджер)", false, false, true, true, false},
        {7, "", false, false, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        // Each role signs in as "user" followed by its number.
        db.signInAs(QStringLiteral("user%1").arg(c.role), c.role);
        TMF mf;
        mf.FormCreate();
        EXPECT_EQ(mf.windowTitle(),
                  QStringLiteral("\"Brantel\" v.1.31 - Пользователь 'user%1'").arg(c.role) + QString::fromUtf8(c.suffix));
        EXPECT_TRUE(mf.isTabShown(mf.WorkersTab));
        EXPECT_TRUE(mf.isTabShown(mf.OrdersTab));
        EXPECT_TRUE(mf.isTabShown(mf.PlanTab));
        EXPECT_TRUE(mf.isTabShown(mf.TabSheet6));
        EXPECT_EQ(mf.isTabShown(mf.ReportsTab), c.reports);
        EXPECT_EQ(mf.isTabShown(mf.SpravTab), c.sprav);
        EXPECT_FALSE(mf.isTabShown(mf.SetsTab));
        EXPECT_FALSE(mf.isTabShown(mf.TabSheet1));
        // Visibility is judged relative to the tab, so it does not depend on the window being
        // shown.
        EXPECT_EQ(mf.Sprav_Users_btn->isVisibleTo(mf.SpravTab), c.usersBtn);
        EXPECT_EQ(mf.Sprav_RestoreClient_Btn->isEnabled(), c.restoreEnabled);
        EXPECT_EQ(mf.Sprav_Index_Refr_Btn->isVisibleTo(mf.SpravTab), c.indexBtn);
    }
}

TEST_F(MainFormTest, QuoteInTheLoginIsDoubledInTheCaption)
{
    db.signInAs(QStringLiteral("O'Neil"), 3);
    TMF mf;
    mf.FormCreate();
    // A quote in the login appears doubled in the caption.
    EXPECT_EQ(mf.windowTitle(), QStringLiteral("\"Brantel\" v.1.31 - Пользователь 'O''Neil' (менеджер)"));
}

TEST_F(MainFormTest, StatusPaneShowsTheServersText)
{
    db.signInAs(QStringLiteral("boss"), 1);
    TMF mf;
    mf.FormCreate();
    // The text is emitted as the server gave it, and the pane shows it unchanged.
    emit db.dm().statusMessage(QStringLiteral("violation of FOREIGN KEY"));
    EXPECT_EQ(mf.StatusPan->text(), QStringLiteral("violation of FOREIGN KEY"));
    // Assistive tools read the same text.
    QAccessibleInterface *pane = QAccessible::queryAccessibleInterface(mf.StatusPan);
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->text(QAccessible::Name), QStringLiteral("violation of FOREIGN KEY"));
}

// Start-up gave up after connecting (a failed upgrade): the window is set up
// but never shown, so the worker register is not read.
TEST_F(MainFormTest, StartUpThatGaveUpLeavesTheRegisterUnread)
{
    db.signInAs(QStringLiteral("boss"), 1);
    // Set before FormCreate, as start-up would after a failed upgrade. The message log is cleared
    // so that only messages from FormCreate are counted.
    db.dm().TerminateNeed = true;
    Msg::clearLog();
    TMF mf;
    mf.FormCreate();
    EXPECT_EQ(mf.windowTitle(), QStringLiteral("\"Brantel\" v.1.31 - Пользователь 'boss' (директор)"));
    // The register's query stays closed, and no message was shown.
    EXPECT_FALSE(db.dm().WorkersList_Q->isOpen());
    EXPECT_TRUE(Msg::log().isEmpty()) << qPrintable(Msg::log().join(QLatin1Char('\n')));
}

TEST_F(MainFormTest, ClosedConnectionEndsTheProgram)
{
    // With the connection closed and no sign-in, FormCreate asks to end the program and leaves the
    // caption empty.
    db.dm().DB->close();
    TMF mf;
    mf.FormCreate();
    EXPECT_TRUE(mf.terminateRequested());
    EXPECT_TRUE(mf.windowTitle().isEmpty());
}

}   // namespace
