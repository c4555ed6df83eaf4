// The administrator's tool: creating databases and maintaining users, run as its own process.
#include "support/KovctlProcess.h"
#include "support/TestDatabase.h"

#include "engine/core/ConnectionConfig.h"
#include "engine/core/Db.h"
#include "engine/core/LoginCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestKovctl : public QObject {
    Q_OBJECT
private slots:
    void initDbCreatesOnceAndRefusesAnExistingFile();
    void initDbDemoIsReadyToSignIn();
    void usersAreAddedListedAndChanged();
    void badCommandLines_data();
    void badCommandLines();
};

namespace {
std::optional<LoginOutcome> signIn(const QString& database, const QString& user, const QString& password) {
    ConnectionConfig config;
    config.overrideDatabase(database);
    const QString name = QStringLiteral("kovctl_check");
    std::optional<LoginOutcome> outcome;
    {
        QSqlDatabase sys = openConnection(config, QLatin1String(ConnectionConfig::AdminAccount), name);
        outcome = checkLogin(sys, user, password);
    }
    closeConnection(name); // one process at a time may open an embedded file
    return outcome;
}
} // namespace

void TestKovctl::initDbCreatesOnceAndRefusesAnExistingFile() {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("new.fdb"));
    const KovctlResult first = runKovctl(db, {"init-db"});
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    QVERIFY(QFile::exists(db));
    const qint64 size = QFileInfo(db).size();

    const KovctlResult again = runKovctl(db, {"init-db"});
    QVERIFY(again.exitCode != 0);
    QVERIFY(!again.err.trimmed().isEmpty());
    QCOMPARE(QFileInfo(db).size(), size); // the existing database is untouched
}

void TestKovctl::initDbDemoIsReadyToSignIn() {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("demo.fdb"));
    const KovctlResult r = runKovctl(db, {"init-db", "--demo"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const auto admin = signIn(db, QStringLiteral("ADMIN"), QStringLiteral("admin"));
    QVERIFY(admin);
    QCOMPARE(admin->status, 0);
    const auto econom = signIn(db, QStringLiteral("ECONOM"), QStringLiteral("econom"));
    QVERIFY(econom);
    QCOMPARE(econom->status, 1);
}

void TestKovctl::usersAreAddedListedAndChanged() {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("users.fdb"));
    QCOMPARE(runKovctl(db, {"init-db"}).exitCode, 0);

    const KovctlResult add = runKovctl(db, {"user", "add", "ivanova", "--status", "3"}, "Пароль-1\n");
    QVERIFY2(add.exitCode == 0, qPrintable(add.err));
    const KovctlResult list = runKovctl(db, {"user", "list"});
    QCOMPARE(list.exitCode, 0);
    QCOMPARE(list.out, QStringList{QStringLiteral("IVANOVA\t3\tхеш")});
    QVERIFY(!list.out.join(QString()).contains(QStringLiteral("Пароль-1")));

    const auto first = signIn(db, QStringLiteral("IVANOVA"), QStringLiteral("Пароль-1"));
    QVERIFY(first);
    QCOMPARE(first->status, 3);

    QCOMPARE(runKovctl(db, {"user", "passwd", "IVANOVA"}, "new secret\n").exitCode, 0);
    QVERIFY(!signIn(db, QStringLiteral("IVANOVA"), QStringLiteral("Пароль-1")));
    QVERIFY(signIn(db, QStringLiteral("IVANOVA"), QStringLiteral("new secret")));

    const KovctlResult unknown = runKovctl(db, {"user", "passwd", "NOBODY"}, "x\n");
    QVERIFY(unknown.exitCode != 0);
    QVERIFY(unknown.err.contains(QStringLiteral("NOBODY")));
    const KovctlResult duplicate = runKovctl(db, {"user", "add", "IVANOVA", "--status", "0"}, "y\n");
    QVERIFY(duplicate.exitCode != 0);
    QVERIFY(!duplicate.err.trimmed().isEmpty());
}

void TestKovctl::badCommandLines_data() {
    QTest::addColumn<bool>("withDb");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << true << QStringList{};
    QTest::newRow("unknown command") << true << QStringList{"frobnicate"};
    QTest::newRow("--db without a name") << false << QStringList{"--db"};
    QTest::newRow("user without action") << true << QStringList{"user"};
    QTest::newRow("user add without status") << true << QStringList{"user", "add", "X"};
    QTest::newRow("user add, status not a number")
        << true << QStringList{"user", "add", "X", "--status", "abc"};
    QTest::newRow("missing database file") << true << QStringList{"user", "list"};
}

void TestKovctl::badCommandLines() {
    QFETCH(bool, withDb);
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const KovctlResult r =
        runKovctl(withDb ? dir.filePath(QStringLiteral("absent.fdb")) : QString(), args, "pw\n");
    QVERIFY(r.exitCode > 0);
    QVERIFY(!r.err.trimmed().isEmpty());
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("absent.fdb"))));
}

QTEST_GUILESS_MAIN(TestKovctl)
#include "test_kovctl.moc"
