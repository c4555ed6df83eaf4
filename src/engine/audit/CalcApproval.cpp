/*
 * Keeps a calculation's approval in its journal row: the flag, the user and the time. approve()
 * and withdraw() read the state through of() inside their own transaction, then change all three
 * columns together, so a withdrawn approval leaves no user or time behind. ensureDraft() opens no
 * transaction and relies on its caller's.
 */
#include "engine/audit/CalcApproval.h"

#include "engine/audit/ChangeLog.h"
#include "engine/core/Db.h"

namespace {
KovError notInJournal(int npp) {
    return KovError(QStringLiteral("Расчета № %1 нет в журнале").arg(npp));
}
} // namespace

namespace CalcApproval {

State of(const QSqlDatabase& db, int npp) {
    QSqlQuery q = runQuery(db, QStringLiteral("select sts,apusr,aptm,fd1,fd2 from rsjrn where npp=:npp"),
                           {{"npp", npp}});
    State state;
    // A missing calculation comes back as the default State, neither existing nor approved;
    // approve() and withdraw() test exists first to tell it from a draft.
    if (!nextRow(q))
        return state;
    state.exists = true;
    state.approved = q.value(0).toInt() == 1;
    state.approvedBy = q.value(1).toString();
    state.approvedAt = q.value(2).toDateTime();
    state.fd1 = q.value(3).toDate();
    state.fd2 = q.value(4).toDate();
    return state;
}

QString refusal(int npp, const State& state) {
    // Each part brings its own leading space, so a missing date or user leaves no gap in the
    // sentence.
    QString who;
    if (state.approvedAt.isValid())
        who += QLatin1Char(' ') + state.approvedAt.toString(QStringLiteral("dd.MM.yyyy"));
    if (!state.approvedBy.isEmpty())
        who += QStringLiteral(" пользователем ") + state.approvedBy;
    return QStringLiteral("Расчет № %1 утвержден%2: снимите утверждение, чтобы изменить его")
        .arg(npp)
        .arg(who);
}

void ensureDraft(const QSqlDatabase& db, int npp) {
    const State state = of(db, npp);
    if (state.approved)
        throw KovError(refusal(npp, state));
}

bool approve(QSqlDatabase db, int npp, const QString& user) {
    TransactionScope tx(db);
    const State state = of(db, npp);
    if (!state.exists)
        throw notInJournal(npp);
    // Leaves without writing, so the first approval's user and time stay.
    if (state.approved)
        return false;
    runQuery(db, QStringLiteral("update rsjrn set sts=1, apusr=:usr, aptm=current_timestamp where npp=:npp"),
             {{"usr", user.left(30)}, {"npp", npp}});
    tx.commit();
    return true;
}

bool withdraw(QSqlDatabase db, int npp, const QString& reason) {
    if (reason.trimmed().isEmpty())
        throw KovError(QStringLiteral("Укажите причину снятия утверждения"));
    TransactionScope tx(db);
    const State state = of(db, npp);
    if (!state.exists)
        throw notInJournal(npp);
    if (!state.approved)
        return false;
    // Must come before the update, whose trigger copies the reason into the log entry.
    ChangeLog::setReason(db, reason.trimmed());
    runQuery(db, QStringLiteral("update rsjrn set sts=0, apusr=null, aptm=null where npp=:npp"),
             {{"npp", npp}});
    tx.commit();
    return true;
}

} // namespace CalcApproval
