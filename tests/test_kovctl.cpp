// The administrator's tool: creating databases and maintaining users, run as its own process.
#include "support/KovctlProcess.h"
#include "support/TestDatabase.h"

#include "engine/core/ConnectionConfig.h"
#include "engine/core/Db.h"
#include "engine/core/LoginCheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// Runs the kovctl binary as a process of its own and judges it by exit status, by what it prints
// and by what is left on disk. Each test works in a fresh temporary folder, and a slot ending in
// _data supplies the rows for the slot of the same name. Where a password matters, the test then
// opens the database itself through signIn, which has to let go of the file before kovctl runs
// again. The expected statuses are 0 for success, 1 for a command that was understood but refused,
// 2 for a faulty command line, and 128 plus the signal number after an interrupt.
class TestKovctl : public QObject {
    Q_OBJECT
private slots:
    void initDbCreatesOnceAndRefusesAnExistingFile();
    void initDbDemoIsReadyToSignIn();
    void initDbDemoNeverOverwritesAFile_data();
    void initDbDemoNeverOverwritesAFile();
    void usersAreAddedListedAndChanged();
    void badCommandLines_data();
    void badCommandLines();
    void helpIsPrinted_data();
    void helpIsPrinted();
    void foldersAreNamedAsSuch_data();
    void foldersAreNamedAsSuch();
    void connectionFileThatIsAFolder();
    void badPasswordInputChangesNothing_data();
    void badPasswordInputChangesNothing();
    void terminalEchoComesBack_data();
    void terminalEchoComesBack();
};

namespace {
// Checks a name and password against the database file directly, without kovctl, over a connection
// made with the administrative account. Callers take an empty result as a refused sign-in and
// otherwise read the user's status from it.
std::optional<LoginOutcome> signIn(const QString& database, const QString& user, const QString& password) {
    ConnectionConfig config;
    config.overrideDatabase(database);
    const QString name = QStringLiteral("kovctl_check");
    // Declared outside the block so that the result outlives the connection it was read through.
    std::optional<LoginOutcome> outcome;
    {
        // The handle lives only in this block: Qt expects no QSqlDatabase copy to be in use when
        // its connection is removed.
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
    // Taken between the two runs, as the measure of whether the refused second run wrote to the
    // file.
    const qint64 size = QFileInfo(db).size();

    const KovctlResult again = runKovctl(db, {"init-db"});
    QCOMPARE(again.exitCode, 1);
    // The message has to begin with this text, so a library's log line printed ahead of it would
    // fail the test.
    QVERIFY2(again.err.startsWith(QStringLiteral("Файл %1 уже существует").arg(db)), qPrintable(again.err));
    QCOMPARE(QFileInfo(db).size(), size); // the existing database is untouched
}

void TestKovctl::initDbDemoIsReadyToSignIn() {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("demo.fdb"));
    const KovctlResult r = runKovctl(db, {"init-db", "--demo"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const auto admin = signIn(db, QStringLiteral("ADMIN"), QStringLiteral("admin"));
    // QVERIFY leaves the test on failure, so the empty optional is never dereferenced below.
    QVERIFY(admin);
    QCOMPARE(admin->status, 0);
    const auto econom = signIn(db, QStringLiteral("ECONOM"), QStringLiteral("econom"));
    QVERIFY(econom);
    QCOMPARE(econom->status, 1);
}

// Each row puts one of the two names beside the new database; either one alone must be enough to
// stop init-db --demo.
void TestKovctl::initDbDemoNeverOverwritesAFile_data() {
    QTest::addColumn<QString>("existing");
    QTest::newRow("payroll base") << QStringLiteral("pbase01.bas");
    QTest::newRow("reference base") << QStringLiteral("refbase2.bas");
}

// An institution's own payroll files lying beside the new database stay as they are; nothing is created.
void TestKovctl::initDbDemoNeverOverwritesAFile() {
    QFETCH(QString, existing);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("demo.fdb"));
    const QString file = dir.filePath(existing);
    {
        QFile f(file);
        // 17 is the length of the text in bytes, so a short write fails here and not in the later
        // comparison. The enclosing block closes the file before kovctl looks at it.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("institution's own") == 17);
    }
    const KovctlResult r = runKovctl(db, {"init-db", "--demo"});
    QCOMPARE(r.exitCode, 1);
    // The message must give the full path of the file in the way, not merely say that something
    // exists.
    QVERIFY2(r.err.contains(QStringLiteral("уже существует")) && r.err.contains(file), qPrintable(r.err));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("institution's own"));
    // Neither the database nor the other file, nor anything written aside, is left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{existing});
}

// The name is typed in lower case and comes back as IVANOVA, so names are stored in capitals. The
// password arrives on standard input, and the newline ending it is not part of it: signing in with
// the bare text works.
void TestKovctl::usersAreAddedListedAndChanged() {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("users.fdb"));
    createEmbeddedDatabase(db);

