#include "engine/entry/ServiceComposition.h"

#include "engine/core/Db.h"
#include "engine/entry/EntryMonth.h"

#include <QList>

// One row per employee and position name among the month's rows that carry a position, by short name.
// The month's rows are first reduced to their employees and positions, so that the names are joined to
// and sorted for a few thousand rows rather than for every service row; grouping by the name first lets
// one sort serve both the grouping and the order.
const QString ServiceComposition::EmployeesSql =
    EntryFilter::subtreeCte() +
    QStringLiteral("select e.kp, kpn.sname, kpn.tn, kd.nm\n"
                   "from (select ls.kp, ls.kd from lsusl ls\n"
                   "      where ls.fd=:fd and ls.kd is not null\n"
                   "      group by ls.kp, ls.kd) e\n"
                   "left join otzkpn kpn on kpn.kp=e.kp\n"
                   "left join sprkd kd on kd.kd=e.kd\n"
                   "where ") +
    EntryFilter::inSubtree() +
    QStringLiteral("\n"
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
    return EntryMonth::first(
        scalar(db_, QStringLiteral("select max(LSUSL.fd) as maxfd from LSUSL")).toDate());
}

QVariantMap ServiceComposition::servicesParams(const QDate& month, std::optional<int> kp) {
    // No employee: a null key, which matches no row.
    return {{QStringLiteral("fd"), EntryMonth::first(month)},
            {QStringLiteral("kp"), kp ? QVariant(*kp) : QVariant(QMetaType::fromType<int>())}};
}

bool ServiceComposition::has(int kp, const QDate& fd, int usl) const {
    QSqlQuery q = runQuery(db_, QStringLiteral("select * from LSUSL where KP=:KP and FD=:FD and usl=:usl"),
                           {{"KP", kp}, {"FD", fd}, {"usl", usl}});
    return nextRow(q);
}

void ServiceComposition::insert(int kp, const QDate& fd, int usl, const QVariant& k, const QVariant& kd) {
    runQuery(db_, QStringLiteral("insert into LSUSL (KP,FD,USL,K,KD) values(:KP,:FD,:USL,:K,:KD)"),
             {{"KP", kp}, {"FD", fd}, {"USL", usl}, {"K", k}, {"KD", kd}});
}

QVariant ServiceComposition::positionIn(int kp, const QDate& fd) const {
    return scalar(db_,
                  QStringLiteral("select first 1 kd from lsusl where kp=:kp and fd=:fd and kd is not null "
                                 "order by usl"),
                  {{"kp", kp}, {"fd", fd}});
}

bool ServiceComposition::addOne(int kp, const QDate& month, int usl) {
    const QDate fd = EntryMonth::first(month);
    TransactionScope tx(db_);
    if (has(kp, fd, usl))
        return false;
    insert(kp, fd, usl, QVariant(), positionIn(kp, fd));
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
    // What the month shown lacks, whatever later months hold.
    const QVariant position = positionIn(kp, fd);
    for (int usl : services) {
        if (has(kp, fd, usl))
            continue;
        insert(kp, fd, usl, QVariant(), position);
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
    TransactionScope tx(db_);
    QSqlQuery current = runQuery(db_, ServicesSql, {{"fd", fd}, {"kp", kp}});
    if (kp <= 1 || nextRow(current))
        return {CopyOutcome::ListNotEmpty};
    // The rows keep their position: the month's list shows an employee by his positioned rows. A row the
    // month before had none of takes the employee's position in this month, if any.
    struct Copied {
        int usl;
        QVariant k;
        QVariant kd;
    };
    QList<Copied> previous;
    QSqlQuery q = runQuery(db_,
                           QStringLiteral("select ls.usl, ls.k, ls.kd from lsusl ls join sprusl usl on "
                                          "usl.usl=ls.usl where usl.usl<100 and ls.fd=:fd and ls.kp=:kp "
                                          "order by ls.usl"),
                           {{"fd", EntryMonth::previous(fd)}, {"kp", kp}});
    while (nextRow(q))
        previous.push_back({q.value(0).toInt(), q.value(1), q.value(2)});
    if (previous.isEmpty())
        return {CopyOutcome::NothingLastMonth};
    const QVariant position = positionIn(kp, fd);
    for (const Copied& c : previous)
        insert(kp, fd, c.usl, c.k, c.kd.isNull() ? position : c.kd);
    tx.commit();
    return {CopyOutcome::Copied, int(previous.size())};
}
