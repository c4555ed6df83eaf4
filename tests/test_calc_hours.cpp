// Distribution of working hours through a whole run on a real database: the worked examples and the cases
// that decide a row or a value (who is core staff, who is left out, unmapped and large service codes,
// percentages that must add up to 100, the period's bounds, the diagnostics).
#include "engine/calc/CalcRun.h"
#include "engine/core/Db.h"
#include "engine/io/Rounding.h"
#include "support/CalcTables.h"
#include "support/TestDatabase.h"

#include <QTest>

#include <memory>

using Doubles = QList<double>;
using Ints = QList<int>;
Q_DECLARE_METATYPE(Doubles)
Q_DECLARE_METATYPE(Ints)

namespace {
const QDate Jan(2024, 1, 1);
const QDate Feb(2024, 2, 1);
const QDate Mar(2024, 3, 1);
// The first non-core employee; tests with more count on from here. loaded uses 1000 plus the code,
// so the two ranges do not meet.
constexpr int NonCore = 500;

// Fifteen digits are enough to show 3.34 as 3.34 and 10 as 10, without the binary tail of a
// double.
QString num(double v) {
    return QString::number(v, 'g', 15);
}
} // namespace

// Each test sets up a few employees in an emptied database, runs number 1 and compares stored rows
// as text. Core staff come from loaded or from direct calls of CalcTables::hours, non-core staff
// from nonCore; the hours of the second are spread over services by the hours of the first.
class TestCalcHours : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void workedExamples_data();
    void workedExamples();
    void coreStaffKeepTheirUnassignedHours();
    void codeFourAloneLeavesEmployeeOut_data();
    void codeFourAloneLeavesEmployeeOut();
    void compositionWithoutMappedServiceIsDiagnosed();
    void unmappedPayrollServicesCountAsServiceZero();
    void serviceCodesOfThirtyAndAbove();
    void serviceWithoutNonCoreStaffGetsNoPercentage();
    void percentagesAddUpTo100_data();
    void percentagesAddUpTo100();
    void tinyOrUnmappedCoreHoursDoNotMakeCoreStaff();
    void periodTakesWholeFirstDayMonths();
    void emptyPeriodIsRefused();
    void diagnosticsNameTenAndCountAll();

private:
    CalcOutcome run(const QDate& fd1 = Jan, const QDate& fd2 = Jan);
    // Payroll codes mapped one to one onto calculation services.
    void mapServices(const Ints& codes);
    // Loaded hours of a service, worked by a core employee of his own.
    void loaded(int service, double hours, const QDate& month = Jan);
    // Hours under code 100 belong to no service yet. The codes are the services they may be spread
    // over.
    void nonCore(int kp, double unassigned, const Ints& codes, const QDate& month = Jan);
    QStringList distributed(int kp);

    std::unique_ptr<TestDatabase> tdb_;
    QSqlDatabase db_;
    CollectingSink sink_;
};

void TestCalcHours::initTestCase() {
    tdb_ = std::make_unique<TestDatabase>();
    db_ = tdb_->user();
}

void TestCalcHours::init() {
    CalcTables::clearAll(db_);
    // run adds to the sink and never empties it, so failures of one test would be reported again
    // in the next.
    sink_ = CollectingSink();
}

CalcOutcome TestCalcHours::run(const QDate& fd1, const QDate& fd2) {
    // An exception from the calculation passes through to the test; emptyPeriodIsRefused relies on
    // this.
    const CalcOutcome outcome = runCalculation(db_, {1, fd1, fd2, false}, sink_);
    if (!sink_.failures.isEmpty())
        qWarning() << sink_.failures;
    return outcome;
}

void TestCalcHours::mapServices(const Ints& codes) {
    for (int c : codes)
        CalcTables::payrollService(db_, c, c);
}

void TestCalcHours::loaded(int service, double hours, const QDate& month) {
    // Two calls for the same code give the same employee, so several months add up under one
    // number.
    CalcTables::hours(db_, 1000 + service, month, service, hours);
}

