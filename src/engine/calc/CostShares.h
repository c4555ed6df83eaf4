#pragma once

#include <vector>

// The arithmetic of splitting one common cost line over the services, without the database.

struct ServicePercentage {
    int usl;
    double proc;
};

struct CostShare {
    int usl;
    double summa;
    double vol;
};

// Splits amount `summa` and quantity `vol` by the percentages (ascending by service; those below 0.01
// take no part). Each share is rounded to 2 decimals; a share of the amount below 0.01 is not kept. The
// rounding residues of amount and quantity go to the first service with the largest percentage, when
// its share is kept. Returns the kept shares in service order.
std::vector<CostShare> splitCommonCost(double summa, double vol,
                                       const std::vector<ServicePercentage>& percentages);
