// The catalogs tab: categories, stations, specialties, the restore panel and the rights.
#include "catalogsfixture.h"

#include "widgethelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Opens the catalogs tab through the CatalogsTab fixture and checks what it lists and stores: the
// editable categories, new entries and the defaults they get, hidden specialties, restoring
// removed workers and clients, the controls a lower role loses, and the label buddies. Entries are
// typed through the grids or set on their datasets, and most checks read the database or the
// module's datasets after leaveTab(), once the edits are saved and the lists other screens use are
// refreshed. hasChoice and datasetHas are the lookups the tests share, both matching the text
// exactly.
bool hasChoice(const ChoiceList &list, const QString &text)
{
    return std::any_of(list.begin(), list.end(), [&](const ChoiceItem &c) { return c.text == text; });
}

// fetchAll comes first so rows not yet fetched are searched too; NAME must match exactly, case
// included.
bool datasetHas(Dataset *ds, const QString &name)
{
    ds->fetchAll();
    for (int r = 0; r < ds->rowCount(); ++r) {
        if (ds->value(r, QStringLiteral("NAME")).toString() == name) { return true; }
    }
    return false;
}

}   // namespace

// Three categories in this order; the users view starts empty with its placeholder until a
// category is chosen, and the index refresh button shows for the default user.
TEST_F(CatalogsTab, ShowsTheEditableCategoriesAndStartsOnTheEmptyUsersView)
{
    openTab();
    QStringList cats;
    for (int i = 0; i < page()->Sprav_Cat_LB->count(); ++i) { cats << page()->Sprav_Cat_LB->item(i)->text(); }
    EXPECT_EQ(cats, (QStringList{QStringLiteral("Уровень владения ПК"), QStringLiteral("Статус сотрудника"),
                                 QStringLiteral("Подразделения")}));
    EXPECT_EQ(page()->currentView(), page()->Sprav_Users_View);
    EXPECT_TRUE(page()->Sprav_Users_View->isShowingEmptyText());
    EXPECT_EQ(page()->Sprav_Users_View->emptyText(), QStringLiteral("<католог не выбран>"));
    EXPECT_EQ(page()->Db_ver_lbl->text(), QStringLiteral("Версия БД: 7"));
    EXPECT_TRUE(page()->Sprav_Instr_lbl->text().contains(QStringLiteral("«Не показывать»")));
    EXPECT_TRUE(page()->Sprav_Index_Refr_Btn->isVisibleTo(page()));
}

TEST_F(CatalogsTab, NewDepartmentGetsItsCategoryAndShowsInTheListsAfterTheTabIsLeft)
{
    openTab();
    chooseCategory(QStringLiteral("Подразделения"));
    EXPECT_EQ(page()->currentView(), page()->Sprav_CatView);
    EXPECT_EQ(mf->StatusPan->text(), QStringLiteral("600 3"));
    // Choosing the category sets 600 as the number new entries get.
    EXPECT_EQ(db.dm().SpravInsertCatNum, 600);

    DataGrid *grid = page()->Sprav_CatView;
    // A row appended by the arrow key is filled with CATNUM 600 at once.
    appendByArrow(grid);
    EXPECT_EQ(grid->dataset()->value(QStringLiteral("CATNUM")).toInt(), 600);
    UiFlow::type(grid->view(), QStringLiteral("Логистика"));
    UiFlow::key(Qt::Key_Return);
    leaveTab();

    const QList<QVariant> row = db.dm().readRow(QStringLiteral("select ID, CATNUM, ISOLD from CATALOG where NAME = 'Логистика'"));
    ASSERT_EQ(row.size(), 3);
    EXPECT_GT(row.at(0).toLongLong(), 6003);
    EXPECT_EQ(row.at(1).toInt(), 600);
    EXPECT_EQ(row.at(2).toInt(), 0);
    // After leaving, both the worker departments dataset and the choices for category 600 include
    // the new name.
    EXPECT_TRUE(datasetHas(db.dm().WorkerDeps_Cat_Q, QStringLiteral("Логистика")));
    ChoiceList deps;
    db.dm().StrListFromCatNum(600, deps, true);
    EXPECT_TRUE(hasChoice(deps, QStringLiteral("Логистика")));
}

