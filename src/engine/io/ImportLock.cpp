#include "engine/io/ImportLock.h"

#include "engine/core/Db.h"
#include "engine/io/Progress.h"
#include "engine/platform/ShutdownSignals.h"

namespace {
// How often an import that had to wait starts again before giving up.
constexpr int Attempts = 20;

// False when another import holds the lock row (or committed it while this one waited).
bool take(const QSqlDatabase& db, ImportLock::Kind kind) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "update or insert into implock (kind, tm) values (:kind, current_timestamp) matching (kind)"));
    q.bindValue(QStringLiteral(":kind"), static_cast<int>(kind));
    if (q.exec())
        return true;
    // A wait cancelled because the program is ending is no conflict to wait out again.
    if (shutdownSignal() != 0)
        throw Cancelled();
    const QSqlError error = q.lastError();
    static const QStringList conflicts = {
        QStringLiteral("-913"), // deadlock, update conflict with a concurrent update
        QStringLiteral("-901"), // lock conflict
        QStringLiteral("-803"), // the lock row inserted by a concurrent import
    };
    if (conflicts.contains(error.nativeErrorCode()))
        return false;
    throw DbError(dbErrorText(error));
}
} // namespace

namespace ImportLock {
void run(const QSqlDatabase& db, Kind kind, const QString& busyText, const std::function<void()>& work) {
    const int attempts = TransactionScope::isOpen(db) ? 1 : Attempts;
    for (int attempt = 1;; ++attempt) {
        TransactionScope transaction(db);
        if (!take(db, kind)) {
            transaction.rollback();
            if (attempt == attempts)
                throw KovError(busyText);
            continue;
        }
        work();
        transaction.commit();
        return;
    }
}
} // namespace ImportLock
