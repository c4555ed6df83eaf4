// The normative cost per unit of service and the financial provision: group costs that add up to each
// service's total to the kopeck, per-unit values, Nбаз, N and R from their formulas on generated
// calculations, a remapped budget code, services without a volume, the volumes' one write path and its
// refusals, the volumes workbook, the form and the kovctl commands with the README's worked example.
#include "engine/calc/CalcRun.h"
#include "engine/calc/PreRunCheck.h"
#include "engine/calc/ReportData.h"
#include "engine/core/Db.h"
#include "engine/core/ProgramVersion.h"
#include "engine/core/SchemaVersion.h"
#include "engine/io/Rounding.h"
#include "engine/io/WorkbookModel.h"
#include "engine/io/WorkbookReader.h"
#include "engine/io/WorkbookWriter.h"
#include "engine/norm/CostGroups.h"
#include "engine/norm/NormativeCost.h"
#include "engine/norm/NormativeForm.h"
#include "engine/norm/NormativeSettings.h"
#include "engine/norm/NormativeVolumes.h"
#include "support/CalcTables.h"
#include "support/InstitutionGenerator.h"
#include "support/KovctlProcess.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>

namespace {
using CostGroups::Group;

// Amounts are compared as whole kopecks so that equality is exact. Rounding to two decimals comes
// first; llround then removes the binary noise that multiplying by 100 can leave, so 250.55 gives
// 25055.
Kopecks kopecks(double rubles) {
    return std::llround(round2(rubles) * 100);
}

// Each service's total in the calculation: its direct lines and its shares of the common lines.
std::map<int, Kopecks> serviceTotals(const QSqlDatabase& db, int npp) {
    // Computes the totals in SQL straight from the two tables, as a figure independent of
    // computeNormative. "union all" matters: a plain union would merge two lines of one service
    // with the same sum. Rows of rszatrr with usl 100 and above are left out, since they are not a
    // service's share.
    QSqlQuery q =
        runQuery(db,
                 QStringLiteral("select usl, sum(summa) from (select usl, summa from rszatrz where npp=:npp "
                                "union all select usl, summa from rszatrr where npp=:npp and usl<100) "
                                "group by usl"),
                 {{"npp", npp}});
    std::map<int, Kopecks> totals;
    // The conversion is applied to the sum of each service and not line by line.
    while (nextRow(q))
        totals[q.value(0).toInt()] = kopecks(q.value(1).toDouble());
    return totals;
}

// The period, January to December 2026, reappears in the page header that the form test expects:
// "01.2026 – 12.2026".
void journalRow(const QSqlDatabase& db, int npp) {
    runQuery(db,
             QStringLiteral("insert into rsjrn (npp, fd1, fd2) values (:npp, '2026-01-01', '2026-12-01')"),
             {{"npp", npp}});
}

// Adds a service to the directory; the registry code may be left out, as for service 3 of the
// worked example.
void service(const QSqlDatabase& db, int usl, const QString& name, const QString& registry = {}) {
    runQuery(db, QStringLiteral("insert into spruslz (usl, nmkl, kodkl) values (:usl, :nm, :kl)"),
             {{"usl", usl}, {"nm", name}, {"kl", registry}});
}

// The table name is put into the text because SQL cannot bind a name as a parameter; the callers
// pass "rszatrz" for direct lines and "rszatrr" for shares of common ones. The article is 1 unless
// given.
void line(const QSqlDatabase& db, const char* table, int npp, int usl, int kosg, double summa,
          int kodst = 1) {
    runQuery(db,
             QStringLiteral("insert into %1 (npp, usl, kosg, kodst, kodmat, summa, vol) "
                            "values (:npp, :usl, :kosg, :kodst, 0, :summa, 0)")
                 .arg(QLatin1String(table)),
             {{"npp", npp}, {"usl", usl}, {"kosg", kosg}, {"kodst", kodst}, {"summa", summa}});
}

// The defaults are neutral: no planned volume, no fee and coefficients of 1, which leave the
// normative equal to the base. An actual volume that is absent differs from 0 in storage, although
// both count as no volume in the calculation.
ServiceVolume volume(int usl, std::optional<double> actual, std::optional<double> planned = {},
                     double fee = 0, double kSector = 1, double kTerritory = 1) {
    ServiceVolume v;
    v.usl = usl;
    v.actual = actual;
    v.planned = planned;
    v.fee = fee;
    v.kSector = kSector;
    v.kTerritory = kTerritory;
    return v;
}

// The worked example of the README (section "Нормативные затраты"), calculation 1.
void fillWorkedExample(const QSqlDatabase& db) {
    service(db, 1, QStringLiteral("Концерт"), QStringLiteral("900400О.99.0.ББ72АА00000"));
    service(db, 2, QStringLiteral("Кружок"), QStringLiteral("949916О.99.0.ББ78АА00000"));
    service(db, 3, QStringLiteral("Выставка"));
    journalRow(db, 1);
    // Direct lines of service 1: 120 000 + 30 000 + 6 000 = 156 000. Its shares below come to 49
    // 500, of which 1 500 is property tax (291), so the service totals 205 500.
    line(db, "rszatrz", 1, 1, 211, 120000);
    line(db, "rszatrz", 1, 1, 343, 30000);
    line(db, "rszatrz", 1, 1, 226, 6000);
    line(db, "rszatrr", 1, 1, 223, 12000);
    line(db, "rszatrr", 1, 1, 225, 9000);
    line(db, "rszatrr", 1, 1, 211, 24000);
    line(db, "rszatrr", 1, 1, 221, 3000);
    line(db, "rszatrr", 1, 1, 291, 1500);
    // Service 2 has 60 000 direct and 24 600 in shares, 500 of it property tax. Divided by its
    // volume of 300 the amounts do not come out even, which brings rounding into the example.
    line(db, "rszatrz", 1, 2, 211, 60000);
    line(db, "rszatrr", 1, 2, 223, 8000);
    line(db, "rszatrr", 1, 2, 211, 16100);
    line(db, "rszatrr", 1, 2, 291, 500);
    // Service 3 has costs but gets no volume below, so it has no per-unit values.
    line(db, "rszatrz", 1, 3, 226, 1000);
    NormativeVolumes::write(db, 1, {volume(1, 100, 120, 50, 1.1), volume(2, 300, 300)});
}

// The lines of a fenced block of the README that follows the line `marker`.
QStringList readmeBlock(const QString& marker) {
    // An empty list means that the file could not be opened or the marker was not found. The
    // caller checks for it, so a README without the block fails the test instead of comparing
    // nothing.
    QFile file(QStringLiteral(KOV_SOURCE_DIR "/README.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype open = text.indexOf(QStringLiteral("```"), at);
    // Skips the rest of the opening fence line, which may name a language, so the block starts on
    // the line after it.
    const qsizetype start = text.indexOf(QLatin1Char('\n'), open) + 1;
    const qsizetype close = text.indexOf(QStringLiteral("```"), start);
    // Blank lines are dropped, so the comparison covers the lines with text.
    return text.mid(start, close - start).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

class TestNormative : public QObject {
    Q_OBJECT
private slots:
    void groupsResolveByArticleCodeTenAndHundred_data();
    void groupsResolveByArticleCodeTenAndHundred();
    void newDatabaseHasTheDefaultMapping();

    void generatedCalculationsAddUpAndFollowTheFormulas_data();
    void generatedCalculationsAddUpAndFollowTheFormulas();
    void remappedCodeMovesOnlyItsAmounts();
    void workedExampleOfTheReadme();
    void serviceWithoutVolumeKeepsItsCostsAndNoPerUnitValues();
    void deviationFlaggedBeyondPermitted_data();
    void deviationFlaggedBeyondPermitted();

    void refusedVolumeWritesNothing_data();
    void refusedVolumeWritesNothing();
    void volumesCopiedFromPreviousCalculation();
    void volumesWorkbookLoadsWholeOrNothing();

    void formHasTotalsEqualToTheGroupsAndTheApprovalBlock();

    void preRunCheckNamesCodesWithoutCostGroup();
    void kovctlVolumesAndNormative();
    void kovctlRefusesMissingCalculationAndNegativeVolume_data();
    void kovctlRefusesMissingCalculationAndNegativeVolume();
    void kovctlCostGroupSetAndList();
};

// The search for a rule goes from the narrowest to the widest: code with article, code, its ten,
// its hundred. The rules of a new database are listed in newDatabaseHasTheDefaultMapping.
void TestNormative::groupsResolveByArticleCodeTenAndHundred_data() {
    QTest::addColumn<int>("kosg");
    QTest::addColumn<int>("kodst");
    QTest::addColumn<QString>("direct");
    QTest::addColumn<QString>("common");
    QTest::addColumn<bool>("mapped");
    // No rule names article 5 of code 211, so the rule 211/0 applies; article 0 stands for the
    // whole code.
    QTest::newRow("pay") << 211 << 5 << "ОТ1"
                         << "ОТ2" << true;
    QTest::newRow("contributions") << 213 << 1 << "ОТ1"
                                   << "ОТ2" << true;
    QTest::newRow("communications") << 221 << 1 << "УС"
                                    << "УС" << true;
    QTest::newRow("transport") << 222 << 1 << "ТУ"
                               << "ТУ" << true;
    QTest::newRow("utilities") << 223 << 1 << "КУ"
                               << "КУ" << true;
    QTest::newRow("rent") << 224 << 1 << "СНИ"
                          << "СНИ" << true;
    QTest::newRow("other works") << 226 << 1 << "ИНЗ"
                                 << "ПНЗ" << true;
    // There is no rule for 296 or for 290, so 200/0 decides.
    QTest::newRow("rest of 2xx") << 296 << 1 << "ИНЗ"
                                 << "ПНЗ" << true;
    QTest::newRow("property tax") << 291 << 1 << "УН"
                                  << "УН" << true;
    // 346 has no rule of its own and takes that of its ten, 340/0.
    QTest::newRow("34x") << 346 << 2 << "МЗ"
                         << "ПНЗ" << true;
    // The test adds the rule 225/7; without it the article would fall under 225/0 and give СНИ.
    QTest::newRow("article refines") << 225 << 7 << "СОЦДИ"
                                     << "СОЦДИ" << true;
    // Neither 310 nor 300 has a rule. The groups are the same as for 296 above, but mapped is
    // false, which is how a fallback is told from a rule that was found.
    QTest::newRow("fixed assets unmapped") << 310 << 1 << "ИНЗ"
                                           << "ПНЗ" << false;
}

void TestNormative::groupsResolveByArticleCodeTenAndHundred() {
    QFETCH(int, kosg);
    QFETCH(int, kodst);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    // The rule is set in each data row, before the mapping is loaded, because load reads the rules
    // from the database. It concerns 225/7 alone and leaves the other rows as they were.
    CostGroups::set(db, {225, 7, Group::SOCDI, Group::SOCDI});
    const CostGroups::Resolved r = CostGroups::load(db).resolve(kosg, kodst);
    QTEST(CostGroups::code(r.direct), "direct");
    QTEST(CostGroups::code(r.common), "common");
    QTEST(r.mapped, "mapped");
}

void TestNormative::newDatabaseHasTheDefaultMapping() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QStringList rules;
    const CostGroups::Mapping mapping = CostGroups::load(db);
    // Writes each rule as "code/article direct common", so one comparison covers the contents, the
    // number and the order of the rules. There are 15, the number that kovctlCostGroupSetAndList
    // counts on.
    for (const CostGroups::Rule& r : mapping.rules())
        rules << QStringLiteral("%1/%2 %3 %4")
                     .arg(r.kosg)
                     .arg(r.kodst)
                     .arg(CostGroups::code(r.direct), CostGroups::code(r.common));
    QCOMPARE(
        rules.join(QLatin1Char(',')),
        QStringLiteral("200/0 ИНЗ ПНЗ,211/0 ОТ1 ОТ2,212/0 ОТ1 ОТ2,213/0 ОТ1 ОТ2,214/0 ОТ1 ОТ2,221/0 УС УС,"
                       "222/0 ТУ ТУ,223/0 КУ КУ,224/0 СНИ СНИ,225/0 СНИ СНИ,226/0 ИНЗ ПНЗ,227/0 ИНЗ ПНЗ,"
                       "228/0 ИНЗ ПНЗ,291/0 УН УН,340/0 МЗ ПНЗ"));
    const NormativeSettings settings = NormativeSettings::load(db);
    // The limit, in per cent, against which deviationFlaggedBeyondPermitted measures.
    QCOMPARE(settings.permittedDeviation, 10.0);
}

void TestNormative::generatedCalculationsAddUpAndFollowTheFormulas_data() {
    QTest::addColumn<quint32>("seed");
    // Fixed seeds produce the same institution and volumes on each run, so a failure can be
    // repeated.
    QTest::newRow("seed 3") << 3u;
    QTest::newRow("seed 17") << 17u;
}

void TestNormative::generatedCalculationsAddUpAndFollowTheFormulas() {
    QFETCH(quint32, seed);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    // The generator fills the database and gives the period; the calculation must run before the
    // volumes are made, since its result tells which services exist.
    const GeneratedInstitution g = generateInstitution(db, seed, InstitutionShape{});
    CollectingSink sink;
    runCalculation(db, {1, g.fd1, g.fd2, true}, sink);

    // Volumes with fractions, coefficients and fees; every fifth service without an actual volume.
    QRandomGenerator random(seed);
    std::vector<ServiceVolume> volumes;
    const std::map<int, Kopecks> totals = serviceTotals(db, 1);
    // Guards the loops below: with few or no services they would pass without checking much.
    QVERIFY(totals.size() > 5);
    for (const auto& [usl, total] : totals) {
        const bool without = usl % 5 == 0;
        // The actual volume is a fraction from 1 to about 715, so it is not 0, and dividing by it
        // seldom comes out even. The planned one is whole, 10 to 909. About one service in three
        // has a fee, in steps of 0.1, and the coefficients run up to 1.29 and 1.19. The checks
        // below take these values back from the result.
        volumes.push_back(volume(usl, without ? std::nullopt : std::optional(1 + random.bounded(5000) / 7.0),
                                 10 + random.bounded(900),
                                 random.bounded(3) == 0 ? random.bounded(1000) / 10.0 : 0,
                                 1 + random.bounded(30) / 100.0, 1 + random.bounded(20) / 100.0));
    }
    NormativeVolumes::write(db, 1, volumes);

    const NormativeResult r = computeNormative(db, 1);
    QCOMPARE(r.services.size(), totals.size());
    Kopecks nv = 0, fees = 0, tax = 0;
    for (const ServiceNormative& s : r.services) {
        const QString which = QStringLiteral("service %1").arg(s.usl);
        // The groups, property tax included, must add up to the total to the kopeck, with or
        // without a volume. No tolerance is given, so an amount lost in grouping shows.
        Kopecks groups = 0;
        for (Kopecks c : s.cost)
            groups += c;
        QVERIFY2(groups == totals.at(s.usl), qPrintable(which));
        QCOMPARE(s.total, totals.at(s.usl));
        // Added before the test for a volume, because the tax of a service without one still
        // counts towards the provision.
        tax += s.cost[size_t(Group::UN)];
        QCOMPARE(s.hasVolume, s.usl % 5 != 0);
        if (!s.hasVolume) {
            QCOMPARE(s.base, 0);
            continue;
        }
        Kopecks direct = 0, common = 0;
        // Stops at NormativeCount, which leaves out УН: property tax has no per-unit value and
        // enters the provision as a whole amount.
        for (int gr = 0; gr < CostGroups::NormativeCount; ++gr) {
            // Each group is divided and rounded to the kopeck by itself. The subtotals below add
            // these rounded values, so they may differ from the rounded quotient of the sum.
            QVERIFY2(s.perUnit[size_t(gr)] == kopecks(s.cost[size_t(gr)] / 100.0 / *s.volume.actual),
                     qPrintable(which + QStringLiteral(" group %1").arg(gr)));
            (CostGroups::isDirectNeed(Group(gr)) ? direct : common) += s.perUnit[size_t(gr)];
        }
        QCOMPARE(s.direct, direct);
        QCOMPARE(s.common, common);
        QCOMPARE(s.base, s.direct + s.common);
        // The normative starts from the rounded base and is rounded again after both coefficients.
        // The product with the planned volume then uses this rounded figure, so the order of the
        // steps affects the last kopecks.
        QCOMPARE(s.normative, kopecks(s.base / 100.0 * s.volume.kSector * s.volume.kTerritory));
        QCOMPARE(s.normativeTimesPlanned, kopecks(s.normative / 100.0 * *s.volume.planned));
        nv += s.normativeTimesPlanned;
        fees += kopecks(s.volume.fee * *s.volume.planned);
    }
    QCOMPARE(r.propertyTax, tax);
    // R is the sum of N times planned volume, less the fees for the planned volume, plus the
    // property tax.
    QCOMPARE(r.provision, nv - fees + tax);
    // The generated lines include code 310, which no default rule maps.
    QVERIFY(!r.unmapped.empty());
    // Each reported pair of code and article must really be without a rule, so the list does not
    // name codes that have one.
    for (const auto& [kosg, kodst] : r.unmapped)
        QVERIFY(!CostGroups::load(db).resolve(kosg, kodst).mapped);
}

void TestNormative::remappedCodeMovesOnlyItsAmounts() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    const GeneratedInstitution g = generateInstitution(db, 5, InstitutionShape{});
    CollectingSink sink;
    runCalculation(db, {1, g.fd1, g.fd2, true}, sink);
    // The result before the change. The calculation is not run again afterwards: the groups are
    // applied when the normative is computed, so a new rule takes effect on stored lines at once.
    const NormativeResult before = computeNormative(db, 1);
    // Utilities (223) now count as other direct costs / other common needs.
    CostGroups::set(db, {223, 0, Group::INZ, Group::PNZ});
    const NormativeResult after = computeNormative(db, 1);
    QCOMPARE(after.services.size(), before.services.size());
    // Becomes true when at least one service had utilities. Without it the comparisons would also
    // hold on data in which there was nothing to move.
    bool moved = false;
    for (size_t i = 0; i < before.services.size(); ++i) {
        const ServiceNormative& b = before.services[i];
        const ServiceNormative& a = after.services[i];
        QCOMPARE(a.total, b.total);
        // In the default rules 223 is the one code that leads to КУ, so the group is empty once
        // the code has moved.
        QCOMPARE(a.cost[size_t(Group::KU)], 0);
        moved = moved || b.cost[size_t(Group::KU)] != 0;
        // The utilities moved to ИНЗ (direct lines) and ПНЗ (shares): together exactly what КУ held.
        QCOMPARE(a.cost[size_t(Group::INZ)] + a.cost[size_t(Group::PNZ)],
                 b.cost[size_t(Group::INZ)] + b.cost[size_t(Group::PNZ)] + b.cost[size_t(Group::KU)]);
        // These eight groups, with КУ, ИНЗ and ПНЗ above, make up all eleven; none of the eight
        // may change.
        for (Group other :
             {Group::OT1, Group::MZ, Group::SNI, Group::SOCDI, Group::US, Group::TU, Group::OT2, Group::UN})
            QCOMPARE(a.cost[size_t(other)], b.cost[size_t(other)]);
    }
    QVERIFY(moved);
}

void TestNormative::workedExampleOfTheReadme() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    fillWorkedExample(db);
    const NormativeResult r = computeNormative(db, 1);
    QCOMPARE(r.services.size(), size_t(3));
    const ServiceNormative& concert = r.services[0];
    // 156 000 direct and 49 500 in shares make 205 500 rubles, held as kopecks like the other
    // amounts here.
    QCOMPARE(concert.total, 20550000);
    QCOMPARE(concert.perUnit[size_t(Group::OT1)], 120000);
    QCOMPARE(concert.perUnit[size_t(Group::MZ)], 30000);
    // Per unit of the volume of 100: 1200.00 pay, 300.00 materials and 60.00 other direct costs
    // make 1560.00.
    QCOMPARE(concert.direct, 156000);
    // 120.00 + 90.00 + 240.00 + 30.00 = 480.00. The 1 500 of property tax is not in it.
    QCOMPARE(concert.common, 48000);
    QCOMPARE(concert.base, 204000);
    // 2040.00 × 1.1 = 2244.00, and for the 120 planned units 269 280.00.
    QCOMPARE(concert.normative, 224400);
    QCOMPARE(concert.normativeTimesPlanned, 26928000);
    QCOMPARE(concert.registry, QStringLiteral("900400О.99.0.ББ72АА00000"));
    const ServiceNormative& club = r.services[1];
    // 8 000 / 300 = 26.666…, rounded to 26.67; in the same way 16 100 / 300 gives 53.67. With
    // 200.00 for pay the base is 280.34.
    QCOMPARE(club.perUnit[size_t(Group::KU)], 2667);
    QCOMPARE(club.perUnit[size_t(Group::OT2)], 5367);
    QCOMPARE(club.base, 28034);
    QCOMPARE(club.normativeTimesPlanned, 8410200);
    QVERIFY(!r.services[2].hasVolume);
    // The tax of both services, 1 500 + 500. The fees are 50 for each of the 120 planned units of
    // service 1.
    QCOMPARE(r.propertyTax, 200000);
    QCOMPARE(r.fees, 600000);
    // 269 280 + 84 102 − 6 000 + 2 000 = 349 382.00.
    QCOMPARE(r.provision, 34938200);
    // Service 2 gives 280.34 × 300 = 84 102.00 against costs of 84 100.00 without the tax, a
    // difference of 2.00. Service 1 divides evenly and adds nothing.
    QCOMPARE(r.roundingDifference(), 200);

    // The README prints what kovctl normative gives for it.
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    // Compares the README with the real output of the program, so a change to the columns or to
    // the example's figures has to be made in both.
    const QStringList expected =
        readmeBlock(QStringLiteral("<!-- worked example: kovctl normative --npp 1 -->"));
    QVERIFY(!expected.isEmpty());
    const KovctlResult k = runKovctl(
        tdb.config().database, {QStringLiteral("normative"), QStringLiteral("--npp"), QStringLiteral("1")});
    QCOMPARE(k.exitCode, 0);
    QCOMPARE(k.out, expected);
}

void TestNormative::serviceWithoutVolumeKeepsItsCostsAndNoPerUnitValues() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    service(db, 1, QStringLiteral("Услуга"));
    journalRow(db, 1);
    line(db, "rszatrz", 1, 1, 211, 1000);
    line(db, "rszatrr", 1, 1, 223, 250.55);
    // An absent volume and a volume of 0 must give the same result; dividing by the 0 is what has
    // to be avoided. The second write replaces the first.
    for (const std::optional<double>& actual : {std::optional<double>(), std::optional<double>(0)}) {
        NormativeVolumes::write(db, 1, {volume(1, actual, 10, 5)});
        const NormativeResult r = computeNormative(db, 1);
        QCOMPARE(r.services.size(), size_t(1));
        const ServiceNormative& s = r.services[0];
        QVERIFY(!s.hasVolume);
        QCOMPARE(s.cost[size_t(Group::OT1)], 100000);
        QCOMPARE(s.cost[size_t(Group::KU)], 25055);
        QCOMPARE(s.base, 0);
        // The planned volume of 10 and the fee of 5 are stored, yet the provision is 0 and not
        // −50: a service without an actual volume brings no fees into the sum.
        QCOMPARE(r.provision, 0);
        QCOMPARE(r.servicesWithoutVolume(), 1);
    }
}

