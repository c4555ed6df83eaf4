// Calculations that stay as approved, closed months and the change log, on a real database: an approved
// calculation refuses a run and a deletion in the engine and through kovctl; a closed month refuses every
// write of the work account, the entry paths included, and changes nothing; each kind of change leaves
// exactly one log entry with its values before and after, and a rolled-back change leaves none; a run's
// input fingerprint notices one edited hour, and the figures the database keeps as inputs are written
// always sum to what reading every input row gives.
#include "support/CalcTables.h"
#include "support/KovctlProcess.h"
#include "support/TestDatabase.h"

#include "engine/admin/ServiceMappings.h"
#include "engine/audit/CalcApproval.h"
#include "engine/audit/ChangeLog.h"
#include "engine/audit/ChangeLogNames.h"
#include "engine/audit/ClosedMonths.h"
#include "engine/audit/InputFingerprint.h"
#include "engine/calc/CalcJournal.h"
#include "engine/calc/CalcRun.h"
#include "engine/core/Db.h"
#include "engine/core/UserAccounts.h"
#include "engine/entry/ServiceComposition.h"
#include "engine/entry/WorkedHours.h"
#include "engine/io/BulkInsert.h"
#include "engine/io/MessageSink.h"
#include "engine/norm/CostGroups.h"
#include "engine/norm/NormativeVolumes.h"

#include <QTest>

#include <functional>

namespace {
// A month is stored as its first day, so these dates are used both as months to write and as the
// ends of a calculation's period.
const QDate Jan(2026, 1, 1);
const QDate Feb(2026, 2, 1);
const QDate Mar(2026, 3, 1);

// A small institution: one core employee on service 1 and one non-core employee, hours and costs in
// January and February.
void fillInputs(const QSqlDatabase& db) {
    using namespace CalcTables;
    runQuery(db, QStringLiteral("insert into spruslz (usl,nmkl) values (1,'Услуга 1')"));
    // Payroll service 1 is mapped to service 1, while 2 and 100 are left unmapped. The mapping
    // cases depend on that: mapping 100 to 1 is expected in the log with an empty value before it.
    payrollService(db, 1, 1);
    payrollService(db, 2, QVariant());
    payrollService(db, 100, QVariant());
    employee(db, 10, QStringLiteral("Иванов"));
    employee(db, 11, QStringLiteral("Петров"));
    // Cost service 1 starts out mapped to payroll service 100, so clearing the mapping later has
    // to log 100 before and nothing after.
    costService(db, 1, 100);
    // March gets nothing, which leaves it free for writes outside the period. January and February
    // each get hours of 100 and 50, one composition row for employee 11 and one expense of 1000;
    // the closed-month test counts on exactly these numbers.
    for (const QDate& m : {Jan, Feb}) {
        hours(db, 10, m, 1, 100);
        hours(db, 11, m, 100, 50);
        composition(db, 11, m, 1);
        expense(db, m, 1, 211, 1, 0, QVariant(), 1000);
    }
}

// Turns a refusal into text that can be compared: the message of the KovError thrown, or an empty
// string when the action ran to its end. Tests that only need to know that something was refused
// check that the result is not empty. An exception of another type is not caught here.
QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const KovError& e) {
        return e.text();
    }
    return QString();
}

// The log as "kind|what|before|after", oldest first.
QStringList logLines(const QSqlDatabase& admin, const QString& kind = {}) {
    ChangeLog::Filter filter;
    filter.kind = kind;
    QStringList lines;
    for (const ChangeLog::Entry& e : ChangeLog::read(admin, filter))
        lines << QStringList{e.kind, e.what, e.before, e.after}.join(QLatin1Char('|'));
    return lines;
}

// Reads the table in a fixed order, so that two readings can be compared as plain lists. A row
// looks like "10|2026-02-01|1|90". Only hoursd is read, so a change to another column of mtusl
// does not show here.
QStringList hoursRows(const QSqlDatabase& db) {
    QSqlQuery q = runQuery(db, QStringLiteral("select kp,fd,usl,hoursd from mtusl order by kp,fd,usl"));
    QStringList rows;
    while (nextRow(q))
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString()}
                    .join(QLatin1Char('|'));
    return rows;
}

// The ending shared by the engine's refusal and the database's own error. Checks that look for it
// hold for a direct SQL statement as well as for a call through the engine.
const QString ApprovedRefusal = QStringLiteral("снимите утверждение, чтобы изменить его");

// The fingerprint read from every input row of the period (what runs stored before the figures were kept).
QString fullFingerprint(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2) {
    // This is the reference for InputFingerprint::compute: both must give the same text for the
    // same months. A write that the kept figures missed or counted twice shows up as a difference
    // between the two.
    return scalar(db, QStringLiteral("select fp from kov_inputs(:fd1, :fd2)"), {{"fd1", fd1}, {"fd2", fd2}})
        .toString();
}

// The calculations the journal marks as run on inputs changed since.
int markedCalculations(const QSqlDatabase& db) {
    // The engine's own condition is put after "where", so the test asks the program's question
    // instead of restating it. The tests that use this have one calculation in the journal, so the
    // answer is 0 or 1.
    return scalar(db, QStringLiteral("select count(*) from rsjrn rs where ") + InputFingerprint::ChangedSql)
        .toInt();
}

// Source-months whose figures are spread over more than one row.
int spreadFigures(const QSqlDatabase& admin) {
    // One source and month may have several rows in inpdig that add up to its figure. After
    // compaction there must be one row for each pair, which makes this count 0.
    return scalar(admin, QStringLiteral("select count(*) from (select src, fd from inpdig group by src, fd "
                                        "having count(*) > 1)"))
        .toInt();
}

// The fields stand in the same order as the columns declared in writeHoursRows, which passes them
// on by position.
struct HoursRow {
    int kp;
    QDate fd;
    int usl;
    double hours;
};

// Writes hours rows in batches, as the imports do, and checks how many the database refused.
void writeHoursRows(const QSqlDatabase& db, const std::vector<HoursRow>& rows, int refused) {
    CollectingSink sink;
    // No transaction is opened or committed here. The callers do both, so a batch can share a
    // transaction with single edits or with a delete.
    BulkInsert out(db, QStringLiteral("mtusl"),
                   {{"kp", BulkInsert::Type::Integer},
                    {"fd", BulkInsert::Type::Date},
                    {"usl", BulkInsert::Type::Integer},
                    {"hoursd", BulkInsert::Type::Double}},
                   sink);
    for (const HoursRow& r : rows)
        out.add({r.kp, r.fd, r.usl, r.hours});
    // Rows may still be waiting in the batch until finish(), so the refusals can be counted only
    // after it.
    out.finish();
    // A failing QCOMPARE normally returns from this helper alone, so the caller still goes on to
    // its commit. The test is recorded as failed all the same.
    QCOMPARE(sink.failures.size(), refused);
}

