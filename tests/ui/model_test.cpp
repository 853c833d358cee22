/*
 * Checks DatasetTableModel, the Qt item model over a Dataset, and the GridFilterModel placed over
 * it. One test takes the dataset through opening, block fetching, appending, cancelling, deleting,
 * reopening and closing while QAbstractItemModelTester watches both models. ModelTesterLog catches
 * the testers' warnings, and that list must stay empty. The other tests check how column
 * descriptions turn field values into display text, check states and row colours. They also check
 * that setData edits only the current row, leaves the dataset in Browse for an unchanged value and
 * refuses some values with a box.
 */
#include "datagrid.h"
#include "gridfiltermodel.h"
#include "messages.h"
#include "uitestdata.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QFont>
#include <gtest/gtest.h>

namespace {

// Collects what QAbstractItemModelTester finds wrong.
struct ModelTesterLog
{
    // A function-local static, so the static handler can reach the list without an object.
    static QStringList &failures()
    {
        static QStringList f;
        return f;
    }
    static void handler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
    {
        // Only the model testers' non-debug messages are kept. Everything else this handler
        // receives is dropped, not passed on to the previous handler, while a ModelTesterLog is
        // alive.
        if (type != QtDebugMsg && ctx.category && QLatin1String(ctx.category).startsWith(QLatin1String("qt.modeltest"))) {
            failures() << msg;
        }
    }
    // Construction empties the list that all instances share and installs the handler, keeping the
    // old one for the destructor to put back.
    ModelTesterLog()
    {
        failures().clear();
        previous = qInstallMessageHandler(handler);
    }
    ~ModelTesterLog() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};

// Five columns, in order: ID (read-only), NAME, the money rate, and ISOLD twice, once as a lookup
// shown through yesNo and once as a check box.
QList<ColumnDesc> specColumns(Dataset *yesNo)
{
    ColumnDesc rate = ColumnDesc::text("Ставка", "WORKER_TAX_DEF");
    rate.editor = ColumnDesc::MoneyEdit;
    ColumnDesc old = ColumnDesc::text("Скрыт", "ISOLD");
    old.editor = ColumnDesc::Lookup;
    old.lookup = yesNo;
    ColumnDesc flag = ColumnDesc::text("Флаг", "ISOLD");
    flag.editor = ColumnDesc::Check;
    ColumnDesc id = ColumnDesc::text("Код", "ID");
    id.readOnly = true;
    return {id, ColumnDesc::text("Название", "NAME"), rate, old, flag};
}

}   // namespace

TEST(DatasetTableModel, StaysConsistentThroughEveryDatasetChange)
{
    TestDb db;
    addSpecs(db, {"Грузчик", "Повар", "Кассир", "Уборщик", "Охранник"});
    Dataset *ds = specsDataset(db);
    // Rows are read two at a time, so they reach the model in blocks while the testers probe it.
    ds->setFetchBlock(2);
    ModelTesterLog log;
    DatasetTableModel model(ds, specColumns(db.dm().YESNO_CAT_Q));
    model.setEditable(true);
    // In Warning mode the tester reports problems as qt.modeltest messages, which the log catches,
    // instead of aborting.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // The grid's filter over it, narrowed to names with "ик", stays consistent too.
    GridFilterModel filtered(&model);
    QAbstractItemModelTester filterTester(&filtered, QAbstractItemModelTester::FailureReportingMode::Warning);

    // The tester itself asks for more rows, so the counts are compared with the dataset's.
    auto same = [&] { return model.rowCount() == ds->rowCount(); };
    ds->open();
    EXPECT_TRUE(same());
    // The filter list is per column: none for column 0 and "ИК" for the name. Three of the five
    // names contain "ик" in lower case, so a count of 3 means the match ignores case.
    filtered.setFilters({QString(), "ИК"});
    EXPECT_EQ(model.rowCount(), 5) << "filtering reads every row";
    EXPECT_EQ(filtered.rowCount(), 3);

    ds->append();
    EXPECT_EQ(model.rowCount(), 6);
    ds->setValue("NAME", "Сварщик");
    // The appended row is row 5, and it shows its value before it is posted.
    EXPECT_EQ(model.data(model.index(5, 1)).toString(), "Сварщик");
    ds->post();
    ds->append();
    ds->cancel();
    EXPECT_EQ(model.rowCount(), 6);
    ds->setCurrentRow(0);
    // Deleting row 0 drops the count from 6 to 5.
    ds->deleteRow();
    EXPECT_EQ(model.rowCount(), 5);
    ds->reopen();
    EXPECT_TRUE(same());
    ds->append();   // fetches the rest first, then the new row
    EXPECT_EQ(model.rowCount(), 6);
    ds->cancel();
    db.dm().CatalogTr->commit();   // closes the dataset
    EXPECT_EQ(model.rowCount(), 0);
    ds->open();
    EXPECT_TRUE(same());
    filtered.setFilters({});
    EXPECT_EQ(filtered.rowCount(), model.rowCount());
    // The warnings from both testers, gathered over every step above, are checked here at once.
    EXPECT_TRUE(log.failures().isEmpty()) << log.failures().join('\n').toStdString();
}

