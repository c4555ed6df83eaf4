#pragma once

#include <map>
#include <optional>
#include <vector>

// The arithmetic of the hours distribution, without the database. Hours and percentages are rounded
// to 2 decimals with round2; calculation services are keyed by their code, whatever its value.

// Loaded hours of each calculation service below 100.
using LoadedHours = std::map<int, double>;

struct EmployeeShare {
    int usl;
    double hours;
};

// One non-core employee: his unassigned hours spread over the services of his composition.
struct EmployeeDistribution {
    std::vector<EmployeeShare> shares; // in the order of the services given
    double unassigned = 0;             // round2 of the unassigned hours
    double distributed = 0;            // round2 of the sum of the shares
    bool addsUp() const { return unassigned == distributed; }
};

// `services`: the employee's calculation services, ascending. One service takes all the hours; with
// several, each service whose loaded hours exceed 0.1 takes its proportion, and the rounding difference
// goes to the first share that can absorb it.
EmployeeDistribution distributeEmployeeHours(double unassigned, const std::vector<int>& services,
                                             const LoadedHours& loaded);

// A service's row of the hours table: distributed and loaded hours, either possibly missing.
struct ServiceHours {
    int usl;
    std::optional<double> hours;
    std::optional<double> hoursz;
};

// The percentage of all hours per service (rows ascending by code), rounded to 2 decimals; a service with
// 0.1 hours or less gets none. The rounding difference from 100 goes to the first service with the
// largest percentage, so the percentages add up to 100.00.
std::vector<std::optional<double>> servicePercentages(const std::vector<ServiceHours>& rows);
