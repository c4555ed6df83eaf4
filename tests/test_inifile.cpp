// The settings files (kov.ini, Settings.ini, FDConnectionDefs.ini, FDDrivers.ini): values are read as
// written - backslashes included - and changing one key leaves every other byte of the file alone.
#include "engine/core/ConnectionConfig.h"
#include "engine/core/IniFile.h"
#include "engine/core/KovError.h"
#include "engine/core/Ucompar.h"
#include "support/FullDisk.h"
#include "windows/forms/GeometryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {
// A value expected from the file: `value` null means the key must not be there.
struct Read {
    QString section;
    QString key;
    // A null string, written {} in the rows, and an empty one are different expectations:
    // LastUser= in the file reads as an empty value, a key that is not there reads as the default.
    QString value;
};
using Reads = QList<Read>;

// Opened without QIODevice::Text, so line ends arrive as they are on disk and CRLF can be told
// from LF. The marker keeps a file that cannot be opened from comparing equal to an empty one.
QByteArray fileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

// Replaces whatever the file held. The file is closed when f goes out of scope, so the code under
// test opens it with the bytes already written out.
bool putFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Passed to IniFile::read as the default. No test file contains this text, so getting it back
// means the key was not found, which an empty default could not tell from an empty value.
QString missing() {
    return QStringLiteral("<missing>");
}

// The owner, group and other bits (Qt adds the current user's own, which depend on who runs the test).
QFileDevice::Permissions modeOf(const QString& file) {
    // For a file of mode 0600 read by its owner, Qt reports ReadOwner, WriteOwner, ReadUser and
    // WriteUser; the mask leaves the first two, which compare equal to what the test asked for.
    return QFile::permissions(file) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}
} // namespace

// Lets a list of reads travel in a test data column, which stores its values by meta-type. The
// macro has to stand at global scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Reads)

class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // The folder is shared by the test functions of one run, so each uses file names of its own;
    // newFileGetsGivenPermissions depends on its file not being there yet.
    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void awkwardFiles_data();
    void awkwardFiles();
    void sameValueLeavesFileAlone();
    void unwritableValueIsRefused_data();
    void unwritableValueIsRefused();
    void failedWriteIsReported();
    void fullDiskKeepsTheOldFile();
    void newFileGetsGivenPermissions();
    void connectionFileValuesAsWritten_data();
    void connectionFileValuesAsWritten();
    void connectionSaveKeepsRestOfFileAndPermissions();
    void geometryRoundTripKeepsOtherSections();
};

