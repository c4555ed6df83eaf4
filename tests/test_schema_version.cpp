// Schema versions: a new database is current, an older one is refused until upgraded, the upgrade of a
// database made before versions existed keeps its data and its calculation results and leaves its entries
// in the change log, and a newer database is refused by every program.
#include "support/KovctlProcess.h"
#include "support/TestDatabase.h"
#include "support/Version1Database.h"

#include "engine/audit/ChangeLog.h"
#include "engine/audit/InputFingerprint.h"
#include "engine/calc/CalcRun.h"
#include "engine/core/DatabaseUpgrade.h"
#include "engine/core/Db.h"
#include "engine/core/SchemaVersion.h"

#include <QDate>
#include <QFile>
#include <QSqlRecord>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString Older =
    QStringLiteral("База данных версии 1, программа работает с версией %1: обновите ее (kovctl upgrade-db)");
const QString Newer = QStringLiteral("База данных новее программы");

QString olderText() {
    return Older.arg(SchemaVersion::programVersion());
}

// A database of the first version in a folder of its own, with one connection to it.
struct Version1 {
    QTemporaryDir folder;
    ConnectionConfig config = restoreVersion1Demo(folder.path());
    QString name = QStringLiteral("v1_adm");
    QSqlDatabase admin() const {
        return openConnection(config, QLatin1String(ConnectionConfig::AdminAccount), name);
    }
    ~Version1() { closeConnection(name); }
};

// Every row of a result table for one calculation, all columns but the number, in key order. Numbers to
// six decimals: a sum may come out a last binary digit apart when the database adds its rows in another
// order (a restored database keeps them in another order).
// The upgrade's entries of the change log, as "what|before|after|user|workstation", oldest first.
QStringList upgradeEntries(const QSqlDatabase& admin) {
    ChangeLog::Filter filter;
    filter.kind = ChangeLog::Kind::Upgrade;
    QStringList lines;
    for (const ChangeLog::Entry& e : ChangeLog::read(admin, filter))
        lines << QStringList{e.what, e.before, e.after, e.user, e.workstation}.join(QLatin1Char('|'));
    return lines;
}

// What an upgrade from version 1 logs. The log comes with 004, whose procedure is usable once 004 is
// committed: 002 to 004 are told by the entry of 005, each later migration by its own.
QStringList upgradeFromVersion1Entries(const QString& by) {
    QStringList lines{QStringLiteral("миграции 002_schema_version.sql … 005_sources.sql|версия 1|версия 5|") +
                      by};
    for (const SchemaVersion::Migration& m : SchemaVersion::migrations())
        if (m.number > 5)
            lines << QStringLiteral("миграция %1|версия %2|версия %3|%4")
                         .arg(m.name)
                         .arg(m.number - 1)
                         .arg(m.number)
                         .arg(by);
    return lines;
}

QStringList resultRows(const QSqlDatabase& db, const QString& table, int npp) {
    QSqlQuery q =
        runQuery(db, QStringLiteral("select * from %1 where npp = :npp order by 2, 3, 4, 5").arg(table),
                 {{"npp", npp}});
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            if (q.record().fieldName(i).compare(QLatin1String("npp"), Qt::CaseInsensitive) != 0)
                values << (q.value(i).typeId() == QMetaType::Double
                               ? QString::number(q.value(i).toDouble(), 'f', 6)
                               : q.value(i).toString());
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}
} // namespace

class TestSchemaVersion : public QObject {
    Q_OBJECT
private slots:
    void newDatabaseIsCurrent();
    void version1IsRefusedUntilUpgraded();
    void upgradeAppliesEachMigration_data();
    void upgradeAppliesEachMigration();
    void upgradedDemoCalculatesAsBefore();
    void earlierFingerprintsStayComparable();
    void interruptedUpgradeGoesOn();
    void upgradeIsLogged_data();
    void upgradeIsLogged();
    void failedMigrationLeavesNoEntry();
    void newerDatabaseIsRefused();
    void kovctlUpgradeSaysWhatItApplied();
};

