// The calculation's safety net: the check before a run against what the run then leaves out, the
// comparison of two calculations (engine, workbook, window, kovctl) and the charts of the results with
// the skin they follow.
#include "WorkbookSnapshot.h"
#include "support/CalcTables.h"
#include "support/InstitutionGenerator.h"
#include "support/KovctlProcess.h"
#include "support/PrintedPages.h"
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"

#include "engine/calc/CalcComparison.h"
#include "engine/calc/CalcRun.h"
#include "engine/calc/PreRunCheck.h"
#include "engine/core/Db.h"
#include "engine/core/ProgramVersion.h"
#include "engine/core/SchemaVersion.h"
#include "engine/core/Ucompar.h"
#include "engine/io/NumberText.h"
#include "engine/io/WorkbookModel.h"
#include "engine/io/WorkbookReader.h"
#include "windows/calc/CalcCharts.h"
#include "windows/calc/CompareWindow.h"
#include "windows/calc/PreRunCheckDialog.h"
#include "windows/calc/Rsproc1e.h"
#include "windows/calc/Rsproc1s.h"
#include "windows/forms/ReportPrintButton.h"
#include "windows/forms/SavedReportBar.h"
#include "windows/forms/Skins.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QComboBox>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <set>

using PreRunCheck::Kind;

namespace {
// Both dates are first days of a month, the form in which the hand-made cases store their hours
// and costs. Period bounds are inclusive, so Jan to Feb takes in both months and Jan to Jan takes
// January alone.
const QDate Jan(2024, 1, 1);
const QDate Feb(2024, 2, 1);

// Silences the rows a run reports; generated and hand-made data are loaded whole.
class QuietSink : public MessageSink {
public:
    // Collects the texts where a window would show them, so that runCalc can demand an empty list
    // and print the offending rows when it is not.
    void rowFailed(const RowFailure& failure) override { failures << failure.text; }
    QStringList failures;
};

// Runs the calculation and fails the test if a single row was reported. QCOMPARE returns from this
// helper only, so after a failure the calling test goes on with whatever results there are. The
// later failures in such a log are consequences, and the first one is the one to read.
void runCalc(const QSqlDatabase& db, int npp, const QDate& fd1, const QDate& fd2) {
    QuietSink sink;
    const CalcOutcome outcome = runCalculation(db, {npp, fd1, fd2, true}, sink);
    QCOMPARE(outcome.npp, npp);
    QCOMPARE(sink.failures, QStringList{});
}

double sum(const QSqlDatabase& db, const QString& sql, std::initializer_list<Binding> values) {
    return scalar(db, sql, values).toDouble();
}

// Values compared to the thousandth: sums of the same hundredths in another order differ in the last
// binary digits only.
qint64 thousandths(double value) {
    // Rounding to the nearest whole makes the comparison exact: 0.1 + 0.2 and 0.3 differ as
    // doubles, yet both give 300. The smallest amounts in the tests, 0.01 h, give 10 and so do not
    // vanish.
    return qRound64(value * 1000);
}

// Per code, in cents, of the check's lines of the given kinds.
std::map<int, qint64> linesByCode(const PreRunCheck::Result& r, std::initializer_list<Kind> kinds,
                                  bool hours) {
    // The key is the line's code, and what a code stands for depends on the kind: an employee, a
    // payroll service, a calculation service. Kinds asked for together must share one meaning
    // where the codes themselves are compared, otherwise unrelated lines add up under one key.
    std::map<int, qint64> m;
    for (const PreRunCheck::Line& l : r.lines)
        if (std::find(kinds.begin(), kinds.end(), l.kind) != kinds.end())
            m[l.code] += thousandths(hours ? l.hours : l.amount);
    // A line worth zero still gets an entry here, while byCode drops zeros. A check that listed a
    // line with nothing behind it would therefore make the two maps differ, and the comparison
    // would catch it.
    return m;
}

// Adds values already rounded line by line, so the result is a whole number of thousandths. Here
// kinds with different meanings of the code may be mixed, since the codes are thrown away.
qint64 total(const PreRunCheck::Result& r, std::initializer_list<Kind> kinds, bool hours) {
    qint64 t = 0;
    for (const auto& [code, value] : linesByCode(r, kinds, hours))
        t += value;
    return t;
}

// Rows of a query as code -> value in cents, values of half a cent or less left out.
std::map<int, qint64> byCode(const QSqlDatabase& db, const QString& sql,
                             std::initializer_list<Binding> values) {
    // The query gives the code in column 0 and the value in column 1. Values are assigned, not
    // added, so it must return one row per code: with two rows for a code the later would replace
    // the earlier. A NULL value reads as 0 and is left out.
    std::map<int, qint64> m;
    QSqlQuery q = runQuery(db, sql, values);
    while (q.next())
        if (const qint64 c = thousandths(q.value(1).toDouble()); c != 0)
            m[q.value(0).toInt()] = c;
    return m;
}

// The reference books every hand-made case starts from: calculation services 1..3 (and 31), payroll
// services 11..13 on them, code 100 on none, cost service 1 direct on service 1 and 50 common.
void baseBooks(const QSqlDatabase& db) {
    // The names matter: the expected texts and chart labels quote them as "Услуга 2" or "Услуга
    // 31". Code 31 is there for the case of a service code above 29.
    for (int usl : {1, 2, 3, 31})
        runQuery(db, QStringLiteral("insert into spruslz (usl,nmkl) values(:u,:n)"),
                 {{"u", usl}, {"n", QStringLiteral("Услуга %1").arg(usl)}});
    // The third argument is the calculation service, so 11 goes to service 1, 12 to 2 and 13 to 3.
    for (int code = 11; code <= 13; ++code)
        CalcTables::payrollService(db, code, code - 10);
    // 100 in the place of a calculation service means "none". Hours on payroll code 100 are
    // therefore hours without a service, and costs of cost service 50 belong to no single service
    // but are common.
    CalcTables::payrollService(db, 100, 100);
    CalcTables::costService(db, 1, 1);
    CalcTables::costService(db, 50, 100);
    // Only employees 1 and 2 get a name. The cases that add employee 3 or 4 leave them out of the
    // book, which is why their expected lines begin with a bare "Сотрудник:".
    CalcTables::employee(db, 1, QStringLiteral("Иванов И.И."));
    CalcTables::employee(db, 2, QStringLiteral("Петров П.П."));
}

// The cases of the check, each on top of a core employee (kp 1, 10 h on service 1), a non-core one
// (kp 2, 5 h spread over service 1) and 1,000 of direct costs on service 1, where nothing is left out.
void fillCase(const QSqlDatabase& db, const QString& name) {
    // The name selects one branch below, and a name that matches none leaves the plain base: 15 h
    // and 1,000.00, all distributed. The row "nothing left out" uses exactly that, but a misspelt
    // name would also end up there without any complaint.
    baseBooks(db);
    // Employee 1 has hours on a service and so is core staff. Employee 2 has hours on code 100
    // only, and the composition naming code 11 tells where his 5 h go. Service 1 ends up with 10 +
    // 5 = 15 h.
    CalcTables::hours(db, 1, Jan, 11, 10);
    CalcTables::hours(db, 2, Jan, 100, 5);
    CalcTables::composition(db, 2, Jan, 11);
    CalcTables::expense(db, Jan, 1, 211, 1, 0, 0.0, 1000);

    if (name == QLatin1String("payroll service without kodz")) {
        // An empty QVariant stores NULL, which must be reported in other words than the 100 of the
        // next case: "not given" against "none".
        CalcTables::payrollService(db, 14, QVariant());
        CalcTables::hours(db, 1, Feb, 14, 8);
    } else if (name == QLatin1String("payroll service on none (100)")) {
        CalcTables::payrollService(db, 15, 100);
        CalcTables::hours(db, 1, Feb, 15, 8);
    } else if (name == QLatin1String("payroll service not in the book")) {
        CalcTables::hours(db, 1, Feb, 16, 8);
    } else if (name == QLatin1String("small hours")) {
        // Exactly the threshold. Hours up to and including 0.01 are left out, so a comparison
        // written as "less than" would let this row through.
        CalcTables::hours(db, 1, Feb, 11, 0.01);
    } else if (name == QLatin1String("service without non-core staff")) {
        // Code 12 leads to service 2, on which no non-core employee has a composition. The service
        // has 6 loaded hours, but no row from which a percentage could be worked out.
        CalcTables::hours(db, 1, Feb, 12, 6);
    } else if (name == QLatin1String("core staff with unassigned hours")) {
        // These hours lie in February, where the employee has none on a service. The 10 h of
        // January do not cover them because the excess is taken month by month: 3 - 0 = 3 h are
        // left out.
        CalcTables::hours(db, 1, Feb, 100, 3);
    } else if (name == QLatin1String("core staff total above his hours per service")) {
        // The same month as his 10 h on service 1, so only the part above them is lost: 12 - 10 =
        // 2 h. With 10 h in the next case the excess is 0 and no line may appear.
        CalcTables::hours(db, 1, Jan, 100, 12);
    } else if (name == QLatin1String("core staff total within his hours per service")) {
        CalcTables::hours(db, 1, Jan, 100, 10);
    } else if (name == QLatin1String("payroll totals")) {
        // Codes 101 and 102 hold payroll totals, which repeat hours already loaded elsewhere. On
        // "none" or on NULL they are in order and must not be reported as unmapped services.
        // Employee 2 has one as well, so a total must not make him core staff either.
        CalcTables::payrollService(db, 101, 100);
        CalcTables::payrollService(db, 102, QVariant());
        for (int kp : {1, 2})
            CalcTables::hours(db, kp, Jan, 101, 15);
        CalcTables::hours(db, 1, Jan, 102, 4);
    } else if (name == QLatin1String("payroll total mapped")) {
        // A total mapped to a real service is an error of its own kind: its 10 h are loaded into
        // service 1 on top of the true 10 h and shift the shares of the services.
        CalcTables::payrollService(db, 101, 1);
        CalcTables::hours(db, 1, Jan, 101, 10);
    } else if (name == QLatin1String("composition of code 4 only")) {
        // Code 4 is properly mapped to service 1, so nothing but its special exclusion can leave
        // the 7 h undistributed. Without the mapping the case would look like a composition on no
        // service.
        CalcTables::payrollService(db, 4, 1);
        CalcTables::hours(db, 3, Jan, 100, 7);
        CalcTables::composition(db, 3, Jan, 4);
    } else if (name == QLatin1String("no composition")) {
        CalcTables::hours(db, 3, Jan, 100, 7);
    } else if (name == QLatin1String("composition on no service")) {
        CalcTables::payrollService(db, 14, QVariant());
        CalcTables::hours(db, 3, Jan, 100, 7);
        CalcTables::composition(db, 3, Jan, 14);
    } else if (name == QLatin1String("services without loaded hours")) {
        // The composition leads to services 2 and 3, both mapped, but neither has loaded hours to
        // take a share by. All 8 h of employee 3 stay undistributed.
        CalcTables::hours(db, 3, Jan, 100, 8);
        CalcTables::composition(db, 3, Jan, 12);
        CalcTables::composition(db, 3, Jan, 13);
    } else if (name == QLatin1String("service of 0.1 hours")) {
        // Service 2 has exactly 0.1 h, the limit up to which it gets no percentage. The
        // composition of employee 2 gives it non-core staff, so that the line is about the
        // percentage and not about missing staff. Only the 0.1 h is expected as lost, so his 5 h
        // must still go to service 1 whole.
        CalcTables::hours(db, 4, Jan, 12, 0.1);
        CalcTables::composition(db, 2, Jan, 12);
    } else if (name == QLatin1String("other kind of activity")) {
        // The last argument is the kind of activity. The other calls leave it at its default,
        // which the calculation accepts, while kind 2 is left out.
        CalcTables::expense(db, Jan, 1, 211, 2, 0, 0.0, 100, 2);
    } else if (name == QLatin1String("cost service without kodzp")) {
        CalcTables::costService(db, 60, 0);
        CalcTables::expense(db, Jan, 60, 211, 3, 0, 0.0, 250);
    } else if (name == QLatin1String("cost service not in the book")) {
        CalcTables::expense(db, Feb, 77, 211, 3, 0, 0.0, 40.5);
    } else if (name == QLatin1String("negative common line")) {
        // Cost service 50 is common, so this is a negative amount to be shared out. It is reported
        // with its sign, and the amount left out becomes -60.
        CalcTables::expense(db, Jan, 50, 226, 4, 0, 0.0, -60);
    } else if (name == QLatin1String("common costs without percentages")) {
        // No hours at all, so no service has a percentage.
        runQuery(db, QStringLiteral("delete from mtusl"));
        // Both the hours and the compositions of the base go, while the 1,000.00 of direct costs
        // stay. This leaves the period without hours, the state in which checkLines expects the
        // run to refuse.
        runQuery(db, QStringLiteral("delete from lsusl"));
        CalcTables::expense(db, Jan, 50, 226, 4, 0, 0.0, 500);
    } else if (name == QLatin1String("service code above 29")) {
        // The composition gives service 31 non-core staff and so a percentage. Nothing is lost in
        // this case: the single line is a note about the code, and the hours count as distributed.
        CalcTables::payrollService(db, 17, 31);
        CalcTables::hours(db, 1, Feb, 17, 12);
        CalcTables::composition(db, 2, Jan, 17);
    }
}
} // namespace