void TestNormative::deviationFlaggedBeyondPermitted_data() {
    // The deviation is the difference from the planned volume in per cent of that volume: 85
    // against 100 gives −15.
    QTest::addColumn<double>("actual");
    QTest::addColumn<double>("planned");
    QTest::addColumn<double>("deviation");
    QTest::addColumn<bool>("flagged");
    QTest::newRow("on plan") << 100.0 << 100.0 << 0.0 << false;
    // Exactly 10 % is still permitted; the flag needs more than the limit.
    QTest::newRow("10 % over, permitted") << 110.0 << 100.0 << 10.0 << false;
    QTest::newRow("beyond, over") << 111.0 << 100.0 << 11.0 << true;
    QTest::newRow("beyond, under") << 85.0 << 100.0 << -15.0 << true;
    // (2 − 3) / 3 is −33.333… %, rounded to two decimals. The sign stays in the value, while the
    // flag looks at its size.
    QTest::newRow("thirds") << 2.0 << 3.0 << -33.33 << true;
}

void TestNormative::deviationFlaggedBeyondPermitted() {
    QFETCH(double, actual);
    QFETCH(double, planned);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    service(db, 1, QStringLiteral("Услуга"));
    journalRow(db, 1);
    line(db, "rszatrz", 1, 1, 211, 1000);
    NormativeVolumes::write(db, 1, {volume(1, actual, planned)});
    // Copies the element, because the result it comes from is gone at the end of the statement.
    const ServiceNormative s = computeNormative(db, 1).services.at(0);
    // A deviation of 0 is still a value; an empty one would mean that there was nothing to
    // compare.
    QVERIFY(s.deviation.has_value());
    QTEST(*s.deviation, "deviation");
    QTEST(s.deviationBeyondPermitted, "flagged");
}

