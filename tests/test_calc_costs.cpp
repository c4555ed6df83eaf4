// Distribution of costs through a whole run on a real database: direct costs per service, common costs
// split by the service percentages (the worked examples), and the lines that take no part.
#include "engine/calc/CalcRun.h"
#include "engine/core/Db.h"
#include "support/CalcTables.h"
#include "support/TestDatabase.h"

#include <QTest>

#include <memory>

using Doubles = QList<double>;
Q_DECLARE_METATYPE(Doubles)

namespace {
const QDate Jan(2024, 1, 1);
const QDate Feb(2024, 2, 1);
const QDate Mar(2024, 3, 1);
constexpr int Common = 50; // cost service of common costs
} // namespace

// Every test writes calculation number 1 in one shared database. init rebuilds the cost service
// mapping, the test adds hours and expenses, run calculates, and common and direct read the
// results back as text rows.
class TestCalcCosts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void commonLineIsSplit_data();
    void commonLineIsSplit();
    void directCostsGoToTheirService();
    void linesOutsideTheCalculation_data();
    void linesOutsideTheCalculation();
    void shareRoundingToNothingGetsNoRow();
    void withoutPercentagesCommonLinesStayWhole();

private:
    // Services 1, 2, 3... get the percentages of these hours (each worked by a non-core employee alone).
    void percentagesFrom(const Doubles& hours);
    // The default period ends on 1 March, so a line dated 1 April is outside it.
    CalcOutcome run(const QDate& fd1 = Jan, const QDate& fd2 = Mar);
    QStringList common();
    QStringList direct();

    // Declared before db_, so the connection handle is destroyed first and the database after it.
    std::unique_ptr<TestDatabase> tdb_;
    QSqlDatabase db_;
};

void TestCalcCosts::initTestCase() {
    tdb_ = std::make_unique<TestDatabase>();
    db_ = tdb_->user();
}

// QtTest calls this before every test and every data row, so each starts from the same mapping:
// cost service 50 gives result service 100, and 1, 2 and 3 give themselves.
void TestCalcCosts::init() {
    CalcTables::clearAll(db_);
    CalcTables::costService(db_, Common, 100);
    for (int u = 1; u <= 3; ++u)
        CalcTables::costService(db_, u, u);
}

// An employee with one service in his composition gives it all his hours, even when it has no
// loaded hours. With no core staff here, the percentages depend on these hours alone: {18, 1, 1}
// gives 90, 5 and 5.
void TestCalcCosts::percentagesFrom(const Doubles& hours) {
    for (int i = 0; i < hours.size(); ++i) {
        const int service = 11 + i; // payroll code, mapped to calculation service 1, 2, 3...
        CalcTables::payrollService(db_, service, i + 1);
        CalcTables::hours(db_, 500 + i, Jan, 100, hours[i]);
        CalcTables::composition(db_, 500 + i, Jan, service);
    }
}

CalcOutcome TestCalcCosts::run(const QDate& fd1, const QDate& fd2) {
    CollectingSink sink;
    const CalcOutcome outcome = runCalculation(db_, {1, fd1, fd2, false}, sink);
    // Only a hint for reading a failed test: refused rows do not fail it here, so a test that
    // cares checks failedRows.
    if (!sink.failures.isEmpty())
        qWarning() << sink.failures;
    return outcome;
}

QStringList TestCalcCosts::common() {
    // usl comes last in the order, so the shares of a key stand before its whole line under 100.
    return CalcTables::rows(db_, QStringLiteral("rszatrr"), 1,
                            QStringLiteral("usl,kosg,kodst,kodmat,summa,vol"),
                            QStringLiteral("kosg,kodst,kodmat,usl"));
}

QStringList TestCalcCosts::direct() {
    return CalcTables::rows(db_, QStringLiteral("rszatrz"), 1,
                            QStringLiteral("usl,kosg,kodst,kodmat,summa,vol"),
                            QStringLiteral("usl,kosg,kodst,kodmat"));
}

void TestCalcCosts::commonLineIsSplit_data() {
    QTest::addColumn<double>("summa");
    QTest::addColumn<QVariant>("vol");
    QTest::addColumn<QStringList>("rows"); // "usl kosg kodst kodmat summa vol"
    // Percentages 33.34, 33.33, 33.33.
    QTest::newRow("1000 and 3") << 1000.0 << QVariant(3.0)
                                << QStringList{"1 225 1 7 333.4 1", "2 225 1 7 333.3 1", "3 225 1 7 333.3 1",
                                               "100 225 1 7 1000 3"};
    // Rounding gives 0.02 three times, which is 0.01 too much, so service 1 drops to 0.01. The
    // quantity goes the other way: 2.33 three times is 6.99, and service 1 takes the missing 0.01.
    QTest::newRow("0.05 and 7") << 0.05 << QVariant(7.0)
                                << QStringList{"1 225 1 7 0.01 2.34", "2 225 1 7 0.02 2.33",
                                               "3 225 1 7 0.02 2.33", "100 225 1 7 0.05 7"};
    QTest::newRow("-60: not distributed") << -60.0 << QVariant(0.0) << QStringList{"100 225 1 7 -60 0"};
    // The shares get quantity 0, while the whole line keeps its NULL.
    QTest::newRow("no quantity") << 300.0 << QVariant()
                                 << QStringList{"1 225 1 7 100.02 0", "2 225 1 7 99.99 0",
                                                "3 225 1 7 99.99 0", "100 225 1 7 300 NULL"};
}