// Qt Test runs each slot once per row of the slot of the same name ending in _data, or once if
// there is none. Tests that use a database create their own, so none relies on what an earlier one
// left behind and a single test can be run alone.
class TestCheckCompare : public QObject {
    Q_OBJECT
private slots:
    void checkMatchesRunOnGeneratedData_data();
    void checkMatchesRunOnGeneratedData();
    void checkLines_data();
    void checkLines();
    void checkWritesNothing();
    void checkTellsEmptyPeriod_data();
    void checkTellsEmptyPeriod();
    void checkRefusesPeriod_data();
    void checkRefusesPeriod();
    void overflowFailsCheckAndRun();

    void compareWithItself();
    void compareTwoCalculations();
    void compareRefusesMissingNumber_data();
    void compareRefusesMissingNumber();
    void comparisonWorkbook();
    void kovctlCheckAndCompare();

    void moneyAxisLabelsHaveRoom_data();
    void moneyAxisLabelsHaveRoom();
    void serviceLabels_data();
    void serviceLabels();
    void chartSeriesFollowResults();
    void chartsFollowSkin_data();
    void chartsFollowSkin();
    void compareWindow();
    void checkDialogListsLines();
    void journalChoosesNumbers();
};

void TestCheckCompare::checkMatchesRunOnGeneratedData_data() {
    // The columns are fetched by name and type in the test, so a renamed or retyped column must be
    // changed in both places. The seeds keep the generated data the same from run to run, so that
    // a failing row can be repeated.
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("special");
    QTest::addColumn<int>("months");
    QTest::addColumn<bool>("totalMapped"); // the payroll total 101 wrongly mapped to service 1
    QTest::newRow("special cases, seed 1") << 1u << true << 12 << false;
    QTest::newRow("special cases, seed 7") << 7u << true << 6 << false;
    QTest::newRow("plain institution") << 3u << false << 12 << false;
    QTest::newRow("special cases, one month") << 11u << true << 1 << false;
    QTest::newRow("plain institution, total mapped") << 5u << false << 3 << true;
    QTest::newRow("special cases, total mapped") << 13u << true << 4 << true;
}

namespace {
// The hours a run is meant to distribute, each once, from the source rows: every hour on a service (not
// 100, 101 or 102); a non-core employee's hours without a service; a core employee's hours without a
// service beyond his hours per service, month by month. Core staff as the run found them (rskpuz).
struct MeantHours {
    // Kept as an unrounded sum because the tests subtract other sums from it before rounding. The
    // excess below is rounded already, as it is compared directly with the lines of the check.
    double total = 0;
    std::map<int, qint64> coreExcess; // per core employee, in thousandths
};

// Works the expected hours out from the source rows, apart from the check's own code. It needs the
// results of calculation 1 to know who is core staff, so it may be called only after runCalc with
// that number.
MeantHours meantHours(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2) {
    std::set<int> core;
    // An employee is core staff if the run stored hours for him on a real service. The condition
    // usl<100 keeps out rows under 100, which is no service.
    QSqlQuery c = runQuery(db, QStringLiteral("select distinct kp from rskpuz where npp=1 and usl<100"));
    while (c.next())
        core.insert(c.value(0).toInt());
    MeantHours m;
    std::map<int, double> excess;
    QSqlQuery q = runQuery(db,
                           QStringLiteral("select kp, fd, usl, hoursd from mtusl where fd>=:fd1 and fd<=:fd2 "
                                          "order by kp, fd"),
                           {{"fd1", fd1}, {"fd2", fd2}});
    std::map<std::pair<int, QDate>, std::pair<double, double>> months; // (kp, month) -> (100, per service)
    while (q.next()) {
        const int usl = q.value(2).toInt();
        const double h = q.value(3).toDouble();
        // Indexing creates a pair of zeros for a new employee and month, and the references add
        // straight into it. An employee with hours of one sort only therefore has 0 for the other.
        auto& [unassigned, perService] = months[{q.value(0).toInt(), q.value(1).toDate()}];
        // Codes 101 and 102 match neither branch and are skipped, as they would count the same
        // hours twice. All other codes go to perService, even unmapped ones: such hours were meant
        // to be distributed and must show up as left out.
        if (usl == 100)
            unassigned += h;
        else if (usl != 101 && usl != 102)
            perService += h;
    }
    for (const auto& [key, hours] : months) {
        const auto& [unassigned, perService] = hours;
        m.total += perService;
        // For non-core staff the hours on code 100 count whole. For core staff only the excess
        // does: 12 h on code 100 with 10 h on services give 10 + 2 = 12, while 10 and 10 give just
        // 10. A month below its hours per service lowers nothing in another month.
        if (!core.count(key.first))
            m.total += unassigned;
        else if (unassigned > perService) {
            m.total += unassigned - perService;
            excess[key.first] += unassigned - perService;
        }
    }
    // Rounded once per employee after all months are added, and zeros are dropped, because the
    // check has no line for an employee without an excess.
    for (const auto& [kp, hours] : excess)
        if (const qint64 t = thousandths(hours); t != 0)
            m.coreExcess[kp] = t;
    return m;
}
} // namespace