void TestSchemaVersion::newDatabaseIsCurrent() {
    TestDatabase tdb;
    QCOMPARE(SchemaVersion::of(tdb.admin()), SchemaVersion::programVersion());
    // The work account reads the version too: every program checks it at connection.
    QCOMPARE(SchemaVersion::of(tdb.user()), SchemaVersion::programVersion());
    SchemaVersion::check(tdb.user());
    QVERIFY(SchemaVersion::upgrade(tdb.admin()).empty());
    // Built by the migrations, but upgraded from nothing: its log tells no upgrade.
    QCOMPARE(upgradeEntries(tdb.admin()), QStringList{});
    if (tdb.onServer())
        return; // kovctl takes the server's accounts from the files beside it
    const KovctlResult r =
        runKovctl(tdb.config().displayName(), {QStringLiteral("user"), QStringLiteral("list")});
    QCOMPARE(r.exitCode, 0);
}

void TestSchemaVersion::version1IsRefusedUntilUpgraded() {
    Version1 v1;
    const QSqlDatabase db = v1.admin();
    QCOMPARE(SchemaVersion::of(db), 1);
    try {
        SchemaVersion::check(db);
        QFAIL("a database of version 1 was accepted");
    } catch (const SchemaVersion::VersionError& e) {
        QVERIFY(e.older());
        QCOMPARE(e.text(), olderText());
    }
    // Every kovctl command that works on the database refuses it, and changes nothing.
    const QList<QStringList> commands = {
        {QStringLiteral("user"), QStringLiteral("list")},
        {QStringLiteral("calc"), QStringLiteral("--npp"), QStringLiteral("5"), QStringLiteral("--from"),
         QStringLiteral("2026-09-01"), QStringLiteral("--to"), QStringLiteral("2026-09-01")},
        {QStringLiteral("compare"), QStringLiteral("1"), QStringLiteral("1")},
    };
    for (const QStringList& command : commands) {
        const KovctlResult r = runKovctl(v1.config.database, command);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.trimmed(), olderText());
    }
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from rsjrn where npp = 5")).toInt(), 0);
}

// One row per migration: a statement that works only once it is applied, and its first value. Each new
// migration adds its row.
void TestSchemaVersion::upgradeAppliesEachMigration_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("002_schema_version")
        << QStringLiteral("select count(*) from dbver where ver = %1").arg(SchemaVersion::programVersion())
        << QVariant(1);
    // The default cost group mapping and settings, for the demo's calculation as for any other.
    QTest::newRow("003_normative_costs, mapping")
        << QStringLiteral(
               "select count(*) from nrmgrp where (kosg = 211 and grpz = 'ОТ1' and grpr = 'ОТ2') or "
               "(kosg = 340 and grpz = 'МЗ' and grpr = 'ПНЗ') or (kosg = 291 and grpz = 'УН')")
        << QVariant(3);
    QTest::newRow("003_normative_costs, settings and volumes")
        << QStringLiteral("select maxdev + (select count(*) from nrmvol) from nrmset") << QVariant(10);
    // The demo's calculation stays a draft; no month is closed; nothing is logged before the upgrade.
    QTest::newRow("004_approval_closed_months_log")
        << QStringLiteral("select count(*) from rsjrn where sts = 0 and apusr is null and inhash is null")
        << QVariant(1);
    // The cost lines and accruals of an older database have no recorded source; the hours log is readable
    // through the procedure the work account may run.
    QTest::newRow("005_sources")
        << QStringLiteral(
               "select (select count(*) from zatsrc) + (select count(*) from zpusl where srcf is not "
               "null or srcr is not null) + (select count(*) from kov_hours_log(1, '2026-09-01', "
               "'2026-11-01')) from rdb$database")
        << QVariant(0);
    // The figures kept for the fingerprint start from the data as it is: for every month and for the demo's
    // calculation they give what reading every input row gives.
    QTest::newRow("006_input_digests")
        << QStringLiteral(
               "select count(*) from rsjrn where (select fp from kov_input_digest(fd1, fd2)) = (select fp "
               "from kov_inputs(fd1, fd2)) and exists (select 1 from mtusl where fd between fd1 and fd2)")
        << QVariant(1);
    // The journal lists the totals its runs stored: those of the demo's calculation, from its results.
    QTest::newRow("006_input_digests, totals")
        << QStringLiteral(
               "select count(*) from rsjrn rs where hours = (select sum(hours) from rschu where npp = "
               "rs.npp and usl between 1 and 99) + (select sum(hours) from rskpur where npp = rs.npp "
               "and usl between 1 and 99) and summa > 0")
        << QVariant(1);
    QTest::newRow("006_input_digests, every month")
        << QStringLiteral("select count(*) from (select distinct fd from mtusl union select distinct fd "
                          "from lsusl union select distinct fd from zatr1c) m where (select fp from "
                          "kov_input_digest(m.fd, m.fd)) is distinct from (select fp from kov_inputs(m.fd, "
                          "m.fd))")
        << QVariant(0);
    // The hours log of one employee, recreated to read his rows through his key: still valid, and still
    // his entries only (none on the demo before its first edit).
    QTest::newRow("007_hours_log_by_employee")
        << QStringLiteral("select (select count(*) from rdb$procedures where rdb$procedure_name = "
                          "'KOV_HOURS_LOG' and rdb$valid_blr = 1) + (select count(*) from "
                          "kov_hours_log(1, '2026-09-01', '2026-11-01')) from rdb$database")
        << QVariant(1);
}

