/*
 * Tests the Dataset, a row cache over a select statement that writes changes back through its own
 * insert, modify, delete and refresh statements inside a transaction of the data module. The
 * helper builds the SPECS dataset that most tests share. Each test then drives open, append or
 * edit, setValue, post, cancel and moves between rows. The checks cover the editing state, the
 * values re-read from the server, and what commits and closes of the transaction do to open
 * datasets and stored rows. Every test starts from a fresh TestDb.
 */
#include "testdb.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// An editable dataset over SPECS in the way the screens define theirs.
Dataset *specsDataset(TestDb &db, Transaction *tr)
{
    auto *d = new Dataset(db.dm().DB, tr, "Specs_Q", &db.dm());
    // TOTAL is computed by the server, so its value after a post can only come from re-reading the
    // row.
    d->setSelectSql("select ID, NAME, WORKER_TAX_DEF, ISOLD, (select count(*) from SPECS) TOTAL from SPECS order by NAME");
    // The refresh returns the same columns as the select, so a row re-read by :ID fills every
    // field.
    d->setRefreshSql("select ID, NAME, WORKER_TAX_DEF, ISOLD, (select count(*) from SPECS) TOTAL from SPECS where ID = :ID");
    d->setInsertSql("insert into SPECS (ID, NAME, WORKER_TAX_DEF) values (:ID, :NAME, :WORKER_TAX_DEF)");
    // Modify and delete find the row by :OLD_ID, the key as it was read.
    d->setModifySql("update SPECS set NAME = :NAME, WORKER_TAX_DEF = :WORKER_TAX_DEF where ID = :OLD_ID");
    d->setDeleteSql("delete from SPECS where ID = :OLD_ID");
    // OnNewRow takes the key when the row is started, as checked after append. The workers dataset
    // below uses OnPost instead.
    d->setGenerator("GEN_SPECS_ID", Dataset::KeyPolicy::OnNewRow);
    return d;
}

}   // namespace

TEST(Dataset, AppendPostReReadsAndKeepsValues)
{
    TestDb db;
    Dataset *d = specsDataset(db, db.dm().CatalogTr);
    d->open();
    EXPECT_TRUE(d->isEmpty());
    QSignalSpy states(d, &Dataset::stateChanged);
    d->append();
    EXPECT_EQ(d->state(), Dataset::Insert);
    EXPECT_GT(d->intValue("ID"), 0) << "key taken when the row is started";
    d->setValue("NAME", QString::fromUtf8("Ёлочник «Север»"));
    // Four decimal places are set here, and after the commit the stored value reads back as
    // "123.4567".
    d->setValue("WORKER_TAX_DEF", QVariant::fromValue(*Money::parse("123,4567")));
    d->post();
    EXPECT_EQ(d->state(), Dataset::Browse);
    EXPECT_EQ(d->value("TOTAL").toLongLong(), 1) << "computed column re-read after the save";
    EXPECT_EQ(d->value("ISOLD").toLongLong(), 0) << "server default re-read";
    // A full commit ends the transaction, so the following scalar reads see the committed row.
    db.dm().CatalogTr->commit();
    EXPECT_FALSE(d->isOpen()) << "a hard commit closes the datasets of the transaction";
    EXPECT_EQ(db.scalar("select NAME from SPECS").toString(), QString::fromUtf8("Ёлочник «Север»"));
    EXPECT_EQ(db.scalar("select WORKER_TAX_DEF from SPECS").value<Money>().toSqlText(), "123.4567");
    // The spy must have seen at least the change into Insert and the one back to Browse.
    EXPECT_GE(states.size(), 2);
}