// Compares the check with the run through the result tables, group by group: hours, money,
// employees, services and payroll services. Each expected value comes from SQL on the source and
// result tables, so a rule changed in either the check or the calculation alone shows up as a
// difference here.
void TestCheckCompare::checkMatchesRunOnGeneratedData() {
    QFETCH(quint32, seed);
    QFETCH(bool, special);
    QFETCH(int, months);
    QFETCH(bool, totalMapped);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    InstitutionShape shape;
    shape.specialCases = special;
    shape.months = months;
    const GeneratedInstitution g = generateInstitution(db, seed, shape);
    // Must come before both the check and the run, or they would see different mappings and
    // disagree for that reason alone.
    if (totalMapped)
        runQuery(db, QStringLiteral("update sprusl set kodz=1 where usl=101"));

    // The check goes first, before calculation 1 has been stored, so its figures are a true
    // prediction and not read back from the results.
    const PreRunCheck::Result r = PreRunCheck::check(db, g.fd1, g.fd2);
    runCalc(db, 1, g.fd1, g.fd2);
    // Both lists are named variables, which keeps the bindings alive to the end of the test. They
    // are passed to many queries below.
    const std::initializer_list<Binding> period{{"fd1", g.fd1}, {"fd2", g.fd2}};
    const std::initializer_list<Binding> npp{{"npp", 1}};

    // Hours: each counted once; loaded = distributed + left out, exactly. The hours behind the
    // percentages are the run's, less the totals a wrong mapping fed into service 1.
    const MeantHours meant = meantHours(db, g.fd1, g.fd2);
    // Takes the hours that stand behind a percentage: own hours plus those spread from non-core
    // staff. Either column may be NULL, hence the coalesce. Rows from 100 up are no services, and
    // a row without a percentage takes no part in sharing the costs.
    const double countedHours =
        sum(db,
            QStringLiteral("select sum(coalesce(hours,0)+coalesce(hoursz,0)) from rschur "
                           "where npp=:npp and usl<100 and proc is not null"),
            npp);
    // The condition hoursd>0.01 is the limit the loading of hours uses, so totals too small to be
    // loaded do not count as a distortion either.
    const double wronglyLoaded =
        totalMapped ? sum(db,
                          QStringLiteral("select sum(hoursd) from mtusl where fd>=:fd1 and fd<=:fd2 and "
                                         "usl=101 and hoursd>0.01"),
                          period)
                    : 0.0;
    QCOMPARE(total(r, {Kind::TotalMapped}, true), thousandths(wronglyLoaded));
    // Behind a percentage only where service 1 has one.
    const bool serviceOneCounted =
        scalar(db, QStringLiteral("select proc from rschur where npp=1 and usl=1")).isValid();
    // When service 1 has no percentage its hours are not in countedHours at all, and subtracting
    // the totals anyway would make the expected value too low by that much.
    const double wronglyCounted = serviceOneCounted ? wronglyLoaded : 0.0;
    QCOMPARE(thousandths(r.loadedHours), thousandths(meant.total));
    QCOMPARE(thousandths(r.distributedHours), thousandths(countedHours - wronglyCounted));
    QCOMPARE(thousandths(r.hoursLeftOut()), thousandths(meant.total - (countedHours - wronglyCounted)));
    // A check of the result against itself, where the three comparisons above hold it against the
    // database. Every loaded hour must be either distributed or named in a line, with nothing lost
    // between them and nothing counted twice.
    QCOMPARE(thousandths(r.loadedHours), thousandths(r.distributedHours + r.hoursLeftOut()));

    // Money: loaded minus direct costs and distributed common costs.
    const double loadedAmount =
        sum(db, QStringLiteral("select sum(summa) from zatr1c where fd>=:fd1 and fd<=:fd2"), period);
    // Three sums split the money. Direct costs stand in rszatrz under their service. In rszatrr,
    // code 100 holds the common costs to be shared and the codes below 100 hold the shares handed
    // out.
    const double direct =
        sum(db, QStringLiteral("select sum(summa) from rszatrz where npp=:npp and usl<100"), npp);
    const double shares =
        sum(db, QStringLiteral("select sum(summa) from rszatrr where npp=:npp and usl<100"), npp);
    const double common =
        sum(db, QStringLiteral("select sum(summa) from rszatrr where npp=:npp and usl=100"), npp);
    QCOMPARE(thousandths(r.loadedAmount), thousandths(loadedAmount));
    QCOMPARE(thousandths(r.amountLeftOut()), thousandths(loadedAmount - direct - shares));
    // What the common pool holds and no service received. With a pool of 500 and no service to
    // share it among, this is 500 - 0 = 500.
    QCOMPARE(total(r, {Kind::CommonLeftOut}, false), thousandths(common - shares));
    // What never reached the result tables: costs of another kind of activity or of an unmapped
    // cost service. Together with the line above it accounts for the whole amount left out, since
    // the common costs cancel out of the sum.
    QCOMPARE(total(r, {Kind::OtherActivity, Kind::UnmappedCost}, false),
             thousandths(loadedAmount - direct - common));

    // Each non-core employee's unassigned hours less what the run gave his services; each core
    // employee's hours without a service beyond his hours per service.
    const std::map<int, qint64> employees = byCode(
        db,
        QStringLiteral("select mt.kp, sum(mt.hoursd) - coalesce((select sum(r.hours) from rskpur r where "
                       "r.npp=:npp and r.kp=mt.kp and r.usl<100), 0) from mtusl mt where mt.fd>=:fd1 and "
                       "mt.fd<=:fd2 and mt.usl=100 and not exists (select * from rskpuz z where z.npp=:npp "
                       "and z.kp=mt.kp and z.usl<100) group by mt.kp"),
        {{"npp", 1}, {"fd1", g.fd1}, {"fd2", g.fd2}});
    // These four kinds are the different reasons why a non-core employee's hours are lost. They
    // are compared together because the database shows how much was lost but not why. The reasons
    // are tested one by one in checkLines.
    QCOMPARE(linesByCode(r,
                         {Kind::ExcludedByCode4, Kind::NoComposition, Kind::CompositionUnmapped,
                          Kind::NotDistributed},
                         true),
             employees);
    QCOMPARE(linesByCode(r, {Kind::CoreUnassigned}, true), meant.coreExcess);
    // Services with loaded hours and no row of the hours table; services with a row and no percentage.
    // (Less, on service 1, the totals wrongly mapped to it: they are no hours of a service.)
    std::map<int, qint64> withoutStaff =
        byCode(db,
               QStringLiteral("select u.usl, u.hours from rschu u where u.npp=:npp and u.usl>0 and u.usl<100 "
                              "and not exists (select * from rschur r where r.npp=u.npp and r.usl=u.usl)"),
               npp);
    // The count comes first because indexing a map would insert a zero entry for service 1. The
    // entry is erased once nothing but wrongly mapped totals was behind it, as the check lists no
    // such service. If real hours remain, it stays with the reduced value.
    if (withoutStaff.count(1) && (withoutStaff[1] -= thousandths(wronglyLoaded)) == 0)
        withoutStaff.erase(1);
    QCOMPARE(linesByCode(r, {Kind::NoNonCoreStaff}, true), withoutStaff);
    QCOMPARE(
        linesByCode(r, {Kind::NoPercentage}, true),
        byCode(db,
               QStringLiteral("select usl, coalesce(hours,0)+coalesce(hoursz,0) from rschur where npp=:npp "
                              "and usl<100 and proc is null"),
               npp));
    // Hours of payroll services the run does not load: all hours on services less those loaded per service.
    const double serviceHours =
        sum(db,
            QStringLiteral("select sum(hoursd) from mtusl where fd>=:fd1 and fd<=:fd2 and usl not in "
                           "(100,101,102)"),
            period);
    const double loadedOnServices =
        sum(db, QStringLiteral("select sum(hours) from rschu where npp=:npp and usl>0 and usl<100"), npp);
    // The totals wrongly mapped to service 1 are in rschu but not in serviceHours, so they are
    // taken out first. With 100 h on services, 105 h in rschu and 10 h of these from totals, 100 -
    // (105 - 10) = 5 h were not loaded.
    QCOMPARE(total(r, {Kind::SmallHours, Kind::UnmappedPayroll}, true),
             thousandths(serviceHours - (loadedOnServices - wronglyLoaded)));

    // The generated codes 31 and 45 are noted, and counted by the run.
    if (special) {
        const std::map<int, qint64> high = linesByCode(r, {Kind::HighServiceCode}, true);
        // Tested before at(31) below, which throws when the key is absent. This way a missing note
        // is reported as a plain failure at this spot.
        QVERIFY(high.count(31));
        QCOMPARE(
            high.at(31),
            thousandths(sum(db, QStringLiteral("select hours from rschu where npp=:npp and usl=31"), npp)));
    }
}

void TestCheckCompare::checkLines_data() {
    // The scenario is the name fillCase branches on. A code of -1 means that no line at all is
    // expected, and the kind and the amounts of such a row are not looked at.
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("hours");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    // The name serves twice, as the row's title in the test log and as the scenario, so it must
    // match a branch of fillCase letter for letter. The kind is stored as int, and the test
    // compares it as int.
    auto row = [](const char* name, Kind kind, int code, double hours, double amount, const char* text) {
        QTest::newRow(name) << QString::fromUtf8(name) << int(kind) << code << hours << amount
                            << QString::fromUtf8(text);
    };
    row("nothing left out", Kind::SmallHours, -1, 0, 0, "");
    row("payroll service without kodz", Kind::UnmappedPayroll, 14, 8, 0,
        "Услуга зарплаты 14 «Услуга ЗП 14» не сопоставлена услуге расчета (услуга расчета не указана): 8,00 "
        "ч");
    row("payroll service on none (100)", Kind::UnmappedPayroll, 15, 8, 0,
        "Услуга зарплаты 15 «Услуга ЗП 15» не сопоставлена услуге расчета (услуга расчета «нет»): 8,00 ч");
    row("payroll service not in the book", Kind::UnmappedPayroll, 16, 8, 0,
        "Услуга зарплаты 16 не сопоставлена услуге расчета (нет в справочнике услуг зарплаты): 8,00 ч");
    row("small hours", Kind::SmallHours, 1, 0.01, 0,
        "Часы не больше 0,01 (в том числе отрицательные) по услугам зарплаты, записей 1, в расчет не "
        "входят: 0,01 ч");
    row("service without non-core staff", Kind::NoNonCoreStaff, 2, 6, 0,
        "Услуга расчета 2 «Услуга 2»: загружены часы, но нет неосновного персонала — нет процента: 6,00 ч");
    row("core staff with unassigned hours", Kind::CoreUnassigned, 1, 3, 0,
        "Сотрудник «Иванов И.И.» (основной персонал): загружено 3,00 ч, по услугам 0,00 ч — часы сверх "
        "часов по услугам не распределяются: 3,00 ч");
    row("core staff total above his hours per service", Kind::CoreUnassigned, 1, 2, 0,
        "Сотрудник «Иванов И.И.» (основной персонал): загружено 12,00 ч, по услугам 10,00 ч — часы сверх "
        "часов по услугам не распределяются: 2,00 ч");
    // Has the same data as the row before except for 10 h in place of 12 h on code 100, and
    // expects nothing. The two rows together fix the limit: equal hours are still covered.
    row("core staff total within his hours per service", Kind::SmallHours, -1, 0, 0, "");
    row("payroll totals", Kind::SmallHours, -1, 0, 0, "");
    row("payroll total mapped", Kind::TotalMapped, 101, 10, 0,
        "Ошибка: итог зарплаты — услуга 101 «Услуга ЗП 101» — сопоставлен услуге расчета (услуга расчета 1): "
        "его часы искажают доли услуг: 10,00 ч");
    row("composition of code 4 only", Kind::ExcludedByCode4, 3, 7, 0,
        "Сотрудник: в составе услуг только услуга 4 — часы без услуги не распределяются: 7,00 ч");
    row("no composition", Kind::NoComposition, 3, 7, 0,
        "Сотрудник: есть часы без услуги, но нет состава услуг в периоде: 7,00 ч");
    row("composition on no service", Kind::CompositionUnmapped, 3, 7, 0,
        "Сотрудник: услуги его состава не сопоставлены услугам расчета: 7,00 ч");
    row("services without loaded hours", Kind::NotDistributed, 3, 8, 0,
        "Сотрудник: распределено 0,00 ч из 8,00 ч — не распределено: 8,00 ч");
    row("service of 0.1 hours", Kind::NoPercentage, 2, 0.1, 0,
        "Услуга расчета 2 «Услуга 2»: часов не больше 0,1 — нет процента: 0,10 ч");
    row("other kind of activity", Kind::OtherActivity, 2, 0, 100,
        "Затраты вида деятельности 2 (в расчет входит только вид 4): 100,00");
    row("cost service without kodzp", Kind::UnmappedCost, 60, 0, 250,
        "Услуга затрат 60 «Услуга затрат 60» не сопоставлена услуге расчета (услуга расчета 0): 250,00");
    // The fraction shows how amounts are written in the texts: 40.5 becomes "40,50", with a comma
    // and two decimals.
    row("cost service not in the book", Kind::UnmappedCost, 77, 0, 40.5,
        "Услуга затрат 77 не сопоставлена услуге расчета (нет в справочнике услуг затрат): 40,50");
    // The code is 0 because a common line belongs to no cost service. Such a line is identified in
    // its text by KOSGU code, article and material.
    row("negative common line", Kind::CommonLeftOut, 0, 0, -60,
        "Общие затраты (КОСГУ 226, статья 4, материал 0): отрицательная сумма не распределяется — не "
        "распределено: -60,00");
    row("common costs without percentages", Kind::CommonLeftOut, 0, 0, 500,
        "Общие затраты (КОСГУ 226, статья 4, материал 0): ни одной услуге не досталось доли — не "
        "распределено: 500,00");
    row("service code above 29", Kind::HighServiceCode, 31, 12, 0,
        "Код услуги расчета 31 «Услуга 31» больше 29 (учтена в расчете): часов 12,00 ч, прямых затрат 0,00");
}