// Each row is one file, the reads expected from it, a single write and the complete bytes expected
// afterwards. Comparing whole files is what shows that comments, blank lines, line ends and
// neighbouring keys survive the write.
void TestIniFile::awkwardFiles_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after"); // the whole file once the key is written

    // The values must be streamed in the order of the columns above. The typed parameters fix that
    // order once, and let a row give its reads as a braced list.
    auto row = [](const char* name, const QByteArray& before, const Reads& reads, const QString& section,
                  const QString& key, const QString& value, const QByteArray& after) {
        QTest::newRow(name) << before << reads << section << key << value << after;
    };
    // On disk the last path is \\server\nsi\t. A reader that took backslashes as escapes would
    // turn its \n and \t into a line end and a tab, and the first path would lose its backslashes.
    row("backslashes", "[Options]\r\nPathZP=C:\\ZP\\DATA\r\nModeZP=1\r\nPathNSI=\\\\server\\nsi\\t\r\n",
        {{"Options", "PathZP", "C:\\ZP\\DATA"},
         {"Options", "PathNSI", "\\\\server\\nsi\\t"},
         {"Options", "ModeZP", "1"}},
        "Options", "PathZP", "D:\\new\\path",
        "[Options]\r\nPathZP=D:\\new\\path\r\nModeZP=1\r\nPathNSI=\\\\server\\nsi\\t\r\n");
    // A backslash before the line end must not join the next line to the value, or ModeZP would
    // disappear. The new key goes after the last key of [Options], before the header of [WS-A].
    row("trailing backslash", "[Options]\nPathZP=C:\\ZP\\\nModeZP=1\n[WS-A]\nSkinName=Dark\n",
        {{"Options", "PathZP", "C:\\ZP\\"}, {"Options", "ModeZP", "1"}, {"WS-A", "SkinName", "Dark"}},
        "Options", "PathNSI", "C:\\NSI\\",
        "[Options]\nPathZP=C:\\ZP\\\nModeZP=1\nPathNSI=C:\\NSI\\\n[WS-A]\nSkinName=Dark\n");
    // A semicolon starts a comment at the beginning of a line, not inside a value. The new
    // LastUser goes right after SkinName, the last real key, ahead of the trailing comments; the
    // commented-out LastUser is neither read nor overwritten.
    row("comments",
        "; kov settings\n# one section per computer\n[WS-A]\n; the look\nSkinName=Dark ; part of the value\n"
        "  # indented\n;LastUser=commented\n",
        {{"WS-A", "SkinName", "Dark ; part of the value"}, {"WS-A", "LastUser", {}}}, "WS-A", "LastUser",
        "IVANOV",
        "; kov settings\n# one section per computer\n[WS-A]\n; the look\nSkinName=Dark ; part of the value\n"
        "LastUser=IVANOV\n  # indented\n;LastUser=commented\n");
    // The header without its bracket is skipped like the other lines: LastUser stays in WS-A.
    row("malformed lines",
        "[WS-A]\nSkinName=Dark\nthis line has no equals sign\n=no key\n[Options\nLastUser=IVANOV\n"
        "[WS-B]\nSkinName=Blue\n",
        {{"WS-A", "SkinName", "Dark"},
         {"WS-A", "LastUser", "IVANOV"},
         {"Options", "LastUser", {}},
         {"WS-B", "SkinName", "Blue"}},
        "WS-A", "LastUser", "PETROV",
        "[WS-A]\nSkinName=Dark\nthis line has no equals sign\n=no key\n[Options\nLastUser=PETROV\n"
        "[WS-B]\nSkinName=Blue\n");
    // Only Latin letters match in either case.
    row("cyrillic", "[Опции]\nПуть=Д:\\Зарплата\\Данные\nРежим=1\n[WS-A]\nLastUser=Иванов\n",
        {{"Опции", "Путь", "Д:\\Зарплата\\Данные"}, {"WS-A", "LastUser", "Иванов"}, {"опции", "Путь", {}}},
        "Опции", "Режим", "второй",
        "[Опции]\nПуть=Д:\\Зарплата\\Данные\nРежим=второй\n[WS-A]\nLastUser=Иванов\n");
    // Section and key are asked for in another case than the file has. They must match, and the
    // line must keep the file's own spelling: SKINNAME changes SkinName=Blue to SkinName=Light, in
    // the second section alone.
    row("two workstations",
        "[WS-A]\nSkinName=Dark\nLastUser=IVANOV\n\n[WS-B]\nSkinName=Blue\nLastUser=PETROV\n",
        {{"WS-A", "LastUser", "IVANOV"}, {"ws-b", "lastuser", "PETROV"}, {"WS-C", "LastUser", {}}}, "ws-b",
        "SKINNAME", "Light",
        "[WS-A]\nSkinName=Dark\nLastUser=IVANOV\n\n[WS-B]\nSkinName=Light\nLastUser=PETROV\n");
    // The new key follows SkinName directly, so the two blank lines that separate the sections
    // stay in front of [Options].
    row("blank lines", "\n\n[WS-A]\n\n\nSkinName=Dark\n\n\n[Options]\n\nModeZP=1\n\n",
        {{"WS-A", "SkinName", "Dark"}, {"Options", "ModeZP", "1"}}, "WS-A", "LastUser", "IVANOV",
        "\n\n[WS-A]\n\n\nSkinName=Dark\nLastUser=IVANOV\n\n\n[Options]\n\nModeZP=1\n\n");
    // A section the file lacks is added at the end after one blank line, with the CRLF line ends
    // the file already uses.
    row("CRLF, new section", "[WS-A]\r\nSkinName=Dark\r\n", {{"WS-A", "SkinName", "Dark"}}, "Options",
        "PathZP", "C:\\ZP\\DATA", "[WS-A]\r\nSkinName=Dark\r\n\r\n[Options]\r\nPathZP=C:\\ZP\\DATA\r\n");
    // Keys above the first header belong to the section with the empty name. They are no defaults
    // for the named sections: Version is not found in WS-A.
    row("key before any section", "Version=3\n[WS-A]\nSkinName=Dark\n",
        {{"", "Version", "3"}, {"WS-A", "Version", {}}}, "", "Version", "4",
        "Version=4\n[WS-A]\nSkinName=Dark\n");
    // With no key above the first header to follow, the new one becomes the first line, ahead of
    // the comment. Put after the header, it would belong to WS-A.
    row("new key above the first section", "; settings\n[WS-A]\nSkinName=Dark\n", {{"", "SkinName", {}}}, "",
        "Version", "1", "Version=1\n; settings\n[WS-A]\nSkinName=Dark\n");
    // The last line gets the CRLF it lacked, because the new key must start on its own line; the
    // file then still ends without a line end.
    row("no final line end", "[WS-A]\r\nSkinName=Dark", {{"WS-A", "SkinName", "Dark"}}, "WS-A", "LastUser",
        "IVANOV", "[WS-A]\r\nSkinName=Dark\r\nLastUser=IVANOV");
    // Of two equal keys the first is the one read and the one changed. A section that appears
    // twice is searched in both places: LastUser is found under [ws-a], although [WS-A] comes
    // first.
    row("repeated key and section",
        "[WS-A]\nSkinName=Dark\nSkinName=Blue\n[Options]\nModeZP=1\n[ws-a]\nLastUser=IVANOV\n",
        {{"WS-A", "SkinName", "Dark"}, {"WS-A", "LastUser", "IVANOV"}}, "WS-A", "SkinName", "Light",
        "[WS-A]\nSkinName=Light\nSkinName=Blue\n[Options]\nModeZP=1\n[ws-a]\nLastUser=IVANOV\n");
    // Blanks inside the brackets and around key and value are not part of them. On writing, the
    // new value loses its own blanks and takes the place of Dark alone, so the two spaces before
    // it and the space and tab after it stay.
    row("blanks around the value", "[ WS-A ]\n  SkinName =  Dark \t\nLastUser=\n",
        {{"WS-A", "SkinName", "Dark"}, {"WS-A", "LastUser", ""}}, "WS-A", "SkinName", " Blue ",
        "[ WS-A ]\n  SkinName =  Blue \t\nLastUser=\n");
    // The mark must not hide the first header, and has to remain the first three bytes: a key
    // added at the top goes after it, not before.
    row("byte-order mark", "\xEF\xBB\xBF[WS-A]\nSkinName=Dark\n", {{"WS-A", "SkinName", "Dark"}}, "",
        "Version", "1", "\xEF\xBB\xBFVersion=1\n[WS-A]\nSkinName=Dark\n");
    // The first section of an empty file gets no blank line before it. A null value is written as
    // a key with nothing after the equals sign, not left out.
    row("empty file", "", {{"WS-A", "SkinName", {}}}, "WS-A", "SkinName", QString(), "[WS-A]\nSkinName=\n");
}