void TestCalcHours::nonCore(int kp, double unassigned, const Ints& codes, const QDate& month) {
    CalcTables::hours(db_, kp, month, 100, unassigned);
    for (int c : codes)
        CalcTables::composition(db_, kp, month, c);
}

QStringList TestCalcHours::distributed(int kp) {
    QSqlQuery q =
        runQuery(db_, QStringLiteral("select usl,hours from rskpur where npp=1 and kp=:kp order by usl"),
                 {{"kp", kp}});
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char(' ') + num(q.value(1).toDouble());
    return rows;
}

void TestCalcHours::workedExamples_data() {
    QTest::addColumn<double>("unassigned");
    QTest::addColumn<Doubles>("loadedHours"); // of services 1, 2, 3...
    QTest::addColumn<QStringList>("rows");    // "usl hours" of rskpur
    // 10 / 3 rounds to 3.33, three times 9.99: the missing 0.01 goes to service 1.
    QTest::newRow("10 over 1,1,1") << 10.0 << Doubles{1, 1, 1}
                                   << QStringList{"1 3.34", "2 3.33", "3 3.33", "100 10"};
    // 0.67 three times is 2.01, so service 1 gives 0.01 back.
    QTest::newRow("2 over 1,1,1") << 2.0 << Doubles{1, 1, 1}
                                  << QStringList{"1 0.66", "2 0.67", "3 0.67", "100 2"};
    // Rounding alone would give 5.99, 0.01 and 2. Service 2 must end at 0 but keep its row, and
    // its hundredth is found with service 1.
    QTest::newRow("8 over 30,0.05,10")
        << 8.0 << Doubles{30, 0.05, 10} << QStringList{"1 6", "2 0", "3 2", "100 8"};
    QTest::newRow("8 on one service") << 8.0 << Doubles{17.5} << QStringList{"1 8", "100 8"};
}

void TestCalcHours::workedExamples() {
    QFETCH(double, unassigned);
    QFETCH(Doubles, loadedHours);
    QFETCH(QStringList, rows);
    Ints codes;
    for (int i = 0; i < loadedHours.size(); ++i) {
        codes << i + 1;
        loaded(i + 1, loadedHours[i]);
    }
    mapServices(codes);
    nonCore(NonCore, unassigned, codes);
    const CalcOutcome outcome = run();
    QCOMPARE(distributed(NonCore), rows);
    QCOMPARE(outcome.diagnostics.count, 0);
    QCOMPARE(outcome.failedRows, 0);
}

// One employee has hours both on a service and under code 100. The service hours alone decide: he
// gets no rows in rskpur, not even a total, though his composition names service 2.
void TestCalcHours::coreStaffKeepTheirUnassignedHours() {
    mapServices({1, 2});
    CalcTables::hours(db_, 7, Jan, 1, 100);
    CalcTables::hours(db_, 7, Jan, 100, 40); // also has unassigned hours: still core staff
    CalcTables::composition(db_, 7, Jan, 2);
    // These 10 hours and the 40 of employee 7 are the 50 under service 0 in rschu.
    nonCore(NonCore, 10, {1, 2});
    run();
    QCOMPARE(CalcTables::rows(db_, QStringLiteral("rskpuz"), 1, QStringLiteral("kp,usl,dol,hours"),
                              QStringLiteral("kp,usl")),
             QStringList{"7 1 0 100"});
    QCOMPARE(distributed(7), QStringList{});
    // Service 2 has no loaded hours: the other employee's hours all go to service 1.
    QCOMPARE(distributed(NonCore), (QStringList{"1 10", "2 0", "100 10"}));
    // Loaded hours count every code, the unassigned ones under their mapping (100 is none here).
    QCOMPARE(
        CalcTables::rows(db_, QStringLiteral("rschu"), 1, QStringLiteral("usl,hours"), QStringLiteral("usl")),
        (QStringList{"0 50", "1 100"}));
}

