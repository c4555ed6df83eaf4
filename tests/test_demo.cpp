// The demo institution of "kovctl init-db --demo": a new user opens it, browses the subdivisions and runs a
// calculation over its three months, so every calculation service must get a percentage and every key the
// windows and reports join on must lead somewhere.
#include "support/TestDatabase.h"

#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"
#include "engine/core/LoginCheck.h"
#include "engine/core/PasswordHash.h"
#include "engine/payroll/DemoPayrollBases.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Loads the demo data once into a test database, then checks it with direct SQL rather than by
// running the calculation. The first slot fills the connection and the list of calculation service
// codes, and the checks up to the logins read that shared state, so none of them can run without
// it. Expected sets come from the service list and the month range, so a service or month with no
// rows at all fails instead of going unnoticed. The last check builds its own database and a
// temporary folder, because it needs to stage files and make placing them fail.
const QDate FirstMonth(2026, 9, 1);
// First day of the last month, not its last day: fd holds month starts, so loops with month <=
// LastMonth visit 1 September, 1 October and 1 November, and stop at 1 December.
const QDate LastMonth(2026, 11, 1);

// The first column of every row, as text, for failure messages.
QStringList firstColumn(QSqlQuery q) {
    QStringList values;
    // A fresh query stands before its first row, so next() comes before the first read, and an
    // empty result gives an empty list.
    while (q.next())
        values << q.value(0).toString();
    return values;
}
} // namespace

// Qt Test calls initTestCase first, cleanupTestCase last and the other private slots in
// declaration order; a slot with a matching _data slot runs once for each data row.
class TestDemo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void subdivisionTree();
    void threeMonthsOfData();
    void everyServiceHasCoreHoursEachMonth();
    void everyServiceReachesNonCoreStaff();
    void expensesHaveDirectAndCommonLines();
    void referencesResolve_data();
    void referencesResolve();
    void demoUsers();
    void payrollBasesArePlacedBothOrNeither();

private:
    // Owns the test database that db_ is a handle to, so it has to outlive the use of db_.
    std::unique_ptr<TestDatabase> tdb_;
    QSqlDatabase db_;
    // Calculation service codes from spruslz in ascending order, filled once in initTestCase; the
    // coverage checks loop over it.
    QList<int> services_;
};

// A failed check here makes Qt Test skip all the other test slots, so they can rely on a loaded
// database and a non-empty service list.
void TestDemo::initTestCase() {
    tdb_ = std::make_unique<TestDatabase>();
    db_ = tdb_->admin();
    DatabaseCreator::loadDemo(db_);
    // The ordering matters: it lets first() and last() below stand for the smallest and largest
    // code.
    QSqlQuery q = runQuery(db_, QStringLiteral("select usl from spruslz order by usl"));
    while (q.next())
        services_ << q.value(0).toInt();
    // The size is checked first because QVERIFY2 returns on failure, which keeps first() and
    // last() from being called on an empty list.
    QVERIFY2(services_.size() >= 5 && services_.size() <= 8, qPrintable(QString::number(services_.size())));
    QVERIFY(services_.first() >= 1 && services_.last() <= 29); // the calculation's service range
}

void TestDemo::cleanupTestCase() {
    // The handle is let go before its owner is destroyed; Qt regards a connection as still in use
    // while a QSqlDatabase copy refers to it.
    db_ = QSqlDatabase();
    tdb_.reset();
}

// One table holds both kinds of row: tn=0 marks a subdivision, any other tn an employee, and
// owner=0 places a row at the top.
void TestDemo::subdivisionTree() {
    QVERIFY(scalar(db_, QStringLiteral("select count(*) from otzkpn where owner=0 and tn=0")).toInt() >= 1);
    const QStringList atTop =
        firstColumn(runQuery(db_, QStringLiteral("select kp from otzkpn where owner=0 and tn<>0")));
    QVERIFY2(atTop.isEmpty(),
             qPrintable(QStringLiteral("employees at the top: ") + atTop.join(QStringLiteral(", "))));
    // A second level: subdivisions inside a top-level subdivision.
    QVERIFY(scalar(db_, QStringLiteral("select count(*) from otzkpn s join otzkpn t on t.kp=s.owner "
                                       "where s.tn=0 and t.tn=0 and t.owner=0"))
                .toInt() >= 1);
    QVERIFY(scalar(db_, QStringLiteral("select count(*) from otzkpn where tn<>0")).toInt() >= 30);
}

