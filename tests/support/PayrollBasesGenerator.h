#pragma once

#include <QDate>
#include <QString>

// A generated institution's payroll base and reference base ("pbase01.bas", "refbase2.bas") in a folder:
// subdivisions of 50 employees, and for every employee and month accruals by code and by source, worked
// hours and the assignment records. The base is current up to the last month. Large shapes give imports
// that run for seconds.
struct PayrollBasesShape {
    int employees = 3;
    QDate firstMonth{2026, 1, 1};
    int months = 1;

    QDate lastMonth() const { return firstMonth.addMonths(months - 1); }
};

void writeGeneratedPayrollBases(const QString& folder, const PayrollBasesShape& shape);