void TestCalcHours::codeFourAloneLeavesEmployeeOut_data() {
    QTest::addColumn<Ints>("january");
    QTest::addColumn<Ints>("february");
    QTest::addColumn<QStringList>("rows");
    // No row at all, not even the total under 100.
    QTest::newRow("code 4 only") << Ints{4} << Ints{4} << QStringList{};
    // February has hours but no composition of its own: the services of January serve for all 12
    // hours.
    QTest::newRow("code 4 and another") << Ints{4, 5} << Ints{} << QStringList{"4 6", "5 6", "100 12"};
    // The composition is judged over the whole period, so code 5 in February also brings back code
    // 4.
    QTest::newRow("code 4, another in the next month")
        << Ints{4} << Ints{5} << QStringList{"4 6", "5 6", "100 12"};
}

void TestCalcHours::codeFourAloneLeavesEmployeeOut() {
    QFETCH(Ints, january);
    QFETCH(Ints, february);
    QFETCH(QStringList, rows);
    mapServices({4, 5});
    // Equal loaded hours, so 12 hours split into 6 and 6.
    loaded(4, 10);
    loaded(5, 10);
    nonCore(NonCore, 6, january, Jan);
    nonCore(NonCore, 6, february, Feb);
    run(Jan, Feb);
    QCOMPARE(distributed(NonCore), rows);
}

void TestCalcHours::compositionWithoutMappedServiceIsDiagnosed() {
    CalcTables::payrollService(db_, 1, QVariant()); // no mapping
    CalcTables::payrollService(db_, 2, 0);          // mapped to nothing
    CalcTables::payrollService(db_, 3, 100);        // the code for no service
    CalcTables::employee(db_, NonCore, QStringLiteral("Петров П.П."));
    nonCore(NonCore, 8, {1, 2, 3, 7, 101}); // 7 has no sprusl row, 101 is not below 100
    const CalcOutcome outcome = run();
    // The total is still written; only the shares are missing.
    QCOMPARE(distributed(NonCore), QStringList{"100 8"});
    QCOMPARE(outcome.diagnostics.count, 1);
    QCOMPARE(outcome.diagnostics.texts,
             QStringList{"Не удалось распределить часы сотрудника Петров П.П.: остаток 8,00 ч"});
}

void TestCalcHours::unmappedPayrollServicesCountAsServiceZero() {
    CalcTables::payrollService(db_, 1, QVariant());
    CalcTables::payrollService(db_, 2, 0);
    CalcTables::hours(db_, 7, Jan, 1, 8);
    CalcTables::hours(db_, 7, Jan, 2, 2);
    CalcTables::hours(db_, 7, Jan, 3, 4.5); // no sprusl row at all
    const CalcOutcome outcome = run();
    QCOMPARE(outcome.failedRows, 0);
    // 8 + 2 + 4.5 = 14.5: the three codes fall together into one row under 0.
    QCOMPARE(CalcTables::rows(db_, QStringLiteral("rskpuz"), 1, QStringLiteral("kp,usl,hours"),
                              QStringLiteral("kp,usl")),
             QStringList{"7 0 14.5"});
    QCOMPARE(
        CalcTables::rows(db_, QStringLiteral("rschu"), 1, QStringLiteral("usl,hours"), QStringLiteral("usl")),
        QStringList{"0 14.5"});
}

void TestCalcHours::serviceCodesOfThirtyAndAbove() {
    CalcTables::payrollService(db_, 1, 31);
    CalcTables::payrollService(db_, 2, 45);
    CalcTables::payrollService(db_, 3, 99);
    // The argument is the payroll code; the hours count for services 31, 45 and 99.
    loaded(1, 10);
    loaded(2, 30);
    loaded(3, 60);
    nonCore(NonCore, 20, {1, 2, 3});
    const CalcOutcome outcome = run();
    QCOMPARE(outcome.failedRows, 0);
    QCOMPARE(distributed(NonCore), (QStringList{"31 2", "45 6", "99 12", "100 20"}));
    // The percentage counts both kinds of hours: (2 + 10) of 120 is 10, (6 + 30) is 30, (12 + 60)
    // is 60. The row under 100 holds only the total of the spread hours.
    QCOMPARE(CalcTables::rows(db_, QStringLiteral("rschur"), 1, QStringLiteral("usl,hours,hoursz,proc"),
                              QStringLiteral("usl")),
             (QStringList{"31 2 10 10", "45 6 30 30", "99 12 60 60", "100 20 NULL NULL"}));
}

