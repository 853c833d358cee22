// The billing lines grid of the orders tab driven as the user does.
#include "ordergrids_fixture.h"

#include "datagrid.h"
#include "orderreportsgrid.h"
#include "shots.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>

namespace {
// Adds nothing to OrderGridsTest, so these tests get their own suite name while sharing its
// database, order and lines() dataset.
class ReportsGrid : public OrderGridsTest
{
};
}   // namespace

// Walks one billing line from an empty list to a stored row, checking the shown sum after every
// edit.
TEST_F(ReportsGrid, ALineIsTypedWithItsSumShownAtOnceAndSaved)
{
    showOrder(order);
    OrderReportsGrid w;
    w.resize(900, 300);
    ASSERT_TRUE(UiFlow::activate(&w));
    DataGrid *g = w.grid();
    // The spy is cleared just before the save, so the final check sees only signals raised by
    // saving.
    QSignalSpy changed(&w, &OrderReportsGrid::changed);

    QStringList captions;
    // Hidden columns are skipped, so the list holds only the captions the user sees, in model
    // order.
    for (int c = 0; c < g->model()->columnCount(); ++c) {
        if (!g->view()->isColumnHidden(c)) { captions << g->model()->headerData(c, Qt::Horizontal).toString(); }
    }
    EXPECT_EQ(captions,
              (QStringList{"Чел.", "Часы", "Подразделение", "Договор", "Примечания", "Сумма", "Изменил", "Дата изменений"}));
    EXPECT_EQ(g->emptyText(), QStringLiteral("<Список пуст. Двойной щелчок для создания>"));

    // On an empty list the double click starts a line in Insert with 1 person and 4 hours, and no
    // sum until a price exists.
    UiFlow::doubleClickEmpty(g);
    ASSERT_EQ(lines()->state(), Dataset::Insert);
    EXPECT_EQ(cell(g, "MANSNUM"), QStringLiteral("1"));
    EXPECT_EQ(cell(g, "HOURS"), QStringLiteral("4,00"));
    EXPECT_TRUE(cell(g, "SUMM").isEmpty()) << "no sum before a price";

    // The price is taken when accepted; people and hours at once.
    // A price below 1 is taken as 1.
    auto *price = UiFlow::openEditor<QLineEdit>(g, "DOGOVOR_PRICE");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->accessibleName(), QStringLiteral("Договор"));
    // The decimal comma matches the grid's display; Tab commits, the price is raised to 1,00 and
    // the sum becomes 1 × 4 × 1 = 4,00.
    price->setText("0,5");
    QTest::keyClick(price, Qt::Key_Tab);
    EXPECT_EQ(cell(g, "DOGOVOR_PRICE"), QStringLiteral("1,00"));
    EXPECT_EQ(cell(g, "SUMM"), QStringLiteral("4,00"));
    // Tab leaves the cell, so the editor is opened again before each further edit.
    price = UiFlow::openEditor<QLineEdit>(g, "DOGOVOR_PRICE");
    ASSERT_NE(price, nullptr);
    price->setText("350");
    QTest::keyClick(price, Qt::Key_Tab);
    // 1 × 4 × 350 = 1 400,00, thousands grouped with a space.
    EXPECT_EQ(cell(g, "SUMM"), QStringLiteral("1 400,00"));
    auto *mans = UiFlow::openEditor<QSpinBox>(g, "MANSNUM");
    ASSERT_NE(mans, nullptr);
    // A spin box updates the sum on setValue with no Tab: 3 × 4 × 350 = 4 200,00.
    mans->setValue(3);
    EXPECT_EQ(cell(g, "SUMM"), QStringLiteral("4 200,00"));
    auto *hours = UiFlow::openEditor<QDoubleSpinBox>(g, "HOURS");
    ASSERT_NE(hours, nullptr);
    EXPECT_EQ(hours->singleStep(), 0.5);
    // 3 × 7,5 × 350 = 7 875,00.
    hours->setValue(7.5);
    EXPECT_EQ(cell(g, "SUMM"), QStringLiteral("7 875,00"));
    price = UiFlow::openEditor<QLineEdit>(g, "DOGOVOR_PRICE");
    ASSERT_NE(price, nullptr);
    price->setText("333,33");
    QTest::keyClick(price, Qt::Key_Tab);
    // 3 × 7,5 × 333,33 = 7 499,925: four decimals kept, two shown.
    EXPECT_EQ(cell(g, "SUMM"), QStringLiteral("7 499,92"));
    // MANSHOURS is persons times hours: 3 × 7,5 = 22,5.
    EXPECT_EQ(lines()->value("MANSHOURS").value<Money>(), Money::parse("22.5").value());
    EXPECT_EQ(count("ORDER_POINTS_REPORTS"), 0);

    changed.clear();
    // The stored SUMM keeps 7 499,925 while the cell still shows it to two decimals.
    g->saveOnExit();
    EXPECT_EQ(lines()->state(), Dataset::Browse);
    EXPECT_EQ(db.scalar("select SUMM from ORDER_POINTS_REPORTS").value<Money>(), Money::parse("7499.925").value());
    // A department left unset is stored as 0 and shown as an empty cell.
    EXPECT_EQ(db.scalar("select CLIENT_DEP_ID from ORDER_POINTS_REPORTS").toLongLong(), 0) << "no department is 0";
    EXPECT_TRUE(cell(g, "CLIENT_DEP_ID").isEmpty());
    EXPECT_EQ(cell(g, "SUMM"), QStringLiteral("7 499,92"));
    EXPECT_EQ(cell(g, "USERNAME"), QStringLiteral("director"));
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(Shots::take(&w, QStringLiteral("orders_billing_grid")));

    // A filled list: the double click adds nothing, the down arrow appends.
    UiFlow::doubleClickEmpty(g);
    // With a line present the double click on empty space starts nothing.
    EXPECT_EQ(lines()->state(), Dataset::Browse);
    // A row must be current for Down; from the last row Down appends, and the new line is
    // cancelled so nothing is left pending.
    UiFlow::clickRow(g, 0, g->model()->columnOfField("COMMS"));
    QTest::keyClick(g->view(), Qt::Key_Down);
    EXPECT_EQ(lines()->state(), Dataset::Insert);
    lines()->cancel();
}

