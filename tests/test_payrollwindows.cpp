// The payroll import windows and their settings: the four keys of section "Options" (defaults per window,
// Windows paths, the rest of the file untouched), the windows as their launchers open them (fields, the
// period or month from the actuality date, the open failures), the import through the button on small
// bases (the summary grid, the settings written back only after an import that ran to its end, the
// actuality refusal, open failures and a fatal error leaving the tables and the window as they were, the
// refused rows capped at ten boxes) and the menu items.
#include "support/KovctlProcess.h"
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"

#include "engine/calc/CalcRun.h"
#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"
#include "engine/core/IniFile.h"
#include "engine/payroll/DemoPayrollBases.h"
#include "engine/payroll/PayrollBaseWriter.h"
#include "engine/payroll/PayrollFileAdapter.h"
#include "engine/payroll/PayrollImport.h"
#include "engine/payroll/PayrollSettings.h"
#include "windows/core/Umain.h"
#include "windows/forms/Fields.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/MonthField.h"
#include "windows/payroll/Uimpzp.h"
#include "windows/payroll/Uimpzpm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
const QString PayrollOpen = QStringLiteral("Ошибка открытия базы зарплаты!");
const QString ReferenceOpen = QStringLiteral("Ошибка открытия базы НСИ!");
// The actuality record of a base whose date word is 0.
const QString BrokenActuality = QStringLiteral("Неверная дата в базе зарплаты: день 0, месяц 0, год 1980");

PackedDate pk(int y, int m, int d = 1) {
    return PackedDate::pack(QDate(y, m, d));
}

// A small payroll institution: subdivision 1 with employees 10 and 11, services 1 and 2 (12 is no
// service), position 5; accruals, hours and assignments of May and June 2019.
struct Institution {
    std::optional<QDate> actuality = QDate(2019, 6, 1); // none: "spuu" has no record "U"
    bool brokenActuality = false;                       // the record's date word is 0, no date
    bool withSpuu = true;
    bool withZpkd = true;
    std::vector<KdrkpnRecord> kdrkpn{
        {1, 0, 0, QStringLiteral("Отдел"), QStringLiteral("Отдел кадров")},
        {10, 1, 1001, QStringLiteral("Иванов И.И."), QStringLiteral("Иванов Иван")},
        {11, 1, 1002, QStringLiteral("Петров П.П."), QStringLiteral("Петров Петр")}};
    std::vector<ZpzpRecord> zpzp{{10, pk(2019, 5), 1, 0, 0, 0, pk(2019, 5), 5, 100.0},
                                 {10, pk(2019, 6), 1, 0, 0, 0, pk(2019, 6), 5, 150.0}};
    std::vector<ZpzpfiRecord> zpzpfi{{10, pk(2019, 6), 1, 0, 0, 0, pk(2019, 6), 5, 1, 1000.0},
                                     {11, pk(2019, 6), 1, 0, 0, 0, pk(2019, 6), 5, 2, 500.0},
                                     {11, pk(2019, 6), 2, 0, 0, 0, pk(2019, 6), 5, 2, 250.25},
                                     {11, pk(2019, 5), 1, 0, 0, 0, pk(2019, 5), 5, 2, 400.0}};
    std::vector<ZpmtRecord> zpmt{{10, pk(2019, 6), 4, 16550}, {11, pk(2019, 6), 4, 8000}};
    std::vector<ZplsRecord> zpls{{10, pk(2019, 6), 5, 0xCA}};
    std::vector<ZplsfiRecord> zplsfi{{10, pk(2019, 6), 1, 5}, {11, pk(2019, 6), 2, 5}};

    // Writes "pbase01.bas" and "refbase2.bas" into the folder.
    void write(const QString& folder) const {
        std::vector<PayrollTableData> payroll;
        if (withSpuu) {
            std::vector<SpuuRecord> spuu;
            if (brokenActuality)
                spuu.push_back({SpuuRecord::ActualityKey, PackedDate{0}});
            else if (actuality)
                spuu.push_back({SpuuRecord::ActualityKey, PackedDate::pack(*actuality)});
            payroll.push_back(payrollTable(spuu));
        }
        payroll.push_back(payrollTable(kdrkpn));
        payroll.push_back(payrollTable(zpzp));
        payroll.push_back(payrollTable(zpzpfi));
        payroll.push_back(payrollTable(zpmt));
        payroll.push_back(payrollTable(std::vector<ZpmtpRecord>{}));
        payroll.push_back(payrollTable(zpls));
        payroll.push_back(payrollTable(zplsfi));
        std::vector<PayrollTableData> reference{
            payrollTable(std::vector<ZpfinRecord>{{1, QStringLiteral("Кружки"), 4},
                                                  {2, QStringLiteral("Концерты"), 2},
                                                  {12, QStringLiteral("Не услуга"), 4}})};
        if (withZpkd)
            reference.push_back(payrollTable(std::vector<ZpkdRecord>{{5, QStringLiteral("Методист")}}));
        PayrollBaseWriter::write(payroll, QDir(folder).filePath(QStringLiteral("pbase01.bas")));
        PayrollBaseWriter::write(reference, QDir(folder).filePath(QStringLiteral("refbase2.bas")));
    }
};

