// The arithmetic of the calculation without a database: an employee's hours spread over his services, the
// service percentages and their correction to 100, and a common cost split over the services.
#include "engine/calc/CostShares.h"
#include "engine/calc/HoursShares.h"
#include "engine/io/Rounding.h"

#include <QTest>

using Doubles = QList<double>;
using Ints = QList<int>;
// QTest carries each cell of a data table by its meta type, so both list aliases are declared
// before a column or a QFETCH uses them.
Q_DECLARE_METATYPE(Doubles)
Q_DECLARE_METATYPE(Ints)

namespace {
// Percentages as text: "NULL" where a service gets none.
QStringList percentText(const std::vector<std::optional<double>>& proc) {
    // Fifteen significant digits drop the binary tail of a double, so a corrected share compares
    // as "33.34" and a full one as "100" without a tolerance. An absent percentage stays distinct
    // from a percentage of 0.
    QStringList text;
    for (const auto& p : proc)
        text << (p ? QString::number(*p, 'g', 15) : QStringLiteral("NULL"));
    return text;
}
} // namespace

// QtTest calls the private slots as tests and runs each one once per row of the slot with the same
// name and the suffix _data. The rows pass plain values to the calculation functions, so none
// depends on another.
class TestCalcShares : public QObject {
    Q_OBJECT
private slots:
    void employeeHours_data();
    void employeeHours();
    void percentages_data();
    void percentages();
    void commonCost_data();
    void commonCost();
};

void TestCalcShares::employeeHours_data() {
    QTest::addColumn<double>("unassigned");
    QTest::addColumn<Ints>("services");
    QTest::addColumn<Doubles>("loaded"); // per service; a negative value: the service has no loaded hours
    QTest::addColumn<Doubles>("shares");
    QTest::addColumn<bool>("addsUp");

    // The worked examples.
    QTest::newRow("10 over 1,1,1: +0.01 on the first")
        << 10.0 << Ints{1, 2, 3} << Doubles{1, 1, 1} << Doubles{3.34, 3.33, 3.33} << true;
    // Shares are rounded to hundredths before the check: 2/3 gives 0.67 three times, 2.01
    // together, so 0.01 comes off the first.
    QTest::newRow("2 over 1,1,1: -0.01 on the first")
        << 2.0 << Ints{1, 2, 3} << Doubles{1, 1, 1} << Doubles{0.66, 0.67, 0.67} << true;
    QTest::newRow("8 over 30,0.05,10")
        << 8.0 << Ints{1, 2, 3} << Doubles{30, 0.05, 10} << Doubles{6, 0, 2} << true;
    QTest::newRow("8 on one service") << 8.0 << Ints{5} << Doubles{123.4} << Doubles{8} << true;

    // Edge cases that decide a value.
    QTest::newRow("one service without loaded hours takes all")
        << 7.25 << Ints{9} << Doubles{-1} << Doubles{7.25} << true;
    QTest::newRow("one service: the hours rounded")
        << 7.256 << Ints{9} << Doubles{3} << Doubles{7.26} << true;
    QTest::newRow("loaded hours of 0.1 take no share")
        << 8.0 << Ints{1, 2} << Doubles{0.1, 10} << Doubles{0, 8} << true;
    // Nobody can take the 8 hours, so the shares stay 0 and addsUp() is what reveals the loss.
    // Zero hours without a service do add up, see below.
    QTest::newRow("none above 0.1: nothing distributed")
        << 8.0 << Ints{1, 2} << Doubles{0.1, -1} << Doubles{0, 0} << false;
    QTest::newRow("no service") << 8.0 << Ints{} << Doubles{} << Doubles{} << false;
    QTest::newRow("no hours, no service") << 0.0 << Ints{} << Doubles{} << Doubles{} << true;
    // 0.04/3 rounds to 0.01 three times, 0.03 together. The missing 0.01 is not put on shares this
    // small, so the result is left not adding up.
    QTest::newRow("difference no share can take")
        << 0.04 << Ints{1, 2, 3} << Doubles{1, 1, 1} << Doubles{0.01, 0.01, 0.01} << false;
    QTest::newRow("difference of -0.01 cannot empty a share of 0.01")
        << 0.02 << Ints{1, 2, 3} << Doubles{1, 1, 1} << Doubles{0.01, 0.01, 0.01} << false;
    // The rounded shares are 0.01, 0.50 and 0.50, 1.01 together. The first share is too small to
    // take the missing 0.01, so the second becomes 0.51.
    QTest::newRow("difference skips a share too small")
        << 1.02 << Ints{1, 2, 3} << Doubles{0.2, 10, 10} << Doubles{0.01, 0.51, 0.5} << true;
    QTest::newRow("negative hours") << -5.0 << Ints{1, 2} << Doubles{1, 1} << Doubles{-2.5, -2.5} << true;
    QTest::newRow("codes of 30 and above")
        << 9.0 << Ints{12, 31, 45} << Doubles{1, 2, 6} << Doubles{1, 2, 6} << true;
}

