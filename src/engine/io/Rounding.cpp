/*
 * Rounds on the decimal digits of a number's shortest text rather than by binary arithmetic, then
 * parses the result back.
 */
#include "engine/io/Rounding.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

double roundTo(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0 || decimals > 15)
        return value;

    // Shortest decimal text that reads back as the same double, in plain (non-exponent) notation.
    char buf[400];
    // Even the tiniest fractions need fewer than 350 characters, so the buffer holds them.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    std::string digits(buf, res.ptr);

    auto dot = digits.find('.');
    if (dot == std::string::npos || digits.size() - dot - 1 <= static_cast<size_t>(decimals))
        return value;

    // The first dropped digit decides: 2.675 to two places keeps "267", and its '5' rounds up to
    // "268".
    const bool roundUp = digits[dot + 1 + decimals] >= '5';
    std::string kept = digits.substr(0, dot) + digits.substr(dot + 1, decimals);
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        // The carry ran through every digit: 9.995 gives "999", then "000", then "1000", read as
        // 10.00.
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i];
    }
    if (decimals > 0)
        kept.insert(kept.size() - decimals, ".");
    double result = std::strtod(kept.c_str(), nullptr);
    if (result == 0.0)
        return 0.0; // no negative zero in stored results
    return value < 0 ? -result : result;
}

void _rndd(double* value, int decimals) {
    if (value)
        *value = roundTo(*value, decimals);
}
