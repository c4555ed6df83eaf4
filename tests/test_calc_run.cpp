// The calculation run as a whole: refused periods, one transaction that commits whole or not at all,
// re-runs, numbers taken by another workstation, rows the database refuses, progress and cancellation, and
// the journal's next number and deletion.
#include "engine/calc/CalcJournal.h"
#include "engine/calc/CalcRun.h"
#include "engine/core/Db.h"
#include "support/CalcTables.h"
#include "support/InstitutionGenerator.h"
#include "support/TestDatabase.h"

#include <QTest>

#include <limits>
#include <memory>

namespace {
// Periods are given as the first day of a month. addCase enters hours and costs for January and
// February only, so March is at once a period without hours and a date that marks journal rows not
// written by the run under test.
const QDate Jan(2024, 1, 1);
const QDate Feb(2024, 2, 1);
const QDate Mar(2024, 3, 1);

// Every result table of a calculation, as text.
QStringList results(const QSqlDatabase& db, int npp) {
    // The table name goes in ahead of its rows, so a row that turned up in a different table would
    // change the list, and an empty table still leaves its name.
    QStringList all;
    for (const QString& table : CalcTables::resultTables())
        all << table << CalcTables::rows(db, table, npp);
    return all;
}

// Ordering by npp keeps the lists comparable whatever the insertion order. A row reads like "1
// 2024-01-01 2024-02-01", and a null date leaves an empty place.
QStringList journal(const QSqlDatabase& db) {
    QSqlQuery q = runQuery(db, QStringLiteral("select npp,fd1,fd2 from rsjrn order by npp"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return rows;
}

// Taking the handle by value is enough: copies of a QSqlDatabase share one connection, so the
// probe acts on the caller's transaction state.
bool transactionOpen(QSqlDatabase db) {
    // The driver refuses to start a second transaction.
    if (!db.transaction())
        return true;
    // The probe itself has just started a transaction. It has to be ended here, or the check would
    // leave open the very thing it looks for.
    db.rollback();
    return false;
}
} // namespace

// Most tests fill the source tables with addCase, run the calculation through the user connection
// and compare the journal and the result tables as text with an earlier snapshot or with worked
// figures. Failures are injected through the administrator connection, as triggers or revoked
// rights, and init undoes them before the next test or data row. A handle copied from db_ goes
// stale when addTrigger or reconnect replaces the connection.
class TestCalcRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void badRequestIsRefusedBeforeWriting_data();
    void badRequestIsRefusedBeforeWriting();
    void failureRollsBackTheWholeRun_data();
    void failureRollsBackTheWholeRun();
    void refusedRowIsReportedAndSkipped();
    void rerunUpdatesPeriodAndReplacesResults();
    void rerunOfNumberMissingFromJournalWritesItsRow();
    void newNumberTakenBeforeTheRun();
    void newNumberTakenDuringTheRun();
    void progressAndStatus();
    void cancelStopsTheRunBeforeItCommits_data();
    void cancelStopsTheRunBeforeItCommits();
    void nextNumber();
    void noNumberAfterTheLargest_data();
    void noNumberAfterTheLargest();
    void deleteRemovesJournalRowAndResults();
    void failedDeleteKeepsEverything();

private:
    void addCase();
    void addTrigger(const QString& sql);
    void reconnect();

    // Members are destroyed in reverse order, so db_ gives up its handle before the database
    // object behind it goes. Keep tdb_ declared first.
    std::unique_ptr<TestDatabase> tdb_;
    QSqlDatabase db_;
    // Names of the triggers created by the current test, kept so that init can drop them even when
    // that test stopped at a failed check.
    QStringList triggers_;
};

void TestCalcRun::initTestCase() {
    tdb_ = std::make_unique<TestDatabase>();
    QSqlDatabase admin = tdb_->admin();
    // The exception is created once for the whole suite and raised by the injected triggers. Its
    // text is what the tests search for in the reported error, so the two must stay the same.
    execOrFail(admin, QStringLiteral("create exception injected 'Отказ, внесённый тестом'"));
    // The triggers fire inside the user's own statements, so the user needs the right to raise
    // this exception; otherwise a permission error could appear in place of the expected text.
    execOrFail(admin, QStringLiteral("grant usage on exception injected to USR_KOV"));
    db_ = tdb_->user();
}

// Qt Test calls this before each test function and again before each data row, so every row starts
// from the same state.
void TestCalcRun::init() {
    QSqlDatabase admin = tdb_->admin();
    // Triggers go before the tables are cleared: t_clear and t_del raise on a delete and would
    // block the cleaning of their tables.
    for (const QString& name : std::as_const(triggers_))
        execOrFail(admin, QStringLiteral("drop trigger ") + name);
    triggers_.clear();
    // These two grants undo the revokes in the data of failureRollsBackTheWholeRun. They are
    // repeated unconditionally, and a new injection that revokes another right needs its grant
    // added here.
    execOrFail(admin, QStringLiteral("grant select on zatr1c to USR_KOV"));
    execOrFail(admin, QStringLiteral("grant insert on rszatrr to USR_KOV"));
    reconnect();
    CalcTables::clearAll(db_);
}

// A fresh attachment sees the grants and triggers as they are now.
void TestCalcRun::reconnect() {
    // The old handle is let go first, so that db_ does not hold the previous connection while a
    // new one is being set up. Qt warns when a connection is removed while a handle to it is
    // alive.
    db_ = QSqlDatabase();
    db_ = tdb_->user();
}

void TestCalcRun::addTrigger(const QString& sql) {
    QSqlDatabase admin = tdb_->admin();
    execOrFail(admin, sql);
    // The third word of the statement is the trigger's name: "create trigger t_clear for ..."
    // gives t_clear. The words must be separated by single spaces, because a doubled space counts
    // as an empty word and shifts the position.
    triggers_ << sql.section(QLatin1Char(' '), 2, 2);
    reconnect();
}

// Two services with core and non-core staff and a direct and a common cost line in January and February.
void TestCalcRun::addCase() {
    for (int u : {1, 2})
        CalcTables::payrollService(db_, u, u);
    // Over January and February service 1 has 30 + 10 = 40 hours, service 2 has 20 and the
    // non-core 100 has 12 + 8 = 20. January alone gives 30, 20 and 12. The expected rows in the
    // tests below come from these sums, so a changed figure here changes them too.
    CalcTables::hours(db_, 1, Jan, 1, 30);
    CalcTables::hours(db_, 1, Feb, 1, 10);
    CalcTables::hours(db_, 2, Jan, 2, 20);
    CalcTables::hours(db_, 3, Jan, 100, 12);
    CalcTables::hours(db_, 3, Feb, 100, 8);
    CalcTables::composition(db_, 3, Jan, 1);
    CalcTables::composition(db_, 3, Jan, 2);
    CalcTables::costService(db_, 50, 100);
    CalcTables::costService(db_, 1, 1);
    // The common line of service 50 shows up in the results under 100: 1000 + 500 = 1500 for both
    // months, 1000 for January alone. The direct line of 70 exists in January only.
    CalcTables::expense(db_, Jan, 50, 225, 1, 0, 0.0, 1000);
    CalcTables::expense(db_, Feb, 50, 225, 1, 0, 0.0, 500);
    CalcTables::expense(db_, Jan, 1, 226, 3, 0, 0.0, 70);
}

void TestCalcRun::badRequestIsRefusedBeforeWriting_data() {
    QTest::addColumn<QDate>("fd1");
    QTest::addColumn<QDate>("fd2");
    QTest::addColumn<int>("npp");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("message");
    const QString noPeriod = QStringLiteral("Не указан период расчета: заполните даты «За период с» и «по»");
    QTest::newRow("both empty") << QDate() << QDate() << 1 << true << noPeriod;
    QTest::newRow("start empty") << QDate() << Feb << 1 << true << noPeriod;
    QTest::newRow("end empty") << Jan << QDate() << 1 << true << noPeriod;
    QTest::newRow("end before start")
        << Feb << Jan << 1 << true << QStringLiteral("Начало периода расчета позже его окончания");
    // The dates are valid here, so only the number can be the cause. Zero with isNew set is a
    // different case, covered by noNumberAfterTheLargest.
    QTest::newRow("existing calculation without a number")
        << Jan << Feb << 0 << false << QStringLiteral("Не выбран расчет");
}

void TestCalcRun::badRequestIsRefusedBeforeWriting() {
    QFETCH(QDate, fd1);
    QFETCH(QDate, fd2);
    QFETCH(int, npp);
    QFETCH(bool, isNew);
    QFETCH(QString, message);
    // With full source data in place, the request itself is the only reason left for a refusal.
    addCase();
    CollectingSink sink;
    int progressCalls = 0;
    Progress progress([&](const Progress&) { ++progressCalls; });
    try {
        runCalculation(db_, {npp, fd1, fd2, isNew}, progress, sink);
        QFAIL("the run was not refused");
    } catch (const KovError& e) {
        QCOMPARE(e.text(), message);
    }
    // The callback was not called even for position 0, so the refusal comes before the first
    // reported step.
    QCOMPARE(progressCalls, 0);
    QCOMPARE(journal(db_), QStringList{});
    QCOMPARE(scalar(db_, QStringLiteral("select count(*) from rskpuz")).toInt(), 0);
}

void TestCalcRun::failureRollsBackTheWholeRun_data() {
    QTest::addColumn<QString>("injection"); // a trigger, or a statement of the administrator
    QTest::addColumn<QString>("text");      // part of the failure's text
    QTest::newRow("expense lines cannot be read")
        << QStringLiteral("revoke select on zatr1c from USR_KOV") << QStringLiteral("ZATR1C");
    // Not a refusal of a row's data: the run ends instead of skipping every row as refused.
    QTest::newRow("results cannot be inserted")
        << QStringLiteral("revoke insert on rszatrr from USR_KOV") << QStringLiteral("RSZATRR");
    QTest::newRow("old direct costs cannot be cleared")
        << QStringLiteral("create trigger t_clear for rszatrz before delete as begin exception injected; end")
        << QStringLiteral("Отказ, внесённый тестом");
    // This trigger fires only on an update, so it relies on the second run finding the journal row
    // of the first one and changing its period.
    QTest::newRow("journal row cannot be updated")
        << QStringLiteral("create trigger t_journal for rsjrn before update as begin exception injected; end")
        << QStringLiteral("Отказ, внесённый тестом");
    // Amounts a damaged or old database may hold: each fits a double, their sum over the period does not.
    // The database fails while fetching the summed row, which must not read as the end of the rows.
    QTest::newRow("common costs whose sum overflows")
        << QStringLiteral("update zatr1c set summa=1.5e308 where usl=50") << QStringLiteral("overflow");
}

void TestCalcRun::failureRollsBackTheWholeRun() {
    QFETCH(QString, injection);
    QFETCH(QString, text);
    addCase();
    CollectingSink sink;
    // The first run covers January and the failing one January and February. If the second left
    // anything behind, the period and the sums would differ from the snapshot. It also gives the
    // overflow case two rows to add: 1.5e308 twice is 3e308, beyond the largest double of about
    // 1.8e308.
    runCalculation(db_, {1, Jan, Jan, true}, sink);
    const QStringList before = results(db_, 1);
    const QStringList journalBefore = journal(db_);
    // A delete trigger fires for each deleted row. Without old direct costs t_clear would not fire
    // at all, and the run would pass without meeting the injected failure.
    QVERIFY(!CalcTables::rows(db_, QStringLiteral("rszatrz"), 1).isEmpty());

    if (injection.startsWith(QLatin1String("create trigger"))) {
        addTrigger(injection);
    } else {
        // The overflow case changes data rather than rights, but takes the same path; the fresh
        // connection does it no harm.
        execOrFail(tdb_->admin(), injection);
        reconnect();
    }
    try {
        runCalculation(db_, {1, Jan, Feb, false}, sink);
        QFAIL("the run did not fail");
    } catch (const DbError& e) {
        QVERIFY2(e.text().contains(text, Qt::CaseInsensitive), qPrintable(e.text()));
    }
    // This is checked ahead of the reads below, because inside a transaction left open they would
    // show its uncommitted rows instead of what the database really keeps.
    QVERIFY(!transactionOpen(db_));
    QCOMPARE(journal(db_), journalBefore);
    QCOMPARE(results(db_, 1), before);
    // The sink collects refused rows. An error that ends the run must arrive as the exception
    // alone and not be counted there as well.
    QCOMPARE(sink.failures, QStringList{});
}

void TestCalcRun::refusedRowIsReportedAndSkipped() {
    addCase();
    // The condition limits the refusal to one row, so the other rows of the same table show
    // whether the run went on after it.
    addTrigger(QStringLiteral("create trigger t_rschu for rschu before insert as begin "
                              "if (new.usl = 2) then exception injected; end"));
    CollectingSink sink;
    const CalcOutcome outcome = runCalculation(db_, {1, Jan, Feb, true}, sink);
    QCOMPARE(outcome.failedRows, 1);
    QCOMPARE(sink.failures.size(), 1);
    QVERIFY2(sink.failures.first().contains(QStringLiteral("Отказ, внесённый тестом")),
             qPrintable(sink.failures.first()));
    // The run went on and committed; service 2 has no loaded hours, so employee 3's hours all go to 1.
    QCOMPARE(
        CalcTables::rows(db_, QStringLiteral("rschu"), 1, QStringLiteral("usl,hours"), QStringLiteral("usl")),
        (QStringList{"0 20", "1 40"}));
    QCOMPARE(CalcTables::rows(db_, QStringLiteral("rskpur"), 1, QStringLiteral("kp,usl,hours"),
                              QStringLiteral("kp,usl")),
             (QStringList{"3 1 20", "3 2 0", "3 100 20"}));
}

void TestCalcRun::rerunUpdatesPeriodAndReplacesResults() {
    addCase();
    CollectingSink sink;
    const CalcOutcome first = runCalculation(db_, {1, Jan, Feb, true}, sink);
    QCOMPARE(first.npp, 1);
    // Rows are ordered by usl, so the last one belongs to 100 and carries the common costs.
    QCOMPARE(CalcTables::rows(db_, QStringLiteral("rszatrr"), 1, QStringLiteral("usl,summa"),
                              QStringLiteral("usl"))
                 .last(),
             QStringLiteral("100 1500"));

    const CalcOutcome again = runCalculation(db_, {1, Jan, Jan, false}, sink);
    QCOMPARE(again.npp, 1);
    QVERIFY(!again.numberChanged);
    QCOMPARE(journal(db_), QStringList{"1 2024-01-01 2024-01-01"});
    QCOMPARE(CalcTables::rows(db_, QStringLiteral("rszatrr"), 1, QStringLiteral("usl,summa"),
                              QStringLiteral("usl"))
                 .last(),
             QStringLiteral("100 1000"));
    // January alone gives 12, 30 and 20. Had the second run added to the first instead of
    // replacing it, February's hours would still be in these figures.
    QCOMPARE(
        CalcTables::rows(db_, QStringLiteral("rschu"), 1, QStringLiteral("usl,hours"), QStringLiteral("usl")),
        (QStringList{"0 12", "1 30", "2 20"}));

    // A run over a period without hours is refused: the number keeps its period and its results.
    QStringList kept;
    for (const QString& table : CalcTables::resultTables())
        kept << CalcTables::rows(db_, table, 1);
    QVERIFY_THROWS_EXCEPTION(KovError, runCalculation(db_, {1, Mar, Mar, false}, sink));
    QCOMPARE(journal(db_), QStringList{"1 2024-01-01 2024-01-01"});
    QStringList after;
    for (const QString& table : CalcTables::resultTables())
        after << CalcTables::rows(db_, table, 1);
    QCOMPARE(after, kept);
    QCOMPARE(sink.failures, QStringList{});
}

void TestCalcRun::rerunOfNumberMissingFromJournalWritesItsRow() {
    addCase();
    CollectingSink sink;
    // The journal is empty, so the next free number would be 1. With isNew false the run keeps the
    // requested 4 and inserts the row it could not update.
    const CalcOutcome outcome = runCalculation(db_, {4, Jan, Feb, false}, sink);
    QCOMPARE(outcome.npp, 4);
    QCOMPARE(journal(db_), QStringList{"4 2024-01-01 2024-02-01"});
}

void TestCalcRun::newNumberTakenBeforeTheRun() {
    addCase();
    CollectingSink sink;
    runCalculation(db_, {1, Jan, Jan, true}, sink);
    // Another workstation opened its window at the same time and ran number 2 first.
    QSqlDatabase other = tdb_->user(QStringLiteral("other"));
    runCalculation(other, {2, Feb, Feb, true}, sink);
    // The snapshot of the other workstation's results is compared after the run, to show that
    // moving to number 3 left number 2 untouched.
    const QStringList othersResults = results(db_, 2);

    const CalcOutcome outcome = runCalculation(db_, {2, Jan, Feb, true}, sink);
    QCOMPARE(outcome.npp, 3);
    QVERIFY(outcome.numberChanged);
    QCOMPARE(journal(db_),
             (QStringList{"1 2024-01-01 2024-01-01", "2 2024-02-01 2024-02-01", "3 2024-01-01 2024-02-01"}));
    QCOMPARE(results(db_, 2), othersResults);
    QVERIFY(!CalcTables::rows(db_, QStringLiteral("rskpuz"), 3).isEmpty());
}

void TestCalcRun::newNumberTakenDuringTheRun() {
    addCase();
    QSqlDatabase other = tdb_->user(QStringLiteral("other"));
    CollectingSink sink;
    bool taken = false;
    // The other workstation commits its journal row after this run's transaction began: this run cannot see
    // the row, but the key still refuses the number.
    Progress takeNumber([&](const Progress& p) {
        // The flag limits the insert to one. If position 0 were reported again, a second insert of
        // number 1 would itself be refused by the key.
        if (p.position() == 0 && !taken) {
            runQuery(other, QStringLiteral("insert into rsjrn (npp,fd1,fd2) values(1,:d,:d2)"),
                     {{"d", Mar}, {"d2", Mar}});
            taken = true;
        }
    });
    const CalcOutcome outcome = runCalculation(db_, {1, Jan, Feb, true}, takeNumber, sink);
    QVERIFY(taken);
    QCOMPARE(outcome.npp, 2);
    QVERIFY(outcome.numberChanged);
    QCOMPARE(journal(db_), (QStringList{"1 2024-03-01 2024-03-01", "2 2024-01-01 2024-02-01"}));
    // Nothing from the refused attempt may stay under number 1, since that number now belongs to
    // the other workstation.
    QCOMPARE(CalcTables::rows(db_, QStringLiteral("rskpuz"), 1), QStringList{});
    QVERIFY(!CalcTables::rows(db_, QStringLiteral("rskpuz"), 2).isEmpty());
}

void TestCalcRun::progressAndStatus() {
    addCase();
    QStringList calls;
    CollectingSink sink;
    Progress progress([&](const Progress& p) {
        calls << QStringLiteral("%1/%2 %3").arg(p.position()).arg(p.steps()).arg(p.status());
    });
    runCalculation(db_, {1, Jan, Feb, true}, progress, sink);
    const QString costs = QStringLiteral("Формирование затрат...");
    const QString marks = QStringLiteral("Формирование закладок для учреждений...");
    const QString done = QStringLiteral("Формирование данных завершено...");
    QStringList expected;
    // Positions 0 to 9 come with an empty status, which leaves the trailing space in the text.
    for (int p = 0; p <= 9; ++p)
        expected << QStringLiteral("%1/20 ").arg(p);
    // A change of status is reported without moving the position, so 9, 12 and 13 each appear
    // twice, with the old text and with the new one.
    expected << "9/20 " + costs << "10/20 " + costs << "11/20 " + costs << "12/20 " + costs;
    // The run's 13 steps, then the bar full: the run is over.
    expected << "12/20 " + marks << "13/20 " + marks << "13/20 " + done << "20/20 " + done;
    QCOMPARE(calls, expected);
}

void TestCalcRun::cancelStopsTheRunBeforeItCommits_data() {
    QTest::addColumn<int>("position"); // where the caller asks to cancel
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("journal row") << 1 << true;
    QTest::newRow("hours written") << 9 << true;
    QTest::newRow("direct costs written") << 11 << true;
    QTest::newRow("last step before the commit") << 12 << true;
    // Position 13 is reported once the data is committed. A request made there comes too late and
    // the run must end normally.
    QTest::newRow("after the commit") << 13 << false;
}

void TestCalcRun::cancelStopsTheRunBeforeItCommits() {
    QFETCH(int, position);
    QFETCH(bool, cancelled);
    addCase();
    CollectingSink sink;
    runCalculation(db_, {1, Jan, Jan, true}, sink);
    const QStringList before = results(db_, 1);
    const QStringList journalBefore = journal(db_);

    // The callback receives a const Progress, so the cancel request goes through the captured
    // object. Capturing it inside its own initializer works because the callback first runs later,
    // during the calculation.
    Progress progress([&progress, position](const Progress& p) {
        if (p.position() == position)
            progress.cancel();
    });
    try {
        runCalculation(db_, {1, Jan, Feb, false}, progress, sink);
        QVERIFY(!cancelled);
        // The period grew from January to January and February, so results equal to the old ones
        // would mean that the late request had stopped the writing.
        QVERIFY(results(db_, 1) != before);
    } catch (const Cancelled& e) {
        QVERIFY(cancelled);
        QCOMPARE(e.text(), QStringLiteral("Операция прервана"));
        // The position has not moved since the request, so no further step was reported before the
        // run stopped.
        QCOMPARE(progress.position(), position);
        QCOMPARE(journal(db_), journalBefore);
        QCOMPARE(results(db_, 1), before);
    }
    QVERIFY(!transactionOpen(db_));
    QCOMPARE(sink.failures, QStringList{});
}

void TestCalcRun::nextNumber() {
    QCOMPARE(CalcJournal::nextNumber(db_), 1);
    for (int npp : {1, 2, 5})
        runQuery(db_, QStringLiteral("insert into rsjrn (npp) values(:n)"), {{"n", npp}});
    // The next number is the largest plus one, 5 + 1 = 6. The gaps at 3 and 4 are not filled.
    QCOMPARE(CalcJournal::nextNumber(db_), 6);
}

void TestCalcRun::noNumberAfterTheLargest_data() {
    QTest::addColumn<int>("npp");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<int>("written"); // the number the run is written under; 0: refused
    const int largest = std::numeric_limits<int>::max();
    // Zero is what nextNumber returns when the largest number is in use. Passed on with isNew set,
    // it has to be refused and not written as a number.
    QTest::newRow("the number the window offers (0: none left)") << 0 << true << 0;
    QTest::newRow("the largest asked for again as new") << largest << true << 0;
    // A free number is used as asked, even though the journal already holds the largest one. Only
    // a run that needs a next number is refused.
    QTest::newRow("a free number asked for") << 7 << true << 7;
    QTest::newRow("the largest run again") << largest << false << largest;
}

// The journal's number is an integer: after 2147483647 a new number would wrap round to -2147483648.
void TestCalcRun::noNumberAfterTheLargest() {
    QFETCH(int, npp);
    QFETCH(bool, isNew);
    QFETCH(int, written);
    addCase();
    const int largest = std::numeric_limits<int>::max();
    runQuery(db_, QStringLiteral("insert into rsjrn (npp,fd1,fd2) values(:n,:d,:d)"),
             {{"n", largest}, {"d", Mar}});
    QCOMPARE(CalcJournal::nextNumber(db_), 0);

    CollectingSink sink;
    try {
        const CalcOutcome outcome = runCalculation(db_, {npp, Jan, Feb, isNew}, sink);
        QCOMPARE(outcome.npp, written);
    } catch (const KovError& e) {
        // A refusal is right only for the rows that expect 0. For 7 or the largest number an
        // exception lands here and fails this comparison.
        QCOMPARE(written, 0);
        QCOMPARE(e.text(), CalcJournal::NoNumberLeft);
        QCOMPARE(journal(db_), QStringList{"2147483647 2024-03-01 2024-03-01"});
        // The count has no filter by number, so a row left under any number, a wrapped negative
        // one included, would be seen.
        for (const QString& table : CalcTables::resultTables())
            QCOMPARE(scalar(db_, QStringLiteral("select count(*) from %1").arg(table)).toInt(), 0);
        QVERIFY(!transactionOpen(db_));
        return;
    }
    QVERIFY(!CalcTables::rows(db_, QStringLiteral("rskpuz"), written).isEmpty());
    // The filter matches part of a row. For 7 the text also fits the end of 2147483647, but that
    // row holds March dates and so cannot match.
    QVERIFY(!journal(db_).filter(QStringLiteral("%1 2024-01-01 2024-02-01").arg(written)).isEmpty());
}

void TestCalcRun::deleteRemovesJournalRowAndResults() {
    addCase();
    CollectingSink sink;
    runCalculation(db_, {1, Jan, Feb, true}, sink);
    runCalculation(db_, {2, Jan, Jan, true}, sink);
    const QStringList second = results(db_, 2);
    CalcJournal::remove(db_, 1);
    QCOMPARE(journal(db_), QStringList{"2 2024-01-01 2024-01-01"});
    for (const QString& table : CalcTables::resultTables())
        QCOMPARE(CalcTables::rows(db_, table, 1), QStringList{});
    // The second calculation covers the same January data, so a delete not limited by number would
    // show up here.
    QCOMPARE(results(db_, 2), second);
    QVERIFY(!transactionOpen(db_));
}

void TestCalcRun::failedDeleteKeepsEverything() {
    addCase();
    CollectingSink sink;
    runCalculation(db_, {1, Jan, Feb, true}, sink);
    const QStringList before = results(db_, 1);
    // The snapshot is already taken, and this call replaces the connection, so the delete below
    // runs on one that sees the trigger.
    addTrigger(
        QStringLiteral("create trigger t_del for rschur before delete as begin exception injected; end"));
    QVERIFY_THROWS_EXCEPTION(DbError, CalcJournal::remove(db_, 1));
    QVERIFY(!transactionOpen(db_));
    QCOMPARE(journal(db_), QStringList{"1 2024-01-01 2024-02-01"});
    // A refusal in one result table must bring back the rows already deleted from others, along
    // with the journal row.
    QCOMPARE(results(db_, 1), before);
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc include after
// it is required because a class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestCalcRun)
#include "test_calc_run.moc"
