#pragma once

#include "support/InstitutionGenerator.h"

// The institution the calculation is timed on: 5,000 employees (3,000 core staff on 1-3 services, 2,000
// non-core with 1-4 services in their composition), 29 calculation services, 40 payroll services, 12 months
// and 20,000 expense lines, half of them common.
inline InstitutionShape largeInstitution() {
    InstitutionShape shape;
    shape.coreEmployees = 3000;
    shape.nonCoreEmployees = 2000;
    shape.calcServices = 29;
    shape.payrollServices = 40;
    shape.months = 12;
    shape.expenseLines = 20000;
    shape.commonKeys = 2000;
    shape.specialCases = false;
    return shape;
}
