/*
 * Splits a total in proportion to weights, once as hours over an employee's services and once as
 * percentages over all services. In both cases each part is rounded on its own first, and the
 * difference this leaves is then put on a single part. The functions work on their arguments
 * alone.
 */
#include "engine/calc/HoursShares.h"

#include "engine/io/Rounding.h"

EmployeeDistribution distributeEmployeeHours(double unassigned, const std::vector<int>& services,
                                             const LoadedHours& loaded) {
    const double u = unassigned;
    std::vector<double> a(services.size(), 0.0);
    double s = 0;
    for (size_t i = 0; i < services.size(); ++i) {
        const auto found = loaded.find(services[i]);
        a[i] = found == loaded.end() ? 0.0 : found->second;
        s += a[i];
    }

    if (services.size() == 1) {
        a[0] = u;
    } else if (!services.empty()) {
        // With 0.1 loaded hours or less in all, the ratio is 0: every share stays 0, no correction
        // applies and the result does not add up.
        const double ratio = s > 0.1 ? u / s : 0.0;
        double j = 0;
        for (double& x : a) {
            x = round2(x > 0.1 ? x * ratio : 0.0);
            j += x;
        }
        const double d = round2(u - j);
        if (u != j) {
            for (double& x : a) {
                // The share must be larger than the correction, so it stays above zero. For 100
                // hours over three equal services the shares are 33.33, d is 0.01 and the first
                // becomes 33.34.
                if (x != 0 && ((d >= 0.01 && x > d) || (d <= -0.01 && x > -d))) {
                    x = round2(x + d);
                    break;
                }
            }
        }
    }

    EmployeeDistribution result;
    double f = 0;
    result.shares.reserve(services.size());
    for (size_t i = 0; i < services.size(); ++i) {
        const double share = round2(a[i]);
        result.shares.push_back({services[i], share});
        f += share;
    }
    result.unassigned = round2(u);
    result.distributed = round2(f);
    return result;
}

std::vector<std::optional<double>> servicePercentages(const std::vector<ServiceHours>& rows) {
    auto weight = [](const ServiceHours& r) { return r.hours.value_or(0.0) + r.hoursz.value_or(0.0); };

    double total = 0;
    for (const ServiceHours& r : rows)
        total += weight(r);

    std::vector<std::optional<double>> proc(rows.size());
    size_t largest = rows.size();
    double largestP = 0;
    double sum = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const double w = weight(rows[i]);
        if (w > 0.1 && total > 0.1) {
            const double p = round2(w * 100 / total);
            sum += p;
            // Strictly greater, so the first of equal percentages is kept.
            if (p > largestP) {
                largest = i;
                largestP = p;
            }
            proc[i] = p;
        }
    }

    // Compared rounded: a sum such as 99.99000000000001 still differs from 100 by 0.01.
    const double d = round2(sum - 100);
    // Six equal services give 16.67 each, 100.02 together, and the first drops to 16.65. When no
    // service got a percentage, largest is still past the end and nothing is corrected.
    if (largest < rows.size() && (d >= 0.01 || (d <= -0.01 && largestP > 0 && largestP < 100)))
        proc[largest] = round2(largestP - d);
    return proc;
}
