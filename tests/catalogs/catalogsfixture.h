#pragma once

// The catalogs tab inside the main window, for a signed-in user.
#include "datagrid.h"
#include "dbtest.h"
#include "mainform.h"
#include "spravpage.h"
#include "uiflow.h"
#include "workerspage.h"

#include <QListWidget>
#include <QTabWidget>
#include <memory>

class CatalogsTab : public DbTest
{
protected:
    // Signs in with the role, makes the main window and shows the tab.
    void openTab(int role = 1, const QString &login = QStringLiteral("boss"))
    {
        userId = db.signInAs(login, role);
        mf = std::make_unique<TMF>();
        mf->FormCreate();
        ASSERT_TRUE(UiFlow::activate(mf.get()));
        mf->MainPageControl->setCurrentWidget(mf->SpravTab);
    }
    void leaveTab() { mf->MainPageControl->setCurrentWidget(mf->WorkersTab); }
    SpravPage *page() const { return mf->SpravTab; }

    // Chooses a category of the list by its name.
    void chooseCategory(const QString &name)
    {
        const auto items = page()->Sprav_Cat_LB->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        page()->Sprav_Cat_LB->setCurrentItem(items.first());
    }

    // Appends a row as a user does: a click on the last row, the down arrow.
    void appendByArrow(DataGrid *grid)
    {
        Dataset *ds = grid->dataset();
        ASSERT_GT(ds->rowCount(), 0);
        UiFlow::clickRow(grid, ds->rowCount() - 1);
        QTest::keyClick(grid->view(), Qt::Key_Down);
        ASSERT_EQ(ds->state(), Dataset::Insert);
    }

    std::unique_ptr<TMF> mf;
    qint64 userId = 0;
};