void TestNormative::refusedVolumeWritesNothing_data() {
    QTest::addColumn<int>("npp");
    QTest::addColumn<int>("usl");
    QTest::addColumn<double>("actual");
    QTest::addColumn<double>("planned");
    QTest::addColumn<double>("fee");
    QTest::addColumn<double>("k");
    QTest::addColumn<QString>("message");
    // Each row breaks one rule and keeps the other values valid, so the expected message can come
    // from that rule alone.
    QTest::newRow("missing calculation") << 9 << 1 << 5.0 << 5.0 << 0.0 << 1.0 << missingCalculationText(9);
    QTest::newRow("unknown service") << 1 << 7 << 5.0 << 5.0 << 0.0 << 1.0
                                     << "Услуга 7: нет такой услуги расчета";
    QTest::newRow("actual below 0") << 1 << 1 << -1.0 << 5.0 << 0.0 << 1.0
                                    << "Услуга 1: фактический объем не может быть меньше 0";
    QTest::newRow("planned below 0") << 1 << 1 << 5.0 << -0.5 << 0.0 << 1.0
                                     << "Услуга 1: плановый объем не может быть меньше 0";
    QTest::newRow("fee below 0") << 1 << 1 << 5.0 << 5.0 << -3.0 << 1.0
                                 << "Услуга 1: плата за единицу не может быть меньше 0";
    // A coefficient has to be above 0, while volumes and the fee may be 0: a coefficient of 0
    // would wipe out the normative.
    QTest::newRow("coefficient 0") << 1 << 1 << 5.0 << 5.0 << 0.0 << 0.0
                                   << "Услуга 1: корректирующие коэффициенты должны быть больше 0";
}

