// The sign-in window: fields, Enter keys, failures and success.
#include "dbtest.h"
#include "loginform.h"
#include "messages.h"
#include "passwordhash.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every test starts with user Ivan, ID 12 and ISADMIN 2, whose PASS holds the hash of "secret";
// the tests below sign in or fail against this row.
class LoginFormTest : public DbTest
{
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral("insert into USERS (ID, LOGIN, PASS, ISADMIN) values (12, 'Ivan', %1, 2)")
                    .arg(TDM::quoted(PasswordHash::hash(QStringLiteral("secret")))));
    }
};

TEST_F(LoginFormTest, LayoutAndCaption)
{
    TLogin_Frm frm(&db.dm());
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Авторизация в системе \"Kvelar\""));
    EXPECT_EQ(frm.FirmName_lbl->text(), QStringLiteral("ООО \"Квелар-Стафф\""));
    EXPECT_TRUE(frm.FirmName_lbl->font().bold());
    EXPECT_EQ(frm.FirmName_lbl->font().pixelSize(), 19);
    EXPECT_EQ(frm.Login_edt->placeholderText(), QStringLiteral("Имя пользователя"));
    EXPECT_EQ(frm.Pass_edt->placeholderText(), QStringLiteral("Пароль"));
    EXPECT_EQ(frm.Pass_edt->echoMode(), QLineEdit::Password);
    EXPECT_EQ(frm.WorkerEdit_btn->text(), QStringLiteral("Войти"));
    EXPECT_EQ(frm.Error_lbl->text(), QStringLiteral("Введенные данные не верны. Попробуйте еще раз"));
    EXPECT_TRUE(frm.Error_lbl->wordWrap());
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(frm.minimumSize(), frm.maximumSize());
    frm.show();
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Авторизация в системе \"Brantel\""));
    // The error label stays hidden until a failed attempt, and an empty login field takes the
    // first focus.
    EXPECT_FALSE(frm.Error_lbl->isVisible());
    EXPECT_EQ(frm.focusWidget(), frm.Login_edt);
}

// The login field takes no more than USERS.LOGIN holds: a pasted long text is
// cut to it instead of reaching the server, which refused it with its own box.
TEST_F(LoginFormTest, LoginTakesAtMostTheColumnLength)
{
    TLogin_Frm frm(&db.dm());
    frm.show();
    frm.Login_edt->setFocus();
    frm.Login_edt->insert(QString(10000, QLatin1Char('i')));
    // Of the 10000 characters only 63 are kept, the field's limit.
    EXPECT_EQ(frm.Login_edt->text().size(), 63);
    QTest::keyClicks(frm.Pass_edt, QStringLiteral("secret"));
    QTest::keyClick(frm.Pass_edt, Qt::Key_Return);
    // A 63-character login that matches nobody is an ordinary failure: no message is logged, only
    // the inline error shows.
    EXPECT_TRUE(Msg::log().isEmpty()) << qPrintable(Msg::log().join(QLatin1Char('\n')));
    EXPECT_TRUE(frm.Error_lbl->isVisible()) << "no such user";
    EXPECT_EQ(frm.focusWidget(), frm.Pass_edt);
}

// When the login field is already filled before show, focus starts in the password field instead.
TEST_F(LoginFormTest, LastLoginPutsTheFocusIntoThePassword)
{
    TLogin_Frm frm(&db.dm());
    frm.Login_edt->setText(QStringLiteral("Ivan"));
    frm.show();
    EXPECT_EQ(frm.focusWidget(), frm.Pass_edt);
}

