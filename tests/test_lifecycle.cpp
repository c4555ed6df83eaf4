// The processes' life around the database: how a database is named, how it is created whole or not at
// all, how kov and kovctl end on a signal or a lost display, how several programs share one embedded file,
// and the warning about a connection file others can read. Everything runs as real processes on real
// files.
#include "engine/core/ConnectionConfig.h"
#include "engine/core/Db.h"
#include "engine/core/UserAccounts.h"
#include "support/InstitutionGenerator.h"
#include "support/KovctlProcess.h"
#include "support/PayrollBasesGenerator.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"
#include "windows/core/Udm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

class TestLifecycle : public QObject {
    Q_OBJECT
private slots:
    void databaseNames_data();
    void databaseNames();
    void colonInAFileNameIsRefusedNotSplit();

    void initDbIsWholeOrAbsent_data();
    void initDbIsWholeOrAbsent();

    void kovctlEndsOnSignal_data();
    void kovctlEndsOnSignal();
    void kovctlImportEndsInOrderOnSignal_data();
    void kovctlImportEndsInOrderOnSignal();
    void waitingImportGoesOnAfterASignal();
    void kovEndsOnSignal_data();
    void kovEndsOnSignal();
    void kovEndsWhenTheDisplayGoes();

    void kovctlOpensAFileAnotherProgramHolds();
    void threeCalculationsAtOnce();
    void incompatibleHolderIsExplained();

    void kovctlWarnsOfReadableConnectionFile_data();
    void kovctlWarnsOfReadableConnectionFile();
    void kovWarnsOnceOfReadableConnectionFile();
};

