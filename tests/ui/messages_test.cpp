/*
 * Checks the message layer in its test mode. Here Msg writes each box as "title|text" into a log
 * instead of showing it, and takes Yes/No answers and chosen files from queues filled beforehand.
 * The MsgLog fixture clears that log and sets a fixed application title for each test, so plain
 * messages and errors can be matched exactly, and it clears the title afterwards. runGuarded,
 * event delivery and the post-error handlers installed on a Dataset are all checked through the
 * same log: a DbError or a standard exception shows its own text, while AbortAction ends the
 * action with no box.
 */
#include "application.h"
#include "dberror.h"
#include "messages.h"
#include "posterrors.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct MsgLog : ::testing::Test
{
    void SetUp() override
    {
        Msg::clearLog();
        Msg::setAppTitle(QStringLiteral("Brantel"));
    }
    // Clearing the title keeps the fixed one from carrying into other tests.
    void TearDown() override { Msg::setAppTitle(QString()); }
};

// An object whose event handler fails the way screen handlers can.
class Thrower : public QObject
{
public:
    // kind picks the exception to throw. handled counts the User events that arrived, so a skipped
    // delivery shows up as a lower count.
    enum Kind { Db, Abort, Std };
    Kind kind = Db;
    int handled = 0;
    bool event(QEvent *e) override
    {
        // Only QEvent::User is handled here; other events keep QObject's handling.
        if (e->type() != QEvent::User) { return QObject::event(e); }
        ++handled;
        switch (kind) {
        case Db:
            throw DbError(QStringLiteral("Нарушено ограничение FK_X"));
        case Abort:
            throw AbortAction();
        case Std:
            throw std::runtime_error("disk full");
        }
        return true;
    }
};

}   // namespace

TEST_F(MsgLog, QueuedAnswersAreTakenInOrderAndOkBoxesNeedNone)
{
    // Answers are used first in, first out: Yes goes to the first ask and No to the second.
    Msg::queueAnswer(Msg::Yes);
    Msg::queueAnswer(Msg::No);
    Msg::info("Сведения", "Готово");   // takes no answer
    EXPECT_TRUE(Msg::ask("Подтвердите удаление", "Удалить запись?"));
    EXPECT_FALSE(Msg::ask("Подтвердите удаление", "Удалить запись?"));
    EXPECT_FALSE(Msg::ask("Вопрос", "Без ответа в очереди")) << "test mode answers No when nothing is queued";
    EXPECT_EQ(Msg::log(), (QStringList{"Сведения|Готово", "Подтвердите удаление|Удалить запись?",
                                       "Подтвердите удаление|Удалить запись?", "Вопрос|Без ответа в очереди"}));
}

TEST_F(MsgLog, PlainMessagesAndStandardErrorsUseTheApplicationTitle)
{
    Msg::plain("Сохранено");
    Msg::standardError("Ошибка сервера");
    EXPECT_EQ(Msg::log(), (QStringList{"Brantel|Сохранено", "Brantel|Ошибка сервера"}));
}

TEST_F(MsgLog, FileDialogTakesTheQueuedFileOrCancels)
{
    Msg::queueFile("pictures/a.jpg");
    EXPECT_EQ(Msg::openPicture(nullptr), "pictures/a.jpg");
    // The queue is empty after one take, so the second dialog returns an empty path, read as a
    // cancel.
    EXPECT_EQ(Msg::openPicture(nullptr), "");
}

TEST_F(MsgLog, GuardShowsTheErrorsOwnTextAndReportsFailure)
{
    struct Case
    {
        std::function<void()> action;
        bool ok;
        QStringList log;
    };
    // For each action: what runGuarded returns and the log it leaves. AbortAction fails the action
    // but shows nothing.
    const Case cases[] = {
        {[] {}, true, {}},
        {[] { throw DbError("lock conflict on no wait transaction"); }, false, {"Brantel|lock conflict on no wait transaction"}},
        {[] { throw AbortAction(); }, false, {}},
        {[] { throw std::runtime_error("нет места"); }, false, {"Brantel|нет места"}},
    };
    for (const Case &c : cases) {
        // The log is cleared for each case, so it holds only the boxes of that action.
        Msg::clearLog();
        EXPECT_EQ(runGuarded(c.action), c.ok);
        EXPECT_EQ(Msg::log(), c.log);
    }
}