// Departments are read again on entering the grid, so ones created after the widget opened become
// choices.
TEST_F(ReportsGrid, DepartmentsAreReloadedOnEnteringAndChosenAtOnce)
{
    showOrder(order);
    OrderReportsGrid w;
    ASSERT_TRUE(UiFlow::activate(&w));
    DataGrid *g = w.grid();
    // A department added meanwhile can be chosen once the grid is entered again.
    const qint64 dep = agency.department(client, QStringLiteral("Склад №2"));
    // The third argument makes this department hidden; the row count below shows it is left out.
    agency.department(client, QStringLiteral("Старый цех"), true);
    // Called directly to run the reload that entering the grid runs.
    w.cxGrid5Enter();
    Dataset *deps = dm().ClientsDepsCat_Q;
    ASSERT_TRUE(deps->isOpen());
    EXPECT_GE(deps->findRow("ID", dep), 0);
    EXPECT_EQ(deps->rowCount(), 1) << "hidden departments are left out";

    UiFlow::doubleClickEmpty(g);
    auto *combo = UiFlow::openEditor<QComboBox>(g, "CLIENT_DEP_ID");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2) << "the department and an empty choice for none";
    const int i = combo->findData(dep);
    ASSERT_GE(i, 0);
    combo->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, the signal for a user's choice, so it is emitted by
    // hand to write the choice to the line.
    emit combo->activated(i);
    EXPECT_EQ(lines()->intValue("CLIENT_DEP_ID"), dep);
    EXPECT_EQ(cell(g, "CLIENT_DEP_ID"), QStringLiteral("Склад №2"));
    lines()->cancel();
}

TEST_F(ReportsGrid, ShiftDeleteAsksAndAClosedOrderIsReadOnly)
{
    // The row is written before the order is shown, so the grid opens with one line.
    const qint64 line = agency.billing(order, {.persons = 2, .hours = 4, .price = 300, .sum = 2400});
    showOrder(order);
    OrderReportsGrid w;
    ASSERT_TRUE(UiFlow::activate(&w));
    DataGrid *g = w.grid();
    DatasetTableModel *m = g->model();
    UiFlow::clickRow(g, 0, m->columnOfField("COMMS"));

    // Closed: no editing, no appending, no deleting.
    w.applyOrderState(true);
    EXPECT_EQ(m->data(m->index(0, m->columnOfField("COMMS")), Qt::BackgroundRole).value<QColor>(), QColor(0xFD, 0xFC, 0xCC));
    EXPECT_FALSE(m->flags(m->index(0, m->columnOfField("MANSNUM"))) & Qt::ItemIsEditable);
    // Down on the only row would append in an open order; closed, the dataset stays in Browse.
    QTest::keyClick(g->view(), Qt::Key_Down);
    EXPECT_EQ(lines()->state(), Dataset::Browse);
    // Reopened so the delete cases below are allowed.
    w.applyOrderState(false);

    // Per case: modifiers pressed with Delete, the queued answer (-1 queues none), whether the
    // confirmation must show, and the rows of that ID left.
    struct Case
    {
        Qt::KeyboardModifiers mods;
        int answer;
        bool asked;
        int left;
    };
    // Order matters: plain Delete and Shift+Delete answered No keep the row, so only the last case
    // removes it.
    for (const Case &k : {Case{Qt::NoModifier, -1, false, 1}, Case{Qt::ShiftModifier, Msg::No, true, 1},
                          Case{Qt::ShiftModifier, Msg::Yes, true, 0}}) {
        // Boxes are reset per case so shown() checks only this key press.
        Boxes::reset();
        if (k.answer >= 0) { Msg::queueAnswer(k.answer); }
        QTest::keyClick(g->view(), Qt::Key_Delete, k.mods);
        EXPECT_EQ(Boxes::shown("Подтвердите удаление|Вы действительно хотите удалить выбранный пункт отчета?"), k.asked);
        EXPECT_EQ(count(QStringLiteral("ORDER_POINTS_REPORTS where ID = %1").arg(line)), k.left);
    }
    EXPECT_TRUE(g->isShowingEmptyText());
}