// Reads are checked before the write and again after it, the second time without the key that was
// written, whose value is compared on its own.
void TestIniFile::awkwardFiles() {
    QFETCH(QByteArray, before);
    QFETCH(Reads, reads);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    const QString file = path(QStringLiteral("awkward.ini"));
    QVERIFY(putFile(file, before));
    for (const Read& r : reads) {
        const QString expected = r.value.isNull() ? missing() : r.value;
        QCOMPARE(IniFile::read(file, r.section, r.key, missing()), expected);
    }

    IniFile::write(file, section, key, value);
    QCOMPARE(fileText(file), after);
    // " Blue " comes back as "Blue". The null value of the empty file comes back as an empty
    // string, which QString compares equal to null; a key that had not been written would give the
    // marker instead.
    QCOMPARE(IniFile::read(file, section, key, missing()), value.trimmed());
    // Everything else reads as it did.
    for (const Read& r : reads)
        if (!(r.section.compare(section, Qt::CaseInsensitive) == 0 &&
              r.key.compare(key, Qt::CaseInsensitive) == 0))
            QCOMPARE(IniFile::read(file, r.section, r.key, missing()),
                     r.value.isNull() ? missing() : r.value);
}

void TestIniFile::sameValueLeavesFileAlone() {
    // A file this program did not write, with a stray line: setting a key to the value it has must not
    // rewrite it (at exit every workstation writes its skin name).
    const QString file = path(QStringLiteral("same.ini"));
    // Blanks after the header, mixed line ends, spaces around the equals sign and a stray line:
    // details that a file built anew from its parsed values would lose.
    const QByteArray text("[WS-A]  \r\nSkinName = Dark\nstray\n");
    QVERIFY(putFile(file, text));
    IniFile::Document doc = IniFile::Document::load(file);
    doc.setValue(QStringLiteral("WS-A"), QStringLiteral("SkinName"), QStringLiteral("Dark"));
    // The byte comparison below cannot tell an untouched file from one rewritten with the same
    // bytes, so the document is asked directly whether it sees a change.
    QVERIFY(!doc.isModified());
    IniFile::write(file, QStringLiteral("WS-A"), QStringLiteral("SkinName"), QStringLiteral("Dark"));
    QCOMPARE(fileText(file), text);
}

