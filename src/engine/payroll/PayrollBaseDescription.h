#pragma once

#include "engine/payroll/PayrollBaseWriter.h"

#include <QByteArray>

#include <vector>

// Reads the JSON description of a payroll base (docs/payroll-base-format.md) into the tables to write:
//
//   {"tables": [{"name": "zpkd", "records": [{"kd": 12, "name": "Бухгалтер"}, ...]}, ...]}
//
// Field names are those of PayrollLayouts.h; a field left out is stored as zero bytes. Texts are stored in
// code page 866, zero-padded; dates are "YYYY-MM-DD" and packed; numbers must be whole and fit their field
// (doubles any finite number). Throws KovError with a one-line message that names the table, the record
// and the field at fault: an unknown table or field, a value of the wrong kind or out of range, a text too
// long for its field or with a character code page 866 lacks.
std::vector<PayrollTableData> parsePayrollBaseDescription(const QByteArray& json);
