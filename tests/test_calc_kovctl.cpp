// kovctl calc, run as its own process on a test database: what it prints, what it writes, and how it
// refuses bad arguments.
#include "engine/core/Db.h"
#include "support/CalcTables.h"
#include "support/InstitutionGenerator.h"
#include "support/KovctlProcess.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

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
    void refusedRowsEndWithTheirOwnStatus();
    void fullDiskEndsTheRunAndKeepsTheResults();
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
                                 QStringLiteral("Услуга\tИмя\tЧасы (расчет)\tЧасы (загружено)\tПроцент"),
                                 QStringLiteral("1\tКонсультации\t5,00\t100,00\t33,34"),
                                 QStringLiteral("2\tЭкспертиза\t25,00\t80,00\t33,33"),
                                 QStringLiteral("3\tОбучение\t65,00\t40,00\t33,33"),
                                 QStringLiteral("Итого\t\t95,00\t220,00\t100,00")}));
    QVERIFY2(r.err.contains(
                 QStringLiteral("Не удалось распределить часы сотрудника Сидоров С.С.: остаток 8,00 ч")),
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
                                     QStringLiteral("Услуга\tИмя\tЧасы (расчет)\tЧасы (загружено)\tПроцент"),
                                     QStringLiteral("1\tКонсультации\t3,86\t60,00\t39,66"),
                                     QStringLiteral("2\tЭкспертиза\t17,14\t80,00\t60,34"),
                                     QStringLiteral("3\tОбучение\t0,00\t\t"),
                                     QStringLiteral("Итого\t\t21,00\t140,00\t100,00")}));
    QVERIFY2(again.err.contains(
                 QStringLiteral("Не удалось распределить часы сотрудника Петров П.П.: остаток 30,00 ч")),
             qPrintable(again.err));
    QVERIFY2(again.err.contains(
                 QStringLiteral("Не удалось распределить часы сотрудника Сидоров С.С.: остаток 8,00 ч")),
             qPrintable(again.err));
    QSqlDatabase db = tdb.user(QStringLiteral("check"));
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from rsjrn")).toInt(), 1);
    QCOMPARE(scalar(db, QStringLiteral("select fd2 from rsjrn where npp=3")).toDate(), Jan);
}

void TestCalcKovctl::refusedRowsEndWithTheirOwnStatus() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    fillInstitution(tdb.user(QStringLiteral("fill")));
    closeConnection(QStringLiteral("fill"));
    {
        QSqlDatabase admin = tdb.admin(QStringLiteral("refuse"));
        execOrFail(admin, QStringLiteral("create exception no_service 'Услуга закрыта'"));
        execOrFail(admin, QStringLiteral("grant usage on exception no_service to USR_KOV"));
        execOrFail(admin, QStringLiteral("create trigger t_rschu for rschu before insert as begin "
                                         "if (new.usl = 2) then exception no_service; end"));
    }
    closeConnection(QStringLiteral("refuse"));

    const KovctlResult r = runKovctl(tdb.config().database,
                                     {"calc", "--npp", "3", "--from", "2024-01-01", "--to", "2024-02-01"});
    QVERIFY2(r.exitCode == 3, qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("Услуга закрыта")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("Строк, не записанных в результаты: 1")), qPrintable(r.err));
    QCOMPARE(r.out.value(0), QStringLiteral("Расчет 3 за период с 01.01.2024 по 01.02.2024"));
    // The rest of the run is saved.
    QSqlDatabase db = tdb.user(QStringLiteral("check"));
    QCOMPARE(CalcTables::rows(db, QStringLiteral("rschu"), 3, QStringLiteral("usl"), QStringLiteral("usl")),
             (QStringList{"0", "1", "3", "4"}));
}

