/*
 * Loads and saves the calculation service chosen for each payroll and cost service. load() gathers
 * the services, both mappings and the latest months' sums into a Snapshot, whose checks then work
 * in memory without the database. save() fills only the service list of a Snapshot of its own,
 * inside the writing transaction, and puts each change through the same isChoosable(), so one rule
 * decides what may be chosen. Any refusal is thrown before the commit, so it takes the changes
 * already executed with it.
 */
#include "engine/admin/ServiceMappings.h"

#include "engine/core/Db.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace ServiceMappings {
namespace {
// Keeps null apart from zero: toInt() alone would turn a null column into 0, which would read as a
// mapping to service 0.
std::optional<int> optionalInt(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toInt();
}

// An empty target becomes a null of integer type, so binding it clears the column.
QVariant toVariant(const std::optional<int>& value) {
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Int));
}

// The latest month of the hours. max(fd) would read every row of the table (Firebird walks an ascending
// index only upwards); instead, a binary search over the dates asks the index for the first month at or
// after a date, some twenty steps of one index look-up each, whatever the size of the table.
QDate latestHoursMonth(const QSqlDatabase& db) {
    const QDate first = scalar(db, QStringLiteral("select first 1 fd from mtusl order by fd")).toDate();
    if (!first.isValid())
        return {};
    QSqlQuery next =
        prepareQuery(db, QStringLiteral("select first 1 fd from mtusl where fd>=:fd order by fd"));
    qint64 lo = first.toJulianDay();                   // a month that holds hours
    qint64 hi = QDate(9999, 12, 31).toJulianDay() + 1; // no month at or after it
    // Each pass keeps both bounds true: lo is a date present in the table, and nothing lies at or
    // after hi. When they are one day apart, no later date is left and lo is the answer.
    while (hi - lo > 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        next.bindValue(QStringLiteral(":fd"), QDate::fromJulianDay(mid));
        execQuery(next);
        // The date found is at or after mid, so lo may jump well past it. With months 01.01 and
        // 01.02, a mid of 10.01 moves lo straight to 01.02; a mid of 02.02 finds nothing and
        // lowers hi to it.
        if (nextRow(next))
            lo = next.value(0).toDate().toJulianDay();
        else
            hi = mid;
        // Ends the current result before the same prepared query is bound and executed again.
        next.finish();
    }
    return QDate::fromJulianDay(lo);
}

QHash<int, double> sumsOf(const QSqlDatabase& db, const QString& sql, const QDate& month) {
    QHash<int, double> sums;
    // An invalid month means the table holds no rows; the empty hash then makes every service's
    // loaded figure 0.
    if (!month.isValid())
        return sums;
    QSqlQuery q = runQuery(db, sql, {{"fd", month}});
    while (nextRow(q))
        sums.insert(q.value(0).toInt(), q.value(1).toDouble());
    return sums;
}

QVector<Row> rowsOf(const QSqlDatabase& db, const QString& sql, const QHash<int, double>& loaded) {
    QVector<Row> rows;
    QSqlQuery q = runQuery(db, sql);
    while (nextRow(q)) {
        const int code = q.value(0).toInt();
        // value() gives 0 for a code that has no sum in the month, so such a service still gets
        // its row.
        rows.push_back({code, q.value(1).toString().trimmed(), optionalInt(q.value(2)), loaded.value(code)});
    }
    return rows;
}
} // namespace

bool isPayrollTotal(int code) {
    return code == 101 || code == 102;
}

bool Snapshot::isCalcService(int usl) const {
    // The list is read in order of number.
    const auto found = std::lower_bound(calcServices.begin(), calcServices.end(), usl,
                                        [](const CalcService& s, int u) { return s.usl < u; });
    // lower_bound gives the first service not below usl, which may be a different one: among 1, 5
    // and 9, looking for 6 stops at 9, hence the comparison. The list must stay ascending by usl,
    // as the queries in load() and save() order it.
    return found != calcServices.end() && found->usl == usl;
}

bool Snapshot::isMapped(const std::optional<int>& target) const {
    // NoService is accepted before the look-up, so 100 counts as mapped even if spruslz has no
    // such row.
    return target && (*target == NoService || isCalcService(*target));
}

bool Snapshot::isChoosable(Kind kind, const std::optional<int>& target) const {
    // The one difference from isMapped(): a cost service may be saved with no target, though it
    // then counts as unmapped.
    if (!target)
        return kind == Kind::Cost;
    return isMapped(target);
}

