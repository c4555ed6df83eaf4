#pragma once

#include <QDate>
#include <QSqlDatabase>

// Generated institutions for the calculation's differential test and benchmark: employees, payroll and
// calculation services, hours, service compositions and expense lines, from a seed. The same seed and
// shape always give the same database content.
struct InstitutionShape {
    int coreEmployees = 40;    // record their hours per service (1-3 services a month)
    int nonCoreEmployees = 30; // unassigned hours only, 1-4 services in their composition
    int calcServices = 29;     // codes 1..N, N at most 99 (29 at least with the special cases)
    int payrollServices = 40;  // including the fixed codes 100, 101 and 102
    int months = 12;
    int expenseLines = 300; // about half of them common
    int commonKeys = 60;    // distinct keys (kosg, kodst, kodmat) the common lines are drawn from
    // Adds the cases that decide rows and values: unmapped payroll services, codes of 30 and above, a
    // service with 0.1 loaded hours, services without non-core staff, employees with one service, with
    // none mapped, with code 4 only, core staff with unassigned hours, negative and tiny common lines,
    // lines of other kinds and unmapped cost services.
    bool specialCases = true;
};

struct GeneratedInstitution {
    QDate firstMonth; // months holding data
    QDate lastMonth;
    QDate fd1; // a period that leaves out the first and the last month
    QDate fd2;
    int employees = 0;
};

// Fills an empty database (reference books, hours, compositions, expenses) in one transaction.
GeneratedInstitution generateInstitution(const QSqlDatabase& db, quint32 seed, const InstitutionShape& shape);
