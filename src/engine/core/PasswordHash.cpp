/*
 * Turns a password into one text that holds its own salt and cost settings, so verify needs
 * nothing but that text and the password. isHash goes by the prefix alone and does not check that
 * the rest is well formed.
 */
#include "engine/core/PasswordHash.h"

#include "engine/core/Db.h"

#include <sodium.h>

namespace {
void ensureSodium() {
    // sodium_init returns 1 when the library is already initialised, so repeated calls pass and
    // only a negative result counts as failure.
    if (sodium_init() < 0)
        throw KovError(QStringLiteral("Не удалось инициализировать библиотеку libsodium"));
}
} // namespace

namespace PasswordHash {
QString hash(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw KovError(QStringLiteral("Недостаточно памяти для вычисления хеша пароля"));
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored) {
    return stored.startsWith(QLatin1String("$argon2id$")) || stored.startsWith(QLatin1String("$argon2i$")) ||
           stored.startsWith(QLatin1String("$7$"));
}

bool verify(const QString& stored, const QString& password) {
    ensureSodium();
    const QByteArray h = stored.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}
} // namespace PasswordHash