void TestCalcShares::employeeHours() {
    QFETCH(double, unassigned);
    QFETCH(Ints, services);
    QFETCH(Doubles, loaded);
    QFETCH(Doubles, shares);
    QFETCH(bool, addsUp);

    LoadedHours table;
    for (int i = 0; i < services.size(); ++i) {
        // A negative value leaves the service out of the table altogether, which is a different
        // input from a service with 0 loaded hours.
        if (loaded[i] >= 0)
            table[services[i]] = loaded[i];
    }
    const EmployeeDistribution d =
        distributeEmployeeHours(unassigned, {services.begin(), services.end()}, table);
    Doubles got;
    for (int i = 0; i < int(d.shares.size()); ++i) {
        QCOMPARE(d.shares[i].usl, services[i]);
        got << d.shares[i].hours;
    }
    // Comparing the whole lists also catches a missing share, which the loop above would pass over
    // because it runs over the returned shares.
    QCOMPARE(got, shares);
    QCOMPARE(d.addsUp(), addsUp);
    // The result keeps the hours rounded to hundredths: 7.256 comes back as 7.26, and that is what
    // the shares must add up to.
    QCOMPARE(d.unassigned, round2(unassigned));
}

void TestCalcShares::percentages_data() {
    QTest::addColumn<Doubles>("hours");
    QTest::addColumn<Doubles>("loaded"); // a negative value: no loaded hours
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("thirds: 99.99 corrected on the first")
        << Doubles{1, 1, 1} << Doubles{-1, -1, -1} << QStringList{"33.34", "33.33", "33.33"};
    QTest::newRow("sixths: 100.02 corrected on the first")
        << Doubles{1, 1, 1, 1, 1, 1} << Doubles{-1, -1, -1, -1, -1, -1}
        << QStringList{"16.65", "16.67", "16.67", "16.67", "16.67", "16.67"};
    // 42.16 + 42.16 + 15.69 adds up to 100.00999999999999 in floating point: still 0.01 too much.
    QTest::newRow("floating total just above 100.01")
        << Doubles{387, 387, 144} << Doubles{-1, -1, -1} << QStringList{"42.15", "42.16", "15.69"};
    // 22.62 + 9.34 + 52.46 + 15.57 adds up to 99.99000000000001: still 0.01 short.
    QTest::newRow("floating total just below 99.99") << Doubles{138, 57, 320, 95} << Doubles{-1, -1, -1, -1}
                                                     << QStringList{"22.62", "9.34", "52.47", "15.57"};
    // Both kinds of hours count: 10 + 30 = 40 and 20 make 60, so the percentages are 66.67 and
    // 33.33 and need no correction.
    QTest::newRow("distributed and loaded hours together")
        << Doubles{10, 20} << Doubles{30, -1} << QStringList{"66.67", "33.33"};
    // The service of 0.1 hours still counts in the total: 49.75 twice, corrected by 0.5 on the first.
    QTest::newRow("0.1 hours or less: no percentage")
        << Doubles{0.05, 10, 10} << Doubles{0.05, -1, -1} << QStringList{"NULL", "50.25", "49.75"};
    QTest::newRow("nothing above 0.1")
        << Doubles{0.1, 0.05} << Doubles{-1, -1} << QStringList{"NULL", "NULL"};
    QTest::newRow("one service") << Doubles{7} << Doubles{-1} << QStringList{"100"};
}