void TestNormative::refusedVolumeWritesNothing() {
    QFETCH(int, npp);
    QFETCH(int, usl);
    QFETCH(double, actual);
    QFETCH(double, planned);
    QFETCH(double, fee);
    QFETCH(double, k);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    service(db, 1, QStringLiteral("Услуга"));
    service(db, 2, QStringLiteral("Другая"));
    journalRow(db, 1);
    // What the calculation holds before the refused write, and what must be read back unchanged
    // after it.
    const std::vector<ServiceVolume> stored{volume(1, 40, 50), volume(2, 7)};
    NormativeVolumes::write(db, 1, stored);
    // A good row beside the bad one: the whole write is refused.
    try {
        // The good row comes first. Were the rows written one at a time, service 2 would have 8
        // instead of 7 by the time the bad row was refused.
        NormativeVolumes::write(db, npp, {volume(2, 8), volume(usl, actual, planned, fee, k)});
        QFAIL("the write was not refused");
    } catch (const KovError& e) {
        QTEST(e.text(), "message");
    }
    QCOMPARE(NormativeVolumes::read(db, 1), stored);
}

void TestNormative::volumesCopiedFromPreviousCalculation() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    service(db, 1, QStringLiteral("Услуга"));
    service(db, 2, QStringLiteral("Другая"));
    for (int npp : {1, 2, 3})
        journalRow(db, npp);
    // Calculation 1 also has a volume for service 1, so the result shows that the nearest earlier
    // calculation is used and not the first.
    NormativeVolumes::write(db, 1, {volume(1, 1), volume(2, 2)});
    // Fills every kind of field, unit and OKEI code included, so a field forgotten in the copying
    // makes the comparison fail.
    ServiceVolume full = volume(1, 10, 12, 3, 1.2, 1.1);
    full.unit = QStringLiteral("посещение");
    full.okei = QStringLiteral("5451");
    NormativeVolumes::write(db, 2, {full, volume(2, 20)});
    // Calculation 3 has service 2 alone: service 1 is to be filled in, while 99 must not give way
    // to the 20 of calculation 2.
    NormativeVolumes::write(db, 3, {volume(2, 99)});
    QCOMPARE(NormativeVolumes::copyFromPrevious(db, 3), 2);
    // What the calculation already has stays; the rest comes from calculation 2.
    QCOMPARE(NormativeVolumes::read(db, 3), (std::vector<ServiceVolume>{full, volume(2, 99)}));
    // Nothing comes before calculation 1, and the 0 reports that without an exception.
    QCOMPARE(NormativeVolumes::copyFromPrevious(db, 1), 0);
}

