/*
 * Adds one fixed dictionary row, if missing, with a single statement.
 */
#include "engine/costs/CommonCostService.h"

#include "engine/core/Db.h"

namespace CommonCostService {

void ensure(const QSqlDatabase& db) {
    // rdb$database holds exactly one row, so the select yields one row or none.
    runQuery(db,
             QStringLiteral("insert into spruslc (kodusl, nm1, kodzp) select cast(:code as integer), "
                            "cast(:name as varchar(100)), cast(:code as integer) from rdb$database where not "
                            "exists (select * from spruslc where kodusl=:code)"),
             {{"code", Code}, {"name", Name}});
}

} // namespace CommonCostService