TEST(DatasetTableModel, ShowsValuesAsTheScreensDo)
{
    TestDb db;
    addSpecs(db, {"Грузчик", "Повар"});
    db.dm().YESNO_CAT_Q->open();
    Dataset *ds = specsDataset(db);
    DatasetTableModel model(ds, specColumns(db.dm().YESNO_CAT_Q));
    // rowStyle names a GridStyles entry for each row. GreenBody gives row 0 the background from
    // the style table; an empty name gives no background role.
    model.rowStyle = [](int row) { return row == 0 ? QStringLiteral("GreenBody") : QString(); };
    QList<ColumnDesc> cols = model.columns();
    ds->open();
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Название");
    // The money column shows the rate with two decimals and a decimal comma.
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "10,00") << "money with two decimals";
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), "Нет") << "lookup shows the name of the key";
    EXPECT_EQ(model.data(model.index(1, 3)).toString(), "Да");
    // Column 4 reads the same ISOLD as column 3, here as a check state: row 1 is Да and checked,
    // row 0 is Нет and unchecked.
    EXPECT_EQ(model.data(model.index(1, 4), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(0, 4), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(0xAD, 0xF5, 0xBC));
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::BackgroundRole).isValid());
    // The lookup list re-read with a changed name shows the new name.
    db.exec("update CATALOG set NAME = 'Нет!' where ID = 0");
    // The commit closes open datasets, so the lookup list and the grid's dataset are both opened
    // again. The model then shows the new name rather than one kept from before.
    db.dm().CatalogTr->commit();
    db.dm().YESNO_CAT_Q->open();
    ds->open();
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), "Нет!");
}

TEST(DatasetTableModel, EditsOnlyTheCurrentRowAndNeverStartsEditingForNothing)
{
    TestDb db;
    addSpecs(db, {"Грузчик", "Повар"});
    Dataset *ds = specsDataset(db);
    DatasetTableModel model(ds, specColumns(db.dm().YESNO_CAT_Q));
    ds->open();
    EXPECT_FALSE(model.setData(model.index(0, 1), "Сварщик")) << "the grid is not editable";
    model.setEditable(true);
    // Column 0 is ID, declared read-only, so even an editable grid gives it no edit flag.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable) << "read-only column";
    EXPECT_TRUE(model.flags(model.index(0, 4)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.setData(model.index(1, 1), "Сварщик")) << "not the current row";
    // Writing the value already held returns true but does not put the dataset into Edit.
    EXPECT_TRUE(model.setData(model.index(0, 1), "Грузчик")) << "the same value";
    EXPECT_EQ(ds->state(), Dataset::Browse);
    EXPECT_TRUE(model.setData(model.index(0, 1), "Сварщик"));
    EXPECT_EQ(ds->state(), Dataset::Edit);
    EXPECT_TRUE(model.setData(model.index(0, 4), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(ds->value("ISOLD").toLongLong(), 1);
    Msg::clearLog();
    // This name with a CJK character is refused, and the box that is shown quotes that character.
    EXPECT_FALSE(model.setData(model.index(0, 1), QString::fromUtf8("Повар \u4E2D")));
    ASSERT_EQ(Msg::log().size(), 1) << "the refusal is shown";
    EXPECT_TRUE(Msg::log().at(0).contains(QChar(0x4E2D)));
    // The refusal keeps the earlier change already made to this row.
    EXPECT_EQ(ds->text("NAME"), "Сварщик") << "nothing else is lost";
    ds->post();
    db.dm().CatalogTr->commit();
    // After post and commit, the stored row carries the edit.
    EXPECT_EQ(db.scalar("select NAME from SPECS where ID = 1").toString(), "Сварщик");
}
