/*
 * Tests DataGrid over a SPECS dataset through the keys, clicks and focus changes a user would
 * make. It covers appending with Down, saving when the focus leaves (by SaveOnExit mode), refused
 * saves, keeping the current row in step, the case-insensitive filter row with partial and
 * background fetching, the empty text, key routing and Tab order, per-kind cell editors and
 * failing screen handlers. GridWindow supplies an active window with the grid and a second control
 * to move the focus to. View indexes go through the grid's proxy, so rows are compared as dataset
 * rows even when filtered.
 */
#include "datagrid.h"
#include "dbeditors.h"
#include "messages.h"
#include "posterrors.h"
#include "uiflow.h"
#include "uitestdata.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with a grid over SPECS and another control to move the focus to.
struct GridWindow
{
    // Columns are 0 ID (read-only), 1 NAME and 2 WORKER_TAX_DEF with the money editor; tests
    // address cells by these numbers.
    explicit GridWindow(TestDb &db, const QStringList &names = {"Грузчик", "Повар"})
    {
        addSpecs(db, names);
        ds = specsDataset(db);
        ColumnDesc id = ColumnDesc::text("Код", "ID");
        id.readOnly = true;
        ColumnDesc rate = ColumnDesc::text("Ставка", "WORKER_TAX_DEF");
        rate.editor = ColumnDesc::MoneyEdit;
        grid = new DataGrid(ds, {id, ColumnDesc::text("Название", "NAME"), rate}, &window);
        other = new QLineEdit(&window);
        auto *l = new QVBoxLayout(&window);
        l->addWidget(grid);
        l->addWidget(other);
        window.resize(500, 400);
        EXPECT_TRUE(UiFlow::activate(&window));
        ds->open();
        Msg::clearLog();
    }
    // Turns on editing and appending, and saves both edited and inserted rows when the focus
    // leaves. Tests that need another save mode set it themselves instead of calling this.
    void editable()
    {
        grid->setEditable(true);
        grid->setAppendAllowed(true);
        grid->setSaveOnExit(DataGrid::SaveOnExit::EditOrInsert);
    }
    void focusGrid()
    {
        grid->view()->setFocus();
        // Lets the grid's focus-in handling run before the next key reaches it.
        QCoreApplication::processEvents();
    }
    int viewRow() const
    {
        // Mapped through the proxy to a dataset row; -1 when the view has no current cell.
        const QModelIndex i = grid->view()->currentIndex();
        return i.isValid() ? grid->proxy()->mapToSource(i).row() : -1;
    }

    QWidget window;
    Dataset *ds = nullptr;
    DataGrid *grid = nullptr;
    QLineEdit *other = nullptr;
};

}   // namespace

TEST(DataGrid, DownOnTheLastRowAppendsOnceUntilTheNewRowHoldsSomething)
{
    TestDb db;
    GridWindow w(db);
    w.focusGrid();
    // With two rows, Down moves from row 0 to row 1. In a read-only grid a further Down at the
    // last row stays in Browse.
    QTest::keyClick(w.grid->view(), Qt::Key_Down);
    EXPECT_EQ(w.ds->currentRow(), 1);
    EXPECT_EQ(w.ds->state(), Dataset::Browse) << "a read-only grid never appends";

    w.editable();
    // Now editable and on the last row, Down appends a third row and the view moves onto it.
    QTest::keyClick(w.grid->view(), Qt::Key_Down);
    EXPECT_EQ(w.ds->state(), Dataset::Insert);
    EXPECT_EQ(w.ds->rowCount(), 3);
    EXPECT_EQ(w.viewRow(), 2) << "the view shows the new row";
    QTest::keyClick(w.grid->view(), Qt::Key_Down);
    EXPECT_EQ(w.ds->rowCount(), 3) << "an empty new row is not followed by another";

    w.ds->setValue("NAME", "Сварщик");
    // Down on a new row that has a value posts it as row 2 and starts another new row.
    QTest::keyClick(w.grid->view(), Qt::Key_Down);
    EXPECT_EQ(w.ds->rowCount(), 4) << "the filled row is saved, a new one started";
    EXPECT_EQ(w.ds->value(2, "NAME").toString(), "Сварщик");
    EXPECT_EQ(w.ds->state(), Dataset::Insert);

    // Up from an untouched new row removes it instead of saving it. The current row becomes the
    // saved one at index 2.
    QTest::keyClick(w.grid->view(), Qt::Key_Up);
    EXPECT_EQ(w.ds->rowCount(), 3) << "moving away drops the untouched new row";
    EXPECT_EQ(w.ds->currentRow(), 2);
}

