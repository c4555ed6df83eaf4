// Backup and restore through kovctl: a restored database equals the one backed up, a damaged backup is
// refused and leaves nothing behind, and an existing database is replaced only when asked.
#include "support/KovctlProcess.h"
#include "support/TestDatabase.h"

#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Every user table with every row, in a text that compares whole: table by table, rows sorted.
QStringList everyTable(const QSqlDatabase& db) {
    QStringList tables;
    // The flag can be null, so coalesce counts such relations as user tables, and the test on
    // rdb$view_blr drops views, whose rows would only repeat those of their tables. The catalogue
    // pads names with blanks, hence the trim. The fixed order lets two databases be compared line
    // by line.
    QSqlQuery names = runQuery(db, QStringLiteral("select trim(rdb$relation_name) from rdb$relations where "
                                                  "coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null "
                                                  "order by 1"));
    while (names.next())
        tables << names.value(0).toString();
    QStringList content;
    for (const QString& table : tables) {
        QStringList rows;
        // The name goes in without quotes, so this relies on tables having ordinary upper-case
        // names in the catalogue.
        QSqlQuery q = runQuery(db, QStringLiteral("select * from %1").arg(table));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            rows << values.join(QLatin1Char('|'));
        }
        // The select has no order, and a restored database may store its rows in another sequence.
        // Sorting the joined text removes that difference while keeping duplicate rows.
        rows.sort();
        // The heading is written even for an empty table, so a table lost in the restore still
        // shows up as a difference. A table with two rows adds three lines.
        content << QStringLiteral("%1 (%2 rows)").arg(table).arg(rows.size()) << rows;
    }
    return content;
}

// Opens the database under its own connection name as the administrator account and reads it
// whole. The name is fixed, so it must be closed again before the next call.
QStringList contentOf(const QString& database) {
    ConnectionConfig config;
    config.database = database;
    const QString name = QStringLiteral("content");
    QStringList content;
    {
        const QSqlDatabase db = openConnection(config, QLatin1String(ConnectionConfig::AdminAccount), name);
        content = everyTable(db);
    }
    // The block above has ended by now, and the local handle with it. Qt expects no live copies of
    // a connection when it is removed by name.
    closeConnection(name);
    return content;
}

// A file that cannot be opened gives an empty array, so a database that has disappeared compares
// unequal to a hash taken earlier.
QByteArray hashOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// What a failed restore may leave in the folder: nothing but what was there.
QStringList leftovers(const QString& folder) {
    // Only the two working suffixes are matched, so the tests check the target file itself
    // separately.
    return QDir(folder).entryList({QStringLiteral("*.restoring"), QStringLiteral("*.writing")}, QDir::Files);
}
} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void restoredDatabaseEqualsTheOriginal();
    void damagedBackupIsRefused_data();
    void damagedBackupIsRefused();
    void existingDatabaseReplacedOnlyWhenAsked();
    void backupOfMissingDatabaseWritesNothing();

private:
    // Shared by the test functions, which only read it; tests that change or damage something work
    // on copies in their own temporary folder.
    std::unique_ptr<TestDatabase> tdb_;
    QString backup_; // of the demo institution, made once
};

// QtTest runs this first and skips the test functions if it fails, so they can count on a complete
// backup_.
void TestBackup::initTestCase() {
    tdb_ = std::make_unique<TestDatabase>();
    DatabaseCreator::loadDemo(tdb_->admin());
    backup_ = QDir(tdb_->folder()).filePath(QStringLiteral("demo.fbk"));
    const KovctlResult r = runKovctl(tdb_->config().displayName(), {QStringLiteral("backup"), backup_});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out, QStringList{QStringLiteral("Резервная копия базы данных %1 записана в %2")
                                    .arg(tdb_->config().displayName(), backup_)});
    QVERIFY(leftovers(tdb_->folder()).isEmpty());
}

void TestBackup::cleanupTestCase() {
    tdb_.reset();
}

