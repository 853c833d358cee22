// Pictures of the catalogs tab's views and of the debug page (written only
// when BRANTEL_SHOTS_DIR is set).
#include "catalogsfixture.h"

#include "debugpage.h"
#include "shots.h"

#include <QPushButton>

// Seeds one specialty with a rate, one station and one removed client, then takes a picture of
// each catalogs view in turn, a category's entries, the stations, the specialties and the users,
// and of the debug page, expecting each take to succeed whether or not a picture is written.
TEST_F(CatalogsTab, PicturesOfEachView)
{
    agency.spec(QStringLiteral("Грузчик"), {.workerRate = 1500});
    agency.metro(QStringLiteral("Арбатская"));
    agency.client(QStringLiteral("ООО Ромашка"), {.removed = true});
    openTab();
    mf->resize(1400, 800);
    chooseCategory(QStringLiteral("Подразделения"));
    EXPECT_TRUE(Shots::take(mf.get(), QStringLiteral("catalogs_category")));
    UiFlow::click(page()->RzBitBtn11);
    EXPECT_TRUE(Shots::take(mf.get(), QStringLiteral("catalogs_metro")));
    UiFlow::click(page()->RzBitBtn12);
    EXPECT_TRUE(Shots::take(mf.get(), QStringLiteral("catalogs_specs")));
    UiFlow::click(page()->Sprav_Users_btn);
    EXPECT_TRUE(Shots::take(mf.get(), QStringLiteral("catalogs_users")));
    mf->showDebugPage();
    UiFlow::click(mf->TabSheet1->Button4);
    EXPECT_TRUE(Shots::take(mf.get(), QStringLiteral("catalogs_debug")));
    UiFlow::click(mf->TabSheet1->Button4);
}
