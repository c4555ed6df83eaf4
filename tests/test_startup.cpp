// Start-up and shutdown of a session: the settings file per workstation, the skin, the two connections,
// and what a cancelled sign-in or a failed connection leaves behind.
#include "support/ScriptedMessages.h"
#include "support/SkinLook.h"
#include "support/TestDatabase.h"
#include "support/Version1Database.h"

#include "engine/audit/ChangeLog.h"
#include "engine/core/Connections.h"
#include "engine/core/IniFile.h"
#include "engine/core/SchemaVersion.h"
#include "windows/core/Udm.h"
#include "windows/forms/Skins.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Starts a data module in the database's folder as workstation `computer`; the sign-in answers `login`.
struct Startup {
    // The login callback writes members declared after `module`, whose defaults are set only once
    // the Tdm constructor has returned. What it records is kept because the callback runs from
    // DataModuleCreate() in the constructor body, when all members are initialised.
    Startup(TestDatabase& db, const QString& computer, bool login)
        : module({QDir(db.folder()).filePath(QStringLiteral("kov")), computer}, [this, login] {
              sysOpenAtLogin = Connections::connSYS().isOpen();
              workOpenAtLogin = QSqlDatabase::contains(QLatin1String(Connections::Work));
              return login;
          }) {
        // The global is set before DataModuleCreate() so that it already points at this module
        // while start-up runs; tests also reach the module through it, as with dm->ApplySkin().
        dm = &module;
        started = module.DataModuleCreate();
    }
    // The destructor body runs before the members are destroyed, so `dm` is already null while
    // `module` shuts down.
    ~Startup() { dm = nullptr; }
    Tdm module;
    bool started = false;
    bool sysOpenAtLogin = false;
    // The two flags start at the values the tests reject, so a sign-in callback that never ran
    // fails the checks instead of passing unnoticed.
    bool workOpenAtLogin = true;
};

// The module is given the path "kov" in the database's folder, and its settings are expected
// beside it under the same base name with ".ini".
QString iniOf(const TestDatabase& db) {
    return QDir(db.folder()).filePath(QStringLiteral("kov.ini"));
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesSettingsWithEmptySkin();
    void otherWorkstationSectionIsLeftAlone();
    void settingsFileSurvivesStartAndExit_data();
    void settingsFileSurvivesStartAndExit();
    void cancelledLoginWritesSkinAndOpensNoWorkConnection();
    void skinIsKeptPerWorkstation();
    void unknownSkinGivesPlainLook();
    void failedSystemConnectionEndsWithDatabaseMessage();
    void missingConnectionFileEndsWithMessage();
    void installedProgramUsesTheUserAndWorkstationFolders();
    void olderDatabaseAtSignIn_data();
    void olderDatabaseAtSignIn();
    void newerDatabaseIsRefusedBeforeSignIn();
};

void TestStartup::firstStartCreatesSettingsWithEmptySkin() {
    TestDatabase db;
    QVERIFY(!QFile::exists(iniOf(db)));
    {
        // The inner block bounds the session: leaving it destroys the module, so the checks after
        // the block see the state that shutdown leaves.
        Startup s(db, QStringLiteral("WS-A"), true);
        QVERIFY(s.started);
        QVERIFY(s.sysOpenAtLogin);
        QVERIFY(!s.workOpenAtLogin); // the work connection opens only after the sign-in
        QVERIFY(Connections::conn().isOpen());
        QCOMPARE(c_p->IniFileName, iniOf(db));
        QCOMPARE(c_p->IniSection, QStringLiteral("WS-A"));
        QCOMPARE(c_p->SkinName, QString());
        QVERIFY(QFile::exists(iniOf(db)));
        const IniFile::Document ini = IniFile::Document::load(iniOf(db));
        // The key itself must be present; an empty value read back would not by itself show that
        // anything was written.
        QVERIFY(ini.contains(QStringLiteral("WS-A"), QStringLiteral("SkinName")));
        QCOMPARE(ini.value(QStringLiteral("WS-A"), QStringLiteral("SkinName")), QString());
    }
    // contains() looks at Qt's list of registered connection names, so shutdown must have removed
    // both connections and not just closed them.
    QVERIFY(!QSqlDatabase::contains(QLatin1String(Connections::Work)));
    QVERIFY(!QSqlDatabase::contains(QLatin1String(Connections::System)));
    // `c_p` is valid only while a module exists, which is why the tests read and change it inside
    // the block.
    QCOMPARE(c_p, nullptr);
}