void TestCalcHours::serviceWithoutNonCoreStaffGetsNoPercentage() {
    mapServices({1, 2, 3});
    loaded(1, 10);
    loaded(2, 10);
    loaded(3, 80); // nobody else works on service 3
    nonCore(NonCore, 10, {1, 2});
    run();
    QCOMPARE(
        CalcTables::rows(db_, QStringLiteral("rschu"), 1, QStringLiteral("usl,hours"), QStringLiteral("usl")),
        (QStringList{"0 10", "1 10", "2 10", "3 80"}));
    // The 80 hours of service 3 are left out of the base too: (5 + 10) of 30 is 50. With them in
    // it, services 1 and 2 would have 15 of 110 each.
    QCOMPARE(CalcTables::rows(db_, QStringLiteral("rschur"), 1, QStringLiteral("usl,hours,hoursz,proc"),
                              QStringLiteral("usl")),
             (QStringList{"1 5 10 50", "2 5 10 50", "100 10 NULL NULL"}));
}

void TestCalcHours::percentagesAddUpTo100_data() {
    QTest::addColumn<Doubles>("hours"); // each on a service of its own, 11, 12, 13...
    QTest::addColumn<QStringList>("percentages");
    QTest::newRow("thirds") << Doubles{1, 1, 1} << QStringList{"11 33.34", "12 33.33", "13 33.33"};
    // 42.16, 42.16 and 15.69 make 100.01. The sum in doubles may miss that figure by a hair, and
    // the correction of 0.01 must still happen.
    QTest::newRow("floating total just above 100.01")
        << Doubles{387, 387, 144} << QStringList{"11 42.15", "12 42.16", "13 15.69"};
    // 22.62 + 9.34 + 52.46 + 15.57 = 99.99. The missing 0.01 goes to service 13, the largest
    // percentage, not to the first one.
    QTest::newRow("floating total just below 99.99")
        << Doubles{138, 57, 320, 95} << QStringList{"11 22.62", "12 9.34", "13 52.47", "14 15.57"};
    // Service 11 still counts in the total: 49.5 twice, corrected by 1 on the first.
    QTest::newRow("0.1 hours keep no percentage")
        << Doubles{0.1, 5, 5} << QStringList{"11 NULL", "12 50.5", "13 49.5"};
}

void TestCalcHours::percentagesAddUpTo100() {
    QFETCH(Doubles, hours);
    QFETCH(QStringList, percentages);
    for (int i = 0; i < hours.size(); ++i) {
        mapServices({11 + i});
        // One employee on one service of his own: all his hours go there although the service has
        // no loaded hours, so the percentages come from the listed hours alone.
        nonCore(NonCore + i, hours[i], {11 + i});
    }
    run();
    QCOMPARE(
        CalcTables::rows(db_, QStringLiteral("rschur"), 1, QStringLiteral("usl,proc"), QStringLiteral("usl")),
        percentages + QStringList{"100 NULL"});
    // Rounded first, as a sum of doubles need not be exactly 100; sum skips the NULLs.
    QCOMPARE(round2(scalar(db_, QStringLiteral("select sum(proc) from rschur where npp=1")).toDouble()),
             100.0);
}

void TestCalcHours::tinyOrUnmappedCoreHoursDoNotMakeCoreStaff() {
    mapServices({1});
    CalcTables::payrollService(db_, 6, 100);
    loaded(1, 10);
    CalcTables::hours(db_, 7, Jan, 1, 0.01); // not above 0.01: not counted
    CalcTables::hours(db_, 8, Jan, 6, 12);   // counted under service 100, which is no service
    // Both also have unassigned hours, which show by being spread that neither is core staff.
    for (int kp : {7, 8})
        nonCore(kp, 5, {1});
    run();
    // 8 has a row here under 100 and is still non-core; 7 has none.
    QCOMPARE(CalcTables::rows(db_, QStringLiteral("rskpuz"), 1, QStringLiteral("kp,usl,hours"),
                              QStringLiteral("kp,usl")),
             (QStringList{"8 100 12", "1001 1 10"}));
    QCOMPARE(distributed(7), (QStringList{"1 5", "100 5"}));
    QCOMPARE(distributed(8), (QStringList{"1 5", "100 5"}));
}

