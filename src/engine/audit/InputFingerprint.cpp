#include "engine/audit/InputFingerprint.h"

#include "engine/core/Db.h"

#include <QSqlQuery>

namespace InputFingerprint {

// The database sums its figures (procedure kov_input_digest), so that only the fingerprint travels and the
// journal's own statement can compare it for every calculation.
Reading read(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2) {
    QSqlQuery q = runQuery(db, QStringLiteral("select fp, surplus from kov_input_digest(:fd1, :fd2)"),
                           {{"fd1", fd1}, {"fd2", fd2}});
    if (!nextRow(q))
        return {};
    return {q.value(0).toString(), q.value(1).toInt()};
}

QString compute(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2) {
    return read(db, fd1, fd2).fingerprint;
}

void compact(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2) {
    try {
        TransactionScope tx(db);
        runQuery(db, QStringLiteral("execute procedure kov_input_digest_compact(:fd1, :fd2)"),
                 {{"fd1", fd1}, {"fd2", fd2}});
        tx.commit();
    } catch (const DbError&) {
        // Only an update conflict with another compaction is expected here; the rows stay as they were,
        // which is as correct, only slower to read.
    }
}

} // namespace InputFingerprint
