// kovctl calc, run as its own process on a test database: what it prints, what it writes, and how it
// refuses bad arguments.
#include "engine/core/Db.h"
#include "support/CalcTables.h"
#include "support/KovctlProcess.h"
#include "support/InstitutionGenerator.h"
#include "support/TestDatabase.h"

#include <QTest>

namespace {
QString twoDecimals(const QVariant& v) {
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2);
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
    InstitutionShape shape;
    shape.coreEmployees = 20;
    shape.nonCoreEmployees = 20;
    const GeneratedInstitution g = generateInstitution(tdb.user(fill), 7, shape);
    closeConnection(fill); // the embedded engine lets one process at a time open the file

    const QString from = g.fd1.toString(Qt::ISODate), to = g.fd2.toString(Qt::ISODate);
    const KovctlResult r = runKovctl(tdb.config().database, {"calc", "--npp", "3", "--from", from, "--to", to});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out.value(0), QStringLiteral("Расчет 3 за период с %1 по %2")
                                 .arg(g.fd1.toString(QStringLiteral("dd.MM.yyyy")),
                                      g.fd2.toString(QStringLiteral("dd.MM.yyyy"))));
    QCOMPARE(r.out.value(1), QStringLiteral("Услуга\tИмя\tЧасы(расч)\tЧасы(загр)\tПроцент"));
    // The generated institution has employees whose hours cannot be distributed.
    QVERIFY2(r.err.contains(QStringLiteral("Не удалсь распределить ")), qPrintable(r.err));

    QSqlDatabase db = tdb.user(QStringLiteral("check"));
    QSqlQuery q = runQuery(
        db, QStringLiteral("select rs.usl,usl.nmkl,rs.hours,rs.hoursz,rs.proc from rschur rs left join "
                           "spruslz usl on rs.usl=usl.usl where rs.npp=3 and rs.usl<100 order by rs.usl"));
    QStringList expected;
    while (q.next())
        expected << QStringLiteral("%1\t%2\t%3\t%4\t%5")
                        .arg(q.value(0).toString(), q.value(1).toString(), twoDecimals(q.value(2)),
                             twoDecimals(q.value(3)), twoDecimals(q.value(4)));
    QVERIFY(expected.size() > 5);
    QCOMPARE(r.out.mid(2, expected.size()), expected);
    const QString total = r.out.value(2 + expected.size());
    QVERIFY2(total.startsWith(QStringLiteral("Итого\t")), qPrintable(total));
    QVERIFY2(total.endsWith(QLatin1String("\t100.00")), qPrintable(total));
    QCOMPARE(scalar(db, QStringLiteral("select fd2 from rsjrn where npp=3")).toDate(), g.fd2);
    q = QSqlQuery();
    db = QSqlDatabase();
    closeConnection(QStringLiteral("check"));

    // The same number again with a shorter period: the calculation is run again under its number.
    const KovctlResult again = runKovctl(tdb.config().database, {"calc", "--npp", "3", "--from", from, "--to", from});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    db = tdb.user(QStringLiteral("check"));
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from rsjrn")).toInt(), 1);
    QCOMPARE(scalar(db, QStringLiteral("select fd2 from rsjrn where npp=3")).toDate(), g.fd1);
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