// Tests one reason for loss at a time: first the line of the check, word for word, then that the
// run on the same data really leaves out this much. A new kind of line needs a branch in fillCase
// and a row in the data above.
void TestCheckCompare::checkLines() {
    QFETCH(QString, scenario);
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(double, hours);
    QFETCH(double, amount);
    QFETCH(QString, text);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    // Names of the payroll and cost services as the generator gives them.
    fillCase(db, scenario);
    // Runs after fillCase so that the services the case itself added are renamed too. The code is
    // joined to the name in SQL, so 14 becomes "Услуга ЗП 14", the form the expected texts quote.
    runQuery(db, QStringLiteral("update sprusl set nm='Услуга ЗП ' || usl"));
    runQuery(db, QStringLiteral("update spruslc set nm1='Услуга затрат ' || kodusl"));

    const PreRunCheck::Result r = PreRunCheck::check(db, Jan, Feb);
    if (code < 0) {
        QCOMPARE(r.lines.size(), size_t(0));
        QVERIFY(r.report().contains(QStringLiteral("Ничего не теряется")));
    } else {
        // Exactly one line: a case must not set off a second reason on the side. This is why some
        // branches of fillCase add a mapping or a composition that seems to have nothing to do
        // with their name.
        QCOMPARE(r.lines.size(), size_t(1));
        const PreRunCheck::Line& line = r.lines.front();
        QCOMPARE(int(line.kind), kind);
        QCOMPARE(line.code, code);
        QCOMPARE(thousandths(line.hours), thousandths(hours));
        QCOMPARE(thousandths(line.amount), thousandths(amount));
        QCOMPARE(line.text(), text);
        QVERIFY(r.report().contains(text));
    }

    // And the run leaves out just that (the totals a wrong mapping feeds in are no hours of a service); a
    // period without hours is not run at all.
    if (!r.hasHours) {
        // Reached by the case whose hours were deleted. The check has reported its line by then,
        // but the calculation must refuse the period, so there are no results to compare.
        QuietSink sink;
        QVERIFY_THROWS_EXCEPTION(KovError, runCalculation(db, {1, Jan, Feb, true}, sink));
        return;
    }
    runCalc(db, 1, Jan, Feb);
    // For the mapped total the table holds 20 + 5 = 25 h on service 1, of which 10 h are the
    // total. Taking these off leaves the 15 h the check calls distributed. The division by 1000
    // turns thousandths back into hours.
    const double counted =
        sum(db,
            QStringLiteral("select sum(coalesce(hours,0)+coalesce(hoursz,0)) from rschur where "
                           "npp=1 and usl<100 and proc is not null"),
            {}) -
        total(r, {Kind::TotalMapped}, true) / 1000.0;
    QCOMPARE(thousandths(r.distributedHours), thousandths(counted));
    // With the negative common line, 1,000 - 60 = 940 was loaded and 1,000 distributed, so the
    // amount left out is 940 - 1,000 = -60. The comparison holds for negative losses as well.
    const double costs =
        sum(db, QStringLiteral("select sum(summa) from rszatrz where npp=1 and usl<100"), {}) +
        sum(db, QStringLiteral("select sum(summa) from rszatrr where npp=1 and usl<100"), {});
    QCOMPARE(thousandths(r.hoursLeftOut()), thousandths(r.loadedHours - counted));
    QCOMPARE(thousandths(r.amountLeftOut()), thousandths(r.loadedAmount - costs));
}

void TestCheckCompare::checkTellsEmptyPeriod_data() {
    // The two flags say which data are loaded and are also the expected hasHours and hasCosts.
    // When both are missing, the summary has the sentence about hours before the one about costs.
    QTest::addColumn<bool>("hours");
    QTest::addColumn<bool>("costs");
    QTest::addColumn<QString>("summary");
    QTest::newRow("nothing") << false << false
                             << QStringLiteral(
                                    "За период нет данных о часах. За период нет данных о затратах.");
    QTest::newRow("no costs") << true << false << QStringLiteral("За период нет данных о затратах.");
    QTest::newRow("no hours") << false << true << QStringLiteral("За период нет данных о часах.");
}

void TestCheckCompare::checkTellsEmptyPeriod() {
    QFETCH(bool, hours);
    QFETCH(bool, costs);
    QFETCH(QString, summary);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    baseBooks(db);
    // Payroll totals alone are no hours to distribute.
    CalcTables::payrollService(db, 101, 100);
    // Added in every row, also in those without hours. The 160 h are a payroll total, and hasHours
    // must stay false in spite of them.
    CalcTables::hours(db, 1, Jan, 101, 160);
    if (hours) {
        CalcTables::hours(db, 1, Jan, 11, 10);
        CalcTables::hours(db, 2, Jan, 100, 5);
        CalcTables::composition(db, 2, Jan, 11);
    }
    if (costs)
        CalcTables::expense(db, Jan, 1, 211, 1, 0, 0.0, 1000);
    // One month, given as both start and end, is a valid period.
    const PreRunCheck::Result r = PreRunCheck::check(db, Jan, Jan);
    QCOMPARE(r.hasHours, hours);
    QCOMPARE(r.hasCosts, costs);
    QCOMPARE(r.summary(), summary);
    // With hours or costs missing there may be no lines to show, yet the report must not reassure
    // the user that nothing is lost. Each row of the data lacks at least one of the two.
    QVERIFY(!r.report().contains(QStringLiteral("Ничего не теряется")));
}

// Compares the result tables and the journal before and after two checks, one inside an open
// transaction of the caller and one outside.
void TestCheckCompare::checkWritesNothing() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    const GeneratedInstitution g = generateInstitution(db, 5, InstitutionShape{});
    // The calculation is stored first so that the tables hold rows which a stray delete or rewrite
    // would change. Comparing empty tables would prove little.
    runCalc(db, 1, g.fd1, g.fd2);
    QStringList before;
    for (const QString& table : CalcTables::resultTables())
        before << CalcTables::rows(db, table, 1);
    before << scalar(db, QStringLiteral("select count(*) from rsjrn")).toString();

    // Inside a caller's transaction: its own work stays, the check adds nothing.
    {
        // The scope is left without a commit, which rolls its work back. It stands for a caller
        // that runs the check in the middle of its own changes.
        TransactionScope caller(db);
        runQuery(db, QStringLiteral("insert into rsjrn (npp,fd1,fd2) values (9,:d,:d)"), {{"d", Jan}});
        PreRunCheck::check(db, g.fd1, g.fd2);
        // Shows that the check did not roll the caller back, as row 9 would then be gone. Had it
        // committed instead, row 9 would outlive the scope and the journal count after it would be
        // one too high, which the last comparison finds.
        QCOMPARE(scalar(db, QStringLiteral("select count(*) from rsjrn where npp=9")).toInt(), 1);
    } // rolled back
    PreRunCheck::check(db, g.fd1, g.fd2);
    // The check may open a transaction of its own when there is none, but it must have closed it
    // on return, or later work on this connection would end up inside it.
    QVERIFY(!TransactionScope::isOpen(db));

    QStringList after;
    for (const QString& table : CalcTables::resultTables())
        after << CalcTables::rows(db, table, 1);
    after << scalar(db, QStringLiteral("select count(*) from rsjrn")).toString();
    QCOMPARE(after, before);
}

void TestCheckCompare::checkRefusesPeriod_data() {
    // An invalid QDate stands for a date field left empty. Either missing end gives the same
    // message, and only two valid dates in the wrong order give the other.
    QTest::addColumn<QDate>("fd1");
    QTest::addColumn<QDate>("fd2");
    QTest::addColumn<QString>("message");
    QTest::newRow("no start") << QDate() << Jan
                              << QStringLiteral(
                                     "Не указан период расчета: заполните даты «За период с» и «по»");
    QTest::newRow("no end") << Jan << QDate()
                            << QStringLiteral(
                                   "Не указан период расчета: заполните даты «За период с» и «по»");
    QTest::newRow("end before start")
        << Feb << Jan << QStringLiteral("Начало периода расчета позже его окончания");
}

