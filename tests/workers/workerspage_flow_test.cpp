// The workers tab driven through its real widgets: clicks on the list and the
// buttons, typing into the card, the focus moving between them.
#include "workerspage_support.h"

#include "datagrid.h"
#include "dbeditors.h"
#include "uiflow.h"
#include "workercard.h"

#include <QAccessible>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

class WorkersPageFlow : public WorkersPageFixture
{
protected:
    void SetUp() override
    {
        WorkersPageFixture::SetUp();
        a = addWorker(QStringLiteral("Антонов Антон"));
        b = addWorker(QStringLiteral("Борисов Борис"));
        c = addWorker(QStringLiteral("Власов Влас"));
        openPage();
        ASSERT_TRUE(UiFlow::activate(page.get()));
        UiFlow::clickRow(page->Workers_LeftList, ds()->findRow(QStringLiteral("ID"), b));
        ASSERT_EQ(currentId(), b);
    }

    int stored() { return db.scalar(QStringLiteral("select count(*) from WORKERS")).toInt(); }
    int listRows() const { return page->Workers_LeftList->visibleRowCount(); }

    qint64 a = 0, b = 0, c = 0;
};

}   // namespace

// "Отменить" on a new worker stores nothing, shows no box and returns to the
// worker that was current before, whatever was typed.
TEST_F(WorkersPageFlow, CancellingANewWorkerStoresNothing)
{
    const struct
    {
        const char *what;
        bool withShortName;
    } cases[] = {{"full and short name", true}, {"full name only", false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        Msg::clearLog();
        UiFlow::click(page->WorkerAdd_btn);
        ASSERT_EQ(ds()->state(), Dataset::Insert);
        // The new worker is not listed before he is saved.
        EXPECT_EQ(listRows(), 3);
        ASSERT_EQ(QApplication::focusWidget(), page->Card->WorkerFIO_Edt);
        UiFlow::type(page->Card->WorkerFIO_Edt, QStringLiteral("Тестов Тест Тестович"));
        if (k.withShortName) {
            UiFlow::key(Qt::Key_Tab);   // field 2 proposes the short name
            EXPECT_EQ(page->Card->WorkerShortName_Edt->text(), QStringLiteral("Тестов Т.Т."));
            EXPECT_EQ(listRows(), 3);
        }
        UiFlow::click(page->WorkerFree_btn);

        EXPECT_EQ(ds()->state(), Dataset::Browse);
        EXPECT_EQ(currentId(), b);
        EXPECT_EQ(stored(), 3);
        EXPECT_EQ(listRows(), 3);
        EXPECT_TRUE(Msg::log().isEmpty()) << Msg::log().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(page->WorkerFree_btn->text(), QStringLiteral("Уволить"));
    }
}

// After a refused save, "Отменить" drops the new worker without another box.
TEST_F(WorkersPageFlow, CancelAfterARefusedSaveShowsNoMoreBoxes)
{
    UiFlow::click(page->WorkerAdd_btn);
    UiFlow::click(page->WorkerEdit_btn);   // no name: refused
    ASSERT_EQ(Msg::log().size(), 1);
    EXPECT_TRUE(Msg::log().first().startsWith(QStringLiteral("Ошибка сохранения|")));
    ASSERT_EQ(ds()->state(), Dataset::Insert);

    Msg::clearLog();
    UiFlow::click(page->WorkerFree_btn);
    EXPECT_TRUE(Msg::log().isEmpty()) << Msg::log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ds()->state(), Dataset::Browse);
    EXPECT_EQ(currentId(), b);
    EXPECT_EQ(stored(), 3);
}

// Saving a new worker lists him at his sorted place and stays on him;
// editing and cancelling keeps the worker and what the server holds.
TEST_F(WorkersPageFlow, AddSaveEditCancelThroughTheButtons)
{
    UiFlow::click(page->WorkerAdd_btn);
    UiFlow::type(page->Card->WorkerFIO_Edt, QStringLiteral("Бобров Бобр"));
    UiFlow::key(Qt::Key_Tab);
    UiFlow::click(page->WorkerEdit_btn);
    ASSERT_EQ(ds()->state(), Dataset::Browse);
    EXPECT_EQ(stored(), 4);
    EXPECT_EQ(listRows(), 4);
    EXPECT_EQ(ds()->text(QStringLiteral("FIO_SHORT")), QStringLiteral("Бобров Б."));
    EXPECT_EQ(ds()->currentRow(), 1);   // between Антонов and Борисов
    const qint64 added = currentId();

    UiFlow::click(page->WorkerEdit_btn);
    ASSERT_EQ(ds()->state(), Dataset::Edit);
    page->Card->WorkerPhone1_Edt->setFocus();
    UiFlow::type(page->Card->WorkerPhone1_Edt, QStringLiteral("123"));
    UiFlow::click(page->WorkerFree_btn);
    EXPECT_EQ(ds()->state(), Dataset::Browse);
    EXPECT_EQ(currentId(), added);
    EXPECT_TRUE(db.scalar(QStringLiteral("select PHONE1 from WORKERS where ID = %1").arg(added)).isNull());
    EXPECT_TRUE(Msg::log().isEmpty()) << Msg::log().join(QLatin1Char('\n')).toStdString();

    // Clicking another worker while editing saves the edit first.
    UiFlow::click(page->WorkerEdit_btn);
    page->Card->WorkerPhone1_Edt->setFocus();
    UiFlow::type(page->Card->WorkerPhone1_Edt, QStringLiteral("456"));
    UiFlow::clickRow(page->Workers_LeftList, ds()->findRow(QStringLiteral("ID"), c));
    EXPECT_EQ(currentId(), c);
    EXPECT_EQ(db.scalar(QStringLiteral("select PHONE1 from WORKERS where ID = %1").arg(added)).toString(), QStringLiteral("456"));
}