// February's hours deleted and written again in bulk, as the payroll import writes a month, the unassigned
// hours of employee 11 given as `unassigned` (50 before).
void rewriteFebruary(const QSqlDatabase& db, double unassigned) {
    TransactionScope tx(db);
    // The mark is set inside the transaction and before the delete, so that the delete and the
    // inserts both belong to the bulk write whose months are read again at commit.
    ChangeLog::markBulk(db);
    runQuery(db, QStringLiteral("delete from mtusl where fd=:fd"), {{"fd", Feb}});
    writeHoursRows(db, {{10, Feb, 1, 100.0}, {11, Feb, 100, unassigned}}, 0);
    tx.commit();
}

using Write = std::function<void(const QSqlDatabase&)>;
} // namespace

// The test data has a column of this type, and addColumn and QFETCH need it known to Qt's
// meta-type system. The macro has to stand at file scope, so it comes after the unnamed namespace
// is closed.
Q_DECLARE_METATYPE(Write)

class TestAudit : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data first and then runs the test of the same name once for
    // each row it added. Every test builds its own TestDatabase, so none depends on what an
    // earlier one left behind.
    void approvedCalculationRefusesRunAndDeletion();
    void onlyTheAdministratorAccountApproves();
    void withdrawalNeedsReasonAndIsLogged();
    void kovctlApprovesAndRefuses();
    void closedMonthRefusesEveryWrite_data();
    void closedMonthRefusesEveryWrite();
    void closedMonthOnlyByAdministrator();
    void openingNeedsReasonAndIsLogged();
    void kovctlClosesAndOpensMonths();
    void eachChangeLeavesOneEntry_data();
    void eachChangeLeavesOneEntry();
    void rolledBackChangeLeavesNoEntry();
    void workAccountCannotReadOrChangeTheLog();
    void kovctlPrintsTheLog();
    void namesStandBesideTheCodes_data();
    void namesStandBesideTheCodes();
    void fingerprintNoticesOneHour();
    void fingerprintFollowsEveryWrite_data();
    void fingerprintFollowsEveryWrite();
    void twoWorkstationsWriteOneMonth();
};

void TestAudit::approvedCalculationRefusesRunAndDeletion() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    fillInputs(db);
    CollectingSink sink;
    // In these tests the last value is true when a calculation number is run for the first time
    // and false when an existing one is run again.
    runCalculation(db, {1, Jan, Feb, true}, sink);
    // Taken before the approval and compared after the refused runs. A run that was refused only
    // after it had begun to replace its results would show as a difference.
    const QStringList results = CalcTables::rows(db, QStringLiteral("rszatrr"), 1);
    QVERIFY(CalcApproval::approve(tdb.admin(), 1, QStringLiteral("ГЛАВБУХ")));

    // The state is read through the work account, which may see an approval although it may not
    // give one.
    const CalcApproval::State state = CalcApproval::of(db, 1);
    QVERIFY(state.approved);
    QCOMPARE(state.approvedBy, QStringLiteral("ГЛАВБУХ"));
    // The date is taken from the stored approval and not from the clock, so a test that runs
    // across midnight still expects the right text.
    const QString refusal =
        QStringLiteral(
            "Расчет № 1 утвержден %1 пользователем ГЛАВБУХ: снимите утверждение, чтобы изменить его")
            .arg(state.approvedAt.toString(QStringLiteral("dd.MM.yyyy")));

    // A run with another period and a run with the same one are both refused, and nothing changes.
    CalcTables::hours(db, 10, Mar, 1, 7);
    // March has just been given hours, so the refusal of the longer period cannot be put down to
    // an empty month.
    QCOMPARE(errorOf([&] { runCalculation(db, {1, Jan, Mar, false}, sink); }), refusal);
    QCOMPARE(errorOf([&] { runCalculation(db, {1, Jan, Feb, false}, sink); }), refusal);
    QCOMPARE(errorOf([&] { CalcJournal::remove(db, 1); }), refusal);
    QVERIFY(CalcJournal::contains(db, 1));
    QCOMPARE(CalcTables::rows(db, QStringLiteral("rszatrr"), 1), results);
    // The database itself refuses a deletion or another period, whoever sends it.
    QSqlQuery direct(db);
    QVERIFY(!direct.exec(QStringLiteral("delete from rsjrn where npp=1")));
    // Only the ending is compared for direct statements. The engine's refusals above are compared
    // whole, but the beginning of a database error is left open.
    QVERIFY(dbErrorText(direct.lastError()).endsWith(ApprovedRefusal));
    QVERIFY(!direct.exec(QStringLiteral("update rsjrn set fd2='2026-03-01' where npp=1")));
    QVERIFY(dbErrorText(direct.lastError()).endsWith(ApprovedRefusal));
    // Its volumes stay as approved too, in the engine and in the database.
    ServiceVolume volume;
    volume.usl = 1;
    volume.actual = 10.0;
    QCOMPARE(errorOf([&] { NormativeVolumes::write(db, 1, {volume}); }), refusal);
    QVERIFY(!direct.exec(QStringLiteral("insert into nrmvol (npp, usl, volf) values (1, 1, 10)")));
    QVERIFY(dbErrorText(direct.lastError()).endsWith(ApprovedRefusal));
    // Two writes were tried, one through the engine and one by direct SQL. A row left by either of
    // them would make this reading non-empty.
    QVERIFY(NormativeVolumes::read(db, 1).empty());
    // Another calculation is still a draft and runs.
    QCOMPARE(runCalculation(db, {2, Jan, Jan, true}, sink).npp, 2);
}

// Tries approval and withdrawal through the work connection and checks after each that the state
// did not move. What the refusal says is left open there; just its presence counts. For a number
// missing from the journal the exact words are fixed, and there even the administrator's account
// is refused.
void TestAudit::onlyTheAdministratorAccountApproves() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    fillInputs(db);
    CollectingSink sink;
    runCalculation(db, {1, Jan, Jan, true}, sink);
    QVERIFY(!errorOf([&] { CalcApproval::approve(db, 1, QStringLiteral("КТО-ТО")); }).isEmpty());
    QVERIFY(!CalcApproval::of(db, 1).approved);
    // The result tells whether anything changed: true for the first approval, false for a repeated
    // one. Asking twice is therefore no error, while an unknown number such as 9 throws.
    QVERIFY(CalcApproval::approve(tdb.admin(), 1, QStringLiteral("ГЛАВБУХ")));
    QVERIFY(!CalcApproval::approve(tdb.admin(), 1, QStringLiteral("ГЛАВБУХ"))); // approved already
    QVERIFY(!errorOf([&] { CalcApproval::withdraw(db, 1, QStringLiteral("ошибка")); }).isEmpty());
    QVERIFY(CalcApproval::of(db, 1).approved);
    QCOMPARE(errorOf([&] { CalcApproval::approve(tdb.admin(), 9, QStringLiteral("ГЛАВБУХ")); }),
             QStringLiteral("Расчета № 9 нет в журнале"));
}

