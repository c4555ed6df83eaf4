#pragma once

#include <QSqlDatabase>
#include <QString>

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
