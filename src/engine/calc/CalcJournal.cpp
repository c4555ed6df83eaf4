#include "engine/calc/CalcJournal.h"

#include "engine/audit/CalcApproval.h"
#include "engine/audit/InputFingerprint.h"
#include "engine/calc/ResultTables.h"
#include "engine/core/Db.h"

#include <QSqlQuery>

#include <algorithm>
#include <limits>

namespace {
// Firebird's SQLCODE for a duplicate key.
const QString DuplicateKey = QStringLiteral("-803");

// How many other workstations may take a number while this run looks for a free one.
constexpr int MaxNumberAttempts = 50;

int largestNumber(const QSqlDatabase& db) {
    return scalar(db, QStringLiteral("select max(npp) from rsjrn")).toInt();
}

// The number after `npp`; the journal's key is an integer, so there is none after the largest.
int numberAfter(int npp) {
    if (npp == std::numeric_limits<int>::max())
        throw KovError(CalcJournal::NoNumberLeft);
    return npp + 1;
}
} // namespace

namespace CalcJournal {

// The totals are summed from a calculation's result rows by its run, which stores them in its journal row,
// so that listing the journal reads no result rows however many calculations it holds. The result tables
// are read by the calculation's key; only the rows of calculation services (1..99) count: code 0 holds
// hours of no service, 100 the hours and common costs before their distribution.
const QString TotalsAssignment = QStringLiteral(
    "hours=(select sum(u.h) from (select hours as h from rschu where npp=rs.npp and usl between 1 and 99 "
    "union all select hours from rskpur where npp=rs.npp and usl between 1 and 99) u), "
    "summa=(select sum(u.s) from (select summa as s from rszatrz where npp=rs.npp and usl between 1 and 99 "
    "union all select summa from rszatrr where npp=rs.npp and usl between 1 and 99) u)");

const QString ListSql =
    QStringLiteral("select rs.npp,rs.fd1,rs.fd2,rs.hours,rs.summa, "
                   "trim(case when rs.sts=1 then 'утвержден' else 'черновик' end) || "
                   "case when %1 then ': ' || '%2' else '' end as state, "
                   "rs.runusr, rs.runtm, rs.apusr, rs.aptm, rs.sts from rsjrn rs order by rs.npp")
        .arg(InputFingerprint::ChangedSql, InputFingerprint::ChangedMark);

QString periodText(const QDate& fd1, const QDate& fd2) {
    const QString format = QStringLiteral("dd.MM.yyyy");
    return QStringLiteral("%1–%2").arg(fd1.toString(format), fd2.toString(format));
}

QString title(const Entry& entry) {
    return QStringLiteral("№ %1 за %2").arg(entry.npp).arg(periodText(entry.fd1, entry.fd2));
}

bool contains(const QSqlDatabase& db, int npp) {
    return scalar(db, QStringLiteral("select 1 from rsjrn where npp=:npp"), {{"npp", npp}}).isValid();
}

QDate periodEnd(const QSqlDatabase& db, int npp) {
    return scalar(db, QStringLiteral("select fd2 from rsjrn where npp=:npp"), {{"npp", npp}}).toDate();
}

QList<Entry> entries(const QSqlDatabase& db) {
    QSqlQuery q = runQuery(db, QStringLiteral("select npp, fd1, fd2 from rsjrn order by npp"));
    QList<Entry> found;
    while (nextRow(q))
        found.append({q.value(0).toInt(), q.value(1).toDate(), q.value(2).toDate()});
    return found;
}

int nextNumber(const QSqlDatabase& db) {
    const int largest = largestNumber(db);
    return largest == std::numeric_limits<int>::max() ? 0 : largest + 1;
}

void remove(QSqlDatabase db, int npp) {
    TransactionScope tx(db);
    CalcApproval::ensureDraft(db, npp);
    runQuery(db, QStringLiteral("delete from rsjrn where npp=:npp"), {{"npp", npp}});
    clearResults(db, npp);
    tx.commit();
}

int writeRow(const QSqlDatabase& db, const CalcRequest& request) {
    if (!request.isNew) {
        runQuery(db,
                 QStringLiteral(
                     "update or insert into rsjrn (npp,fd1,fd2) values (:npp,:fd1,:fd2) matching (npp)"),
                 {{"npp", request.npp}, {"fd1", request.fd1}, {"fd2", request.fd2}});
        return request.npp;
    }

    // No number asked for (the journal's numbers ran out when the window offered one): the next one.
    int npp = request.npp > 0 ? request.npp : numberAfter(std::max(largestNumber(db), 0));
    if (contains(db, npp))
        npp = numberAfter(largestNumber(db));
    QSqlQuery insert = prepareQuery(db, QStringLiteral("insert into rsjrn (npp,fd1,fd2) values (?,?,?)"));
    for (int attempt = 1;; ++attempt) {
        insert.bindValue(0, npp);
        insert.bindValue(1, request.fd1);
        insert.bindValue(2, request.fd2);
        if (insert.exec())
            return npp;
        // A workstation whose journal row this transaction cannot see yet took the number: the key
        // refuses it, so try the next one.
        if (insert.lastError().nativeErrorCode() != DuplicateKey || attempt == MaxNumberAttempts)
            throw DbError(dbErrorText(insert.lastError()));
        npp = numberAfter(npp);
    }
}

void recordRun(const QSqlDatabase& db, int npp, const QString& fingerprint) {
    runQuery(
        db,
        QStringLiteral("update rsjrn rs set runusr=left(coalesce(rdb$get_context('USER_SESSION','KOV_USER'),"
                       "current_user),30), runtm=current_timestamp, inhash=:hash, ") +
            TotalsAssignment + QStringLiteral(" where npp=:npp"),
        {{"hash", fingerprint}, {"npp", npp}});
}

bool hasResults(const QSqlDatabase& db, int npp) {
    for (const ResultTables::Table& table : ResultTables::all())
        if (scalar(db,
                   QStringLiteral("select first 1 1 from %1 where npp=:npp").arg(QLatin1String(table.name)),
                   {{"npp", npp}})
                .isValid())
            return true;
    return false;
}

void clearResults(const QSqlDatabase& db, int npp) {
    for (const ResultTables::Table& table : ResultTables::all())
        runQuery(db, QStringLiteral("delete from %1 where npp=:npp").arg(QLatin1String(table.name)),
                 {{"npp", npp}});
}

} // namespace CalcJournal
