// The users' list of the catalogs tab: roles, passwords and the last director.
#include "catalogsfixture.h"

#include "application.h"
#include "passwordhash.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Fixture that signs in with the default role and login, opens the catalogs tab and switches it to
// the users grid before each test.
class UsersView : public CatalogsTab
{
protected:
    void SetUp() override
    {
        openTab();
        UiFlow::click(page()->Sprav_Users_btn);
        ASSERT_EQ(page()->currentView(), page()->Sprav_Users_View);
    }
    Dataset *users() { return db.dm().Sprav_Users_Q; }
    DataGrid *grid() const { return page()->Sprav_Users_View; }
    QString shown(const QString &field)
    {
        // Returns what the grid displays for the current row. For ISADMIN that is the role name,
        // not the stored number.
        return grid()->model()->displayString(users()->currentRow(), grid()->model()->columnOfField(field));
    }
    // Types a password into the password cell of the current row.
    void typePassword(const QString &password)
    {
        // The editor for the new-password column must mask input and start empty, so nothing
        // stored is shown back when a password is retyped.
        auto *e = UiFlow::openEditor<QLineEdit>(grid(), QString::fromLatin1(TdmCatalogs::NewPassField));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(e->text().isEmpty());
        e->setText(password);
        ASSERT_TRUE(grid()->commitOpenEditor());
    }
    QString storedPass(const QString &login)
    {
        // Reads the stored PASS straight from the table, past the grid, with the login put into
        // the SQL text.
        return db.scalar(QStringLiteral("select PASS from USERS where LOGIN = '%1'").arg(login)).toString();
    }
};

}   // namespace

// A new row starts at role 3, shown as Менеджер. The combo lists Директор, Руководитель, Менеджер,
// so picking index 1, Руководитель, must be stored as 2.
TEST_F(UsersView, NewUserStartsAsManagerAndTheHeadsEntryStoresTwo)
{
    appendByArrow(grid());
    EXPECT_EQ(users()->value(QStringLiteral("ISADMIN")).toInt(), 3);
    EXPECT_EQ(shown(QStringLiteral("ISADMIN")), QStringLiteral("Менеджер"));
    users()->setValue(QStringLiteral("LOGIN"), QStringLiteral("anna"));
    typePassword(QStringLiteral("Весна-2026"));

    auto *roles = UiFlow::openEditor<QComboBox>(grid(), QStringLiteral("ISADMIN"));
    ASSERT_NE(roles, nullptr);
    QStringList items;
    for (int i = 0; i < roles->count(); ++i) { items << roles->itemText(i); }
    EXPECT_EQ(items, (QStringList{QStringLiteral("Директор"), QStringLiteral("Руководитель"), QStringLiteral("Менеджер")}));
    EXPECT_EQ(roles->currentText(), QStringLiteral("Менеджер"));
    roles->setCurrentIndex(1);
    ASSERT_TRUE(grid()->commitOpenEditor());
    page()->Sprav_gridExit();
    ASSERT_EQ(users()->state(), Dataset::Browse) << Boxes::all().toStdString();
    EXPECT_EQ(shown(QStringLiteral("ISADMIN")), QStringLiteral("Руководитель"));
    // The tab is left before the table is read directly, where the new row and its hash must be
    // found.
    leaveTab();

    EXPECT_EQ(db.scalar(QStringLiteral("select ISADMIN from USERS where LOGIN = 'anna'")).toInt(), 2);
    const QString stored = storedPass(QStringLiteral("anna"));
    EXPECT_TRUE(PasswordHash::isHash(stored)) << stored.toStdString();
    // The check is case sensitive: the same text with a lower-case first letter must fail.
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("Весна-2026"), stored));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("весна-2026"), stored));
}