namespace {
const QString Kovctl = QStringLiteral(KOV_BINARY_DIR "/kovctl");
const QString Kov = QStringLiteral(KOV_BINARY_DIR "/kov");
const QString Probe = QStringLiteral(KOV_PROBE);

// Whether process `pid` has the file open (it is connected to an embedded database).
bool holdsFile(qint64 pid, const QString& path) {
    const QString wanted = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        if (fd.symLinkTarget() == wanted)
            return true;
    return false;
}

bool waitUntilHolding(const QProcess& p, const QString& path, int ms = 60000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (p.state() == QProcess::NotRunning)
            return false;
        if (holdsFile(p.processId(), path))
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Waits `ms` for a process that was sent a signal; true when it ended by itself in that time.
bool endsWithin(QProcess& p, int ms) {
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < ms)
        p.waitForFinished(10);
    return p.state() == QProcess::NotRunning;
}

// The engine's machine-wide start-up lock is free: no process is stuck holding it.
bool engineInitLockFree() {
    const int fd = ::open("/tmp/firebird/fb_init", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true; // nothing to hold, or not ours to look at
    bool free = false;
    for (int i = 0; i < 100 && !free; ++i) {
        free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (free)
            ::flock(fd, LOCK_UN);
        else
            QThread::msleep(20);
    }
    ::close(fd);
    return free;
}

// How kovctl names the fixture's database.
QString target(const TestDatabase& tdb) {
    return tdb.onServer() ? tdb.config().displayName() : tdb.config().database;
}

QStringList userNames(const QString& database) {
    const KovctlResult list = runKovctl(database, {"user", "list"});
    QStringList names;
    for (const QString& line : list.out)
        names << line.section(QLatin1Char('\t'), 0, 0);
    names.sort();
    return list.exitCode == 0 ? names : QStringList{QStringLiteral("failed: ") + list.err.trimmed()};
}

QStringList leftovers(const QString& folder, const QString& keep) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(keep);
    QStringList building;
    for (const QString& n : names)
        if (n.startsWith(keep))
            building << n;
    return building;
}

// A generated institution large enough that a calculation runs for a while.
GeneratedInstitution fillLarge(TestDatabase& tdb) {
    InstitutionShape shape;
    shape.coreEmployees = 700;
    shape.nonCoreEmployees = 500;
    shape.expenseLines = 1500;
    shape.months = 12;
    return generateInstitution(tdb.user(QStringLiteral("generate")), 11, shape);
}

// Payroll bases whose initial import runs for seconds, and a few employees over the same months.
const PayrollBasesShape LargePayroll{4000, QDate(2026, 1, 1), 6};
const PayrollBasesShape SmallPayroll{3, QDate(2026, 1, 1), 6};

// kovctl's payroll import of the bases in `folder`: the initial one over the shape's months, or the
// monthly one of its last month.
void startImport(QProcess& p, const QString& database, const QString& folder, const PayrollBasesShape& shape,
                 bool initial) {
    QStringList args{QStringLiteral("--db"), database, QStringLiteral("import-payroll")};
    if (initial)
        args << QStringLiteral("--initial") << QStringLiteral("--from")
             << shape.firstMonth.toString(Qt::ISODate) << QStringLiteral("--to")
             << shape.lastMonth().toString(Qt::ISODate);
    else
        args << QStringLiteral("--month") << shape.lastMonth().toString(Qt::ISODate);
    args << QStringLiteral("pbase01.bas") << QStringLiteral("refbase2.bas");
    p.setWorkingDirectory(folder);
    p.start(Kovctl, args);
    p.waitForStarted();
}

// Every row of every table the payroll imports write, in a stable order.
QStringList payrollRows(const QSqlDatabase& db) {
    QStringList all;
    for (const char* table : {"otzkpn", "sprusl", "sprkd", "zpusl", "mtusl", "lsusl"}) {
        QSqlQuery q = runQuery(db, QStringLiteral("select * from ") + QLatin1String(table));
        while (nextRow(q)) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            all << QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    all.sort();
    return all;
}

QStringList calcArgs(int npp, const GeneratedInstitution& g) {
    return {QStringLiteral("--db"),
            QString(),
            QStringLiteral("calc"),
            QStringLiteral("--npp"),
            QString::number(npp),
            QStringLiteral("--from"),
            g.firstMonth.toString(Qt::ISODate),
            QStringLiteral("--to"),
            g.lastMonth.toString(Qt::ISODate)};
}
} // namespace

void TestLifecycle::databaseNames_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::newRow("plain path") << "/tmp/k/kov.fdb"
                                << "" << 0 << "/tmp/k/kov.fdb";
    QTest::newRow("colon after a folder") << "/tmp/x/a:b.fdb"
                                          << "" << 0 << "/tmp/x/a:b.fdb";
    QTest::newRow("colon in a folder") << "/srv/2026:09/kov.fdb"
                                       << "" << 0 << "/srv/2026:09/kov.fdb";
    QTest::newRow("relative path with a colon") << "./a:b.fdb"
                                                << "" << 0 << QDir::current().filePath("a:b.fdb");
    QTest::newRow("host") << "dbhost:/var/lib/kov.fdb"
                          << "dbhost" << 0 << "/var/lib/kov.fdb";
    QTest::newRow("host and port") << "dbhost/3051:/var/lib/kov.fdb"
                                   << "dbhost" << 3051 << "/var/lib/kov.fdb";
    QTest::newRow("address and port") << "10.0.0.5/3050:kov"
                                      << "10.0.0.5" << 3050 << "kov";
    QTest::newRow("host and alias") << "db-1.example.org:kov"
                                    << "db-1.example.org" << 0 << "kov";
}

void TestLifecycle::databaseNames() {
    QFETCH(QString, target);
    QFETCH(QString, server);
    QFETCH(int, port);
    QFETCH(QString, database);
    ConnectionConfig config;
    config.server = QStringLiteral("old");
    config.port = 1;
    config.overrideDatabase(target);
    QCOMPARE(config.server, server);
    QCOMPARE(config.port, port);
    QCOMPARE(QDir::cleanPath(config.database), QDir::cleanPath(database));
    // A file whose path holds a colon is still a file: the embedded engine cannot open it, and says so.
    QCOMPARE(config.embeddedPathProblem().isEmpty(), !server.isEmpty() || !database.contains(':'));
}

void TestLifecycle::colonInAFileNameIsRefusedNotSplit() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x")));
    const QString db = dir.filePath(QStringLiteral("x/a:b.fdb"));
    const KovctlResult r = runKovctl(db, {"init-db"}, {}, dir.path());
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("двоеточие")), qPrintable(r.err));
    QVERIFY2(r.err.contains(db), qPrintable(r.err));
    // Nothing was created, neither the named file nor one the rest of the name would point at.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("x"))).entryList(QDir::Files), QStringList{});
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

