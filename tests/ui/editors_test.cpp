/*
 * Tests the data-aware editors (line, date, lookup combo, check box, memo, spin box, label) and
 * Changer against a Dataset over SPECS. Each test builds a Card in a fresh TestDb, so the window
 * is active and keyboard focus really moves. It then drives the editors with keys and clicks and
 * checks the widgets, the dataset's state and values, and the messages in Msg::log. Editors only
 * write to the dataset after an explicit ds->edit(). In Browse, every key and click is expected to
 * leave both the dataset and the widgets unchanged.
 */
#include "dbeditors.h"
#include "messages.h"
#include "uiflow.h"
#include "uitestdata.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A card over SPECS with a date column that only the screen sets.
struct Card
{
    // Rows are added before the dataset opens, so row 0 is "Грузчик" and row 1 "Повар", and tests
    // index them by these positions.
    explicit Card(TestDb &db)
    {
        addSpecs(db, {"Грузчик", "Повар"});
        ds = new Dataset(db.dm().DB, db.dm().CatalogTr, "Card_Q", &db.dm());
        // D is a constant cast rather than a SPECS column, so the refresh and modify statements
        // never mention it. Every row opens with 05.03.2024, and only the screen changes it.
        ds->setSelectSql("select ID, NAME, ISOLD, cast('05.03.2024' as date) D from SPECS order by ID");
        ds->setRefreshSql("select ID, NAME, ISOLD from SPECS where ID = :ID");
        ds->setModifySql("update SPECS set NAME = :NAME, ISOLD = :ISOLD where ID = :OLD_ID");
        ds->setInsertSql("insert into SPECS (ID, NAME) values (:ID, :NAME)");
        // With OnPost the ID is taken from the generator only when a new row is posted; the
        // Changer test relies on a new row having no key before that.
        ds->setGenerator("GEN_SPECS_ID", Dataset::KeyPolicy::OnPost);
        name = new DbLineEdit(ds, "NAME", &window);
        date = new DbDateEdit(ds, "D", &window);
        // Both the combo and the check box are bound to ISOLD; the tests check that changing one
        // is reflected in the other.
        yesNo = new DbLookupCombo(ds, "ISOLD", db.dm().YESNO_CAT_Q, "ID", "NAME", &window);
        check = new DbCheckBox(ds, "ISOLD", "Скрыт", &window);
        // A plain, unbound control that gives the date editor somewhere to lose the focus to.
        last = new QLineEdit(&window);
        auto *l = new QVBoxLayout(&window);
        // The casts give the initializer list a single element type, since the editors have
        // different classes.
        for (QWidget *w : {static_cast<QWidget *>(name), static_cast<QWidget *>(date), static_cast<QWidget *>(yesNo),
                           static_cast<QWidget *>(check), static_cast<QWidget *>(last)}) {
            l->addWidget(w);
        }
        db.dm().YESNO_CAT_Q->open();
        ds->open();
        // Activation comes after the dataset opens. Clearing the log afterwards means messages
        // from setup are not counted by the tests.
        EXPECT_TRUE(UiFlow::activate(&window));
        Msg::clearLog();
    }
    QWidget window;
    Dataset *ds;
    DbLineEdit *name;
    DbDateEdit *date;
    DbLookupCombo *yesNo;
    DbCheckBox *check;
    QLineEdit *last;
};

}   // namespace