TEST_F(MsgLog, ExceptionLeavingAnEventHandlerIsShownAndTheLoopGoesOn)
{
    Thrower t;
    for (Thrower::Kind k : {Thrower::Db, Thrower::Abort, Thrower::Std}) {
        t.kind = k;
        // Each event is posted and delivered at once, so the next kind is set only after the
        // previous throw has been handled.
        QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&t, QEvent::User);
    }
    EXPECT_EQ(t.handled, 3) << "every event was delivered after the failures";
    // Three events give two entries, because the AbortAction one adds none.
    EXPECT_EQ(Msg::log(), (QStringList{"Brantel|Нарушено ограничение FK_X", "Brantel|disk full"}));
}

TEST_F(MsgLog, SaveErrorBoxesHaveTheirFixedTexts)
{
    // The card box adds a line about required fields marked in red; the table box mentions Esc
    // instead.
    PostErrorOnCard();
    PostErrorOnTable();
    EXPECT_EQ(Msg::log(), (QStringList{
                              "Ошибка сохранения|Не заполнены обязательные параметры записи!\nЗавершите внесение данных либо "
                              "отмените изменения.\nОбязательные поля помечены красным.",
                              "Ошибка сохранения|Не заполнены обязательные параметры записи!\nЗавершите внесение данных, либо "
                              "отмените изменения (Esc).",
                          }));
}

TEST_F(MsgLog, PostErrorHandlersChooseTheBoxAndReportTheServerText)
{
    TestDb db;
    const QString table = "Ошибка сохранения|Не заполнены обязательные параметры записи!\nЗавершите внесение данных, либо "
                          "отмените изменения (Esc).";
    const QString card = "Ошибка сохранения|Не заполнены обязательные параметры записи!\nЗавершите внесение данных либо "
                         "отмените изменения.\nОбязательные поля помечены красным.";
    const QString dup = "Ошибка сохранения|Обнаружен дубль специализаций! Проверьте записи либо отмените последние "
                        "изменения (ESC).";
    struct Case
    {
        PostErrorKind kind;
        bool postCancel;
        QString server;
        QStringList log;
    };
    // Each case gives the handler to install, PostCancel before the error, the server text and the
    // expected boxes. TableUnlessCancel shows nothing when PostCancel is set. Rates shows the
    // duplicate box only for a unique-key violation and the table box for anything else.
    const Case cases[] = {
        {PostErrorKind::Card, false, "validation error for column NAME", {card}},
        {PostErrorKind::Table, true, "validation error for column NAME", {table}},
        {PostErrorKind::TableUnlessCancel, false, "validation error", {table}},
        {PostErrorKind::TableUnlessCancel, true, "validation error", {}},
        {PostErrorKind::Rates, false, "violation of PRIMARY or UNIQUE KEY constraint", {dup}},
        {PostErrorKind::Rates, false, "validation error", {table}},
    };
    Dataset ds(db.dm().DB, db.dm().CatalogTr, "X_Q");
    for (const Case &c : cases) {
        Msg::clearLog();
        // PostCancel lives on the data module and is set before the case's handler is installed.
        db.dm().PostCancel = c.postCancel;
        installPostError(&ds, c.kind);
        // The spy is made for each case, so it counts only the signal from this error.
        QSignalSpy status(&db.dm(), &TDM::statusMessage);
        ds.onPostError(ds, DbError(c.server));
        EXPECT_EQ(Msg::log(), c.log) << c.server.toStdString();
        // Every kind sends the raw server text as exactly one status message, whether or not a box
        // is shown.
        ASSERT_EQ(status.size(), 1);
        EXPECT_EQ(status.at(0).at(0).toString(), c.server);
        // After TableUnlessCancel runs the flag is false, including the case where it was set.
        if (c.kind == PostErrorKind::TableUnlessCancel) { EXPECT_FALSE(db.dm().PostCancel) << "the flag is cleared"; }
    }
    db.dm().PostCancel = false;
}
