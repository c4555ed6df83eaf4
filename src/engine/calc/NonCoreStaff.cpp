/*
 * Finds the employees to distribute in two stages. A query sums the code 100 hours of those
 * without a core row, and a second pass attaches to each the calculation services of his
 * composition or drops him. Compositions and the service mapping are read whole into hash tables,
 * so no query is run per employee.
 */
#include "engine/calc/NonCoreStaff.h"

#include "engine/calc/PeriodQuery.h"
#include "engine/core/Db.h"

#include <QHash>

#include <algorithm>

namespace {
const char* const NonCoreSql =
    "select mt.kp,sum(mt.hoursd) as chu from mtusl mt"
    " where mt.fd>=? and mt.fd<=? and mt.usl=100"
    " and not exists (select * from rskpuz z where z.npp=? and mt.kp=z.kp and z.usl<100) group by mt.kp";
// Each employee's payroll services over the period, once each; their mapping is looked up in memory.
const char* const CompositionSql =
    "select ls.kp,ls.usl from lsusl ls where ls.fd>=? and ls.fd<=? group by ls.kp,ls.usl";
// Unmapped services are left out here, since a null read as a number would pass for service 0.
const char* const MappingSql = "select usl,kodz from sprusl where kodz is not null";

// The payroll service whose only presence in a composition takes the employee out of the distribution.
constexpr int ExcludingService = 4;
constexpr int NoService = 100;

// The raw payroll codes decide whether an employee is excluded; the mapped services are what his
// hours are spread over.
struct Composition {
    std::vector<int> payrollServices;
    std::vector<int> services;
};

QHash<int, Composition> readCompositions(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2) {
    QHash<int, int> mapping;
    QSqlQuery m = prepareQuery(db, QLatin1String(MappingSql));
    execQuery(m);
    while (nextRow(m))
        mapping.insert(m.value(0).toInt(), m.value(1).toInt());

    QHash<int, Composition> compositions;
    QSqlQuery c = openPeriodQuery(db, CompositionSql, fd1, fd2);
    while (nextRow(c)) {
        Composition& comp = compositions[c.value(0).toInt()];
        const int usl = c.value(1).toInt();
        comp.payrollServices.push_back(usl);
        const auto kodz = mapping.constFind(usl);
        // Several payroll services may map to one calculation service, which must be listed once
        // or it would take two shares: codes 7 and 9 both mapped to 12 give a single 12.
        if (usl < NoService && kodz != mapping.constEnd() && *kodz >= 1 && *kodz < NoService &&
            std::find(comp.services.begin(), comp.services.end(), *kodz) == comp.services.end())
            comp.services.push_back(*kodz);
    }
    return compositions;
}
} // namespace

std::vector<NonCoreEmployee> readNonCoreStaff(const QSqlDatabase& db, int npp, const QDate& fd1,
                                              const QDate& fd2) {
    QSqlQuery q = prepareQuery(db, QLatin1String(NonCoreSql));
    q.bindValue(0, fd1);
    q.bindValue(1, fd2);
    q.bindValue(2, npp);
    execQuery(q);
    std::vector<NonCoreEmployee> employees;
    while (nextRow(q))
        employees.push_back({q.value(0).toInt(), q.value(1).toDouble(), {}});
    if (employees.empty())
        return employees;
    std::sort(employees.begin(), employees.end(), [](const auto& a, const auto& b) { return a.kp < b.kp; });

    const QHash<int, Composition> compositions = readCompositions(db, fd1, fd2);
    std::erase_if(employees, [&](NonCoreEmployee& e) {
        const auto found = compositions.constFind(e.kp);
        // An employee without a composition stays, with no services, so his hours remain visible
        // as undistributed.
        if (found == compositions.constEnd())
            return false;
        // Counting to one works because the query returns each payroll code once per employee.
        // Code 4 together with any other code, even an unmapped one, keeps him in.
        if (found->payrollServices.size() == 1 && found->payrollServices.front() == ExcludingService)
            return true;
        e.services = found->services;
        std::sort(e.services.begin(), e.services.end());
        return false;
    });
    return employees;
}