void TestSchemaVersion::upgradeAppliesEachMigration() {
    QFETCH(QString, query);
    QFETCH(QVariant, expected);
    Version1 v1;
    const UpgradeOutcome outcome = upgradeDatabase(v1.config, QString(), QString());
    QCOMPARE(outcome.fromVersion, 1);
    QCOMPARE(outcome.toVersion, SchemaVersion::programVersion());
    QCOMPARE(static_cast<int>(outcome.applied.size()), SchemaVersion::programVersion() - 1);
    QVERIFY2(QFile::exists(outcome.backupFile), qPrintable(outcome.backupFile));
    QCOMPARE(scalar(v1.admin(), query).toString(), expected.toString());
}

void TestSchemaVersion::upgradedDemoCalculatesAsBefore() {
    Version1 v1;
    upgradeDatabase(v1.config, QString(), QString());
    const QSqlDatabase db = v1.admin();
    SchemaVersion::check(db);
    // Calculation 1 was run by the program of version 1; the same period again as calculation 2.
    const QDate from(2026, 9, 1);
    const QDate to(2026, 11, 1);
    QCOMPARE(scalar(db, QStringLiteral("select fd1 from rsjrn where npp = 1")).toDate(), from);
    CollectingSink sink;
    runCalculation(db, CalcRequest{2, from, to, true}, sink);
    for (const char* table : {"rskpuz", "rskpur", "rschu", "rschur", "rszatrz", "rszatrr"}) {
        const QStringList before = resultRows(db, QLatin1String(table), 1);
        QVERIFY2(!before.isEmpty(), table);
        QCOMPARE(resultRows(db, QLatin1String(table), 2), before);
    }
    // What kovctl printed for calculation 1 before the upgrade, printed again by a calculation after it.
    QFile printed(QStringLiteral(KOV_SOURCE_DIR "/tests/data/schema/kov-demo-v1-calc1.txt"));
    QVERIFY(printed.open(QIODevice::ReadOnly));
    const QStringList expected =
        QString::fromUtf8(printed.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const KovctlResult r =
        runKovctl(v1.config.database, {QStringLiteral("calc"), QStringLiteral("--npp"), QStringLiteral("1"),
                                       QStringLiteral("--from"), QStringLiteral("2026-09-01"),
                                       QStringLiteral("--to"), QStringLiteral("2026-11-01")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, expected);
}

// Fingerprints runs stored before the figures were kept (read from every row with string hashes, by
// kov_inputs as it was until then): one of inputs that have not changed since is not marked after the
// upgrade, one of inputs changed before the upgrade stays marked, and one hour changed after it marks the
// first too.
void TestSchemaVersion::earlierFingerprintsStayComparable() {
    Version1 v1;
    const QSqlDatabase db = v1.admin();
    SchemaVersion::upgrade(db, [&](const SchemaVersion::Migration& m) {
        if (!m.name.startsWith(QLatin1String("006_")))
            return;
        // As runs of the version before stored them: calculation 1 over September-November, calculation 2
        // over September, whose hours change afterwards.
        const QString stored =
            QStringLiteral("update rsjrn set inhash = (select fp from kov_inputs(fd1, fd2)) "
                           "where npp = %1");
        execOrFail(
            db, QStringLiteral("insert into rsjrn (npp, fd1, fd2) values (2, '2026-09-01', '2026-09-01')"));
        execOrFail(db, stored.arg(2));
        execOrFail(db, QStringLiteral("update mtusl set hoursd = hoursd + 1 where fd = '2026-09-01' and kp = "
                                      "(select min(kp) from mtusl where fd = '2026-09-01' and hoursd > 0)"));
        execOrFail(db, stored.arg(1));
    });
    SchemaVersion::check(db);
    const QString marked = QStringLiteral("select list(npp, ',') from (select npp from rsjrn rs where ") +
                           InputFingerprint::ChangedSql + QStringLiteral(" order by npp)");
    QCOMPARE(scalar(db, marked).toString(), QStringLiteral("2"));
    execOrFail(db,
               QStringLiteral("update mtusl set hoursd = hoursd + 1 where fd = '2026-10-01' and kp = (select "
                              "min(kp) from mtusl where fd = '2026-10-01' and hoursd > 0)"));
    QCOMPARE(scalar(db, marked).toString(), QStringLiteral("1,2"));
}

// An upgrade that stopped after the version table's creation was committed, before its row: the database
// is still version 1, and the next upgrade completes it.
void TestSchemaVersion::interruptedUpgradeGoesOn() {
    Version1 v1;
    const QSqlDatabase db = v1.admin();
    {
        TransactionScope tx(db);
        execOrFail(db, QStringLiteral("create table dbver (id smallint not null primary key, ver integer not "
                                      "null, part smallint default 0 not null)"));
        tx.commit();
    }
    QCOMPARE(SchemaVersion::of(db), 1);
    QCOMPARE(static_cast<int>(SchemaVersion::upgrade(db).size()), SchemaVersion::programVersion() - 1);
    QCOMPARE(SchemaVersion::of(db), SchemaVersion::programVersion());
}

// Each upgrade leaves its entries under who upgraded and from where; an upgrade with nothing to do, none.
void TestSchemaVersion::upgradeIsLogged_data() {
    QTest::addColumn<bool>("byKovctl");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("workstation");
    QTest::addColumn<QString>("expectedBy");
    QTest::newRow("named upgrader") << false << QStringLiteral("ГЛАВБУХ") << QStringLiteral("WS9")
                                    << QStringLiteral("ГЛАВБУХ|WS9");
    // An embedded connection has no client address.
    QTest::newRow("nobody named: the owner's account")
        << false << QString() << QString() << QStringLiteral("ADM_KOV|");
    const QString systemUser = qEnvironmentVariable("USER");
    QTest::newRow("kovctl upgrade-db")
        << true << QString() << QString()
        << QStringLiteral("%1|%2 (kovctl)")
               .arg(systemUser.isEmpty() ? QStringLiteral("kovctl") : systemUser,
                    QSysInfo::machineHostName());
}

void TestSchemaVersion::upgradeIsLogged() {
    QFETCH(bool, byKovctl);
    QFETCH(QString, user);
    QFETCH(QString, workstation);
    QFETCH(QString, expectedBy);
    Version1 v1;
    if (byKovctl) {
        const KovctlResult r = runKovctl(v1.config.database, {QStringLiteral("upgrade-db")});
        QCOMPARE(r.exitCode, 0);
    } else {
        upgradeDatabase(v1.config, QString(), QString(), nullptr, {user, workstation});
    }
    const QStringList expected = upgradeFromVersion1Entries(expectedBy);
    QCOMPARE(upgradeEntries(v1.admin()), expected);
    // Current now: nothing more is applied or logged.
    QVERIFY(upgradeDatabase(v1.config, QString(), QString(), nullptr, {user, workstation}).applied.empty());
    QCOMPARE(upgradeEntries(v1.admin()), expected);
}

// A migration that fails is rolled back with its entry; the upgrade that completes it later logs it from
// the version the database stood at.
void TestSchemaVersion::failedMigrationLeavesNoEntry() {
    Version1 v1;
    {
        // A table of 005's name: its first statement fails.
        const QSqlDatabase db = v1.admin();
        TransactionScope tx(db);
        execOrFail(db, QStringLiteral("create table zatsrc (x integer)"));
        tx.commit();
    }
    const Upgrader first{QStringLiteral("ГЛАВБУХ"), QStringLiteral("WS9")};
    QVERIFY_THROWS_EXCEPTION(KovError, upgradeDatabase(v1.config, QString(), QString(), nullptr, first));
    QCOMPARE(SchemaVersion::of(v1.admin()), 4);
    QCOMPARE(upgradeEntries(v1.admin()), QStringList{});
    {
        const QSqlDatabase db = v1.admin();
        TransactionScope tx(db);
        execOrFail(db, QStringLiteral("drop table zatsrc"));
        tx.commit();
    }
    const UpgradeOutcome outcome = upgradeDatabase(v1.config, QString(), QString(), nullptr,
                                                   {QStringLiteral("ИВАНОВА"), QStringLiteral("WS2")});
    QCOMPARE(outcome.fromVersion, 4);
    const QStringList entries = upgradeEntries(v1.admin());
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.first(), QStringLiteral("миграция 005_sources.sql|версия 4|версия 5|ИВАНОВА|WS2"));
    QCOMPARE(entries.size(), SchemaVersion::programVersion() - 4);
}

void TestSchemaVersion::newerDatabaseIsRefused() {
    TestDatabase tdb;
    const QSqlDatabase db = tdb.admin();
    execOrFail(db, QStringLiteral("update dbver set ver = ver + 1"));
    try {
        SchemaVersion::check(db);
        QFAIL("a newer database was accepted");
    } catch (const SchemaVersion::VersionError& e) {
        QVERIFY(!e.older());
        QCOMPARE(e.text(), Newer);
    }
    QVERIFY_THROWS_EXCEPTION(SchemaVersion::VersionError, SchemaVersion::upgrade(db));
    if (tdb.onServer())
        return; // kovctl takes the server's accounts from the files beside it
    for (const QStringList& command : {QStringList{QStringLiteral("user"), QStringLiteral("list")},
                                       QStringList{QStringLiteral("upgrade-db")}}) {
        const KovctlResult r = runKovctl(tdb.config().displayName(), command);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.trimmed(), Newer);
    }
}