// A path to `file` as a Windows workstation would type it: relative to the program's folder, with
// backslashes.
QString typedRelative(const QString& file) {
    QString relative = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(file);
    return relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Section "Options" pointing at the bases in `folder`.
QByteArray optionsFor(const QString& folder, int mode = 0) {
    return QStringLiteral("[Options]\nPathZP=%1\nModeZP=%3\nPathNSI=%2\nModeNSI=%3\n")
        .arg(QDir(folder).filePath(QStringLiteral("pbase01.bas")),
             QDir(folder).filePath(QStringLiteral("refbase2.bas")))
        .arg(mode)
        .toUtf8();
}

// Every row of the tables the imports write, one text a row, in key order.
QStringList payrollTables() {
    QStringList rows;
    for (const char* sql :
         {"select 'otzkpn',kp,owner,tn,sname,fname from otzkpn order by kp",
          "select 'sprusl',usl,nm,prb,kodz from sprusl order by usl",
          "select 'sprkd',kd,nm from sprkd order by kd",
          "select 'zpusl',kp,fd,usl,kod,fd1,kd,summa,days from zpusl order by kp,fd,usl,summa",
          "select 'mtusl',kp,fd,usl,hours,hoursd from mtusl order by kp,fd,usl",
          "select 'lsusl',kp,fd,usl,k,kd from lsusl order by kp,fd,usl"}) {
        QSqlQuery q = runQuery(dm->conn(), QString::fromUtf8(sql));
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < q.record().count(); ++c)
                values << (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString());
            rows << values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// The summary grid as "usl|name|sum" rows, sorted (the statement has no order).
QStringList summary(const KovGrid* grid) {
    QAbstractItemModel* m = grid->model();
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r)
        rows << QStringLiteral("%1|%2|%3")
                    .arg(m->index(r, 0).data().toString(), m->index(r, 1).data().toString().trimmed(),
                         QString::number(m->index(r, 2).data(Qt::EditRole).toDouble(), 'f', 2));
    rows.sort();
    return rows;
}

// Runs `inside` on the modal window `launcher` opens, then closes it; false when none opened. The probe
// dies with the call, so a launcher that opens nothing leaves no probe behind for a later window.
bool onModal(void (*launcher)(), const std::function<void(QWidget*)>& inside) {
    bool opened = false;
    QTimer probe;
    probe.setSingleShot(true);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        opened = true;
        inside(w);
        w->close();
    });
    probe.start(0);
    launcher();
    return opened;
}

template <class Window> bool throughLauncher(void (*launcher)(), const std::function<void(Window&)>& inside) {
    bool right = false;
    const bool opened = onModal(launcher, [&](QWidget* w) {
        if (auto* window = qobject_cast<Window*>(w)) {
            right = true;
            inside(*window);
        }
    });
    return opened && right;
}

// What users and earlier imports left: an employee and the hours a user entered for him under 100.
void addUserEntry() {
    runQuery(
        dm->conn(),
        QStringLiteral(
            "insert into otzkpn (kp,owner,tn,sname,fname) values(10,1,1001,'Иванов И.И.','Иванов Иван')"));
    runQuery(dm->conn(), QStringLiteral("insert into mtusl (kp,fd,usl,hoursd) values(10,:fd,100,7.5)"),
             {{"fd", QDate(2019, 6, 1)}});
}
} // namespace

class TestPayrollWindows : public QObject {
    Q_OBJECT
private slots:
    void settingsRead_data();
    void settingsRead();
    void settingsWriteChangesOnlyTheKeys();

    void initialWindowOpens_data();
    void initialWindowOpens();
    void monthlyWindowOpens_data();
    void monthlyWindowOpens();
    void unreadableSettingsFileKeepsWindowClosed();
    void undecodableActualityDate();

    void initialImportThroughButton();
    void monthlyImportThroughButton();
    void actualityDate_data();
    void actualityDate();
    void actualityReadAgainAfterThePathIsFixed();
    void openFailureKeepsWindow_data();
    void openFailureKeepsWindow();
    void fatalErrorKeepsEverything();
    void refusedRowsCappedAtTenBoxes();

    void menuItems();

    void initDbDemoWritesTheBases();
    void demoDecemberImportsAndCalculates();
};

