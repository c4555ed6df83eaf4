#pragma once

#include <cmath>

// The amounts, quantities and hours KOV stores: finite and at most a thousand trillion either way. That is
// far beyond any institution's figures, and far enough inside a double's range that the database's sums
// over any number of rows stay finite (a sum that overflows fails the whole calculation).
constexpr double MaxStoredMagnitude = 1e15;

inline bool isStorableNumber(double value) {
    return std::isfinite(value) && std::fabs(value) <= MaxStoredMagnitude;
}