void TestDemo::threeMonthsOfData() {
    for (const char* table : {"mtusl", "lsusl", "zatr1c"}) {
        // A table name cannot be a bound value in SQL, so it is put into the text; the names come
        // only from the fixed list above.
        QSqlQuery q =
            runQuery(db_, QStringLiteral("select distinct fd from %1 order by fd").arg(QLatin1String(table)));
        QList<QDate> months;
        while (q.next())
            months << q.value(0).toDate();
        // Comparing whole lists catches a missing month, an extra one and a date that is not the
        // first of its month.
        QCOMPARE(months, (QList<QDate>{FirstMonth, FirstMonth.addMonths(1), LastMonth}));
    }
}

// The calculation gives a service a share of an employee's hours only when its loaded hours exceed 0.1.
void TestDemo::everyServiceHasCoreHoursEachMonth() {
    // Hours are booked on payroll services and summed per calculation service through sprusl.kodz,
    // so several payroll services can together load one. Rows of 0.01 or less are dropped before
    // summing: eleven rows of 0.01 add up to 0.11 but count for nothing here.
    QSqlQuery q =
        runQuery(db_, QStringLiteral("select s.kodz, mt.fd, sum(mt.hoursd) from mtusl mt "
                                     "join sprusl s on s.usl=mt.usl where mt.usl<100 and mt.hoursd>0.01 "
                                     "group by s.kodz, mt.fd"));
    QSet<QPair<int, QDate>> loaded;
    while (q.next())
        if (q.value(2).toDouble() > 0.1)
            loaded.insert({q.value(0).toInt(), q.value(1).toDate()});
    // Looping over the expected pairs makes a service fail when its group is absent from the
    // result, not just when its sum is too small.
    for (int usl : services_)
        for (QDate month = FirstMonth; month <= LastMonth; month = month.addMonths(1))
            QVERIFY2(loaded.contains({usl, month}),
                     qPrintable(QStringLiteral("service %1 has no core hours in %2")
                                    .arg(usl)
                                    .arg(month.toString(Qt::ISODate))));
}

// A service gets a percentage only when some non-core employee (hours only under 100, and not only on
// service 4) has it in his composition.
void TestDemo::everyServiceReachesNonCoreStaff() {
    // The three subqueries keep employees with hours on 100, without hours on any service below
    // 100, and with something other than 4 in their composition. Someone with 120 hours on 100 and
    // composition 4 and 7 counts for both services; with 4 alone he counts for neither. Each
    // condition looks at the whole period, so hours in October can go with a composition row from
    // September.
    QSqlQuery q =
        runQuery(db_,
                 QStringLiteral(
                     "select distinct s.kodz from lsusl ls join sprusl s on s.usl=ls.usl "
                     "where ls.fd>=:fd1 and ls.fd<=:fd2 and ls.usl<100 "
                     "and exists (select * from mtusl m where m.kp=ls.kp and m.usl=100 and m.hoursd>0.01 "
                     "  and m.fd>=:fd1 and m.fd<=:fd2) "
                     "and not exists (select * from mtusl m where m.kp=ls.kp and m.usl<100 and m.hoursd>0.01 "
                     "  and m.fd>=:fd1 and m.fd<=:fd2) "
                     "and exists (select * from lsusl o where o.kp=ls.kp and o.usl<>4 "
                     "  and o.fd>=:fd1 and o.fd<=:fd2)"),
                 {{"fd1", FirstMonth}, {"fd2", LastMonth}});
    QSet<int> reached;
    while (q.next())
        reached.insert(q.value(0).toInt());
    for (int usl : services_)
        QVERIFY2(reached.contains(usl),
                 qPrintable(QStringLiteral("no non-core employee works on service %1").arg(usl)));
    // The deliberate exclusion: someone whose only service is 4 is left out of the distribution.
    QVERIFY(scalar(db_, QStringLiteral("select count(*) from (select kp from lsusl group by kp "
                                       "having min(usl)=4 and max(usl)=4)"))
                .toInt() >= 1);
}