TEST(DbEditors, ShowTheCurrentRowAndNeverStartEditingByThemselves)
{
    TestDb db;
    Card c(db);
    EXPECT_EQ(c.name->text(), "Грузчик");
    EXPECT_EQ(c.date->text(), "05.03.2024");
    EXPECT_EQ(c.yesNo->currentText(), "Нет");
    EXPECT_FALSE(c.check->isChecked());
    c.ds->setCurrentRow(1);
    EXPECT_EQ(c.name->text(), "Повар");
    EXPECT_EQ(c.yesNo->currentText(), "Да");
    EXPECT_TRUE(c.check->isChecked());

    // The dataset is still in Browse, so none of these keys or clicks may start an edit. The check
    // below expects each widget to fall back to the stored value.
    QTest::keyClicks(c.name, "xyz");
    QTest::keyClick(c.date, Qt::Key_Delete);
    // A click and a Space would toggle the box twice and could hide each other, so the state check
    // on the next lines is what proves neither got through.
    c.check->click();
    QTest::keyClick(c.check, Qt::Key_Space);
    QTest::keyClick(c.yesNo, Qt::Key_Up);
    EXPECT_EQ(c.ds->state(), Dataset::Browse);
    EXPECT_EQ(c.name->text(), "Повар");
    EXPECT_EQ(c.date->text(), "05.03.2024");
    EXPECT_TRUE(c.check->isChecked());
    EXPECT_EQ(c.yesNo->currentText(), "Да");
}

TEST(DbEditors, EditingWritesTheFieldsAndRefusalsAreShown)
{
    TestDb db;
    Card c(db);
    c.ds->edit();
    c.name->setFocus();
    // End puts the cursor after the stored text, so the typed "-2" is appended; the dataset
    // already holds it without any Enter or leaving.
    QTest::keyClick(c.name, Qt::Key_End);
    QTest::keyClicks(c.name, "-2");
    EXPECT_EQ(c.ds->text("NAME"), "Грузчик-2");
    // Sent through UiFlow::type because the character has no Qt key code; the assertion message
    // states it lies outside the code page.
    UiFlow::type(c.name, QString(QChar(0x4E2D)));
    ASSERT_EQ(Msg::log().size(), 1) << "a character outside WIN1251 is refused with a message";
    EXPECT_EQ(c.name->text(), "Грузчик-2") << "and the editor shows the stored value again";

    // In Edit state the same click that was ignored in Browse now writes 1, and the lookup combo
    // on ISOLD shows the matching name.
    c.check->click();
    EXPECT_EQ(c.ds->value("ISOLD").toLongLong(), 1);
    EXPECT_EQ(c.yesNo->currentText(), "Да") << "both editors of the field follow";

    c.date->setFocus();
    QTest::keyClick(c.date, Qt::Key_Delete);
    EXPECT_TRUE(c.ds->isNull("D")) << "Delete clears the date";
    EXPECT_EQ(c.date->text(), "");
    // A second Delete on an already empty date must not turn null into some other value.
    QTest::keyClick(c.date, Qt::Key_Delete);
    EXPECT_TRUE(c.ds->isNull("D")) << "an empty date stays null";
    // A full four-digit date is stored as soon as it is typed, before Enter or leaving.
    QTest::keyClicks(c.date, "07.11.2025");
    EXPECT_EQ(c.ds->value("D").toDate(), QDate(2025, 11, 7));
    // Focus order follows the layout: name, date, combo, check box, last.
    QTest::keyClick(c.date, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c.yesNo) << "Enter moves to the next control";
    c.date->setFocus();
    QTest::keyClick(c.date, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.name) << "Shift+Enter to the previous one";
    c.ds->post();
    // A simple query after the post checks that the database still answers on this connection.
    EXPECT_EQ(db.dm().readValue("select 1 from rdb$database").toInt(), 1);
}