Snapshot load(const QSqlDatabase& db) {
    Snapshot s;
    TransactionScope tx(db);
    QSqlQuery services = runQuery(db, QStringLiteral("select usl,nmkl from spruslz order by usl"));
    while (nextRow(services))
        s.calcServices.push_back({services.value(0).toInt(), services.value(1).toString().trimmed()});

    // Both months must be known before the sums below, which are bound to them. They are found
    // separately, so payroll and cost figures may belong to different months.
    s.payrollMonth = latestHoursMonth(db);
    // The expense lines are few (tens of thousands a year) and have no index on the month.
    s.costMonth = scalar(db, QStringLiteral("select max(fd) from zatr1c")).toDate();
    const QHash<int, double> hours = sumsOf(
        db, QStringLiteral("select usl,sum(hoursd) from mtusl where fd=:fd group by usl"), s.payrollMonth);
    const QHash<int, double> amounts = sumsOf(
        db, QStringLiteral("select usl,sum(summa) from zatr1c where fd=:fd group by usl"), s.costMonth);

    s.payroll = rowsOf(db, QStringLiteral("select usl,nm,kodz from sprusl order by usl"), hours);
    s.cost = rowsOf(db, QStringLiteral("select kodusl,nm1,kodzp from spruslc order by kodusl"), amounts);
    tx.commit();
    return s;
}

void save(const QSqlDatabase& db, const QVector<Change>& changes) {
    // Nothing to write, so no transaction is opened.
    if (changes.isEmpty())
        return;
    TransactionScope tx(db);
    // The services as this transaction sees them, so a service deleted meanwhile cannot be chosen.
    Snapshot known;
    QSqlQuery services = runQuery(db, QStringLiteral("select usl from spruslz order by usl"));
    while (nextRow(services))
        known.calcServices.push_back({services.value(0).toInt(), {}});

    // Prepared once and executed again for each change, with new values bound every time.
    QSqlQuery payroll = prepareQuery(db, QStringLiteral("update sprusl set kodz=:kodz where usl=:usl"));
    QSqlQuery cost = prepareQuery(db, QStringLiteral("update spruslc set kodzp=:kodzp where kodusl=:kodusl"));
    for (const Change& change : changes) {
        const bool isPayroll = change.kind == Kind::Payroll;
        const QString what = isPayroll ? QStringLiteral("услуги зарплаты %1").arg(change.code)
                                       : QStringLiteral("услуги затрат %1").arg(change.code);
        // The two messages separate a missing target from one that names no known service. Only a
        // payroll change can fail with an empty target, so the second message always has a number
        // to show.
        if (!known.isChoosable(change.kind, change.target)) {
            if (!change.target)
                throw KovError(QStringLiteral("Для %1 не выбрана услуга расчета").arg(what));
            throw KovError(QStringLiteral("Услуги расчета %1 нет в справочнике услуг (для %2)")
                               .arg(*change.target)
                               .arg(what));
        }
        // Dereferencing is valid here because a payroll change with no target was refused above. A
        // total such as 101 may be given 100, but 101 with service 5 is refused.
        if (isPayroll && isPayrollTotal(change.code) && *change.target != NoService)
            throw KovError(
                QStringLiteral("Услуга зарплаты %1 — итог зарплаты: ее часы уже учтены по услугам, "
                               "сопоставить ее услуге расчета нельзя")
                    .arg(change.code));
        QSqlQuery& q = isPayroll ? payroll : cost;
        // The two statements name their placeholders differently, so the names must be picked by
        // the same kind as the query.
        q.bindValue(isPayroll ? QStringLiteral(":kodz") : QStringLiteral(":kodzp"), toVariant(change.target));
        q.bindValue(isPayroll ? QStringLiteral(":usl") : QStringLiteral(":kodusl"), change.code);
        execQuery(q);
        // No affected row means the code is gone from its table. The throw skips the commit, so
        // the changes before this one are dropped too.
        if (q.numRowsAffected() != 1) {
            const QString name = isPayroll ? QStringLiteral("Услуга зарплаты %1 не найдена")
                                           : QStringLiteral("Услуга затрат %1 не найдена");
            throw KovError(name.arg(change.code));
        }
    }
    tx.commit();
}

} // namespace ServiceMappings