void TestPayrollWindows::settingsRead_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("monthly");
    QTest::addColumn<QStringList>("expected"); // PathZP, ModeZP, PathNSI, ModeNSI

    const QStringList monthlyDefaults{"..\\BAS\\VELMO\\pbase01.bas", "0", "..\\BAS\\VELMO\\refbase2.bas",
                                      "0"};
    const QStringList initialDefaults{"/var/lib/kov/payroll/pbase01.bas", "32",
                                      "/var/lib/kov/payroll/refbase2.bas", "32"};
    QTest::newRow("no file, monthly") << QByteArray() << true << monthlyDefaults;
    QTest::newRow("no file, initial") << QByteArray() << false << initialDefaults;
    QTest::newRow("keys in another section")
        << QByteArray("[WS1]\nPathZP=x.bas\nModeZP=5\n") << true << monthlyDefaults;
    QTest::newRow("some keys, monthly")
        << QByteArray("[Options]\nPathNSI=D:\\ZP\\ref.bas\nModeZP=3\n") << true
        << QStringList{"..\\BAS\\VELMO\\pbase01.bas", "3", "D:\\ZP\\ref.bas", "0"};
    QTest::newRow("some keys, initial")
        << QByteArray("[Options]\nPathZP=\\\\server\\zp\\pbase01.bas\nModeNSI=0\n") << false
        << QStringList{"\\\\server\\zp\\pbase01.bas", "32", "/var/lib/kov/payroll/refbase2.bas", "0"};
    QTest::newRow("all keys, case of names, blanks")
        << QByteArray(
               "; shared\n[options]\npathzp = ..\\BAS\\pb.bas \nMODEZP=1\nPathNSI=refs/r.bas\nModeNSI= 2\n")
        << false << QStringList{"..\\BAS\\pb.bas", "1", "refs/r.bas", "2"};
    QTest::newRow("empty path stays empty") << QByteArray("[Options]\nPathZP=\nModeZP=0\n") << true
                                            << QStringList{"", "0", "..\\BAS\\VELMO\\refbase2.bas", "0"};
    QTest::newRow("mode not a number gives the default")
        << QByteArray("[Options]\nModeZP=abc\nModeNSI=1.5\n") << false
        << QStringList{"/var/lib/kov/payroll/pbase01.bas", "32", "/var/lib/kov/payroll/refbase2.bas", "32"};
}

void TestPayrollWindows::settingsRead() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, monthly);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kov.ini"));
    if (!ini.isEmpty())
        writeFile(file, ini);
    const PayrollSettings s =
        readPayrollSettings(file, monthly ? PayrollImportKind::Monthly : PayrollImportKind::Initial);
    QCOMPARE((QStringList{s.payroll.path, QString::number(s.payroll.mode), s.reference.path,
                          QString::number(s.reference.mode)}),
             expected);
}

void TestPayrollWindows::settingsWriteChangesOnlyTheKeys() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kov.ini"));
    const QByteArray before =
        "; workstations\r\n[WS1]\r\nSkinName=Dark\r\n\r\n[Options]\r\nPathZP=old.bas\r\n"
        "Extra=keep ; this\r\n[WS2]\r\nLastUser=ECONOM\r\n";
    writeFile(file, before);
    writePayrollSettings(file, {{QStringLiteral("..\\BAS\\VELMO\\pbase01.bas"), 0},
                                {QStringLiteral("D:\\NSI\\refbase2.bas"), 32}});
    QCOMPARE(readFile(file),
             QByteArray("; workstations\r\n[WS1]\r\nSkinName=Dark\r\n\r\n[Options]\r\n"
                        "PathZP=..\\BAS\\VELMO\\pbase01.bas\r\nExtra=keep ; this\r\nModeZP=0\r\n"
                        "PathNSI=D:\\NSI\\refbase2.bas\r\nModeNSI=32\r\n[WS2]\r\nLastUser=ECONOM\r\n"));
    // Read back as written, backslashes and all.
    const PayrollSettings s = readPayrollSettings(file, PayrollImportKind::Initial);
    QCOMPARE(s.payroll.path, QStringLiteral("..\\BAS\\VELMO\\pbase01.bas"));
    QCOMPARE(s.payroll.mode, 0);
    QCOMPARE(s.reference.path, QStringLiteral("D:\\NSI\\refbase2.bas"));
    QCOMPARE(s.reference.mode, 32);

    // A path that cannot be kept on one line is refused, and the file stays as it was.
    const QByteArray written = readFile(file);
    QVERIFY_THROWS_EXCEPTION(KovError, writePayrollSettings(file, {{QStringLiteral("new\nline.bas"), 1},
                                                                   {QStringLiteral("y.bas"), 2}}));
    QCOMPARE(readFile(file), written);
}

// The bases a window opens on, in `folder` (0 actuality 1 June 2019, 1 no record "U", 2 no file, 3 no
// table spuu), and the settings that point at them: the payroll path typed relative, the modes missing.
static void writeOpeningBases(int base, const QString& folder, const QString& iniFile) {
    Institution inst;
    if (base == 1)
        inst.actuality.reset();
    inst.withSpuu = base != 3;
    if (base != 2)
        inst.write(folder);
    const QDir dir(folder);
    writeFile(iniFile, QStringLiteral("[Options]\nPathZP=%1\nPathNSI=%2\n")
                           .arg(typedRelative(dir.filePath(QStringLiteral("pbase01.bas"))),
                                dir.filePath(QStringLiteral("refbase2.bas")))
                           .toUtf8());
}

void TestPayrollWindows::initialWindowOpens_data() {
    QTest::addColumn<int>("base"); // 0 actuality 1 June 2019, 1 no record "U", 2 no file, 3 no table spuu
    QTest::addColumn<QDate>("dt1");
    QTest::addColumn<QDate>("dt2");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("actuality date") << 0 << QDate(2019, 1, 1) << QDate(2019, 6, 1) << QStringList();
    QTest::newRow("no record U") << 1 << QDate(2019, 1, 1) << QDate(2019, 1, 1) << QStringList();
    QTest::newRow("no base") << 2 << QDate(2018, 1, 1) << QDate(2018, 1, 1) << QStringList{PayrollOpen};
    QTest::newRow("no table spuu") << 3 << QDate(2018, 1, 1) << QDate(2018, 1, 1)
                                   << QStringList{QStringLiteral("Ошибка открытия таблицы spuu!")};
}