// After a save, no cell of any row may display the typed text, an argon2 hash or the literal x.
// Editing another field keeps PASS, while retyping replaces it.
TEST_F(UsersView, PasswordColumnShowsNeitherThePasswordNorItsHash)
{
    appendByArrow(grid());
    users()->setValue(QStringLiteral("LOGIN"), QStringLiteral("ivan"));
    typePassword(QStringLiteral("секрет1"));
    EXPECT_NE(shown(QStringLiteral("NEW_PASS")), QStringLiteral("секрет1"));
    page()->Sprav_gridExit();
    ASSERT_EQ(users()->state(), Dataset::Browse);
    // Saved but not yet committed: the row holds what was written.
    const QString hash = users()->text(QStringLiteral("PASS"));
    ASSERT_FALSE(hash.isEmpty());
    // No cell of any row shows a password or a hash.
    for (int r = 0; r < users()->rowCount(); ++r) {
        for (int c = 0; c < grid()->model()->columnCount(); ++c) {
            const QString text = grid()->model()->displayString(r, c);
            EXPECT_FALSE(text.contains(QLatin1String("$argon2")) || text == QLatin1String("x")
                         || text.contains(QStringLiteral("секрет")))
                << r << ' ' << c << ' ' << text.toStdString();
        }
    }
    // Retyping changes the hash; leaving the cell empty keeps it.
    users()->locate(QStringLiteral("LOGIN"), QStringLiteral("ivan"));
    users()->edit();
    users()->setValue(QStringLiteral("ISADMIN"), 2);
    page()->Sprav_gridExit();
    // Only the role changed, so the hash saved earlier is still in PASS.
    EXPECT_EQ(users()->text(QStringLiteral("PASS")), hash);
    users()->edit();
    typePassword(QStringLiteral("секрет2"));
    page()->Sprav_gridExit();
    leaveTab();
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("секрет2"), storedPass(QStringLiteral("ivan"))));
}

// A new login with no password is refused with a box and the row stays in Insert. Cancel drops it,
// so nothing is written.
TEST_F(UsersView, NewUserNeedsAPassword)
{
    appendByArrow(grid());
    users()->setValue(QStringLiteral("LOGIN"), QStringLiteral("nopass"));
    page()->Sprav_gridExit();
    EXPECT_TRUE(Boxes::shown(QStringLiteral("Пользователи|Введите пароль нового пользователя.")));
    EXPECT_EQ(users()->state(), Dataset::Insert);
    users()->cancel();
}

// With boss as the only director, both role 2 and role 3 are refused and the row stays in Edit.
// Once vera is a second director she may step down, after which boss is the last one again.
TEST_F(UsersView, TheLastDirectorCannotBeDemotedNorRemoved)
{
    ASSERT_TRUE(users()->locate(QStringLiteral("LOGIN"), QStringLiteral("boss")));
    for (int role : {2, 3}) {
        SCOPED_TRACE(role);
        // Cleared on each pass, so the check sees only the message for this role.
        Boxes::reset();
        users()->edit();
        users()->setValue(QStringLiteral("ISADMIN"), role);
        page()->Sprav_gridExit();
        EXPECT_TRUE(Boxes::shown(QStringLiteral("Пользователи|Нельзя лишить прав последнего директора")))
            << Boxes::all().toStdString();
        EXPECT_EQ(users()->state(), Dataset::Edit);
        users()->cancel();
    }
    // The list has no removal.
    EXPECT_TRUE(users()->deleteSql().isEmpty());
    // Calling deleteRow on the list must not succeed when run under runGuarded.
    EXPECT_FALSE(runGuarded([this] { users()->deleteRow(); }));
    leaveTab();
    EXPECT_EQ(db.scalar(QStringLiteral("select ISADMIN from USERS where LOGIN = 'boss'")).toInt(), 1);

    // With a second director, either may step down; the other then may not.
    db.insert(QStringLiteral("USERS"), {{QStringLiteral("LOGIN"), QStringLiteral("vera")},
                                        {QStringLiteral("PASS"), QStringLiteral("x")},
                                        {QStringLiteral("ISADMIN"), 1}});
    mf->MainPageControl->setCurrentWidget(page());
    // The list is opened again so the row inserted past the grid can be located.
    UiFlow::click(page()->Sprav_Users_btn);
    ASSERT_TRUE(users()->locate(QStringLiteral("LOGIN"), QStringLiteral("vera")));
    users()->edit();
    users()->setValue(QStringLiteral("ISADMIN"), 3);
    page()->Sprav_gridExit();
    EXPECT_EQ(users()->state(), Dataset::Browse);
    ASSERT_TRUE(users()->locate(QStringLiteral("LOGIN"), QStringLiteral("boss")));
    Boxes::reset();
    users()->edit();
    users()->setValue(QStringLiteral("ISADMIN"), 2);
    page()->Sprav_gridExit();
    // Vera is now role 3, which leaves boss the last director, so the same refusal comes back.
    EXPECT_TRUE(Boxes::shown(QStringLiteral("Нельзя лишить прав последнего директора")));
    users()->cancel();
}