// Each row has a section, key or value that could not be read back from a one-line key=value
// entry.
void TestIniFile::unwritableValueIsRefused_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Written as is, this would give LastUser=IVANOV followed by a stray line PETROV, so half of
    // the value would be lost without notice.
    QTest::newRow("value over two lines") << "WS-A"
                                          << "LastUser"
                                          << "IVANOV\nPETROV";
    // Before the line end, the carriage return would become part of a CRLF and not of the value.
    QTest::newRow("value with a carriage return") << "WS-A"
                                                  << "LastUser"
                                                  << "IVANOV\r";
    // The line would be Last=User=x, which, split at its first equals sign, is the key Last with
    // the value User=x.
    QTest::newRow("key with an equals sign") << "WS-A"
                                             << "Last=User"
                                             << "x";
    QTest::newRow("key that reads as a comment") << "WS-A"
                                                 << ";LastUser"
                                                 << "x";
    // A line that starts with the equals sign is skipped by the reader, as =no key in the
    // malformed lines above.
    QTest::newRow("empty key") << "WS-A"
                               << ""
                               << "x";
    // The header would be [WS]A], where the first bracket already closes the name.
    QTest::newRow("section with a bracket") << "WS]A"
                                            << "LastUser"
                                            << "x";
}

void TestIniFile::unwritableValueIsRefused() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString file = path(QStringLiteral("refused.ini"));
    const QByteArray text("[WS-A]\nLastUser=SIDOROV\n");
    QVERIFY(putFile(file, text));
    // The exception alone is not enough: the comparison after it catches a write that touches the
    // file first and refuses afterwards.
    QVERIFY_THROWS_EXCEPTION(KovError, IniFile::write(file, section, key, value));
    QCOMPARE(fileText(file), text);
}

void TestIniFile::failedWriteIsReported() {
    // A folder that cannot exist (its parent is a file) fails for every user, root included.
    QVERIFY(putFile(path(QStringLiteral("plain")), "x"));
    const QString file = path(QStringLiteral("plain/kov.ini"));
    try {
        IniFile::write(file, QStringLiteral("WS-A"), QStringLiteral("SkinName"), QStringLiteral("Dark"));
        // Reached when write returns normally. QFAIL records the failure and returns from the
        // function.
        QFAIL("the write was reported as done");
    } catch (const KovError& e) {
        // The user needs to know which file could not be written, so the message must hold its
        // path.
        QVERIFY2(e.text().contains(file), qPrintable(e.text()));
    }
}