void TestCalcShares::percentages() {
    QFETCH(Doubles, hours);
    QFETCH(Doubles, loaded);
    QFETCH(QStringList, expected);
    std::vector<ServiceHours> rows;
    for (int i = 0; i < hours.size(); ++i) {
        ServiceHours r{i + 1, hours[i], std::nullopt};
        if (loaded[i] >= 0)
            r.hoursz = loaded[i];
        rows.push_back(r);
    }
    const auto proc = servicePercentages(rows);
    QCOMPARE(percentText(proc), expected);

    double total = 0;
    for (const auto& p : proc)
        total += p.value_or(0);
    // When no service is above 0.1 hours every percentage is NULL and the total is 0. In the other
    // rows the corrected percentages must give exactly 100 once floating noise is rounded away.
    if (total != 0)
        QCOMPARE(round2(total), 100.0);
}

void TestCalcShares::commonCost_data() {
    QTest::addColumn<double>("summa");
    QTest::addColumn<double>("vol");
    QTest::addColumn<Doubles>("percent");    // services 1, 2, 3...
    QTest::addColumn<QStringList>("shares"); // "usl summa vol" of the kept shares

    const Doubles thirds{33.34, 33.33, 33.33};
    // The worked examples.
    QTest::newRow("1000 and 3") << 1000.0 << 3.0 << thirds
                                << QStringList{"1 333.4 1", "2 333.3 1", "3 333.3 1"};
    // Money and volume are corrected separately. Money: 0.02 three times is 0.06, so the largest
    // percentage gives up 0.01. Volume: 2.33 three times is 6.99, so the same service gains 0.01.
    QTest::newRow("0.05 and 7: residues -0.01 and +0.01")
        << 0.05 << 7.0 << thirds << QStringList{"1 0.01 2.34", "2 0.02 2.33", "3 0.02 2.33"};
    QTest::newRow("-60: nothing kept") << -60.0 << 0.0 << thirds << QStringList{};

    // Edge cases.
    QTest::newRow("a share rounding to 0 is not kept")
        << 0.08 << 0.0 << Doubles{90, 5, 5} << QStringList{"1 0.08 0"};
    QTest::newRow("residue on the first of equal largest")
        << 0.1 << 0.0 << Doubles{50, 50} << QStringList{"1 0.05 0", "2 0.05 0"};
    // Half of 0.03 rounds up to 0.02 twice, 0.04 together; the surplus of 0.01 comes off the first
    // of the two equal percentages.
    QTest::newRow("residue on the first of equal largest, uneven")
        << 0.03 << 0.0 << Doubles{50, 50} << QStringList{"1 0.01 0", "2 0.02 0"};
    QTest::newRow("percentages below 0.01 take no part")
        << 100.0 << 1.0 << Doubles{0, 100, 0.001} << QStringList{"2 100 1"};
    QTest::newRow("no percentages") << 100.0 << 1.0 << Doubles{} << QStringList{};
    // A third of 0.01 rounds to 0 for each service, and the residue does not revive a share:
    // nothing is kept.
    QTest::newRow("tiny line") << 0.01 << 0.0 << thirds << QStringList{};
}

void TestCalcShares::commonCost() {
    QFETCH(double, summa);
    QFETCH(double, vol);
    QFETCH(Doubles, percent);
    QFETCH(QStringList, shares);
    std::vector<ServicePercentage> p;
    for (int i = 0; i < percent.size(); ++i)
        p.push_back({i + 1, percent[i]});
    QStringList got;
    for (const CostShare& s : splitCommonCost(summa, vol, p))
        got << QStringLiteral("%1 %2 %3")
                   .arg(s.usl)
                   .arg(QString::number(s.summa, 'g', 15), QString::number(s.vol, 'g', 15));
    QCOMPARE(got, shares);
}

// The calculation needs no widgets, so this main creates a core application without a GUI and the
// test runs without a display.
QTEST_GUILESS_MAIN(TestCalcShares)
#include "test_calc_shares.moc"