void TestAudit::withdrawalNeedsReasonAndIsLogged() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QSqlDatabase adm = tdb.admin();
    // The person and workstation belong to the connection, so they are set before the approval and
    // the withdrawal that have to be logged under them.
    ChangeLog::identify(adm, QStringLiteral("ГЛАВБУХ"), QStringLiteral("WS1"));
    fillInputs(db);
    CollectingSink sink;
    runCalculation(db, {1, Jan, Jan, true}, sink);
    CalcApproval::approve(adm, 1, QStringLiteral("ГЛАВБУХ"));
    // Two spaces count as no reason at all. The check that follows makes sure the refused call
    // left the approval in place.
    QCOMPARE(errorOf([&] { CalcApproval::withdraw(adm, 1, QStringLiteral("  ")); }),
             QStringLiteral("Укажите причину снятия утверждения"));
    QVERIFY(CalcApproval::of(db, 1).approved);
    QVERIFY(CalcApproval::withdraw(adm, 1, QStringLiteral("исправлены часы января")));
    QVERIFY(!CalcApproval::of(db, 1).approved);
    QCOMPARE(logLines(adm, ChangeLog::Kind::Approval),
             (QStringList{"утверждение|расчет № 1|черновик|утвержден",
                          "утверждение|расчет № 1|утвержден|черновик, причина: исправлены часы января"}));
    // The log comes oldest first, and the withdrawal was the last change made, so its entry stands
    // at the end.
    const ChangeLog::Entry last = ChangeLog::read(adm, {}).constLast();
    QCOMPARE(last.user, QStringLiteral("ГЛАВБУХ"));
    QCOMPARE(last.workstation, QStringLiteral("WS1"));
    // A draft again: it runs and can be deleted.
    runCalculation(db, {1, Jan, Feb, false}, sink);
    // The run just before also widened the period from January to January and February, a change
    // that an approved calculation refuses.
    CalcJournal::remove(db, 1);
    QVERIFY(!CalcJournal::contains(db, 1));
}

// Takes one calculation through approval, refused changes and withdrawal with the command-line
// program, checking the exit code each time and then the database itself. The inputs and the first
// run are made in this process, so kovctl finds a calculation ready to approve.
void TestAudit::kovctlApprovesAndRefuses() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl opens the embedded file itself");
    {
        // Leaving the block drops just this handle. The connection itself stays registered until
        // the TestDatabase destructor closes it.
        QSqlDatabase db = tdb.user();
        fillInputs(db);
        CollectingSink sink;
        runCalculation(db, {1, Jan, Feb, true}, sink);
    }
    const QString path = tdb.config().database;
    // With --close-months the approval also closes the months of the calculation's period.
    // Calculation 1 covers January and February, so two more lines follow the one about the
    // approval.
    KovctlResult r =
        runKovctl(path, {QStringLiteral("approve"), QStringLiteral("1"), QStringLiteral("--close-months")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, (QStringList{"Расчет № 1 утвержден", "Месяц 01.2026 закрыт", "Месяц 02.2026 закрыт"}));
    r = runKovctl(path, {QStringLiteral("calc"), QStringLiteral("--npp"), QStringLiteral("1"),
                         QStringLiteral("--from"), QStringLiteral("2026-01-01"), QStringLiteral("--to"),
                         QStringLiteral("2026-01-01")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(ApprovedRefusal), qPrintable(r.err));
    // A volume of the approved calculation: refused with the engine's words (status 1: failed, nothing
    // changed), and nothing is written.
    const QString refusal = CalcApproval::refusal(1, CalcApproval::of(tdb.user(QStringLiteral("state")), 1));
    // The expected text is built from the stored state, so its beginning is checked first: the
    // program's output should be compared with the refusal of a calculation that really is
    // approved.
    QVERIFY(refusal.startsWith(QStringLiteral("Расчет № 1 утвержден ")));
    r = runKovctl(path, {QStringLiteral("volume"), QStringLiteral("set"), QStringLiteral("--npp"),
                         QStringLiteral("1"), QStringLiteral("--service"), QStringLiteral("1"),
                         QStringLiteral("--actual"), QStringLiteral("120")});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.trimmed(), refusal);
    QCOMPARE(r.out, QStringList{});
    // This connection has a name of its own and is opened after kovctl has ended, so it reads what
    // the other process committed.
    QVERIFY(NormativeVolumes::read(tdb.user(QStringLiteral("volumes")), 1).empty());
    r = runKovctl(path, {QStringLiteral("unapprove"), QStringLiteral("1")});
    // Status 2 marks a call that lacks something required, here --reason. Status 1 in the checks
    // above marks a complete call that was refused.
    QCOMPARE(r.exitCode, 2);
    r = runKovctl(path, {QStringLiteral("unapprove"), QStringLiteral("1"), QStringLiteral("--reason"),
                         QStringLiteral("пересчет")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringList{"Утверждение расчета № 1 снято"});
    QVERIFY(!CalcApproval::of(tdb.user(QStringLiteral("after")), 1).approved);
}

void TestAudit::closedMonthRefusesEveryWrite_data() {
    // The number is an index into the array of writes in the test, so both lists must keep the
    // same order. Rows 0 to 4 go through the entry classes, rows 5 and 6 send SQL directly.
    QTest::addColumn<int>("path");
    QTest::newRow("hours entered") << 0;
    QTest::newRow("hours changed") << 1;
    QTest::newRow("composition added") << 2;
    QTest::newRow("composition removed") << 3;
    QTest::newRow("all services added") << 4;
    QTest::newRow("accrual written directly") << 5;
    QTest::newRow("expense deleted directly") << 6;
}

void TestAudit::closedMonthRefusesEveryWrite() {
    QFETCH(int, path);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    fillInputs(db);
    // The month is closed after the inputs are in, because fillInputs itself writes February and
    // would be refused.
    QVERIFY(ClosedMonths::close(tdb.admin(), Feb, QStringLiteral("ГЛАВБУХ")));
    const QStringList hoursBefore = hoursRows(db);
    // One text is expected for all the paths. The direct statements must fail with the same words
    // as the entry classes, so the message cannot depend on who sends the write.
    const QString refusal = QStringLiteral("Месяц 02.2026 закрыт: изменения невозможны");
    WorkedHours hours(db);
    ServiceComposition composition(db);
    // The targets matter: in February employee 10 has 100 hours on service 1, employee 11 has one
    // composition row, and there is one expense. A changed hour, an added or removed row or a
    // deleted expense would therefore show in the checks below. One entry runs per data row, each
    // on a fresh database.
    const std::function<void()> writes[] = {
        [&] { hours.post(10, Feb, 2, 5); },
        [&] { hours.post(10, Feb, 1, 99); },
        [&] { composition.addOne(11, Feb, 2); },
        [&] { composition.remove(11, Feb, 1); },
        [&] { composition.addAll(11, Feb); },
        [&] {
            runQuery(db,
                     QStringLiteral("insert into zpusl (kp,fd,usl,summa) values (10,'2026-02-01',100,1)"));
        },
        [&] { runQuery(db, QStringLiteral("delete from zatr1c where fd='2026-02-01'")); },
    };
    QCOMPARE(errorOf(writes[path]), refusal);
    QCOMPARE(hoursRows(db), hoursBefore);
    // The expected counts come from fillInputs: one composition row and one expense in February,
    // and no accruals in any month.
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from lsusl where fd='2026-02-01'")).toInt(), 1);
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from zatr1c where fd='2026-02-01'")).toInt(), 1);
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from zpusl")).toInt(), 0);
    // The open month next to it takes the same writes.
    hours.post(10, Jan, 2, 5);
    QVERIFY(composition.addOne(11, Jan, 2));
}

void TestAudit::closedMonthOnlyByAdministrator() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QVERIFY(!errorOf([&] { ClosedMonths::close(db, Feb, QStringLiteral("КТО-ТО")); }).isEmpty());
    QVERIFY(ClosedMonths::close(tdb.admin(), Feb, QStringLiteral("ГЛАВБУХ")));
    // Closing a closed month is not an error. The call returns false because nothing changed, just
    // as a repeated approval does.
    QVERIFY(!ClosedMonths::close(tdb.admin(), Feb, QStringLiteral("ГЛАВБУХ")));
    QVERIFY(!errorOf([&] { ClosedMonths::open(db, Feb, QStringLiteral("надо")); }).isEmpty());
    // Any day stands for its month: the 17th is asked about, although the month was closed by its
    // first day.
    QVERIFY(ClosedMonths::isClosed(db, QDate(2026, 2, 17)));
    // Both ends of this range are open and the closed month lies between them. The refusal has to
    // name February, so checking the first and last month would not be enough.
    QCOMPARE(errorOf([&] { ClosedMonths::ensureOpen(db, Jan, Mar); }),
             QStringLiteral("Месяц 02.2026 закрыт: изменения невозможны"));
    // There is nothing to compare here. An open month means that the call returns, and a KovError
    // would escape and fail the test.
    ClosedMonths::ensureOpen(db, Mar, Mar);
}

