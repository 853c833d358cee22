#pragma once

#include <QString>

class Dataset;
class QObject;

// The rules of the users' list on the catalogs tab.
namespace UserRules {

// The role names, in the order of the drop-down; a role is its position plus one.
QString roleName(int role);

// Installs on the users' list, for as long as owner lives:
// - a password typed into NEW_PASS is stored as its Argon2id hash (PASS), and
//   the typed text is dropped; a new user needs a password;
// - a change that would leave the program without a director (the last
//   director given another role) is refused with a message.
void install(Dataset *users, QObject *owner);

// True when no user other than userId holds the director's role, as the
// catalog transaction sees the users (its own unsaved changes included).
bool isLastDirector(qint64 userId);

}   // namespace UserRules
