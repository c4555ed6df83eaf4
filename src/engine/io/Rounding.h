#pragma once

// Decimal rounding of amounts, hours and percentages. A value rounds half away from zero, and the half is
// judged on the value's shortest decimal form, so 2.675 (stored as 2.67499999...) still rounds to 2.68.
double roundTo(double value, int decimals);
inline double round2(double value) {
    return roundTo(value, 2);
}

// The payroll utility routine: replaces *value by its rounding to `decimals` places.
void _rndd(double* value, int decimals);