TEST_F(LoginFormTest, WrongThenRightPassword)
{
    TLogin_Frm frm(&db.dm());
    frm.show();
    QTest::keyClicks(frm.Login_edt, QStringLiteral("IVAN"));
    // Enter in the login field only moves to the password, so no attempt is made and the error
    // stays hidden.
    QTest::keyClick(frm.Login_edt, Qt::Key_Return);
    EXPECT_EQ(frm.focusWidget(), frm.Pass_edt);
    EXPECT_FALSE(frm.Error_lbl->isVisible());

    QTest::keyClicks(frm.Pass_edt, QStringLiteral("Secret"));
    // The password is compared with its case, so "Secret" fails: the window stays, the password is
    // cleared, the login is kept and CurrentUser.ID stays 0.
    QTest::keyClick(frm.Pass_edt, Qt::Key_Return);
    EXPECT_TRUE(frm.isVisible());
    EXPECT_TRUE(frm.Error_lbl->isVisible());
    EXPECT_TRUE(frm.Pass_edt->text().isEmpty());
    EXPECT_EQ(frm.Login_edt->text(), QStringLiteral("IVAN"));
    EXPECT_EQ(frm.focusWidget(), frm.Pass_edt);
    EXPECT_EQ(db.dm().CurrentUser.ID, 0);

    QTest::keyClicks(frm.Pass_edt, QStringLiteral("secret"));
    QTest::mouseClick(frm.WorkerEdit_btn, Qt::LeftButton);
    // The login matched "IVAN" without case; CurrentUser then takes the ID, the name as stored and
    // the role from the row.
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(db.dm().CurrentUser.ID, 12);
    EXPECT_EQ(db.dm().CurrentUser.UserName, QStringLiteral("Ivan"));
    EXPECT_EQ(db.dm().CurrentUser.Role, 2);
    EXPECT_TRUE(Msg::log().isEmpty());
}

TEST_F(LoginFormTest, EnterInTheEmptyLoginDoesNotSignIn)
{
    TLogin_Frm frm(&db.dm());
    frm.show();
    // Enter in an empty login behaves as in a filled one: focus moves on and nothing is tried.
    QTest::keyClick(frm.Login_edt, Qt::Key_Return);
    EXPECT_EQ(frm.focusWidget(), frm.Pass_edt);
    EXPECT_TRUE(frm.isVisible());
    EXPECT_FALSE(frm.Error_lbl->isVisible());
}

// Tab brings the user to "Войти": Enter there signs in as a click does.
TEST_F(LoginFormTest, EnterOnTheButtonSignsIn)
{
    TLogin_Frm frm(&db.dm());
    frm.show();
    QTest::keyClicks(frm.Login_edt, QStringLiteral("ivan"));
    QTest::keyClick(frm.Login_edt, Qt::Key_Tab);
    QTest::keyClicks(frm.Pass_edt, QStringLiteral("secret"));
    QTest::keyClick(frm.Pass_edt, Qt::Key_Tab);
    // ASSERT rather than EXPECT: the Enter below must land on the button for the rest of the test
    // to mean anything.
    ASSERT_EQ(frm.focusWidget(), frm.WorkerEdit_btn);
    QTest::keyClick(frm.WorkerEdit_btn, Qt::Key_Return);
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(db.dm().CurrentUser.ID, 12);
}

TEST_F(LoginFormTest, DatabaseErrorIsShownAndTheWindowStays)
{
    TLogin_Frm frm(&db.dm());
    frm.show();
    // A login the connection's code page cannot carry.
    frm.Login_edt->setText(QStringLiteral("用户"));
    frm.Pass_edt->setText(QStringLiteral("secret"));
    // The slot is called directly; the database refuses the text, the one logged message must
    // quote the login, and the typed login stays in the field.
    frm.WorkerEdit_btnClick();
    EXPECT_TRUE(frm.isVisible());
    EXPECT_NE(frm.result(), QDialog::Accepted);
    ASSERT_EQ(Msg::log().size(), 1);
    EXPECT_TRUE(Msg::log().first().contains(QStringLiteral("用"))) << qPrintable(Msg::log().first());
    EXPECT_EQ(frm.Login_edt->text(), QStringLiteral("用户"));
}

TEST_F(LoginFormTest, RowThatDoesNotFitIsExplained)
{
    // ID 40000 is more than CurrentUser can hold, as the sign-in tests show, so this row is
    // refused with a message.
    db.exec(QStringLiteral("insert into USERS (ID, LOGIN, PASS, ISADMIN) values (40000, 'big', 'b', 1)"));
    TLogin_Frm frm(&db.dm());
    frm.show();
    frm.Login_edt->setText(QStringLiteral("big"));
    frm.Pass_edt->setText(QStringLiteral("b"));
    frm.WorkerEdit_btnClick();
    EXPECT_TRUE(frm.isVisible());
    ASSERT_EQ(Msg::log().size(), 1);
    EXPECT_TRUE(Msg::log().first().contains(QStringLiteral("40000")));
    // The message names the ID, and the check on "|b" keeps the stored password "b" out of it.
    EXPECT_FALSE(Msg::log().first().contains(QStringLiteral("|b")));
    EXPECT_EQ(db.dm().CurrentUser.ID, 0);
}

}   // namespace
