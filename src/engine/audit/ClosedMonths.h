#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// Closed months (clsmon). Nothing dated in a closed month can be written: triggers on the accruals,
// hours, compositions and expense lines refuse it inside every write transaction, whichever program or
// account writes. The imports also check first, so they refuse before reading anything. Only the
// administrator's account closes and opens months; each closing and opening is logged, an opening with
// its reason.
namespace ClosedMonths {

// "Месяц MM.YYYY закрыт: изменения невозможны"
QString refusal(const QDate& month);

struct Closed {
    QDate month;
    QString user;
    QDateTime time;
};
// The closed months, in order.
QVector<Closed> list(const QSqlDatabase& db);
bool isClosed(const QSqlDatabase& db, const QDate& month);

// Throws KovError(refusal) for the first closed month among the months of from..to.
void ensureOpen(const QSqlDatabase& db, const QDate& from, const QDate& to);
inline void ensureOpen(const QSqlDatabase& db, const QDate& month) {
    ensureOpen(db, month, month);
}

// Through the administrator's connection, each in its own transaction. close() of a closed month and
// open() of an open one change nothing and return false. open() needs a reason (KovError without one).
// `user`: who does it, as the list shows it.
bool close(QSqlDatabase db, const QDate& month, const QString& user);
bool open(QSqlDatabase db, const QDate& month, const QString& reason);

} // namespace ClosedMonths