void TestStartup::otherWorkstationSectionIsLeftAlone() {
    TestDatabase db;
    IniFile::write(iniOf(db), QStringLiteral("WS-B"), QStringLiteral("SkinName"), QStringLiteral("Dark"));
    IniFile::write(iniOf(db), QStringLiteral("WS-B"), QStringLiteral("LastUser"), QStringLiteral("PETROV"));
    {
        Startup s(db, QStringLiteral("WS-A"), true);
        QVERIFY(s.started);
        QCOMPARE(c_p->SkinName, QString()); // not WS-B's skin
        // Nothing is written for WS-A before the exit.
        QVERIFY(IniFile::Document::load(iniOf(db)).keys(QStringLiteral("WS-A")).isEmpty());
        // The exit takes the skin from this field, so assigning it is enough to have "Blue" saved;
        // no skin is applied to the application here.
        c_p->SkinName = QStringLiteral("Blue");
    }
    const IniFile::Document ini = IniFile::Document::load(iniOf(db));
    QCOMPARE(ini.value(QStringLiteral("WS-A"), QStringLiteral("SkinName")), QStringLiteral("Blue"));
    QCOMPARE(ini.value(QStringLiteral("WS-B"), QStringLiteral("SkinName")), QStringLiteral("Dark"));
    QCOMPARE(ini.value(QStringLiteral("WS-B"), QStringLiteral("LastUser")), QStringLiteral("PETROV"));
    // The exit adds the skin name alone to the new section: another section's LastUser must not be
    // copied into it.
    QVERIFY(!ini.contains(QStringLiteral("WS-A"), QStringLiteral("LastUser")));
}

void TestStartup::settingsFileSurvivesStartAndExit_data() {
    QTest::addColumn<QString>("skinAtExit");
    QTest::addColumn<QByteArray>("skinLineAfter");
    // QTest stores a plain string literal streamed into a row as a QString, which matches the
    // first column; the second needs an explicit QByteArray.
    QTest::newRow("skin kept") << "Dark" << QByteArray("SkinName=Dark\r\n");
    QTest::newRow("skin changed") << "Blue" << QByteArray("SkinName=Blue\r\n");
}

void TestStartup::settingsFileSurvivesStartAndExit() {
    // The payroll import's Windows paths, a line someone typed by hand and another workstation's
    // section: start-up reads past them and the exit writes the skin name alone.
    QFETCH(QString, skinAtExit);
    QFETCH(QByteArray, skinLineAfter);
    TestDatabase db;
    // The file is built from raw bytes with CRLF line ends, and SkinName sits between `head` and
    // `tail`. The exit therefore has to replace one line in the middle of a section and leave both
    // sides as they are.
    const QByteArray head("; shared by all workstations\r\n[Options]\r\nPathZP=C:\\ZP\\DATA\r\nModeZP=1\r\n"
                          "PathNSI=C:\\NSI\\\r\nthis line has no equals sign\r\n\r\n[WS-A]\r\n");
    const QByteArray tail("LastUser=Иванов\r\n\r\n[WS-B]\r\nSkinName=Light\r\n");
    {
        QFile file(iniOf(db));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(head + "SkinName=Dark\r\n" + tail);
    }
    ScriptedMessages messages;
    {
        Startup s(db, QStringLiteral("WS-A"), true);
        QVERIFY(s.started);
        QCOMPARE(c_p->SkinName, QStringLiteral("Dark"));
        c_p->SkinName = skinAtExit;
    }
    // value(0) gives a default entry for an empty list, so building the failure text is harmless
    // in the expected case of no messages.
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.value(0).text));
    QFile file(iniOf(db));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The comparison is byte for byte: comments, blank lines, the line without an equals sign,
    // CRLF ends and the Cyrillic user name must all come back unchanged.
    QCOMPARE(file.readAll(), head + skinLineAfter + tail);
    // Backslashes are ordinary characters to the reader: C:\ZP\DATA must not be treated as
    // containing escape sequences.
    QCOMPARE(IniFile::read(iniOf(db), QStringLiteral("Options"), QStringLiteral("PathZP")),
             QStringLiteral("C:\\ZP\\DATA"));
    // The palette belongs to the whole process, so the plain look is restored for the tests that
    // follow.
    Skins::applyToApplication(QString());
}