TEST(DataGrid, LeavingTheGridSavesTheRowBeingEdited)
{
    TestDb db;
    GridWindow w(db);
    w.editable();
    int afterSave = 0;
    // Called once per successful save on leaving; the test counts the calls.
    w.grid->afterSaveOnExit = [&] { ++afterSave; };
    QSignalSpy left(w.grid, &DataGrid::focusLeft);
    w.focusGrid();
    w.ds->append();
    w.ds->setValue("NAME", "Сварщик");
    w.other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(left.size(), 1);
    EXPECT_EQ(w.ds->state(), Dataset::Browse);
    EXPECT_EQ(afterSave, 1);
    // The row is posted but the transaction is still open, with the write pending.
    EXPECT_TRUE(db.dm().CatalogTr->hasPendingWrites());
    EXPECT_TRUE(Msg::log().isEmpty());
}

TEST(DataGrid, SaveOnExitFollowsItsMode)
{
    struct Case
    {
        DataGrid::SaveOnExit mode;
        bool insert;
        Dataset::State after;
    };
    // Never keeps the edit, EditOnly saves edits but leaves inserts, EditOrInsert saves inserts
    // too. The cases run in order on one window.
    const Case cases[] = {
        {DataGrid::SaveOnExit::Never, false, Dataset::Edit},
        {DataGrid::SaveOnExit::EditOnly, false, Dataset::Browse},
        {DataGrid::SaveOnExit::EditOnly, true, Dataset::Insert},
        {DataGrid::SaveOnExit::EditOrInsert, true, Dataset::Browse},
    };
    TestDb db;
    GridWindow w(db);
    // Only editing is turned on here; rows are added through ds->append, so grid appending is not
    // needed.
    w.grid->setEditable(true);
    for (const Case &c : cases) {
        w.grid->setSaveOnExit(c.mode);
        w.focusGrid();
        if (c.insert) {
            w.ds->append();
        } else {
            w.ds->edit();
        }
        w.ds->setValue("NAME", "Слесарь");
        w.other->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.ds->state(), c.after) << int(c.mode) << c.insert;
        // Resets the dataset for the next case whatever state the previous one left.
        w.ds->cancel();
    }
}

TEST(DataGrid, RefusedSaveKeepsTheRowAndReportsIt)
{
    TestDb db;
    GridWindow w(db);
    w.editable();
    // With this post error installed, leaving is expected to fail to save, with the message and
    // status checked below.
    installPostError(w.ds, PostErrorKind::Table);
    QSignalSpy status(&db.dm(), &TDM::statusMessage);
    w.focusGrid();
    // From row 0: the first Down moves to row 1, the second appends, and the third adds nothing
    // because the new row is empty.
    QTest::keyClick(w.grid->view(), Qt::Key_Down);
    QTest::keyClick(w.grid->view(), Qt::Key_Down);
    QTest::keyClick(w.grid->view(), Qt::Key_Down);
    ASSERT_EQ(w.ds->state(), Dataset::Insert);
    // Only the rate is filled, so the new row is no longer untouched and leaving tries to save it.
    w.ds->setValue("WORKER_TAX_DEF", QVariant::fromValue(Money::fromInt(7)));   // NAME stays empty

    w.other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ds->state(), Dataset::Insert) << "the row stays for completion";
    EXPECT_EQ(w.ds->value("WORKER_TAX_DEF").value<Money>(), Money::fromInt(7));
    EXPECT_EQ(Msg::log(), QStringList{"Ошибка сохранения|Не заполнены обязательные параметры записи!\nЗавершите внесение "
                                      "данных, либо отмените изменения (Esc)."});
    ASSERT_EQ(status.size(), 1);
    EXPECT_FALSE(status.at(0).at(0).toString().isEmpty());

    // Moving to another row is refused the same way; the view stays on the new row.
    Msg::clearLog();
    w.focusGrid();
    // A move to row 0 is attempted through the view; the refused save keeps both the dataset and
    // the view on row 2.
    w.grid->view()->setCurrentIndex(w.grid->proxy()->index(0, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ds->currentRow(), 2);
    EXPECT_EQ(w.viewRow(), 2);
    EXPECT_EQ(Msg::log().size(), 1);

    // Esc cancels the new row.
    QTest::keyClick(w.grid->view(), Qt::Key_Escape);
    EXPECT_EQ(w.ds->state(), Dataset::Browse);
    EXPECT_EQ(w.ds->rowCount(), 2);
}

