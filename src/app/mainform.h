#pragma once

#include <QMainWindow>

class QTabWidget;
class QLabel;
class QProgressBar;
class QDateEdit;
class WorkersPage;
class OrdersPage;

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
    QWidget *PlanTab = nullptr, *ReportsTab = nullptr, *TabSheet6 = nullptr, *SetsTab = nullptr, *SpravTab = nullptr,
            *TabSheet1 = nullptr;
    QLabel *StatusPan = nullptr;
    QProgressBar *Rep_Progress = nullptr;
    QLabel *Db_ver_lbl = nullptr;
    QDateEdit *PlanStartDateFiltr_DP = nullptr, *PlanEndDateFiltr_DP = nullptr;
};

extern TMF *MF;