// DataModuleCreate() returns false when the callback refuses, yet the module still owns its
// settings until it is destroyed. The skin changes from Light to Dark after the refusal, so
// finding Dark in the file proves that the exit wrote it.
void TestStartup::cancelledLoginWritesSkinAndOpensNoWorkConnection() {
    TestDatabase db;
    IniFile::write(iniOf(db), QStringLiteral("WS-A"), QStringLiteral("SkinName"), QStringLiteral("Light"));
    ScriptedMessages messages;
    {
        Startup s(db, QStringLiteral("WS-A"), false);
        QVERIFY(!s.started);
        QVERIFY(!QSqlDatabase::contains(QLatin1String(Connections::Work)));
        c_p->SkinName = QStringLiteral("Dark"); // what the exit must write even so
    }
    QVERIFY(messages.shown.isEmpty()); // a cancelled sign-in ends without a message
    QCOMPARE(IniFile::read(iniOf(db), QStringLiteral("WS-A"), QStringLiteral("SkinName")),
             QStringLiteral("Dark"));
}

// Three sessions share one settings file: WS-A picks Dark, WS-B must still start with no skin, and
// WS-A must then get Dark back from the file, both as the setting and as the palette.
void TestStartup::skinIsKeptPerWorkstation() {
    TestDatabase db;
    {
        Startup a(db, QStringLiteral("WS-A"), true);
        dm->ApplySkin(QStringLiteral("Dark"));
        // skinLookMismatch() returns an empty string when the palette has the expected look;
        // otherwise its text appears in the failure report.
        QCOMPARE(skinLookMismatch(QApplication::palette(), true), QString());
    }
    {
        Startup b(db, QStringLiteral("WS-B"), true);
        QCOMPARE(c_p->SkinName, QString());
    }
    {
        Startup again(db, QStringLiteral("WS-A"), true);
        QCOMPARE(c_p->SkinName, QStringLiteral("Dark"));
        QCOMPARE(skinLookMismatch(QApplication::palette(), true), QString());
        // Returns the application to the plain look, because the palette outlives this session.
        dm->ApplySkin(QString());
    }
}

void TestStartup::unknownSkinGivesPlainLook() {
    TestDatabase db;
    IniFile::write(iniOf(db), QStringLiteral("WS-A"), QStringLiteral("SkinName"),
                   QStringLiteral("NoSuchSkin"));
    // Any skin left by an earlier test is removed first, so that `plain` really is the colour
    // without a skin.
    Skins::applyToApplication(QString());
    const QColor plain = QApplication::palette().color(QPalette::Window);
    Startup s(db, QStringLiteral("WS-A"), true);
    QVERIFY(s.started);
    QCOMPARE(c_p->SkinName, QStringLiteral("NoSuchSkin")); // kept as the user's setting
    QCOMPARE(QApplication::palette().color(QPalette::Window), plain);
}

void TestStartup::failedSystemConnectionEndsWithDatabaseMessage() {
    TestDatabase db;
    // The changed copy is saved over the connection settings in the module's folder. It names a
    // database file that does not exist, so the first connection fails.
    ConnectionConfig broken = db.config();
    broken.database = QDir(db.folder()).filePath(QStringLiteral("missing.fdb"));
    broken.server.clear();
    broken.save(db.folder());
    ScriptedMessages messages;
    bool loginShown = false;
    {
        // Tdm is built directly here, since all the callback has to record is whether the sign-in
        // was reached at all.
        Tdm module({QDir(db.folder()).filePath(QStringLiteral("kov")), QStringLiteral("WS-A")}, [&] {
            loginShown = true;
            return true;
        });
        QVERIFY(!module.DataModuleCreate());
    }
    QVERIFY(!loginShown);
    // One failure gives exactly one box, and it must name the database file so that the user can
    // tell what was not found.
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].kind, ScriptedMessages::Kind::Error);
    QVERIFY2(messages.shown[0].text.contains(QLatin1String("missing.fdb")),
             qPrintable(messages.shown[0].text));
    // The exit still wrote the settings.
    QVERIFY(QFile::exists(iniOf(db)));
}