void TestLifecycle::initDbIsWholeOrAbsent_data() {
    QTest::addColumn<int>("killAfterMs");
    // A few points across a run (about a second here): creating the file, the schema, the demo data.
    for (int ms : {150, 400, 800, 1600})
        QTest::addRow("killed after %d ms", ms) << ms;
}

void TestLifecycle::initDbIsWholeOrAbsent() {
    QFETCH(int, killAfterMs);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("kov.fdb"));
    const QStringList demoUsers{QStringLiteral("ADMIN"), QStringLiteral("ECONOM")};

    QProcess p;
    p.start(Kovctl, {QStringLiteral("--db"), db, QStringLiteral("init-db"), QStringLiteral("--demo")});
    QVERIFY(p.waitForStarted());
    QThread::msleep(killAfterMs);
    p.kill();
    QVERIFY(p.waitForFinished());

    if (QFileInfo::exists(db)) {
        // It finished before the kill: then the database is whole.
        QCOMPARE(userNames(db), demoUsers);
    } else {
        // Nothing at the target, and what the killed build left does not stand in the way.
        const KovctlResult retry = runKovctl(db, {"init-db", "--demo"});
        QVERIFY2(retry.exitCode == 0, qPrintable(retry.err));
        QCOMPARE(userNames(db), demoUsers);
    }
    QCOMPARE(leftovers(dir.path(), QStringLiteral("kov.fdb")), QStringList{});
}

void TestLifecycle::kovctlEndsOnSignal_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestLifecycle::kovctlEndsOnSignal() {
    QFETCH(int, signal);
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("the embedded engine's handling of signals");
    const GeneratedInstitution g = fillLarge(tdb);
    const QString db = tdb.config().database;

    // A whole run first (as number 2), to know how long one lasts on this machine from the moment kovctl
    // holds the database.
    QStringList args = calcArgs(2, g);
    args[1] = db;
    QProcess whole;
    whole.start(Kovctl, args);
    QVERIFY(whole.waitForStarted());
    QVERIFY(waitUntilHolding(whole, db));
    QElapsedTimer runTime;
    runTime.start();
    QVERIFY(whole.waitForFinished(60000));
    QCOMPARE(whole.exitCode(), 0);
    const qint64 runMs = runTime.elapsed();

    args = calcArgs(1, g);
    args[1] = db;
    QProcess calc;
    calc.start(Kovctl, args);
    QVERIFY(calc.waitForStarted());
    QVERIFY(waitUntilHolding(calc, db));
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(runMs / 3, 20))); // well into the run
    QVERIFY2(calc.state() == QProcess::Running, "the calculation ended before the signal");
    ::kill(static_cast<pid_t>(calc.processId()), signal);
    QVERIFY2(endsWithin(calc, 1000), "kovctl did not end within a second");
    QCOMPARE(calc.exitStatus(), QProcess::NormalExit);
    QCOMPARE(calc.exitCode(), 128 + signal);

    // Nothing of the run was kept, and another program opens the database at once.
    QVERIFY(engineInitLockFree());
    QCOMPARE(userNames(db), QStringList{});
    QSqlDatabase check = tdb.user(QStringLiteral("check"));
    QVERIFY(!scalar(check, QStringLiteral("select npp from rsjrn where npp = :n"), {{"n", 1}}).isValid());
    QVERIFY(!scalar(check, QStringLiteral("select first 1 npp from rskpur where npp = :n"), {{"n", 1}})
                 .isValid());
}