void TestDemo::expensesHaveDirectAndCommonLines() {
    for (QDate month = FirstMonth; month <= LastMonth; month = month.addMonths(1)) {
        // The text ends in "and " so that each condition passed to count completes the statement.
        const QString where = QStringLiteral(
            "from zatr1c z join spruslc c on c.kodusl=z.usl where z.fd=:fd and z.kvd=4 and z.summa>0 and ");
        const auto count = [&](const char* condition) {
            return scalar(db_, QStringLiteral("select count(*) ") + where + QLatin1String(condition),
                          {{"fd", month}})
                .toInt();
        };
        const QString m = month.toString(Qt::ISODate);
        // Codes 1 to 99 in kodzp make a cost direct, 100 makes it common, and 0 keeps it out of
        // both.
        QVERIFY2(count("c.kodzp>0 and c.kodzp<100") > 0,
                 qPrintable(QStringLiteral("no direct costs in ") + m));
        QVERIFY2(count("c.kodzp=100") > 0, qPrintable(QStringLiteral("no common costs in ") + m));
        // Narrower than the check before it: a common line without a material would satisfy that
        // one but not this.
        QVERIFY2(count("c.kodzp=100 and z.kodmat<>0 and z.vol>0") > 0,
                 qPrintable(QStringLiteral("no common line with a material in ") + m));
    }
    // Lines the calculation leaves out are there to be seen: another kind of activity, a cost service
    // taken out of the calculation.
    QVERIFY(scalar(db_, QStringLiteral("select count(*) from zatr1c where kvd<>4")).toInt() >= 1);
    QVERIFY(scalar(db_, QStringLiteral("select count(*) from zatr1c z join spruslc c on c.kodusl=z.usl "
                                       "where c.kodzp=0"))
                .toInt() >= 1);
}

// Each query lists the rows whose key leads nowhere; the windows and reports join on these keys.
void TestDemo::referencesResolve_data() {
    QTest::addColumn<QString>("orphans");
    // The owner must itself have tn=0, so an employee placed under another employee is reported
    // too.
    QTest::newRow("employee in a subdivision") << "select e.kp from otzkpn e where e.tn<>0 and not exists "
                                                  "(select * from otzkpn s where s.kp=e.owner and s.tn=0)";
    // Top subdivisions are skipped because their owner 0 stands for no parent and is not a key to
    // look up.
    QTest::newRow("subdivision under a subdivision")
        << "select d.kp from otzkpn d where d.tn=0 and d.owner<>0 and not exists "
           "(select * from otzkpn s where s.kp=d.owner and s.tn=0)";
    QTest::newRow("hours of an employee") << "select distinct m.kp from mtusl m where not exists (select * "
                                             "from otzkpn e where e.kp=m.kp and e.tn<>0)";
    QTest::newRow("hours on a payroll service")
        << "select distinct m.usl from mtusl m where not exists (select * from sprusl s where s.usl=m.usl)";
    QTest::newRow("composition of an employee") << "select distinct l.kp from lsusl l where not exists "
                                                   "(select * from otzkpn e where e.kp=l.kp and e.tn<>0)";
    // A code of 100 or more is reported even when sprusl has it, since a composition may name only
    // services below 100.
    QTest::newRow("composition on a payroll service below 100")
        << "select distinct l.usl from lsusl l where l.usl>=100 or not exists (select * from sprusl s where "
           "s.usl=l.usl)";
    QTest::newRow("composition with a position") << "select distinct l.kp from lsusl l where l.kd is null or "
                                                    "not exists (select * from sprkd k where k.kd=l.kd)";
    // Null and 100 are accepted without a row in spruslz; any other value, 0 included, must be
    // found there.
    QTest::newRow("payroll service mapped to a calculation service")
        << "select s.usl from sprusl s where s.kodz is not null and s.kodz<>100 and not exists "
           "(select * from spruslz z where z.usl=s.kodz)";
    QTest::newRow("fixed payroll rows count to 100")
        << "select s.usl from sprusl s where s.usl>=100 and (s.kodz is null or s.kodz<>100)";
    // Here 0 and 100 need no row in spruslz, but null is reported, unlike kodz in the payroll
    // services.
    QTest::newRow("cost service mapped")
        << "select c.kodusl from spruslc c where c.kodzp is null or (c.kodzp not in (0,100) and not exists "
           "(select * from spruslz z where z.usl=c.kodzp))";
    QTest::newRow("expense on a cost service") << "select distinct z.usl from zatr1c z where not exists "
                                                  "(select * from spruslc c where c.kodusl=z.usl)";
    // An article is found by the pair kosg and kodst, and kosg must also exist on its own in
    // sprkosg. Only kosg is listed, so a wrong kodst shows up under its kosg.
    QTest::newRow("expense on an article")
        << "select distinct z.kosg from zatr1c z where not exists "
           "(select * from sprst s where s.kosg=z.kosg and s.kodst=z.kodst) "
           "or not exists (select * from sprkosg k where k.kosg=z.kosg)";
    // A kodmat of 0 means the line has no material and is skipped; a line that names one must not
    // have a zero or negative volume.
    QTest::newRow("expense on a material")
        << "select distinct z.kodmat from zatr1c z where z.kodmat<>0 and (z.vol<=0 or not exists "
           "(select * from sprtmc t where t.ktmc=z.kodmat))";
    QTest::newRow("material in a unit") << "select t.ktmc from sprtmc t where t.keiz<>0 and not exists "
                                           "(select * from spreiz u where u.keiz=t.keiz)";
}