void TestAudit::openingNeedsReasonAndIsLogged() {
    TestDatabase tdb;
    QSqlDatabase adm = tdb.admin();
    ClosedMonths::close(adm, Feb, QStringLiteral("ГЛАВБУХ"));
    // A missing reason stops the call before anything changes, so February is still closed in the
    // next check.
    QCOMPARE(errorOf([&] { ClosedMonths::open(adm, Feb, QString()); }),
             QStringLiteral("Укажите причину открытия месяца"));
    QVERIFY(ClosedMonths::isClosed(adm, Feb));
    QVERIFY(ClosedMonths::open(adm, Feb, QStringLiteral("доначисление")));
    // The second opening finds the month open and returns false. It must not be logged either: the
    // comparison below allows one entry for the closing and one for the opening.
    QVERIFY(!ClosedMonths::open(adm, Feb, QStringLiteral("доначисление")));
    QCOMPARE(logLines(adm, ChangeLog::Kind::ClosedMonth),
             (QStringList{"закрытие месяца|месяц 02.2026|открыт|закрыт",
                          "закрытие месяца|месяц 02.2026|закрыт|открыт, причина: доначисление"}));
}

void TestAudit::kovctlClosesAndOpensMonths() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl opens the embedded file itself");
    const QString path = tdb.config().database;
    KovctlResult r = runKovctl(path, {QStringLiteral("close-month"), QStringLiteral("2026-02")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringList{"Месяц 02.2026 закрыт"});
    // A month without its leading zero and an opening without a reason are both wrong calls, so
    // the status is 2. Neither may touch the month, which the next block finds still closed.
    QCOMPARE(runKovctl(path, {QStringLiteral("close-month"), QStringLiteral("2026-2")}).exitCode, 2);
    QCOMPARE(runKovctl(path, {QStringLiteral("open-month"), QStringLiteral("2026-02")}).exitCode, 2);
    {
        QSqlDatabase db = tdb.user();
        QVERIFY(ClosedMonths::isClosed(db, Feb));
    }
    r = runKovctl(path, {QStringLiteral("open-month"), QStringLiteral("2026-02"), QStringLiteral("--reason"),
                         QStringLiteral("ошибка")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringList{"Месяц 02.2026 открыт"});
    QVERIFY(!ClosedMonths::isClosed(tdb.user(QStringLiteral("after")), Feb));
}

void TestAudit::eachChangeLeavesOneEntry_data() {
    QTest::addColumn<int>("change");
    // The text is kind|what|before|after. An empty field means that there was no value on that
    // side: new hours end in "||7.5", and a cleared mapping ends in "|100|".
    QTest::addColumn<QString>("expected");
    QTest::newRow("hours entered") << 0 << "часы|сотрудник 10, месяц 03.2026, услуга 1||7.5";
    QTest::newRow("hours changed") << 1 << "часы|сотрудник 10, месяц 01.2026, услуга 1|100|120";
    // The composition's value is a word followed by the position's code. Without a code the space
    // after the word remains, so the blank before the closing quote is part of the expected text.
    QTest::newRow("composition added")
        << 2 << "состав услуг|сотрудник 11, месяц 01.2026, услуга 2||должность ";
    QTest::newRow("composition removed")
        << 3 << "состав услуг|сотрудник 11, месяц 01.2026, услуга 1|должность |";
    QTest::newRow("payroll mapping") << 4 << "сопоставление|услуга зарплаты 100||1";
    QTest::newRow("cost mapping") << 5 << "сопоставление|услуга затрат 1|100|";
    // The account is added as "экономист" but logged in capitals, and the later cases address it
    // in capitals too.
    QTest::newRow("user added") << 6 << "пользователь|пользователь ЭКОНОМИСТ||статус 1";
    QTest::newRow("user status") << 7 << "пользователь|пользователь ЭКОНОМИСТ|статус 1|статус 2";
    // A new password leaves the status as it was, so the entry can tell just that the password
    // changed and not what it was or became.
    QTest::newRow("user password") << 8
                                   << "пользователь|пользователь ЭКОНОМИСТ|статус 1|статус 1, пароль изменен";
    // A value before is expected here because the database already has a rule for 221. Article 5
    // of 226 has no rule of its own yet, so the next row starts from nothing.
    QTest::newRow("cost group") << 9 << "сопоставление|группа затрат КОСГУ 221|УС / УС|ИНЗ / ПНЗ";
    QTest::newRow("cost group of an article")
        << 10 << "сопоставление|группа затрат КОСГУ 226, статья 5||МЗ / ПНЗ";
}

void TestAudit::eachChangeLeavesOneEntry() {
    QFETCH(int, change);
    QFETCH(QString, expected);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QSqlDatabase adm = tdb.admin();
    fillInputs(db);
    // Cases 7 and 8 change an existing account, so it has to be there before the entries are
    // counted. Cases 9 and 10 do not need it, but its entry falls before the count and makes no
    // difference.
    if (change >= 7)
        UserAccounts::add(adm, QStringLiteral("экономист"), 1, QStringLiteral("пароль-1"));
    // The inputs are logged as well, so the test compares with this count instead of expecting an
    // empty log.
    const int before = ChangeLog::read(adm, {}).size();
    ChangeLog::identify(db, QStringLiteral("ИВАНОВА"), QStringLiteral("БУХ-2"));
    switch (change) {
    case 0:
        WorkedHours(db).post(10, Mar, 1, 7.5);
        break;
    case 1:
        WorkedHours(db).post(10, Jan, 1, 120);
        break;
    case 2:
        ServiceComposition(db).addOne(11, Jan, 2);
        break;
    case 3:
        ServiceComposition(db).remove(11, Jan, 1);
        break;
    case 4:
        ServiceMappings::save(db, {{ServiceMappings::Kind::Payroll, 100, 1}});
        break;
    case 5:
        // An empty optional clears the mapping, which the log shows as 100 before and nothing
        // after.
        ServiceMappings::save(db, {{ServiceMappings::Kind::Cost, 1, std::nullopt}});
        break;
    case 6:
        UserAccounts::add(adm, QStringLiteral("экономист"), 1, QStringLiteral("пароль-1"));
        break;
    case 7:
        UserAccounts::setStatus(adm, QStringLiteral("ЭКОНОМИСТ"), 2);
        break;
    case 8:
        UserAccounts::setPassword(adm, QStringLiteral("ЭКОНОМИСТ"), QStringLiteral("пароль-2"));
        break;
    case 9:
        // Article 0 stands for the whole of 221: the entry names no article, while case 10 with
        // article 5 names it.
        CostGroups::set(db, {221, 0, CostGroups::Group::INZ, CostGroups::Group::PNZ});
        break;
    case 10: {
        // The administrator's window saves the whole mapping: only the new rule is logged.
        std::vector<CostGroups::Rule> rules = CostGroups::load(db).rules();
        rules.push_back({226, 5, CostGroups::Group::MZ, CostGroups::Group::PNZ});
        CostGroups::replaceAll(db, rules);
        break;
    }
    }
    const QVector<ChangeLog::Entry> entries = ChangeLog::read(adm, {});
    // No entry and two entries fail alike, so a change must not be logged by two layers at once.
    QCOMPARE(entries.size(), before + 1);
    const ChangeLog::Entry& e = entries.constLast();
    QCOMPARE(QStringList({e.kind, e.what, e.before, e.after}).join(QLatin1Char('|')), expected);
    // Cases 6 to 8 write through the administrator's connection, on which nobody was identified
    // here. Just the changes made through the work connection have to carry this name and
    // workstation.
    if (change < 6 || change >= 9) {
        QCOMPARE(e.user, QStringLiteral("ИВАНОВА"));
        QCOMPARE(e.workstation, QStringLiteral("БУХ-2"));
    }
    QVERIFY(e.time.isValid());
    // No password or hash ever reaches the log.
    for (const ChangeLog::Entry& any : entries)
        QVERIFY(!any.after.contains(QStringLiteral("пароль-")) &&
                !any.after.contains(QStringLiteral("$argon")));
}

void TestAudit::rolledBackChangeLeavesNoEntry() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QSqlDatabase adm = tdb.admin();
    fillInputs(db);
    const int before = ChangeLog::read(adm, {}).size();
    {
        TransactionScope tx(db);
        // Both calls must join the transaction already open. If either committed on its own, its
        // entry would outlive the rollback and the count below would be too high.
        WorkedHours(db).post(10, Jan, 1, 120);
        ServiceComposition(db).addOne(11, Jan, 2);
        tx.rollback();
    }
    // addAll writes in one transaction: a refused row takes the whole of it, and its entries, back.
    ClosedMonths::close(adm, Mar, QStringLiteral("ГЛАВБУХ"));
    // Closing March is itself logged, so the log has to grow by exactly one although the refused
    // addAll adds nothing.
    const int closedEntry = 1;
    QVERIFY(!errorOf([&] { ServiceComposition(db).addAll(11, Mar); }).isEmpty());
    QCOMPARE(ChangeLog::read(adm, {}).size(), before + closedEntry);
    // The edit set 100 hours to 120. No row with 120 may be left, so the data went back together
    // with its log entry.
    QCOMPARE(hoursRows(db).filter(QStringLiteral("|120")), QStringList());
}