void TestPayrollWindows::initialWindowOpens() {
    QFETCH(int, base);
    QFETCH(QDate, dt1);
    QFETCH(QDate, dt2);
    QFETCH(QStringList, messages);
    SessionFixture session;
    ScriptedMessages shown;
    QTemporaryDir dir;
    // Modes missing: the initial window's 32.
    writeOpeningBases(base, dir.path(), session.iniFile());
    const bool opened = throughLauncher<TfmImpdol>(&ShowPayrollInitialImport, [&](TfmImpdol& w) {
        QCOMPARE(w.windowTitle(), QStringLiteral("Импорт должностей"));
        QCOMPARE(w.size(), QSize(914, 654));
        QCOMPARE(w.edPathZP->text(), typedRelative(dir.filePath(QStringLiteral("pbase01.bas"))));
        QCOMPARE(w.edModeZP->number(), std::optional<int>(32));
        QCOMPARE(w.edPathNSI->text(), dir.filePath(QStringLiteral("refbase2.bas")));
        QCOMPARE(w.edModeNSI->number(), std::optional<int>(32));
        QCOMPARE(w.edModeZP->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(w.dt1->value(), dt1);
        QCOMPARE(w.dt2->value(), dt2);
        QCOMPARE(w.bnImpUch->text(), QStringLiteral("Загрузка данных DAT"));
        QVERIFY(w.bnImpUch->isEnabled());
        QCOMPARE(w.lv->model()->rowCount(), 0);
        QVERIFY(w.lv->isEmpty());
    });
    QVERIFY(opened);
    QCOMPARE(shown.texts(ScriptedMessages::Kind::Error), messages);
    QCOMPARE(shown.shown.size(), messages.size());
}

void TestPayrollWindows::monthlyWindowOpens_data() {
    QTest::addColumn<int>("base"); // as for the initial window
    QTest::addColumn<QDate>("dt1");
    QTest::addColumn<QDate>("kept");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("actuality date") << 0 << QDate(2019, 6, 1) << QDate(2019, 6, 1) << QStringList();
    QTest::newRow("no record U") << 1 << QDate(2019, 1, 1) << QDate(2019, 1, 1) << QStringList();
    QTest::newRow("no base") << 2 << QDate(2018, 1, 1) << QDate(1899, 12, 30) << QStringList{PayrollOpen};
    QTest::newRow("no table spuu") << 3 << QDate(2018, 1, 1) << QDate(1899, 12, 30)
                                   << QStringList{QStringLiteral("Ошибка открытия таблицы spuu!")};
}

void TestPayrollWindows::monthlyWindowOpens() {
    QFETCH(int, base);
    QFETCH(QDate, dt1);
    QFETCH(QDate, kept);
    QFETCH(QStringList, messages);
    SessionFixture session;
    ScriptedMessages shown;
    QTemporaryDir dir;
    writeOpeningBases(base, dir.path(), session.iniFile());
    const bool opened = throughLauncher<TfmImpdolm>(&ShowPayrollMonthImport, [&](TfmImpdolm& w) {
        QCOMPARE(w.windowTitle(), QStringLiteral("Загрузка данных по зарплате за месяц"));
        QCOMPARE(w.size(), QSize(914, 654));
        QCOMPARE(w.edModeZP->number(), std::optional<int>(0));
        QCOMPARE(w.edModeNSI->number(), std::optional<int>(0));
        // Until the timer has run, the window shows its initial month and keeps no actuality date.
        QVERIFY(w.tm->isActive());
        QCOMPARE(w.tm->interval(), 200);
        QCOMPARE(w.dt1->value(), QDate(2018, 1, 1));
        QCOMPARE(w.actualityDate(), QDate(1899, 12, 30));
        QVERIFY(shown.shown.isEmpty());
        w.tmTimer();
        QVERIFY(!w.tm->isActive());
        QCOMPARE(w.dt1->value(), dt1);
        QCOMPARE(w.actualityDate(), kept);
        // Changing the month does not read the date again.
        w.dt1->setValue(QDate(2019, 3, 1));
        QCOMPARE(w.actualityDate(), kept);
    });
    QVERIFY(opened);
    QCOMPARE(shown.texts(ScriptedMessages::Kind::Error), messages);
    QCOMPARE(shown.shown.size(), messages.size());
}

void TestPayrollWindows::unreadableSettingsFileKeepsWindowClosed() {
    SessionFixture session;
    ScriptedMessages shown;
    // A folder where the settings file should be cannot be read as one.
    QFile::remove(session.iniFile());
    QVERIFY(QDir().mkpath(session.iniFile()));
    for (void (*launcher)() : {&ShowPayrollInitialImport, &ShowPayrollMonthImport}) {
        shown.clear();
        QVERIFY(!onModal(launcher, [](QWidget*) {}));
        QCOMPARE(shown.shown.size(), 1);
        QCOMPARE(shown.shown.first().kind, ScriptedMessages::Kind::Plain);
        const QString text = shown.shown.first().text;
        QVERIFY2(
            text.startsWith(QStringLiteral("Не удалось прочитать файл настроек %1").arg(session.iniFile())),
            qPrintable(text));
    }
}

void TestPayrollWindows::undecodableActualityDate() {
    SessionFixture session;
    ScriptedMessages shown;
    QTemporaryDir dir;
    Institution inst;
    inst.brokenActuality = true;
    inst.write(dir.path());
    writeFile(session.iniFile(), optionsFor(dir.path()));

    // The initial window is being prepared: told in a plain box, and the window is not shown.
    QVERIFY(!throughLauncher<TfmImpdol>(&ShowPayrollInitialImport, [](TfmImpdol&) {}));
    QCOMPARE(shown.shown.size(), 1);
    QCOMPARE(shown.shown.first().kind, ScriptedMessages::Kind::Plain);
    QCOMPARE(shown.shown.first().text, BrokenActuality);

    // The monthly window is already shown when it reads the date: told in an error box, and the window
    // stays with its initial month and no actuality date, so an import is refused.
    shown.clear();
    bool stillOpen = false;
    QVERIFY(throughLauncher<TfmImpdolm>(&ShowPayrollMonthImport, [&](TfmImpdolm& w) {
        w.tmTimer();
        stillOpen = w.isVisible();
        QCOMPARE(w.dt1->value(), QDate(2018, 1, 1));
        QCOMPARE(w.actualityDate(), QDate(1899, 12, 30));
        QCOMPARE(shown.texts(ScriptedMessages::Kind::Error), QStringList{BrokenActuality});
        // The import reads the date again, and is refused with the same message.
        w.bnImpUch->click();
        QCOMPARE(shown.texts(ScriptedMessages::Kind::Error).size(), 2);
        QCOMPARE(shown.texts(ScriptedMessages::Kind::Error).last(),
                 shown.texts(ScriptedMessages::Kind::Error).first());
    }));
    QVERIFY(stillOpen);
    QCOMPARE(shown.shown.size(), 2);
}

void TestPayrollWindows::initialImportThroughButton() {
    SessionFixture session;
    ScriptedMessages shown;
    QTemporaryDir dir;
    Institution().write(dir.path());
    writeFile(session.iniFile(), "[WS1]\nSkinName=\n");
    TfmImpdol w;
    w.load();
    // Typed by hand: relative to the program's folder, with backslashes; the reference base as an
    // absolute path. A mode typed here is written back as typed.
    const QString typedZP = typedRelative(dir.filePath(QStringLiteral("pbase01.bas")));
    w.edPathZP->setText(typedZP);
    w.edPathNSI->setText(dir.filePath(QStringLiteral("refbase2.bas")));
    w.edModeZP->setNumber(7);
    w.edModeNSI->setNumber(0);
    w.dt1->setValue(QDate(2019, 6, 15)); // the months of May and June, whatever the days
    w.dt2->setValue(QDate(2019, 6, 30));
    QCOMPARE(w.dt1->value(), QDate(2019, 6, 15));
    w.dt1->setValue(QDate(2019, 5, 15));
    shown.clear();
    w.bnImpUch->click();
    QCOMPARE(shown.texts(), QStringList());
    QVERIFY(w.bnImpUch->isEnabled());

    // Rows of both months were imported; the summary lists the months imported, May and June.
    QCOMPARE(scalar(dm->conn(), QStringLiteral("select count(*) from zpusl")).toInt(), 6);
    QCOMPARE(summary(w.lv), (QStringList{"100||250.00", "1|Кружки|1000.00", "2|Концерты|1150.25"}));
    QAbstractItemModel* m = w.lv->model();
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Код услуги"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Название"));
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Сумма"));

    // The fields went back into section "Options", the workstation's section untouched.
    const PayrollSettings s = readPayrollSettings(session.iniFile(), PayrollImportKind::Monthly);
    QCOMPARE(s.payroll.path, typedZP);
    QCOMPARE(s.payroll.mode, 7);
    QCOMPARE(s.reference.path, dir.filePath(QStringLiteral("refbase2.bas")));
    QCOMPARE(s.reference.mode, 0);
    QCOMPARE(IniFile::read(session.iniFile(), QStringLiteral("WS1"), QStringLiteral("SkinName"),
                           QStringLiteral("?")),
             QString());

    // A second run gives the same tables.
    const QStringList once = payrollTables();
    w.bnImpUch->click();
    QCOMPARE(payrollTables(), once);
}

