#pragma once

#include <QString>

// Passwords are stored as salted Argon2id hashes (libsodium's string form,
// "$argon2id$..."); anything else in USERS.PASS is a legacy plain password.
namespace PasswordHash {

QString hash(const QString &password);
bool isHash(const QString &stored);
// True when `password` matches `stored`, a hash or a legacy plain password (compared exactly).
bool verify(const QString &password, const QString &stored);

}   // namespace PasswordHash