void TestAudit::workAccountCannotReadOrChangeTheLog() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    fillInputs(db);
    const int entries = ChangeLog::read(tdb.admin(), {}).size();
    // This ordinary write shows that the log is filled through an account that can neither read
    // nor change it. It accounts for the one extra entry at the end; the refused statements must
    // add none.
    WorkedHours(db).post(10, Jan, 1, 120);
    QSqlQuery q(db);
    QVERIFY(!q.exec(QStringLiteral("select * from chglog")));
    QVERIFY(!q.exec(QStringLiteral("delete from chglog")));
    QVERIFY(!q.exec(QStringLiteral("update chglog set aft='0'")));
    // The table of closed months is out of reach too. Otherwise the work account could close
    // January with a plain insert, past the check in ClosedMonths::close.
    QVERIFY(!q.exec(QStringLiteral("insert into clsmon (fd) values ('2026-01-01')")));
    QCOMPARE(ChangeLog::read(tdb.admin(), {}).size(), entries + 1);
}

void TestAudit::kovctlPrintsTheLog() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl opens the embedded file itself");
    {
        QSqlDatabase db = tdb.user();
        fillInputs(db);
        ChangeLog::identify(db, QStringLiteral("ИВАНОВА"), QStringLiteral("БУХ-2"));
        WorkedHours(db).post(10, Jan, 1, 120);
    }
    const QString path = tdb.config().database;
    QCOMPARE(runKovctl(path, {QStringLiteral("close-month"), QStringLiteral("2026-02")}).exitCode, 0);
    // The first day of the range is included: entries made moments ago must appear when the log is
    // asked for from today.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    KovctlResult r = runKovctl(path, {QStringLiteral("log"), QStringLiteral("--from"), today});
    QCOMPARE(r.exitCode, 0);
    // The database was made and filled during this run, so the date filter should drop nothing,
    // and each entry gives one line of output.
    QCOMPARE(r.out.size(), ChangeLog::read(tdb.admin(), {}).size());
    r.out = r.out.mid(r.out.size() - 2); // the setting up of the case came first
    // The line begins with a time that the test cannot know in advance, so only its tab-separated
    // remainder is compared.
    QVERIFY(r.out[0].endsWith(
        QStringLiteral("\tИВАНОВА\tБУХ-2\tчасы\tсотрудник 10, месяц 01.2026, услуга 1\t100\t120")));
    QVERIFY(r.out[1].contains(QStringLiteral("\tзакрытие месяца\tмесяц 02.2026\tоткрыт\tзакрыт")));
    // The name is found whatever its case. One line is expected: the inputs were written before
    // ИВАНОВА was identified, and the month was closed by another process.
    r = runKovctl(path, {QStringLiteral("log"), QStringLiteral("--user"), QStringLiteral("иванова")});
    QCOMPARE(r.out.size(), 1);
    // A range that ended yesterday holds no entries. That is a normal answer with status 0 and no
    // output, while the unknown kind asked for next is a wrong call with status 2.
    r = runKovctl(path, {QStringLiteral("log"), QStringLiteral("--to"),
                         QDate::currentDate().addDays(-1).toString(Qt::ISODate)});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringList());
    QCOMPARE(
        runKovctl(path, {QStringLiteral("log"), QStringLiteral("--kind"), QStringLiteral("что-то")}).exitCode,
        2);
}