TEST(DataGrid, CurrentRowFollowsBothWays)
{
    TestDb db;
    GridWindow w(db, {"Грузчик", "Повар", "Кассир"});
    EXPECT_EQ(w.viewRow(), 0);
    w.ds->setCurrentRow(2);
    EXPECT_EQ(w.viewRow(), 2);
    // Setting the view's current cell moves the dataset, just as setting the dataset's row moved
    // the view above.
    w.grid->view()->setCurrentIndex(w.grid->proxy()->index(1, 1));
    EXPECT_EQ(w.ds->currentRow(), 1);
    w.ds->reopen();
    EXPECT_EQ(w.viewRow(), 0);
}

TEST(DataGrid, FilterRowNarrowsWithoutRegardToCase)
{
    TestDb db;
    GridWindow w(db, {"Грузчик", "Повар", "ГРУЗЧИК-водитель", "Кассир", "ёлочник", "ЁЛКИ"});
    // Reopened with a fetch block of 2, so only part of the six rows is read when the filter is
    // first applied.
    w.ds->close();
    w.ds->setFetchBlock(2);
    w.ds->open();
    w.grid->setFilterRowVisible(true, "Фильтр");
    ASSERT_NE(w.grid->filterEdit(1), nullptr);

    struct Case
    {
        QString text;
        int rows;
    };
    // Case-insensitive, including Ё/ё: "грузч" matches Грузчик and ГРУЗЧИК-водитель, "ЁЛ" matches
    // ёлочник and ЁЛКИ, and "ёлк" only ЁЛКИ. An empty filter shows all six.
    const Case cases[] = {{"грузч", 2}, {"ЁЛ", 2}, {"ёлк", 1}, {"нет такого", 0}, {"", 6}};
    for (const Case &c : cases) {
        w.grid->filterEdit(1)->setText(c.text);
        // QTRY_COMPARE runs the event loop while it waits, so a filter applied some time after the
        // edit's text changes is still counted.
        QTRY_COMPARE(w.grid->visibleRowCount(), c.rows);
        // No empty text has been set yet, so even an empty result does not show one.
        EXPECT_EQ(w.grid->isShowingEmptyText(), false);
    }
    w.grid->setEmptyText("<Нет данных>");
    w.grid->setColumnFilter(1, "нет такого");
    // setColumnFilter plus applyFilter takes effect at once, unlike typing in the filter edit.
    w.grid->applyFilter();
    EXPECT_EQ(w.grid->visibleRowCount(), 0);
    EXPECT_TRUE(w.grid->isShowingEmptyText());
}