TEST(Dataset, RefusedSaveStaysInEditing)
{
    TestDb db;
    Dataset *d = specsDataset(db, db.dm().CatalogTr);
    QString reported;
    // With a handler set, post passes the server's error to it and throws AbortAction instead of
    // DbError.
    d->onPostError = [&](Dataset &, const DbError &e) { reported = e.message(); };
    d->open();
    d->append();
    // Only the rate is set. The insert is refused until a NAME is given below, and then the same
    // row posts.
    d->setValue("WORKER_TAX_DEF", QVariant::fromValue(Money::fromInt(5)));
    EXPECT_THROW(d->post(), AbortAction);
    EXPECT_FALSE(reported.isEmpty());
    EXPECT_EQ(d->state(), Dataset::Insert);
    EXPECT_EQ(d->value("WORKER_TAX_DEF").value<Money>(), Money::fromInt(5)) << "the input is kept";
    d->setValue("NAME", "Повар");
    d->post();
    EXPECT_EQ(d->rowCount(), 1);

    // Without a handler the server's error reaches the caller, the row still in editing.
    Dataset *e = specsDataset(db, db.dm().CatalogTr);
    e->open();
    // This second dataset shares the transaction, so its current row is the "Повар" row posted by
    // d.
    e->edit();
    // A null NAME makes the server refuse the update.
    e->setValue("NAME", QVariant());
    EXPECT_THROW(e->post(), DbError);
    EXPECT_EQ(e->state(), Dataset::Edit);
    // Cancel drops the refused change and restores the value as read.
    e->cancel();
    EXPECT_EQ(e->text("NAME"), QString::fromUtf8("Повар"));
}

TEST(Dataset, RefusesTextOutsideTheCodePage)
{
    TestDb db;
    Dataset *d = specsDataset(db, db.dm().CatalogTr);
    d->open();
    d->append();
    d->setValue("NAME", "Ok");
    // The refused value leaves the field holding its previous text.
    EXPECT_THROW(d->setValue("NAME", QString::fromUtf8("Café ☕")), DbError);
    EXPECT_EQ(d->text("NAME"), "Ok");
}

TEST(Dataset, MovingPostsAChangeAndDropsAnUntouchedEdit)
{
    TestDb db;
    // With the select ordered by NAME, row 0 is 'А' and row 1 is 'Б'.
    db.exec("insert into SPECS (NAME) values ('А')");
    db.exec("insert into SPECS (NAME) values ('Б')");
    Dataset *d = specsDataset(db, db.dm().CatalogTr);
    d->open();
    // An edit with no change: moving away drops it and returns to Browse without a post.
    d->edit();
    d->setCurrentRow(1);
    EXPECT_EQ(d->state(), Dataset::Browse);
    d->edit();
    d->setValue("NAME", "Бэ");
    // Leaving a changed row posts it, so row 1 holds the new name after the move.
    d->setCurrentRow(0);
    EXPECT_EQ(d->value(1, "NAME").toString(), QString::fromUtf8("Бэ"));
    // An appended row nobody typed into is dropped when leaving it.
    d->append();
    // The untouched appended row is gone, leaving the two stored rows.
    d->setCurrentRow(0);
    EXPECT_EQ(d->rowCount(), 2);
}

TEST(Dataset, SnapshotSeesLaterCommitsOnlyAfterRestart)
{
    TestDb db;
    // The dataset runs on WorkerTr. The insert goes through db.exec, so it is not seen until
    // WorkerTr starts a new snapshot.
    Dataset *d = specsDataset(db, db.dm().WorkerTr);
    d->open();
    EXPECT_EQ(d->rowCount(), 0);
    db.exec("insert into SPECS (NAME) values ('Сварщик')");
    d->reopen();
    EXPECT_EQ(d->rowCount(), 0) << "the same snapshot";
    // Only the commit ends the snapshot. The following open starts a new one that sees the
    // inserted row.
    db.dm().WorkerTr->commit();
    d->open();
    EXPECT_EQ(d->rowCount(), 1);
}

