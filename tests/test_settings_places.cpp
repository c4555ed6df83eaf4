// Where the programs look for the connection files and keep the per-user settings: beside the program,
// in the user's folder, in the workstation's folder; and kovctl's demo set-up for a user with no
// connection file anywhere.
#include "support/KovctlProcess.h"

#include "engine/core/KovError.h"
#include "engine/core/SettingsPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A folder no account can create files in, the superuser included.
const QString Unwritable = QStringLiteral("/proc");

void writeConnectionFile(const QString& folder, const QString& database) {
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QLatin1String(SettingsPlaces::ConnectionFile)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[ConnectionDefKov]\nServer=\nDatabase=" + database.toUtf8() + "\n");
}
} // namespace

class TestSettingsPlaces : public QObject {
    Q_OBJECT
private slots:
    void connectionFileOrder_data();
    void connectionFileOrder();
    void noConnectionFileNamesEveryFolder();
    void perUserFilesFollowTheProgramFolder();
    void demoSetUpForAUserWithoutConnectionFile();
};

void TestSettingsPlaces::connectionFileOrder_data() {
    QTest::addColumn<QStringList>("holding");
    QTest::addColumn<QString>("expected");
    QTest::newRow("beside the program first") << QStringList{"program", "user", "system"} << "program";
    QTest::newRow("then the user's folder") << QStringList{"user", "system"} << "user";
    QTest::newRow("then the workstation's") << QStringList{"system"} << "system";
    QTest::newRow("program and workstation") << QStringList{"program", "system"} << "program";
}

void TestSettingsPlaces::connectionFileOrder() {
    QFETCH(QStringList, holding);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const QDir r(root.path());
    const SettingsPlaces places{r.filePath("program"), r.filePath("user"), r.filePath("system")};
    for (const char* name : {"program", "user", "system"})
        QDir().mkpath(r.filePath(name));
    for (const QString& name : holding)
        writeConnectionFile(r.filePath(name), name + QStringLiteral(".fdb"));
    QCOMPARE(places.connectionFolder(), r.filePath(expected));
    QCOMPARE(places.requireConnectionFolder(), r.filePath(expected));
}

void TestSettingsPlaces::noConnectionFileNamesEveryFolder() {
    QTemporaryDir root;
    const QDir r(root.path());
    const SettingsPlaces places{r.filePath("program"), r.filePath("user"), r.filePath("system")};
    QCOMPARE(places.connectionFolder(), QString());
    try {
        places.requireConnectionFolder();
        QFAIL("a missing connection file was not refused");
    } catch (const KovError& e) {
        for (const QString& folder : places.connectionSearch())
            QVERIFY2(e.text().contains(folder), qPrintable(e.text()));
        QVERIFY(e.text().contains(QLatin1String("FDConnectionDefs.ini")));
    }
}

void TestSettingsPlaces::perUserFilesFollowTheProgramFolder() {
    QTemporaryDir root;
    const QDir r(root.path());
    // A writable program folder keeps them (a portable copy), and no user folder is made.
    const SettingsPlaces portable{root.path(), r.filePath("user"), r.filePath("system")};
    QCOMPARE(portable.perUserFolder(), root.path());
    QVERIFY(!QFileInfo::exists(r.filePath("user")));
    // An installed program's folder cannot be written: the user's folder is made, for the user alone.
    const SettingsPlaces installed{Unwritable, r.filePath("config/kov"), r.filePath("system")};
    QCOMPARE(installed.perUserFolder(), r.filePath("config/kov"));
    QVERIFY(QFileInfo(r.filePath("config/kov")).isDir());
    QCOMPARE(QFileInfo(r.filePath("config/kov")).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    // The package's folder is never written, even where the superuser could.
    const SettingsPlaces packaged{root.path(), r.filePath("packaged/kov"), r.filePath("system"), true};
    QCOMPARE(packaged.perUserFolder(), r.filePath("packaged/kov"));
    // Without a user folder (no home) the refusal says why.
    const SettingsPlaces homeless{Unwritable, QString(), r.filePath("system")};
    QVERIFY_THROWS_EXCEPTION(KovError, homeless.perUserFolder());
}

// kovctl copied into a folder of its own, with no connection file there nor in the user's folder: init-db
// --demo makes the demo there and writes the connection file and the payroll paths, and the next command
// finds them.
void TestSettingsPlaces::demoSetUpForAUserWithoutConnectionFile() {
    QTemporaryDir root;
    const QDir r(root.path());
    QDir().mkpath(r.filePath("bin"));
    const QString kovctl = r.filePath("bin/kovctl");
    QVERIFY(QFile::copy(QStringLiteral(KOV_BINARY_DIR "/kovctl"), kovctl));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), r.filePath("config"));
    const auto run = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(root.path());
        p.start(kovctl, args);
        p.closeWriteChannel();
        if (!p.waitForFinished(180000))
            return std::pair{-1, QString()};
        return std::pair{p.exitCode(),
                         QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };

    const auto [listStatus, listText] = run({QStringLiteral("user"), QStringLiteral("list")});
    QCOMPARE(listStatus, 1);
    QVERIFY2(listText.contains(r.filePath("config/kov")), qPrintable(listText));

    const auto [status, text] = run({QStringLiteral("init-db"), QStringLiteral("--demo")});
    QVERIFY2(status == 0, qPrintable(text));
    const QString folder = r.filePath("bin");
    QVERIFY(QFileInfo::exists(QDir(folder).filePath("kov-demo.fdb")));
    QVERIFY(QFileInfo::exists(QDir(folder).filePath("pbase01.bas")));
    const QString connection = QDir(folder).filePath("FDConnectionDefs.ini");
    QVERIFY2(text.contains(connection), qPrintable(text));
    QCOMPARE(QFileInfo(connection).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    QFile ini(QDir(folder).filePath("kov.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains(("PathZP=" + QDir(folder).filePath("pbase01.bas")).toUtf8()));

    const auto [afterStatus, afterText] = run({QStringLiteral("user"), QStringLiteral("list")});
    QVERIFY2(afterStatus == 0, qPrintable(afterText));
    QVERIFY2(afterText.contains(QLatin1String("ADMIN")), qPrintable(afterText));
    // A second set-up finds the database and does not replace it.
    QVERIFY(run({QStringLiteral("init-db"), QStringLiteral("--demo")}).first != 0);
}

QTEST_GUILESS_MAIN(TestSettingsPlaces)
#include "test_settings_places.moc"
