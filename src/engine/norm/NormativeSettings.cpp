/*
 * Loads the approver and the permitted deviation from the row with id 1 and writes them back to
 * it. Saving can also be joined with the replacement of the cost group rules in one outer
 * transaction, which commits last.
 */
#include "engine/norm/NormativeSettings.h"

#include "engine/core/Db.h"
#include "engine/norm/CostGroups.h"

NormativeSettings NormativeSettings::load(const QSqlDatabase& db) {
    NormativeSettings settings;
    QSqlQuery q = runQuery(db, QStringLiteral("select apppos, appnm, maxdev from nrmset where id=1"));
    // Without a row, the struct's own defaults stand, so the deviation is 10.
    if (nextRow(q)) {
        settings.approverPosition = q.value(0).toString();
        settings.approverName = q.value(1).toString();
        settings.permittedDeviation = q.value(2).toDouble();
    }
    return settings;
}

void NormativeSettings::save(const QSqlDatabase& db) const {
    // The negated form also refuses NaN, which a plain "< 0" would let through.
    if (!(permittedDeviation >= 0))
        throw KovError(QStringLiteral("Допустимое отклонение не может быть меньше 0"));
    TransactionScope tx(db);
    runQuery(
        db, QStringLiteral("update nrmset set apppos=:pos, appnm=:nm, maxdev=:dev where id=1"),
        {{"pos", approverPosition.trimmed()}, {"nm", approverName.trimmed()}, {"dev", permittedDeviation}});
    tx.commit();
}

void saveCostGroupsAndSettings(const QSqlDatabase& db, const std::vector<CostGroups::Rule>& rules,
                               const NormativeSettings& settings) {
    TransactionScope tx(db);
    CostGroups::replaceAll(db, rules);
    settings.save(db);
    tx.commit();
}
