/*
 * Lists and stores an employee's monthly hours per service in mtusl, keyed by employee, first day
 * of the month and service. The window's month comes from the latest service hours, and the two
 * statements then fill the employee list and the hours of one employee. Posting writes a single
 * service row, while the payroll total under code 101 is only read here.
 */
#include "engine/entry/WorkedHours.h"

#include "engine/core/Db.h"
#include "engine/core/StoredNumber.h"
#include "engine/entry/EntryMonth.h"

#include <cmath>

// One row per employee with hours in the month and position name of his positioned composition rows
// (an empty position without any), by short name. Reduced to employees and positions before the names
// are joined, as the composition's list is.
const QString WorkedHours::EmployeesSql =
    EntryFilter::subtreeCte() +
    QStringLiteral("select e.kp, kpn.sname, kpn.tn, kd.nm\n"
                   "from (select mt.kp, ls.kd\n"
                   "      from (select kp from mtusl where fd=:fd group by kp) mt\n"
                   "      left join lsusl ls on ls.kp=mt.kp and ls.fd=:fd and ls.kd is not null\n"
                   "      group by mt.kp, ls.kd) e\n"
                   "left join otzkpn kpn on kpn.kp=e.kp\n"
                   "left join sprkd kd on kd.kd=e.kd\n"
                   "where ") +
    EntryFilter::inSubtree() +
    QStringLiteral("\n"
                   "group by kpn.sname, e.kp, kpn.tn, kd.nm\n"
                   "order by kpn.sname");

// The month and employee conditions stand in the join, not in the where clause, so a service
// without hours is still listed, with null hours. Service 100 gets a label of its own when its
// name is null or blank.
const QString WorkedHours::HoursSql =
    QStringLiteral("select usl.usl as usl1,\n"
                   "  iif(usl.usl=100 and coalesce(trim(usl.nm),'')='', 'Без услуги', usl.nm) as nm,\n"
                   "  mt.hoursd\n"
                   "from sprusl usl\n"
                   "left join mtusl mt on usl.usl=mt.usl and mt.fd=:fd and mt.kp=:kp\n"
                   "where usl.usl<101\n"
                   "order by usl.usl");

WorkedHours::WorkedHours(QSqlDatabase db) : db_(std::move(db)) {}

QDate WorkedHours::openingMonth() const {
    // Total rows are left out, so a month that holds nothing but totals is not opened.
    const QDate latest =
        scalar(db_, QStringLiteral("select max(fd) from mtusl where usl<:total"), {{"total", PayrollTotal}})
            .toDate();
    return latest.isValid() ? EntryMonth::first(latest) : FallbackMonth;
}

// Without an employee kp is a typed null that equals no row: the services are still listed, all
// without hours.
QVariantMap WorkedHours::hoursParams(const QDate& month, std::optional<int> kp) {
    return {{QStringLiteral("fd"), EntryMonth::first(month)},
            {QStringLiteral("kp"), kp ? QVariant(*kp) : QVariant(QMetaType::fromType<int>())}};
}

std::optional<double> WorkedHours::payrollTotal(int kp, const QDate& month) const {
    QSqlQuery q =
        runQuery(db_, QStringLiteral("select hoursd from MTUSL where KP=:KP and FD=:FD and usl=101"),
                 {{"KP", kp}, {"FD", EntryMonth::first(month)}});
    // No row at all is told apart from a stored total of 0.
    if (!nextRow(q))
        return std::nullopt;
    return q.value(0).toDouble(); // an empty total reads as 0
}

// Updates the row if the key exists and inserts it otherwise; both checks come before the
// transaction, so refused input never reaches the database.
WorkedHours::Posted WorkedHours::post(int kp, const QDate& month, int usl, double hours) {
    if (usl >= PayrollTotal)
        throw KovError(QStringLiteral("Часы услуги %1 вводятся не здесь").arg(usl));
    if (!isStorableNumber(hours) || hours < 0)
        throw KovError(QStringLiteral("Часы должны быть числом не меньше 0 и не больше %1")
                           .arg(MaxStoredMagnitude, 0, 'f', 0));
    const QDate fd = EntryMonth::first(month);
    TransactionScope tx(db_);
    QSqlQuery found =
        runQuery(db_, QStringLiteral("select * from MTUSL where KP=:KP and FD=:FD and usl=:usl"),
                 {{"KP", kp}, {"FD", fd}, {"usl", usl}});
    const bool exists = nextRow(found);
    // The select is finished before the same table is written.
    found.finish();
    // Adding 0.0 turns a negative zero, which passes the check for hours below 0, into plain 0.
    if (exists)
        runQuery(db_, QStringLiteral("update MTUSL set hoursd=:hoursd where KP=:KP and FD=:FD and USL=:USL"),
                 {{"hoursd", hours + 0.0}, {"KP", kp}, {"FD", fd}, {"USL", usl}});
    else
        runQuery(db_, QStringLiteral("insert into MTUSL (KP,FD,USL,hoursd) values(:KP,:FD,:USL,:hoursd)"),
                 {{"KP", kp}, {"FD", fd}, {"USL", usl}, {"hoursd", hours + 0.0}});
    tx.commit();
    return exists ? Posted::Updated : Posted::Inserted;
}
