/*
 * Hashes passwords with libsodium's Argon2 string API and checks a password against either such a
 * hash or a legacy plain text. Every libsodium call comes after ensureSodium, which initialises
 * the library once per process.
 */
#include "passwordhash.h"

#include <sodium.h>

#include <QByteArray>
#include <mutex>
#include <stdexcept>

namespace PasswordHash {

namespace {

void ensureSodium()
{
    static std::once_flag once;
    // If sodium_init fails, the exception leaves call_once without setting the flag, so the next
    // call tries again.
    std::call_once(once, [] {
        if (sodium_init() < 0) { throw std::runtime_error("libsodium cannot be initialised"); }
    });
}

}   // namespace

QString hash(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    // crypto_pwhash_str writes a NUL-terminated ASCII string into `out`, which fromLatin1 reads up
    // to the NUL.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0) {
        throw std::runtime_error("not enough memory to hash a password");
    }
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool verify(const QString &password, const QString &stored)
{
    if (isHash(stored)) {
        ensureSodium();
        const QByteArray h = stored.toLatin1();
        const QByteArray utf8 = password.toUtf8();
        return crypto_pwhash_str_verify(h.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
    }
    // A legacy plain password: exact comparison, in time independent of where they differ.
    const QByteArray a = password.toUtf8();
    const QByteArray b = stored.toUtf8();
    if (a.size() != b.size()) { return false; }
    // Two empty texts are equal; sodium_memcmp is not reached with a zero length.
    if (a.isEmpty()) { return true; }
    return sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

}   // namespace PasswordHash