void TestNormative::volumesWorkbookLoadsWholeOrNothing() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    service(db, 1, QStringLiteral("Услуга"));
    service(db, 2, QStringLiteral("Другая"));
    journalRow(db, 1);
    QTemporaryDir dir;
    // Builds a workbook with a complete row 2, an empty row 3 and in row 4 a service with just an
    // actual volume, the value under test. The empty row must not end the reading or count as an
    // error.
    const auto makeBook = [&](const QString& name, const QVariant& badVolume) {
        Workbook book;
        WorkbookSheet& sheet = book.addSheet(QStringLiteral("Объемы"));
        // The headings come from the program itself, so the test does not repeat their wording.
        const QStringList headings = NormativeVolumes::workbookHeadings();
        for (int c = 0; c < headings.size(); ++c)
            sheet.setText(1, c + 1, headings[c]);
        sheet.setNumber(2, 1, 1);
        sheet.setText(2, 2, QStringLiteral("Услуга"));
        sheet.setText(2, 3, QStringLiteral("R-1"));
        sheet.setText(2, 4, QStringLiteral("посещение"));
        sheet.setText(2, 5, QStringLiteral("5451"));
        sheet.setNumber(2, 6, 1200);
        sheet.setNumber(2, 7, 1000);
        sheet.setNumber(2, 8, 12.5);
        sheet.setNumber(2, 9, 1.1);
        sheet.setText(2, 10, QStringLiteral("1,05"));
        // A number typed as text with a decimal comma must be read like a numeric cell.
        sheet.setNumber(4, 1, 2);
        // The type of the variant decides the kind of cell, so one builder makes both a text and a
        // negative number.
        if (badVolume.typeId() == QMetaType::QString)
            sheet.setText(4, 6, badVolume.toString());
        else
            sheet.setNumber(4, 6, badVolume.toDouble());
        const QString path = dir.filePath(name);
        writeWorkbook(book, path);
        return path;
    };
    QCOMPARE(NormativeVolumes::importWorkbook(db, 1, makeBook(QStringLiteral("good.xlsx"), 30.0)), 2);
    ServiceVolume first = volume(1, 1200, 1000, 12.5, 1.1, 1.05);
    first.registry = QStringLiteral("R-1");
    first.unit = QStringLiteral("посещение");
    first.okei = QStringLiteral("5451");
    // The blank cells of row 4 take the defaults: no planned volume, no fee and coefficients of 1.
    const std::vector<ServiceVolume> loaded{first, volume(2, 30)};
    QCOMPARE(NormativeVolumes::read(db, 1), loaded);

    // One value is not a number and the other is below 0. Either must stop the import with an
    // exception and leave the volumes of the good workbook in place.
    for (const QVariant& bad : {QVariant(QStringLiteral("много")), QVariant(-4.0)}) {
        QVERIFY_THROWS_EXCEPTION(
            KovError, NormativeVolumes::importWorkbook(db, 1, makeBook(QStringLiteral("bad.xlsx"), bad)));
        QCOMPARE(NormativeVolumes::read(db, 1), loaded);
    }
}

