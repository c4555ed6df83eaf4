// kovctl calc, run as its own process on a test database: what it prints, what it writes, and how it
// refuses bad arguments.
#include "engine/core/Db.h"
#include "support/CalcTables.h"
#include "support/KovctlProcess.h"
#include "support/TestDatabase.h"

#include <QTest>

namespace {
const QDate Jan(2024, 1, 1);
const QDate Feb(2024, 2, 1);
const QDate Mar(2024, 3, 1);

void service(const QSqlDatabase& db, int usl, const QString& name) {
    runQuery(db, QStringLiteral("insert into spruslz (usl,nmkl) values(:usl,:nm)"),
             {{"usl", usl}, {"nm", name}});
}

// A small institution whose results are worked out by hand below. Payroll services 11..14 belong to
// calculation services 1..4, 15 to none.
//   core staff (hours on services): kp 1 on 1 (60 in January, 40 in February, 500 in March, outside the
//   period), kp 2 on 2 (80), kp 3 on 3 (40), kp 4 on 4 (25). Loaded hours: 1 -> 100, 2 -> 80, 3 -> 40,
//   4 -> 25.
//   non-core staff (hours under code 100, spread over their composition by loaded hours):
//     kp 10: 12 h over 2 and 3 (80 : 40)      -> 8 on 2, 4 on 3
//     kp 11: 30 + 31 h, only 3 in February    -> 61 on 3
//     kp 12: 13 h in February, 2 in January   -> 13 on 2
//     kp 13: 9 h over 1 and 2 (100 : 80)      -> 5 on 1, 4 on 2
//     kp 20: 8 h, composition maps to nothing -> not distributed
void fillInstitution(const QSqlDatabase& db) {
    service(db, 1, QStringLiteral("Консультации"));
    service(db, 2, QStringLiteral("Экспертиза"));
    service(db, 3, QStringLiteral("Обучение"));
    service(db, 4, QStringLiteral("Архив"));
    for (int code = 11; code <= 14; ++code)
        CalcTables::payrollService(db, code, code - 10);
    CalcTables::payrollService(db, 15, 0);

    CalcTables::hours(db, 1, Jan, 11, 60);
    CalcTables::hours(db, 1, Feb, 11, 40);
    CalcTables::hours(db, 1, Mar, 11, 500);
    CalcTables::hours(db, 2, Jan, 12, 80);
    CalcTables::hours(db, 3, Feb, 13, 40);
    CalcTables::hours(db, 4, Jan, 14, 25);

    CalcTables::hours(db, 10, Jan, 100, 12);
    CalcTables::composition(db, 10, Jan, 12);
    CalcTables::composition(db, 10, Jan, 13);
    CalcTables::employee(db, 11, QStringLiteral("Петров П.П."));
    CalcTables::hours(db, 11, Jan, 100, 30);
    CalcTables::hours(db, 11, Feb, 100, 31);
    CalcTables::composition(db, 11, Feb, 13);
    CalcTables::hours(db, 12, Feb, 100, 13);
    CalcTables::composition(db, 12, Jan, 12);
    CalcTables::hours(db, 13, Jan, 100, 9);
    CalcTables::composition(db, 13, Jan, 11);
    CalcTables::composition(db, 13, Jan, 12);
    CalcTables::employee(db, 20, QStringLiteral("Сидоров С.С."));
    CalcTables::hours(db, 20, Jan, 100, 8);
    CalcTables::composition(db, 20, Jan, 15);
}
} // namespace

class TestCalcKovctl : public QObject {
    Q_OBJECT
private slots:
    void runsAndPrintsServices();
    void refusesBadArguments_data();
    void refusesBadArguments();
};