// A write the disk refuses is reported, and the settings stay as they were: never an empty kov.ini.
void TestIniFile::fullDiskKeepsTheOldFile() {
    FullDisk disk;
    // A full disk cannot be set up everywhere; where it cannot, the test is skipped with the
    // reason rather than counted as passed.
    if (!disk.available())
        QSKIP(qPrintable(disk.skipReason()));
    const QString file = disk.filePath(QStringLiteral("kov.ini"));
    const QByteArray text("[WS-A]\nSkinName=Light\nLastUser=SIDOROV\n");
    QVERIFY(putFile(file, text));
    // Filled after the file is in place: the other way round putFile would have no room for the
    // old settings.
    QVERIFY(disk.fill());
    try {
        // IVANOVA is as long as SIDOROV, so the new text needs no more bytes than the old, and the
        // refusal cannot be put down to a growing file.
        IniFile::write(file, QStringLiteral("WS-A"), QStringLiteral("LastUser"), QStringLiteral("IVANOVA"));
        QFAIL("the write was reported as done");
    } catch (const KovError& e) {
        QCOMPARE(e.text(), QStringLiteral("Диск заполнен: %1 не записан, прежний файл сохранен").arg(file));
    }
    QCOMPARE(fileText(file), text);
}

void TestIniFile::newFileGetsGivenPermissions() {
    const QString file = path(QStringLiteral("private.ini"));
    // Loading a file that does not exist gives an empty document, not an error; this is how a new
    // settings file begins.
    IniFile::Document doc = IniFile::Document::load(file);
    doc.setValue(QStringLiteral("A"), QStringLiteral("Password"), QStringLiteral("secret"));
    doc.save(QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(modeOf(file), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(fileText(file), QByteArray("[A]\nPassword=secret\n"));
}

// The two rows are the two ways to reach a database: a file in the folder of the settings, and a
// path on a server.
void TestIniFile::connectionFileValuesAsWritten_data() {
    QTest::addColumn<QByteArray>("defs");
    QTest::addColumn<QByteArray>("drivers");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("database"); // relative: to the folder
    QTest::addColumn<QString>("admPassword");
    QTest::addColumn<QString>("firebirdHome");

    QTest::newRow("embedded, backslash in a relative path")
        << QByteArray("[ConnectionDefKov]\nDriverID=FB\nServer=\nDatabase=sub\\kov.fdb\nPassword_ADM_KOV=\n")
        << QByteArray() << ""
        << "sub\\kov.fdb"
        << ""
        << "";
    // The password holds a backslash, a semicolon and a quote, none of which may end or change it.
    // VendorHome comes from the second file and ends in a backslash right before its CRLF.
    QTest::newRow("server, Windows path, stray line")
        << QByteArray("; made by the installer\r\n[ConnectionDefKov]\r\nServer=dbhost\r\nPort=3051\r\n"
                      "stray text\r\nDatabase=D:\\FB\\DATA\\kov.fdb\r\nPassword_ADM_KOV=a\\b;c\"d\r\n")
        << QByteArray("[FB]\r\nVendorHome=C:\\Program Files\\Firebird\\\r\n") << "dbhost"
        << "D:\\FB\\DATA\\kov.fdb"
        << "a\\b;c\"d"
        << "C:\\Program Files\\Firebird\\";
}

void TestIniFile::connectionFileValuesAsWritten() {
    QFETCH(QByteArray, defs);
    QFETCH(QByteArray, drivers);
    QFETCH(QString, server);
    QFETCH(QString, database);
    QFETCH(QString, admPassword);
    QFETCH(QString, firebirdHome);

    // A folder for each row, so the FDDrivers.ini of one row cannot be found by another.
    QTemporaryDir folder;
    QVERIFY(putFile(QDir(folder.path()).filePath(QStringLiteral("FDConnectionDefs.ini")), defs));
    // A row without driver text gets no FDDrivers.ini at all, so load must also manage when that
    // file is absent.
    if (!drivers.isEmpty())
        QVERIFY(putFile(QDir(folder.path()).filePath(QStringLiteral("FDDrivers.ini")), drivers));
    const ConnectionConfig config = ConnectionConfig::load(folder.path());
    QCOMPARE(config.server, server);
    // Without a server the database is a local file, and a relative name is completed from the
    // settings folder, not from the current one. With a server the path belongs to that machine
    // and must stay as written.
    QCOMPARE(config.database, server.isEmpty() ? QDir(folder.path()).absoluteFilePath(database) : database);
    QCOMPARE(config.admPassword, admPassword);
    QCOMPARE(config.firebirdHome, firebirdHome);
}

void TestIniFile::connectionSaveKeepsRestOfFileAndPermissions() {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("FDConnectionDefs.ini"));

    // A new file holds passwords from its first byte on: owner only.
    ConnectionConfig config;
    config.database = QStringLiteral("C:\\KOV\\kov.fdb");
    config.server = QStringLiteral("dbhost");
    config.admPassword = QStringLiteral("adm\\pass");
    config.save(folder.path());
    QCOMPARE(modeOf(file), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(ConnectionConfig::load(folder.path()).admPassword, QStringLiteral("adm\\pass"));

    // An existing file keeps its comments, other definitions and the permissions its owner gave it.
    const QByteArray head("; written by hand\n[Other]\nDatabase=E:\\x.fdb\n\n");
    // The saved text is read while the argument is being built, before putFile opens the file and
    // empties it.
    QVERIFY(putFile(file, head + fileText(file)));
    // Group read is added so that the mode differs from the one save gives a new file; a save that
    // set owner-only again would be noticed.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    config.database = QStringLiteral("C:\\KOV\\other.fdb");
    config.save(folder.path());
    const QByteArray text = fileText(file);
    // [Other] has a Database key of its own, above the one being changed. A save that went by the
    // key name alone would overwrite it.
    QVERIFY2(text.startsWith(head), text.constData());
    QVERIFY2(text.contains("Database=C:\\KOV\\other.fdb\n"), text.constData());
    QCOMPARE(modeOf(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(ConnectionConfig::load(folder.path()).database, QStringLiteral("C:\\KOV\\other.fdb"));
}

void TestIniFile::geometryRoundTripKeepsOtherSections() {
    TSessionParams session;
    session.IniFileName = path(QStringLiteral("geometry/kov.ini"));
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("geometry")));
    // The settings path follows the session's IniFileName, so the global must point to the session
    // before GeometryStore is first called.
    c_p = &session;
    const QString file = GeometryStore::fileName();
    QCOMPARE(file, path(QStringLiteral("geometry/Settings.ini")));
    // CRLF line ends here mean that the section added later must use them too.
    const QByteArray others("; window placement\r\n[OtherWindow]\r\nLeft=5\r\nTop=6\r\nWidth=300\r\n"
                            "Height=200\r\nWindowState=0\r\nNote=C:\\x\r\n");
    QVERIFY(putFile(file, others));

    QWidget first;
    // Neither widget is shown, so no window manager adjusts the position and the numbers can be
    // compared exactly.
    first.setGeometry(30, 40, 320, 210);
    QVERIFY(GeometryStore::store(&first, QStringLiteral("PlainWindow")));
    QCOMPARE(fileText(file), others + "\r\n[PlainWindow]\r\nLeft=30\r\nTop=40\r\nWidth=320\r\nHeight=210\r\n"
                                      "WindowState=0\r\n");

    QWidget again;
    // Starts at another size, so that the comparison below holds only if restore has set the
    // geometry.
    again.resize(100, 100);
    GeometryStore::restore(&again, QStringLiteral("PlainWindow"));
    QCOMPARE(again.geometry(), QRect(30, 40, 320, 210));

    again.setGeometry(35, 45, 330, 220);
    // The second store must change the values in place: the expected file has one [PlainWindow]
    // section with the new numbers, not a second one after it.
    QVERIFY(GeometryStore::store(&again, QStringLiteral("PlainWindow")));
    QCOMPARE(fileText(file), others + "\r\n[PlainWindow]\r\nLeft=35\r\nTop=45\r\nWidth=330\r\nHeight=220\r\n"
                                      "WindowState=0\r\n");
    // session ends with this function, so the global must not keep its address.
    c_p = nullptr;
}

// The geometry test creates widgets, which need an application object with GUI support.
QTEST_MAIN(TestIniFile)
#include "test_inifile.moc"