TEST_F(CatalogsTab, EntryWithoutANameIsRefusedAndStaysInEditing)
{
    openTab();
    chooseCategory(QStringLiteral("Статус сотрудника"));
    DataGrid *grid = page()->Sprav_CatView;
    appendByArrow(grid);
    // The focus leaves the grid for the category list: one refusal, one box.
    page()->Sprav_Cat_LB->setFocus();
    EXPECT_EQ(Boxes::count(QStringLiteral("Ошибка сохранения|")), 1) << Boxes::all().toStdString();
    // The refused row stays in Insert; cancel discards it.
    EXPECT_EQ(grid->dataset()->state(), Dataset::Insert);
    grid->dataset()->cancel();
}

TEST_F(CatalogsTab, HiddenSpecialtyStaysHereButLeavesTheOtherScreensChoices)
{
    agency.spec(QStringLiteral("Грузчик"), {.workerRate = 150});
    agency.spec(QStringLiteral("Повар"));
    openTab();
    UiFlow::click(page()->RzBitBtn12);
    EXPECT_EQ(page()->currentView(), page()->Sprav_SpecsView);
    Dataset *specs = db.dm().Sprav_Specs_Q;
    ASSERT_TRUE(specs->locate(QStringLiteral("NAME"), QStringLiteral("Грузчик")));
    DatasetTableModel *model = page()->Sprav_SpecsView->model();
    // The rate 150 is shown with two decimals and a decimal comma.
    EXPECT_EQ(model->displayString(specs->currentRow(), model->columnOfField(QStringLiteral("WORKER_TAX_DEF"))),
              QStringLiteral("150,00"));
    // Ticking "Не показывать" in the grid.
    const QModelIndex cell = model->index(specs->currentRow(), model->columnOfField(QStringLiteral("ISOLD")));
    // The check state is set through the model, as ticking the cell would.
    ASSERT_TRUE(model->setData(cell, Qt::Checked, Qt::CheckStateRole));
    leaveTab();

    // The choices other screens use drop the hidden specialty, while the catalog's own dataset
    // still lists it when the view is opened again.
    EXPECT_FALSE(datasetHas(db.dm().SpecsCat, QStringLiteral("Грузчик")));
    EXPECT_TRUE(datasetHas(db.dm().SpecsCat, QStringLiteral("Повар")));
    mf->MainPageControl->setCurrentWidget(page());
    UiFlow::click(page()->RzBitBtn12);
    EXPECT_TRUE(datasetHas(specs, QStringLiteral("Грузчик")));
}

TEST_F(CatalogsTab, NewStationAndSpecialtyGetTheirDefaults)
{
    agency.metro(QStringLiteral("Арбатская"));
    agency.spec(QStringLiteral("Повар"));
    openTab();
    UiFlow::click(page()->RzBitBtn11);
    EXPECT_EQ(page()->currentView(), page()->Sprav_MetroView);
    appendByArrow(page()->Sprav_MetroView);
    db.dm().Sprav_Metro_Q->setValue(QStringLiteral("NAME"), QStringLiteral("Сокол"));
    UiFlow::click(page()->RzBitBtn12);
    appendByArrow(page()->Sprav_SpecsView);
    // A new specialty starts with an empty Money rate, stored as 0.
    EXPECT_EQ(db.dm().Sprav_Specs_Q->value(QStringLiteral("WORKER_TAX_DEF")).value<Money>(), Money());
    db.dm().Sprav_Specs_Q->setValue(QStringLiteral("NAME"), QStringLiteral("Бармен"));
    // Leaving the grid posts both pending rows, the station and the specialty.
    page()->Sprav_gridExit();
    EXPECT_EQ(db.dm().Sprav_Metro_Q->state(), Dataset::Browse);
    EXPECT_EQ(db.dm().Sprav_Specs_Q->state(), Dataset::Browse);
    EXPECT_GT(db.dm().Sprav_Specs_Q->intValue(QStringLiteral("ID")), 0) << "read back with the key the server gave";
    leaveTab();
    EXPECT_EQ(db.scalar(QStringLiteral("select ISOLD from METRO_STATIONS where NAME = 'Сокол'")).toInt(), 0);
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) from SPECS where NAME = 'Бармен' and ISOLD = 0 and WORKER_TAX_DEF = 0")).toInt(),
        1);
}

