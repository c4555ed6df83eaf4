/*
 * Works out from one snapshot of the database which hours and expenses of a period would not reach
 * a service, and words each finding. check() refuses a bad period, opens the transaction and runs
 * a Checker, whose steps feed one another: payroll hours, loaded hours per service, unassigned
 * hours spread over those services, percentages, then common costs split by the percentages.
 * Findings gather as Line records in one Result, next to running totals of what was loaded. Result
 * and Line turn these into sums and text without touching the database.
 */
#include "engine/calc/PreRunCheck.h"

#include "engine/calc/CostShares.h"
#include "engine/calc/HoursShares.h"
#include "engine/calc/PeriodCheck.h"
#include "engine/calc/PeriodQuery.h"
#include "engine/core/Db.h"
#include "engine/io/NumberText.h"
#include "engine/norm/CostGroups.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace PreRunCheck {
namespace {

// Hours of each payroll service over the period: those the run counts (above 0.01) and the rest.
const char* const PayrollHoursSql =
    "select mt.usl, sum(iif(mt.hoursd>0.01, mt.hoursd, 0)), sum(iif(mt.hoursd<=0.01, mt.hoursd, 0)),"
    " sum(iif(mt.hoursd<=0.01, 1, 0)) from mtusl mt where mt.fd>=? and mt.fd<=? group by mt.usl";
// The run's own loaded hours per calculation service, summed the way the run sums them: the shares
// depend on these sums to the last digit.
const char* const ServiceHoursSql =
    "select coalesce(usl.kodz,0) as kodz,sum(mt.hoursd) as chu from mtusl mt"
    " left join sprusl usl on mt.usl=usl.usl"
    " where mt.fd>=? and mt.fd<=? and mt.hoursd>0.01 group by coalesce(usl.kodz,0)";
// Per employee and month: the hours without a service, and the hours per service (the totals 101 and
// 102 are neither).
const char* const EmployeeMonthsSql =
    "select mt.kp,sum(iif(mt.usl=100, mt.hoursd, 0)),sum(iif(mt.usl in (100,101,102), 0, mt.hoursd)),"
    " sum(iif(mt.usl=100, 1, 0)) from mtusl mt where mt.fd>=? and mt.fd<=? group by mt.kp,mt.fd";
// Core staff: hours of their own on a payroll service whose calculation service is below 100.
const char* const CoreStaffSql =
    "select distinct mt.kp from mtusl mt left join sprusl usl on mt.usl=usl.usl"
    " where mt.fd>=? and mt.fd<=? and mt.usl<100 and mt.hoursd>0.01 and coalesce(usl.kodz,0)<100";
// Grouping returns each employee and service pair once however many months repeat it; the test for
// a composition of a single service counts these rows and relies on that.
const char* const CompositionSql =
    "select ls.kp,ls.usl from lsusl ls where ls.fd>=? and ls.fd<=? group by ls.kp,ls.usl";
const char* const ExpensesSql =
    "select z.usl,z.kvd,sum(z.summa) from zatr1c z where z.fd>=? and z.fd<=? group by z.usl,z.kvd";
// The run's common lines, summed as the run sums them.
const char* const CommonCostsSql =
    "select usl.kodzp,z.kosg,z.kodst,kodmat,sum(z.vol) as kolm, sum(z.summa) as sumz from zatr1c z"
    " left join spruslc usl on z.usl=usl.kodusl"
    " where z.fd>=? and z.fd<=? and usl.kodzp=100 and z.kvd=4"
    " group by usl.kodzp,z.kosg,z.kodst,kodmat";

// Used in two roles: the payroll code for hours without a service, and the exclusive upper bound
// of calculation service codes, so 99 is the last code accepted.
constexpr int NoService = 100;
constexpr int PayrollTotal = 101;
constexpr int SecondTableTotal = 102;
// Same number as NoService but read from the kodzp of a cost service: such expenses are shared
// among the services and are not an error.
constexpr int CommonCost = 100;
// A payroll service code; the equal value of CountedActivity below is a kind of activity (kvd), so
// the two must not be merged.
constexpr int ExcludingService = 4;
constexpr int CountedActivity = 4;
// Only the threshold of a note: codes 30 to 99 still pass isCalcService and are calculated like
// the others.
constexpr int LastUsualCode = 29;
// Below half a hundredth a difference is the arithmetic's noise, not something left out.
constexpr double Noise = 0.005;

bool isCalcService(const std::optional<int>& kodz) {
    return kodz && *kodz >= 1 && *kodz < NoService;
}

bool isPayrollTotal(int usl) {
    return usl == PayrollTotal || usl == SecondTableTotal;
}

// The two mapping tables keep two kinds of absence apart: a missing key is a code with no
// directory row, an empty optional is a row whose mapping is null. The texts of the findings
// depend on the difference.
struct Names {
    QHash<int, QString> payroll; // sprusl
    QHash<int, std::optional<int>> kodz;
    QHash<int, QString> calc; // spruslz
    QHash<int, QString> cost; // spruslc
    QHash<int, std::optional<int>> kodzp;
};

// toInt() turns a null into 0, which would make an empty mapping look like a mapping to code 0.
std::optional<int> optionalInt(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

// Loads the three directories whole, so later lookups need no query. The mapping is read into its
// own table beside the name, both under the same code; insert replaces, so the last row of a
// repeated code wins.
Names readNames(const QSqlDatabase& db) {
    Names n;
    QSqlQuery q = runQuery(db, QStringLiteral("select usl, kodz, nm from sprusl"));
    while (nextRow(q)) {
        n.payroll.insert(q.value(0).toInt(), q.value(2).toString());
        n.kodz.insert(q.value(0).toInt(), optionalInt(q.value(1)));
    }
    q = runQuery(db, QStringLiteral("select usl, nmkl from spruslz"));
    while (nextRow(q))
        n.calc.insert(q.value(0).toInt(), q.value(1).toString());
    q = runQuery(db, QStringLiteral("select kodusl, kodzp, nm1 from spruslc"));
    while (nextRow(q)) {
        n.cost.insert(q.value(0).toInt(), q.value(2).toString());
        n.kodzp.insert(q.value(0).toInt(), optionalInt(q.value(1)));
    }
    return n;
}

// Serves a single run: the members accumulate from step to step, and run() moves the result out at
// the end.
class Checker {
public:
    // The directories are read right here, in the initializer list, so the snapshot transaction
    // must be open before a Checker is constructed.
    Checker(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2)
        : db_(db), fd1_(fd1), fd2_(fd2), names_(readNames(db)) {}

    Result run() {
        result_.fd1 = fd1_;
        result_.fd2 = fd2_;
        result_.hasHours = periodHasHours(db_, fd1_, fd2_);
        result_.hasCosts = periodHasCosts(db_, fd1_, fd2_);
        // The order of the steps matters. This one fills wronglyLoaded_, the next loaded_;
        // checkUnassignedHours needs loaded_ and fills distributed_; checkServiceHours combines
        // all three into percentages_; checkCommonCosts splits by percentages_; addNotes also
        // reads direct_ from checkExpenses.
        checkPayrollHours();
        readLoadedHours();
        checkUnassignedHours();
        checkServiceHours();
        checkExpenses();
        checkCommonCosts();
        addNotes();
        // The declaration order of Kind is the order of the report. A stable sort keeps lines of
        // one kind as they were found, for example by ascending employee code.
        std::stable_sort(result_.lines.begin(), result_.lines.end(),
                         [](const Line& a, const Line& b) { return a.kind < b.kind; });
        // A member is not moved implicitly on return, hence the explicit move; result_ must not be
        // read afterwards.
        return std::move(result_);
    }

private:
    // Files a finding unless both its figures are noise. The test is on absolute values, so a
    // negative sum of -5 is kept, while a remainder of 0.004 hours disappears from the lines and
    // from the left-out totals alike.
    void add(Kind kind, int code, const QString& name, double hours, double amount,
             const QString& detail = QString()) {
        if (std::abs(hours) < Noise && std::abs(amount) < Noise)
            return;
        result_.lines.push_back({kind, code, name, hours, amount, detail});
    }

    // Folds a missing directory row and an empty mapping into one empty result, enough for
    // deciding whether hours count; mappingText looks at the key itself to tell them apart.
    std::optional<int> kodzOf(int usl) const {
        const auto found = names_.kodz.constFind(usl);
        return found == names_.kodz.constEnd() ? std::nullopt : *found;
    }

    // Sorts each payroll service's hours into the totals, the hours without a service and the
    // ordinary services. Only the ordinary ones enter loadedHours here; code 100 is added later,
    // employee by employee.
    void checkPayrollHours() {
        QSqlQuery q = openPeriodQuery(db_, PayrollHoursSql, fd1_, fd2_);
        double small = 0;
        int smallRows = 0;
        while (nextRow(q)) {
            const int usl = q.value(0).toInt();
            const double counted = q.value(1).toDouble();
            const double below = q.value(2).toDouble();
            const std::optional<int> kodz = kodzOf(usl);
            // Hours the run loads although they are no hours of a service: they distort the shares.
            if ((usl == NoService || isPayrollTotal(usl)) && isCalcService(kodz))
                wronglyLoaded_[*kodz] += counted;
            // A total repeats hours already counted under other codes, so it never enters
            // loadedHours. It yields a line only when its mapping makes the run load it.
            if (isPayrollTotal(usl)) {
                if (isCalcService(kodz))
                    add(Kind::TotalMapped, usl, names_.payroll.value(usl), counted, 0,
                        QStringLiteral("услуга расчета %1").arg(*kodz));
                continue;
            }
            if (usl == NoService) {
                unassignedMapped_ = counted; // a note only when code 100 maps to a calculation service
                continue;
            }
            // Both parts count as loaded so that the balance closes. Rows of 8, 0.01 and -2 hours
            // give counted 8 and below -1.99: loadedHours grows by 6.01, and the -1.99 comes back
            // as left out through the SmallHours line.
            result_.loadedHours += counted + below;
            small += below;
            smallRows += q.value(3).toInt();
            // Only the counted part is reported here; the small rows of an unmapped service are
            // already in the SmallHours sum and would otherwise be left out twice.
            if (!isCalcService(kodz))
                add(Kind::UnmappedPayroll, usl, names_.payroll.value(usl), counted, 0, mappingText(usl));
        }
        // For this kind the code field carries the number of small rows, which text() prints as a
        // count, and not a service code.
        add(Kind::SmallHours, smallRows, QString(), small, 0);
    }

    // Explains why a payroll service has no usable mapping, from the most basic cause on: no
    // directory row, an empty mapping, the explicit "none" code 100, and last any other code
    // outside 1 to 99, shown as it is.
    QString mappingText(int usl) const {
        if (!names_.kodz.contains(usl))
            return QStringLiteral("нет в справочнике услуг зарплаты");
        const std::optional<int> kodz = kodzOf(usl);
        if (!kodz)
            return QStringLiteral("услуга расчета не указана");
        if (*kodz == NoService)
            return QStringLiteral("услуга расчета «нет»");
        return QStringLiteral("услуга расчета %1").arg(*kodz);
    }

    // Keeps the run's raw sums, including hours of codes 100 to 102 that a mapping feeds in;
    // wrongly() takes those off later, and only from the reported figures.
    void readLoadedHours() {
        QSqlQuery q = openPeriodQuery(db_, ServiceHoursSql, fd1_, fd2_);
        while (nextRow(q)) {
            const int usl = q.value(0).toInt();
            // Unmapped services arrive under key 0 because the query coalesces them, and they stay
            // in the map; checkServiceHours skips them with its test for codes from 1.
            if (usl < NoService)
                loaded_[usl] = q.value(1).toDouble();
        }
    }

    // payrollServices holds the codes as recorded, for the code 4 test; services holds the
    // distinct calculation services they map to, in ascending order.
    struct Composition {
        std::vector<int> payrollServices;
        std::vector<int> services;
    };

    // Merges the compositions of all months of the period into one per employee, so a service
    // present in a single month counts for the whole period.
    QHash<int, Composition> readCompositions() const {
        QHash<int, Composition> compositions;
        QSqlQuery c = openPeriodQuery(db_, CompositionSql, fd1_, fd2_);
        while (nextRow(c)) {
            Composition& comp = compositions[c.value(0).toInt()];
            const int usl = c.value(1).toInt();
            comp.payrollServices.push_back(usl);
            const std::optional<int> kodz = kodzOf(usl);
            // Codes from 100 up are ignored even when mapped. Two payroll services can share a
            // calculation service: 5 and 6 both mapped to 3 must give a single 3, or that service
            // would enter the distribution twice.
            if (usl < NoService && isCalcService(kodz) &&
                std::find(comp.services.begin(), comp.services.end(), *kodz) == comp.services.end())
                comp.services.push_back(*kodz);
        }
        // The query has no order by, so sorting is what gives the distribution the same sequence
        // of services on each run.
        for (Composition& comp : compositions)
            std::sort(comp.services.begin(), comp.services.end());
        return compositions;
    }

    // Reads the whole name table on the first call, so a period with no employee findings never
    // queries it. An unknown kp gives an empty name, which quoted() leaves out of the text.
    QString employeeName(int kp) {
        if (employeeNames_.isEmpty()) {
            QSqlQuery q = runQuery(db_, QStringLiteral("select kp, sname from otzkpn"));
            while (nextRow(q))
                employeeNames_.insert(q.value(0).toInt(), q.value(1).toString());
        }
        return employeeNames_.value(kp);
    }

    // A core employee's hours without a service beyond his hours per service, month by month.
    struct CoreExcess {
        double hours = 0;      // what the run leaves out
        double total = 0;      // the months' hours without a service
        double perService = 0; // the same months' hours per service
    };

    // Unassigned hours: a core employee's are his total, at stake only where they exceed his hours per
    // service; non-core staff spread theirs over the services of their composition as the run does.
    void checkUnassignedHours() {
        // Core status is decided for the period as a whole: one qualifying row in a single month
        // makes the employee core in all its months.
        std::set<int> core;
        QSqlQuery c = openPeriodQuery(db_, CoreStaffSql, fd1_, fd2_);
        while (nextRow(c))
            core.insert(c.value(0).toInt());

        std::map<int, double> unassigned;
        std::map<int, CoreExcess> excess;
        QSqlQuery u = openPeriodQuery(db_, EmployeeMonthsSql, fd1_, fd2_);
        while (nextRow(u)) {
            // Tests the number of rows and not their sum, since rows of code 100 may add up to
            // zero. A skipped month also adds nothing to the per-service hours quoted in the
            // employee's line.
            if (u.value(3).toInt() == 0)
                continue; // no hours without a service this month
            const int kp = u.value(0).toInt();
            const double total = u.value(1).toDouble();
            if (!core.count(kp)) {
                // Months are simply added up for non-core staff, because their hours are
                // distributed once for the period and not month by month.
                unassigned[kp] += total;
                continue;
            }
            CoreExcess& e = excess[kp];
            const double perService = u.value(2).toDouble();
            // The excess is clamped per month before adding. With 160 against 150 hours in one
            // month and 100 against 120 in the next, the result is 10 + 0 = 10; comparing the
            // sums, 260 against 270, would hide those 10 hours.
            e.hours += std::max(0.0, total - perService);
            e.total += total;
            e.perService += perService;
        }
        for (const auto& [kp, e] : excess) {
            // Only the excess is added: the rest of a core employee's total repeats his hours per
            // service, which checkPayrollHours has already counted. The line below reports the
            // same figure as left out, so the balance holds.
            result_.loadedHours += e.hours;
            add(Kind::CoreUnassigned, kp, employeeName(kp), e.hours, 0,
                QStringLiteral("загружено %1 ч, по услугам %2 ч")
                    .arg(groupedNumber(e.total), groupedNumber(e.perService)));
        }
        // Returning here leaves distributed_ empty, and checkServiceHours then reports each loaded
        // service from code 1 up as having no non-core staff.
        if (unassigned.empty())
            return;

        const QHash<int, Composition> compositions = readCompositions();
        for (const auto& [kp, hours] : unassigned) {
            // Added before the reasons are sorted out, so the hours count as loaded whichever
            // branch below takes them. Each branch must therefore report what it does not
            // distribute.
            result_.loadedHours += hours;
            const auto found = compositions.constFind(kp);
            if (found == compositions.constEnd()) {
                add(Kind::NoComposition, kp, employeeName(kp), hours, 0);
                continue;
            }
            // Applies only when code 4 is the sole service of the composition; next to another
            // service it is treated like any mapped code. The test precedes the mapping check, so
            // this reason is given even when code 4 is mapped.
            if (found->payrollServices.size() == 1 && found->payrollServices.front() == ExcludingService) {
                add(Kind::ExcludedByCode4, kp, employeeName(kp), hours, 0);
                continue;
            }
            // Every service of a non-core composition gets its row, and so a row of the hours table.
            for (int usl : found->services)
                distributed_.try_emplace(usl, 0.0);
            // Reached when the composition has rows but none below 100 leads to a code from 1 to
            // 99; there is nothing to spread the hours over, so all of them are left out.
            if (found->services.empty()) {
                add(Kind::CompositionUnmapped, kp, employeeName(kp), hours, 0);
                continue;
            }
            // The loaded hours are passed in unadjusted, wrongly mapped ones included, because the
            // shares have to match those of the run.
            const EmployeeDistribution d = distributeEmployeeHours(hours, found->services, loaded_);
            double shares = 0;
            for (const EmployeeShare& s : d.shares) {
                distributed_[s.usl] += s.hours;
                shares += s.hours;
            }
            // Only the remainder is reported: 100 hours returned as shares of 60 and 39.5 give a
            // line of 0.5, while shares that add up to the total give no line, since add() drops
            // it.
            add(Kind::NotDistributed, kp, employeeName(kp), hours - shares, 0,
                QStringLiteral("распределено %1 ч из %2 ч").arg(groupedNumber(shares), groupedNumber(hours)));
        }
    }

    // The hours table of the run: a row per service of the non-core compositions, with its distributed and
    // loaded hours and its percentage.
    void checkServiceHours() {
        // A loaded service missing from distributed_ is in no composition that took part in the
        // distribution, so it gets no row in the hours table. With 50 hours loaded, 20 of them
        // from a mapped total, 30 are reported as left out.
        for (const auto& [usl, hours] : loaded_) {
            if (usl >= 1 && !distributed_.count(usl))
                add(Kind::NoNonCoreStaff, usl, names_.calc.value(usl), hours - wrongly(usl), 0);
        }
        std::vector<ServiceHours> rows;
        for (const auto& [usl, hours] : distributed_) {
            ServiceHours r{usl, hours, std::nullopt};
            // A service without loaded hours keeps an empty hoursz, so servicePercentages receives
            // "none" and not a zero.
            if (const auto found = loaded_.find(usl); found != loaded_.end())
                r.hoursz = found->second;
            rows.push_back(r);
        }
        // Results are matched to rows by index. The percentages are worked out on the raw sums, as
        // in the run; the wrongly mapped hours come off only in the figures below.
        const std::vector<std::optional<double>> proc = servicePercentages(rows);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Distributed plus loaded minus wrongly mapped: 30 + 50 - 20 counts as 60 genuine
            // hours. They go to distributedHours if the service has a percentage and into a
            // left-out line if not, never both.
            const double hours =
                rows[i].hours.value_or(0) + rows[i].hoursz.value_or(0) - wrongly(rows[i].usl);
            if (proc[i]) {
                percentages_.push_back({rows[i].usl, *proc[i]});
                result_.distributedHours += hours;
                continue;
            }
            add(Kind::NoPercentage, rows[i].usl, names_.calc.value(rows[i].usl), hours, 0);
        }
    }

    // Hours of services 100..102 the run loads on calculation service `usl` through a wrong mapping.
    double wrongly(int usl) const {
        const auto found = wronglyLoaded_.find(usl);
        return found == wronglyLoaded_.end() ? 0.0 : found->second;
    }

    // Puts each expense sum in one place: another kind of activity, a direct cost, a common cost
    // or an unmapped one. All of them enter loadedAmount first.
    void checkExpenses() {
        QSqlQuery q = openPeriodQuery(db_, ExpensesSql, fd1_, fd2_);
        std::map<int, double> otherKinds;
        while (nextRow(q)) {
            const int usl = q.value(0).toInt();
            const int kvd = q.value(1).toInt();
            const double amount = q.value(2).toDouble();
            result_.loadedAmount += amount;
            if (kvd != CountedActivity) {
                // Gathered per kind of activity across all cost services, so that the report has
                // one line for each kind.
                otherKinds[kvd] += amount;
                continue;
            }
            const auto found = names_.kodzp.constFind(usl);
            const std::optional<int> kodzp = found == names_.kodzp.constEnd() ? std::nullopt : *found;
            // Codes 1 to 99 are direct costs. Code 100 passes both conditions without a line,
            // because checkCommonCosts accounts for that money; whatever else remains is reported
            // as unmapped.
            if (kodzp && *kodzp >= 1 && *kodzp < NoService)
                direct_[*kodzp] += amount;
            else if (!kodzp || *kodzp != CommonCost)
                add(Kind::UnmappedCost, usl, names_.cost.value(usl), 0, amount,
                    found == names_.kodzp.constEnd() ? QStringLiteral("нет в справочнике услуг затрат")
                    : !kodzp ? QStringLiteral("услуга расчета не указана")
                             : QStringLiteral("услуга расчета %1").arg(*kodzp));
        }
        for (const auto& [kvd, amount] : otherKinds)
            add(Kind::OtherActivity, kvd, QString(), 0, amount);
    }

    // Splits each common line by the percentages found earlier and reports what the shares do not
    // cover. If no service has a percentage, the services have no basis for a share.
    void checkCommonCosts() {
        QSqlQuery q = openPeriodQuery(db_, CommonCostsSql, fd1_, fd2_);
        while (nextRow(q)) {
            const double summa = q.value(5).toDouble();
            const double vol = q.value(4).toDouble();
            // Sums what the services take. For 1000.00 with shares of 600.00 and 399.99, the
            // remaining 0.01 is above the noise limit and becomes a line.
            double kept = 0;
            for (const CostShare& s : splitCommonCost(summa, vol, percentages_))
                kept += s.summa;
            const QString key = QStringLiteral("КОСГУ %1, статья %2, материал %3")
                                    .arg(q.value(1).toInt())
                                    .arg(q.value(2).toInt())
                                    .arg(q.value(3).toInt());
            QString why;
            // The branches choose only the wording; the reported amount is summa - kept in each
            // case. Comparing kept with exactly 0 works because it starts at 0 and changes only
            // when a share is added.
            if (summa < 0)
                why = QStringLiteral("отрицательная сумма не распределяется");
            else if (kept == 0)
                why = QStringLiteral("ни одной услуге не досталось доли");
            else
                why = QStringLiteral("распределено %1 из %2").arg(groupedNumber(kept), groupedNumber(summa));
            add(Kind::CommonLeftOut, 0, key, 0, summa - kept, why);
        }
    }

    // Adds lines about things the run does count; their kinds come after the left-out ones in
    // Kind, so the totals ignore them.
    void addNotes() {
        // A set, so a high code found among the loaded hours, the direct costs and the distributed
        // hours still gives one line, in ascending order of code.
        std::set<int> high;
        for (const auto& [usl, hours] : loaded_)
            if (usl > LastUsualCode)
                high.insert(usl);
        for (const auto& [usl, amount] : direct_)
            if (usl > LastUsualCode)
                high.insert(usl);
        for (const auto& [usl, hours] : distributed_)
            if (usl > LastUsualCode)
                high.insert(usl);
        for (int usl : high) {
            // The line shows loaded hours and direct costs; a service known only from compositions
            // therefore has zero for both.
            const auto hours = loaded_.find(usl);
            const auto amount = direct_.find(usl);
            Line line{Kind::HighServiceCode,
                      usl,
                      names_.calc.value(usl),
                      hours == loaded_.end() ? 0.0 : hours->second,
                      amount == direct_.end() ? 0.0 : amount->second,
                      QString()};
            // Pushed directly and not through add(), which would drop a line whose two figures are
            // zero although the code itself is what needs a look.
            result_.lines.push_back(line);
        }
        // The note carries the calculation service as its code, since text() already names payroll
        // code 100.
        const std::optional<int> kodz = kodzOf(NoService);
        if (isCalcService(kodz))
            add(Kind::UnassignedMapped, *kodz, names_.calc.value(*kodz), unassignedMapped_, 0);
    }

    // Held by reference, so the connection object must outlive the Checker; check() keeps it as
    // its own parameter for that time.
    const QSqlDatabase& db_;
    const QDate fd1_;
    const QDate fd2_;
    const Names names_;
    QHash<int, QString> employeeNames_;
    Result result_;
    LoadedHours loaded_;                // per calculation service below 100, as the run loads them
    std::map<int, double> distributed_; // per service of the non-core compositions: the shares' sum
    // Only services that received a percentage, in ascending order of code; written by
    // checkServiceHours and read by checkCommonCosts.
    std::vector<ServicePercentage> percentages_;
    std::map<int, double> direct_; // direct costs per calculation service
    double unassignedMapped_ = 0;
    std::map<int, double> wronglyLoaded_; // per calculation service: hours of 100..102 mapped to it
};

QString hoursText(double hours) {
    return groupedNumber(hours) + QStringLiteral(" ч");
}

// The leading space belongs to the result, so templates join code and name as %1%2 and an unnamed
// item leaves no stray space.
QString quoted(const QString& name) {
    return name.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(name);
}
} // namespace

