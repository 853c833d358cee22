#include "mainform.h"

#include "application.h"
#include "clearableedits.h"
#include "debugpage.h"
#include "orderspage.h"
#include "planningpage.h"
#include "printforms.h"
#include "reportspage.h"
#include "spravpage.h"
#include "tdm.h"
#include "workerspage.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TMF *MF = nullptr;

namespace {

QLabel *noteLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: #808080;"));
    return l;
}

QWidget *notePage(const QString &name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    auto *lay = new QVBoxLayout(w);
    lay->addWidget(noteLabel(QStringLiteral("Раздел в разработке"), w));
    return w;
}

}   // namespace

TMF::TMF(QWidget *parent) : QMainWindow(parent)
{
    MF = this;
    setObjectName(QStringLiteral("MF"));
    setMinimumSize(1111, 747);

    MainPageControl = new QTabWidget(this);
    MainPageControl->setObjectName(QStringLiteral("MainPageControl"));
    setCentralWidget(MainPageControl);

    WorkersTab = new WorkersPage(MainPageControl);
    WorkersTab->setObjectName(QStringLiteral("WorkersTab"));
    OrdersTab = new OrdersPage(MainPageControl);
    OrdersTab->setObjectName(QStringLiteral("OrdersTab"));
    // A worker asked for from the orders tab is shown on the workers tab.
    connect(OrdersTab, &OrdersPage::openWorkerCard, this, [this](qint64 workerId) {
        if (workerId <= 0) { return; }
        WorkersTab->rememberedWorker = workerId;
        MainPageControl->setCurrentWidget(WorkersTab);
    });
    PlanTab = new PlanningPage(MainPageControl);
    PlanStartDateFiltr_DP = PlanTab->PlanStartDateFiltr_DP;
    PlanEndDateFiltr_DP = PlanTab->PlanEndDateFiltr_DP;
    // The planning worker's card is shown on the workers tab.
    connect(PlanTab, &PlanningPage::openWorkerCard, this, [this](qint64 workerId) {
        if (workerId <= 0) { return; }
        WorkersTab->rememberedWorker = workerId;
        MainPageControl->setCurrentWidget(WorkersTab);
    });
    // The print forms of the order under the cursor (the planning tab's menu).
    PlanTab->onPrintPassports = [](qint64 orderId) { PrintForms::Print_Passp_Form(*DM, orderId); };
    PlanTab->onPrintPlanBlank = [](qint64 orderId, const QString &client, const QDate &date) {
        PrintForms::Print_PlanBlank_Form(*DM, orderId, client, QDateTime(date, QTime(0, 0)));
    };
    ReportsTab = new ReportsPage(MainPageControl);
    TabSheet6 = new QWidget(MainPageControl);
    TabSheet6->setObjectName(QStringLiteral("TabSheet6"));
    SetsTab = notePage(QStringLiteral("SetsTab"), MainPageControl);
    SpravTab = new SpravPage(MainPageControl);
    Sprav_Users_btn = SpravTab->Sprav_Users_btn;
    Sprav_RestoreClient_Btn = SpravTab->Sprav_RestoreClient_Btn;
    Sprav_Index_Refr_Btn = SpravTab->Sprav_Index_Refr_Btn;
    Db_ver_lbl = SpravTab->Db_ver_lbl;
    TabSheet1 = new DebugPage(MainPageControl);

    MainPageControl->addTab(WorkersTab, QStringLiteral("  Анкеты сотрудников"));
    MainPageControl->addTab(OrdersTab, QStringLiteral("  Менеджмент"));
    MainPageControl->addTab(PlanTab, QStringLiteral("    Планирование   "));
    MainPageControl->addTab(ReportsTab, QStringLiteral("    Отчеты   "));
    MainPageControl->addTab(TabSheet6, QStringLiteral("       "));
    MainPageControl->addTab(SetsTab, QStringLiteral("   Настройки   "));
    MainPageControl->addTab(SpravTab, QStringLiteral("    Справочники   "));
    MainPageControl->addTab(TabSheet1, QStringLiteral("Режим отладки"));
    // The spacer tab cannot be selected; the settings and debug tabs are never shown.
    MainPageControl->setTabEnabled(MainPageControl->indexOf(TabSheet6), false);
    setTabShown(SetsTab, false);
    setTabShown(TabSheet1, false);
    MainPageControl->setCurrentWidget(WorkersTab);
    m_currentTab = WorkersTab;

    StatusPan = new QLabel(this);
    StatusPan->setObjectName(QStringLiteral("StatusPan"));
    // Assistive tools read the status text itself as the label's name.
    StatusPan->setAccessibleDescription(QStringLiteral("Строка состояния"));
    StatusPan->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Rep_Progress = new QProgressBar(this);
    Rep_Progress->setObjectName(QStringLiteral("Rep_Progress"));
    Rep_Progress->setAccessibleName(QStringLiteral("Ход построения отчета"));
    Rep_Progress->setMaximumWidth(220);
    Rep_Progress->setValue(0);
    Rep_Progress->setTextVisible(false);
    statusBar()->addWidget(StatusPan, 1);
    statusBar()->addPermanentWidget(Rep_Progress);
    SpravTab->Rep_Progress = Rep_Progress;
    ReportsTab->Rep_Progress = Rep_Progress;
    ReportsTab->StatusPan = StatusPan;

    // The maintainers open the hidden diagnostic page with Ctrl+Shift+D.
    auto *debugKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), this);
    connect(debugKey, &QShortcut::activated, this, &TMF::showDebugPage);

    connect(MainPageControl, &QTabWidget::currentChanged, this, &TMF::MainPageControlChange);
}

