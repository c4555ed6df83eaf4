#include "engine/core/LoginCheck.h"

#include "engine/core/Db.h"
#include "engine/core/PasswordHash.h"

namespace {
constexpr int MaxLoginLength = 30; // width of sprrfp.usr

void replaceWithHash(const QSqlDatabase& sys, const QString& login, const QString& password) {
    TransactionScope tx(sys);
    runQuery(sys, QStringLiteral("update sprrfp set pass=:pass where usr=:usr"),
             {{"pass", PasswordHash::hash(password)}, {"usr", login}});
    tx.commit();
}
} // namespace

std::optional<LoginOutcome> checkLogin(const QSqlDatabase& sys, const QString& login,
                                       const QString& password) {
    // No stored name is longer than the column; asking the database would only fail on truncation.
    if (login.size() > MaxLoginLength)
        return std::nullopt;

    QSqlQuery qryUsr =
        runQuery(sys, QStringLiteral("select pass,sts from sprrfp where usr=:usr"), {{"usr", login}});
    if (!nextRow(qryUsr))
        return std::nullopt;
    const QString stored = qryUsr.value(0).toString(); // null reads as empty
    LoginOutcome outcome;
    outcome.status = qryUsr.value(1).toInt();
    qryUsr.finish();

    if (PasswordHash::isHash(stored))
        return PasswordHash::verify(stored, password) ? std::optional(outcome) : std::nullopt;

    if (stored != password)
        return std::nullopt;
    try {
        replaceWithHash(sys, login, password);
        outcome.upgraded = true;
    } catch (const KovError&) {
        // The user proved the password; an account that may not rewrite sprrfp still signs in and the
        // row stays as it was ("kovctl user list" shows such rows).
    }
    return outcome;
}
