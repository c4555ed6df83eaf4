#pragma once

#include <QString>

// Salted, deliberately slow password hashes (libsodium's crypto_pwhash_str) for the user table.
namespace PasswordHash {
QString hash(const QString& password);
bool isHash(const QString& stored);
bool verify(const QString& stored, const QString& password);
} // namespace PasswordHash
