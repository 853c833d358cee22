/*
 * Keeps the rules of the users' list: it turns a role number into its name, counts the other
 * directors through the catalog transaction, and installs a check that runs before each post of
 * the users' list. That check demands a password for a new user, refuses to demote the last
 * director, and only then replaces the typed password with its hash. Because of that order, a
 * refused post leaves NEW_PASS as it was typed, so the user can correct the row and post it again.
 */
#include "userrules.h"

#include "messages.h"
#include "passwordhash.h"
#include "tdm.h"

#include <QStringList>

namespace UserRules {

namespace {
const QString Caption = QStringLiteral("Пользователи");
const QString NewPass = QString::fromLatin1(TdmCatalogs::NewPassField);
}   // namespace

QString roleName(int role)
{
    static const QStringList names{QStringLiteral("Директор"), QStringLiteral("Руководитель"), QStringLiteral("Менеджер")};
    // Example: role 2 gives names.at(1), "Руководитель"; role 0 or 4 falls outside 1..3 and gives
    // an empty string.
    return role >= 1 && role <= names.size() ? names.at(role - 1) : QString();
}

bool isLastDirector(qint64 userId)
{
    // Counts the directors other than userId; a count of zero means userId is the only director
    // left, or that there is none.
    Statement st(DM->DB, DM->CatalogTr, QStringLiteral("select count(*) from USERS where ISADMIN = 1 and ID <> ?"));
    st.setParam(0, userId);
    st.openCursor();
    // A query that fetches no row is counted as zero other directors.
    const qint64 others = st.fetch() ? st.value(0).toLongLong() : 0;
    st.closeCursor();
    return others == 0;
}

void install(Dataset *users, QObject *owner)
{
    users->addPostCheck(owner, [users] {
        const bool inserting = users->state() == Dataset::Insert;
        if (inserting && users->text(NewPass).isEmpty()) {
            Msg::warning(Caption, QStringLiteral("Введите пароль нового пользователя."));
            return false;
        }
        // oldValue holds the role as stored before this edit, so only a change away from director
        // is checked; a new row has no old role and skips the check.
        const bool wasDirector = !inserting && users->oldValue(QStringLiteral("ISADMIN")).toInt() == Roles::Director;
        if (wasDirector && users->value(QStringLiteral("ISADMIN")).toInt() != Roles::Director
            && isLastDirector(users->oldValue(QStringLiteral("ID")).toLongLong())) {
            Msg::warning(Caption, QStringLiteral("Нельзя лишить прав последнего директора: в программе должен остаться "
                                                 "хотя бы один пользователь с правами «Директор»."));
            return false;
        }
        // The typed password becomes its hash; the text itself is kept nowhere.
        if (const QString typed = users->text(NewPass); !typed.isEmpty()) {
            users->setValue(QStringLiteral("PASS"), PasswordHash::hash(typed));
            // Clearing NEW_PASS means a later post of the same row finds no typed text, so PASS
            // keeps this hash.
            users->setValue(NewPass, QVariant());
        }
        return true;
    });
}

}   // namespace UserRules
