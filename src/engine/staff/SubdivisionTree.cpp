/*
 * Turns otzkpn into a flat, ordered list of tree nodes, and maps one row's key to its subdivision.
 * No parent links are built: each node carries its owner's key.
 */
#include "engine/staff/SubdivisionTree.h"

#include "engine/core/Db.h"

namespace Staff {

QList<TreeRow> readSubdivisionTree(const QSqlDatabase& db) {
    // One statement for both kinds of node; the names order every sibling group at once.
    QSqlQuery q = prepareQuery(db, QStringLiteral("select kp, owner, sname from otzkpn"
                                                  " where owner = 0 or (tn = 0 and owner <> 0)"
                                                  " order by sname, kp"));
    execQuery(q);
    QList<TreeRow> rows;
    while (nextRow(q))
        rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
    // The loop also ends when a fetch fails, so the query's error is checked before a partial tree
    // could pass for a whole one.
    if (q.lastError().isValid())
        throw DbError(dbErrorText(q.lastError()));
    return rows;
}

std::optional<Subdivision> subdivisionOf(const QSqlDatabase& db, int kp) {
    // The self-join picks the key: an employee with owner 7 joins to row 7, a subdivision to
    // itself.
    QSqlQuery q = runQuery(db,
                           QStringLiteral("select s.kp, s.sname from otzkpn e join otzkpn s on s.kp="
                                          "iif(e.tn=0, e.kp, e.owner) where e.kp=:kp"),
                           {{"kp", kp}});
    if (!nextRow(q))
        return std::nullopt;
    return Subdivision{q.value(0).toInt(), q.value(1).toString().trimmed()};
}

} // namespace Staff
