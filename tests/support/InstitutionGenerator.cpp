/*
 * Fills the reference, hours, composition and expense tables with made-up rows drawn from one
 * seeded random generator. A transaction surrounds four writers that run in a fixed order:
 * calculation services, payroll services, employees with their hours and compositions, then cost
 * services and expense lines. The tables agree with each other through shared numbers: the payroll
 * code constants decide both how a code maps to a calculation service and who may work on it, and
 * the shape sets how many of everything there are. With the special cases on, hand-picked codes,
 * employees and lines are mixed into the random ones at fixed positions. The caller gets back the
 * months written and a calculation period inside them.
 */
#include "InstitutionGenerator.h"

#include "engine/core/Db.h"
#include "engine/io/BulkInsert.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {
using Type = BulkInsert::Type;

// Payroll codes with a fixed part in the special cases.
constexpr int NoKodz = 2;         // kodz empty
constexpr int NoSprusl = 3;       // no sprusl row at all
constexpr int Excluding = 4;      // the code that alone takes an employee out
constexpr int ToZero = 5;         // kodz 0
constexpr int ToCommon = 6;       // kodz 100
constexpr int ToHigh = 7;         // kodz 31
constexpr int ToHigherNoCore = 8; // kodz 45, nobody's loaded hours
// kodzOf() maps this code to service N. The one row of hours it ever gets is written for the core
// employee with index 6, so its total stays at 0.1; hours added anywhere else for this code would
// spoil the case.
constexpr int ToTiny = 9;         // the service whose loaded hours are 0.1
// Kept apart in two places: ordinaryCode() starts at this code for core staff but one higher for
// the others, and kodzOf() gives service N-1 to this code alone.
constexpr int CoreOnly = 10;      // a service no non-core employee works on
// The first code without a special role. The scripted non-core employees use codes up to
// FirstPlain + 5 = 16, so with the special cases plainCodes() has to reach 16, which takes
// payrollServices of at least 19.
constexpr int FirstPlain = 11;

// The order of random draws is part of the data: the writers share one stream, so adding, dropping
// or moving a single draw changes every value drawn after it, for every seed.
class Generator {
public:
    Generator(const QSqlDatabase& db, quint32 seed, const InstitutionShape& shape)
        : db_(db), rng_(seed), shape_(shape), first_(2024, 1, 1) {}

