#pragma once

#include "planningpage.h"

#include <QMainWindow>

class QTabWidget;
class QLabel;
class QProgressBar;
class QDateEdit;
class QPushButton;
class WorkersPage;
class OrdersPage;
class SpravPage;
class ReportsPage;
class DebugPage;

// The main window: the five working tabs, the status bar and the role layout.
class TMF : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMF(QWidget *parent = nullptr);
    ~TMF() override;
    // Configures the window for the signed-in user.
    void FormCreate();

    QTabWidget *MainPageControl = nullptr;
    WorkersPage *WorkersTab = nullptr;
    OrdersPage *OrdersTab = nullptr;
    PlanningPage *PlanTab = nullptr;
    ReportsPage *ReportsTab = nullptr;
    QWidget *TabSheet6 = nullptr, *SetsTab = nullptr;
    SpravPage *SpravTab = nullptr;
    // The diagnostic page (its tab hidden; Ctrl+Shift+D shows it).
    DebugPage *TabSheet1 = nullptr;
    QLabel *StatusPan = nullptr;
    QProgressBar *Rep_Progress = nullptr;
    QLabel *Db_ver_lbl = nullptr;
    QDateEdit *PlanStartDateFiltr_DP = nullptr, *PlanEndDateFiltr_DP = nullptr;
    // Catalogs tab buttons that the role layout touches.
    QPushButton *Sprav_Users_btn = nullptr, *Sprav_RestoreClient_Btn = nullptr, *Sprav_Index_Refr_Btn = nullptr;

    // The planning tab's refreshes: both lists on their current rows and the
    // counters; the counters alone.
    void UpdatePlanTables();
    void UpdatePlanCounts();

    // Shows the diagnostic page (the maintainers' key combination).
    void showDebugPage();

    // True when a tab is in the page control and can be seen.
    bool isTabShown(QWidget *tab) const;
    // The window told the application to end (the connection was not open).
    bool terminateRequested() const { return m_terminate; }

private:
    void MainPageControlChange(int index);
    void setTabShown(QWidget *tab, bool shown);

    QWidget *m_currentTab = nullptr;
    bool m_terminate = false;
    QMetaObject::Connection m_statusConnection;
};

extern TMF *MF;