void TestBackup::restoredDatabaseEqualsTheOriginal() {
    QTemporaryDir folder;
    const QString target = QDir(folder.path()).filePath(QStringLiteral("restored.fdb"));
    const KovctlResult r =
        runKovctl(QString(), {QStringLiteral("restore"), backup_, target}, {}, folder.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QStringList original = everyTable(tdb_->admin());
    // Guards against two nearly empty lists comparing equal. The count covers table headings as
    // well as rows.
    QVERIFY(original.size() > 500); // the demo institution, every table with its rows
    QCOMPARE(contentOf(target), original);
    // The accounts keep their rights: the work account still cannot read the users.
    ConnectionConfig restored;
    restored.database = target;
    {
        const QSqlDatabase db =
            openConnection(restored, QLatin1String(ConnectionConfig::UserAccount), QStringLiteral("usr"));
        QSqlQuery q(db);
        QVERIFY(!q.exec(QStringLiteral("select count(*) from sprrfp")));
    }
    closeConnection(QStringLiteral("usr"));
}

void TestBackup::damagedBackupIsRefused_data() {
    QTest::addColumn<qint64>("keep"); // bytes of the backup kept; -1: a text file instead
    // Negative values are marks, not lengths: -2 keeps half of the backup, whatever its size.
    QTest::newRow("cut in the middle") << qint64(-2);
    QTest::newRow("cut after the header") << qint64(200);
    QTest::newRow("empty") << qint64(0);
    QTest::newRow("not a backup") << qint64(-1);
}

void TestBackup::damagedBackupIsRefused() {
    QFETCH(qint64, keep);
    QTemporaryDir folder;
    QFile source(backup_);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    QByteArray damaged;
    // Both marks are resolved before left() gets a length. With a backup of 10000 bytes, -2 keeps
    // 5000, 200 keeps the first 200, and 0 writes a file that exists but is empty.
    if (keep == -1)
        damaged = QByteArrayLiteral("Это не резервная копия\n");
    else
        damaged = whole.left(keep == -2 ? whole.size() / 2 : keep);
    const QString file = QDir(folder.path()).filePath(QStringLiteral("damaged.fbk"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(damaged);
    // Closing flushes the data, so that kovctl, a separate process, reads the full damaged file.
    out.close();

    const QString target = QDir(folder.path()).filePath(QStringLiteral("restored.fdb"));
    const KovctlResult r = runKovctl(QString(), {QStringLiteral("restore"), file, target}, {}, folder.path());
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("Резервная копия %1 повреждена или неполна, база данных не "
                                             "восстановлена")
                                  .arg(file)),
             qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFile::exists(target));
    QCOMPARE(leftovers(folder.path()), QStringList());
}

// Three restores onto the same target: refused without the switch, done with it, and refused again
// for a damaged backup despite it. Each step starts from the state the previous one left.
void TestBackup::existingDatabaseReplacedOnlyWhenAsked() {
    QTemporaryDir folder;
    const QString target = QDir(folder.path()).filePath(QStringLiteral("kov.fdb"));
    // An existing database with rows of its own.
    {
        ConnectionConfig config;
        config.database = target;
        DatabaseCreator::create(config);
        const QSqlDatabase db =
            openConnection(config, QLatin1String(ConnectionConfig::AdminAccount), QStringLiteral("own"));
        execOrFail(db, QStringLiteral("insert into sprorg (korg, nm) values (1, 'Своя')"));
    }
    closeConnection(QStringLiteral("own"));
    // Taken once the connection is closed, so this test no longer has the file open. Equal hashes
    // later mean that not a byte was touched.
    const QByteArray before = hashOf(target);

    KovctlResult r = runKovctl(QString(), {QStringLiteral("restore"), backup_, target}, {}, folder.path());
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("уже существует")), qPrintable(r.err));
    QCOMPARE(hashOf(target), before);
    QCOMPARE(leftovers(folder.path()), QStringList());

    r = runKovctl(QString(), {QStringLiteral("restore"), backup_, target, QStringLiteral("--replace")}, {},
                  folder.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Compared by content, not by hash, since a restored file need not match the original byte for
    // byte.
    QCOMPARE(contentOf(target), everyTable(tdb_->admin()));

    // A damaged backup with --replace leaves the database as it was.
    const QByteArray restored = hashOf(target);
    const QString damaged = QDir(folder.path()).filePath(QStringLiteral("short.fbk"));
    // The copy is cut, not backup_ itself, which the other tests need whole.
    QVERIFY(QFile::copy(backup_, damaged));
    QVERIFY(QFile::resize(damaged, QFileInfo(backup_).size() / 3));
    r = runKovctl(QString(), {QStringLiteral("restore"), damaged, target, QStringLiteral("--replace")}, {},
                  folder.path());
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(hashOf(target), restored);
    QCOMPARE(leftovers(folder.path()), QStringList());
}

void TestBackup::backupOfMissingDatabaseWritesNothing() {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("none.fbk"));
    const KovctlResult r = runKovctl(QDir(folder.path()).filePath(QStringLiteral("missing.fdb")),
                                     {QStringLiteral("backup"), file}, {}, folder.path());
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("Резервная копия не сделана")), qPrintable(r.err));
    // Neither the backup under its final name nor a partly written working file may remain.
    QVERIFY(!QFile::exists(file));
    QCOMPARE(leftovers(folder.path()), QStringList());
}

// Runs with a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