// A date typed with a two-digit year is completed when the field is left,
// never while four digits may still come.
TEST(DbEditors, DateWithATwoDigitYearIsCompletedOnLeaving)
{
    TestDb db;
    Card c(db);
    // Example: in 2025, yy is 25 and century is 2000. The cases then expect "45" to be stored as
    // 1945 and "44" as 2044, so only two-digit years up to 19 ahead of this one stay in the
    // current century.
    const int yy = QDate::currentDate().year() % 100;
    const int century = QDate::currentDate().year() - yy;
    // Pads to two digits after mod 100, so a year past 99 wraps, e.g. 5 becomes "05".
    auto twoDigits = [](int y) { return QStringLiteral("%1").arg(y % 100, 2, 10, QLatin1Char('0')); };
    const struct
    {
        QString typed;
        QDate stored;
    } cases[] = {
        {"01.02.1985", QDate(1985, 2, 1)},
        {"3.4." + twoDigits(yy), QDate(century + yy, 4, 3)},
        {"01.02." + twoDigits(yy + 20), QDate(century + yy + 20 - 100, 2, 1)},   // a year ahead stays close
        {"01.02." + twoDigits(yy + 19), QDate(century + yy + 19, 2, 1)},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        // Each case starts in Edit from a known date, with all text selected so that typing
        // replaces it. It ends with cancel, so the cases do not affect one another.
        c.ds->edit();
        c.ds->setValue("D", QDate(2025, 11, 7));
        c.date->setFocus();
        c.date->selectAll();
        QTest::keyClicks(c.date, k.typed);
        QTest::keyClick(c.date, Qt::Key_Return);
        EXPECT_EQ(c.ds->value("D").toDate(), k.stored);
        EXPECT_EQ(c.date->text(), k.stored.toString("dd.MM.yyyy"));
        c.ds->cancel();
    }

    // While typing, "19" is the start of a year, not 2019.
    c.ds->edit();
    c.date->setFocus();
    c.date->selectAll();
    // Checked before any Enter or leaving, so the editor must not expand "19" while more digits
    // may follow.
    QTest::keyClicks(c.date, "01.02.19");
    EXPECT_EQ(c.date->text(), "01.02.19");
    QTest::keyClicks(c.date, "85");
    EXPECT_EQ(c.ds->value("D").toDate(), QDate(1985, 2, 1));
    c.last->setFocus();
    EXPECT_EQ(c.date->text(), "01.02.1985");
    c.ds->cancel();
}

// A date that does not exist or is incomplete is refused with one short
// message when the entry is finished (Enter, leaving, saving); the field keeps
// the focus and what was typed, and the row is not saved until it is mended.
TEST(DbEditors, AnImpossibleDateIsRefusedAndKeptForCorrection)
{
    TestDb db;
    Card c(db);
    const QString refused = QStringLiteral("Неверная дата|");
    // Log entries read as title|text, so a refusal is counted by its title prefix. Other messages
    // in the log do not count.
    auto complaints = [&] {
        int n = 0;
        for (const QString &e : Msg::log()) { n += e.startsWith(refused) ? 1 : 0; }
        return n;
    };
    // Feb 31, Feb 29 in a non-leap year given with two digits, an all-zero date, and a date with
    // no year. Each must be refused in all three ways of finishing.
    for (const char *typed : {"31.02.2020", "29.02.23", "00.00.0000", "12.05"}) {
        SCOPED_TRACE(typed);
        enum class Finish { Enter, Leave, Save };
        for (Finish how : {Finish::Enter, Finish::Leave, Finish::Save}) {
            Msg::clearLog();
            c.ds->edit();
            c.ds->setValue("D", QDate(2025, 11, 7));
            c.date->setFocus();
            c.date->selectAll();
            QTest::keyClicks(c.date, typed);
            switch (how) {
            case Finish::Enter:
                QTest::keyClick(c.date, Qt::Key_Return);
                break;
            case Finish::Leave:
                c.last->setFocus();
                break;
            case Finish::Save:
                // Saving is refused with AbortAction instead of posting the stored value while the
                // field holds an invalid entry.
                EXPECT_THROW(c.ds->post(), AbortAction);
                break;
            }
            // Lets any queued reaction, such as focus being handed back, run before the checks.
            QCoreApplication::processEvents();
            EXPECT_EQ(complaints(), 1) << static_cast<int>(how) << qPrintable(Msg::log().join("\n"));
            EXPECT_EQ(QApplication::focusWidget(), c.date);
            EXPECT_EQ(c.date->text(), QString::fromLatin1(typed));
            // The refused text never reaches the dataset, which keeps the date set at the start of
            // the case.
            EXPECT_EQ(c.ds->value("D").toDate(), QDate(2025, 11, 7));
            EXPECT_EQ(c.ds->state(), Dataset::Edit);
            c.ds->cancel();
            // Cancel brings back the select's constant, not the 2025 value set during the edit.
            EXPECT_EQ(c.date->text(), "05.03.2024") << "cancelling shows the stored date again";
        }
    }
    // Mended, the row saves.
    Msg::clearLog();
    // One refusal on leaving, then a correction. The total of one complaint shows that the mended
    // field produces no second message on post.
    c.ds->edit();
    c.date->setFocus();
    c.date->selectAll();
    QTest::keyClicks(c.date, "31.02.2020");
    c.last->setFocus();
    QCoreApplication::processEvents();
    c.date->selectAll();
    QTest::keyClicks(c.date, "28.02.2020");
    c.ds->post();
    EXPECT_EQ(c.ds->state(), Dataset::Browse);
    EXPECT_EQ(complaints(), 1);
}

