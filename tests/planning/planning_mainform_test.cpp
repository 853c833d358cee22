// The planning tab in the main window: showing it searches with the start
// values and reloads the planning worker; his name opens his card on the
// workers tab.
#include "mainform.h"
#include "orderspage.h"
#include "planningfixture.h"
#include "workerspage.h"

#include <QTabWidget>

TEST_F(PlanningTab, ShowingTheTabSearchesAndTheWorkersNameOpensHisCard)
{
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"));
    const qint64 spec = agency.spec(QStringLiteral("Грузчик"));
    const qint64 point = agency.point(agency.order(client, QDate::currentDate().addDays(3)), spec, QTime(9, 0), QTime(14, 0));
    agency.point(agency.order(client, QDate::currentDate().addDays(20)), spec, QTime(9, 0), QTime(14, 0));
    const qint64 w = agency.worker(QStringLiteral("Орлов Олег"));
    TMF mf;
    mf.FormCreate();
    ASSERT_TRUE(UiFlow::activate(&mf));
    PlanningPage *tab = mf.PlanTab;
    EXPECT_FALSE(dm().Plan_Ord_Points_Q->isOpen()) << "the list is read when the tab is first shown";
    mf.MainPageControl->setCurrentWidget(tab);
    ASSERT_EQ(dm().Plan_Ord_Points_Q->rowCount(), 1) << "two weeks from today";
    EXPECT_EQ(dm().Plan_CurrentPointId(), point);
    EXPECT_EQ(tab->Plan_Needed_Lbl->text(), QStringLiteral("1"));

    // A worker loaded, renamed on another screen: showing the tab again reads him anew.
    tab->Plan_WorkerSelect_CB->lineEdit()->setText(QString::number(w));
    tab->Plan_WorkerSelect_CBChange(QString::number(w));
    tab->Plan_WorkerSelect_CB->hidePopup();
    tab->Plan_WorkerSelect_CB->setCurrentIndex(0);
    tab->Plan_WorkerSelect_CBSelect();
    ASSERT_EQ(tab->planningWorkerId(), w);
    mf.MainPageControl->setCurrentWidget(mf.OrdersTab);
    db.exec(QStringLiteral("update WORKERS set FIO = 'Орлов Олег Петрович' where ID = %1").arg(w));
    mf.MainPageControl->setCurrentWidget(tab);
    EXPECT_EQ(tab->PlanWorkerFio_lbl->text(), QStringLiteral("Орлов Олег Петрович"));

    QTest::mouseDClick(tab->PlanWorkerFio_lbl, Qt::LeftButton);
    EXPECT_EQ(mf.MainPageControl->currentWidget(), mf.WorkersTab);
    EXPECT_EQ(mf.WorkersTab->rememberedWorker, w);
}
