// The engine against the statement-by-statement reference on generated institutions: every result table,
// the journal row and the diagnostics must be identical, also when the database refuses some rows.
#include "engine/calc/CalcRun.h"
#include "engine/core/Db.h"
#include "reference/CalcReference.h"
#include "support/CalcTables.h"
#include "support/InstitutionGenerator.h"
#include "support/TestDatabase.h"

#include <QTest>

Q_DECLARE_METATYPE(InstitutionShape)

class TestCalcDifferential : public QObject {
    Q_OBJECT
private slots:
    void engineMatchesReference_data();
    void engineMatchesReference();
    void refusedRowsMatchReference();

private:
    // Its QCOMPAREs return only from this helper, so a caller must check currentTestFailed before
    // going on. failures is set only when every comparison has passed.
    void compareRuns(const QSqlDatabase& db, const GeneratedInstitution& g, int* failures = nullptr);
};

void TestCalcDifferential::engineMatchesReference_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<InstitutionShape>("shape");
    InstitutionShape usual;
    // Seeds are unsigned literals because a data column takes only its exact type, here quint32.
    QTest::newRow("seed 1") << 1u << usual;
    QTest::newRow("seed 2") << 2u << usual;
    QTest::newRow("seed 3") << 3u << usual;
    InstitutionShape small;
    small.coreEmployees = 12;
    small.nonCoreEmployees = 25;
    small.months = 3;
    small.expenseLines = 150;
    small.commonKeys = 20;
    QTest::newRow("seed 4, three months, few core staff") << 4u << small;
    // Without special cases the checks at the end of engineMatchesReference are skipped, as this
    // data need not reach them.
    InstitutionShape plain;
    plain.specialCases = false;
    plain.calcServices = 12;
    plain.payrollServices = 20;
    QTest::newRow("seed 5, no special cases") << 5u << plain;
    InstitutionShape many = usual;
    many.coreEmployees = 150;
    many.nonCoreEmployees = 120;
    many.expenseLines = 600;
    QTest::newRow("seed 6, larger") << 6u << many;
}

// Runs both calculations on the same input in the same database, the engine under number 1 and the
// reference under 2, then compares what they stored and reported.
void TestCalcDifferential::compareRuns(const QSqlDatabase& db, const GeneratedInstitution& g, int* failures) {
    CollectingSink engineSink;
    const CalcOutcome engine = runCalculation(db, {1, g.fd1, g.fd2, true}, engineSink);
    QCOMPARE(engine.npp, 1);

    CollectingSink referenceSink;
    const ReferenceOutcome reference = runReferenceCalculation(db, 2, g.fd1, g.fd2, referenceSink);

    for (const QString& table : CalcTables::resultTables()) {
        const QStringList fromEngine = CalcTables::rows(db, table, 1);
        const QStringList fromReference = CalcTables::rows(db, table, 2);
        if (fromEngine != fromReference) {
            // value() gives an empty string past the end, so a row that only one side has is
            // printed too.
            for (qsizetype i = 0; i < std::max(fromEngine.size(), fromReference.size()); ++i) {
                if (fromEngine.value(i) != fromReference.value(i))
                    qWarning() << table << "row" << i << "engine:" << fromEngine.value(i)
                               << "reference:" << fromReference.value(i);
            }
        }
        QCOMPARE(fromEngine.size(), fromReference.size());
        QCOMPARE(fromEngine, fromReference);
    }
    // Only the period is compared, as the numbers differ by design.
    QCOMPARE(
        CalcTables::rows(db, QStringLiteral("rsjrn"), 1, QStringLiteral("fd1,fd2"), QStringLiteral("npp")),
        CalcTables::rows(db, QStringLiteral("rsjrn"), 2, QStringLiteral("fd1,fd2"), QStringLiteral("npp")));
    QCOMPARE(engine.diagnostics.count, reference.diagnosticCount);
    QCOMPARE(engine.diagnostics.texts, reference.diagnosticTexts);

    // Sorted because the two sides may meet the refused rows in a different order; repeats still
    // count.
    QStringList a = engineSink.failures, b = referenceSink.failures;
    a.sort();
    b.sort();
    QCOMPARE(a, b);
    // The count in the outcome must match what the sink was told, refused row by refused row.
    QCOMPARE(engine.failedRows, int(engineSink.failures.size()));
    if (failures)
        *failures = int(a.size());
}

