#pragma once

#include <QSqlDatabase>
#include <QString>

#include <vector>

// The settings of the normative form, one row of nrmset shared by every workstation: who approves the
// form and how far the actual volume of a service may deviate from the planned one.
struct NormativeSettings {
    QString approverPosition;
    QString approverName;
    double permittedDeviation = 10; // percent

    static NormativeSettings load(const QSqlDatabase& db);
    // Throws KovError for a negative deviation, DbError when the database refuses.
    void save(const QSqlDatabase& db) const;
};

namespace CostGroups {
struct Rule;
}
// The administrator's window saves the mapping and the settings together: both or neither.
void saveCostGroupsAndSettings(const QSqlDatabase& db, const std::vector<CostGroups::Rule>& rules,
                               const NormativeSettings& settings);
