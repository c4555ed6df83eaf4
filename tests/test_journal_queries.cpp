// The statements the journals list through, on a real database: the calculation journal with each
// calculation's state, a calculation's hours by employee and its distributed costs (its own rows only,
// in the order the window shows them, names joined), the totals of each calculation, and the cost
// journal's lines of a period with their source kinds.
#include "support/CalcTables.h"
#include "support/TestDatabase.h"

#include "engine/audit/CalcApproval.h"
#include "engine/audit/InputFingerprint.h"
#include "engine/calc/CalcJournal.h"
#include "engine/calc/CalcRun.h"
#include "engine/calc/ResultTables.h"
#include "engine/core/Db.h"
#include "engine/costs/CostJournal.h"
#include "engine/io/MessageSink.h"

#include <QMap>
#include <QTest>

#include <algorithm>

namespace {
const QDate Jan(2026, 1, 1);
const QDate Feb(2026, 2, 1);
const QDate Mar(2026, 3, 1);

// A core employee on two services and two non-core ones whose hours are distributed over them, and the
// non-core staff's costs in two articles, distributed likewise, in January and February.
void fillInputs(const QSqlDatabase& db) {
    using namespace CalcTables;
    runQuery(db, QStringLiteral("insert into spruslz (usl,nmkl) values (1,'Услуга 1')"));
    runQuery(db, QStringLiteral("insert into spruslz (usl,nmkl) values (2,'Услуга 2')"));
    runQuery(db, QStringLiteral("insert into sprst (kosg,kodst,nm1) values (211,1,'Оплата труда')"));
    runQuery(db, QStringLiteral("insert into sprst (kosg,kodst,nm1) values (223,2,'Коммунальные услуги')"));
    payrollService(db, 1, 1);
    payrollService(db, 2, 2);
    payrollService(db, 100, QVariant());
    employee(db, 10, QStringLiteral("Яковлев"));
    employee(db, 11, QStringLiteral("Андреев"));
    employee(db, 12, QStringLiteral("Борисов"));
    costService(db, 1, 1);
    costService(db, 2, 2);
    costService(db, 3, 100); // the non-core staff's costs, distributed
    for (const QDate& m : {Jan, Feb}) {
        hours(db, 10, m, 2, 60);
        hours(db, 10, m, 1, 40);
        hours(db, 11, m, 100, 50);
        hours(db, 12, m, 100, 30);
        for (int kp : {11, 12})
            for (int usl : {1, 2})
                composition(db, kp, m, usl);
        expense(db, m, 3, 223, 2, 0, QVariant(), 500);
        expense(db, m, 3, 211, 1, 0, QVariant(), 1000);
    }
}

// The rows of a statement with the parameter :npp, the given columns joined by '|'.
QStringList rowsOf(const QSqlDatabase& db, const QString& sql, int npp, const QStringList& columns) {
    QSqlQuery q = runQuery(db, sql, {{"npp", npp}});
    QStringList out;
    while (nextRow(q)) {
        QStringList values;
        for (const QString& c : columns)
            values << q.value(c).toString();
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

QStringList journalStates(const QSqlDatabase& db) {
    QSqlQuery q = runQuery(db, CalcJournal::ListSql);
    QStringList out;
    while (nextRow(q))
        out << q.value(QStringLiteral("NPP")).toString() + QLatin1Char(' ') +
                   q.value(QStringLiteral("STATE")).toString();
    return out;
}
} // namespace

class TestJournalQueries : public QObject {
    Q_OBJECT
private slots:
    void calculationJournalShowsState();
    void journalTotalsAreTheResultTablesSums();
    void journalNamesEachCalculationWithItsPeriod();
    void resultsOfOneCalculation();
    void costLinesOfAPeriod();
};

void TestJournalQueries::calculationJournalShowsState() {
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    fillInputs(db);
    CollectingSink sink;
    runCalculation(db, {2, Jan, Feb, true}, sink);
    runCalculation(db, {1, Jan, Jan, true}, sink);
    QCOMPARE(journalStates(db), (QStringList{"1 черновик", "2 черновик"}));

    QVERIFY(CalcApproval::approve(tdb.admin(), 2, QStringLiteral("ГЛАВБУХ")));
    QCOMPARE(journalStates(db), (QStringList{"1 черновик", "2 утвержден"}));
    QSqlQuery q = runQuery(db, CalcJournal::ListSql);
    QVERIFY(nextRow(q) && nextRow(q));
    QCOMPARE(q.value(QStringLiteral("APUSR")).toString().trimmed(), QStringLiteral("ГЛАВБУХ"));
    QCOMPARE(q.value(QStringLiteral("FD2")).toDate(), Feb);

    // An hour changed in February marks the calculation that took February in, not the one of January.
    runQuery(db, QStringLiteral("update mtusl set hoursd=61 where kp=10 and usl=2 and fd=:fd"),
             {{"fd", Feb}});
    const QString changed = QStringLiteral("2 утвержден: ") + InputFingerprint::ChangedMark;
    QCOMPARE(journalStates(db), (QStringList{"1 черновик", changed}));
}

// The journal's hours and costs of each calculation are the sums of its result tables over the calculation
// services: the loaded and the distributed hours, the direct costs and the shares of the common ones (not
// the hours of no service, code 0, nor the undistributed rows, code 100).
void TestJournalQueries::journalTotalsAreTheResultTablesSums() {
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    fillInputs(db);
    // A direct cost of service 1 in January, so both kinds of cost are in the sum.
    CalcTables::expense(db, Jan, 1, 225, 3, 0, QVariant(), 250.25);
    CollectingSink sink;
    runCalculation(db, {1, Jan, Jan, true}, sink);
    runCalculation(db, {2, Jan, Feb, true}, sink);
    runQuery(db, QStringLiteral("insert into rsjrn (npp,fd1,fd2) values (3,:fd,:fd)"), {{"fd", Mar}});

    const auto sumOf = [&](const QString& column, const QStringList& tables, int npp) {
        double sum = 0;
        for (const QString& table : tables)
            sum += scalar(db,
                          QStringLiteral("select sum(%1) from %2 where npp=:npp and usl between 1 and 99")
                              .arg(column, table),
                          {{"npp", npp}})
                       .toDouble();
        return sum;
    };
    QSqlQuery q = runQuery(db, CalcJournal::ListSql);
    QMap<int, std::pair<QVariant, QVariant>> totals;
    while (nextRow(q))
        totals[q.value(QStringLiteral("NPP")).toInt()] = {q.value(QStringLiteral("HOURS")),
                                                          q.value(QStringLiteral("SUMMA"))};
    QCOMPARE(totals.keys(), (QList<int>{1, 2, 3}));
    for (int npp : {1, 2}) {
        const double hours =
            sumOf(QStringLiteral("hours"), {QStringLiteral("rschu"), QStringLiteral("rskpur")}, npp);
        const double costs =
            sumOf(QStringLiteral("summa"), {QStringLiteral("rszatrz"), QStringLiteral("rszatrr")}, npp);
        QCOMPARE(totals[npp].first.toDouble(), hours);
        QCOMPARE(totals[npp].second.toDouble(), costs);
    }
    // A month's 100 loaded and 80 distributed hours; its 1500 of common costs, all distributed, and the
    // direct 250.25 of January.
    QCOMPARE(totals[1].first.toDouble(), 180.0);
    QCOMPARE(totals[2].first.toDouble(), 360.0);
    QCOMPARE(totals[1].second.toDouble(), 1750.25);
    QCOMPARE(totals[2].second.toDouble(), 3250.25);
    // A calculation without results shows no totals rather than zeros.
    QVERIFY(totals[3].first.isNull());
    QVERIFY(totals[3].second.isNull());
}

void TestJournalQueries::journalNamesEachCalculationWithItsPeriod() {
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    runQuery(db, QStringLiteral("insert into rsjrn (npp,fd1,fd2) values (3,'2026-12-01','2026-12-31')"));
    runQuery(db, QStringLiteral("insert into rsjrn (npp,fd1,fd2) values (1,'2026-01-01','2026-02-01')"));
    QStringList titles;
    for (const CalcJournal::Entry& e : CalcJournal::entries(db))
        titles << CalcJournal::title(e);
    QCOMPARE(titles, (QStringList{"№ 1 за 01.01.2026–01.02.2026", "№ 3 за 01.12.2026–31.12.2026"}));
}

void TestJournalQueries::resultsOfOneCalculation() {
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    fillInputs(db);
    CollectingSink sink;
    runCalculation(db, {1, Jan, Jan, true}, sink);
    runCalculation(db, {2, Jan, Feb, true}, sink);

    // Each calculation's own rows, by name, then service, with the employee's name: the non-core hours
    // (service 100) of its period and their spread over the services in the shares of the core hours
    // there (40 and 60).
    const QStringList columns{QStringLiteral("NPP"), QStringLiteral("SNAME"), QStringLiteral("USL"),
                              QStringLiteral("HOURS")};
    QCOMPARE(rowsOf(db, ResultTables::EmployeeHoursSql, 1, columns),
             (QStringList{"1|Андреев|1|20", "1|Андреев|2|30", "1|Андреев|100|50", "1|Борисов|1|12",
                          "1|Борисов|2|18", "1|Борисов|100|30"}));
    QCOMPARE(rowsOf(db, ResultTables::EmployeeHoursSql, 2, columns),
             (QStringList{"2|Андреев|1|40", "2|Андреев|2|60", "2|Андреев|100|100", "2|Борисов|1|24",
                          "2|Борисов|2|36", "2|Борисов|100|60"}));

    // By KOSGU code with the article's name; each calculation's own costs, as many as it distributed.
    const QStringList costs = rowsOf(db, ResultTables::DistributedCostsSql, 2,
                                     {QStringLiteral("NPP"), QStringLiteral("KOSG"), QStringLiteral("NM1")});
    QVERIFY(!costs.isEmpty());
    QCOMPARE(costs.size(), scalar(db, QStringLiteral("select count(*) from rszatrr where npp=2")).toInt());
    QCOMPARE(costs.first(), QStringLiteral("2|211|Оплата труда"));
    QCOMPARE(costs.last(), QStringLiteral("2|223|Коммунальные услуги"));
    QStringList sorted = costs;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(costs, sorted);
    QVERIFY(rowsOf(db, ResultTables::DistributedCostsSql, 3, {QStringLiteral("NPP")}).isEmpty());
}

void TestJournalQueries::costLinesOfAPeriod() {
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    QVERIFY(!CostJournal::latestMonth(db).isValid());
    using CalcTables::expense;
    runQuery(db, QStringLiteral("insert into spruslc (kodusl,nm1) values (1,'Услуга 1')"));
    runQuery(db, QStringLiteral("insert into sprst (kosg,kodst,nm1) values (211,1,'Оплата труда')"));
    runQuery(db, QStringLiteral("insert into sprtmc (ktmc,nm) values (5,'Бумага')"));
    expense(db, Jan, 1, 211, 1, 5, 3, 100);
    expense(db, Feb, 1, 211, 1, 0, QVariant(), 200, 4, 2);
    expense(db, Mar, 1, 225, 9, 0, 0, 300, 4, 3); // an article not in the book: no name
    QCOMPARE(CostJournal::latestMonth(db), Mar);

    // Each line with its source kind; a volume of 0 is no volume, as one not stored.
    const auto lines = [&](const QDate& from, const QDate& to) {
        // Bound as the journal binds them.
        QSqlQuery q = prepareQuery(db, CostJournal::LinesSql);
        const QVariantMap params = CostJournal::periodParams(from, to);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
        execQuery(q);
        QStringList out;
        while (nextRow(q))
            out << QStringList{q.value(QStringLiteral("NUSL")).toString(),
                               q.value(QStringLiteral("NST")).toString(),
                               q.value(QStringLiteral("NTMC")).toString(),
                               q.value(QStringLiteral("SUMMA")).toString(),
                               q.value(QStringLiteral("VOL")).isNull()
                                   ? QStringLiteral("-")
                                   : q.value(QStringLiteral("VOL")).toString(),
                               q.value(QStringLiteral("KIND")).toString()}
                       .join(QLatin1Char('|'));
        return out;
    };
    // Both ends of the period are in it.
    QCOMPARE(lines(Jan, Feb),
             (QStringList{"Услуга 1|Оплата труда|Бумага|100|3|ПР", "Услуга 1|Оплата труда||200|-|ОБ"}));
    QCOMPARE(lines(Mar, QDate(2026, 3, 31)), QStringList{"Услуга 1|||300|-|НА"});
    QVERIFY(lines(QDate(2026, 4, 1), QDate(2026, 4, 30)).isEmpty());
    // A period with either date missing (a field emptied or typed halfway) holds no line.
    QVERIFY(lines(QDate(), QDate(2026, 3, 31)).isEmpty());
    QVERIFY(lines(Jan, QDate()).isEmpty());
    QVERIFY(lines(QDate(), QDate()).isEmpty());
}

QTEST_GUILESS_MAIN(TestJournalQueries)
#include "test_journal_queries.moc"
