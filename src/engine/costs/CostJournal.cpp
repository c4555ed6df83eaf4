/*
 * Builds the journal's query text once, during static initialization, and the date bounds to bind
 * to it; latestMonth queries the same table on its own.
 */
#include "engine/costs/CostJournal.h"

#include "engine/core/Db.h"
#include "engine/costs/SourceKinds.h"

namespace CostJournal {

// Left joins keep an expense line whose service, article or material has no dictionary row; its
// name is then null.
const QString LinesSql =
    QStringLiteral("select z.usl,usl.nm1 as nusl,z.kosg,st.nm1 as nst,tmc.nm as ntmc,z.summa, "
                   "nullif(z.vol,0) as vol, "
                   "%1 as kind "
                   "from zatr1c z "
                   "left join spruslc usl on usl.kodusl=z.usl "
                   "left join sprst st on st.kodst=z.kodst and st.kosg=z.kosg "
                   "left join sprtmc tmc on tmc.ktmc=z.kodmat "
                   "where z.fd>=:fd and z.fd<=:fd2 "
                   "order by fd,z.kosg,z.usl")
        .arg(SourceKinds::nameSql(QStringLiteral("z.kodr")));

QVariantMap periodParams(const QDate& from, const QDate& to) {
    const bool complete = from.isValid() && to.isValid();
    // One missing date replaces both bounds, so a valid date beside it is ignored and
    // fd>=9999-12-31 and fd<=0001-01-01 cannot both hold.
    return {{QStringLiteral("fd"), complete ? from : QDate(9999, 12, 31)},
            {QStringLiteral("fd2"), complete ? to : QDate(1, 1, 1)}};
}

QDate latestMonth(const QSqlDatabase& db) {
    return scalar(db, QStringLiteral("select max(fd) from zatr1c")).toDate();
}

} // namespace CostJournal