void TestNormative::formHasTotalsEqualToTheGroupsAndTheApprovalBlock() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    fillWorkedExample(db);
    NormativeSettings settings = NormativeSettings::load(db);
    settings.approverPosition = QStringLiteral("Директор");
    settings.approverName = QStringLiteral("И.И. Иванов");
    // writeNormativeForm is given a database and no settings, so the approver has to be saved
    // before it runs.
    settings.save(db);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.xlsx"));
    writeNormativeForm(db, 1, path);

    const WorkbookReader reader(path);
    QCOMPARE(reader.sheetNames(),
             (QStringList{QStringLiteral("Нормативы"), QStringLiteral("Финансовое обеспечение")}));
    const SheetValues form = reader.sheet(0);
    QStringList approval;
    // Collects the filled cells of the top four rows in reading order, which checks the text of
    // the approval block and its order but not its columns.
    for (int row = 1; row <= 4; ++row)
        for (int column = 1; column <= form.lastColumn(); ++column)
            if (!form.text(row, column).isEmpty())
                approval << form.text(row, column);
    QCOMPARE(approval, (QStringList{QStringLiteral("УТВЕРЖДАЮ"), QStringLiteral("Директор"),
                                    QStringLiteral("______________ И.И. Иванов"),
                                    QStringLiteral("«___» ______________ 20___ г.")}));
    QVERIFY(form.text(6, 1).startsWith(QStringLiteral("Значения базовых нормативов затрат")));
    // Rows 10..12: the three services; columns D..M the groups, N and O the subtotals, P the total.
    int rows = 0;
    for (int row = 10; row <= form.lastRow(); ++row) {
        if (form.text(row, 1).isEmpty())
            continue;
        ++rows;
        // Such a row counts as a service but shows this text in place of the group amounts, so
        // there is nothing to add up.
        if (form.text(row, 4) == QStringLiteral("объем не указан"))
            continue;
        // Added in kopecks, because sums of doubles could differ in the last binary digits and
        // break the exact comparison.
        Kopecks groups = 0;
        for (int column = 4; column < 4 + CostGroups::NormativeCount; ++column)
            groups += kopecks(form.number(row, column));
        QCOMPARE(kopecks(form.number(row, 16)), groups);
        QCOMPARE(kopecks(form.number(row, 14)) + kopecks(form.number(row, 15)), groups);
    }
    QCOMPARE(rows, 3);
    QCOMPARE(form.text(10, 2), QStringLiteral("900400О.99.0.ББ72АА00000"));
    // The base of the concert from the worked example, 1560.00 + 480.00, this time in rubles as
    // the sheet shows it.
    QCOMPARE(form.number(10, 16), 2040.0);

    const SheetValues provision = reader.sheet(1);
    // The row is looked up by its label, since its place depends on the number of services.
    // Without this flag a missing row would pass unnoticed, as the comparison inside the loop
    // would not run.
    bool found = false;
    for (int row = 1; row <= provision.lastRow(); ++row)
        if (provision.text(row, 1) == QStringLiteral("Финансовое обеспечение R")) {
            QCOMPARE(provision.number(row, 10), 349382.0);
            found = true;
        }
    QVERIFY(found);

    // Printing: landscape, one page wide, header and footer.
    Workbook book;
    // Builds the form in memory with a given name and date, so the header and footer can be
    // compared word for word.
    buildNormativeForm({computeNormative(db, 1), settings, QStringLiteral("МБУК & Ко"), QDate(2027, 1, 15)},
                       book);
    for (const WorkbookSheet& sheet : book.sheets()) {
        QVERIFY(sheet.landscape());
        QCOMPARE(sheet.fitToPagesWide(), 1);
        // In a page header "&" starts a code, such as &L for the left part, so the one in the
        // institution's name has to be doubled to be printed.
        QCOMPARE(sheet.pageHeader(), QStringLiteral("&LМБУК && Ко&RРасчет № 1 за 01.2026 – 12.2026"));
        QCOMPARE(sheet.pageFooter(),
                 QStringLiteral("&LСформировано 15.01.2027&CKOV %1, версия базы данных %2&RСтраница &P из &N")
                     .arg(ProgramVersion::text())
                     .arg(SchemaVersion::programVersion()));
    }
}