namespace {
// A tmpfs mounted for one test, unmounted when it goes.
class SmallDisk {
public:
    explicit SmallDisk(int megabytes) {
        mounted_ = dir_.isValid() &&
                   QProcess::execute(QStringLiteral("mount"),
                                     {"-t", "tmpfs", "-o", QStringLiteral("size=%1m").arg(megabytes), "tmpfs",
                                      dir_.path()}) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {"-l", dir_.path()});
    }
    bool mounted() const { return mounted_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Writes a file until the disk refuses more.
    void fill() {
        QFile filler(filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(64 * 1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    void makeRoom() { QFile::remove(filePath(QStringLiteral("filler"))); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

QStringList allResults(const QSqlDatabase& db) {
    QStringList all;
    QSqlQuery q = runQuery(db, QStringLiteral("select npp,fd1,fd2 from rsjrn order by npp"));
    while (q.next())
        all << QStringLiteral("rsjrn %1 %2 %3")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    for (const QString& table : CalcTables::resultTables())
        all << table << CalcTables::rows(db, table, 1);
    return all;
}
} // namespace

// A database on a disk that fills up during the run: not a refused row, but the end of the run. Nothing of
// it is saved, the results of the number stay as they were, and the failure is one line.
void TestCalcKovctl::fullDiskEndsTheRunAndKeepsTheResults() {
    if (geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root");
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("the server's database is not on a disk this test can fill");
    InstitutionShape shape;
    shape.expenseLines = 4000;
    shape.commonKeys = 2000; // common lines are kept per key and service: some 29,000 rows
    GeneratedInstitution generated;
    generated = generateInstitution(tdb.user(QStringLiteral("fill")), 8, shape);
    closeConnection(QStringLiteral("fill"));

    SmallDisk disk(64);
    if (!disk.mounted())
        QSKIP("cannot mount a tmpfs here");
    const QString database = disk.filePath(QStringLiteral("kov.fdb"));
    QVERIFY(QFile::copy(tdb.config().database, database));
    ConnectionConfig onDisk = tdb.config();
    onDisk.database = database;

    // First a month alone, then the whole year with many more rows.
    const QString first = generated.firstMonth.toString(Qt::ISODate);
    const KovctlResult month = runKovctl(database, {"calc", "--npp", "1", "--from", first, "--to", first});
    QVERIFY2(month.exitCode == 0, qPrintable(month.err));
    QStringList before;
    {
        QSqlDatabase db =
            openConnection(onDisk, QLatin1String(ConnectionConfig::UserAccount), QStringLiteral("before"));
        before = allResults(db);
        QVERIFY(!CalcTables::rows(db, QStringLiteral("rszatrr"), 1).isEmpty());
    }
    closeConnection(QStringLiteral("before"));

    disk.fill();
    const KovctlResult full = runKovctl(
        database, {"calc", "--npp", "1", "--from", first, "--to", generated.lastMonth.toString(Qt::ISODate)});
    disk.makeRoom();
    QVERIFY2(full.exitCode == 1, qPrintable(full.err + full.out.join(QLatin1Char('\n'))));
    QCOMPARE(full.out, QStringList{});
    const QString line = full.err.trimmed();
    QVERIFY2(!line.isEmpty() && !line.contains(QLatin1Char('\n')), qPrintable(full.err));
    QVERIFY2(line.contains(QStringLiteral("No space left on device"), Qt::CaseInsensitive), qPrintable(line));

    QSqlDatabase db =
        openConnection(onDisk, QLatin1String(ConnectionConfig::UserAccount), QStringLiteral("after"));
    QCOMPARE(allResults(db), before);
    db = QSqlDatabase();
    closeConnection(QStringLiteral("after"));
}

void TestCalcKovctl::refusesBadArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QStringList npp{"calc", "--npp", "1"};
    const QStringList period{"--from", "2024-01-01", "--to", "2024-02-01"};
    QTest::newRow("no number") << QStringList{"calc"} + period << 2
                               << QStringLiteral("Укажите номер расчета");
    QTest::newRow("number 0") << QStringList{"calc", "--npp", "0"} + period << 2
                              << QStringLiteral("Укажите номер расчета");
    QTest::newRow("number past the largest") << QStringList{"calc", "--npp", "2147483648"} + period << 2
                                             << QStringLiteral("Неверное число «2147483648»");
    QTest::newRow("number with text")
        << QStringList{"calc", "--npp", "1x"} + period << 2 << QStringLiteral("Неверное число «1x»");
    QTest::newRow("no period") << npp << 2 << QStringLiteral("Укажите период расчета");
    QTest::newRow("no end") << npp + QStringList{"--from", "2024-01-01"} << 2
                            << QStringLiteral("Укажите период расчета");
    QTest::newRow("bad date") << npp + QStringList{"--from", "2024-13-01", "--to", "2024-02-01"} << 2
                              << QStringLiteral("Неверная дата 2024-13-01");
    QTest::newRow("date with text after it")
        << npp + QStringList{"--from", "2026-09-01junk", "--to", "2026-09-01"} << 2
        << QStringLiteral("Неверная дата 2026-09-01junk в параметре --from");
    QTest::newRow("date with a time")
        << npp + QStringList{"--from", "2026-09-01", "--to", "2026-09-01T23:00"} << 2
        << QStringLiteral("Неверная дата 2026-09-01T23:00 в параметре --to");
    QTest::newRow("date without leading zeros")
        << npp + QStringList{"--from", "2026-9-1", "--to", "2026-09-01"} << 2
        << QStringLiteral("Неверная дата 2026-9-1");
    QTest::newRow("option missing its value") << npp + QStringList{"--from", "--to", "2024-02-01"} << 2
                                              << QStringLiteral("Не указано значение параметра --from");
    QTest::newRow("last option missing its value") << npp + QStringList{"--from", "2024-01-01", "--to"} << 2
                                                   << QStringLiteral("Не указано значение параметра --to");
    QTest::newRow("unknown option") << npp + period + QStringList{"--dry-run"} << 2
                                    << QStringLiteral("Неизвестный параметр --dry-run");
    QTest::newRow("option given twice") << npp + period + QStringList{"--npp", "2"} << 2
                                        << QStringLiteral("Параметр --npp указан больше одного раза");
    QTest::newRow("stray argument") << npp + period + QStringList{"now"} << 2
                                    << QStringLiteral("Лишний аргумент «now»");
    QTest::newRow("end before start") << npp + QStringList{"--from", "2024-03-01", "--to", "2024-02-01"} << 1
                                      << QStringLiteral("Начало периода расчета позже его окончания");
}

void TestCalcKovctl::refusesBadArguments() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    const KovctlResult r = runKovctl(tdb.config().database, args);
    QCOMPARE(r.exitCode, status);
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    QVERIFY2(!r.err.trimmed().contains(QLatin1Char('\n')), qPrintable(r.err)); // one line
    QCOMPARE(r.out, QStringList{});
    QSqlDatabase db = tdb.user(QStringLiteral("check"));
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from rsjrn")).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestCalcKovctl)
#include "test_calc_kovctl.moc"
