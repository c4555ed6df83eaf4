/*
 * Computes the cost of one unit of each service and the financial provision of a calculation.
 * computeNormative reads the volumes, cost lines, mapping and settings inside one snapshot, then
 * hands them to computeServices, which needs no database. There the lines are summed per service
 * and group, rounded to kopecks, settled against the service's total and only then divided by the
 * volume. The totals of the result are built up from those rounded figures.
 */
#include "engine/norm/NormativeCost.h"

#include "engine/calc/ReportData.h"
#include "engine/core/Db.h"
#include "engine/io/NumberText.h"
#include "engine/io/Rounding.h"
#include "engine/norm/NormativeSettings.h"

#include <cmath>
#include <map>
#include <set>

namespace {
using CostGroups::Group;

// llround absorbs the binary remainder of the multiplication: 0.29 * 100 comes out slightly below
// 29, and a plain cast would give 28.
Kopecks toKopecks(double rubles) {
    return std::llround(round2(rubles) * 100);
}

double rubles(Kopecks value) {
    return double(value) / 100;
}

// Puts what rounding each group to kopecks left on the largest group, so the groups add up to the total.
void settleResidue(ServiceNormative& s) {
    Kopecks sum = 0;
    size_t largest = 0;
    for (size_t g = 0; g < s.cost.size(); ++g) {
        sum += s.cost[g];
        // Absolute values let a negative group take the residue too, and the strict comparison
        // keeps the first of equal groups. Three groups of 3333 against a total of 10000 leave 1,
        // and the first becomes 3334.
        if (std::llabs(s.cost[g]) > std::llabs(s.cost[largest]))
            largest = g;
    }
    s.cost[largest] += s.total - sum;
}

// Adds the groups onto s.direct and s.common, so both must be 0 on entry. s.cost must already be
// settled.
void computePerUnit(ServiceNormative& s, double permittedDeviation) {
    const ServiceVolume& v = s.volume;
    // A planned volume of 0 is left out because it is the divisor. Planned 200 and actual 230 give
    // 15.00, which is beyond a permitted 10; a deviation equal to the limit is not beyond it.
    if (v.actual && v.planned && *v.planned > 0) {
        s.deviation = round2((*v.actual - *v.planned) / *v.planned * 100);
        s.deviationBeyondPermitted = std::abs(*s.deviation) > permittedDeviation;
    }
    s.hasVolume = v.actual && *v.actual > 0;
    if (!s.hasVolume)
        return;
    // Stopping at NormativeCount leaves УН out of the unit cost, which works because УН is the
    // last group of the enum.
    for (int g = 0; g < CostGroups::NormativeCount; ++g) {
        s.perUnit[size_t(g)] = toKopecks(rubles(s.cost[size_t(g)]) / *v.actual);
        (CostGroups::isDirectNeed(Group(g)) ? s.direct : s.common) += s.perUnit[size_t(g)];
    }
    // Each later figure starts from the already rounded one, so the printed numbers can be
    // recomputed by hand. A single group of 1000.00 over a volume of 3 gives a base of 333.33, and
    // times 3 that is 999.99: the missing kopeck is what roundingDifference shows.
    s.base = s.direct + s.common;
    s.normative = toKopecks(rubles(s.base) * v.kSector * v.kTerritory);
    s.baseTimesActual = toKopecks(rubles(s.base) * *v.actual);
    if (v.planned) {
        s.normativeTimesPlanned = toKopecks(rubles(s.normative) * *v.planned);
        s.fees = toKopecks(v.fee * *v.planned);
    }
}
} // namespace

int NormativeResult::servicesWithoutVolume() const {
    int count = 0;
    for (const ServiceNormative& s : services)
        count += s.hasVolume ? 0 : 1;
    return count;
}