// Each kind uses the fields of Line in its own way, so a case here must agree with the call that
// created the line. Where a number comes first, it fills the lowest marker; the multi-argument
// arg() then fills the rest in one pass, so a percent sign inside a name is not taken for a
// marker.
QString Line::text() const {
    switch (kind) {
    case Kind::SmallHours:
        return QStringLiteral("Часы не больше 0,01 (в том числе отрицательные) по услугам зарплаты, записей "
                              "%1, в расчет не входят: %2")
            .arg(code)
            .arg(hoursText(hours));
    case Kind::UnmappedPayroll:
        return QStringLiteral("Услуга зарплаты %1%2 не сопоставлена услуге расчета (%3): %4")
            .arg(code)
            .arg(quoted(name), detail, hoursText(hours));
    case Kind::NoNonCoreStaff:
        return QStringLiteral("Услуга расчета %1%2: загружены часы, но нет неосновного персонала — нет "
                              "процента: %3")
            .arg(code)
            .arg(quoted(name), hoursText(hours));
    case Kind::NoPercentage:
        return QStringLiteral("Услуга расчета %1%2: часов не больше 0,1 — нет процента: %3")
            .arg(code)
            .arg(quoted(name), hoursText(hours));
    case Kind::CoreUnassigned:
        return QStringLiteral("Сотрудник%1 (основной персонал): %2 — часы сверх часов по услугам не "
                              "распределяются: %3")
            .arg(quoted(name), detail, hoursText(hours));
    case Kind::ExcludedByCode4:
        return QStringLiteral("Сотрудник%1: в составе услуг только услуга 4 — часы без услуги не "
                              "распределяются: %2")
            .arg(quoted(name), hoursText(hours));
    case Kind::NoComposition:
        return QStringLiteral("Сотрудник%1: есть часы без услуги, но нет состава услуг в периоде: %2")
            .arg(quoted(name), hoursText(hours));
    case Kind::CompositionUnmapped:
        return QStringLiteral("Сотрудник%1: услуги его состава не сопоставлены услугам расчета: %2")
            .arg(quoted(name), hoursText(hours));
    case Kind::NotDistributed:
        return QStringLiteral("Сотрудник%1: %2 — не распределено: %3")
            .arg(quoted(name), detail, hoursText(hours));
    case Kind::OtherActivity:
        return QStringLiteral("Затраты вида деятельности %1 (в расчет входит только вид 4): %2")
            .arg(code)
            .arg(groupedNumber(amount));
    case Kind::UnmappedCost:
        return QStringLiteral("Услуга затрат %1%2 не сопоставлена услуге расчета (%3): %4")
            .arg(code)
            .arg(quoted(name), detail, groupedNumber(amount));
    case Kind::CommonLeftOut:
        return QStringLiteral("Общие затраты (%1): %2 — не распределено: %3")
            .arg(name, detail, groupedNumber(amount));
    case Kind::HighServiceCode:
        return QStringLiteral("Код услуги расчета %1%2 больше 29 (учтена в расчете): часов %3, прямых "
                              "затрат %4")
            .arg(code)
            .arg(quoted(name), hoursText(hours), groupedNumber(amount));
    case Kind::UnassignedMapped:
        return QStringLiteral("Код 100 (часы без услуги) сопоставлен услуге расчета %1%2: эти часы "
                              "учитываются у нее еще и как загруженные: %3")
            .arg(code)
            .arg(quoted(name), hoursText(hours));
    case Kind::TotalMapped:
        return QStringLiteral("Ошибка: итог зарплаты — услуга %1%2 — сопоставлен услуге расчета (%3): его "
                              "часы искажают доли услуг: %4")
            .arg(code)
            .arg(quoted(name), detail, hoursText(hours));
    // Here code is the kosg and detail the kodst, as check() fills them in; name stays empty.
    case Kind::NoCostGroup:
        return QStringLiteral(
                   "КОСГУ %1, статья %2 не сопоставлены группе затрат (в нормативных затратах — ИНЗ / "
                   "ПНЗ): %3")
            .arg(code)
            .arg(detail, groupedNumber(amount));
    }
    return QString();
}

