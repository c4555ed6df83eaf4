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
    if (q.lastError().isValid())
        throw DbError(dbErrorText(q.lastError()));
    return rows;
}

} // namespace Staff