void TestAudit::namesStandBesideTheCodes_data() {
    QTest::addColumn<QString>("stored"); // kind|what|before|after, as the log holds it
    QTest::addColumn<QString>("shown");  // as the log window reads it
    QTest::newRow("hours") << "часы|сотрудник 10, месяц 01.2026, услуга 1|100|120"
                           << "часы|сотрудник 10 (Иванов И.И.), месяц 01.2026, услуга 1 (Кружки)|100|120";
    // The name of service 2 is stored with blanks around it and has to be shown without them. The
    // position in the value after the change gets its name as well, not just the codes in the
    // description.
    QTest::newRow("composition and its position")
        << "состав услуг|сотрудник 11, месяц 01.2026, услуга 2||должность 3"
        << "состав услуг|сотрудник 11 (Петров П.П.), месяц 01.2026, услуга 2 (Концерты)||должность 3 "
           "(Методист)";
    // Employee 99 and position 8 are in no list the test fills, and service 7 is listed with an
    // empty name. In each case the code stays alone, without empty brackets. A position without a
    // code is left as it is too.
    QTest::newRow("codes nobody names stay")
        << "состав услуг|сотрудник 99, месяц 01.2026, услуга 7|должность 8|должность "
        << "состав услуг|сотрудник 99, месяц 01.2026, услуга 7|должность 8|должность ";
    QTest::newRow("payroll mapping") << "сопоставление|услуга зарплаты 2||1"
                                     << "сопоставление|услуга зарплаты 2 (Концерты)||1";
    // The name goes beside the service being mapped. The codes it is mapped from and to, here 100
    // and 1, stay bare.
    QTest::newRow("cost mapping") << "сопоставление|услуга затрат 5|100|1"
                                  << "сопоставление|услуга затрат 5 (Содержание здания)|100|1";
    QTest::newRow("cost group of an article")
        << "сопоставление|группа затрат КОСГУ 226, статья 5||МЗ / ПНЗ"
        << "сопоставление|группа затрат КОСГУ 226, статья 5 (Прочие работы)||МЗ / ПНЗ";
    QTest::newRow("cost import's source kind")
        << "импорт|затраты ОБ_12_2026.xlsx, месяц 12.2026, вид 2||строк книги 3, строк затрат 3"
        << "импорт|затраты ОБ_12_2026.xlsx, месяц 12.2026, вид 2 (ОБ)||строк книги 3, строк затрат 3";
    QTest::newRow("a source kind there is not") << "импорт|затраты, вид 7||"
                                                << "импорт|затраты, вид 7||";
    // The brackets go directly after the status code, so any text that follows, such as the note
    // about the password, keeps its place behind them.
    QTest::newRow("user's statuses")
        << "пользователь|пользователь ЭКОНОМИСТ|статус 0|статус 1, пароль изменен"
        << "пользователь|пользователь ЭКОНОМИСТ|статус 0 (администратор)|статус 1 "
           "(пользователь), пароль изменен";
    // The numbers here are a migration and schema versions, not codes from a list, so the entry
    // must come through unchanged.
    QTest::newRow("upgrade") << "обновление базы|миграция 005_sources.sql|версия 4|версия 5"
                             << "обновление базы|миграция 005_sources.sql|версия 4|версия 5";
}