    const KovctlResult add = runKovctl(db, {"user", "add", "ivanova", "--status", "3"}, "Пароль-1\n");
    QVERIFY2(add.exitCode == 0, qPrintable(add.err));
    const KovctlResult list = runKovctl(db, {"user", "list"});
    QCOMPARE(list.exitCode, 0);
    // The columns are name, status and a fixed word where a password might be expected, parted by
    // tabs.
    QCOMPARE(list.out, QStringList{QStringLiteral("IVANOVA\t3\tхеш")});
    QVERIFY(!list.out.join(QString()).contains(QStringLiteral("Пароль-1")));

    const auto first = signIn(db, QStringLiteral("IVANOVA"), QStringLiteral("Пароль-1"));
    QVERIFY(first);
    QCOMPARE(first->status, 3);

    QCOMPARE(runKovctl(db, {"user", "passwd", "IVANOVA"}, "new secret\n").exitCode, 0);
    // Both halves are needed: the old password must stop working and the new one, with a blank
    // inside, must be accepted whole.
    QVERIFY(!signIn(db, QStringLiteral("IVANOVA"), QStringLiteral("Пароль-1")));
    QVERIFY(signIn(db, QStringLiteral("IVANOVA"), QStringLiteral("new secret")));

    // Changing the password of an unknown name is an error and not another way to add a user. The
    // command line itself is sound, hence status 1 and not 2.
    const KovctlResult unknown = runKovctl(db, {"user", "passwd", "NOBODY"}, "x\n");
    QCOMPARE(unknown.exitCode, 1);
    QVERIFY2(unknown.err.contains(QStringLiteral("Пользователь NOBODY не найден")), qPrintable(unknown.err));
    const KovctlResult duplicate = runKovctl(db, {"user", "add", "IVANOVA", "--status", "0"}, "y\n");
    QCOMPARE(duplicate.exitCode, 1);
    QVERIFY2(duplicate.err.contains(QStringLiteral("IVANOVA")), qPrintable(duplicate.err));
}

// With withDb set, the run is given a database file that does not exist. The rows with status 2
// still expect a complaint about the command line, so arguments have to be checked before the file
// is opened.
void TestKovctl::badCommandLines_data() {
    QTest::addColumn<bool>("withDb");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>(
        "message"); // how the one line starts; ABSENT_FILE stands for the missing database
    QTest::newRow("no command") << true << QStringList{} << 2 << "Не указана команда";
    QTest::newRow("unknown command") << true << QStringList{"frobnicate"} << 2
                                     << "Неизвестная команда frobnicate";
    // withDb is off here so that the bare --db in the arguments is the only one.
    QTest::newRow("--db without a name")
        << false << QStringList{"--db"} << 2 << "Не указано значение параметра --db";
    // The first --db comes from withDb, which makes the one in the arguments the second.
    QTest::newRow("--db given twice") << true << QStringList{"--db", "other.fdb", "user", "list"} << 2
                                      << "Параметр --db указан больше одного раза";
    QTest::newRow("unknown option before the command")
        << true << QStringList{"--verbose", "user", "list"} << 2 << "Неизвестный параметр --verbose";
    QTest::newRow("user without action") << true << QStringList{"user"} << 2 << "Не указана команда user";
    QTest::newRow("user, unknown action")
        << true << QStringList{"user", "rename", "X"} << 2 << "Неизвестная команда user rename";
    QTest::newRow("user add without a name")
        << true << QStringList{"user", "add", "--status", "1"} << 2 << "Не указано имя пользователя";
    QTest::newRow("user add without status")
        << true << QStringList{"user", "add", "X"} << 2 << "Укажите статус пользователя";
    QTest::newRow("user add, status not a number")
        << true << QStringList{"user", "add", "X", "--status", "abc"} << 2 << "Неверное число «abc»";
    // A word starting with dashes is not taken as the value: the complaint is about --status
    // lacking one, not about --all being a bad number.
    QTest::newRow("user add, status missing its value")
        << true << QStringList{"user", "add", "X", "--status", "--all"} << 2
        << "Не указано значение параметра --status";
    QTest::newRow("user add, two names")
        << true << QStringList{"user", "add", "X", "Y", "--status", "1"} << 2 << "Лишний аргумент «Y»";
    QTest::newRow("user list, unknown option")
        << true << QStringList{"user", "list", "--all"} << 2 << "Неизвестный параметр --all";
    QTest::newRow("init-db, flag given a value")
        << true << QStringList{"init-db", "--demo=yes"} << 2 << "Параметр --demo не принимает значения";
    QTest::newRow("init-db, flag given twice") << true << QStringList{"init-db", "--demo", "--demo"} << 2
                                               << "Параметр --demo указан больше одного раза";
    // The same rule for text values: --period-end must not be swallowed as the name of the output
    // file.
    QTest::newRow("report, --out missing its value")
        << true << QStringList{"report", "costs", "--npp", "1", "--out", "--period-end", "2026-09-30"} << 2
        << "Не указано значение параметра --out";
    // The whole argument has to be a date. Reading only its first ten characters would give a
    // valid 2026-09-01 and let the rest pass.
    QTest::newRow("report, date with text after it")
        << true
        << QStringList{"report", "hours", "--npp", "1", "--period-end", "2026-09-01junk", "--out", "x.xlsx"}
        << 2 << "report: --period-end needs a date";
    // The one row whose command line is correct: it gets as far as opening the database, so the
    // status is 1.
    QTest::newRow("missing database file") << true << QStringList{"user", "list"} << 1
                                           << "Файл базы данных не найден: проверьте путь к базе данных; I/O "
                                              "error during \"open\" operation for file \"ABSENT_FILE\"";
}

