#pragma once

#include <QDate>
#include <QSqlDatabase>

#include <vector>

// A non-core employee of the period: unassigned hours only, to be spread over his composition.
struct NonCoreEmployee {
    int kp = 0;
    double unassigned = 0;     // his payroll code 100 hours of the period, summed by the database
    std::vector<int> services; // calculation services (1..99) of his composition, ascending
};

// The employees with unassigned hours in months fd1..fd2 and no core row (rskpuz, service below 100)
// under `npp`, in kp order. One whose only payroll service in the period's composition is code 4 is left
// out. Runs inside the run's transaction, after the core rows were written; throws DbError.
std::vector<NonCoreEmployee> readNonCoreStaff(const QSqlDatabase& db, int npp, const QDate& fd1,
                                              const QDate& fd2);