// The window reads the log with today's names beside the codes; the log itself keeps what was written.
void TestAudit::namesStandBesideTheCodes() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QSqlDatabase adm = tdb.admin();
    CalcTables::employee(db, 10, QStringLiteral("Иванов И.И."));
    CalcTables::employee(db, 11, QStringLiteral("Петров П.П."));
    runQuery(db, QStringLiteral("insert into sprusl (usl,nm) values (1,'Кружки')"));
    runQuery(db, QStringLiteral("insert into sprusl (usl,nm) values (2,' Концерты ')"));
    runQuery(db, QStringLiteral("insert into sprusl (usl,nm) values (7,'')")); // no name is no name
    runQuery(db, QStringLiteral("insert into spruslc (kodusl,nm1,kodzp) values (5,'Содержание здания',100)"));
    runQuery(db, QStringLiteral("insert into sprkd (kd,nm) values (3,'Методист')"));
    runQuery(db, QStringLiteral("insert into sprst (kodst,kosg,nm1) values (5,226,'Прочие работы')"));
    // Empty parts are kept by split, so "импорт|затраты, вид 7||" still gives four parts and the
    // indexes 0 to 3 are valid for each row.
    const QStringList parts = stored.split(QLatin1Char('|'));
    {
        TransactionScope tx(adm);
        // An empty part is passed as a null string, meaning that there was no value on that side
        // of the change.
        ChangeLog::write(adm, parts[0], parts[1], parts[2].isEmpty() ? QString() : parts[2],
                         parts[3].isEmpty() ? QString() : parts[3]);
        tx.commit();
    }
    ChangeLog::Filter filter;
    filter.kind = parts[0];
    // The entry just written is the newest of its kind (creating the database may have left others).
    const QVector<ChangeLog::Entry> entries = ChangeLog::read(adm, filter);
    QVERIFY(!entries.isEmpty());
    const ChangeLog::Entry named = ChangeLogNames::read(adm).named(entries.last());
    QCOMPARE(QStringList({named.kind, named.what, named.before, named.after}).join(QLatin1Char('|')), shown);
    // Naming may change the texts alone; the time has to come through untouched.
    QCOMPARE(named.time, entries.last().time);
    // The entry is read from the database once more after the naming, to show that the names were
    // added to the copy and not to the log.
    QCOMPARE(logLines(adm, parts[0]).last(), stored);
}

void TestAudit::fingerprintNoticesOneHour() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    fillInputs(db);
    CollectingSink sink;
    runCalculation(db, {1, Jan, Feb, true}, sink);
    const QString stored = scalar(db, QStringLiteral("select inhash from rsjrn where npp=1")).toString();
    // The run stored the fingerprint of its inputs in the journal. Computed again with nothing
    // changed, it has to be the same text.
    QCOMPARE(InputFingerprint::compute(db, Jan, Feb), stored);
    // A month outside the period does not count; an hour inside it does.
    CalcTables::hours(db, 10, Mar, 1, 7);
    QCOMPARE(InputFingerprint::compute(db, Jan, Feb), stored);
    WorkedHours(db).post(10, Feb, 1, 101);
    QVERIFY(InputFingerprint::compute(db, Jan, Feb) != stored);
    // The fingerprint depends on the values and not on how often they were written: going from 100
    // to 101 and back to 100 gives the stored text again.
    WorkedHours(db).post(10, Feb, 1, 100);
    QCOMPARE(InputFingerprint::compute(db, Jan, Feb), stored);
    // A mapping belongs to no month, yet it counts as an input: moving cost service 1 from 100 to
    // 1 must change the fingerprint.
    ServiceMappings::save(db, {{ServiceMappings::Kind::Cost, 1, 1}});
    QVERIFY(InputFingerprint::compute(db, Jan, Feb) != stored);
}

// Each kind of write to what a calculation over January-February reads, and whether it changes the inputs.
void TestAudit::fingerprintFollowsEveryWrite_data() {
    // Each row carries a function that writes to the database filled by fillInputs, and the answer
    // to whether the January and February inputs differ afterwards.
    QTest::addColumn<Write>("write");
    QTest::addColumn<bool>("changes");
    QTest::newRow("one hour edited") << Write([](const QSqlDatabase& db) {
        WorkedHours(db).post(10, Feb, 1, 101);
    }) << true;
    // Counts and totals stay as they were: only a digest of each row tells.
    QTest::newRow("ten hours moved between two rows") << Write([](const QSqlDatabase& db) {
        TransactionScope tx(db);
        // Employee 10 goes from 100 to 90 and employee 11 from 50 to 60, so there are still two
        // rows with a total of 150.
        WorkedHours(db).post(10, Feb, 1, 90);
        WorkedHours(db).post(11, Feb, 100, 60);
        tx.commit();
    }) << true;
    QTest::newRow("an hours row deleted") << Write([](const QSqlDatabase& db) {
        runQuery(db, QStringLiteral("delete from mtusl where kp=11 and fd=:fd"), {{"fd", Jan}});
    }) << true;
    QTest::newRow("a composition row added")
        << Write([](const QSqlDatabase& db) { ServiceComposition(db).addOne(11, Feb, 2); }) << true;
    QTest::newRow("a cost line's amount") << Write([](const QSqlDatabase& db) {
        // The amount was 1000, so a difference of 0.01 has to be enough to change the fingerprint.
        runQuery(db, QStringLiteral("update zatr1c set summa=1000.01 where fd=:fd"), {{"fd", Jan}});
    }) << true;
    QTest::newRow("a payroll mapping") << Write([](const QSqlDatabase& db) {
        // Payroll service 2 starts unmapped, so this is a real change and not the same value saved
        // again.
        ServiceMappings::save(db, {{ServiceMappings::Kind::Payroll, 2, 1}});
    }) << true;
    QTest::newRow("a cost mapping") << Write([](const QSqlDatabase& db) {
        ServiceMappings::save(db, {{ServiceMappings::Kind::Cost, 1, std::nullopt}});
    }) << true;
    // One batch refused for one of its rows (the second is there already): the rows written before it in
    // the batch are undone with it, then written one by one.
    QTest::newRow("a batch with a refused row") << Write([](const QSqlDatabase& db) {
        TransactionScope tx(db);
        // Employee 10 already has hours on service 1 in February, so the row with 7.0 is refused
        // and the rows with 5.0 and 3.0 go in. Although the first of them is written twice, the
        // kept figures must count it once.
        writeHoursRows(db, {{10, Feb, 2, 5.0}, {10, Feb, 1, 7.0}, {11, Feb, 2, 3.0}}, 1);
        tx.commit();
    }) << true;
    // The imports write in bulk: the commit reads each month they wrote again.
    QTest::newRow("a month imported again with one hour more")
        << Write([](const QSqlDatabase& db) { rewriteFebruary(db, 51); }) << true;
    QTest::newRow("a month imported again as it was")
        << Write([](const QSqlDatabase& db) { rewriteFebruary(db, 50); }) << false;
    QTest::newRow("an import's batch with a refused row") << Write([](const QSqlDatabase& db) {
        TransactionScope tx(db);
        // The rows are those of the refused batch above, but now February's figures are read again
        // at commit instead of following each row.
        ChangeLog::markBulk(db);
        writeHoursRows(db, {{10, Feb, 2, 5.0}, {10, Feb, 1, 7.0}, {11, Feb, 2, 3.0}}, 1);
        tx.commit();
    }) << true;
    QTest::newRow("single edits, then an import, in one transaction") << Write([](const QSqlDatabase& db) {
        TransactionScope tx(db);
        WorkedHours(db).post(10, Jan, 1, 99);
        WorkedHours(db).post(10, Feb, 1, 99);
        // The mark comes in the middle of the transaction, after two single edits. What those
        // edits already added to the figures must not be counted a second time when the commit
        // reads the months again.
        ChangeLog::markBulk(db);
        writeHoursRows(db, {{11, Feb, 2, 3.0}}, 0);
        // This bulk change touches another table and another month than the rows just inserted, so
        // the commit has to read more than the hours of February.
        runQuery(db, QStringLiteral("update lsusl set kd=3 where fd=:fd"), {{"fd", Jan}});
        tx.commit();
    }) << true;
    QTest::newRow("the same hours written again")
        << Write([](const QSqlDatabase& db) { WorkedHours(db).post(10, Feb, 1, 100); }) << false;
    QTest::newRow("an hour edited and put back") << Write([](const QSqlDatabase& db) {
        // The two edits must cancel out exactly in the kept figures, although each of them was
        // recorded when it was made.
        WorkedHours(db).post(10, Feb, 1, 101);
        WorkedHours(db).post(10, Feb, 1, 100);
    }) << false;
    QTest::newRow("a month deleted and written again as it was") << Write([](const QSqlDatabase& db) {
        TransactionScope tx(db);
        // Unlike rewriteFebruary, this sets no bulk mark. What the delete takes off the figures
        // has to equal what the two inserts add back.
        runQuery(db, QStringLiteral("delete from mtusl where fd=:fd"), {{"fd", Feb}});
        CalcTables::hours(db, 10, Feb, 1, 100);
        CalcTables::hours(db, 11, Feb, 100, 50);
        tx.commit();
    }) << false;
    QTest::newRow("an edit rolled back") << Write([](const QSqlDatabase& db) {
        TransactionScope tx(db);
        WorkedHours(db).post(10, Feb, 1, 101);
        ServiceMappings::save(db, {{ServiceMappings::Kind::Payroll, 2, 1}});
        // The figures must go back together with the two writes; any part left behind would look
        // like a changed input.
        tx.rollback();
    }) << false;
    QTest::newRow("hours of a month outside the period")
        << Write([](const QSqlDatabase& db) { CalcTables::hours(db, 10, Mar, 1, 7); }) << false;
    QTest::newRow("a column the calculation does not read") << Write([](const QSqlDatabase& db) {
        // The hours used by the other cases stand in hoursd. This column and the service names are
        // not inputs, so changing them must not mark the calculation.
        runQuery(db, QStringLiteral("update mtusl set hours=5 where fd=:fd"), {{"fd", Feb}});
        runQuery(db, QStringLiteral("update sprusl set nm='Другое имя'"));
    }) << false;
}

