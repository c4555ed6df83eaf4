/*
 * Passes the log's triggers what they cannot know themselves and reads the log back. The user and
 * workstation are stored as context variables of the session, so identify() is needed once per
 * connection; the bulk mark and the reason belong to the transaction and vanish with it, so they
 * must be set again in each one, before the rows are written. write() adds an entry through a
 * database procedure, and read() builds its query from the filter's filled fields.
 */
#include "engine/audit/ChangeLog.h"

#include "engine/core/Db.h"

namespace {
const int NameLength = 30;
const int WorkstationLength = 50;
const int ValueLength = 500;

// The namespace and name are put into the SQL text itself, so callers pass constants; only the
// value is bound.
void setContext(const QSqlDatabase& db, const char* ns, const char* name, const QString& value) {
    // A select's value is computed when its row is fetched: scalar() fetches it.
    scalar(db,
           QStringLiteral("select rdb$set_context('%1', '%2', :v) from rdb$database")
               .arg(QLatin1String(ns), QLatin1String(name)),
           {{"v", value}});
}
} // namespace

namespace ChangeLog {

QStringList kinds() {
    return {Kind::Mapping, Kind::Composition, Kind::Hours,       Kind::User,
            Kind::Import,  Kind::Approval,    Kind::ClosedMonth, Kind::Upgrade};
}

void identify(const QSqlDatabase& db, const QString& user, const QString& workstation) {
    setContext(db, "USER_SESSION", "KOV_USER", user.left(NameLength));
    setContext(db, "USER_SESSION", "KOV_WS", workstation.left(WorkstationLength));
}

void markBulk(const QSqlDatabase& db) {
    setContext(db, "USER_TRANSACTION", "KOV_BULK", QStringLiteral("1"));
}

void setReason(const QSqlDatabase& db, const QString& reason) {
    // Cuts the reason to 500 - 40 = 460 characters, shorter than a logged value may be.
    setContext(db, "USER_TRANSACTION", "KOV_REASON", reason.left(ValueLength - 40));
}

void write(const QSqlDatabase& db, const QString& kind, const QString& what, const QString& before,
           const QString& after) {
    // A null string is stored as SQL null, meaning no value on that side, while an empty but
    // non-null one is passed on as text.
    runQuery(db, QStringLiteral("execute procedure kov_log(:kind, :what, :bef, :aft)"),
             {{"kind", kind},
              {"what", what.left(200)},
              {"bef", before.isNull() ? QVariant() : QVariant(before.left(ValueLength))},
              {"aft", after.isNull() ? QVariant() : QVariant(after.left(ValueLength))}});
}

QVector<Entry> read(const QSqlDatabase& db, const Filter& filter) {
    // The always-true condition lets each filter below add itself with "and", whichever of them is
    // first.
    QString sql = QStringLiteral("select id,tm,usr,ws,kind,what,bef,aft from chglog where 1=1");
    if (filter.from.isValid())
        sql += QStringLiteral(" and tm >= :from");
    if (filter.to.isValid())
        sql += QStringLiteral(" and tm < :to");
    if (!filter.user.isEmpty())
        sql += QStringLiteral(" and upper(usr) = upper(:usr)");
    if (!filter.kind.isEmpty())
        sql += QStringLiteral(" and kind = :kind");
    if (!filter.what.isEmpty())
        sql += QStringLiteral(" and what starting with :what");
    sql += QStringLiteral(" order by id");
    QSqlQuery q = prepareQuery(db, sql);
    // These tests must mirror the ones that built the text: a placeholder exists only if its
    // condition was added.
    if (filter.from.isValid())
        q.bindValue(QStringLiteral(":from"), QDateTime(filter.from, QTime(0, 0)));
    // The last day is included by comparing with the next midnight: a filter up to 31.01.2026
    // binds 01.02.2026 00:00, so an entry at 23:59 on the 31st passes.
    if (filter.to.isValid())
        q.bindValue(QStringLiteral(":to"), QDateTime(filter.to.addDays(1), QTime(0, 0)));
    if (!filter.user.isEmpty())
        q.bindValue(QStringLiteral(":usr"), filter.user.trimmed());
    if (!filter.kind.isEmpty())
        q.bindValue(QStringLiteral(":kind"), filter.kind);
    if (!filter.what.isEmpty())
        q.bindValue(QStringLiteral(":what"), filter.what);
    execQuery(q);
    QVector<Entry> entries;
    // The values follow the column order of the select, which must match the field order of Entry.
    while (nextRow(q))
        entries.push_back({q.value(0).toLongLong(), q.value(1).toDateTime(), q.value(2).toString(),
                           q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                           q.value(6).toString(), q.value(7).toString()});
    return entries;
}

} // namespace ChangeLog