void TestCheckCompare::checkRefusesPeriod() {
    QFETCH(QDate, fd1);
    QFETCH(QDate, fd2);
    QFETCH(QString, message);
    TestDatabase tdb;
    try {
        // The database is empty, so the refusal must come from the dates themselves and take
        // precedence over any message about missing data.
        PreRunCheck::check(tdb.user(), fd1, fd2);
        QFAIL("the period was not refused");
    } catch (const KovError& e) {
        QCOMPARE(e.text(), message);
    }
}

// Amounts a damaged or old database may hold: each fits a double, their sum over the period does not. The
// database fails while fetching the summed row; read as the end of the rows, the check reported nothing left
// out and the run committed without the lines after it.
void TestCheckCompare::overflowFailsCheckAndRun() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    QSqlDatabase db = tdb.user();
    // The base of this case has a line to report, 7 h without a composition, so a check that
    // swallowed the error would return something that looks like a normal result.
    fillCase(db, QStringLiteral("no composition"));
    // A double reaches about 1.8e308. Each amount fits, but the same cost in two months adds up to
    // 3e308. The two rows differ only in the month, so they fall into one sum over the period
    // while each can be stored by itself.
    CalcTables::expense(db, Jan, 50, 213, 1, 0, 0.0, 1.5e308);
    CalcTables::expense(db, Feb, 50, 213, 1, 0, 0.0, 1.5e308);
    // An ordinary common cost beside the overflowing one: the kind of line that would go missing
    // unnoticed if the error were taken for the end of the rows.
    CalcTables::expense(db, Jan, 50, 226, 1, 0, 0.0, 474994.91);

    try {
        PreRunCheck::check(db, Jan, Feb);
        QFAIL("the check did not fail");
    } catch (const DbError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("overflow"), Qt::CaseInsensitive), qPrintable(e.text()));
    }

    const QString database = tdb.config().database;
    // The same database through the command line, where a failure must show in the exit code and
    // on the error stream. Code 1 means the work failed. Wrong arguments give 2, as
    // kovctlCheckAndCompare tests.
    const KovctlResult check = runKovctl(database, {"check", "--from", "2024-01-01", "--to", "2024-02-01"});
    QCOMPARE(check.exitCode, 1);
    QVERIFY2(check.err.contains(QStringLiteral("overflow"), Qt::CaseInsensitive), qPrintable(check.err));
    const KovctlResult calc =
        runKovctl(database, {"calc", "--npp", "1", "--from", "2024-01-01", "--to", "2024-02-01"});
    QCOMPARE(calc.exitCode, 1);
    QVERIFY2(calc.err.contains(QStringLiteral("overflow"), Qt::CaseInsensitive), qPrintable(calc.err));
    // A failed run must leave nothing behind, neither the journal entry nor rows in any result
    // table. Otherwise a half-finished calculation 1 could be opened or compared later.
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from rsjrn")).toInt(), 0);
    for (const QString& table : CalcTables::resultTables())
        QCOMPARE(CalcTables::rows(db, table, 1), QStringList{});
}

namespace {
// A generated institution with calculation 1 over its period and calculation 2 over all its months.
GeneratedInstitution twoCalculations(const QSqlDatabase& db) {
    // The fixed seed gives the same institution in every test that calls this. The two periods
    // differ, so that comparing the two numbers shows real differences and not a column of zeros.
    // compareTwoCalculations checks that it does.
    const GeneratedInstitution g = generateInstitution(db, 21, InstitutionShape{});
    runCalc(db, 1, g.fd1, g.fd2);
    runCalc(db, 2, g.firstMonth, g.lastMonth);
    return g;
}

// A service's figures read straight from the result tables.
ServiceFigures storedFigures(const QSqlDatabase& db, int npp, int usl) {
    const std::initializer_list<Binding> key{{"npp", npp}, {"usl", usl}};
    ServiceFigures f;
    // A service that is absent from a table gives 0 there, so one with direct costs alone has zero
    // hours and percentage. The total is not stored: it is direct plus common costs.
    f.hours = sum(
        db,
        QStringLiteral("select coalesce(hours,0)+coalesce(hoursz,0) from rschur where npp=:npp and usl=:usl"),
        key);
    f.proc = sum(db, QStringLiteral("select proc from rschur where npp=:npp and usl=:usl"), key);
    f.direct = sum(db, QStringLiteral("select sum(summa) from rszatrz where npp=:npp and usl=:usl"), key);
    f.common = sum(db, QStringLiteral("select sum(summa) from rszatrr where npp=:npp and usl=:usl"), key);
    return f;
}

// A failed comparison returns from this helper only. The test is marked as failed, but the
// caller's loop goes on to the next service.
void compareFigures(const ServiceFigures& actual, const ServiceFigures& expected) {
    QCOMPARE(thousandths(actual.hours), thousandths(expected.hours));
    QCOMPARE(thousandths(actual.proc), thousandths(expected.proc));
    QCOMPARE(thousandths(actual.direct), thousandths(expected.direct));
    QCOMPARE(thousandths(actual.common), thousandths(expected.common));
    QCOMPARE(thousandths(actual.total()), thousandths(expected.direct + expected.common));
}

// The services of a calculation that have hours or costs.
std::set<int> storedServices(const QSqlDatabase& db, int npp) {
    // The union also finds services that have costs but no hours, or the reverse. The set keeps
    // the codes in ascending order, which the chart tests rely on when they match positions.
    std::set<int> s;
    QSqlQuery q =
        runQuery(db,
                 QStringLiteral("select usl from rschur where npp=:n and usl<100 union select usl from "
                                "rszatrz where npp=:n and usl<100 union select usl from rszatrr where "
                                "npp=:n and usl<100"),
                 {{"n", npp}});
    while (q.next())
        s.insert(q.value(0).toInt());
    return s;
}

// Every number of a workbook sheet's row, from column 3 on.
QList<double> rowNumbers(const SheetValues& sheet, int row) {
    // Fifteen numbers in three groups of five: columns 3 to 7 for the first calculation, 8 to 12
    // for the second and 13 to 17 for the difference. An empty cell reads as 0.
    QList<double> values;
    for (int c = 3; c <= 17; ++c)
        values << sheet.value(row, c).toDouble();
    return values;
}

// Finds a row by the text of its first column, a service code or "Итого". Rows count from 1, so
// callers test for a result above 0 before they read the row.
int rowOf(const SheetValues& sheet, const QString& first) {
    for (int r = 1; r <= sheet.lastRow(); ++r)
        if (sheet.value(r, 1).toString() == first)
            return r;
    return -1;
}
} // namespace

void TestCheckCompare::compareWithItself() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    twoCalculations(db);
    const CalcComparison c = compareCalculations(db, 2, 2);
    // Without this an empty comparison would pass, as neither loop below would check anything.
    QVERIFY(!c.services.empty());
    for (const ComparedService& s : c.services) {
        // Compared with 0.0 without rounding: both sides are read from the same rows, and a finite
        // number less itself is exactly zero.
        const ServiceFigures d = figuresDifference(s.a, s.b);
        for (double v : {d.hours, d.proc, d.direct, d.common, d.total()})
            QCOMPARE(v, 0.0);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("same.xlsx"));
    writeComparisonWorkbook(c, path);
    const SheetValues sheet = WorkbookReader(path).sheet(QStringLiteral("Сравнение"));
    for (const ComparedService& s : c.services) {
        const int row = rowOf(sheet, QString::number(s.usl));
        QVERIFY(row > 0);
        const QList<double> numbers = rowNumbers(sheet, row);
        // The first two groups of five must be equal, and the third, the differences, must hold
        // real zeros.
        QCOMPARE(numbers.mid(0, 5), numbers.mid(5, 5));
        QCOMPARE(numbers.mid(10, 5), (QList<double>{0, 0, 0, 0, 0}));
    }
}

void TestCheckCompare::compareTwoCalculations() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    twoCalculations(db);
    const CalcComparison c = compareCalculations(db, 1, 2);
    QCOMPARE(c.a.npp, 1);
    QCOMPARE(c.b.npp, 2);

    std::set<int> expected = storedServices(db, 1);
    // The union of both calculations: a service found in only one of them must be listed too, with
    // zeros on the other side.
    expected.merge(storedServices(db, 2));
    std::set<int> listed;
    ServiceFigures totalA, totalB;
    bool anyDifference = false;
    for (const ComparedService& s : c.services) {
        listed.insert(s.usl);
        const ServiceFigures a = storedFigures(db, 1, s.usl);
        const ServiceFigures b = storedFigures(db, 2, s.usl);
        compareFigures(s.a, a);
        compareFigures(s.b, b);
        // The difference is the second less the first, so growth from calculation 1 to calculation
        // 2 is positive.
        const ServiceFigures d = figuresDifference(s.a, s.b);
        QCOMPARE(thousandths(d.total()), thousandths(b.direct + b.common - a.direct - a.common));
        QCOMPARE(thousandths(d.hours), thousandths(b.hours - a.hours));
        anyDifference = anyDifference || thousandths(d.total()) != 0;
        totalA += a;
        totalB += b;
    }
    QCOMPARE(listed, expected);
    QVERIFY(anyDifference); // two periods: the case must show differences
    compareFigures(c.totalA(), totalA);
    compareFigures(c.totalB(), totalB);
    // The percentages of a calculation add up to 100, which is 100,000 in thousandths. This would
    // catch totals that took in the row for 100 as well as the services.
    QCOMPARE(thousandths(c.totalA().proc), 100000);
}

void TestCheckCompare::compareRefusesMissingNumber_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("message");
    // Calculations 1 and 2 exist. Each row names one number that does not, on one side or the
    // other, and the message must quote that number.
    QTest::newRow("second missing") << 1 << 7 << QStringLiteral("Расчет № 7 не найден в журнале");
    QTest::newRow("first missing") << 8 << 2 << QStringLiteral("Расчет № 8 не найден в журнале");
    QTest::newRow("deleted from the journal") << 3 << 1 << QStringLiteral("Расчет № 3 не найден в журнале");
}

