#include "engine/audit/InputFingerprint.h"

#include "engine/core/Db.h"

namespace InputFingerprint {

// The database computes it (procedure kov_inputs), so that only the fingerprint travels and the journal's
// own statement can compare it for every calculation.
QString compute(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2) {
    return scalar(db, QStringLiteral("select fp from kov_inputs(:fd1, :fd2)"), {{"fd1", fd1}, {"fd2", fd2}})
        .toString();
}

} // namespace InputFingerprint