void TestSchemaVersion::kovctlUpgradeSaysWhatItApplied() {
    Version1 v1;
    const QString backup = QDir(v1.folder.path()).filePath(QStringLiteral("before.fbk"));
    KovctlResult r =
        runKovctl(v1.config.database, {QStringLiteral("upgrade-db"), QStringLiteral("--backup"), backup});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("Применена миграция 002_schema_version.sql")),
             qPrintable(r.out.join(QLatin1Char('\n'))));
    QVERIFY(r.out.contains(QStringLiteral("Резервная копия: ") + backup));
    QVERIFY(r.out.contains(QStringLiteral("База данных %1 обновлена с версии 1 до версии %2")
                               .arg(v1.config.database)
                               .arg(SchemaVersion::programVersion())));
    QVERIFY(QFileInfo(backup).size() > 0);
    // The backup is the database as it was: restored, it is version 1 again.
    QTemporaryDir other;
    ConnectionConfig restored;
    restored.database = QDir(other.path()).filePath(QStringLiteral("back.fdb"));
    DatabaseBackup::restore(backup, restored, false);
    {
        const QSqlDatabase db = openConnection(restored, QLatin1String(ConnectionConfig::AdminAccount),
                                               QStringLiteral("restored"));
        QCOMPARE(SchemaVersion::of(db), 1);
    }
    closeConnection(QStringLiteral("restored"));
    // Now current: a second run applies nothing and takes no backup.
    r = runKovctl(v1.config.database, {QStringLiteral("upgrade-db")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringList{QStringLiteral("База данных %1 уже версии %2: обновлять нечего")
                                    .arg(v1.config.database)
                                    .arg(SchemaVersion::programVersion())});
}

QTEST_GUILESS_MAIN(TestSchemaVersion)
#include "test_schema_version.moc"
