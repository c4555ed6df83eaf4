#pragma once

#include "engine/payroll/Dopfunc.h"

#include <QString>

// Where the import windows find the two payroll bases: keys "PathZP", "ModeZP", "PathNSI", "ModeNSI" of
// section "Options" of the program settings file, shared by every workstation that uses the file.

enum class PayrollImportKind { Initial, Monthly };

struct PayrollSettings {
    BaseLocation payroll;   // as typed, not resolved
    BaseLocation reference; // as typed, not resolved
};

// The four keys, each missing one replaced by the window's default: the monthly window's relative paths
// "..\BAS\VELMO\pbase01.bas" and "..\BAS\VELMO\refbase2.bas" with modes 0, the initial window's fixed
// paths with modes 32. Throws KovError when the file exists but cannot be read.
PayrollSettings readPayrollSettings(const QString& iniFile, PayrollImportKind kind);

// Writes the four keys back, changing nothing else in the file. Throws KovError, the file as it was.
void writePayrollSettings(const QString& iniFile, const PayrollSettings& settings);