void TestCheckCompare::compareRefusesMissingNumber() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, message);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    twoCalculations(db);
    // Result rows left behind under a number the journal no longer holds do not make it a calculation.
    runQuery(db, QStringLiteral("insert into rschur (npp,usl,hours,proc) values (3,1,5,100)"));
    try {
        compareCalculations(db, a, b);
        QFAIL("the missing number was not refused");
    } catch (const KovError& e) {
        QCOMPARE(e.text(), message);
    }
}

namespace {
// The number format of a written cell, from the package's styles.
QString numberFormatOf(const WorkbookReader& reader, int styleIndex) {
    // These formats are built into the workbook standard and are used by number without being
    // written out in the styles part, so they have to be known beforehand. Formats defined in the
    // file are added to them while reading.
    std::map<int, QString> codes{
        {0, QStringLiteral("General")}, {2, QStringLiteral("0.00")}, {4, QStringLiteral("#,##0.00")}};
    std::vector<int> xfs;
    QXmlStreamReader xml(reader.part(QStringLiteral("xl/styles.xml")));
    // The styles part has xf elements in other lists too. Only those inside cellXfs are numbered
    // by the style index of a cell, and counting the others would shift the index.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
            codes[xml.attributes().value(QStringLiteral("numFmtId")).toInt()] =
                xml.attributes().value(QStringLiteral("formatCode")).toString();
        // Set at the start tag and cleared at the end tag, both of which carry this name.
        if (xml.name() == QLatin1String("cellXfs"))
            inCellXfs = xml.isStartElement();
        if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf"))
            xfs.push_back(xml.attributes().value(QStringLiteral("numFmtId")).toInt());
    }
    // An index outside the list falls back to the general format. An id with no known format gives
    // an empty string in the last line, which matches no expected format.
    if (styleIndex < 0 || styleIndex >= int(xfs.size()))
        return QStringLiteral("General");
    return codes[xfs[size_t(styleIndex)]];
}
} // namespace

void TestCheckCompare::comparisonWorkbook() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    const GeneratedInstitution g = twoCalculations(db);
    // The code -1 lies below the generated ones, so this institution is the one chosen. Its name
    // has an ampersand and quotation marks to test the page header and the escaping in the file.
    runQuery(db, QStringLiteral("insert into sprorg (korg, nm) values (-1, 'МБУК «Клуб» & К°')"));
    const CalcComparison c = compareCalculations(db, 1, 2);
    QCOMPARE(c.institution, QStringLiteral("МБУК «Клуб» & К°")); // the lowest code
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("compare.xlsx"));
    writeComparisonWorkbook(c, path);

    // It prints as the other reports do: landscape, one page across, with header and footer.
    const ProbedPage page = WorkbookProbe(path).page(0);
    // In a page header an ampersand starts a code, such as &L for the left part or &R for the
    // right, so the one in the name must be doubled to be printed as itself.
    QCOMPARE(page.header, QStringLiteral("&LМБУК «Клуб» && К°&RСравнение расчетов № 1 и № 2"));
    const QString footer =
        QStringLiteral("&LСформировано %1&CKOV %2, версия базы данных %3&RСтраница &P из &N")
            .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), ProgramVersion::text())
            .arg(SchemaVersion::programVersion());
    QCOMPARE(page.footer, footer);
    QVERIFY(page.landscape);
    QVERIFY(page.fitToPage);
    QCOMPARE(page.fitToWidth, 1);
    // Zero leaves the number of pages downwards free: the width is squeezed onto one page, while a
    // long table runs on over as many as it needs.
    QCOMPARE(page.fitToHeight, 0);
    // Rows 4 and 5 are the two rows of column heads tested below, repeated at the top of each
    // printed page.
    QCOMPARE(page.repeatedRows, QStringLiteral("$4:$5"));

    const WorkbookReader reader(path);
    const SheetValues sheet = reader.sheet(QStringLiteral("Сравнение"));
    QCOMPARE(sheet.text(1, 1), QStringLiteral("Сравнение расчетов № 1 и № 2"));
    // The periods are on the sheet, the header naming the numbers alone.
    const auto day = [](QDate d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    QCOMPARE(sheet.text(2, 1), QStringLiteral("Первый: расчет № 1 с %1 по %2; второй: расчет № 2 с %3 по %4")
                                   .arg(day(g.fd1), day(g.fd2), day(g.firstMonth), day(g.lastMonth)));
    // Row 4 names the three groups at their first columns, 3, 8 and 13, and row 5 names the five
    // figures within each group.
    QCOMPARE(sheet.text(4, 3), QStringLiteral("Расчет № 1"));
    QCOMPARE(sheet.text(4, 8), QStringLiteral("Расчет № 2"));
    QCOMPARE(sheet.text(4, 13), QStringLiteral("Разница (№ 2 − № 1)"));
    QCOMPARE(sheet.text(5, 3), QStringLiteral("Часы"));
    QCOMPARE(sheet.text(5, 7), QStringLiteral("Всего затрат"));
    for (const ComparedService& s : c.services) {
        const int row = rowOf(sheet, QString::number(s.usl));
        QVERIFY(row > 0);
        QCOMPARE(sheet.text(row, 2), s.name.trimmed());
        const QList<double> n = rowNumbers(sheet, row);
        const ServiceFigures d = figuresDifference(s.a, s.b);
        // Lists the figures in column order: hours, percentage, direct, common and total for each
        // calculation, then the same for the difference. A reordered column on the sheet must be
        // followed here and in rowNumbers.
        const QList<double> expected{s.a.hours, s.a.proc, s.a.direct, s.a.common, s.a.total(),
                                     s.b.hours, s.b.proc, s.b.direct, s.b.common, s.b.total(),
                                     d.hours,   d.proc,   d.direct,   d.common,   d.total()};
        QList<qint64> written, wanted;
        for (int i = 0; i < n.size(); ++i) {
            written << thousandths(n[i]);
            wanted << thousandths(expected[i]);
        }
        QCOMPARE(written, wanted);
    }
    const int totals = rowOf(sheet, QStringLiteral("Итого"));
    QVERIFY(totals > 0);
    QCOMPARE(thousandths(sheet.value(totals, 7).toDouble()), thousandths(c.totalA().total()));
    QCOMPARE(thousandths(sheet.value(totals, 12).toDouble()), thousandths(c.totalB().total()));

    // Percentages with two decimals, hours and money with grouped thousands as well.
    const int first = rowOf(sheet, QString::number(c.services.front().usl));
    // Covers both calculations and the difference by samples. Column 4 is a percentage and needs
    // no grouping, the others are hours or money. The totals row is tested as well, since its
    // cells could be given styles apart from those of the services.
    const std::pair<int, const char*> formats[] = {{3, "#,##0.00"},  {4, "0.00"},     {5, "#,##0.00"},
                                                   {7, "#,##0.00"},  {8, "#,##0.00"}, {12, "#,##0.00"},
                                                   {13, "#,##0.00"}, {17, "#,##0.00"}};
    for (const auto& [column, code] : formats) {
        QCOMPARE(numberFormatOf(reader, sheet.styleIndex(first, column)), QLatin1String(code));
        QCOMPARE(numberFormatOf(reader, sheet.styleIndex(totals, column)), QLatin1String(code));
    }
}

void TestCheckCompare::kovctlCheckAndCompare() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    QSqlDatabase db = tdb.user();
    fillCase(db, QStringLiteral("no composition"));
    // With this cost and the 4 h below, the period holds 10 + 5 + 7 + 4 = 26 h and 1,100.00. Left
    // out are the 7 h without a composition and these 100.00 of activity 2, which leaves 19 h to
    // distribute.
    CalcTables::expense(db, Jan, 1, 211, 2, 0, 0.0, 100, 2);
    CalcTables::hours(db, 1, Feb, 11, 4);
    runCalc(db, 1, Jan, Feb);
    // January alone has 10 + 5 = 15 h on service 1, against 19 h in calculation 1. Costs are
    // equal, so the comparison printed below differs only in the hours.
    runCalc(db, 2, Jan, Jan);
    const QString database = tdb.config().database;

    // Lines that are left out are a finding and not a failure, so the exit code is 0.
    const KovctlResult check = runKovctl(database, {"check", "--from", "2024-01-01", "--to", "2024-02-01"});
    QCOMPARE(check.exitCode, 0);
    QVERIFY2(check.out.contains(
                 QStringLiteral("Сотрудник: есть часы без услуги, но нет состава услуг в периоде: 7,00 ч")),
             qPrintable(check.out.join(QLatin1Char('\n'))));
    QVERIFY(check.out.contains(
        QStringLiteral("Затраты вида деятельности 2 (в расчет входит только вид 4): 100,00")));
    QVERIFY(check.out.contains(
        QStringLiteral("Всего не войдет в расчет: 7,00 из 26,00 ч (распределяется 19,00 ч); затрат 100,00 из "
                       "1 100,00")));

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("c.xlsx"));
    // Calculation 2 (January) against 1 (January and February): 4 more hours in February.
    const KovctlResult compare = runKovctl(database, {"compare", "2", "1", "--out", out});
    QCOMPARE(compare.exitCode, 0);
    QVERIFY2(compare.out.contains(QStringLiteral("1\tУслуга 1\t15,00\t100,00\t1 000,00\t0,00\t1 000,00\t"
                                                 "19,00\t100,00\t1 000,00\t0,00\t1 000,00\t"
                                                 "4,00\t0,00\t0,00\t0,00\t0,00")),
             qPrintable(compare.out.join(QLatin1Char('\n'))));
    // Row 6 is the first below the two rows of column heads, so it holds service 1.
    QCOMPARE(WorkbookReader(out).sheet(0).text(6, 1), QStringLiteral("1"));

    const KovctlResult missing = runKovctl(database, {"compare", "1", "5"});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains(QStringLiteral("Расчет № 5 не найден в журнале")), qPrintable(missing.err));
    // A command with a missing argument ends with 2, unlike the unknown calculation number above,
    // a proper command that could not be carried out and ends with 1.
    const KovctlResult oneNumber = runKovctl(database, {"compare", "1"});
    QCOMPARE(oneNumber.exitCode, 2);
    const KovctlResult noPeriod = runKovctl(database, {"check", "--from", "2024-01-01"});
    QCOMPARE(noPeriod.exitCode, 2);
}