    // The commit comes after all four writers, so an exception in one of them leaves the
    // transaction uncommitted. With 12 months the data runs from 2024-01-01 to 2024-12-01 and the
    // period from 2024-02-01 to 2024-11-01. With one or two months there is nothing to leave out
    // at the ends, so the period covers all of them. The employee count leaves out the division
    // rows.
    GeneratedInstitution run() {
        TransactionScope tx(db_);
        writeCalcServices();
        writePayrollServices();
        writeEmployees();
        writeCosts();
        tx.commit();
        GeneratedInstitution g;
        g.firstMonth = first_;
        g.lastMonth = month(shape_.months - 1);
        g.fd1 = shape_.months > 2 ? month(1) : first_;
        g.fd2 = shape_.months > 2 ? month(shape_.months - 2) : g.lastMonth;
        g.employees = shape_.coreEmployees + shape_.nonCoreEmployees;
        return g;
    }

private:
    // Both ends are included and hi must not be below lo: uniform(1, 3) takes the remainder by 3,
    // 0 to 2, and adds 1. The remainder is used directly because the standard fixes the output of
    // mt19937 but not that of its distribution classes, which may differ between libraries.
    int uniform(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<quint32>(hi - lo + 1)); }
    bool chance(int percent) { return uniform(1, 100) <= percent; }
    // The bounds are in hundredths: hundredths(100, 16800) gives 1.00 to 168.00.
    double hundredths(int lo, int hi) { return uniform(lo, hi) / 100.0; }
    QDate month(int i) const { return first_.addMonths(i); }
    bool special() const { return shape_.specialCases; }

    // The three codes subtracted are 100, 101 and 102, so 40 payroll services give the plain codes
    // 1 to 37.
    int plainCodes() const { return shape_.payrollServices - 3; } // codes 1..N below 100
    // The calculation service a plain code maps to. Without special cases the codes wrap around
    // all N services. With them the default branch wraps around N-2, which leaves N-1 and N to
    // CoreOnly and ToTiny: for N = 29, code 27 gives 27, code 28 gives 1 again, and 28 and 29 are
    // never reached that way. NoKodz and NoSprusl are not treated here; writePayrollServices()
    // handles them before it calls this.
    int kodzOf(int code) const {
        const int n = shape_.calcServices;
        if (!special())
            return 1 + (code - 1) % n;
        switch (code) {
        case ToZero:
            return 0;
        case ToCommon:
            return 100;
        case ToHigh:
            return 31;
        case ToHigherNoCore:
            return 45;
        case ToTiny:
            return n;
        case CoreOnly:
            return n - 1;
        default:
            return 1 + (code - 1) % (n - 2);
        }
    }
    // A code an ordinary employee may work on.
    int ordinaryCode(bool core) {
        // With the special cases the lower bound keeps random draws away from codes 1 to 9, which
        // appear just where an employee is scripted to have them.
        const int lo = special() ? (core ? CoreOnly : FirstPlain) : 1;
        int code = uniform(lo, plainCodes());
        // Half of the draws of code 4 are drawn once more, which makes it about half as frequent
        // as the other codes; the second draw may still give 4.
        if (!special() && code == Excluding && chance(50))
            code = uniform(1, plainCodes());
        return code;
    }

    void writeCalcServices() {
        BulkInsert out(db_, QStringLiteral("spruslz"),
                       {{"usl", Type::Integer}, {"nmkl", Type::Text}, {"kodkl", Type::Text}}, sink_);
        auto add = [&](int usl) {
            out.add({usl, QStringLiteral("Услуга %1").arg(usl), QString::number(usl)});
        };
        for (int u = 1; u <= shape_.calcServices; ++u)
            add(u);
        // These are the targets of ToHigh and ToHigherNoCore. With N = 29 the table then holds 1
        // to 29, 31 and 45, so the service codes are not contiguous.
        if (special()) {
            add(31);
            add(45);
        }
        out.finish();
    }

    void writePayrollServices() {
        BulkInsert out(
            db_, QStringLiteral("sprusl"),
            {{"usl", Type::Integer}, {"prb", Type::Integer}, {"kodz", Type::Integer}, {"nm", Type::Text}},
            sink_);
        auto add = [&](int usl, int prb, const QVariant& kodz) {
            out.add({usl, prb, kodz, QStringLiteral("Услуга ЗП %1").arg(usl)});
        };
        for (int code = 1; code <= plainCodes(); ++code) {
            // Employees still get hours and compositions on this code, which leaves those rows
            // pointing at a payroll service that does not exist.
            if (special() && code == NoSprusl)
                continue;
            add(code, 4, special() && code == NoKodz ? QVariant() : QVariant(kodzOf(code)));
        }
        // Code 100 carries the unassigned hours and 101 the monthly totals written in
        // writeEmployees(). 102 differs in its prb and gets no hours or composition rows.
        add(100, 4, 100);
        add(101, 4, special() ? QVariant() : QVariant(100));
        add(102, 2, 100);
        out.finish();
    }

    // Employees are numbered from 1, core staff first, and divisions from 100001, all in the same
    // table, so the number of employees must stay below 100000 to keep the two ranges apart. A
    // division has owner 0; a person's owner is a randomly chosen division.
    void writeEmployees() {
        BulkInsert people(db_, QStringLiteral("otzkpn"),
                          {{"kp", Type::Integer},
                           {"owner", Type::Integer},
                           {"tn", Type::Integer},
                           {"sname", Type::Text},
                           {"fname", Type::Text}},
                          sink_);
        auto division = [&](int kp) {
            const QString name = QStringLiteral("Отдел %1").arg(kp);
            people.add({kp, 0, 0, name, name});
        };
        auto person = [&](int kp, int owner) {
            people.add({kp, owner, kp, QStringLiteral("Сотрудник %1").arg(kp),
                        QStringLiteral("Сотрудник номер %1").arg(kp)});
        };
        BulkInsert hours(
            db_, QStringLiteral("mtusl"),
            {{"kp", Type::Integer}, {"fd", Type::Date}, {"usl", Type::Integer}, {"hoursd", Type::Double}},
            sink_);
        BulkInsert comp(db_, QStringLiteral("lsusl"),
                        {{"kp", Type::Integer},
                         {"fd", Type::Date},
                         {"usl", Type::Integer},
                         {"k", Type::Integer},
                         {"kd", Type::Integer}},
                        sink_);
        // One division for every 200 employees and one more: 70 employees give 1 division, 400
        // give 3.
        const int divisions = 1 + (shape_.coreEmployees + shape_.nonCoreEmployees) / 200;
        for (int d = 1; d <= divisions; ++d)
            division(100000 + d);

        int kp = 0;
        for (int i = 0; i < shape_.coreEmployees; ++i) {
            ++kp;
            person(kp, 100000 + uniform(1, divisions));
            writeCoreEmployee(kp, i, hours, comp);
        }
        // kp runs on from the core staff while the index restarts at 0, because the scripted cases
        // are chosen by the position within the group.
        for (int i = 0; i < shape_.nonCoreEmployees; ++i) {
            ++kp;
            person(kp, 100000 + uniform(1, divisions));
            writeNonCoreEmployee(kp, i, hours, comp);
        }
        people.finish();
        hours.finish();
        comp.finish();
    }

    // The codes are chosen once and kept for all months, while the hours are drawn anew each
    // month. Every code gets both an hours row and a composition row.
    void writeCoreEmployee(int kp, int index, BulkInsert& hours, BulkInsert& comp) {
        std::vector<int> codes;
        const int count = uniform(1, 3);
        // Repeated codes are rejected, so the range of ordinaryCode() must hold at least three
        // different codes or the loop does not end.
        while (static_cast<int>(codes.size()) < count) {
            const int c = ordinaryCode(true);
            if (std::find(codes.begin(), codes.end(), c) == codes.end())
                codes.push_back(c);
        }
        if (special()) {
            // The first core employees carry the special payroll codes.
            const int specials[] = {NoKodz, NoSprusl, ToZero, ToCommon, ToHigh, Excluding};
            // No check for a repeated code is needed: the special codes lie below 10, and with the
            // special cases ordinaryCode(true) starts at 10.
            if (index < 6)
                codes.push_back(specials[index]);
        }
        for (int m = 0; m < shape_.months; ++m) {
            double total = 0;
            for (int c : codes) {
                double h = hundredths(100, 16800);
                if (special() && chance(3))
                    h = chance(50) ? 0.01 : 0.005; // too small to count
                hours.add({kp, month(m), c, h});
                comp.add({kp, month(m), c, 1, 1});
                total += h;
            }
            // The month's total goes to code 101, rounded to hundredths because 0.005 adds a third
            // decimal and sums of binary fractions are inexact. The rows for ToTiny and for code
            // 100 below are not part of it.
            hours.add({kp, month(m), 101, std::round(total * 100) / 100});
            if (special() && index == 6 && m == 1)
                hours.add({kp, month(m), ToTiny, 0.1}); // all the loaded hours of the tiny service
            if (special() && index % 9 == 7)
                hours.add({kp, month(m), 100, hundredths(100, 4000)}); // core staff with unassigned hours too
        }
    }

    // Hours go to code 100, and the composition alone says which services the employee works on.
    // With the special cases, indexes 0 to 11 have scripted codes, while 12 and 13 have random
    // codes but scripted hours, so it takes 14 non-core employees to produce every case.
    void writeNonCoreEmployee(int kp, int index, BulkInsert& hours, BulkInsert& comp) {
        std::vector<int> base;
        bool onlyOutsidePeriod = false;
        bool tinyHoursOnService = false;
        std::vector<int> serviceHoursCodes; // codes with hours of their own that do not make him core
        if (special() && index < 12) {
            switch (index) {
            case 0:
                base = {ordinaryCode(false)};
                break; // one service
            case 1:
                base = {NoKodz, NoSprusl, ToZero, ToCommon};
                break; // none mapped
            case 2:
                base = {Excluding};
                break; // code 4 only
            case 3:
                base = {Excluding, ordinaryCode(false)};
                break; // code 4 and another
            case 4:
                base = {ToTiny, ToHigherNoCore};
                break; // no service above 0.1
            case 5:
                base = {ToTiny, FirstPlain, FirstPlain + 1};
                break; // one service at 0.1 hours
            case 6:
                base = {ToHigherNoCore};
                break; // one service without loaded hours
            case 7:
                base = {FirstPlain + 2, ToHigh};
                onlyOutsidePeriod = true;
                break;
            case 8:
                base = {101};
                break; // payroll code above 100 only
            case 9:
                base = {FirstPlain, FirstPlain + 3};
                tinyHoursOnService = true;
                break;
            case 10:
                base = {FirstPlain + 1, ToHigh};
                serviceHoursCodes = {ToCommon};
                break;
            case 11:
                base = {ToHigh, FirstPlain + 4, FirstPlain + 5};
                break;
            }
        } else {
            const int count = uniform(1, 4);
            // Up to four different codes are needed here, so the range of ordinaryCode() must hold
            // that many for the loop to end.
            while (static_cast<int>(base.size()) < count) {
                const int c = ordinaryCode(false);
                if (std::find(base.begin(), base.end(), c) == base.end())
                    base.push_back(c);
            }
        }
        for (int m = 0; m < shape_.months; ++m) {
            // Drawn even when one of the cases below replaces the value.
            double h = hundredths(0, 17600);
            if (special() && index == 12)
                h = -hundredths(100, 500); // a correction larger than the month's hours
            if (special() && index == 13)
                h = 0;
            hours.add({kp, month(m), 100, h});
            // The total is floored at zero, so a negative correction such as -3.50 on code 100
            // appears as 0 on code 101.
            if (chance(70))
                hours.add({kp, month(m), 101, std::max(h, 0.0)});
            if (tinyHoursOnService)
                hours.add({kp, month(m), base.front(), 0.01});
            for (int c : serviceHoursCodes)
                hours.add({kp, month(m), c, hundredths(100, 2000)});

            // The first and last month are the ones run() leaves out of the period when there are
            // more than two. The hours above are already written at this point, so inside the
            // period this employee has hours but no composition.
            const bool outsidePeriod = m == 0 || m == shape_.months - 1;
            if (onlyOutsidePeriod && !outsidePeriod)
                continue;
            std::vector<int> codes = base;
            // The scripted employees are excluded, since an extra service would break the case
            // they stand for. The extra code goes into a copy and so lasts for one month.
            if (!(special() && index < 12) && chance(15)) {
                const int extra = ordinaryCode(false);
                if (std::find(codes.begin(), codes.end(), extra) == codes.end())
                    codes.push_back(extra); // the composition changes from month to month
            }
            // About one composition row in ten has an empty kd.
            for (int c : codes)
                comp.add({kp, month(m), c, 1, chance(90) ? QVariant(1) : QVariant()});
        }
    }

    void writeCosts() {
        const int kosgs[] = {211, 212, 213, 221, 222, 223, 225, 226, 310, 340};
        const int n = shape_.calcServices;
        BulkInsert services(db_, QStringLiteral("spruslc"),
                            {{"kodusl", Type::Integer}, {"kodzp", Type::Integer}, {"nm1", Type::Text}},
                            sink_);
        auto service = [&](int kodusl, const QVariant& kodzp) {
            services.add({kodusl, kodzp, QStringLiteral("Услуга затрат %1").arg(kodusl)});
        };
        for (int u = 1; u <= n; ++u)
            service(u, u);
        // The common lines' services come after the calculation services: from 50, where the special cases
        // expect them, for up to 49 services, else after 100 (the database's own common cost service).
        const int firstCommon = n < 50 ? 50 : 101;
        const int commonServices[] = {firstCommon, firstCommon + 1, firstCommon + 2};
        for (int c : commonServices)
            service(c, 100);
        // Mappings that lead to no calculation service of 1 to N, plus one to 31. Code 64 must
        // stay without a row: the expense lines draw from 60 to 64 and count on it for the missing
        // case.
        if (special()) {
            service(60, 0);
            service(61, QVariant());
            service(62, 150);
            service(63, 31);
        }
        services.finish();

        BulkInsert codes(db_, QStringLiteral("sprkosg"), {{"kosg", Type::Integer}}, sink_);
        BulkInsert articles(db_, QStringLiteral("sprst"),
                            {{"kosg", Type::Integer}, {"kodst", Type::Integer}, {"nm1", Type::Text}}, sink_);
        // The 20 articles for each kosg match the range 1 to 20 from which the lines below draw
        // kodst.
        for (int k : kosgs) {
            codes.add({k});
            for (int st = 1; st <= 20; ++st)
                articles.add({k, st, QStringLiteral("Статья %1.%2").arg(k).arg(st)});
        }
        codes.finish();
        articles.finish();

        // Common lines draw their keys from a pool, so the same key recurs in several months.
        std::vector<std::tuple<int, int, int>> commonPool;
        // About 60 percent of the keys have kodmat 0. The lines pick from this pool by index, so
        // commonKeys must be at least 1.
        for (int i = 0; i < shape_.commonKeys; ++i)
            commonPool.emplace_back(kosgs[uniform(0, 9)], uniform(1, 20), chance(60) ? 0 : uniform(1, 40));

        BulkInsert lines(db_, QStringLiteral("zatr1c"),
                         {{"fd", Type::Date},
                          {"kodr", Type::Integer},
                          {"usl", Type::Integer},
                          {"kosg", Type::Integer},
                          {"kvd", Type::Integer},
                          {"kodst", Type::Integer},
                          {"kodmat", Type::Integer},
                          {"vol", Type::Double},
                          {"summa", Type::Double}},
                         sink_);
        std::set<std::tuple<int, int, int, int, int, int, int>> keys;
        // Returns false and writes nothing when a line with the same month, kodr and other key
        // columns exists already. Volume and sum are not part of the key, so the first line drawn
        // keeps its values.
        auto add = [&](int m, int usl, std::tuple<int, int, int> key, int kvd, QVariant vol, double summa) {
            const auto [kosg, kodst, kodmat] = key;
            const int kodr = uniform(1, 3);
            if (!keys.insert({m, kodr, usl, kosg, kvd, kodst, kodmat}).second)
                return false;
            lines.add({month(m), kodr, usl, kosg, kvd, kodst, kodmat, vol, summa});
            return true;
        };
        // A line without a material has volume 0; the others get 0.01 to 1000.00.
        auto volumeFor = [&](int kodmat) {
            return kodmat == 0 ? QVariant(0.0) : QVariant(hundredths(1, 100000));
        };

        int written = 0;
        // Only lines really written count, since add() returns 1 or 0 here. The limit of 20
        // attempts per line, 6000 for 300 lines, ends the loop when the shape offers too few
        // different keys; the table then holds fewer lines than asked for.
        for (int attempt = 0; written < shape_.expenseLines && attempt < shape_.expenseLines * 20;
             ++attempt) {
            const int m = uniform(0, shape_.months - 1);
            const int kvd = chance(90) ? 4 : 2;
            double summa = hundredths(1, 10000000);
            if (chance(50)) {
                // About half of the lines take a pooled key and one of the three common services,
                // so one key can recur across months and services.
                const auto key = commonPool[uniform(0, static_cast<int>(commonPool.size()) - 1)];
                int usl = commonServices[uniform(0, 2)];
                if (special() && chance(4))
                    summa = chance(50) ? -hundredths(100, 100000) : hundredths(1, 5); // negative or tiny
                written += add(m, usl, key, kvd, volumeFor(std::get<2>(key)), summa);
            } else {
                int usl = uniform(1, n);
                if (special() && chance(8))
                    usl = 60 + uniform(0, 4); // kodzp 0, empty, 150, 31, or no spruslc row
                const std::tuple<int, int, int> key{kosgs[uniform(0, 9)], uniform(1, 20),
                                                    chance(60) ? 0 : uniform(1, 40)};
                written += add(m, usl, key, kvd, volumeFor(std::get<2>(key)), summa);
            }
        }
        // The kosg 999 is not in the list above, so no random line can share a key with these
        // four. They come on top of expenseLines. They name months 1 and 2 and services 50 to 52
        // directly, so the special cases need at least three months and fewer than 50 calculation
        // services.
        if (special()) {
            // Lines that decide a share: one cut to nothing, a negative one, and a quantity without a value.
            add(1, 50, {999, 1, 0}, 4, 7.0, 0.05);
            add(1, 51, {999, 2, 0}, 4, 0.0, -60);
            add(2, 52, {999, 3, 5}, 4, QVariant(), 1000);
            add(2, 50, {999, 4, 0}, 4, 3.0, 0.01);
        }
        lines.finish();
    }

    // A reference, so the connection has to outlive the generator; generateInstitution() uses a
    // temporary that ends with its return statement.
    const QSqlDatabase& db_;
    std::mt19937 rng_;
    InstitutionShape shape_;
    QDate first_;
    // Fails loudly, naming the row: generated data must load completely.
    EndingSink sink_{EndingSink::NamePlace};
};
} // namespace

GeneratedInstitution generateInstitution(const QSqlDatabase& db, quint32 seed,
                                         const InstitutionShape& shape) {
    return Generator(db, seed, shape).run();
}
