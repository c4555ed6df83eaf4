// Where the programs look for the connection files and keep the per-user settings: beside the program,
// in the user's folder, in the workstation's folder; and kovctl's demo set-up for a user with no
// connection file anywhere.
#include "support/KovctlProcess.h"

#include "engine/core/ConnectionConfig.h"
#include "engine/core/ConnectionFileAccess.h"
#include "engine/core/KovError.h"
#include "engine/core/SettingsPlaces.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

Q_DECLARE_METATYPE(ConnectionFileAccess::Place)

namespace {
// A folder no account can create files in, the superuser included.
const QString Unwritable = QStringLiteral("/proc");

void writeConnectionFile(const QString& folder, const QString& database, const QByteArray& more = {}) {
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QLatin1String(SettingsPlaces::ConnectionFile)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[ConnectionDefKov]\nServer=\nDatabase=" + database.toUtf8() + "\n" + more);
}

// The permissions of a mode as chmod takes it (0640).
QFileDevice::Permissions permissionsOf(int mode) {
    QFileDevice::Permissions p;
    const std::pair<int, QFileDevice::Permission> bits[] = {
        {0400, QFileDevice::ReadOwner}, {0200, QFileDevice::WriteOwner}, {0100, QFileDevice::ExeOwner},
        {0040, QFileDevice::ReadGroup}, {0020, QFileDevice::WriteGroup}, {0010, QFileDevice::ExeGroup},
        {0004, QFileDevice::ReadOther}, {0002, QFileDevice::WriteOther}, {0001, QFileDevice::ExeOther}};
    for (const auto& [bit, permission] : bits)
        if (mode & bit)
            p |= permission;
    return p;
}

const QString OwnOnly = QStringLiteral(
    "Внимание: файл PATH содержит пароли и доступен для чтения другим пользователям. Оставьте доступ к нему "
    "только владельцу: chmod 600 PATH");
const QString WorkstationRemedy = QStringLiteral(
    "Оставьте доступ к нему администратору и группе kov: sudo chown root:kov PATH && sudo chmod 640 PATH");
const QString EveryoneReads =
    QStringLiteral(
        "Внимание: файл PATH содержит пароли и доступен для чтения всем пользователям компьютера. ") +
    WorkstationRemedy;
} // namespace

class TestSettingsPlaces : public QObject {
    Q_OBJECT
private slots:
    void connectionFileOrder_data();
    void connectionFileOrder();
    void noConnectionFileNamesEveryFolder();
    void perUserFilesFollowTheProgramFolder();
    void passwordFileWarning_data();
    void passwordFileWarning();
    void loadWarnsForTheFilesPlace_data();
    void loadWarnsForTheFilesPlace();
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

// A file of one account is its owner's alone; the workstation's file in /etc/kov is root's and the group
// kov's (chown root:kov, chmod 640, as the README sets it up): telling its administrator to make it 600
// would lock every user out.
void TestSettingsPlaces::passwordFileWarning_data() {
    using Place = ConnectionFileAccess::Place;
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("expected"); // PATH stands for the file
    QTest::newRow("own, owner only") << Place::Own << 0600 << "users"
                                     << "";
    QTest::newRow("own, owner reads only") << Place::Own << 0400 << "users"
                                           << "";
    QTest::newRow("own, group kov reads") << Place::Own << 0640 << "kov" << OwnOnly;
    QTest::newRow("own, others read") << Place::Own << 0604 << "users" << OwnOnly;
    QTest::newRow("own, everyone reads") << Place::Own << 0644 << "users" << OwnOnly;
    QTest::newRow("workstation, as the README sets it up") << Place::Workstation << 0640 << "kov"
                                                           << "";
    QTest::newRow("workstation, root alone") << Place::Workstation << 0600 << "root"
                                             << "";
    QTest::newRow("workstation, group kov writes too") << Place::Workstation << 0660 << "kov"
                                                       << "";
    QTest::newRow("workstation, others read") << Place::Workstation << 0644 << "kov" << EveryoneReads;
    QTest::newRow("workstation, others read, group not kov")
        << Place::Workstation << 0604 << "root" << EveryoneReads;
    QTest::newRow("workstation, another group reads")
        << Place::Workstation << 0640 << "users"
        << QStringLiteral(
               "Внимание: файл PATH содержит пароли и доступен для чтения группе users, а не группе "
               "kov. ") +
               WorkstationRemedy;
    QTest::newRow("workstation, another group that cannot read") << Place::Workstation << 0600 << "users"
                                                                 << "";
}

void TestSettingsPlaces::passwordFileWarning() {
    QFETCH(ConnectionFileAccess::Place, place);
    QFETCH(int, mode);
    QFETCH(QString, group);
    QFETCH(QString, expected);
    const QString path = QStringLiteral("/etc/kov/FDConnectionDefs.ini");
    QCOMPARE(ConnectionFileAccess::warning(path, place, permissionsOf(mode), group),
             QString(expected).replace(QStringLiteral("PATH"), path));
}

// The program reads a real file where the places put it: the workstation's folder gets the workstation's
// advice, the user's folder the owner-only one (the test's files belong to the tester's own group).
void TestSettingsPlaces::loadWarnsForTheFilesPlace_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("user's folder, 640") << "user" << 0640 << OwnOnly;
    QTest::newRow("user's folder, 600") << "user" << 0600 << "";
    QTest::newRow("workstation's folder, 644") << "system" << 0644 << EveryoneReads;
    QTest::newRow("workstation's folder, 600") << "system" << 0600 << "";
    QTest::newRow("beside the program, 604") << "program" << 0604 << OwnOnly;
}

void TestSettingsPlaces::loadWarnsForTheFilesPlace() {
    QFETCH(QString, place);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const QDir r(root.path());
    const SettingsPlaces places{r.filePath("program"), r.filePath("user"), r.filePath("system")};
    writeConnectionFile(r.filePath(place), QStringLiteral("kov.fdb"), "Password_USR_KOV=secret\n");
    const QString file = QDir(r.filePath(place)).filePath(QLatin1String(SettingsPlaces::ConnectionFile));
    QVERIFY(QFile::setPermissions(file, permissionsOf(mode)));
    QStringList warnings;
    ConnectionConfig::setWarningReporter([&warnings](const QString& text) { warnings << text; });
    const ConnectionConfig config = ConnectionConfig::load(places);
    ConnectionConfig::setWarningReporter({});
    QCOMPARE(config.usrPassword, QStringLiteral("secret"));
    QCOMPARE(warnings,
             expected.isEmpty() ? QStringList{} : QStringList{QString(expected).replace("PATH", file)});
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
    // A second set-up finds the demo there and replaces nothing of it (status 1: failed, nothing changed).
    const QDateTime written = QFileInfo(QDir(folder).filePath("kov-demo.fdb")).lastModified();
    const auto [againStatus, againText] = run({QStringLiteral("init-db"), QStringLiteral("--demo")});
    QCOMPARE(againStatus, 1);
    QCOMPARE(againText.trimmed(), QStringLiteral("Файл %1 уже существует: демонстрационные базы зарплаты не "
                                                 "записываются поверх него")
                                      .arg(QDir(folder).filePath("pbase01.bas")));
    QCOMPARE(QFileInfo(QDir(folder).filePath("kov-demo.fdb")).lastModified(), written);
}

QTEST_GUILESS_MAIN(TestSettingsPlaces)
#include "test_settings_places.moc"