void computeServices(NormativeResult& result, const std::vector<NormativeLine>& lines,
                     const CostGroups::Mapping& mapping) {
    // Holds positions in result.services as they are before the sort below; after it they no
    // longer apply, and the later loop looks sums up by usl instead.
    std::map<int, size_t> index;
    for (size_t i = 0; i < result.services.size(); ++i)
        index[result.services[i].usl] = i;
    // Sums of the lines as read, per service and group; each is rounded to kopecks once.
    std::map<int, std::array<long double, CostGroups::Count>> byGroup;
    std::map<int, long double> totals;
    std::set<std::pair<int, int>> unmapped;
    for (const NormativeLine& line : lines) {
        const CostGroups::Resolved resolved = mapping.resolve(line.kosg, line.kodst);
        if (!resolved.mapped)
            unmapped.insert({line.kosg, line.kodst});
        const Group group = line.common ? resolved.common : resolved.direct;
        byGroup[line.usl][size_t(group)] += line.summa;
        totals[line.usl] += line.summa;
        // A service with cost lines but no volume row still gets an entry, so its cost is not lost
        // from the totals.
        if (!index.contains(line.usl)) {
            index[line.usl] = result.services.size();
            ServiceNormative added;
            added.usl = line.usl;
            added.volume.usl = line.usl;
            result.services.push_back(added);
        }
    }
    std::sort(result.services.begin(), result.services.end(),
              [](const ServiceNormative& a, const ServiceNormative& b) { return a.usl < b.usl; });
    result.unmapped.assign(unmapped.begin(), unmapped.end());

    result.totalCost = result.costWithoutTax = result.baseTimesActual = result.costWithoutTaxWithVolume = 0;
    result.normativeTimesPlanned = result.fees = result.propertyTax = 0;
    for (ServiceNormative& s : result.services) {
        // For a service without lines, the map lookups here create zeros, so its costs come out as
        // 0.
        s.total = toKopecks(double(totals[s.usl]));
        const auto& groups = byGroup[s.usl];
        for (size_t g = 0; g < groups.size(); ++g)
            s.cost[g] = toKopecks(double(groups[g]));
        settleResidue(s);
        computePerUnit(s, result.permittedDeviation);

        result.totalCost += s.total;
        result.costWithoutTax += s.costWithoutTax();
        // Counted for services without a volume as well, so their tax still enters R although
        // their N × V does not.
        result.propertyTax += s.cost[size_t(Group::UN)];
        if (s.hasVolume) {
            result.baseTimesActual += s.baseTimesActual;
            result.costWithoutTaxWithVolume += s.costWithoutTax();
            result.normativeTimesPlanned += s.normativeTimesPlanned;
            result.fees += s.fees;
        }
    }
    result.provision = result.normativeTimesPlanned - result.fees + result.propertyTax;
}

NormativeResult computeNormative(const QSqlDatabase& db, int npp) {
    ReportSnapshot snapshot(db, npp);
    NormativeResult result;
    result.npp = npp;
    {
        QSqlQuery q =
            runQuery(db, QStringLiteral("select fd1, fd2 from rsjrn where npp=:npp"), {{"npp", npp}});
        if (nextRow(q)) {
            result.fd1 = q.value(0).toDate();
            result.fd2 = q.value(1).toDate();
        }
    }
    result.permittedDeviation = NormativeSettings::load(db).permittedDeviation;

    std::map<int, std::pair<QString, QString>> names; // usl → name, code in the classifier
    QSqlQuery services = runQuery(db, QStringLiteral("select usl, nmkl, kodkl from spruslz"));
    while (nextRow(services))
        names[services.value(0).toInt()] = {services.value(1).toString().trimmed(),
                                            services.value(2).toString().trimmed()};
    for (const ServiceVolume& v : NormativeVolumes::read(db, npp)) {
        ServiceNormative s;
        s.usl = v.usl;
        s.volume = v;
        result.services.push_back(s);
    }

    std::vector<NormativeLine> lines;
    // The last column tells direct lines (0) from shares of common ones (1). A plain union would
    // merge identical rows and lose their amounts.
    QSqlQuery q =
        runQuery(db,
                 QStringLiteral("select usl, kosg, kodst, summa, 0 from rszatrz where npp=:npp "
                                "union all "
                                "select usl, kosg, kodst, summa, 1 from rszatrr where npp=:npp and usl<100"),
                 {{"npp", npp}});
    while (nextRow(q))
        lines.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(4).toInt() == 1,
                         q.value(3).toDouble()});
    const CostGroups::Mapping mapping = CostGroups::load(db);
    // Comes after the last read, so all the figures belong to one state of the database.
    snapshot.finish();

    computeServices(result, lines, mapping);
    // Runs after computeServices because that may add services, which need a name as well. The
    // registry number falls back to the classifier's code, and stays empty when neither is there.
    for (ServiceNormative& s : result.services) {
        const auto found = names.find(s.usl);
        if (found != names.end())
            s.name = found->second.first;
        s.registry = s.volume.registry.trimmed().isEmpty() && found != names.end()
                         ? found->second.second
                         : s.volume.registry.trimmed();
    }
    return result;
}

QString formatMoney(Kopecks value) {
    return groupedNumber(rubles(value));
}

QString plainMoney(Kopecks value) {
    return QString::number(rubles(value), 'f', 2);
}