void TestPayrollWindows::monthlyImportThroughButton() {
    SessionFixture session;
    ScriptedMessages shown;
    QTemporaryDir dir;
    Institution().write(dir.path());
    const QString typedZP = typedRelative(dir.filePath(QStringLiteral("pbase01.bas")));
    const QString typedNSI = typedRelative(dir.filePath(QStringLiteral("refbase2.bas")));
    writeFile(session.iniFile(), QStringLiteral("[Options]\nPathZP=%1\nModeZP=0\nPathNSI=%2\nModeNSI=0\n")
                                     .arg(typedZP, typedNSI)
                                     .toUtf8());
    runQuery(dm->conn(),
             QStringLiteral("insert into otzkpn (kp,owner,tn,sname,fname) values(1,0,0,'Отдел','Отдел')"));
    addUserEntry();
    // The services stay as they are: the monthly import never loads them.
    runQuery(dm->conn(), QStringLiteral("insert into sprusl (usl,nm,prb) values(1,'Кружки',4)"));
    runQuery(dm->conn(), QStringLiteral("insert into sprusl (usl,nm,prb) values(2,'Концерты',2)"));
    TfmImpdolm w;
    w.load();
    w.tmTimer();
    QCOMPARE(w.dt1->value(), QDate(2019, 6, 1));
    w.bnImpUch->click();
    QCOMPARE(shown.texts(), QStringList());

    QCOMPARE(summary(w.lv), (QStringList{"100||150.00", "1|Кружки|1000.00", "2|Концерты|750.25"}));
    // The new employee came in, the user's 7.5 hours under 100 stayed, the payroll total was loaded.
    QCOMPARE(scalar(dm->conn(), QStringLiteral("select count(*) from otzkpn")).toInt(), 3);
    QCOMPARE(
        scalar(dm->conn(), QStringLiteral("select hoursd from mtusl where kp=10 and usl=100")).toDouble(),
        7.5);
    QCOMPARE(
        scalar(dm->conn(), QStringLiteral("select hoursd from mtusl where kp=10 and usl=101")).toDouble(),
        165.0);
    QCOMPARE(
        scalar(dm->conn(), QStringLiteral("select hoursd from mtusl where kp=11 and usl=100")).toDouble(),
        80.0);
    // Written back as they were typed.
    const QByteArray ini = readFile(session.iniFile());
    QVERIFY2(ini.contains(QStringLiteral("PathZP=%1\n").arg(typedZP).toUtf8()), ini.constData());
    QVERIFY2(ini.contains(QStringLiteral("PathNSI=%1\n").arg(typedNSI).toUtf8()), ini.constData());
}

