#pragma once

#include "application.h"
#include "dbtest.h"
#include "money.h"
#include "planningpage.h"
#include "tdm.h"
#include "uiflow.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTime>

// A fresh database, a signed-in director and the planning tab shown.
class PlanningTab : public DbTest
{
protected:
    void SetUp() override { user = db.signInAs(QStringLiteral("director"), Roles::Director); }

    TDM &dm() { return db.dm(); }
    int count(const QString &sqlFrom) { return db.scalar(QStringLiteral("select count(*) from ") + sqlFrom).toInt(); }
    static QString uchNum(qint64 id) { return QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0')); }

    // The page made and shown (after the rows it should see are written).
    PlanningPage &showPage()
    {
        page = std::make_unique<PlanningPage>();
        page->resize(1400, 800);
        EXPECT_TRUE(UiFlow::activate(page.get()));
        runGuarded([this] { page->PlanTabShow(); });
        return *page;
    }

    // Types into the worker combo key by key, as the user does.
    void typeWorker(const QString &text)
    {
        UiFlow::type(page->Plan_WorkerSelect_CB->lineEdit(), text);
        page->Plan_WorkerSelect_CB->hidePopup();
    }

    // Loads a worker as the user does: his number typed, the item chosen with Enter.
    void loadWorker(qint64 workerId)
    {
        page->Plan_WorkerSelect_CB->lineEdit()->clear();
        typeWorker(QString::number(workerId));
        ASSERT_EQ(page->Plan_WorkerSelect_CB->count(), 1);
        page->Plan_WorkerSelect_CB->setCurrentIndex(0);
        QTest::keyClick(page->Plan_WorkerSelect_CB->lineEdit(), Qt::Key_Return);
        ASSERT_EQ(page->planningWorkerId(), workerId);
    }

    // The row of a point in the point list (-1: not listed).
    int pointRow(qint64 pointId) { return dm().Plan_Ord_Points_Q->findRow(QStringLiteral("ID"), pointId); }

    // The planning action on a point: a double click on its row.
    void doubleClickPoint(qint64 pointId)
    {
        const int row = pointRow(pointId);
        ASSERT_GE(row, 0) << "the point is listed";
        UiFlow::doubleClickCell(page->Plan_OrdPoints_View, UiFlow::viewIndex(page->Plan_OrdPoints_View, row));
    }

    qint64 user = 0;
    std::unique_ptr<PlanningPage> page;
};