// Compares three answers after each write: the fingerprint from the kept figures, the one read
// from all input rows, and the journal's mark. The first two must agree whatever was written. The
// flag of the data row decides whether they differ from the stored text and whether the mark is
// set.
void TestAudit::fingerprintFollowsEveryWrite() {
    QFETCH(Write, write);
    QFETCH(bool, changes);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    const QSqlDatabase adm = tdb.admin();
    fillInputs(db);
    CollectingSink sink;
    runCalculation(db, {1, Jan, Feb, true}, sink);
    const QString stored = scalar(db, QStringLiteral("select inhash from rsjrn where npp=1")).toString();
    // Checked before the write, so that a later difference can be put down to the write and not to
    // a wrong start.
    QCOMPARE(stored, fullFingerprint(db, Jan, Feb));
    QCOMPARE(markedCalculations(db), 0);

    // No transaction is open here, because several of the writes open and finish their own.
    write(db);
    QCOMPARE(InputFingerprint::compute(db, Jan, Feb), fullFingerprint(db, Jan, Feb));
    QCOMPARE(InputFingerprint::compute(db, Jan, Feb) != stored, changes);
    QCOMPARE(markedCalculations(db), changes ? 1 : 0);

    // Compacted, the figures read the same from fewer rows.
    const InputFingerprint::Reading spread = InputFingerprint::read(db, Jan, Feb);
    InputFingerprint::compact(db, Jan, Feb);
    QCOMPARE(spreadFigures(adm), 0);
    const InputFingerprint::Reading compacted = InputFingerprint::read(db, Jan, Feb);
    // Compaction may merge rows but not change a sum, so the fingerprint read before it must still
    // hold. A surplus of 0 says that no row is left over to merge.
    QCOMPARE(compacted.fingerprint, spread.fingerprint);
    QCOMPARE(compacted.surplus, 0);

    // Run again, the calculation is of its inputs as they are.
    runCalculation(db, {1, Jan, Feb, false}, sink);
    // A new run stores the current fingerprint, so the mark has to be gone whether or not the
    // write had changed the inputs.
    QCOMPARE(markedCalculations(db), 0);
    QCOMPARE(scalar(db, QStringLiteral("select inhash from rsjrn where npp=1")).toString(),
             fullFingerprint(db, Jan, Feb));
}

// Two workstations change hours of the same month at the same time: neither waits for the other nor is
// refused (each adds rows of its own), and both changes count.
void TestAudit::twoWorkstationsWriteOneMonth() {
    TestDatabase tdb;
    // Two names give two separate connections, which is what allows two transactions to be open at
    // the same time.
    QSqlDatabase first = tdb.user(QStringLiteral("first"));
    QSqlDatabase second = tdb.user(QStringLiteral("second"));
    fillInputs(first);
    CollectingSink sink;
    runCalculation(first, {1, Jan, Feb, true}, sink);
    {
        TransactionScope a(first);
        TransactionScope b(second);
        WorkedHours(first).post(10, Feb, 1, 90);
        WorkedHours(second).post(11, Feb, 100, 60);
        ServiceComposition(second).addOne(10, Feb, 2);
        // The second workstation commits while the first still has uncommitted changes to the same
        // month. If they shared a row of figures, one of them would have to wait or fail here.
        b.commit();
        a.commit();
    }
    // Employee 10 went from 100 to 90 and employee 11 from 50 to 60. The total is still 150, so
    // the comparison looks at each row, picking February by the date inside the text.
    QCOMPARE(hoursRows(first).filter(QStringLiteral("-02-01|")),
             (QStringList{"10|2026-02-01|1|90", "11|2026-02-01|100|60"}));
    QCOMPARE(InputFingerprint::compute(first, Jan, Feb), fullFingerprint(first, Jan, Feb));
    // The journal holds one calculation, and both workstations changed its inputs, so exactly one
    // is marked.
    QCOMPARE(markedCalculations(first), 1);
}

// The tests open no window, so an application object without a graphical interface is enough and
// no display is needed.
QTEST_GUILESS_MAIN(TestAudit)
#include "test_audit.moc"