TEST_F(CatalogsTab, RestoringBringsWorkersAndClientsBack)
{
    // One removed client and one dismissed worker; the combos show the short name forms, "Ромашка"
    // and "Петров П.П.".
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"), {.removed = true});
    const qint64 worker = agency.worker(QStringLiteral("Петров Пётр Петрович"), {.dismissed = true});
    openTab();
    const struct
    {
        QComboBox *combo;
        QPushButton *button;
        QString text, table;
        qint64 id;
    } cases[] = {
        {page()->Sprav_DelClients_CB, page()->Sprav_RestoreClient_Btn, QStringLiteral("Ромашка"), QStringLiteral("CLIETNS"),
         client},
        {page()->Sprav_DelWorkers_CB, page()->RzBitBtn1, QStringLiteral("Петров П.П."), QStringLiteral("WORKERS"), worker},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Without a choice nothing changes.
        UiFlow::click(c.button);
        EXPECT_EQ(db.scalar(QStringLiteral("select ISOLD from %1 where ID = %2").arg(c.table).arg(c.id)).toInt(), 1);
        // The combo fills its list when it gets the focus.
        c.combo->setFocus();
        ASSERT_EQ(c.combo->count(), 1);
        EXPECT_EQ(c.combo->itemText(0), c.text);
        c.combo->setCurrentIndex(0);
        UiFlow::click(c.button);
        // Restoring clears the choice.
        EXPECT_EQ(c.combo->currentIndex(), -1);
        EXPECT_EQ(db.scalar(QStringLiteral("select ISOLD from %1 where ID = %2").arg(c.table).arg(c.id)).toInt(), 0);
        // The name leaves the combo the next time it is entered.
        page()->Sprav_Cat_LB->setFocus();
        c.combo->setFocus();
        EXPECT_EQ(c.combo->count(), 0);
    }
    // The restored client is back in the client choices.
    ChoiceList clients;
    LoadClientChoices(clients);
    EXPECT_TRUE(hasChoice(clients, QStringLiteral("Ромашка")));
}

TEST_F(CatalogsTab, HeadHasNoUsersButtonNorClientRestore)
{
    // Role 2 loses the users button, client restore and index refresh, while restoring workers
    // stays enabled.
    openTab(2, QStringLiteral("head"));
    EXPECT_FALSE(page()->Sprav_Users_btn->isVisibleTo(page()));
    EXPECT_FALSE(page()->Sprav_RestoreClient_Btn->isEnabled());
    EXPECT_TRUE(page()->RzBitBtn1->isEnabled());
    EXPECT_FALSE(page()->Sprav_Index_Refr_Btn->isVisibleTo(page()));
}

TEST_F(CatalogsTab, EditorsAreNamedByTheirCaptions)
{
    openTab();
    // Each label ending with a colon, the version label aside, must have a buddy so it names its
    // editor.
    for (QLabel *l : page()->findChildren<QLabel *>()) {
        if (l->text().endsWith(QLatin1Char(':')) || l->text().endsWith(QStringLiteral(": "))) {
            if (l == page()->Db_ver_lbl) { continue; }
            EXPECT_NE(l->buddy(), nullptr) << l->text().toStdString();
        }
    }
}