// A save refused for another reason than a missing value says what happened
// (in the same box), and the row stays in editing with what was typed.
TEST_F(WorkersPageFlow, ARefusedSaveSaysWhatReallyHappened)
{
    // Too long for its field: the field is named by its caption.
    UiFlow::click(page->WorkerEdit_btn);
    page->Card->WorkerPhone1_Edt->setFocus();
    UiFlow::type(page->Card->WorkerPhone1_Edt, QString(120, QLatin1Char('7')));
    UiFlow::click(page->WorkerEdit_btn);
    ASSERT_EQ(Msg::log().size(), 1);
    EXPECT_TRUE(Msg::log().first().startsWith(QStringLiteral("Ошибка сохранения|Текст поля «")));
    EXPECT_TRUE(Msg::log().first().contains(QStringLiteral("не более 100 символов")));
    EXPECT_FALSE(Msg::log().first().contains(QStringLiteral("Не заполнены")));
    EXPECT_EQ(ds()->state(), Dataset::Edit);
    EXPECT_EQ(page->Card->WorkerPhone1_Edt->text().size(), 120);
    UiFlow::click(page->WorkerFree_btn);

    // Another user holds the worker's row.
    const int wait = Transaction::lockTimeoutSeconds();
    Transaction::setLockTimeoutSeconds(1);
    Connection other;
    other.open(db.settings());
    Transaction otherTr(&other, QStringLiteral("Other_Tr"), Isolation::Snapshot);
    Statement(&other, &otherTr, QStringLiteral("update WORKERS set PHONE2 = '1' where ID = %1").arg(b)).execute();
    Msg::clearLog();
    UiFlow::click(page->WorkerEdit_btn);
    page->Card->WorkerPhone1_Edt->setFocus();
    UiFlow::type(page->Card->WorkerPhone1_Edt, QStringLiteral("555"));
    UiFlow::click(page->WorkerEdit_btn);
    Transaction::setLockTimeoutSeconds(wait);
    ASSERT_EQ(Msg::log().size(), 1);
    EXPECT_TRUE(Msg::log().first().startsWith(
        QStringLiteral("Ошибка сохранения|Эту запись в это же время изменил или изменяет другой пользователь.")))
        << qPrintable(Msg::log().first());
    EXPECT_EQ(ds()->state(), Dataset::Edit);
    EXPECT_EQ(page->Card->WorkerPhone1_Edt->text(), QStringLiteral("555"));
    otherTr.rollback();
    other.close();
}

// What a user sees of the tab's states, assistive tools are told too: an
// unavailable documents page, the empty register's text.
TEST_F(WorkersPageFlow, StatesAreToldToAssistiveTools)
{
    QTabBar *tabs = page->WorkerPages->tabBar();
    const int docs = page->WorkerPages->indexOf(page->WorkerDocs_tab);
    auto tabName = [&] {
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(tabs);
        return bar && bar->child(docs) ? bar->child(docs)->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(tabName(), QStringLiteral("Документы"));
    UiFlow::click(page->WorkerAdd_btn);
    EXPECT_FALSE(page->WorkerDocs_tab->isEnabled());
    EXPECT_EQ(tabName(), QStringLiteral("Документы (недоступно)"));
    UiFlow::click(page->WorkerFree_btn);
    EXPECT_EQ(tabName(), QStringLiteral("Документы"));

    page->Workers_LeftList->setColumnFilter(2, QStringLiteral("нет такого"));
    page->Workers_LeftList->applyFilter();
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(page->Workers_LeftList->view());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->text(QAccessible::Description), QStringLiteral("<Нет сотрудников>"));
    page->Workers_LeftList->setColumnFilter(2, QString());
    page->Workers_LeftList->applyFilter();
    EXPECT_EQ(list->text(QAccessible::Description), QString());
}