TEST(Dataset, PostedRowsAreKeptWhenTheLastDatasetCloses)
{
    TestDb db;
    // ClientTaxes_Tr rolls back when its last dataset closes; posted rows must survive that.
    Dataset *d = specsDataset(db, db.dm().ClientTaxes_Tr);
    d->open();
    d->append();
    d->setValue("NAME", "Кассир");
    d->post();
    d->close();
    // The close ended the transaction, yet the count below still finds the posted row.
    EXPECT_FALSE(db.dm().ClientTaxes_Tr->isActive());
    EXPECT_EQ(db.scalar("select count(*) from SPECS").toLongLong(), 1);
}

TEST(Dataset, BlobsReadOnDemandAndKeptThroughAnUpdate)
{
    TestDb db;
    // Built by hand over WORKERS with the blob columns FOTO and COMMS, and with no delete
    // statement.
    auto *d = new Dataset(db.dm().DB, db.dm().WorkerTr, "W", &db.dm());
    d->setSelectSql("select ID, FIO, FIO_SHORT, FOTO, COMMS from WORKERS");
    d->setRefreshSql("select ID, FIO, FIO_SHORT, FOTO, COMMS from WORKERS where ID = :ID");
    d->setInsertSql("insert into WORKERS (ID, FIO, FIO_SHORT, FOTO, COMMS) values (:ID, :FIO, :FIO_SHORT, :FOTO, :COMMS)");
    d->setModifySql("update WORKERS set FIO = :FIO, FIO_SHORT = :FIO_SHORT, FOTO = :FOTO, COMMS = :COMMS where ID = :OLD_ID");
    d->setGenerator("GEN_WORKERS_ID", Dataset::KeyPolicy::OnPost);
    d->open();
    d->append();
    EXPECT_TRUE(d->value("ID").isNull()) << "worker keys are taken at the save";
    QByteArray photo(200000, '\0');
    // Each byte is i * 7 cut to a char. Since 7 is odd, every byte value from 0 to 255 occurs, so
    // any lost or changed byte shows up in the comparison.
    for (int i = 0; i < photo.size(); ++i) { photo[i] = char(i * 7); }
    d->setValue("FIO", QString::fromUtf8("Щукин Щ.Щ."));
    d->setValue("FIO_SHORT", QString::fromUtf8("Щукин"));
    d->setValue("FOTO", photo);
    d->setValue("COMMS", QString::fromUtf8("Длинный текст с буквой ё"));
    d->post();
    EXPECT_GT(d->intValue("ID"), 0);
    // commitRetaining keeps the dataset open, so the edit below continues on the same row.
    db.dm().WorkerTr->commitRetaining();
    d->edit();
    d->setValue("FIO", QString::fromUtf8("Щукин Щука"));
    d->post();   // FOTO goes back as the stored blob
    // A full commit closes the dataset, so the following open reads every value back from the
    // server.
    db.dm().WorkerTr->commit();
    d->open();
    EXPECT_EQ(d->blob("FOTO"), photo);
    EXPECT_EQ(d->text("COMMS"), QString::fromUtf8("Длинный текст с буквой ё"));
    EXPECT_EQ(d->text("FIO"), QString::fromUtf8("Щукин Щука"));
}