void TestLifecycle::kovctlImportEndsInOrderOnSignal_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// An import a signal stops mid-run rolls back and ends with the signal's status, saying so in one line.
void TestLifecycle::kovctlImportEndsInOrderOnSignal() {
    QFETCH(int, signal);
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("the embedded engine's handling of signals");
    const QString db = tdb.config().database;
    QTemporaryDir large;
    QTemporaryDir small;
    writeGeneratedPayrollBases(large.path(), LargePayroll);
    writeGeneratedPayrollBases(small.path(), SmallPayroll);
    // What the interrupted import would have replaced: a few employees over the same months.
    QProcess first;
    startImport(first, db, small.path(), SmallPayroll, true);
    QVERIFY(first.waitForFinished(60000));
    QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
    const QStringList before = payrollRows(tdb.user(QStringLiteral("before")));
    QVERIFY(!before.isEmpty());

    QProcess import;
    startImport(import, db, large.path(), LargePayroll, true);
    QVERIFY(waitUntilHolding(import, db));
    QThread::msleep(700); // well into the import
    QVERIFY2(import.state() == QProcess::Running, "the import ended before the signal");
    ::kill(static_cast<pid_t>(import.processId()), signal);
    // Rolling back what it wrote takes a moment.
    QVERIFY2(endsWithin(import, 5000), "kovctl did not end within five seconds");
    QCOMPARE(import.exitStatus(), QProcess::NormalExit);
    QCOMPARE(import.exitCode(), 128 + signal);
    const QString err = QString::fromUtf8(import.readAllStandardError()).trimmed();
    QCOMPARE(err, QStringLiteral("Прервано сигналом %1: незаписанные изменения отменены")
                      .arg(QLatin1String(signal == SIGTERM ? "SIGTERM" : "SIGINT")));
    QCOMPARE(import.readAllStandardOutput(), QByteArray());
    QCOMPARE(payrollRows(tdb.user(QStringLiteral("after"))), before);
}

// A second import waiting on the import lock goes on as soon as the first one is ended by a signal: the
// first one cancels its statement, rolls back and detaches instead of leaving its locks to the engine's
// cleanup of dead processes.
void TestLifecycle::waitingImportGoesOnAfterASignal() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("the embedded engine's handling of signals");
    const QString db = tdb.config().database;
    QTemporaryDir large;
    QTemporaryDir small;
    writeGeneratedPayrollBases(large.path(), LargePayroll);
    writeGeneratedPayrollBases(small.path(), SmallPayroll);

    QProcess holder;
    startImport(holder, db, large.path(), LargePayroll, true);
    QVERIFY(waitUntilHolding(holder, db));
    QThread::msleep(500);
    QProcess waiting;
    startImport(waiting, db, small.path(), SmallPayroll, false);
    QVERIFY(waitUntilHolding(waiting, db));
    QThread::msleep(1000); // at the lock by now: a few employees take far less
    QVERIFY2(holder.state() == QProcess::Running, "the first import ended before the signal");
    QVERIFY2(waiting.state() == QProcess::Running, "the second import did not wait for the first");

    ::kill(static_cast<pid_t>(holder.processId()), SIGTERM);
    QVERIFY2(endsWithin(holder, 5000), "kovctl did not end within five seconds");
    QCOMPARE(holder.exitCode(), 128 + SIGTERM);
    // It ended in order, not by the fallback that ends a program whose rollback hangs.
    QVERIFY(holder.readAllStandardError().startsWith("Прервано сигналом SIGTERM"));
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    // Alone it takes well under a second; held by the ended import's locks it took eight.
    const bool wentOn = endsWithin(waiting, 3000);
    if (!wentOn) {
        waiting.kill();
        waiting.waitForFinished();
    }
    QVERIFY2(wentOn, "the waiting import was still held 3 s after the first one ended");
    QVERIFY2(waiting.exitCode() == 0, waiting.readAllStandardError().constData());
    qInfo("the waiting import went on and finished %lld ms after the first one ended", sinceEnd.elapsed());
    QVERIFY(QString::fromUtf8(waiting.readAllStandardOutput())
                .contains(QStringLiteral("Подразделений и сотрудников добавлено\t4")));
}

void TestLifecycle::kovEndsOnSignal_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("signal");
    for (bool signedIn : {false, true})
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            QTest::addRow("%s, %s", signedIn ? "signed in" : "at sign-in", strsignal(s)) << signedIn << s;
}