void TestPayrollWindows::actualityDate_data() {
    QTest::addColumn<QDate>("month");
    QTest::addColumn<QString>("refusal"); // empty when accepted
    QTest::newRow("the actuality date") << QDate(2019, 6, 1) << QString();
    QTest::newRow("a month before") << QDate(2019, 5, 1) << QString();
    QTest::newRow("same month, later day")
        << QDate(2019, 6, 15)
        << QStringLiteral("В базе зарплаты дата актуальности 01.06.2019, а загружается 15.06.2019");
    QTest::newRow("the month after")
        << QDate(2019, 7, 1)
        << QStringLiteral("В базе зарплаты дата актуальности 01.06.2019, а загружается 01.07.2019");
}

void TestPayrollWindows::actualityDate() {
    QFETCH(QDate, month);
    QFETCH(QString, refusal);
    const bool accepted = refusal.isEmpty();
    SessionFixture session;
    ScriptedMessages shown;
    QTemporaryDir dir;
    Institution().write(dir.path());
    const QByteArray ini = "[WS1]\nSkinName=\n" + optionsFor(dir.path(), 3);
    writeFile(session.iniFile(), ini);
    TfmImpdolm w;
    w.load();
    w.tmTimer();
    w.dt1->setValue(month);
    w.edModeZP->setNumber(0);
    const QStringList before = payrollTables();
    w.bnImpUch->click();
    if (accepted) {
        QCOMPARE(shown.texts(), QStringList());
        QVERIFY(payrollTables() != before);
        QVERIFY(readFile(session.iniFile()).contains("ModeZP=0"));
    } else {
        QCOMPARE(shown.shown.size(), 1);
        QCOMPARE(shown.shown.first().kind, ScriptedMessages::Kind::Error);
        QCOMPARE(shown.shown.first().text, refusal);
        QCOMPARE(payrollTables(), before);
        QCOMPARE(readFile(session.iniFile()), ini);
        QVERIFY(w.lv->isEmpty());
    }
}

// A wrong path at opening: the date could not be read. Once the path is put right, the import reads it
// and goes ahead, without reopening the window.
void TestPayrollWindows::actualityReadAgainAfterThePathIsFixed() {
    SessionFixture session;
    ScriptedMessages shown;
    QTemporaryDir dir;
    Institution().write(dir.path());
    writeFile(session.iniFile(), optionsFor(dir.filePath(QStringLiteral("elsewhere"))));
    TfmImpdolm w;
    w.load();
    w.tmTimer();
    QCOMPARE(shown.texts(ScriptedMessages::Kind::Error), QStringList{PayrollOpen});
    QCOMPARE(w.actualityDate(), TfmImpdolm::unreadActuality());
    w.edPathZP->setText(dir.filePath(QStringLiteral("pbase01.bas")));
    w.edPathNSI->setText(dir.filePath(QStringLiteral("refbase2.bas")));
    w.dt1->setValue(QDate(2019, 6, 1));
    const QStringList before = payrollTables();
    w.bnImpUch->click();
    QCOMPARE(shown.texts(ScriptedMessages::Kind::Error), QStringList{PayrollOpen});
    QCOMPARE(w.actualityDate(), QDate(2019, 6, 1));
    QVERIFY(payrollTables() != before);
}

void TestPayrollWindows::openFailureKeepsWindow_data() {
    QTest::addColumn<int>("fault"); // 0 payroll base missing, 1 reference base missing, 2 no table zpkd
    QTest::addColumn<QString>("message");
    QTest::newRow("payroll base") << 0 << PayrollOpen;
    QTest::newRow("reference base") << 1 << ReferenceOpen;
    QTest::newRow("table zpkd") << 2 << QStringLiteral("Ошибка открытия таблицы zpkd!");
}