void TestKovctl::badCommandLines() {
    QFETCH(bool, withDb);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // A password line is supplied for every row, so the user add rows fail because of their
    // arguments and not for want of input.
    const KovctlResult r =
        runKovctl(withDb ? dir.filePath(QStringLiteral("absent.fdb")) : QString(), args, "pw\n", dir.path());
    QCOMPARE(r.exitCode, status);
    // The temporary folder's path is not known when the rows are built, so it is filled in here.
    message.replace(QStringLiteral("ABSENT_FILE"), dir.filePath(QStringLiteral("absent.fdb")));
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    // One line, nothing from the libraries' logs.
    QVERIFY2(!r.err.trimmed().isEmpty() && !r.err.trimmed().contains(QLatin1Char('\n')), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("absent.fdb"))));
    // Folders are listed as well as files, so a command that fails must leave nothing at all
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

void TestKovctl::helpIsPrinted_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("usage"); // the first line
    QTest::newRow("kovctl") << QStringList{"--help"} << "usage: kovctl [--db DATABASE] COMMAND ...";
    QTest::newRow("calc") << QStringList{"calc", "--help"}
                          << "usage: kovctl [--db DATABASE] calc --npp N --from YYYY-MM-DD --to YYYY-MM-DD";
    // A request for help wins over the missing --from and --to, and the short form works too.
    QTest::newRow("calc, after other options") << QStringList{"calc", "--npp", "1", "-h"}
                                               << "usage: kovctl [--db DATABASE] calc --npp N --from "
                                                  "YYYY-MM-DD --to YYYY-MM-DD";
    QTest::newRow("report") << QStringList{"report", "costs", "--help"}
                            << "usage: kovctl [--db DATABASE] report costs|hours --npp N [--period-end "
                               "YYYY-MM-DD] [--sources] --out FILE.xlsx|FILE.pdf";
    QTest::newRow("user") << QStringList{"user", "--help"}
                          << "usage: kovctl [--db DATABASE] user add NAME --status N";
    QTest::newRow("user passwd") << QStringList{"user", "passwd", "--help"}
                                 << "usage: kovctl [--db DATABASE] user passwd NAME";
    QTest::newRow("init-db") << QStringList{"init-db", "--help"}
                             << "usage: kovctl [--db DATABASE] init-db [--demo]";
}