void TestLifecycle::kovEndsOnSignal() {
    QFETCH(bool, signedIn);
    QFETCH(int, signal);
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("the embedded engine's handling of signals");
    const QString db = tdb.config().database;
    UserAccounts::add(tdb.admin(), QStringLiteral("ADMIN"), 0, QStringLiteral("admin"));

    QProcess kov;
    if (signedIn) {
        kov.start(Probe, {tdb.folder(), QStringLiteral("ADMIN"), QStringLiteral("admin")});
        QVERIFY(kov.waitForReadyRead(60000));
        QCOMPARE(kov.readLine().trimmed(), QByteArray("ready"));
    } else {
        // The program itself, beside its connection file, waiting at its sign-in window.
        const QString copy = QDir(tdb.folder()).filePath(QStringLiteral("kov"));
        QVERIFY(QFile::copy(Kov, copy));
        kov.start(copy, {});
        QVERIFY(kov.waitForStarted());
        QVERIFY(waitUntilHolding(kov, db));
        QThread::msleep(500);
    }
    QVERIFY(holdsFile(kov.processId(), db));
    ::kill(static_cast<pid_t>(kov.processId()), signal);
    QVERIFY2(endsWithin(kov, 1000), "kov did not end within a second");
    QCOMPARE(kov.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kov.exitCode(), 128 + signal);
    QVERIFY(engineInitLockFree());
    QCOMPARE(userNames(db), QStringList{QStringLiteral("ADMIN")});
}

void TestLifecycle::kovEndsWhenTheDisplayGoes() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed");
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("the embedded engine");
    UserAccounts::add(tdb.admin(), QStringLiteral("ADMIN"), 0, QStringLiteral("admin"));

    int display = 0;
    for (display = 170 + getpid() % 200;
         QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display));)
        ++display;
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral(":%1").arg(display), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(server.waitForStarted());
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)) && t.elapsed() < 10000)
        QThread::msleep(20);

    QProcess kov;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    kov.setProcessEnvironment(env);
    kov.start(Probe, {tdb.folder(), QStringLiteral("ADMIN"), QStringLiteral("admin")});
    const bool ready = kov.waitForReadyRead(60000);
    if (!ready) {
        server.kill();
        server.waitForFinished();
        QSKIP(qPrintable(
            QStringLiteral("no window on Xvfb: %1").arg(QString::fromUtf8(kov.readAllStandardError()))));
    }
    QCOMPARE(kov.readLine().trimmed(), QByteArray("ready"));
    server.kill();
    server.waitForFinished();
    const bool ended = endsWithin(kov, 1000);
    if (!ended)
        kov.kill();
    QVERIFY2(ended, "kov did not end within a second of losing its display");
    QCOMPARE(kov.exitStatus(), QProcess::NormalExit);
    QVERIFY(kov.exitCode() != 0);
    QVERIFY(engineInitLockFree());
    QCOMPARE(userNames(tdb.config().database), QStringList{QStringLiteral("ADMIN")});
}

void TestLifecycle::kovctlOpensAFileAnotherProgramHolds() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("a server shares its databases by itself; this is about an embedded file");
    UserAccounts::add(tdb.admin(), QStringLiteral("ECONOM"), 1, QStringLiteral("econom"));
    // This process holds the file, as kov does from its sign-in window on.
    QSqlDatabase held = tdb.user();
    QVERIFY(held.isOpen());
    QCOMPARE(userNames(target(tdb)), QStringList{QStringLiteral("ECONOM")});
    // And it still works on the file afterwards.
    QCOMPARE(scalar(held, QStringLiteral("select count(*) from rdb$database")).toInt(), 1);
}

void TestLifecycle::threeCalculationsAtOnce() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("a server shares its databases by itself; this is about an embedded file");
    const GeneratedInstitution g = fillLarge(tdb);
    const QString db = tdb.config().database;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int npp : {1, 2, 3}) {
        QStringList args = calcArgs(npp, g);
        args[1] = target(tdb);
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(Kovctl, args);
    }
    for (auto& run : runs) {
        QVERIFY(run->waitForFinished(300000));
        QVERIFY2(run->exitCode() == 0, run->readAllStandardError().constData());
    }
    QSqlDatabase check = tdb.user(QStringLiteral("check"));
    for (int npp : {1, 2, 3})
        QCOMPARE(scalar(check, QStringLiteral("select fd1 from rsjrn where npp = :n"), {{"n", npp}}).toDate(),
                 g.firstMonth);
}