TMF::~TMF()
{
    if (MF == this) { MF = nullptr; }
}

void TMF::UpdatePlanTables()
{
    runGuarded([this] { PlanTab->UpdatePlanTables(); });
}

void TMF::UpdatePlanCounts()
{
    runGuarded([this] { PlanTab->UpdatePlanCounts(); });
}

void TMF::showDebugPage()
{
    setTabShown(TabSheet1, true);
    MainPageControl->setCurrentWidget(TabSheet1);
}

void TMF::setTabShown(QWidget *tab, bool shown)
{
    const int i = MainPageControl->indexOf(tab);
    if (i >= 0) { MainPageControl->setTabVisible(i, shown); }
}

bool TMF::isTabShown(QWidget *tab) const
{
    const int i = MainPageControl->indexOf(tab);
    return i >= 0 && MainPageControl->isTabVisible(i);
}

void TMF::FormCreate()
{
    // Without a database (a start-up that gave up) the program ends.
    if (!DM || !DM->DB->isOpen()) {
        m_terminate = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    // The server's text stays on the status bar's one line; the whole of it is the pane's tool tip.
    disconnect(m_statusConnection);
    m_statusConnection = connect(DM, &TDM::statusMessage, this, [this](const QString &text) {
        StatusPan->setText(QString(text).replace(QLatin1Char('\n'), QStringLiteral(" · ")));
        StatusPan->setToolTip(text);
    });

    // The caption names the signed-in user.
    QString user = DM->CurrentUser.UserName;
    user.replace(QLatin1Char('\''), QStringLiteral("''"));
    QString caption = QStringLiteral("\"Brantel\" v.1.31 - Пользователь '") + user + QLatin1Char('\'');

    // The role's suffix and the tabs and buttons it may use; a role outside
    // 1..3 gets no suffix and the manager's layout.
    switch (DM->CurrentUser.Role) {
    case 1:
        caption += QStringLiteral(" (директор)");
        Sprav_Index_Refr_Btn->setVisible(true);
        break;
    case 2:
        caption += QStringLiteral(" (руководитель)");
        Sprav_Users_btn->setVisible(false);
        Sprav_RestoreClient_Btn->setEnabled(false);
        break;
    case 3:
        caption += QStringLiteral(" (менеджер)");
        [[fallthrough]];
    default:
        setTabShown(SpravTab, false);
        setTabShown(SetsTab, false);
        setTabShown(ReportsTab, false);
        setTabShown(TabSheet1, false);
        break;
    }
    setWindowTitle(caption);

    // The planning period starts today and spans two weeks.
    PlanTab->PlanStartDateFiltr_DP->setValue(QDate::currentDate());
    PlanTab->PlanEndDateFiltr_DP->setValue(QDate::currentDate().addDays(14));

    // The database version on the catalogs page.
    Db_ver_lbl->setText(QStringLiteral("Версия БД: ") + DM->GetSysParam(QStringLiteral("DB_VER")));

    // Maximised, centred on the desktop for when it is restored.
    if (QScreen *scr = screen()) {
        const QRect avail = scr->availableGeometry();
        resize(qMax(minimumWidth(), avail.width() * 3 / 4), qMax(minimumHeight(), avail.height() * 3 / 4));
        move(avail.center() - rect().center());
    }
    setWindowState(windowState() | Qt::WindowMaximized);

    // The workers tab is the page shown at start; a start-up that gave up
    // (a failed upgrade) never shows the window, so nothing more is read.
    if (!DM->TerminateNeed && MainPageControl->currentWidget() == WorkersTab) {
        runGuarded([this] { WorkersTab->WorkersTabShow(); });
    }
}

void TMF::MainPageControlChange(int index)
{
    QWidget *now = MainPageControl->widget(index);
    QWidget *before = m_currentTab;
    m_currentTab = now;
    if (before == now) { return; }
    if (before == WorkersTab) { WorkersTab->WorkersTabHide(); }
    if (before == SpravTab) {
        runGuarded([this] { SpravTab->SpravTabHide(); });
    }
    if (now == WorkersTab) {
        WorkersTab->WorkersTabShow();
    } else if (now == OrdersTab) {
        OrdersTab->OrdersTabShow();
    } else if (now == PlanTab) {
        runGuarded([this] { PlanTab->PlanTabShow(); });
    } else if (now == ReportsTab) {
        runGuarded([this] { ReportsTab->ReportsTabShow(); });
    } else if (now == SpravTab) {
        runGuarded([this] { SpravTab->SpravTabShow(); });
    }
}