// A list whose owner reads it in the background: the filter applies to the
// rows read so far without reading the rest, and rows that arrive later pass
// the same filter, on a re-read list too.
TEST(DataGrid, FilterOnRowsArrivingInTheBackground)
{
    TestDb db;
    GridWindow w(db, {"Грузчик", "Повар", "ГРУЗЧИК-водитель", "Кассир", "ёлочник", "Грузчица"});
    w.ds->close();
    w.ds->setFetchBlock(2);
    w.ds->open();
    w.grid->setFilterRowVisible(true, "Фильтр");
    w.grid->setRowsArriveInBackground(true);
    w.grid->setSortingAllowed(false);   // a sorted list needs all its rows
    const int readBefore = w.ds->rowCount();
    // "грузч" matches Грузчик, ГРУЗЧИК-водитель and Грузчица, three rows in all once every row is
    // read.
    w.grid->setColumnFilter(1, "грузч");
    w.grid->applyFilter();
    EXPECT_EQ(w.ds->rowCount(), readBefore) << "the keystroke reads nothing more";
    EXPECT_TRUE(w.ds->canFetchMore());
    w.ds->fetchAll();
    EXPECT_EQ(w.grid->visibleRowCount(), 3) << "rows read later are filtered as they arrive";

    // Closing and reopening keeps the column filter, and the newly arriving rows are filtered
    // again.
    w.ds->close();
    w.ds->open();
    w.ds->fetchAll();
    EXPECT_EQ(w.grid->visibleRowCount(), 3) << "the filter holds on a re-read list";
}

TEST(DataGrid, EmptyTextShowsForAnEmptyOrClosedList)
{
    TestDb db;
    // An empty name list means SPECS gets no rows, so the grid opens empty.
    GridWindow w(db, {});
    w.editable();
    w.grid->setEmptyText("<Нет специализаций>");
    EXPECT_TRUE(w.grid->isShowingEmptyText());
    // A new row counts as content, and cancelling it empties the grid again; a closed list also
    // shows the empty text.
    w.ds->append();
    EXPECT_FALSE(w.grid->isShowingEmptyText());
    w.ds->cancel();
    EXPECT_TRUE(w.grid->isShowingEmptyText());
    w.ds->close();
    EXPECT_TRUE(w.grid->isShowingEmptyText());
}