void TestCalcCosts::commonLineIsSplit() {
    QFETCH(double, summa);
    QFETCH(QVariant, vol);
    QFETCH(QStringList, rows);
    percentagesFrom({1, 1, 1});
    CalcTables::expense(db_, Feb, Common, 225, 1, 7, vol, summa);
    const CalcOutcome outcome = run();
    QCOMPARE(outcome.failedRows, 0);
    QCOMPARE(
        CalcTables::rows(db_, QStringLiteral("rschur"), 1, QStringLiteral("usl,proc"), QStringLiteral("usl")),
        (QStringList{"1 33.34", "2 33.33", "3 33.33", "100 NULL"}));
    QCOMPARE(common(), rows);
}

void TestCalcCosts::directCostsGoToTheirService() {
    // Direct costs use no percentages, but a period without hours is refused, so some hours must
    // exist.
    percentagesFrom({1, 1, 1});
    CalcTables::expense(db_, Jan, 2, 225, 1, 0, 0.0, 100);
    CalcTables::expense(db_, Feb, 2, 225, 1, 0, 0.0, 50.5);       // the same key in another month: summed
    CalcTables::expense(db_, Feb, 2, 225, 1, 0, 0.0, 1.25, 4, 2); // another source kind: summed too
    CalcTables::expense(db_, Feb, 3, 225, 1, 4, 2.5, 10);
    CalcTables::expense(db_, QDate(2024, 4, 1), 2, 225, 1, 0, 0.0, 1000); // after the period
    run();
    // Service 2: 100 + 50.5 + 1.25 = 151.75 in one row.
    QCOMPARE(direct(), (QStringList{"2 225 1 0 151.75 0", "3 225 1 4 10 2.5"}));
    QCOMPARE(common(), QStringList{});
}

void TestCalcCosts::linesOutsideTheCalculation_data() {
    QTest::addColumn<int>("kodusl");
    QTest::addColumn<QVariant>("kodzp"); // invalid: no spruslc row
    QTest::addColumn<int>("kvd");
    // Cost services 50 and 1 are mapped by init, so only the kind, 2 instead of the 4 used below,
    // keeps these two lines out.
    QTest::newRow("kind 2") << 50 << QVariant(100) << 2;
    QTest::newRow("kind 2, direct") << 1 << QVariant(1) << 2;
    QTest::newRow("kodzp 0") << 60 << QVariant(0) << 4;
    // A variant with a type but no value is null yet valid, so the spruslc row is written with an
    // empty kodzp.
    QTest::newRow("kodzp empty") << 61 << QVariant(QMetaType::fromType<int>()) << 4;
    QTest::newRow("kodzp 150") << 62 << QVariant(150) << 4;
    QTest::newRow("no spruslc row") << 63 << QVariant() << 4;
}

void TestCalcCosts::linesOutsideTheCalculation() {
    QFETCH(int, kodusl);
    QFETCH(QVariant, kodzp);
    QFETCH(int, kvd);
    percentagesFrom({1, 1, 1});
    // 50 and 1 already have their rows from init.
    if (kodusl >= 60 && kodzp.isValid())
        CalcTables::costService(db_, kodusl, kodzp);
    CalcTables::expense(db_, Jan, kodusl, 225, 1, 0, 0.0, 100, kvd);
    run();
    QCOMPARE(direct(), QStringList{});
    QCOMPARE(common(), QStringList{});
}

void TestCalcCosts::shareRoundingToNothingGetsNoRow() {
    percentagesFrom({18, 1, 1}); // 90, 5, 5
    // 90 % of 0.08 is 0.072, rounded to 0.07.
    CalcTables::expense(db_, Jan, Common, 225, 1, 0, 0.0, 0.08);
    run();
    // 5 % of 0.08 rounds to 0.00: services 2 and 3 get no row; the residue 0.01 goes to service 1.
    QCOMPARE(common(), (QStringList{"1 225 1 0 0.08 0", "100 225 1 0 0.08 0"}));
}

void TestCalcCosts::withoutPercentagesCommonLinesStayWhole() {
    CalcTables::payrollService(db_, 11, 1);
    CalcTables::hours(db_, 7, Jan, 11, 100); // core staff only: no percentages
    CalcTables::expense(db_, Jan, Common, 225, 1, 0, 0.0, 500);
    CalcTables::expense(db_, Jan, 1, 225, 2, 0, 0.0, 70);
    run();
    // Hours exist, so the run is not refused, but rschur stays empty and there is nothing to split
    // by.
    QCOMPARE(CalcTables::rows(db_, QStringLiteral("rschur"), 1), QStringList{});
    QCOMPARE(common(), QStringList{"100 225 1 0 500 0"});
    QCOMPARE(direct(), QStringList{"1 225 2 0 70 0"});
}

QTEST_GUILESS_MAIN(TestCalcCosts)
#include "test_calc_costs.moc"
