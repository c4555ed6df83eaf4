#pragma once

#include "engine/core/Db.h"
#include "support/InstitutionGenerator.h"

#include <QElapsedTimer>

#include <algorithm>

#include <cstdio>
#include <initializer_list>

// The employees of the institution the calculation is timed on, unless --employees says otherwise.
constexpr int LargeInstitutionEmployees = 5000;

// The institution the calculation is timed on: 5,000 employees (3,000 core staff on 1-3 services, 2,000
// non-core with 1-4 services in their composition), 29 calculation services, 40 payroll services, 12 months
// and 20,000 expense lines, half of them common. Another number of employees keeps those proportions: the
// expense lines and common keys grow with the staff, the services stay.
inline InstitutionShape largeInstitution(int employees = LargeInstitutionEmployees) {
    InstitutionShape shape;
    shape.coreEmployees = employees * 3 / 5;
    shape.nonCoreEmployees = employees - shape.coreEmployees;
    shape.calcServices = 29;
    shape.payrollServices = 40;
    shape.months = 12;
    shape.expenseLines = std::max(1, int(qint64(20000) * employees / LargeInstitutionEmployees));
    shape.commonKeys = std::max(1, int(qint64(2000) * employees / LargeInstitutionEmployees));
    shape.specialCases = false;
    return shape;
}

// Fills `db` with an institution of `shape` (seed 2024; the large one, or another its benchmark derives
// from it) and says how long that took and how many rows the named tables then hold.
inline GeneratedInstitution generateLargeInstitution(const QSqlDatabase& db, const InstitutionShape& shape,
                                                     std::initializer_list<const char*> tables) {
    QElapsedTimer timer;
    timer.start();
    const GeneratedInstitution g = generateInstitution(db, 2024, shape);
    std::printf("generated %d employees in %.0f ms, months %s..%s\n", g.employees, double(timer.elapsed()),
                qPrintable(g.firstMonth.toString(Qt::ISODate)),
                qPrintable(g.lastMonth.toString(Qt::ISODate)));
    for (const char* t : tables)
        std::printf("  %-8s %8d rows\n", t,
                    scalar(db, QStringLiteral("select count(*) from %1").arg(QLatin1String(t))).toInt());
    return g;
}

// Fills `db` with the large institution (seed 2024) and says how long that took and how many rows the
// named tables then hold.
inline GeneratedInstitution generateLargeInstitution(const QSqlDatabase& db,
                                                     std::initializer_list<const char*> tables,
                                                     int employees = LargeInstitutionEmployees) {
    return generateLargeInstitution(db, largeInstitution(employees), tables);
}