TEST(DataGrid, KeysHandedToTheScreenAndTabSkipsReadOnlyCells)
{
    TestDb db;
    GridWindow w(db);
    w.editable();
    QSignalSpy shiftDelete(w.grid, &DataGrid::shiftDeletePressed);
    QSignalSpy enter(w.grid, &DataGrid::enterPressed);
    w.focusGrid();
    // Shift+Delete only emits the signal for the screen to handle; a plain Delete does nothing,
    // and no row is removed.
    QTest::keyClick(w.grid->view(), Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(w.grid->view(), Qt::Key_Delete);
    EXPECT_EQ(shiftDelete.size(), 1);
    EXPECT_EQ(w.ds->rowCount(), 2) << "the grid deletes nothing itself";

    w.grid->view()->setCurrentIndex(w.grid->proxy()->index(0, 1));
    // From NAME, Tab goes to the rate column, the last editable one.
    QTest::keyClick(w.grid->view(), Qt::Key_Tab);
    EXPECT_EQ(w.grid->view()->currentIndex().column(), 2);
    // Enter is reported to the screen and also moves on. Past the last editable cell it moves to
    // the next row, on NAME rather than the read-only ID.
    QTest::keyClick(w.grid->view(), Qt::Key_Return);
    EXPECT_EQ(enter.size(), 1);
    EXPECT_EQ(w.grid->view()->currentIndex().row(), 1) << "past the last editable cell to the next row";
    EXPECT_EQ(w.grid->view()->currentIndex().column(), 1) << "the read-only code column is skipped";
    EXPECT_EQ(w.ds->currentRow(), 1);
    // Shift+Tab from the first editable cell goes back to the last editable cell of the previous
    // row.
    QTest::keyClick(w.grid->view(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(w.grid->view()->currentIndex().row(), 0);
    EXPECT_EQ(w.grid->view()->currentIndex().column(), 2);
}

TEST(DataGrid, TabLeavesAViewedListAtOnceAndAnEditedOneAfterItsLastCell)
{
    TestDb db;
    GridWindow w(db);
    // A visible filter row is not a Tab stop for a grid that is only viewed: Tab leaves straight
    // to the other control.
    w.grid->setFilterRowVisible(true);
    w.focusGrid();
    QTest::keyClick(w.grid->view(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.other);

    w.editable();
    w.focusGrid();
    w.ds->setCurrentRow(1);
    w.grid->view()->setCurrentIndex(w.grid->proxy()->index(1, 1));
    w.ds->edit();
    w.ds->setValue("NAME", "Кондитер");
    // While editing, Tab first moves within the row. From the last editable cell of the last row
    // it leaves the grid, and the row is saved.
    QTest::keyClick(w.grid->view(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.grid->view());
    QTest::keyClick(w.grid->view(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.other);
    EXPECT_EQ(w.ds->state(), Dataset::Browse) << "leaving saved the row";
}

TEST(DataGrid, TypingInACellEditsTheRowThroughTheEditor)
{
    TestDb db;
    GridWindow w(db);
    w.editable();
    w.focusGrid();
    w.grid->view()->setCurrentIndex(w.grid->proxy()->index(0, 2));
    // F2 opens the editor without putting the dataset into Edit. Confirming it unchanged leaves
    // the dataset in Browse.
    QTest::keyClick(w.grid->view(), Qt::Key_F2);
    EXPECT_EQ(w.ds->state(), Dataset::Browse) << "opening an editor starts no edit";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.ds->state(), Dataset::Browse) << "an unchanged editor stores nothing";

    w.grid->view()->setCurrentIndex(w.grid->proxy()->index(0, 2));
    QTest::keyClick(w.grid->view(), Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, w.grid->view());
    // Ctrl+A selects the editor's text so the typed value replaces it. The comma is the decimal
    // separator the money editor expects.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "12,5");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(w.ds->currentRow(), 1) << "Tab from the last editable cell goes to the next row";
    EXPECT_EQ(w.ds->state(), Dataset::Browse) << "which saved the edited row";
    // Stored with a dot in SQL text and shown with a comma and two decimals.
    EXPECT_EQ(w.ds->value(0, "WORKER_TAX_DEF").value<Money>().toSqlText(), "12.5");
    EXPECT_EQ(w.grid->model()->displayString(0, 2), "12,50");
}

// A character the code page cannot hold is refused once, with one box; the
// cell editor stays open on what was typed so that it can be corrected.
TEST(DataGrid, ARefusedCharacterInACellIsReportedOnceAndKeptForCorrection)
{
    TestDb db;
    GridWindow w(db);
    w.editable();
    w.focusGrid();
    w.grid->view()->setCurrentIndex(w.grid->proxy()->index(0, 1));
    QTest::keyClick(w.grid->view(), Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, w.grid->view());
    QTest::keyClick(editor, Qt::Key_End);
    // Sent through UiFlow::type because the character has no Qt key code; the test expects the
    // code page to refuse it.
    UiFlow::type(editor, QStringLiteral("ü"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Msg::log().size(), 1) << qPrintable(Msg::log().join("\n"));
    ASSERT_EQ(QApplication::focusWidget(), editor) << "the editor stays open";
    EXPECT_EQ(qobject_cast<QLineEdit *>(editor)->text(), QStringLiteral("Грузчикü"));
    // The refused text stays in the editor only and never reaches the dataset.
    EXPECT_EQ(w.ds->text("NAME"), QStringLiteral("Грузчик"));

    // Leaving the grid offers nothing refused to the row.
    w.other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Msg::log().size(), 1) << qPrintable(Msg::log().join("\n"));

    w.grid->view()->setCurrentIndex(w.grid->proxy()->index(0, 1));
    QTest::keyClick(w.grid->view(), Qt::Key_F2);
    editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_End);
    // The new editor starts from the stored "Грузчик", so the result is "Грузчик-2".
    QTest::keyClicks(editor, "-2");
    QTest::keyClick(editor, Qt::Key_Return);
    w.other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ds->state(), Dataset::Browse) << "saved on leaving";
    EXPECT_EQ(w.ds->value(0, "NAME").toString(), QStringLiteral("Грузчик-2"));
    EXPECT_EQ(Msg::log().size(), 1);
}

TEST(DataGrid, ManyRowsAreFetchedOnDemand)
{
    TestDb db;
    // Fills SPECS with 3000 rows named "Специальность N" for N from 1 to 3000.
    db.exec("execute block as declare i integer = 1; begin while (i <= 3000) do begin "
            "insert into SPECS (ID, NAME) values (:i, 'Специальность ' || :i); i = i + 1; end end");
    Dataset *ds = specsDataset(db);
    ds->setFetchBlock(100);
    DataGrid grid(ds, {ColumnDesc::text("Название", "NAME")});
    grid.setRowsGrowWithText(true);
    grid.resize(400, 300);
    grid.show();
    ds->open();
    // With a fetch block of 100 the model holds only part of the rows after opening.
    EXPECT_LT(grid.model()->rowCount(), 3000);
    grid.setColumnFilter(0, "ость 299");
    grid.applyFilter();
    // "ость 299" matches 299 and 2990 to 2999, eleven names, and finding them requires reading all
    // 3000 rows.
    EXPECT_EQ(grid.visibleRowCount(), 11) << "2990..2999 and 299, after fetching every row";
    EXPECT_EQ(ds->rowCount(), 3000);
}

TEST(DataGrid, ColumnsKeepTheirSettingsAndFiltersTheirRowsAcrossReopening)
{
    TestDb db;
    GridWindow w(db, {"Грузчик", "Повар", "Кассир", "Грузчик-2"});
    // The hidden column and width are changed by hand so the reopen can show which settings
    // survive.
    w.grid->view()->setColumnHidden(2, true);
    w.grid->view()->setColumnWidth(1, 177);
    w.grid->setColumnFilter(1, "груз");
    w.grid->applyFilter();
    EXPECT_EQ(w.grid->visibleRowCount(), 2);
    w.ds->close();
    // A fetch block of 1 reads one row at a time. The filter still finds both "груз" rows, Грузчик
    // and Грузчик-2.
    w.ds->setFetchBlock(1);
    w.ds->open();
    EXPECT_EQ(w.grid->visibleRowCount(), 2) << "the filter still sees every row";
    EXPECT_EQ(w.grid->view()->columnWidth(1), 177);
    // Hidden columns come from the descriptions; the user's width stays.
    EXPECT_FALSE(w.grid->view()->isColumnHidden(2));
    EXPECT_FALSE(w.grid->view()->isColumnHidden(0));
}

TEST(DataGrid, CellEditorsStoreTheirKindsOfValue)
{
    TestDb db;
    addSpecs(db, {"Грузчик"});
    db.dm().YESNO_CAT_Q->open();
    auto *ds = new Dataset(db.dm().DB, db.dm().CatalogTr, "Kinds_Q", &db.dm());
    // T, D and N are constants, so every row starts at 09:00, 05.03.2024 and 3 whatever SPECS
    // holds.
    ds->setSelectSql("select ID, ISOLD, cast('09:00' as time) T, cast('05.03.2024' as date) D, 3 N, WORKER_TAX_DEF from SPECS");
    ColumnDesc yesNo = ColumnDesc::text("Скрыт", "ISOLD");
    yesNo.editor = ColumnDesc::Lookup;
    yesNo.lookup = db.dm().YESNO_CAT_Q;
    ColumnDesc time = ColumnDesc::text("Начало", "T");
    time.editor = ColumnDesc::TimeOfDay;
    ColumnDesc date = ColumnDesc::text("Дата", "D");
    date.editor = ColumnDesc::Date;
    ColumnDesc count = ColumnDesc::text("Кол-во", "N");
    count.editor = ColumnDesc::Spin;
    ColumnDesc hours = ColumnDesc::text("Часы", "WORKER_TAX_DEF");
    hours.editor = ColumnDesc::Spin;
    hours.spinDecimal = true;
    hours.spinStep = 0.5;
    QWidget window;
    // The Lookup kind shows the yes/no name for ISOLD, and the Spin kind with spinDecimal gives a
    // double spin box in steps of 0.5.
    auto *grid = new DataGrid(ds, {ColumnDesc::text("Код", "ID"), yesNo, time, date, count, hours}, &window);
    grid->setEditable(true);
    window.resize(700, 300);
    grid->resize(700, 300);
    ASSERT_TRUE(UiFlow::activate(&window));
    ds->open();
    EXPECT_EQ(grid->model()->displayString(0, 1), "Нет");
    EXPECT_EQ(grid->model()->displayString(0, 2), "09:00");
    EXPECT_EQ(grid->model()->displayString(0, 3), "05.03.2024");

    // Opens the cell's editor, lets `change` work on it and confirms with Enter.
    auto editCell = [&](int column, const std::function<void(QWidget *)> &change) {
        grid->view()->setFocus();
        const QModelIndex index = grid->proxy()->index(0, column);
        grid->view()->setCurrentIndex(index);
        grid->view()->edit(index);
        QWidget *editor = QApplication::focusWidget();
        // The focus can be inside the editor, such as the line edit of a spin box or combo.
        // Climbing to the viewport's direct child finds the editor itself for the cast in
        // `change`.
        while (editor && editor->parentWidget() != grid->view()->viewport()) { editor = editor->parentWidget(); }
        // An ASSERT inside the lambda only leaves the lambda, so the test body goes on after a
        // failure here.
        ASSERT_NE(editor, nullptr) << column;
        change(editor);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    editCell(1, [](QWidget *e) { static_cast<QComboBox *>(e)->setCurrentIndex(static_cast<QComboBox *>(e)->findText("Да")); });
    EXPECT_EQ(ds->value("ISOLD").toLongLong(), 1);
    editCell(2, [](QWidget *e) {
        auto *t = static_cast<QTimeEdit *>(e);
        t->setTime(QTime(23, 30));
        t->setCurrentSection(QDateTimeEdit::HourSection);
        // One hour up from 23:30 wraps to 00:30 instead of stopping at the end of the day.
        t->stepBy(1);   // past midnight
    });
    EXPECT_EQ(ds->value("T").toTime(), QTime(0, 30));
    editCell(3, [](QWidget *e) { static_cast<QDateEdit *>(e)->setDate(QDate(2025, 1, 31)); });
    EXPECT_EQ(ds->value("D").toDate(), QDate(2025, 1, 31));
    // Delete in the date cell editor stores null, like Delete in DbDateEdit.
    editCell(3, [](QWidget *e) { QTest::keyClick(e, Qt::Key_Delete); });
    EXPECT_TRUE(ds->isNull("D"));
    // Two steps from the constant 3 give 5.
    editCell(4, [](QWidget *e) { static_cast<QSpinBox *>(e)->stepBy(2); });
    EXPECT_EQ(ds->value("N").toLongLong(), 5);
    editCell(5, [](QWidget *e) {
        auto *s = static_cast<QDoubleSpinBox *>(e);
        s->setValue(7);
        s->stepBy(1);
    });
    // 7 plus one 0.5 step is stored as money text "7.5", with no floating-point remainder.
    EXPECT_EQ(ds->value("WORKER_TAX_DEF").value<Money>().toSqlText(), "7.5") << "hours in halves, exactly";
    EXPECT_EQ(grid->model()->displayString(0, 5), "7,50");
}

TEST(DataGrid, ScreenHandlersThatFailAreShownAndEndOnlyThemselves)
{
    TestDb db;
    GridWindow w(db);
    // Both handlers throw. The test checks that each failure is shown as a message and that the
    // grid keeps working.
    QObject::connect(w.grid, &DataGrid::doubleClicked, [] { throw DbError("Ошибка обработчика"); });
    Changer changer(w.ds);
    QObject::connect(&changer, &Changer::changed, [] { throw DbError("Ошибка зависимого списка"); });
    const QModelIndex cell = w.grid->proxy()->index(1, 1);
    // Moving the view to row 1 changes the dataset's row, which fires Changer's handler first.
    // That is why its message is first in the log, ahead of the double-click one.
    w.grid->view()->setCurrentIndex(cell);
    emit w.grid->view()->doubleClicked(cell);
    EXPECT_EQ(w.ds->currentRow(), 1) << "the move itself went through";
    ASSERT_EQ(Msg::log().size(), 2) << Msg::log().join(';').toStdString();
    EXPECT_TRUE(Msg::log().at(0).endsWith("|Ошибка зависимого списка"));
    EXPECT_TRUE(Msg::log().at(1).endsWith("|Ошибка обработчика"));
    w.ds->setCurrentRow(0);
    EXPECT_EQ(w.viewRow(), 0) << "the grid still follows its dataset";
}