void TestCalcDifferential::engineMatchesReference() {
    QFETCH(quint32, seed);
    QFETCH(InstitutionShape, shape);
    // A new database for each seed, so numbers 1 and 2 are free and no earlier input remains.
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    const GeneratedInstitution g = generateInstitution(db, seed, shape);
    // Stays -1 if a comparison fails before the count is set.
    int failures = -1;
    compareRuns(db, g, &failures);
    if (QTest::currentTestFailed())
        return;
    // No triggers here, so a refusal on both sides alike would still be an error.
    QCOMPARE(failures, 0);

    // The generated institution does reach the cases it is meant to.
    if (shape.specialCases) {
        // Equal results prove little if a case never came up: spread hours, hours under service 0,
        // codes of 30 and above, negative common lines, and services with loaded hours but no
        // share in rschur.
        QVERIFY(scalar(db, QStringLiteral("select count(*) from rskpur where npp=1 and usl<100")).toInt() >
                0);
        QVERIFY(scalar(db, QStringLiteral("select count(*) from rskpuz where npp=1 and usl=0")).toInt() > 0);
        QVERIFY(scalar(db, QStringLiteral("select count(*) from rskpuz where npp=1 and usl>=30 and usl<100"))
                    .toInt() > 0);
        QVERIFY(scalar(db, QStringLiteral("select count(*) from rszatrr where npp=1 and usl=100 and summa<0"))
                    .toInt() > 0);
        QVERIFY(
            scalar(db, QStringLiteral(
                           "select count(*) from rschu z where npp=1 and usl>0 and usl<100 and not exists "
                           "(select * from rschur r where r.npp=1 and r.usl=z.usl)"))
                .toInt() > 0);
    }
}

// Triggers refuse some rows of every kind of result; the engine must skip and report exactly the rows the
// reference skips, and work out what depends on them (core staff, loaded hours, shares, percentages) the
// same.
void TestCalcDifferential::refusedRowsMatchReference() {
    TestDatabase tdb;
    QSqlDatabase admin = tdb.admin();
    execOrFail(admin, QStringLiteral("create exception refused 'Строка отклонена'"));
    execOrFail(admin, QStringLiteral("grant usage on exception refused to USR_KOV"));
    // The conditions are tied to keys, not to chance or order, so both sides lose the same rows.
    // mod(kp, 7) = 3 takes kp 3, 10 and 17 and leaves those between. In rskpur an employee can
    // lose the total under 100, the row of service 13 or both: kp 6 meets both conditions.
    const char* triggers[] = {
        "create trigger rskpuz_refuse for rskpuz before insert as begin "
        "if (mod(new.kp, 7) = 3) then exception refused; end",
        "create trigger rschu_refuse for rschu before insert as begin "
        "if (new.usl = 12) then exception refused; end",
        "create trigger rskpur_refuse for rskpur before insert as begin "
        "if ((mod(new.kp, 5) = 1 and new.usl = 100) or (mod(new.kp, 4) = 2 and new.usl = 13)) then exception "
        "refused; end",
        "create trigger rschur_refuse for rschur before insert as begin "
        "if (new.usl = 14) then exception refused; end",
        "create trigger rszatrz_refuse for rszatrz before insert as begin "
        "if (new.kosg = 211) then exception refused; end",
        "create trigger rszatrr_refuse for rszatrr before insert as begin "
        "if ((new.usl = 100 and new.kosg = 212) or (new.usl < 100 and mod(new.kodst + new.usl, 5) = 0)) then "
        "exception refused; end",
    };
    // In place before either run, so the engine and the reference meet the same triggers.
    for (const char* sql : triggers)
        execOrFail(admin, QLatin1String(sql));

    QSqlDatabase db = tdb.user();
    const GeneratedInstitution g = generateInstitution(db, 11, InstitutionShape{});
    int failures = 0;
    compareRuns(db, g, &failures);
    if (QTest::currentTestFailed())
        return;
    // Two runs without a single refusal would also agree, so the triggers must have hit.
    QVERIFY(failures > 10);
}

QTEST_GUILESS_MAIN(TestCalcDifferential)
#include "test_calc_differential.moc"
