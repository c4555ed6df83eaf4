#pragma once

#include "engine/norm/CostGroups.h"
#include "engine/norm/NormativeVolumes.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

// The normative cost per unit of each service of a calculation and the financial provision of the
// assignment. Money is held in kopecks, so sums are exact:
//   per unit of a group = its cost ÷ the actual volume, rounded to kopecks;
//   Nнепоср = ОТ1 + МЗ + ИНЗ, Nобщ = КУ + СНИ + СОЦДИ + УС + ТУ + ОТ2 + ПНЗ (per unit);
//   Nбаз = Nнепоср + Nобщ;  N = Nбаз × Kотр × Kтер, rounded to kopecks;
//   R = Σ N × V − Σ P × V + УН (V the planned volume, P the fee per unit; each product to kopecks).
using Kopecks = qint64;

struct ServiceNormative {
    int usl = 0;
    QString name;
    QString registry; // the volume's registry number, else the service's code in the classifier
    ServiceVolume volume;

    // The service's direct lines and shares of the common lines summed by group; they add up to `total`.
    std::array<Kopecks, CostGroups::Count> cost{};
    Kopecks total = 0;

    // Whether the actual volume is given and above 0; without it there is nothing per unit ("объем не
    // указан") and the service adds nothing to Σ N × V.
    bool hasVolume = false;
    std::array<Kopecks, CostGroups::NormativeCount> perUnit{};
    Kopecks direct = 0;                // Nнепоср
    Kopecks common = 0;                // Nобщ
    Kopecks base = 0;                  // Nбаз
    Kopecks normative = 0;             // N
    Kopecks normativeTimesPlanned = 0; // N × V
    Kopecks fees = 0;                  // P × V
    Kopecks baseTimesActual = 0;       // Nбаз × V(факт), against the actual cost without УН

    Kopecks costWithoutTax() const { return total - cost[size_t(CostGroups::Group::UN)]; }

    // Actual against planned, in percent of the planned volume, rounded to 0.01; none without both.
    std::optional<double> deviation;
    bool deviationBeyondPermitted = false;
};

struct NormativeResult {
    int npp = 0;
    QDate fd1;
    QDate fd2;
    double permittedDeviation = 10;
    std::vector<ServiceNormative> services; // by service number

    Kopecks totalCost = 0;                // Σ of the services' totals
    Kopecks costWithoutTax = 0;           // the same without УН
    Kopecks baseTimesActual = 0;          // Σ Nбаз × V(факт) of the services with a volume
    Kopecks costWithoutTaxWithVolume = 0; // their actual cost without УН, which that is set against
    Kopecks normativeTimesPlanned = 0;    // Σ N × V
    Kopecks fees = 0;                     // Σ P × V
    Kopecks propertyTax = 0;              // УН
    Kopecks provision = 0;                // R

    // Σ Nбаз × V(факт) − the actual cost it stands for: what rounding per unit to kopecks left.
    Kopecks roundingDifference() const { return baseTimesActual - costWithoutTaxWithVolume; }
    // Services without an actual volume: their N × V is missing from R.
    int servicesWithoutVolume() const;

    // The (kosg, kodst) of the calculation's lines that no rule maps, counted under ИНЗ / ПНЗ.
    std::vector<std::pair<int, int>> unmapped;
};

// Reads calculation `npp` (one snapshot), its volumes, the mapping and the settings, and computes. A
// number missing from the journal is refused (CalculationMissing). Throws DbError.
NormativeResult computeNormative(const QSqlDatabase& db, int npp);

// The same computation from what was read, for the tests and the window's recomputation.
struct NormativeLine {
    int usl = 0;
    int kosg = 0;
    int kodst = 0;
    bool common = false; // a share of a common line
    double summa = 0;
};
void computeServices(NormativeResult& result, const std::vector<NormativeLine>& lines,
                     const CostGroups::Mapping& mapping);

// "1 234,56": kopecks as money on screen, grouped the Russian way.
QString formatMoney(Kopecks value);
// "1234.56": kopecks for scripts.
QString plainMoney(Kopecks value);
