#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

struct LoginOutcome {
    qint32 status = 0;     // sts of the user
    bool upgraded = false; // a clear-text password was replaced by its hash
};

// Looks the user up in sprrfp through the system connection and checks the password. An unknown user and
// a wrong password both give nullopt. A row still holding a clear password (older installations) is
// accepted on an exact match and rewritten with its hash at once. Throws DbError on database failures.
std::optional<LoginOutcome> checkLogin(const QSqlDatabase& sys, const QString& login,
                                       const QString& password);