void TestCalcHours::periodTakesWholeFirstDayMonths() {
    mapServices({1});
    loaded(1, 10, Jan);
    loaded(1, 20, Feb);
    loaded(1, 40, Mar);
    // From the 15th of January: January's first day is outside. Up to the 1st of March: March is inside.
    run(QDate(2024, 1, 15), Mar);
    QCOMPARE(
        CalcTables::rows(db_, QStringLiteral("rschu"), 1, QStringLiteral("usl,hours"), QStringLiteral("usl")),
        QStringList{"1 60"});
    // Same number again: its rows are replaced, so 10 + 20 = 30 and not 90. March starts after 29
    // February and is out.
    run(Jan, QDate(2024, 2, 29));
    QCOMPARE(
        CalcTables::rows(db_, QStringLiteral("rschu"), 1, QStringLiteral("usl,hours"), QStringLiteral("usl")),
        QStringList{"1 30"});
}

// A period without hours (payroll totals alone are none) writes nothing, not even the journal row, and an
// earlier calculation of the number keeps its results.
void TestCalcHours::emptyPeriodIsRefused() {
    mapServices({1});
    loaded(1, 10, Jan);
    nonCore(NonCore, 5, {1}, Jan);
    CalcTables::payrollService(db_, 101, 100);
    // March has only this line, and code 101 is mapped to 100, so the month counts as one without
    // hours.
    CalcTables::hours(db_, NonCore, Mar, 101, 160);
    run(Jan, Jan);
    // Taken after a good run, as what the refused run must leave untouched.
    QStringList before;
    for (const QString& table : CalcTables::resultTables())
        before << CalcTables::rows(db_, table, 1);
    try {
        run(Mar, Mar);
        QFAIL("a period without hours was run");
    } catch (const KovError& e) {
        QCOMPARE(e.text(),
                 QStringLiteral(
                     "За период с 01.03.2024 по 01.03.2024 нет отработанных часов: расчет не выполнен"));
    }
    QCOMPARE(
        CalcTables::rows(db_, QStringLiteral("rsjrn"), 1, QStringLiteral("fd1,fd2"), QStringLiteral("npp")),
        QStringList{"2024-01-01 2024-01-01"});
    QStringList after;
    for (const QString& table : CalcTables::resultTables())
        after << CalcTables::rows(db_, table, 1);
    QCOMPARE(after, before);
    // Equal lists would prove nothing if both were empty.
    QVERIFY(!before.isEmpty());
}

void TestCalcHours::diagnosticsNameTenAndCountAll() {
    mapServices({1, 2});
    for (int i = 0; i < 12; ++i) {
        CalcTables::employee(db_, NonCore + i, QStringLiteral("Сотрудник %1").arg(i));
        nonCore(NonCore + i, 7.5, {1, 2}); // two services without loaded hours: nothing distributed
    }
    const CalcOutcome outcome = run();
    QCOMPARE(outcome.diagnostics.count, 12);
    // The count goes on past the ten texts kept; the texts are those of the first ten employees.
    QCOMPARE(outcome.diagnostics.texts.size(), 10);
    QCOMPARE(outcome.diagnostics.texts.first(),
             QStringLiteral("Не удалось распределить часы сотрудника Сотрудник 0: остаток 7,50 ч"));
    QCOMPARE(outcome.diagnostics.texts.last(),
             QStringLiteral("Не удалось распределить часы сотрудника Сотрудник 9: остаток 7,50 ч"));
    // The message gives the ten texts first, a line each. None of them contains 12, so finding it
    // means the full count is shown too.
    const QString message = outcome.diagnostics.message();
    QVERIFY(message.startsWith(outcome.diagnostics.texts.join(QLatin1Char('\n'))));
    QVERIFY2(message.contains(QLatin1String("12")), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestCalcHours)
#include "test_calc_hours.moc"