void TestCheckCompare::chartSeriesFollowResults() {
    SessionFixture session;
    QSqlDatabase db = session.conn();
    twoCalculations(db);
    CalcChartPane pane;
    pane.load(db, 1);

    // Services by code and name from the top down; the bars from the bottom up.
    const std::set<int> services = storedServices(db, 1);
    QStringList expected;
    // The set gives the codes in ascending order, the order of the categories from the top down.
    for (int usl : services)
        expected << QStringLiteral("%1. Услуга %1").arg(usl);
    QCOMPARE(pane.categories(), expected);
    const QList<QBarSet*> sets = pane.costSeries->barSets();
    QCOMPARE(sets.size(), 2);
    QCOMPARE(sets[0]->label(), QStringLiteral("Прямые затраты"));
    QCOMPARE(sets[1]->label(), QStringLiteral("Общие затраты"));
    const int count = int(services.size());
    int i = 0;
    for (int usl : services) {
        const ServiceFigures f = storedFigures(db, 1, usl);
        // A horizontal bar chart places its first value at the bottom, so the values are stored in
        // reverse. With five services the top one, i = 0, is at index 4. The tooltip takes the
        // position from the top, without reversing.
        QCOMPARE(thousandths(sets[0]->at(count - 1 - i)), thousandths(f.direct));
        QCOMPARE(thousandths(sets[1]->at(count - 1 - i)), thousandths(f.common));
        QCOMPARE(
            pane.costToolTip(i),
            QStringLiteral("%1. Услуга %1\nПрямые затраты: %2\nОбщие затраты: %3\nВсего: %4")
                .arg(usl)
                .arg(groupedNumber(f.direct), groupedNumber(f.common), groupedNumber(f.direct + f.common)));
        ++i;
    }
    std::map<int, qint64> slices;
    // Each slice carries its service code as a property, so that slices can be matched whatever
    // their order or label. Services with no percentage, or one of 0, have no slice.
    for (QPieSlice* s : pane.hoursSeries->slices())
        slices[s->property("usl").toInt()] = thousandths(s->value());
    QCOMPARE(
        slices,
        byCode(db, QStringLiteral("select usl, proc from rschur where npp=1 and usl<100 and proc>0"), {}));
    // The pie's legend: a line per slice, in its colour, whole in a list as wide as its longest line.
    QCOMPARE(pane.hoursLegend->count(), pane.hoursSeries->count());
    for (int s = 0; s < pane.hoursLegend->count(); ++s) {
        QPieSlice* slice = pane.hoursSeries->slices().at(s);
        const QListWidgetItem* line = pane.hoursLegend->item(s);
        QCOMPARE(line->text(), slice->label());
        QVERIFY2(
            line->text().startsWith(QStringLiteral("%1. Услуга %1: ").arg(slice->property("usl").toInt())),
            qPrintable(line->text()));
        // Samples the middle of the icon, away from any border, to show that the legend line has
        // the colour of its slice.
        QCOMPARE(line->icon().pixmap(8, 8).toImage().pixelColor(4, 4), slice->color());
        QVERIFY(line->toolTip().startsWith(
            QStringLiteral("%1. Услуга %1\n").arg(slice->property("usl").toInt())));
    }
    QVERIFY(pane.hoursLegend->width() >= pane.hoursLegend->sizeHintForColumn(0));

    // A number not yet run shows empty charts.
    pane.load(db, 99);
    QCOMPARE(pane.categories(), QStringList{});
    QCOMPARE(pane.hoursSeries->count(), 0);
}

void TestCheckCompare::moneyAxisLabelsHaveRoom_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 320;
    QTest::newRow("the window's default") << 520; // the cost chart's share of the 1 100 pixels
    QTest::newRow("wide") << 1000;
}

// The cost chart's money axis at any width: round ticks in thousands ("тыс. руб.", the amounts being
// millions), as many as leave each label its room, so that none is cut ("200 0…"), over all the bars.
void TestCheckCompare::moneyAxisLabelsHaveRoom() {
    QFETCH(int, width);
    SessionFixture session;
    QSqlDatabase db = session.conn();
    twoCalculations(db);
    CalcChartPane pane;
    pane.load(db, 1);
    pane.resize(width, 260);
    pane.show();
    // The chart is laid out only once it is on screen, and the width available for the labels is
    // not known before that.
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QChart* chart = pane.costView->chart();
    // Looks the axis up afresh on each call and returns null when there is none or it is of
    // another type, which the check below turns into a failure.
    const auto money = [chart] {
        const QList<QAbstractAxis*> axes = chart->axes(Qt::Horizontal);
        return axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(axes.first());
    };
    QVERIFY(money());
    // The labels follow each layout of the chart (queued after it).
    QTRY_VERIFY(
        money()->categoriesLabels().size() >= 2 &&
        chart->plotArea().width() / (money()->categoriesLabels().size() - 1) >=
            QFontMetrics(money()->labelsFont()).horizontalAdvance(money()->categoriesLabels().last()));
    QCOMPARE(money()->titleText(), QStringLiteral("тыс. руб."));
    const QStringList labels = money()->categoriesLabels();
    const QFontMetrics metrics(money()->labelsFont());
    // Labels stand at the ends of equal steps, so there is one step fewer than labels: with 0, 200
    // and 400 the plot is divided by 2. A label centred on its tick must be narrower than one step
    // to stay clear of its neighbours.
    const double room = chart->plotArea().width() / (labels.size() - 1);
    double top = 0;
    // The longest bar is the largest sum of direct and common costs, as the two are stacked.
    for (int usl : storedServices(db, 1)) {
        const ServiceFigures f = storedFigures(db, 1, usl);
        top = std::max(top, f.direct + f.common);
    }
    // Guards the test data: with small amounts the axis need not be in thousands, and the checks
    // below would test something else.
    QVERIFY(top >= 100000);
    for (int i = 0; i < labels.size(); ++i) {
        QVERIFY2(metrics.horizontalAdvance(labels[i]) < room, qPrintable(labels[i]));
        // Thousands at equal steps from 0.
        const double value = money()->endValue(labels[i]);
        QCOMPARE(labels[i], groupedNumber(value / 1000, 0));
        QCOMPARE(thousandths(value), thousandths(money()->endValue(labels[1]) * i));
    }
    QVERIFY(money()->endValue(labels.last()) >= top);
    // Room alone could be had by dropping nearly all labels. The lower limit keeps the axis
    // readable: at least 5 labels on the wide chart and 3 on the others.
    QVERIFY(labels.size() >= (width >= 1000 ? 5 : 3));
}

void TestCheckCompare::serviceLabels_data() {
    // The rows fix the rules for shortening. A cut name has at most 23 characters and the
    // ellipsis. It ends at a word when enough is left, as in "Организация показа…", and otherwise
    // inside a word, as cutting after "Организация" would say too little.
    QTest::addColumn<int>("usl");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortLabel");
    QTest::newRow("short name whole") << 4 << "Показ кинофильмов"
                                      << "4. Показ кинофильмов";
    QTest::newRow("cut at a word's end") << 3 << "Организация показа концертов и концертных программ"
                                         << "3. Организация показа…";
    QTest::newRow("cut inside a long word")
        << 1 << "Организация деятельности клубных формирований и формирований"
        << "1. Организация деятельност…";
    QTest::newRow("no comma left hanging")
        << 5 << "Библиотечное, библиографическое и информационное обслуживание"
        << "5. Библиотечное, библиогра…";
    QTest::newRow("blanks made single") << 12 << "  Кружки \n и   студии "
                                        << "12. Кружки и студии";
    QTest::newRow("no name: the code") << 7 << ""
                                       << "7";
}

// Names begin alike ("Организация …"): the code keeps the labels apart; the tooltip has the whole name.
void TestCheckCompare::serviceLabels() {
    QFETCH(int, usl);
    QFETCH(QString, name);
    QFETCH(QString, shortLabel);
    // The short label goes on the axis and the full one into the tooltip. Both make blanks single,
    // and without a name both are the bare code with no full stop.
    QCOMPARE(shortServiceLabel(usl, name), shortLabel);
    QCOMPARE(fullServiceLabel(usl, name), name.simplified().isEmpty()
                                              ? QString::number(usl)
                                              : QStringLiteral("%1. %2").arg(usl).arg(name.simplified()));
}

void TestCheckCompare::chartsFollowSkin_data() {
    QTest::addColumn<QString>("skin");
    QTest::addColumn<int>("theme");
    // The skin decides between two chart themes. Blue has none of its own and uses the light one,
    // so a new skin needs a row here that says which it takes.
    QTest::newRow("dark") << QStringLiteral("Dark") << int(QChart::ChartThemeDark);
    QTest::newRow("light") << QStringLiteral("Light") << int(QChart::ChartThemeLight);
    QTest::newRow("blue") << QStringLiteral("Blue") << int(QChart::ChartThemeLight);
}

