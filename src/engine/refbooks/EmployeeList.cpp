/*
 * Reads the staff table otzkpn: the list statement is only text, for a caller to run with :owner
 * bound, while row() runs its own keyed query and copies the columns out by position.
 */
#include "engine/refbooks/EmployeeList.h"

#include "engine/core/Db.h"

namespace EmployeeList {

const QString OfSubdivisionSql = QStringLiteral(
    "select nkp.*,nkp1.SNAME as SNAMEOW from otzkpn nkp left join otzkpn nkp1 on nkp1.kp=nkp.owner "
    "where nkp.tn <> 0 and nkp.owner = :owner order by nkp.sname");

std::optional<Row> row(const QSqlDatabase& db, int kp) {
    QSqlQuery query =
        runQuery(db, QStringLiteral("select kp,owner,sname,fname from otzkpn where kp=:kp"), {{"kp", kp}});
    if (!nextRow(query))
        return std::nullopt;
    return Row{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString(),
               query.value(3).toString()};
}

} // namespace EmployeeList