void TestPayrollWindows::openFailureKeepsWindow() {
    QFETCH(int, fault);
    QFETCH(QString, message);
    SessionFixture session;
    ScriptedMessages shown;
    QTemporaryDir dir;
    Institution inst;
    inst.withZpkd = fault != 2;
    inst.write(dir.path());
    const QByteArray ini = optionsFor(dir.path());
    writeFile(session.iniFile(), ini);
    addUserEntry();
    const QStringList before = payrollTables();
    for (void (*launcher)() : {&ShowPayrollMonthImport, &ShowPayrollInitialImport}) {
        shown.clear();
        bool stillOpen = false;
        const bool opened = throughLauncher<PayrollImportWindow>(launcher, [&](PayrollImportWindow& w) {
            if (auto* monthly = qobject_cast<TfmImpdolm*>(&w))
                monthly->tmTimer();
            if (fault == 0)
                w.edPathZP->setText(dir.filePath(QStringLiteral("nothing.bas")));
            if (fault == 1)
                w.edPathNSI->setText(dir.path()); // a folder is no base
            shown.clear();
            w.bnImpUch->click();
            stillOpen = w.isVisible() && w.bnImpUch->isEnabled();
            QVERIFY(w.lv->isEmpty());
        });
        QVERIFY(opened);
        QVERIFY(stillOpen);
        QCOMPARE(shown.texts(ScriptedMessages::Kind::Error), QStringList{message});
        QCOMPARE(shown.shown.size(), 1);
        QCOMPARE(payrollTables(), before);
        QCOMPARE(readFile(session.iniFile()), ini);
    }
}

void TestPayrollWindows::fatalErrorKeepsEverything() {
    SessionFixture session;
    ScriptedMessages shown;
    QTemporaryDir dir;
    Institution inst;
    // The accrual's second date has day 0: no date, and the import ends on it.
    inst.zpzp.push_back(
        {11, pk(2019, 6), 1, 0, 0, 0, PackedDate{static_cast<quint16>(pk(2019, 6).word & ~31)}, 5, 9.0});
    inst.write(dir.path());
    const QByteArray ini = optionsFor(dir.path());
    writeFile(session.iniFile(), ini);
    addUserEntry();
    const QStringList before = payrollTables();
    TfmImpdolm monthly;
    monthly.load();
    monthly.tmTimer();
    TfmImpdol initial;
    initial.load();
    for (PayrollImportWindow* w : std::initializer_list<PayrollImportWindow*>{&monthly, &initial}) {
        shown.clear();
        w->bnImpUch->click();
        QCOMPARE(shown.shown.size(), 1);
        QCOMPARE(shown.shown.first().kind, ScriptedMessages::Kind::Error);
        const QString text = shown.shown.first().text;
        QVERIFY2(text.contains(QStringLiteral("Неверная дата в базе зарплаты: день 0, месяц 6, год 2019")),
                 qPrintable(text));
        QCOMPARE(payrollTables(), before);
        QCOMPARE(readFile(session.iniFile()), ini);
        QVERIFY(w->bnImpUch->isEnabled());
        QVERIFY(w->lv->isEmpty());
    }
}

void TestPayrollWindows::refusedRowsCappedAtTenBoxes() {
    SessionFixture session;
    ScriptedMessages shown;
    QTemporaryDir dir;
    Institution inst;
    // Twelve more employees with hours, whose payroll totals the database refuses.
    for (int i = 0; i < 12; ++i) {
        const quint16 kp = quint16(20 + i);
        inst.kdrkpn.push_back(
            {kp, 1, quint16(2000 + i), QStringLiteral("Сотрудник"), QStringLiteral("Сотрудник")});
        inst.zpmt.push_back({kp, pk(2019, 6), 4, 100 * (i + 1)});
    }
    inst.write(dir.path());
    writeFile(session.iniFile(), optionsFor(dir.path()));
    QSqlDatabase adm = session.database.admin();
    runQuery(adm, QStringLiteral("create exception hours_refused 'Строка отклонена базой'"));
    runQuery(adm, QStringLiteral("create trigger mtusl_refuse for mtusl before insert as begin "
                                 "if (new.kp >= 20 and new.usl = 101) then exception hours_refused; end"));
    runQuery(adm, QStringLiteral("grant usage on exception hours_refused to USR_KOV"));
    TfmImpdolm w;
    w.load();
    w.tmTimer();
    shown.clear();
    w.bnImpUch->click();
    const QStringList plain = shown.texts(ScriptedMessages::Kind::Plain);
    QCOMPARE(shown.shown.size(), plain.size());
    QCOMPARE(plain.size(), 11);
    // Each box names the table, the employee, the month and the service, then what the database said.
    for (int i = 0; i < 10; ++i)
        QVERIFY2(plain.at(i).startsWith(
                     QStringLiteral(
                         "Не записана строка таблицы mtusl (часы): сотрудник %1, месяц 06.2019, услуга 101")
                         .arg(20 + i)) &&
                     plain.at(i).contains(QStringLiteral("Строка отклонена базой")),
                 qPrintable(plain.at(i)));
    QCOMPARE(plain.last(), QStringLiteral("Не записано еще строк: 2"));
    // The import ran to its end all the same.
    QCOMPARE(summary(w.lv).size(), 3);
    QCOMPARE(
        scalar(dm->conn(), QStringLiteral("select hoursd from mtusl where kp=10 and usl=101")).toDouble(),
        165.0);
}

