/*
 * Checks PasswordHash from the outside: hash gives a salted argon2id string that verify accepts,
 * verify refuses near-miss passwords, and a stored value that is not a hash is compared with the
 * typed text exactly, case and spaces included.
 */
#include "passwordhash.h"

#include <gtest/gtest.h>

TEST(PasswordHash, HashIsSaltedArgon2idAndVerifies)
{
    const QString pw = QStringLiteral("Пароль-123");
    const QString h1 = PasswordHash::hash(pw);
    const QString h2 = PasswordHash::hash(pw);
    EXPECT_TRUE(h1.startsWith(QLatin1String("$argon2id$")));
    EXPECT_TRUE(PasswordHash::isHash(h1));
    // Two hashes of one password differ, yet both verify below, so verify must read the salt from
    // the stored string itself.
    EXPECT_NE(h1, h2) << "every hash carries its own salt";
    EXPECT_FALSE(h1.contains(pw));
    EXPECT_LE(h1.size(), 255) << "fits USERS.PASS";
    EXPECT_TRUE(PasswordHash::verify(pw, h1));
    EXPECT_TRUE(PasswordHash::verify(pw, h2));
}

TEST(PasswordHash, HashRefusesWrongPasswords)
{
    const QString h = PasswordHash::hash(QStringLiteral("Secret7"));
    // The last entry is the hash itself: typing the stored string must not pass.
    const QString wrong[] = {
        QStringLiteral("secret7"), QStringLiteral("SECRET7"), QStringLiteral("Secret"), QStringLiteral("Secret7 "), QString(), h};
    for (const QString &w : wrong) { EXPECT_FALSE(PasswordHash::verify(w, h)) << qPrintable(w); }
}

TEST(PasswordHash, LegacyPlainTextComparedExactly)
{
    struct Case
    {
        const char *typed;
        const char *stored;
        bool ok;
    };
    const Case cases[] = {
        {"qwerty", "qwerty", true},
        {"Qwerty", "qwerty", false},
        {"qwerty ", "qwerty", false},
        {"qwert", "qwerty", false},
        {"", "", true},
        {"", "x", false},
        {"пароль", "пароль", true},
        {"Пароль", "пароль", false},
    };
    for (const Case &c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        // Each legacy text must fail isHash, or verify would not take the plain-text path.
        EXPECT_FALSE(PasswordHash::isHash(stored));
        EXPECT_EQ(PasswordHash::verify(QString::fromUtf8(c.typed), stored), c.ok) << c.typed << " vs " << c.stored;
    }
}