void TestStartup::missingConnectionFileEndsWithMessage() {
    // The folder is empty, so there is no connection file to read, and start-up must stop before
    // the sign-in with a message naming that file.
    QTemporaryDir folder;
    ScriptedMessages messages;
    bool loginShown = false;
    {
        Tdm module({QDir(folder.path()).filePath(QStringLiteral("kov")), QStringLiteral("WS-A")}, [&] {
            loginShown = true;
            return true;
        });
        QVERIFY(!module.DataModuleCreate());
    }
    QVERIFY(!loginShown);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).size(), 1);
    QVERIFY(messages.shown[0].text.contains(QLatin1String("FDConnectionDefs.ini")));
}

// An installed program: its folder cannot be written and holds no connection file. The workstation's
// connection file is used, and the settings go to the user's own folder.
void TestStartup::installedProgramUsesTheUserAndWorkstationFolders() {
    TestDatabase db;
    QTemporaryDir home;
    // filePath() only composes the path: config/kov does not exist yet, so the program has to
    // create the folders before it can save its settings there.
    const QString userFolder = QDir(home.path()).filePath(QStringLiteral("config/kov"));
    // On Linux ordinary files cannot be created in /proc, even by root, so the program's folder is
    // unwritable whoever runs the test. The database's folder, which holds a connection file,
    // plays the workstation's folder.
    SettingsPlaces places{QStringLiteral("/proc"), userFolder, db.folder()};
    {
        Tdm module({QStringLiteral("/usr/bin/kov"), QStringLiteral("WS-A"), places}, [] { return true; });
        dm = &module;
        QVERIFY(module.DataModuleCreate());
        dm = nullptr;
        QCOMPARE(c_p->IniFileName, QDir(userFolder).filePath(QStringLiteral("kov.ini")));
        QVERIFY(Connections::conn().isOpen());
    }
    QVERIFY(IniFile::Document::load(QDir(userFolder).filePath(QStringLiteral("kov.ini")))
                .contains(QStringLiteral("WS-A"), QStringLiteral("SkinName")));
    // The workstation's folder supplies only the connection; no settings file may appear there.
    QVERIFY(!QFile::exists(iniOf(db)));
}

namespace {
// Reads the version through a connection of its own, so the answer does not depend on the session
// under test. The inner block destroys the QSqlDatabase handle before closeConnection(), since Qt
// warns when a connection is removed while handles to it remain.
int versionOf(const ConnectionConfig& config) {
    const QString name = QStringLiteral("version_probe");
    int version = 0;
    {
        const QSqlDatabase db = openConnection(config, QLatin1String(ConnectionConfig::AdminAccount), name);
        version = SchemaVersion::of(db);
    }
    closeConnection(name);
    return version;
}

// Who the change log says upgraded the database, and from where: "user|workstation" of each upgrade entry.
QStringList upgradersOf(const ConnectionConfig& config) {
    const QString name = QStringLiteral("log_probe");
    QStringList upgraders;
    {
        const QSqlDatabase db = openConnection(config, QLatin1String(ConnectionConfig::AdminAccount), name);
        // Only upgrade entries are read, so other logged changes cannot get into the comparison.
        ChangeLog::Filter filter;
        filter.kind = ChangeLog::Kind::Upgrade;
        for (const ChangeLog::Entry& e : ChangeLog::read(db, filter))
            upgraders << e.user + QLatin1Char('|') + e.workstation;
    }
    closeConnection(name);
    return upgraders;
}
} // namespace

void TestStartup::olderDatabaseAtSignIn_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("agrees");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("upgraded");
    QTest::newRow("administrator upgrades") << 0 << true << true << true;
    QTest::newRow("administrator declines") << 0 << false << false << false;
    // The queued answer is Yes, yet nothing may be upgraded: this user gets an error instead of a
    // question, so the answer stays unused.
    QTest::newRow("other user is told") << 1 << true << false << false;
}

