/*
 * Splits a cost line in two passes: the first rounds each share and sums what was given out, the
 * second adds the remainder to one service's share.
 */
#include "engine/calc/CostShares.h"

#include "engine/io/Rounding.h"

std::vector<CostShare> splitCommonCost(double summa, double vol,
                                       const std::vector<ServicePercentage>& percentages) {
    std::vector<CostShare> kept;
    int residueUsl = 0;
    double largest = 0;
    double givenSumma = 0;
    double givenVol = 0;
    for (const ServicePercentage& p : percentages) {
        if (!(p.proc >= 0.01))
            continue;
        const double s = round2(p.proc * summa / 100);
        const double v = round2(p.proc * vol / 100);
        givenSumma += s;
        givenVol += v;
        // Strictly greater, so of equal percentages the first one wins.
        if (p.proc > largest) {
            residueUsl = p.usl;
            largest = p.proc;
        }
        if (s >= 0.01)
            kept.push_back({p.usl, s, v});
    }
    if (residueUsl > 0) {
        for (CostShare& share : kept) {
            if (share.usl != residueUsl)
                continue;
            // For 100 split by three times 33.33, 99.99 is given out and the first share becomes
            // 33.34. Shares too small to keep count as given.
            const double r = round2(summa - givenSumma);
            if (r >= 0.01 || r <= -0.01)
                share.summa += r;
            const double rv = round2(vol - givenVol);
            if (rv >= 0.01 || rv <= -0.01)
                share.vol += rv;
            break;
        }
    }
    return kept;
}
