// The server goes away in the middle of a session: the program says so, keeps
// what was typed, loses nothing committed and goes on once the server is back.
#include "server_fixture.h"

#include "application.h"
#include "dbeditors.h"
#include "tdm.h"
#include "workercard.h"
#include "workerspage.h"

#include <QPushButton>
#include <QTest>

namespace {

class LostConnection : public ServerTest
{
protected:
    QVariant storedValue(const QString &sql)
    {
        Connection other;
        other.open(db->settings());
        Transaction tr(&other, QStringLiteral("ReadTr"), Isolation::ReadCommittedReadOnly);
        Statement st(&other, &tr, sql);
        st.openCursor();
        return st.fetch() ? st.value(0) : QVariant();
    }
};

TEST_F(LostConnection, CardTypedWhileTheServerIsGoneIsKeptAndSavedWhenItIsBack)
{
    db->signInAs(QStringLiteral("boss"), Roles::Director);
    DM->RefreshCatalogs();
    const qint64 a = agency->worker(QStringLiteral("Антонов Антон"));
    agency->worker(QStringLiteral("Борисов Борис"));
    WorkersPage page;
    page.resize(1100, 700);
    page.show();
    page.WorkersTabShow();
    ASSERT_EQ(DM->WorkersList_Q->intValue(QStringLiteral("ID")), a);
    DbLineEdit *phone1 = page.Card->WorkerPhone1_Edt;
    DbLineEdit *phone2 = page.Card->WorkerPhone2_Edt;

    // Saved before the server goes.
    page.WorkerEdit_btnClick();
    phone2->setFocus();
    QTest::keyClicks(phone2, QStringLiteral("111"));
    ASSERT_TRUE(runGuarded([&] { page.WorkerEdit_btnClick(); }));

    // Typed, and the server goes away before "Сохранить".
    page.WorkerEdit_btnClick();
    phone1->setFocus();
    QTest::keyClicks(phone1, QStringLiteral("222"));
    server.kill();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Boxes::reset();
        EXPECT_FALSE(runGuarded([&] { page.WorkerEdit_btnClick(); }));
        EXPECT_EQ(Boxes::count(QStringLiteral("Нет связи с сервером базы данных")), 1) << qPrintable(Boxes::all());
        EXPECT_TRUE(Boxes::shown(QStringLiteral("остаются на экране"))) << qPrintable(Boxes::all());
        EXPECT_EQ(page.WorkerEdit_btn->text(), QStringLiteral("Сохранить"));
        EXPECT_EQ(phone1->text(), QStringLiteral("222"));
        EXPECT_EQ(DM->WorkersList_Q->text(QStringLiteral("PHONE1")), QStringLiteral("222"));
    }
    // Other actions say the same and change nothing.
    Boxes::reset();
    EXPECT_FALSE(runGuarded([&] { DM->readValue(QStringLiteral("select count(*) from WORKERS")); }));
    EXPECT_TRUE(Boxes::shown(QStringLiteral("Нет связи с сервером базы данных|"))) << qPrintable(Boxes::all());

    // The server is back: the same button saves what was typed.
    ASSERT_TRUE(server.start()) << qPrintable(server.problem());
    Boxes::reset();
    EXPECT_TRUE(runGuarded([&] { page.WorkerEdit_btnClick(); })) << qPrintable(Boxes::all());
    EXPECT_EQ(page.WorkerEdit_btn->text(), QStringLiteral("Редактировать"));
    EXPECT_EQ(storedValue(QStringLiteral("select PHONE1 from WORKERS where ID = %1").arg(a)).toString(), QStringLiteral("222"));
    EXPECT_EQ(storedValue(QStringLiteral("select PHONE2 from WORKERS where ID = %1").arg(a)).toString(), QStringLiteral("111"));
    // And the register reads the server again.
    ASSERT_TRUE(runGuarded([&] { DM->WorkersList_Q->openFresh(); })) << qPrintable(Boxes::all());
    DM->WorkersList_Q->fetchAll();
    EXPECT_EQ(DM->WorkersList_Q->rowCount(), 2);
}

// A statement prepared before the server went away, used again once it is
// back: the data layer attaches again and prepares it again on its own.
TEST_F(LostConnection, StatementsAndTransactionsGoOnOnTheNewAttachment)
{
    const qint64 w = agency->worker(QStringLiteral("Петров Петр"));
    TDM &dm = db->dm();
    Transaction tr(dm.DB, QStringLiteral("KeptTr"), Isolation::Snapshot);
    Statement read(dm.DB, &tr, QStringLiteral("select FIO from WORKERS where ID = ?"));
    read.setParam(0, w);
    read.openCursor();
    ASSERT_TRUE(read.fetch());
    server.kill();
    try {
        // The client sends the opening with the first fetch.
        read.openCursor();
        read.fetch();
        ADD_FAILURE() << "the server is gone";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConnectionLost()) << qPrintable(e.message());
    }
    EXPECT_TRUE(dm.DB->isLost());
    // Still away: another try fails the same way.
    try {
        read.openCursor();
        read.fetch();
        ADD_FAILURE() << "the server is still away";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConnectionLost()) << qPrintable(e.message());
    }
    EXPECT_TRUE(dm.DB->isLost());

    ASSERT_TRUE(server.start()) << qPrintable(server.problem());
    read.openCursor();
    ASSERT_TRUE(read.fetch());
    EXPECT_EQ(read.value(0).toString(), QStringLiteral("Петров Петр"));
    EXPECT_FALSE(dm.DB->isLost());
    tr.commit();
}

}   // namespace