// Adds signed values, so a negative SmallHours line lowers the total, just as it lowered
// loadedHours. Notes are skipped because their hours do reach the calculation.
double Result::hoursLeftOut() const {
    double sum = 0;
    for (const Line& l : lines)
        if (l.leftOut())
            sum += l.hours;
    return sum;
}

// Lines about hours carry an amount of 0, so they need no separate filter; negative expenses lower
// the sum.
double Result::amountLeftOut() const {
    double sum = 0;
    for (const Line& l : lines)
        if (l.leftOut())
            sum += l.amount;
    return sum;
}

// Chooses between three outcomes: only the missing-data sentences, the all-clear, or the totals,
// preceded by a missing-data sentence where one applies.
QString Result::summary() const {
    QStringList out;
    if (!hasHours)
        out << QStringLiteral("За период нет данных о часах.");
    if (!hasCosts)
        out << QStringLiteral("За период нет данных о затратах.");
    // With no data and no findings the totals would be zeros, and the all-clear would mislead, so
    // the missing-data sentences stand alone.
    if (!out.isEmpty() && lines.empty())
        return out.join(QLatin1Char(' '));
    // Notes count as lines too: a period with nothing but notes skips the all-clear and shows
    // totals with 0 left out.
    if (lines.empty())
        return QStringLiteral("Ничего не теряется: все часы и затраты периода войдут в расчет.");
    out << QStringLiteral("Всего не войдет в расчет: %1 из %2 ч (распределяется %3 ч); затрат %4 из %5")
               .arg(groupedNumber(hoursLeftOut()), groupedNumber(loadedHours),
                    groupedNumber(distributedHours), groupedNumber(amountLeftOut()),
                    groupedNumber(loadedAmount));
    return out.join(QLatin1Char(' '));
}