void TestKovctl::helpIsPrinted() {
    QFETCH(QStringList, args);
    QFETCH(QString, usage);
    QTemporaryDir dir;
    // Naming a missing database shows that help is answered without needing one.
    const QString db = dir.filePath(QStringLiteral("absent.fdb"));
    const KovctlResult r = runKovctl(db, args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // value(0) gives an empty string when nothing was printed, so that case fails the comparison
    // instead of reading past the end of the list.
    QCOMPARE(r.out.value(0), usage);
    QCOMPARE(r.err, QString());
    QVERIFY(!QFile::exists(db)); // help does nothing else
}

void TestKovctl::foldersAreNamedAsSuch_data() {
    // FOLDER stands for a folder of the test, BASE for a payroll base's description, DB for a missing
    // database
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("database") << QStringList{"--db", "FOLDER", "user", "list"}
                              << "FOLDER — это папка, а не файл базы данных";
    QTest::newRow("new database") << QStringList{"--db", "FOLDER", "init-db"}
                                  << "FOLDER — это папка, а не файл базы данных";
    QTest::newRow("payroll base to write")
        << QStringList{"payroll-pack", "BASE", "FOLDER"} << "FOLDER — это папка, а не файл";
    QTest::newRow("cost workbook") << QStringList{"--db", "DB", "import-costs", "FOLDER"}
                                   << "FOLDER — это папка, а не книга затрат";
}

void TestKovctl::foldersAreNamedAsSuch() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The name looks like a workbook's, so the extension cannot give the folder away: kovctl has
    // to look at what the path really is.
    const QString folder = dir.filePath(QStringLiteral("ПР_01_2024.xlsx"));
    QVERIFY(QDir().mkdir(folder));
    QFile description(dir.filePath(QStringLiteral("base.json")));
    QVERIFY(description.open(QIODevice::WriteOnly));
    // A description with no tables, there so that the output path is what payroll-pack has to
    // object to.
    description.write(R"({"tables": []})");
    description.close();
    args.replaceInStrings(QStringLiteral("FOLDER"), folder);
    args.replaceInStrings(QStringLiteral("BASE"), description.fileName());
    // The match is case-sensitive, so the option --db is left alone.
    args.replaceInStrings(QStringLiteral("DB"), dir.filePath(QStringLiteral("absent.fdb")));
    const KovctlResult r = runKovctl(QString(), args);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.trimmed(), QString(message).replace(QStringLiteral("FOLDER"), folder));
    // The folder must still be empty: nothing was written into it before the refusal.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

// The connection definition is read beside the executable: a copy of kovctl in a folder of the test.
void TestKovctl::connectionFileThatIsAFolder() {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("kovctl"));
    // QFile::copy carries the permissions over, so the copy can be executed.
    QVERIFY(QFile::copy(QStringLiteral(KOV_BINARY_DIR "/kovctl"), copy));
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("FDConnectionDefs.ini"))));
    QProcess p;
    // Without --db the connection has to come from the definition file, whose name is taken by a
    // folder here.
    p.start(copy, {"user", "list"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()).trimmed(),
             dir.filePath(QStringLiteral("FDConnectionDefs.ini")) +
                 QStringLiteral(" — это папка, а не файл описания подключения"));
}

void TestKovctl::badPasswordInputChangesNothing_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");
    // petrova does not exist beforehand while IVANOVA does, so the rows cover both a user who must
    // not appear and a password that must not change.
    const QStringList add{"user", "add", "petrova", "--status", "2"};
    const QStringList passwd{"user", "passwd", "IVANOVA"};
    const QString empty = QStringLiteral("Пароль не принят: пустой пароль не принимается");
    const QString lines =
        QStringLiteral("Пароль не принят: пароль вводится одной строкой, а строк на входе больше");
    QTest::newRow("add, end of input") << add << QByteArray() << empty;
    QTest::newRow("add, empty line") << add << QByteArray("\n") << empty;
    QTest::newRow("add, two lines") << add << QByteArray("first\nsecond\n") << lines;
    QTest::newRow("passwd, end of input") << passwd << QByteArray() << empty;
    // A carriage return before the newline belongs to the line ending, so this counts as an empty
    // password and not as a password of one character.
    QTest::newRow("passwd, empty line") << passwd << QByteArray("\r\n") << empty;
    QTest::newRow("passwd, two lines") << passwd << QByteArray("first\nsecond") << lines;
    // One newline ends the password; a second one makes another line, even an empty one, and the
    // input is refused.
    QTest::newRow("passwd, a line and an empty one") << passwd << QByteArray("first\n\n") << lines;
    // 5000 bytes without a newline exceed the limit of 4096, so the size is refused even though
    // there is only one line.
    QTest::newRow("passwd, more than a password")
        << passwd << QByteArray(5000, 'x') << QStringLiteral("Пароль не принят: на входе больше 4096 байт");
}

