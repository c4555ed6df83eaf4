#include "engine/entry/ServiceComposition.h"

#include "engine/core/Db.h"
#include "engine/entry/EntryMonth.h"

#include <QList>

// One row per employee and position name among the month's rows that carry a position, by short name.
// The month's rows are first reduced to their employees and positions, so that the names are joined to
// and sorted for a few thousand rows rather than for every service row; grouping by the name first lets
// one sort serve both the grouping and the order.
const QString ServiceComposition::EmployeesSql =
    QStringLiteral("select e.kp, kpn.sname, kpn.tn, kd.nm\n"
                   "from (select ls.kp, ls.kd from lsusl ls\n"
                   "      where ls.fd=:fd and ls.kd is not null\n"
                   "      group by ls.kp, ls.kd) e\n"
                   "left join otzkpn kpn on kpn.kp=e.kp\n"
                   "left join sprkd kd on kd.kd=e.kd\n"
                   "where (kpn.owner=:owner or 0=:md)\n"
                   "group by kpn.sname, e.kp, kpn.tn, kd.nm\n"
                   "order by kpn.sname");

const QString ServiceComposition::ServicesSql =
    QStringLiteral("select ls.usl, usl.nm\n"
                   "from lsusl ls\n"
                   "left join sprusl usl on usl.usl=ls.usl\n"
                   "where usl.usl<100 and ls.fd=:fd and ls.kp=:kp\n"
                   "order by ls.usl");

const QString ServiceComposition::DictionarySql = QStringLiteral("select usl.usl, usl.nm\n"
                                                                 "from sprusl usl\n"
                                                                 "where usl.usl<100\n"
                                                                 "order by usl.usl");

ServiceComposition::ServiceComposition(QSqlDatabase db) : db_(std::move(db)) {}

QDate ServiceComposition::openingMonth() const {
    const QDate latest = scalar(db_, QStringLiteral("select max(LSUSL.fd) as maxfd from LSUSL")).toDate();
    return latest.isValid() ? QDate(latest.year(), 1, 1) : QDate();
}

QVariantMap ServiceComposition::servicesParams(const QDate& month, std::optional<int> kp) {
    // No employee: a null key, which matches no row.
    return {{QStringLiteral("fd"), EntryMonth::first(month)},
            {QStringLiteral("kp"), kp ? QVariant(*kp) : QVariant(QMetaType::fromType<int>())}};
}

bool ServiceComposition::has(int kp, const QDate& fd, int usl, bool orLater) const {
    const QString sql = orLater ? QStringLiteral("select * from LSUSL where KP=:KP and FD>=:FD and usl=:usl")
                                : QStringLiteral("select * from LSUSL where KP=:KP and FD=:FD and usl=:usl");
    QSqlQuery q = runQuery(db_, sql, {{"KP", kp}, {"FD", fd}, {"usl", usl}});
    return nextRow(q);
}

void ServiceComposition::insert(int kp, const QDate& fd, int usl) {
    runQuery(db_, QStringLiteral("insert into LSUSL (KP,FD,USL) values(:KP,:FD,:USL)"),
             {{"KP", kp}, {"FD", fd}, {"USL", usl}});
}

bool ServiceComposition::addOne(int kp, const QDate& month, int usl) {
    const QDate fd = EntryMonth::first(month);
    TransactionScope tx(db_);
    if (has(kp, fd, usl, false))
        return false;
    insert(kp, fd, usl);
    tx.commit();
    return true;
}

int ServiceComposition::addAll(int kp, const QDate& month) {
    const QDate fd = EntryMonth::first(month);
    TransactionScope tx(db_);
    QList<int> services;
    QSqlQuery all = runQuery(db_, QStringLiteral("select usl.usl from sprusl usl where usl.usl<100"));
    while (nextRow(all))
        services << all.value(0).toInt();
    int added = 0;
    // On or after: a service the employee has in a later month is not added to this one.
    for (int usl : services) {
        if (has(kp, fd, usl, true))
            continue;
        insert(kp, fd, usl);
        ++added;
    }
    tx.commit();
    return added;
}

int ServiceComposition::remove(int kp, const QDate& month, int usl) {
    TransactionScope tx(db_);
    QSqlQuery q = runQuery(db_, QStringLiteral("delete from lsusl where kp=:kp and fd=:fd and usl=:usl"),
                           {{"kp", kp}, {"fd", EntryMonth::first(month)}, {"usl", usl}});
    const int removed = q.numRowsAffected();
    tx.commit();
    return removed;
}

ServiceComposition::CopyResult ServiceComposition::copyFromPreviousMonth(int kp, const QDate& month) {
    const QDate fd = EntryMonth::first(month);
    const auto services = [this, kp](const QDate& m) {
        QList<int> codes;
        QSqlQuery q = runQuery(db_, ServicesSql, {{"fd", m}, {"kp", kp}});
        while (nextRow(q))
            codes << q.value(0).toInt();
        return codes;
    };
    TransactionScope tx(db_);
    if (kp <= 1 || !services(fd).isEmpty())
        return {CopyOutcome::ListNotEmpty};
    const QList<int> previous = services(EntryMonth::previous(fd));
    if (previous.isEmpty())
        return {CopyOutcome::NothingLastMonth};
    for (int usl : previous)
        insert(kp, fd, usl);
    tx.commit();
    return {CopyOutcome::Copied, int(previous.size())};
}