void TestDemo::referencesResolve() {
    QFETCH(QString, orphans);
    // Data rows select the offending key as their first column, so an empty list is a pass and a
    // failure names the keys.
    const QStringList found = firstColumn(runQuery(db_, orphans));
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("leads nowhere: ") + found.join(QStringLiteral(", "))));
}

// Both README logins work, and what is stored is a hash, never the password.
void TestDemo::demoUsers() {
    QCOMPARE(scalar(db_, QStringLiteral("select count(*) from sprrfp")).toInt(), 2);
    QList<int> statuses;
    for (const DatabaseCreator::DemoLogin& login : DatabaseCreator::DemoLogins) {
        const QString name = QLatin1String(login.name);
        const QString stored =
            scalar(db_, QStringLiteral("select pass from sprrfp where usr=:u"), {{"u", name}}).toString();
        QVERIFY2(PasswordHash::isHash(stored), qPrintable(name));
        // The login goes through checkLogin with the plain password, which shows that the stored
        // hash belongs to it and is not merely well formed.
        const std::optional<LoginOutcome> outcome = checkLogin(db_, name, QLatin1String(login.password));
        QVERIFY2(outcome.has_value(), qPrintable(name));
        QCOMPARE(outcome->status, login.status);
        QVERIFY(!outcome->upgraded);
        statuses << outcome->status;
    }
    // Sorted so that the order of DemoLogins does not matter; the two logins must have one status
    // each of 0 and 1, and a pair such as 1 and 1 fails.
    std::sort(statuses.begin(), statuses.end());
    QCOMPARE(statuses, (QList<int>{0, 1}));
}

// A payroll file that appears beside the target after the check, while the bases are written aside, is
// never replaced, and the other base, already placed, goes again: the institution's folder gets both demo
// files or neither.
void TestDemo::payrollBasesArePlacedBothOrNeither() {
    // A database of its own keeps this check independent of the shared one.
    TestDatabase tdb;
    QSqlDatabase db = tdb.admin(QStringLiteral("staging"));
    DatabaseCreator::loadDemo(db);
    QTemporaryDir dir;
    const QString own = dir.filePath(DemoPayroll::ReferenceFile);
    {
        // Staging must come before the file below is written: the target name has to be free at
        // this point and taken by the time place() runs. The enclosing block destroys the staged
        // bases before the folder is listed.
        DemoPayroll::StagedBases staged = DemoPayroll::stage(db, dir.path());
        QFile f(own);
        // The count 17 is the length of the text in bytes, so a short write fails here and not in
        // the final comparison.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("institution's own") == 17);
        f.close();
        try {
            staged.place();
            QFAIL("the demo bases were placed over an existing file");
        } catch (const KovError& e) {
            // Only the start of the message is compared, which ties the failure to this path and
            // leaves the rest of the wording free.
            QVERIFY2(e.text().startsWith(QStringLiteral("Файл %1 уже существует").arg(own)),
                     qPrintable(e.text()));
        }
    }
    // Hidden files are listed as well, so a leftover with a hidden name would also break the
    // expected single entry.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{DemoPayroll::ReferenceFile});
    QFile f(own);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The name alone would not show an overwrite, so the content is compared too.
    QCOMPARE(f.readAll(), QByteArray("institution's own"));
}

// This main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestDemo)
#include "test_demo.moc"