void TestStartup::olderDatabaseAtSignIn() {
    QFETCH(int, status);
    QFETCH(bool, agrees);
    QFETCH(bool, started);
    QFETCH(bool, upgraded);
    QTemporaryDir folder;
    const ConnectionConfig config = restoreVersion1Demo(folder.path());
    // The expected text is built from the same VersionError class, from version 1 to the program's
    // own version, so the test needs no change when the program's version grows.
    const QString older = SchemaVersion::VersionError(1, SchemaVersion::programVersion()).text();
    ScriptedMessages messages;
    messages.answers.enqueue(agrees ? TMessages::Answer::Yes : TMessages::Answer::No);
    bool loginShown = false;
    {
        Tdm module({QDir(folder.path()).filePath(QStringLiteral("kov")), QStringLiteral("WS-A")}, [&] {
            loginShown = true;
            // The callback plays the sign-in form by filling in the user's status and name. Status
            // 0 is the administrator in these cases, and the offer to upgrade depends on it, so
            // the decision has to come after the sign-in.
            c_p->UserStatus = status;
            c_p->UserName = QStringLiteral("ГЛАВБУХ");
            return true;
        });
        dm = &module;
        QCOMPARE(module.DataModuleCreate(), started);
        QCOMPARE(Connections::conn().isOpen(), started);
        dm = nullptr;
    }
    QVERIFY(loginShown);
    // The version is read after the module has gone, so it is the state left in the database and
    // not one seen inside the session.
    QCOMPARE(versionOf(config), upgraded ? SchemaVersion::programVersion() : 1);
    if (status != 0) {
        QCOMPARE(messages.texts(), QStringList{older});
        QCOMPARE(messages.shown[0].kind, ScriptedMessages::Kind::Error);
        return;
    }
    QCOMPARE(messages.shown[0].kind, ScriptedMessages::Kind::YesNo);
    // The question opens with the same sentence other users get as an error and may continue after
    // it, hence startsWith() and not equality.
    QVERIFY2(messages.shown[0].text.startsWith(older), qPrintable(messages.shown[0].text));
    if (upgraded) {
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown[1].kind, ScriptedMessages::Kind::Information);
        QVERIFY2(messages.shown[1].text.contains(QLatin1String(".fbk")), qPrintable(messages.shown[1].text));
        // Exactly one backup must lie beside the database, and the closing message must mention a
        // .fbk file.
        const QStringList backups = QDir(folder.path()).entryList({QStringLiteral("kov-v1-v1-*.fbk")});
        QCOMPARE(backups.size(), 1);
        // The upgrade is logged as the signed-in administrator's, from this workstation.
        const QStringList upgraders = upgradersOf(config);
        QVERIFY(!upgraders.isEmpty());
        // An upgrade may log several entries. The expected list repeats the same pair as many
        // times as there are entries, so each one must carry this user and workstation.
        QCOMPARE(upgraders, QStringList(upgraders.size(), QStringLiteral("ГЛАВБУХ|WS-A")));
    } else {
        QCOMPARE(messages.shown.size(), 1);
    }
}

void TestStartup::newerDatabaseIsRefusedBeforeSignIn() {
    TestDatabase db;
    // Raising the stored version by one makes the database newer than the program.
    execOrFail(db.admin(), QStringLiteral("update dbver set ver = ver + 1"));
    ScriptedMessages messages;
    bool loginShown = false;
    {
        Tdm module({QDir(db.folder()).filePath(QStringLiteral("kov")), QStringLiteral("WS-A")}, [&] {
            loginShown = true;
            return true;
        });
        QVERIFY(!module.DataModuleCreate());
    }
    // Unlike an older database, which is dealt with after the sign-in, a newer one offers no
    // choice to any user, so the sign-in is not shown.
    QVERIFY(!loginShown);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error),
             QStringList{QStringLiteral("База данных новее программы")});
}

// The skin tests read QApplication's palette, so this main must create a full application object.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