TEST(Changer, ReportsEveryChangeOfTheCurrentKey)
{
    TestDb db;
    Card c(db);
    // Starts on row 0, whose ID is 1.
    Changer changer(c.ds);
    QSignalSpy changed(&changer, &Changer::changed);
    EXPECT_EQ(changer.text(), "1");
    c.ds->setCurrentRow(1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(changer.id(), 2);
    c.ds->edit();
    c.ds->setValue("NAME", "Шеф-повар");
    EXPECT_EQ(changed.size(), 1) << "editing other fields is no change";
    c.ds->post();
    c.ds->reopen();
    EXPECT_EQ(changer.id(), 1);
    // Reopening returns to row 0 and may report more than once, hence at least two.
    EXPECT_GE(changed.size(), 2);
    changed.clear();
    c.ds->append();
    // With the key policy set in Card, the generator gives the new row an ID only on post. At that
    // point a second change is reported, with an ID beyond the two existing ones.
    EXPECT_TRUE(changer.isEmpty()) << "a new row has no key until it is saved";
    EXPECT_EQ(changed.size(), 1);
    c.ds->setValue("NAME", "Сварщик");
    c.ds->post();
    EXPECT_EQ(changed.size(), 2);
    EXPECT_GT(changer.id(), 2);
}

TEST(DbEditors, MemoSpinAndLabelFollowTheRow)
{
    TestDb db;
    Card c(db);
    auto *memo = new DbMemo(c.ds, "NAME", &c.window);
    auto *spin = new DbSpinBox(c.ds, "ISOLD", 0, 1, &c.window);
    auto *label = new DbLabel(c.ds, "NAME", &c.window);
    c.window.layout()->addWidget(memo);
    c.window.layout()->addWidget(spin);
    c.window.layout()->addWidget(label);
    EXPECT_EQ(label->text(), "Грузчик");
    // Set after the first text, so the format only applies from the next row change on.
    label->format = [](const QVariant &v) { return "«" + v.toString() + "»"; };
    c.ds->setCurrentRow(1);
    EXPECT_EQ(label->text(), "«Повар»");
    EXPECT_EQ(memo->toPlainText(), "Повар");
    EXPECT_EQ(spin->value(), 1);
    // In Browse the memo and spin box are read-only; ds->edit() makes them writable.
    EXPECT_TRUE(memo->isReadOnly() && spin->isReadOnly()) << "viewing only";

    c.ds->edit();
    EXPECT_FALSE(memo->isReadOnly() || spin->isReadOnly());
    spin->setValue(0);
    EXPECT_EQ(c.ds->value("ISOLD").toLongLong(), 0);
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    // Ctrl+Enter adds a line break inside the memo, whereas a plain Enter moves the focus on like
    // the other editors.
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(memo, "2");
    EXPECT_EQ(c.ds->text("NAME"), "Повар\n2") << "Ctrl+Enter breaks the line";
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), memo) << "Enter moves on";
    // The label shows the unposted edit of NAME, not only what is stored.
    EXPECT_EQ(label->text(), "«Повар\n2»");
    c.ds->cancel();
    EXPECT_EQ(memo->toPlainText(), "Повар");
}