void TestPayrollWindows::menuItems() {
    SessionFixture session(1);
    ScriptedMessages shown;
    QTemporaryDir dir;
    Institution().write(dir.path());
    writeFile(session.iniFile(), optionsFor(dir.path()));
    TfmMain main;
    QAction* initial = main.item(QStringLiteral("Первоначальный импорт данных по зарплате "));
    QAction* monthly = main.item(QStringLiteral("Загрузка данных из зарплаты за месяц"));
    QVERIFY(initial && monthly);
    QVERIFY(!initial->isEnabled());
    QVERIFY(monthly->isEnabled());
    // Enabled, the initial item would open its window too.
    initial->setEnabled(true);
    for (QAction* a : {monthly, initial}) {
        QString opened;
        QTimer probe;
        probe.setSingleShot(true);
        connect(&probe, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->windowTitle();
                modal->close();
            }
        });
        probe.start(0);
        a->trigger();
        QCOMPARE(opened, a == monthly ? QStringLiteral("Загрузка данных по зарплате за месяц")
                                      : QStringLiteral("Импорт должностей"));
    }
    QVERIFY(shown.shown.isEmpty());
}

void TestPayrollWindows::initDbDemoWritesTheBases() {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("demo.fdb"));
    const KovctlResult r = runKovctl(db, {"init-db", "--demo"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Beside the database, current up to 1 December 2026, the reference base with its two tables.
    PayrollFileAdapter adapter;
    QCOMPARE(readActualityDate(adapter, dir.filePath(DemoPayroll::PayrollFile), PayrollOpenConstant),
             QDate(2026, 12, 1));
    const PayrollHandle reference =
        adapter.openBase(dir.filePath(DemoPayroll::ReferenceFile), PayrollOpenConstant, 0);
    QVERIFY(reference != 0);
    QVERIFY(adapter.openTable(reference, "zpfin") != 0);
    QVERIFY(adapter.openTable(reference, "zpkd") != 0);
    adapter.closeBase(reference);
}

void TestPayrollWindows::demoDecemberImportsAndCalculates() {
    SessionFixture session;
    ScriptedMessages shown;
    QTemporaryDir dir;
    {
        QSqlDatabase admin = session.database.admin(QStringLiteral("demo_adm"));
        DatabaseCreator::loadDemo(admin);
        DemoPayroll::write(admin, dir.path());
    }
    writeFile(session.iniFile(), optionsFor(dir.path()));
    const auto count = [](const char* sql) {
        return scalar(dm->conn(), QString::fromUtf8(sql), {{"fd", DemoPayroll::NewMonth}}).toInt();
    };
    QCOMPARE(count("select count(*) from zpusl where fd=:fd"), 0);
    const int employees = count("select count(*) from otzkpn where tn<>0 and :fd is not null");

    TfmImpdolm w;
    w.load();
    w.tmTimer();
    QCOMPARE(w.dt1->value(), QDate(2026, 12, 1));
    w.bnImpUch->click();
    QCOMPARE(shown.texts(), QStringList());
    QVERIFY(summary(w.lv).size() >= 5);

    // December is in: the employee hired in December, accruals, payroll hours and assignments of every
    // employee November had.
    QCOMPARE(count("select count(*) from otzkpn where tn<>0 and :fd is not null"), employees + 1);
    QVERIFY(count("select count(*) from zpusl where fd=:fd") > 100);
    QCOMPARE(count("select count(distinct kp) from mtusl where fd=:fd and usl=101"),
             count("select count(distinct kp) from mtusl where fd=dateadd(-1 month to cast(:fd as date)) "
                   "and usl=101") +
                 1);
    QVERIFY(count("select count(*) from lsusl where fd=:fd") >=
            count("select count(*) from lsusl where fd=dateadd(-1 month to cast(:fd as date))"));
    // Every payroll service with December accruals counts to a calculation service or to 100.
    QCOMPARE(count("select count(*) from zpusl z left join sprusl s on s.usl=z.usl "
                   "where z.fd=:fd and s.usl is null"),
             0);

    // The calculation of December: non-core staff's December hours distributed over the services, every
    // calculation service with a percentage, together 100.
    CollectingSink sink;
    const CalcOutcome outcome =
        runCalculation(dm->conn(), {900, DemoPayroll::NewMonth, QDate(2026, 12, 31), true}, sink);
    QCOMPARE(sink.failures, QStringList());
    const auto number = [&](const char* sql) {
        return scalar(dm->conn(), QString::fromUtf8(sql), {{"npp", outcome.npp}}).toDouble();
    };
    QVERIFY(number("select sum(hours) from rskpur where npp=:npp and usl=100") > 1000);
    QVERIFY(number("select sum(hours) from rskpur where npp=:npp and usl<100") > 1000);
    QVERIFY(number("select count(*) from rskpuz where npp=:npp") > 10);
    QCOMPARE(number("select count(*) from spruslz s where not exists "
                    "(select * from rschur r where r.npp=:npp and r.usl=s.usl and r.proc>0)"),
             0.0);
    QCOMPARE(number("select sum(proc) from rschur where npp=:npp and usl<100"), 100.0);
}

QTEST_MAIN(TestPayrollWindows)
#include "test_payrollwindows.moc"