void TestCheckCompare::chartsFollowSkin() {
    QFETCH(QString, skin);
    QFETCH(int, theme);
    SessionFixture session;
    // A window opened under the session's skin.
    c_p->SkinName = skin;
    Tfmrs1e calc;
    calc.initialize(0);
    QCOMPARE(int(calc.charts->costView->chart()->theme()), theme);
    QCOMPARE(int(calc.charts->hoursView->chart()->theme()), theme);
    CompareWindow compare;
    QCOMPARE(int(compare.chart->view->chart()->theme()), theme);
    // Behind the charts the legend's background: the one of the skin's lists, not the theme's own.
    const auto sameBackgrounds = [&] {
        // Reads the colour the list is really painted with, through the role of its viewport. The
        // brush must also be solid, since a gradient could report the same colour and still look
        // different.
        const QColor legend = calc.charts->hoursLegend->viewport()->palette().color(
            calc.charts->hoursLegend->viewport()->backgroundRole());
        for (QChartView* view : {calc.charts->costView, calc.charts->hoursView, compare.chart->view})
            if (view->chart()->backgroundBrush().color() != legend ||
                view->chart()->backgroundBrush().style() != Qt::SolidPattern)
                return false;
        return true;
    };
    QVERIFY(sameBackgrounds());

    // A skin chosen afterwards re-themes the open charts: dark after light, light after dark.
    // The bars keep their colours whatever the theme.
    compare.chart->showComparison(CalcComparison{});
    const auto colours = [&] {
        QList<QColor> list;
        for (QBarSet* set : calc.charts->costSeries->barSets() + compare.chart->series->barSets())
            list << set->color();
        return list;
    };
    const QList<QColor> before = colours();
    // Two sets of the cost chart come first, then two of the comparison. Within each chart the two
    // colours must differ, or the bars could not be told apart.
    QCOMPARE(before.size(), 4);
    QVERIFY(before[0] != before[1] && before[2] != before[3]);
    const bool dark = theme == int(QChart::ChartThemeDark);
    // Switches to the opposite theme. Changing a chart's theme resets the colours of its series,
    // so the bar colours have to be put back after it, which the comparison with the earlier list
    // tests.
    Skins::applyToWindow(&calc, dark ? QStringLiteral("Light") : QStringLiteral("Dark"));
    Skins::applyToWindow(&compare, dark ? QStringLiteral("Light") : QStringLiteral("Dark"));
    const int other = dark ? int(QChart::ChartThemeLight) : int(QChart::ChartThemeDark);
    QCOMPARE(int(calc.charts->costView->chart()->theme()), other);
    QCOMPARE(int(compare.chart->view->chart()->theme()), other);
    QCOMPARE(colours(), before);
    QVERIFY(sameBackgrounds());
}

void TestCheckCompare::compareWindow() {
    SessionFixture session;
    ScriptedMessages messages;
    QSqlDatabase db = session.conn();
    const GeneratedInstitution g = twoCalculations(db);
    CompareWindow w;
    QString opened;
    // Replaces the opening of a saved file by noting its path, so that no other program is started
    // and the test can read the file itself.
    w.savedReport->open = [&opened](const QString& path, std::function<void()>) { opened = path; };
    w.load(1, 2);
    QCOMPARE(messages.texts(), QStringList{});
    // Each number with its period.
    const auto period = [](const QDate& from, const QDate& to) {
        return from.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("–") +
               to.toString(QStringLiteral("dd.MM.yyyy"));
    };
    // Both boxes show the number with its dates, so that calculations can be told apart by more
    // than a number.
    QCOMPARE(w.cbFirst->currentText(), QStringLiteral("№ 1 за ") + period(g.fd1, g.fd2));
    QCOMPARE(w.cbSecond->currentText(), QStringLiteral("№ 2 за ") + period(g.firstMonth, g.lastMonth));
    QVERIFY(w.shown.has_value());
    // Refers into the window's own value and is valid only until the next comparison replaces or
    // clears it. Nothing below the second comparison may use it.
    const CalcComparison& c = *w.shown;

    // The table: a row per service, then the totals; the chart: both totals per service.
    QCOMPARE(w.model->rowCount(), int(c.services.size()) + 1);
    const QList<QBarSet*> sets = w.chart->series->barSets();
    QCOMPARE(sets.size(), 2);
    QCOMPARE(sets[0]->label(), QStringLiteral("Расчет № 1"));
    QCOMPARE(sets[1]->label(), QStringLiteral("Расчет № 2"));
    const int count = int(c.services.size());
    for (int i = 0; i < count; ++i) {
        const int usl = c.services[size_t(i)].usl;
        QCOMPARE(w.model->item(i, 0)->text(), QString::number(usl));
        QCOMPARE(w.chart->categories().at(i), QStringLiteral("%1. Услуга %1").arg(usl));
        const ServiceFigures a = storedFigures(db, 1, usl);
        const ServiceFigures b = storedFigures(db, 2, usl);
        // As in the cost chart, the bars are stored from the bottom up while the table rows, the
        // categories and the tooltips count from the top.
        QCOMPARE(thousandths(sets[0]->at(count - 1 - i)), thousandths(a.direct + a.common));
        QCOMPARE(thousandths(sets[1]->at(count - 1 - i)), thousandths(b.direct + b.common));
        QCOMPARE(w.chart->toolTip(i),
                 QStringLiteral("%1. Услуга %1\nРасчет № 1: %2\nРасчет № 2: %3")
                     .arg(usl)
                     .arg(groupedNumber(a.direct + a.common), groupedNumber(b.direct + b.common)));
        // Column 16 is the last of the table: code and name, then the fifteen figures, counted
        // from 0. The number is read from the item's data, so it does not depend on how the cell's
        // text is rounded or grouped.
        QCOMPARE(thousandths(w.model->item(i, 16)->data(Qt::UserRole).toDouble()),
                 thousandths(b.direct + b.common - a.direct - a.common));
    }
    QCOMPARE(w.model->item(int(c.services.size()), 0)->text(), QStringLiteral("Итого"));

    w.bnExport->click();
    QVERIFY(!opened.isEmpty());
    QCOMPARE(w.savedReport->path(), opened);
    QCOMPARE(WorkbookReader(opened).sheet(0).text(1, 1), QStringLiteral("Сравнение расчетов № 1 и № 2"));
    // The export chooses its own place for the file, outside the temporary directory used below,
    // so the test has to remove it.
    QFile::remove(opened);

    // Its printed page (one: the services fit), previewed and saved as PDF.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("compare.pdf"));
    const PrintedPages printed = printThrough(*w.bnPrint, pdf);
    QCOMPARE(printed.request.suggestedName, QStringLiteral("Сравнение расчетов 1 и 2.pdf"));
    QCOMPARE(printed.previewPages, 1);
    QCOMPARE(printed.pdfPages, 1);
    // The saved PDF goes through the same hook as the workbook, which is why the variable now
    // holds the new path.
    QCOMPARE(opened, pdf);
    QVERIFY2(printed.pdfText.contains(QStringLiteral("Разница (№ 2 − № 1)")), qPrintable(printed.pdfText));
    QVERIFY(printed.pdfText.contains(groupedNumberPlain(c.totalB().total() - c.totalA().total())));

    // Choosing other numbers compares them; a missing one is refused and nothing is left to export.
    w.cbFirst->setCurrentIndex(w.cbFirst->findData(2));
    w.bnCompare->click();
    QCOMPARE(w.shown->a.npp, 2);
    w.compareNumbers(2, 5);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error),
             QStringList{QStringLiteral("Расчет № 5 не найден в журнале")});
    // After a refusal the old comparison must not stay: the user could export or print it
    // believing it to be the one just asked for.
    QVERIFY(!w.shown.has_value());
    QVERIFY(!w.bnExport->isEnabled());
    QVERIFY(!w.bnPrint->isEnabled());
    QCOMPARE(w.model->rowCount(), 0);
}

void TestCheckCompare::checkDialogListsLines() {
    SessionFixture session;
    QSqlDatabase db = session.conn();
    fillCase(db, QStringLiteral("no composition"));
    // Adds two more reasons to the 7 h without a composition: 8 h on a payroll service mapped to
    // none, and 12 h on service 31, which has no non-core staff here. Left out are 7 + 8 + 12 = 27
    // h of 10 + 5 + 27 = 42 h.
    CalcTables::payrollService(db, 15, 100);
    CalcTables::hours(db, 1, Feb, 15, 8);
    CalcTables::payrollService(db, 17, 31);
    CalcTables::hours(db, 1, Feb, 17, 12);
    const PreRunCheck::Result r = PreRunCheck::check(db, Jan, Feb);
    PreRunCheckDialog dialog;
    dialog.showResult(r);
    QStringList texts, expected;
    for (int row = 0; row < dialog.list->rowCount(); ++row)
        texts << dialog.list->item(row, 0)->text();
    for (const PreRunCheck::Line& l : r.lines)
        expected << l.text();
    // The dialog must keep the order of the check's lines. The row numbers used below depend on
    // it.
    QCOMPARE(texts, expected);
    QCOMPARE(dialog.summary->text(),
             QStringLiteral("Период с 01.01.2024 по 01.02.2024. Всего не войдет в расчет: 27,00 из 42,00 ч "
                            "(распределяется 15,00 ч); затрат 0,00 из 1\u00A0000,00."));
    // The note (counted by the run) is set apart in grey; a line left out is not.
    const int note = int(r.lines.size()) - 1;
    QCOMPARE(int(r.lines.back().kind), int(Kind::HighServiceCode));
    QVERIFY(dialog.list->item(note, 0)->foreground().color() !=
            dialog.list->item(0, 0)->foreground().color());
}

void TestCheckCompare::journalChoosesNumbers() {
    SessionFixture session;
    // Number 3 is skipped on purpose: the neighbour of 4 is then the row above it, number 2, and
    // not the number less one.
    for (int npp : {1, 2, 4})
        runQuery(session.conn(), QStringLiteral("insert into rsjrn (npp,fd1,fd2) values(:n,:d,:d)"),
                 {{"n", npp}, {"d", Jan}});
    Tfmrs1s journal;
    journal.loadData();
    QVERIFY(journal.acCompare->isEnabled());
    // The pair is given with the lower number first, whichever row was chosen, so that the
    // difference reads from the earlier to the later calculation.
    journal.selectRow(2); // number 4: compared with the one before it
    QCOMPARE(journal.comparedNumbers(), std::make_pair(2, 4));
    journal.selectRow(0); // the first: with the one after it
    QCOMPARE(journal.comparedNumbers(), std::make_pair(1, 2));
    // Two rows chosen: those two.
    auto* selection = journal.grid()->selectionModel();
    // Select without Clear adds to the selection, so number 1, chosen above, stays selected beside
    // number 4. The two need not be neighbours.
    selection->select(journal.grid()->model()->index(2, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(journal.comparedNumbers(), std::make_pair(1, 4));
}

// Supplies main with the application object that the windows and charts need. The class is
// declared in a source file, so the moc output has to be included after it.
QTEST_MAIN(TestCheckCompare)
#include "test_check_compare.moc"