void TestCalcKovctl::runsAndPrintsServices() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    const QString fill = QStringLiteral("fill");
    fillInstitution(tdb.user(fill));
    closeConnection(fill); // the embedded engine lets one process at a time open the file

    // January and February. Service 4 has loaded hours but nobody's hours are spread over it: no line.
    // Each service ends with 105 hours in all (1: 5 + 100, 2: 8 + 13 + 4 + 80, 3: 4 + 61 + 40), a third
    // each: 33.33 three times, and the first takes the missing 0.01.
    const KovctlResult r = runKovctl(tdb.config().database,
                                     {"calc", "--npp", "3", "--from", "2024-01-01", "--to", "2024-02-01"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out, (QStringList{QStringLiteral("Расчет 3 за период с 01.01.2024 по 01.02.2024"),
                                 QStringLiteral("Услуга\tИмя\tЧасы(расч)\tЧасы(загр)\tПроцент"),
                                 QStringLiteral("1\tКонсультации\t5.00\t100.00\t33.34"),
                                 QStringLiteral("2\tЭкспертиза\t25.00\t80.00\t33.33"),
                                 QStringLiteral("3\tОбучение\t65.00\t40.00\t33.33"),
                                 QStringLiteral("Итого\t\t95.00\t220.00\t100.00")}));
    QVERIFY2(r.err.contains(QStringLiteral("Не удалсь распределить Сидоров С.С.  8 != 0")),
             qPrintable(r.err));
    QVERIFY2(!r.err.contains(QStringLiteral("Петров")), qPrintable(r.err));
    {
        QSqlDatabase db = tdb.user(QStringLiteral("check"));
        QCOMPARE(scalar(db, QStringLiteral("select fd2 from rsjrn where npp=3")).toDate(), Feb);
    }
    closeConnection(QStringLiteral("check"));

    // The same number again for January alone: the calculation is run again under its number.
    //   loaded: 1 -> 60, 2 -> 80, 3 -> none (kp 3 works in February)
    //   kp 10: 12 h over 2 and 3 (80 : 0)          -> 12 on 2, 0 on 3
    //   kp 13: 9 h over 1 and 2 (60 : 80)          -> 3.857 = 3.86 on 1, 5.143 = 5.14 on 2
    //   kp 11: 30 h, no composition in January     -> not distributed
    // Service 1: 63.86 of 161 hours = 39.66 %; service 2: 97.14 = 60.34 %; service 3 keeps no percentage.
    const KovctlResult again = runKovctl(
        tdb.config().database, {"calc", "--npp", "3", "--from", "2024-01-01", "--to", "2024-01-01"});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    QCOMPARE(again.out, (QStringList{QStringLiteral("Расчет 3 за период с 01.01.2024 по 01.01.2024"),
                                     QStringLiteral("Услуга\tИмя\tЧасы(расч)\tЧасы(загр)\tПроцент"),
                                     QStringLiteral("1\tКонсультации\t3.86\t60.00\t39.66"),
                                     QStringLiteral("2\tЭкспертиза\t17.14\t80.00\t60.34"),
                                     QStringLiteral("3\tОбучение\t0.00\t\t"),
                                     QStringLiteral("Итого\t\t21.00\t140.00\t100.00")}));
    QVERIFY2(again.err.contains(QStringLiteral("Не удалсь распределить Петров П.П.  30 != 0")),
             qPrintable(again.err));
    QVERIFY2(again.err.contains(QStringLiteral("Не удалсь распределить Сидоров С.С.  8 != 0")),
             qPrintable(again.err));
    QSqlDatabase db = tdb.user(QStringLiteral("check"));
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from rsjrn")).toInt(), 1);
    QCOMPARE(scalar(db, QStringLiteral("select fd2 from rsjrn where npp=3")).toDate(), Jan);
}

void TestCalcKovctl::refusesBadArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no number") << QStringList{"calc", "--from", "2024-01-01", "--to", "2024-02-01"}
                               << QStringLiteral("Укажите номер расчета");
    QTest::newRow("number 0") << QStringList{"calc",       "--npp", "0",         "--from",
                                             "2024-01-01", "--to",  "2024-02-01"}
                              << QStringLiteral("Укажите номер расчета");
    QTest::newRow("no period") << QStringList{"calc", "--npp", "1"}
                               << QStringLiteral("Укажите период расчета");
    QTest::newRow("bad date") << QStringList{"calc",       "--npp", "1",         "--from",
                                             "2024-13-01", "--to",  "2024-02-01"}
                              << QStringLiteral("Неверная дата 2024-13-01");
    QTest::newRow("end before start")
        << QStringList{"calc", "--npp", "1", "--from", "2024-03-01", "--to", "2024-02-01"}
        << QStringLiteral("Начало периода расчета позже его окончания");
}

void TestCalcKovctl::refusesBadArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    const KovctlResult r = runKovctl(tdb.config().database, args);
    QVERIFY(r.exitCode > 0);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.out, QStringList{});
    QSqlDatabase db = tdb.user(QStringLiteral("check"));
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from rsjrn")).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestCalcKovctl)
#include "test_calc_kovctl.moc"