// A list read by key keeps the select's columns of every row; the current
// row's other fields come from the refresh statement, read again when
// another row becomes current, and editing, saving, adding and deleting
// work on the full row.
TEST(Dataset, ListReadByKeyReadsTheCurrentRowInFull)
{
    TestDb db;
    // Three specs, each with rate 100 and with keys from the dataset's own generator. In name
    // order they are Бетонщик, Грузчик, Кассир.
    for (const char *name : {"Бетонщик", "Грузчик", "Кассир"}) {
        db.exec(QStringLiteral("insert into SPECS (ID, NAME, WORKER_TAX_DEF) values (gen_id(GEN_SPECS_ID, 1), '%1', 100)")
                    .arg(QString::fromUtf8(name)));
    }
    Dataset *d = specsDataset(db, db.dm().CatalogTr);
    // The list reads only ID and NAME. The refresh statement set by the helper supplies the other
    // columns of the current row.
    d->setSelectSql("select ID, NAME from SPECS order by NAME");
    d->setRowByKey(true);
    // A block of one row: open fetches a single list row, as the row count below confirms.
    d->setFetchBlock(1);
    d->open();
    EXPECT_EQ(d->fieldNames(), (QStringList{"ID", "NAME", "WORKER_TAX_DEF", "ISOLD", "TOTAL"})) << "the full read's fields";
    EXPECT_EQ(d->rowCount(), 1) << "the list still arrives in blocks";
    EXPECT_EQ(d->value("TOTAL").toLongLong(), 3) << "the current row is read in full";
    d->fetchAll();
    // Row 2 is Кассир in name order. It was never current, so its TOTAL was never read.
    EXPECT_TRUE(d->value(2, "TOTAL").isNull()) << "other rows hold the list's columns only";
    EXPECT_EQ(d->value(2, "NAME").toString(), QString::fromUtf8("Кассир"));

    // Another row becomes current: its own full values.
    db.exec(QStringLiteral("update SPECS set WORKER_TAX_DEF = 250 where NAME = '%1'").arg(QString::fromUtf8("Кассир")));
    db.dm().CatalogTr->commit();
    d->open();
    // Making Кассир current reads its full row, which shows the rate of 250 committed above.
    ASSERT_TRUE(d->locate("NAME", QString::fromUtf8("Кассир")));
    EXPECT_EQ(d->value("WORKER_TAX_DEF").value<Money>(), Money::fromInt(250));

    // Editing starts from the full row; the save keeps the list's columns in step.
    d->edit();
    // oldValue holds the full row as read, not only the list's columns.
    EXPECT_EQ(d->oldValue("WORKER_TAX_DEF").value<Money>(), Money::fromInt(250));
    d->setValue("NAME", QString::fromUtf8("Администратор"));
    d->post();
    EXPECT_EQ(d->value(d->currentRow(), "NAME").toString(), QString::fromUtf8("Администратор"));
    EXPECT_EQ(d->value("WORKER_TAX_DEF").value<Money>(), Money::fromInt(250)) << "kept through the save";
    // Moving to row 0 reads Бетонщик's full values, still 100.
    ASSERT_TRUE(d->setCurrentRow(0));
    EXPECT_EQ(d->value("WORKER_TAX_DEF").value<Money>(), Money::fromInt(100));

    // A new row does not read the list to its end and comes after the rows read so far.
    db.dm().CatalogTr->commit();
    d->open();
    // After reopening, only the first block is fetched again.
    ASSERT_EQ(d->rowCount(), 1);
    d->append();
    EXPECT_EQ(d->rowCount(), 2) << "the unread rows stay unread";
    d->setValue("NAME", QString::fromUtf8("Повар"));
    d->setValue("WORKER_TAX_DEF", QVariant::fromValue(Money::fromInt(300)));
    // Fetching while the new row is being edited leaves it in Insert and places the fetched rows
    // before it.
    d->fetchAll();
    EXPECT_EQ(d->state(), Dataset::Insert);
    EXPECT_EQ(d->currentRow(), d->rowCount() - 1) << "rows read later come before the new one";
    d->post();
    // Four is the three seeded specs plus the new one, re-read by the refresh after the post.
    EXPECT_EQ(d->value("TOTAL").toLongLong(), 4);
    EXPECT_EQ(d->value(d->currentRow(), "NAME").toString(), QString::fromUtf8("Повар"));

    // The row is deleted by its :OLD_ID, leaving the three seeded rows.
    d->deleteRow();
    EXPECT_EQ(db.scalar("select count(*) from SPECS where NAME = 'Повар'").toLongLong(), 0);
    EXPECT_EQ(d->rowCount(), 3);
}