void TestNormative::preRunCheckNamesCodesWithoutCostGroup() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    const QDate jan(2026, 1, 1);
    CalcTables::costService(db, 1, 1);
    // Service 2 is set up with 100 where service 1 has 1; its expense of 50 below must still be
    // counted in the check.
    CalcTables::costService(db, 2, 100);
    CalcTables::costService(db, 3, QVariant()); // out of the calculation: not named
    // Both expenses with code 310 and article 2 end up in one line of the check, 700 + 50 =
    // 750,00, although they belong to different services.
    CalcTables::expense(db, jan, 1, 310, 2, 0, 0, 700);
    CalcTables::expense(db, jan, 2, 310, 2, 0, 0, 50, 4, 2);
    // 226 has a default rule and must not be named.
    CalcTables::expense(db, jan, 2, 226, 1, 0, 0, 90);
    CalcTables::expense(db, jan, 3, 530, 1, 0, 0, 10);
    CalcTables::expense(db, jan, 1, 410, 1, 0, 0, 10, 5); // another kind of activity
    QStringList named;
    for (const PreRunCheck::Line& line : PreRunCheck::check(db, jan, jan).lines)
        if (line.kind == PreRunCheck::Kind::NoCostGroup)
            named << line.text();
    QCOMPARE(named,
             QStringList{QStringLiteral("КОСГУ 310, статья 2 не сопоставлены группе затрат (в нормативных "
                                        "затратах — ИНЗ / ПНЗ): 750,00")});
    // The rule is for the whole code, article 0, and so covers article 2: the line has to
    // disappear at the next check.
    CostGroups::set(db, {310, 0, Group::MZ, Group::PNZ});
    for (const PreRunCheck::Line& line : PreRunCheck::check(db, jan, jan).lines)
        QVERIFY(line.kind != PreRunCheck::Kind::NoCostGroup);
}

void TestNormative::kovctlVolumesAndNormative() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    QSqlDatabase db = tdb.user();
    fillWorkedExample(db);
    const QString database = tdb.config().database;
    // Service 3 has no volume yet, so the command creates its row; what is not given takes the
    // defaults. The coefficient has a decimal comma and is listed as 1.5.
    KovctlResult r =
        runKovctl(database, {QStringLiteral("volume"), QStringLiteral("set"), QStringLiteral("--npp"),
                             QStringLiteral("1"), QStringLiteral("--service"), QStringLiteral("3"),
                             QStringLiteral("--actual"), QStringLiteral("4"), QStringLiteral("--unit"),
                             QStringLiteral("выставка"), QStringLiteral("--okei"), QStringLiteral("9"),
                             QStringLiteral("--k-territory"), QStringLiteral("1,5")});
    QCOMPARE(r.exitCode, 0);
    // Only --actual changes service 1; its planned volume, fee and coefficient stay.
    r = runKovctl(database, {QStringLiteral("volume"), QStringLiteral("set"), QStringLiteral("--npp"),
                             QStringLiteral("1"), QStringLiteral("--service"), QStringLiteral("1"),
                             QStringLiteral("--actual"), QStringLiteral("200")});
    QCOMPARE(r.exitCode, 0);
    r = runKovctl(database, {QStringLiteral("volume"), QStringLiteral("list"), QStringLiteral("--npp"),
                             QStringLiteral("1")});
    QCOMPARE(r.exitCode, 0);
    // The registry column stays empty for services 1 and 2 although the directory has their codes:
    // this list shows what the volumes themselves hold. A planned volume that is absent is printed
    // as an empty field, not as 0.
    QCOMPARE(r.out,
             (QStringList{QStringLiteral("service\tregistry\tunit\tokei\tactual\tplanned\tfee\tKотр\tKтер"),
                          QStringLiteral("1\t\t\t\t200\t120\t50\t1.1\t1"),
                          QStringLiteral("2\t\t\t\t300\t300\t0\t1\t1"),
                          QStringLiteral("3\t\tвыставка\t9\t4\t\t0\t1\t1.5")}));

    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("Нормативы.xlsx"));
    r = runKovctl(database, {QStringLiteral("normative"), QStringLiteral("--npp"), QStringLiteral("1"),
                             QStringLiteral("--out"), form});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(QFile::exists(form));
    // A heading, the three services and two closing lines, the second of which names the written
    // file.
    QCOMPARE(r.out.size(), 1 + 3 + 2);
    // Service 3 has one direct line of 1 000 with code 226: divided by 4 it gives 250.00 in ИНЗ,
    // and times the coefficient 1.5 a normative of 375.00. Without a planned volume the last two
    // fields stay empty.
    QCOMPARE(r.out.at(3),
             QStringLiteral("3\tВыставка\t4\t0.00\t0.00\t250.00\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00\t"
                            "250.00\t0.00\t250.00\t1\t1.5\t375.00\t\t"));
    QVERIFY(r.out.at(5).startsWith(QStringLiteral("written ")));
}