void TestLifecycle::incompatibleHolderIsExplained() {
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        QSKIP("isql-fb is not installed");
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("the embedded engine");
    const QString db = tdb.config().database;
    // A program on the engine's default single-process mode holds the file.
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("FIREBIRD"));
    holder.setProcessEnvironment(env);
    holder.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("ADM_KOV"), db});
    QVERIFY(holder.waitForStarted());
    holder.write("select count(*) from rdb$database;\n");
    if (!waitUntilHolding(holder, db, 20000)) {
        holder.kill();
        holder.waitForFinished();
        QSKIP("the engine's default mode here shares files");
    }
    const KovctlResult r = runKovctl(db, {"user", "list"});
    holder.write("quit;\n");
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished());

    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("через сервер")), qPrintable(r.err));
    QVERIFY2(r.err.contains(db), qPrintable(r.err));
    QVERIFY2(!r.err.contains(QStringLiteral("incompatible")), qPrintable(r.err));
}

void TestLifecycle::kovctlWarnsOfReadableConnectionFile_data() {
    QTest::addColumn<bool>("passwords");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("warned");
    QTest::newRow("passwords, owner only") << true << 0600 << false;
    QTest::newRow("passwords, group reads") << true << 0640 << true;
    QTest::newRow("passwords, others read") << true << 0604 << true;
    QTest::newRow("passwords, read-only for the owner") << true << 0400 << false;
    QTest::newRow("no passwords, everyone reads") << false << 0644 << false;
}

void TestLifecycle::kovctlWarnsOfReadableConnectionFile() {
    QFETCH(bool, passwords);
    QFETCH(int, mode);
    QFETCH(bool, warned);
    TestDatabase tdb;
    ConnectionConfig config = tdb.config();
    if (passwords && config.admPassword.isEmpty()) {
        config.admPassword = QStringLiteral("adm-secret");
        config.usrPassword = QStringLiteral("usr-secret");
    }
    if (!passwords)
        config.admPassword = config.usrPassword = QString();
    if (!passwords && tdb.onServer())
        QSKIP("a server needs the passwords");
    const QString defs = QDir(tdb.folder()).filePath(QStringLiteral("FDConnectionDefs.ini"));
    QFile::remove(defs);
    config.save(tdb.folder());
    QVERIFY(::chmod(QFile::encodeName(defs).constData(), static_cast<mode_t>(mode)) == 0);
    // kovctl reads the connection file beside itself.
    const QString copy = QDir(tdb.folder()).filePath(QStringLiteral("kovctl"));
    QVERIFY(QFile::copy(Kovctl, copy));

    QProcess p;
    p.start(copy, {QStringLiteral("user"), QStringLiteral("list")});
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(p.exitCode() == 0, qPrintable(err));
    QCOMPARE(err.contains(QStringLiteral("chmod 600 ") + defs), warned);
    QVERIFY(!err.contains(QStringLiteral("secret")));
}

void TestLifecycle::kovWarnsOnceOfReadableConnectionFile() {
    TestDatabase tdb;
    ConnectionConfig config = tdb.config();
    if (config.admPassword.isEmpty())
        config.admPassword = QStringLiteral("adm-secret");
    const QString defs = QDir(tdb.folder()).filePath(QStringLiteral("FDConnectionDefs.ini"));
    config.save(tdb.folder());
    QVERIFY(::chmod(QFile::encodeName(defs).constData(), 0644) == 0);

    ScriptedMessages messages;
    {
        Tdm module({QDir(tdb.folder()).filePath(QStringLiteral("kov")), QStringLiteral("WS1")},
                   [] { return false; });
        QVERIFY(!module.DataModuleCreate());
    }
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{});
    const QStringList shown = messages.texts(ScriptedMessages::Kind::Information);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QStringLiteral("chmod 600 ") + defs), qPrintable(shown.first()));
    QVERIFY(!shown.first().contains(QStringLiteral("secret")));

    // With the file closed to others, start-up says nothing.
    QVERIFY(::chmod(QFile::encodeName(defs).constData(), 0600) == 0);
    messages.clear();
    {
        Tdm module({QDir(tdb.folder()).filePath(QStringLiteral("kov")), QStringLiteral("WS1")},
                   [] { return false; });
        QVERIFY(!module.DataModuleCreate());
    }
    QCOMPARE(messages.texts(), QStringList{});
}

QTEST_MAIN(TestLifecycle)
#include "test_lifecycle.moc"
