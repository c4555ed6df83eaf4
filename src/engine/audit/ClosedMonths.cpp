/*
 * Records closed months as rows of clsmon, one date per month. Every date given to a query first
 * goes through firstDay(), so any day of a month finds the same row. Closing inserts the row and
 * opening deletes it, each in its own transaction, while ensureOpen() only reads and can run
 * inside a caller's.
 */
#include "engine/audit/ClosedMonths.h"

#include "engine/audit/ChangeLog.h"
#include "engine/core/Db.h"

namespace {
// 17.09.2026 becomes 01.09.2026.
QDate firstDay(const QDate& date) {
    return QDate(date.year(), date.month(), 1);
}
} // namespace

namespace ClosedMonths {

QString refusal(const QDate& month) {
    return QStringLiteral("Месяц %1 закрыт: изменения невозможны")
        .arg(month.toString(QStringLiteral("MM.yyyy")));
}

QVector<Closed> list(const QSqlDatabase& db) {
    QSqlQuery q = runQuery(db, QStringLiteral("select fd,usr,tm from clsmon order by fd"));
    QVector<Closed> months;
    while (nextRow(q))
        months.push_back({q.value(0).toDate(), q.value(1).toString(), q.value(2).toDateTime()});
    return months;
}

// With no matching row scalar() yields an invalid value, which means the month is open.
bool isClosed(const QSqlDatabase& db, const QDate& month) {
    return scalar(db, QStringLiteral("select 1 from clsmon where fd=:fd"), {{"fd", firstDay(month)}})
        .isValid();
}

void ensureOpen(const QSqlDatabase& db, const QDate& from, const QDate& to) {
    // With either end missing there is no range to check, so nothing is refused.
    if (!from.isValid() || !to.isValid())
        return;
    // Both ends are moved to first days, so 15.01 to 10.03 covers January to March whole; min()
    // picks the earliest closed month for the message.
    const QVariant closed =
        scalar(db, QStringLiteral("select min(fd) from clsmon where fd between :f and :t"),
               {{"f", firstDay(from)}, {"t", firstDay(to)}});
    // min() over no rows still returns a row holding null, so validity alone would not show that
    // nothing is closed.
    if (!closed.isNull() && closed.isValid())
        throw KovError(refusal(closed.toDate()));
}

bool close(QSqlDatabase db, const QDate& month, const QString& user) {
    if (!month.isValid())
        throw KovError(QStringLiteral("Не указан месяц"));
    TransactionScope tx(db);
    // A repeated closing keeps the user and time of the first.
    if (isClosed(db, month))
        return false;
    runQuery(db, QStringLiteral("insert into clsmon (fd,usr,tm) values (:fd,:usr,current_timestamp)"),
             {{"fd", firstDay(month)}, {"usr", user.left(30)}});
    tx.commit();
    return true;
}

bool open(QSqlDatabase db, const QDate& month, const QString& reason) {
    if (!month.isValid())
        throw KovError(QStringLiteral("Не указан месяц"));
    if (reason.trimmed().isEmpty())
        throw KovError(QStringLiteral("Укажите причину открытия месяца"));
    TransactionScope tx(db);
    // Set before the delete, so that the entry logged for it carries the reason.
    ChangeLog::setReason(db, reason.trimmed());
    QSqlQuery q = runQuery(db, QStringLiteral("delete from clsmon where fd=:fd"), {{"fd", firstDay(month)}});
    // No deleted row means the month was open already, and the caller gets false.
    const bool opened = q.numRowsAffected() > 0;
    tx.commit();
    return opened;
}

} // namespace ClosedMonths