QString Result::report() const {
    QStringList out;
    out << QStringLiteral("Проверка перед расчетом за период с %1 по %2")
               .arg(fd1.toString(QStringLiteral("dd.MM.yyyy")), fd2.toString(QStringLiteral("dd.MM.yyyy")));
    for (const Line& l : lines)
        out << l.text();
    out << summary();
    return out.join(QLatin1Char('\n'));
}

Result check(QSqlDatabase db, const QDate& fd1, const QDate& fd2) {
    // Refused before the transaction starts, so a bad period costs no database work.
    if (const QString refusal = periodRefusal(fd1, fd2); !refusal.isEmpty())
        throw KovError(refusal);
    // One snapshot for every query, and never committed: the check writes nothing.
    TransactionScope snapshot(db);
    Result result = Checker(db, fd1, fd2).run();
    // Read inside the same snapshot and appended after the Checker has sorted its lines. The order
    // still holds because NoCostGroup is the last value of Kind; a kind declared after it would
    // need a new sort.
    for (const CostGroups::UnmappedExpense& e : CostGroups::unmappedExpenses(db, fd1, fd2))
        result.lines.push_back({Kind::NoCostGroup, e.kosg, QString(), 0, e.amount, QString::number(e.kodst)});
    snapshot.rollback();
    return result;
}

} // namespace PreRunCheck