void TestKovctl::badPasswordInputChangesNothing() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("users.fdb"));
    createEmbeddedDatabase(db);
    QCOMPARE(runKovctl(db, {"user", "add", "ivanova", "--status", "3"}, "old secret\n").exitCode, 0);

    const KovctlResult r = runKovctl(db, args, input);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.trimmed(), message);
    QCOMPARE(r.out, QStringList{});
    // One listing serves both kinds of row: petrova was not added, and IVANOVA kept her status.
    QCOMPARE(runKovctl(db, {"user", "list"}).out, QStringList{QStringLiteral("IVANOVA\t3\tхеш")});
    QVERIFY(signIn(db, QStringLiteral("IVANOVA"), QStringLiteral("old secret")));
}

namespace {
// A failed tcgetattr gives false as well, so the test confirms that echo is on at the start before
// reading false as kovctl's doing.
bool echoOn(int fd) {
    termios t{};
    return tcgetattr(fd, &t) == 0 && (t.c_lflag & ECHO);
}
} // namespace

void TestKovctl::terminalEchoComesBack_data() {
    QTest::addColumn<QByteArray>("typed"); // empty: Ctrl-C at the prompt
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("password"); // the one that signs in afterwards
    QTest::newRow("a password typed") << QByteArray("new secret\n") << 0 << "new secret";
    // Byte 4 is Ctrl-D, which a terminal in line mode turns into end of input when nothing has
    // been typed before it.
    QTest::newRow("end of input at the prompt") << QByteArray("\x04") << 1 << "old secret";
    // SIGINT is 2, so the expected status is 130.
    QTest::newRow("Ctrl-C at the prompt") << QByteArray() << 128 + SIGINT << "old secret";
}

// kovctl reads the password from a terminal (a pseudo-terminal here) with its echo off.
void TestKovctl::terminalEchoComesBack() {
    QFETCH(QByteArray, typed);
    QFETCH(int, status);
    QFETCH(QString, password);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("users.fdb"));
    createEmbeddedDatabase(db);
    QCOMPARE(runKovctl(db, {"user", "add", "ivanova", "--status", "3"}, "old secret\n").exitCode, 0);

    int master = -1;
    int slave = -1;
    // The test plays the person at the keyboard by writing to the master end; kovctl reads from
    // the slave end.
    QVERIFY(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
    QVERIFY(echoOn(slave));
    QProcess p;
    // Runs in the child just before kovctl is executed and puts the terminal in place of the input
    // QProcess set up.
    p.setChildProcessModifier([slave] { dup2(slave, STDIN_FILENO); });
    p.start(QStringLiteral(KOV_BINARY_DIR "/kovctl"), {"--db", db, "user", "passwd", "IVANOVA"});
    QVERIFY(p.waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    // Echo going off is the sign that the prompt has been reached. A signal sent earlier could end
    // kovctl before there was any echo to restore, and the test would prove nothing.
    while (echoOn(slave) && waited.elapsed() < 20000)
        QTest::qWait(20);
    // The loop also ends on its 20-second limit, so the state is checked again.
    QVERIFY2(!echoOn(slave), "the prompt did not turn the echo off");

    // The signal is sent to the process directly: openpty does not make this a controlling
    // terminal for kovctl, so writing the Ctrl-C byte would not raise it.
    if (typed.isEmpty())
        kill(static_cast<pid_t>(p.processId()), SIGINT);
    else
        QCOMPARE(write(master, typed.constData(), typed.size()), typed.size());
    QVERIFY(p.waitForFinished(30000));
    // Read while the descriptor is still open but checked only further down, so that both ends are
    // closed before a failing check can leave the test.
    const bool restored = echoOn(slave);
    close(master);
    close(slave);
    // For the interrupted row this means kovctl handled the signal and exited with 130 by itself,
    // instead of being killed by it.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == status, p.readAllStandardError().constData());
    QVERIFY(restored);
    // The new password works only where it was fully entered; after end of input or an interrupt
    // the old one must still be valid.
    QVERIFY(signIn(db, QStringLiteral("IVANOVA"), password));
}

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestKovctl)
#include "test_kovctl.moc"