void TestNormative::kovctlRefusesMissingCalculationAndNegativeVolume_data() {
    QTest::addColumn<QStringList>("args");
    // The exit status tells two kinds of failure apart: 1 when the data do not allow the command,
    // 2 when its arguments cannot be understood.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("normative of a missing calculation")
        << QStringList{"normative", "--npp", "5"} << 1 << missingCalculationText(5);
    QTest::newRow("volume of a missing calculation")
        << QStringList{"volume", "set", "--npp", "5", "--service", "1", "--actual", "3"} << 1
        << missingCalculationText(5);
    QTest::newRow("volume list of a missing calculation")
        << QStringList{"volume", "list", "--npp", "5"} << 1 << missingCalculationText(5);
    // The same text as in refusedVolumeWritesNothing_data, since the command passes on the refusal
    // of the write.
    QTest::newRow("negative volume") << QStringList{"volume",    "set", "--npp",    "1",
                                                    "--service", "1",   "--actual", "-2"}
                                     << 1 << "Услуга 1: фактический объем не может быть меньше 0";
    QTest::newRow("volume not a number")
        << QStringList{"volume", "set", "--npp", "1", "--service", "1", "--actual", "x"} << 2
        << "--actual needs a number: x";
    // The message lists all the group codes, so this row also has to change when a group is added
    // or renamed.
    QTest::newRow("unknown group") << QStringList{"cost-group", "set", "--kosgu",  "310",
                                                  "--direct",   "ОС",  "--common", "ПНЗ"}
                                   << 2 << "--direct needs a group: ОТ1 МЗ ИНЗ КУ СНИ СОЦДИ УС ТУ ОТ2 ПНЗ УН";
}

void TestNormative::kovctlRefusesMissingCalculationAndNegativeVolume() {
    QFETCH(QStringList, args);
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    QSqlDatabase db = tdb.user();
    fillWorkedExample(db);
    // Taken before the command runs, to show that a refused one leaves the stored volumes as they
    // were.
    const std::vector<ServiceVolume> before = NormativeVolumes::read(db, 1);
    const KovctlResult r = runKovctl(tdb.config().database, args);
    QTEST(r.exitCode, "status");
    // Trimmed because the program ends its message with a line break.
    QTEST(r.err.trimmed(), "message");
    QCOMPARE(NormativeVolumes::read(db, 1), before);
}

void TestNormative::kovctlCostGroupSetAndList() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    const QString database = tdb.config().database;
    // The group is given in lower case, "мз", and is listed below as "МЗ". Without --article the
    // rule applies to the whole code and is listed with article 0.
    KovctlResult r =
        runKovctl(database, {QStringLiteral("cost-group"), QStringLiteral("set"), QStringLiteral("--kosgu"),
                             QStringLiteral("310"), QStringLiteral("--direct"), QStringLiteral("мз"),
                             QStringLiteral("--common"), QStringLiteral("СОЦДИ")});
    QCOMPARE(r.exitCode, 0);
    // A rule for one article is added beside the rule for the whole code: the list must show both
    // 226/4 and 226/0.
    r = runKovctl(database, {QStringLiteral("cost-group"), QStringLiteral("set"), QStringLiteral("--kosgu"),
                             QStringLiteral("226"), QStringLiteral("--article"), QStringLiteral("4"),
                             QStringLiteral("--direct"), QStringLiteral("ОТ1"), QStringLiteral("--common"),
                             QStringLiteral("ОТ2")});
    QCOMPARE(r.exitCode, 0);
    r = runKovctl(database, {QStringLiteral("cost-group"), QStringLiteral("list")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.value(0), QStringLiteral("kosgu\tarticle\tdirect\tcommon"));
    QVERIFY(r.out.contains(QStringLiteral("310\t0\tМЗ\tСОЦДИ")));
    QVERIFY(r.out.contains(QStringLiteral("226\t4\tОТ1\tОТ2")));
    QVERIFY(r.out.contains(QStringLiteral("226\t0\tИНЗ\tПНЗ")));
    // The heading, the 15 default rules and the two new ones. Both new rules have a code and
    // article that had no rule before, so neither replaces a default one.
    QCOMPARE(r.out.size(), 1 + 15 + 2);
}

// Runs without a window system: nothing in these tests opens a window.
QTEST_GUILESS_MAIN(TestNormative)
#include "test_normative.moc"
