// The cost import window and the cost journal: the load button's states, the path that is loaded, the
// file-name messages, the summary after an import and a failing import that changes nothing; the
// journal's opening period, when it re-reads, what it hands back; the demo's December workbooks; the
// menu items that open both windows.
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"

#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"
#include "engine/core/IniFile.h"
#include "engine/costs/CostImport.h"
#include "engine/io/WorkbookWriter.h"
#include "windows/core/Umain.h"
#include "windows/costs/Ezatrzs.h"
#include "windows/costs/Uimpc.h"
#include "windows/forms/DateField.h"
#include "windows/forms/GridFooter.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/MonthField.h"
#include "windows/forms/NumberDelegate.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {
// The tests compare message texts whole, so any change of wording in the window, even of
// punctuation, has to be repeated in these constants.
const QString Loaded = QStringLiteral("Данные загружены!");
// The answer to a name whose beginning is not one of the three known prefixes, or that is too
// short to be checked. The prefix is judged before the date: "XX_03_2019.xlsx" gets this text
// although its month and year are good.
const QString BadName =
    QStringLiteral("Неверное имя файла! Ожидается ПР_ММ_ГГГГ.xlsx, ОБ_ММ_ГГГГ.xlsx или НА_ММ_ГГГГ.xlsx "
                   "(например, ПР_12_2026.xlsx)");
// The answer once the prefix is accepted but no usable month and year follow it, as with
// "ПР_13_2019.xlsx".
const QString NoMonth = QStringLiteral("имя файла должно содержать год и месяц!");

// Runs on the connection of the global dm, so a SessionFixture must be alive. A null result would
// read as 0.
int count(const QString& sql) {
    return scalar(dm->conn(), sql).toInt();
}

// QFINDTESTDATA is a macro that searches relative to the source file it is expanded in, among
// other places, and it returns an empty string when nothing is found.
QString fixture(const QString& name) {
    return QFINDTESTDATA(QStringLiteral("data/costs/") + name);
}

// Every row of the dictionaries and the expense lines, in key order, one text a row.
QStringList costTables() {
    // A snapshot to compare before and after an import. The literal at the head of each row tells
    // the tables apart, and the fixed order keeps a mere change of storage order from looking like
    // a change of data.
    QStringList rows;
    for (const char* sql : {"select 'zatr1c',fd,kodr,usl,kosg,kvd,kodst,kodmat,vol,summa from zatr1c "
                            "order by fd,kodr,usl,kosg,kvd,kodst,kodmat",
                            "select 'spruslc',kodusl,nm1,kodzp from spruslc order by kodusl",
                            "select 'sprkosg',kosg from sprkosg order by kosg",
                            "select 'sprst',kosg,kodst,nm1 from sprst order by kosg,kodst",
                            "select 'spreiz',keiz,nm from spreiz order by keiz",
                            "select 'sprtmc',ktmc,kod1c,nm,keiz from sprtmc order by ktmc"}) {
        QSqlQuery q = runQuery(dm->conn(), QString::fromUtf8(sql));
        while (q.next()) {
            QStringList values;
            // NULL is written out as a word, because toString() would make it the same as an empty
            // text and hide a change from one to the other.
            for (int c = 0; c < q.record().count(); ++c)
                values << (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString());
            rows << values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// The window as the menu opens it, once its timer has run; the file dialog answers with `path`.
struct ImportWindow {
    // Calls the timer's slot directly instead of showing the window and waiting. Until it has run,
    // the file choice button is out of use.
    ImportWindow() { window.tmTimer(); }
    void load(const QString& path) {
        // The path is captured by value because the function stays in the window after load()
        // returns, when the reference parameter may be gone. bpClick() then puts the path into lep
        // and enables bi, and biClick() imports whatever lep holds.
        window.OpenDialog = [path](QWidget*, const QString&) { return path; };
        window.bpClick();
        window.biClick();
    }
    // The summary grid's rows as "usl|service|kosg|article|sum", sorted (the statement has no order).
    QStringList summary() const {
        QAbstractItemModel* m = window.gr->model();
        QStringList rows;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList values;
            for (int c = 0; c < m->columnCount(); ++c) {
                // The edit role gives the value itself, not the text a delegate paints. Sums are
                // then fixed to two decimals, so 38211 becomes "38211.00" in any locale.
                const QVariant v = m->index(r, c).data(Qt::EditRole);
                values << (c == 4 ? QString::number(v.toDouble(), 'f', 2) : v.toString());
            }
            rows << values.join(QLatin1Char('|'));
        }
        // This is a sort of texts, not of codes: service 100 comes before service 1, since '0'
        // sorts before '|'. Expected lists must be written in that order.
        rows.sort();
        return rows;
    }
    TfmImpdol1 window;
};

// A copy of a fixture under another name, in a folder of its own.
struct RenamedCopy {
    // The content stays that of a good workbook and only the name differs, so a refusal can be put
    // down to the name alone.
    RenamedCopy(const QString& source, const QString& name) : path(dir.filePath(name)) {
        QFile::copy(source, path);
    }
    // Must stay declared before path: members are initialised in the order of declaration, and
    // path is built from dir. The folder is deleted with this object, so the copy has to outlive
    // every use of its path.
    QTemporaryDir dir;
    QString path;
};

// Writes an expense line straight into the table, past the import and its checks. The callers pass
// the first day of a month as fd; kvd is fixed at 4 and the volume at 0, so a test that needs a
// volume has to update the row afterwards.
void addLine(const QDate& fd, int kodr, int usl, int kosg, int kodst, int kodmat, double summa) {
    runQuery(dm->conn(),
             QStringLiteral("insert into zatr1c (fd,kodr,usl,kosg,kvd,kodst,kodmat,vol,summa) "
                            "values(:fd,:kodr,:usl,:kosg,4,:kodst,:kodmat,0,:summa)"),
             {{"fd", fd},
              {"kodr", kodr},
              {"usl", usl},
              {"kosg", kosg},
              {"kodst", kodst},
              {"kodmat", kodmat},
              {"summa", summa}});
}

// A few names for the journal's joins.
void addDictionaries() {
    // Article 1 stands under both KOSGU 211 and 340 with different names, so a journal that joined
    // sprst by kodst alone would show wrong or doubled rows.
    for (const char* sql : {"insert into spruslc (kodusl,nm1) values(1,'Клубные формирования')",
                            "insert into spruslc (kodusl,nm1) values(2,'Кинопоказ')",
                            "insert into sprst (kodst,kosg,nm1) values(1,211,'Заработная плата')",
                            "insert into sprst (kodst,kosg,nm1) values(1,340,'Материальные запасы')",
                            "insert into sprtmc (ktmc,kod1c,nm,keiz) values(1,'00-001','Бумага А4',0)"})
        runQuery(dm->conn(), QString::fromUtf8(sql));
}

// The journal's rows as "usl|service|kosg|article|material|sum".
QStringList journalRows(const Tfmezatrzs& w) {
    // Unlike summary(), this keeps the order of the model, because the order is itself under test.
    // It reads the first six columns, the hidden service code in column 0 among them; volume and
    // source kind are left to journalTotalAndKinds().
    QAbstractItemModel* m = w.grid()->model();
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList values;
        for (int c = 0; c < 6; ++c) {
            const QVariant v = m->index(r, c).data(Qt::EditRole);
            values << (c == 5 ? QString::number(v.toDouble(), 'f', 2) : v.toString());
        }
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}
} // namespace

// Qt Test runs the private slots as tests in the order declared, and takes a slot ending in _data
// as the source of rows for the test of the same name. Each test makes its own SessionFixture
// before any window, since the helpers and the windows work on the session's database. Import
// tests go through the button handlers and then look at messages, widgets and tables; journal
// tests mostly insert lines by hand and call loadData().
class TestCostWindows : public QObject {
    Q_OBJECT
private slots:
    void loadButtonStates();
    void missingFileDoesNothing();
    void fileNameMessages_data();
    void fileNameMessages();
    void importShowsSummary_data();
    void importShowsSummary();
    void handEditedPathIsLoaded();
    void folderRememberedPerWorkstation();
    void failingWorkbookChangesNothing();
    void demoWorkbooksLoadIntoDemo();

    void journalOpeningPeriod_data();
    void journalOpeningPeriod();
    void journalListsAllKindsInOrder();
    void journalRereadsWhenEitherDateChanges();
    void journalTotalAndKinds();
    void journalChoiceResult();
    void journalEmptyList();

    void menuOpensBothWindows();
};

// Takes one window through its whole life: built, shown, dialog cancelled, import refused, import
// done. It does not use ImportWindow, whose constructor would already have run the timer's slot
// and hidden the first states.
void TestCostWindows::loadButtonStates() {
    SessionFixture session;
    ScriptedMessages messages;
    TfmImpdol1 w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Импорт затрат"));
    // The caption ends with a space, and the comparison is exact.
    QCOMPARE(w.bi->text(), QStringLiteral("Загрузка данных "));
    QVERIFY2(w.dt1->isEmpty(), qPrintable(w.dt1->text())); // no month before an import
    QVERIFY(!w.dt1->isEnabled());
    QVERIFY(!w.bp->isEnabled());
    QCOMPARE(w.gr->model()->rowCount(), 0);

    // Showing starts the one-shot timer; when it fires, only the file choice is in use.
    w.show();
    QVERIFY(w.tm->isActive());
    QCOMPARE(w.tm->interval(), 200);
    // Called by hand, before the 200 ms are over. The timer has not fired, so it is inactive
    // afterwards only because the slot stops it.
    w.tmTimer();
    QVERIFY(!w.tm->isActive());
    QVERIFY(w.bp->isEnabled());
    QVERIFY(!w.bi->isEnabled());

    // A dialog closed without a choice changes nothing.
    QString folderOffered;
    // The second argument is the folder the dialog would start in, caught here for the check
    // below. An empty path stands for a dialog closed without a choice.
    w.OpenDialog = [&folderOffered](QWidget*, const QString& folder) {
        folderOffered = folder;
        return QString();
    };
    w.bpClick();
    QVERIFY(!w.bi->isEnabled());
    QVERIFY(w.lep->text().isEmpty());
    // No file has been chosen yet, and even so the dialog is given a folder that exists.
    QVERIFY(QFileInfo(folderOffered).isDir());

    // Choosing a file shows its path and puts the button in use; starting an import takes it out of use,
    // whatever comes of the import.
    const RenamedCopy badName(fixture(QStringLiteral("ПР_03_2019.xlsx")), QStringLiteral("XX_03_2019.xlsx"));
    w.OpenDialog = [&](QWidget*, const QString&) { return badName.path; };
    w.bpClick();
    QCOMPARE(w.lep->text(), badName.path);
    QVERIFY(w.bi->isEnabled());
    w.biClick();
    QVERIFY(!w.bi->isEnabled());
    // The whole list holds one text, which also proves that the cancelled dialog said nothing.
    QCOMPARE(messages.texts(), QStringList{BadName});

    // The next dialog starts in the folder of the last file.
    w.OpenDialog = [&](QWidget*, const QString& folder) {
        folderOffered = folder;
        return fixture(QStringLiteral("ПР_03_2019.xlsx"));
    };
    w.bpClick();
    // The folder is offered although the import from it was refused. Comparing QDir objects rather
    // than strings keeps a trailing slash from mattering.
    QCOMPARE(QDir(folderOffered), QDir(badName.dir.path()));
    QVERIFY(w.bi->isEnabled());
    w.biClick();
    QVERIFY(!w.bi->isEnabled());
    QCOMPARE(messages.texts().last(), Loaded);
}

void TestCostWindows::missingFileDoesNothing() {
    SessionFixture session;
    ScriptedMessages messages;
    // A line of the very month and kind that the missing file's name stands for: if the window
    // cleared old lines before looking for the file, the comparison at the end would show it.
    addLine(QDate(2019, 3, 1), 1, 5, 211, 1, 0, 10.0);
    const QStringList before = costTables();
    ImportWindow w;
    // The folder stays empty, so the path has a valid name but no file behind it.
    QTemporaryDir dir;
    w.window.OpenDialog = [&](QWidget*, const QString&) {
        return dir.filePath(QStringLiteral("ПР_03_2019.xlsx"));
    };
    w.window.bpClick();
    // Three paths that are no file: a missing one, a folder and an empty text. Each must be passed
    // over in silence, with the button still in use, so the user can correct the path and try
    // again.
    for (const QString& typed : {dir.filePath(QStringLiteral("ПР_03_2019.xlsx")), dir.path(), QString()}) {
        w.window.lep->setText(typed);
        w.window.biClick();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(typed));
        QVERIFY(w.window.bi->isEnabled()); // only an import that starts takes the button out of use
    }
    QCOMPARE(costTables(), before);
}

void TestCostWindows::fileNameMessages_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // The rows follow the order of the checks. The first three fail on the prefix; the rest have a
    // known prefix and fail on the month or year. "ПРОЧЕЕ.xlsx" belongs to the second group
    // because it begins with ПР.
    QTest::newRow("unknown prefix") << "XX_03_2019.xlsx" << BadName;
    QTest::newRow("another Cyrillic prefix") << "РА_03_2019.xlsx" << BadName;
    QTest::newRow("shorter than 4 characters") << "ПР1" << BadName;
    QTest::newRow("year of another century") << "ПР_03_1919.xlsx" << NoMonth;
    QTest::newRow("letter O in the year") << "ПР_03_2O19.xlsx" << NoMonth;
    // Months 13 and 00 are the nearest values outside the valid range of 1 to 12 on either side.
    QTest::newRow("month 13") << "ПР_13_2019.xlsx" << NoMonth;
    QTest::newRow("month 00") << "ОБ_00_2019.xlsx" << NoMonth;
    QTest::newRow("no month and year") << "ПРОЧЕЕ.xlsx" << NoMonth;
}

void TestCostWindows::fileNameMessages() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    SessionFixture session;
    ScriptedMessages messages;
    // Without a stored line the two snapshots could be equal merely because there was nothing to
    // lose.
    addLine(QDate(2019, 3, 1), 1, 5, 211, 1, 0, 10.0);
    const QStringList before = costTables();
    const RenamedCopy copy(fixture(QStringLiteral("ПР_03_2019.xlsx")), name);
    ImportWindow w;
    w.load(copy.path);
    QCOMPARE(messages.shown.size(), 1);
    // A refused name is a plain message, not an error; the error kind is expected for a workbook
    // that fails while being read, as in failingWorkbookChangesNothing().
    QCOMPARE(messages.shown.first().kind, ScriptedMessages::Kind::Plain);
    QCOMPARE(messages.shown.first().text, message);
    // The file exists, so the import counts as started and the button goes out of use, unlike in
    // missingFileDoesNothing().
    QVERIFY(!w.window.bi->isEnabled());
    QVERIFY(w.window.dt1->isEmpty());
    QCOMPARE(w.window.gr->model()->rowCount(), 0);
    QCOMPARE(costTables(), before);
}

void TestCostWindows::importShowsSummary_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kodr");
    QTest::addColumn<QDate>("month");
    // The rows differ in file format, source kind and month, but the test expects one and the same
    // summary from all of them. A change to the data of one fixture therefore has to be made in
    // all three.
    QTest::newRow("ПР, xlsx of openpyxl") << "ПР_03_2019.xlsx" << 1 << QDate(2019, 3, 1);
    QTest::newRow("ОБ, xlsx of LibreOffice") << "ОБ_03_2019.xlsx" << 2 << QDate(2019, 3, 1);
    QTest::newRow("НА, Excel 97 xls") << "НА_04_2019.xls" << 3 << QDate(2019, 4, 1);
}

void TestCostWindows::importShowsSummary() {
    QFETCH(QString, file);
    QFETCH(int, kodr);
    QFETCH(QDate, month);
    SessionFixture session;
    ScriptedMessages messages;
    ImportWindow w;
    w.load(fixture(file));
    QCOMPARE(messages.texts(), QStringList{Loaded});
    QCOMPARE(messages.shown.first().kind, ScriptedMessages::Kind::Plain);
    QCOMPARE(w.window.dt1->value(), month);
    QCOMPARE(w.window.lastKodr(), kodr);
    QVERIFY(!w.window.bi->isEnabled());
    // The bar must end full, whatever its maximum is.
    QCOMPARE(w.window.pb->value(), w.window.pb->maximum());
    // Rows 9 and 10 are one line; an empty service name and "ОУ" go to service 100, which has no name.
    QCOMPARE(w.summary(), (QStringList{
                              "100|Общие затраты (без услуги)|223|Коммунальные услуги|38211.00",
                              "100|Общие затраты (без услуги)|226|Прочие работы, услуги|-300.25",
                              "1|Организация экскурсий|211|Заработная плата|152340.17",
                              "1|Организация экскурсий|213|Начисления на выплаты|46006.73",
                              "2|Публичный показ|340|Увеличение стоимости материальных запасов|2000.00",
                              "3|Хранение фондов|225|Работы, услуги по содержанию имущества|9000.00",
                          }));
    QStringList headings;
    for (int c = 0; c < w.window.gr->model()->columnCount(); ++c)
        headings << w.window.gr->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headings, (QStringList{"Код услуги", "Услуга", "КОСГУ", "Статья", "Сумма"}));
    // summary() reads raw values, so the way sums are painted is checked separately, through the
    // delegate of the sum column.
    const auto* sums = qobject_cast<QStyledItemDelegate*>(w.window.gr->itemDelegateForColumn(4));
    QVERIFY(sums);
    // The thousands are parted by a no-break space; an ordinary space in the expected text would
    // fail.
    QCOMPARE(sums->displayText(152340.17, QLocale()), QStringLiteral("152\u00A0340,17"));
    // The numbers agree with each other: of 7 rows read, 2 are added into 1, which leaves 7 - 2 +
    // 1 = 6 written.
    QCOMPARE(w.window.sbText->text(), QStringLiteral("Строки книги: прочитано 7, записано 6: 2 строки с "
                                                     "одинаковыми признаками сложены в 1"));
    // Filtering by month and kind shows that both were taken from the file name: a wrong kodr or
    // fd would give fewer than 6.
    QCOMPARE(count(QStringLiteral("select count(*) from zatr1c where fd='%1' and kodr=%2")
                       .arg(month.toString(Qt::ISODate))
                       .arg(kodr)),
             6);
}

void TestCostWindows::handEditedPathIsLoaded() {
    SessionFixture session;
    ScriptedMessages messages;
    ImportWindow w;
    w.window.OpenDialog = [](QWidget*, const QString&) { return fixture(QStringLiteral("ПР_03_2019.xlsx")); };
    w.window.bpClick();
    // The text field decides, not the last choice in the dialog. The two files differ in month and
    // kind, so the tables show which one was read.
    w.window.lep->setText(fixture(QStringLiteral("НА_04_2019.xls")));
    w.window.biClick();
    QCOMPARE(messages.texts(), QStringList{Loaded});
    QCOMPARE(w.window.dt1->value(), QDate(2019, 4, 1));
    QCOMPARE(count(QStringLiteral("select count(*) from zatr1c where kodr=3 and fd='2019-04-01'")), 6);
    // Nothing but the April lines of kind 3 may be there; a single line of the chosen March file
    // would make this fail.
    QCOMPARE(count(QStringLiteral("select count(*) from zatr1c where kodr<>3 or fd<>'2019-04-01'")), 0);
}

// The file dialog opens where the last workbook was loaded on this workstation, in a window opened later
// too; the folder is kept in the workstation's section of kov.ini.
void TestCostWindows::folderRememberedPerWorkstation() {
    SessionFixture session;
    ScriptedMessages messages;
    const RenamedCopy copy(fixture(QStringLiteral("ПР_03_2019.xlsx")), QStringLiteral("ПР_03_2019.xlsx"));
    {
        // The inner block destroys this window before the next one is made, so the folder cannot
        // be remembered through the window object.
        ImportWindow first;
        first.window.lep->setText(copy.path); // typed, not chosen: the folder is kept all the same
        first.window.bi->setEnabled(true);
        first.window.biClick();
        QCOMPARE(messages.texts(), QStringList{Loaded});
    }
    QCOMPARE(QDir(IniFile::read(session.iniFile(), QStringLiteral("WS1"), QStringLiteral("FolderCosts"))),
             QDir(copy.dir.path()));
    ImportWindow later;
    QString offered;
    later.window.OpenDialog = [&offered](QWidget*, const QString& folder) {
        offered = folder;
        return QString();
    };
    later.window.bpClick();
    QCOMPARE(QDir(offered), QDir(copy.dir.path()));

    // A folder that is gone is not offered: the program's folder is, as before any import.
    IniFile::write(session.iniFile(), QStringLiteral("WS1"), QStringLiteral("FolderCosts"),
                   copy.dir.filePath(QStringLiteral("gone")));
    // The ini file was changed while this window was open, so the click must read the folder anew
    // rather than use one kept from the window's opening.
    later.window.bpClick();
    QCOMPARE(QDir(offered), QDir(QCoreApplication::applicationDirPath()));
}

void TestCostWindows::failingWorkbookChangesNothing() {
    SessionFixture session;
    ScriptedMessages messages;
    ImportWindow w;
    // A good import comes first, so that there are lines, a summary, a month and a kind that the
    // failing one could spoil.
    w.load(fixture(QStringLiteral("ПР_03_2019.xlsx")));
    QCOMPARE(messages.texts(), QStringList{Loaded});
    const QStringList summaryBefore = w.summary();
    const QStringList before = costTables();
    // Drops the message of the good import, so the failing one can be held to exactly one message.
    messages.clear();

    // The same month and kind again, with a new service in row 6 and a KOSGU code that is no number in
    // row 7.
    QTemporaryDir dir;
    // The folder is new but the name is the same, so the failing import aims at the month and kind
    // already stored.
    const QString path = dir.filePath(QStringLiteral("ПР_03_2019.xlsx"));
    Workbook book;
    WorkbookSheet& sheet = book.addSheet(QStringLiteral("Лист1"));
    sheet.setText(5, 3, QStringLiteral("Услуга"));
    // Row 6 is sound and row 7 is not. Anything already written for row 6 when row 7 fails, such
    // as the new service or article, must be undone, or it would show in costTables().
    for (int row : {6, 7}) {
        sheet.setNumber(row, 2, 1);
        sheet.setText(row, 3, QStringLiteral("Новая услуга"));
        sheet.setNumber(row, 6, 4);
        sheet.setText(row, 7, QStringLiteral("Новая статья"));
        sheet.setNumber(row, 8, 100);
    }
    sheet.setNumber(6, 5, 226);
    sheet.setText(7, 5, QStringLiteral("двести"));
    writeWorkbook(book, path);
    // The engine is run alone first, for two reasons: to prove that it leaves the tables as they
    // were without the window's help, and to get the exact text the window must then show.
    QString engineText;
    try {
        importCosts(dm->conn(), path);
    } catch (const KovError& e) {
        engineText = e.text();
    }
    QVERIFY(!engineText.isEmpty());
    QCOMPARE(costTables(), before);

    w.load(path);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().kind, ScriptedMessages::Kind::Error);
    QCOMPARE(messages.shown.first().text, engineText);
    QVERIFY(!w.window.bi->isEnabled());
    QCOMPARE(costTables(), before);
    // The window goes on showing the import that was done.
    QCOMPARE(w.summary(), summaryBefore);
    QCOMPARE(w.window.dt1->value(), QDate(2019, 3, 1));
    QCOMPARE(w.window.lastKodr(), 1);
}

void TestCostWindows::demoWorkbooksLoadIntoDemo() {
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    ScriptedMessages messages;
    // The dictionary sizes are taken after the demo is loaded and before the first import, so
    // later differences come from the workbooks alone.
    const int services = count(QStringLiteral("select count(*) from spruslc"));
    const int articles = count(QStringLiteral("select count(*) from sprst"));
    const int kosg = count(QStringLiteral("select count(*) from sprkosg"));
    const int units = count(QStringLiteral("select count(*) from spreiz"));
    const int materials = count(QStringLiteral("select count(*) from sprtmc"));

    // kodr, lines after merging the rows of equal keys, and the workbook's own total row.
    const struct {
        // The line counts add up to 16 + 3 + 16 = 35, the number expected below both from the join
        // with spruslc and from the journal. A change to one demo workbook changes those as well.
        const char* file;
        int kodr;
        int lines;
        double total;
    } books[] = {{"ПР_12_2026.xlsx", 1, 16, 653405.51},
                 {"ОБ_12_2026.xlsx", 2, 3, 663200.00},
                 {"НА_12_2026.xlsx", 3, 16, 2638467.40}};
    ImportWindow w;
    for (const auto& b : books) {
        const QString path = QStringLiteral(KOV_SOURCE_DIR "/db/demo/") + QString::fromUtf8(b.file);
        // Checked beforehand because the window passes over a missing file in silence; without
        // this the failure would look like a missing message.
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        messages.clear();
        w.load(path);
        QCOMPARE(messages.texts(), QStringList{Loaded});
        QCOMPARE(w.window.dt1->value(), QDate(2026, 12, 1));
        QCOMPARE(
            count(
                QStringLiteral("select count(*) from zatr1c where fd='2026-12-01' and kodr=%1").arg(b.kodr)),
            b.lines);
        const double sum =
            scalar(
                dm->conn(),
                QStringLiteral("select sum(summa) from zatr1c where fd='2026-12-01' and kodr=%1").arg(b.kodr))
                .toDouble();
        // Sums are compared in whole hundredths, for example 653405.51 as 65340551, so the
        // rounding errors of adding doubles do not matter.
        QCOMPARE(qRound64(sum * 100), qRound64(b.total * 100));
        double shown = 0;
        // The grid shows the last import only, so after each workbook its sum column must come to
        // that workbook's total and not to a running one.
        for (int r = 0; r < w.window.gr->model()->rowCount(); ++r)
            shown += w.window.gr->model()->index(r, 4).data(Qt::EditRole).toDouble();
        QCOMPARE(qRound64(shown * 100), qRound64(b.total * 100));
    }
    // The demo's services, articles, KOSGU codes and units are the ones the workbooks name; only three
    // materials bought in December are new.
    QCOMPARE(count(QStringLiteral("select count(*) from spruslc")), services);
    QCOMPARE(count(QStringLiteral("select count(*) from sprst")), articles);
    QCOMPARE(count(QStringLiteral("select count(*) from sprkosg")), kosg);
    QCOMPARE(count(QStringLiteral("select count(*) from spreiz")), units);
    QCOMPARE(count(QStringLiteral("select count(*) from sprtmc")), materials + 3);
    // Every December line counts to a calculation service or to the common costs.
    QCOMPARE(count(QStringLiteral("select count(*) from zatr1c z join spruslc u on u.kodusl=z.usl "
                                  "where z.fd='2026-12-01' and u.kodzp is not null")),
             35);

    // The journal then opens on December with every line of the three workbooks.
    Tfmezatrzs journal;
    // loadData() sets the period itself, to the latest month that has lines, and then reads the
    // list.
    journal.loadData();
    QCOMPARE(journal.dt1->value(), QDate(2026, 12, 1));
    QCOMPARE(journal.dt2->value(), QDate(2026, 12, 31));
    QCOMPARE(journal.rowCount(), 35);
}

void TestCostWindows::journalOpeningPeriod_data() {
    QTest::addColumn<QList<QDate>>("months");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("rows");
    // With no lines there is no latest month: the end date moves from 31 January, as the window
    // was built, back to the first of the month, and the list is empty.
    QTest::newRow("nothing loaded") << QList<QDate>{} << QDate(2018, 1, 1) << QDate(2018, 1, 1) << 0;
    QTest::newRow("up to April 2019") << QList<QDate>{{2019, 3, 1}, {2019, 4, 1}, {2019, 4, 1}}
                                      << QDate(2019, 4, 1) << QDate(2019, 4, 30) << 2;
    // The end of the period has to come from the calendar: 29 days in February 2020, 28 in
    // February 2021.
    QTest::newRow("February of a leap year")
        << QList<QDate>{{2019, 12, 1}, {2020, 2, 1}} << QDate(2020, 2, 1) << QDate(2020, 2, 29) << 1;
    QTest::newRow("February of a common year")
        << QList<QDate>{{2021, 2, 1}} << QDate(2021, 2, 1) << QDate(2021, 2, 28) << 1;
    QTest::newRow("December") << QList<QDate>{{2026, 11, 1}, {2026, 12, 1}} << QDate(2026, 12, 1)
                              << QDate(2026, 12, 31) << 1;
}

void TestCostWindows::journalOpeningPeriod() {
    QFETCH(QList<QDate>, months);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, rows);
    SessionFixture session;
    int usl = 0;
    for (const QDate& month : months) {
        // Each line gets a service of its own, so the two April lines of the second row do not
        // share a key.
        ++usl;
        addLine(month, 1, usl, 211, 1, 0, 100.0 * usl);
    }
    Tfmezatrzs w;
    // Before loadData() the window stands on January 2018, whatever the table holds.
    QCOMPARE(w.dt1->value(), QDate(2018, 1, 1));
    QCOMPARE(w.dt2->value(), QDate(2018, 1, 31));
    w.loadData();
    QCOMPARE(w.dt1->value(), from);
    QCOMPARE(w.dt2->value(), to);
    QCOMPARE(w.rowCount(), rows);
}

void TestCostWindows::journalListsAllKindsInOrder() {
    SessionFixture session;
    addDictionaries();
    // Inserted out of order: two months, three KOSGU codes, two source kinds of one key.
    addLine(QDate(2019, 4, 1), 1, 2, 340, 1, 1, 50.0);
    // The expected order is month, then KOSGU code, then service. That is why service 100 with
    // KOSGU 226 comes before service 2 with 340.
    addLine(QDate(2019, 4, 1), 3, 2, 211, 1, 0, 30.0);
    addLine(QDate(2019, 3, 1), 1, 2, 211, 1, 0, 10.0);
    addLine(QDate(2019, 4, 1), 1, 1, 211, 1, 0, 20.0);
    addLine(QDate(2019, 4, 1), 2, 2, 211, 1, 0, 40.0);
    addLine(QDate(2019, 4, 1), 1, 100, 226, 7, 0, 60.0);

    Tfmezatrzs w;
    w.loadData();
    // The journal opens on April alone. Setting the date does not read anything; dt1Exit() does,
    // and brings in the March line.
    w.dt1->setValue(QDate(2019, 3, 1));
    w.dt1Exit();
    QCOMPARE(w.windowTitle(), QStringLiteral("Затраты"));
    const QStringList rows = journalRows(w);
    QCOMPARE(rows.mid(0, 2), (QStringList{"2|Кинопоказ|211|Заработная плата||10.00",
                                          "1|Клубные формирования|211|Заработная плата||20.00"}));
    // The two kinds of one key in April follow each other (in either order).
    QCOMPARE(QSet<QString>(rows.begin() + 2, rows.begin() + 4),
             (QSet<QString>{"2|Кинопоказ|211|Заработная плата||30.00",
                            "2|Кинопоказ|211|Заработная плата||40.00"}));
    // A line of a service, article or material without a name shows an empty name.
    QCOMPARE(rows.mid(4), (QStringList{"100|Общие затраты (без услуги)|226|||60.00",
                                       "2|Кинопоказ|340|Материальные запасы|Бумага А4|50.00"}));

    QAbstractItemModel* m = w.grid()->model();
    QStringList captions;
    // Starts at 1 because column 0, the service code, is hidden; it remains in the model, where
    // journalRows() reads it.
    for (int c = 1; c < m->columnCount(); ++c)
        captions << m->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList{"Услуга", "КОСГУ", "Статья", "ТМЦ", "Сумма", "Объем", "Источник"}));
    QVERIFY(w.grid()->isColumnHidden(0));
}

void TestCostWindows::journalRereadsWhenEitherDateChanges() {
    SessionFixture session;
    addLine(QDate(2019, 3, 1), 1, 1, 211, 1, 0, 10.0);
    addLine(QDate(2019, 4, 1), 1, 1, 211, 1, 0, 20.0);
    addLine(QDate(2019, 5, 1), 1, 1, 211, 1, 0, 30.0);
    addLine(QDate(2019, 5, 1), 1, 2, 211, 1, 0, 40.0);

    Tfmezatrzs w;
    w.loadData();
    QCOMPARE(w.rowCount(), 2);
    w.show();
    // The steps below rely on real focus changes between the widgets, which need a window that is
    // on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // A new end date takes effect on leaving it.
    w.dt2->setFocus();
    w.dt2->setValue(QDate(2019, 6, 30));
    QCOMPARE(w.rowCount(), 2);
    w.grid()->setFocus();
    // The period is now May and June, and June has no lines, so the count stays at the two lines
    // of May.
    QCOMPARE(w.rowCount(), 2);
    // A new start date likewise, with the end date as it stands.
    w.dt1->setFocus();
    w.dt1->setValue(QDate(2019, 4, 1));
    QCOMPARE(w.rowCount(), 2);
    w.grid()->setFocus();
    // From April to June there is one line of April and two of May.
    QCOMPARE(w.rowCount(), 3);
    w.dt2->setFocus();
    w.dt2->setValue(QDate(2019, 4, 30));
    w.dt1->setFocus();
    // Focus goes from one date straight to the other, and leaving dt2 is enough to read again:
    // April alone has one line.
    QCOMPARE(w.rowCount(), 1);
    // Leaving a date unchanged reads nothing again.
    w.dt2->setValue(QDate(2019, 5, 31));
    w.dt2Exit();
    QCOMPARE(w.rowCount(), 3);
    // Each new reading resets the model, so counting the resets catches one that brings back the
    // same rows, which a row count would miss.
    QSignalSpy reads(w.grid()->model(), &QAbstractItemModel::modelReset);
    w.dt1Exit();
    w.dt2Exit();
    QCOMPARE(reads.size(), 0);
    // A start date cleared by hand lists nothing.
    w.dt1->clearValue();
    // The end date is still set; an empty start date must not be taken as "from the beginning".
    w.dt1Exit();
    QCOMPARE(w.rowCount(), 0);
}

// Under the lines their total; each line says its source kind, and a line without a volume shows none.
void TestCostWindows::journalTotalAndKinds() {
    SessionFixture session;
    addDictionaries();
    addLine(QDate(2019, 4, 1), 1, 1, 211, 1, 0, 1234567.5);
    addLine(QDate(2019, 4, 1), 2, 2, 211, 1, 0, 0.25);
    addLine(QDate(2019, 4, 1), 3, 2, 340, 1, 1, 100.0);
    // addLine() stores a volume of 0, so one line is given a volume here; the other two must then
    // show an empty cell.
    runQuery(dm->conn(), QStringLiteral("update zatr1c set vol=12.5 where kodr=3"));
    Tfmezatrzs w;
    w.loadData();
    QCOMPARE(w.rowCount(), 3);
    QCOMPARE(w.footer->text(1), QStringLiteral("Итого"));
    // 1234567.50 + 0.25 + 100.00 = 1234667.75, with no-break spaces between the thousands.
    QCOMPARE(w.footer->text(5), QStringLiteral("1\u00A0234\u00A0667,75"));

    QAbstractItemModel* m = w.grid()->model();
    auto* volumeCells = qobject_cast<NumberDelegate*>(w.grid()->itemDelegateForColumn(6));
    QVERIFY(volumeCells);
    QStringList kinds, volumes;
    for (int r = 0; r < m->rowCount(); ++r) {
        kinds << m->index(r, 7).data().toString();
        volumes << volumeCells->displayText(m->index(r, 6).data(), QLocale());
    }
    QCOMPARE(QSet<QString>(kinds.begin(), kinds.end()), (QSet<QString>{"ПР", "ОБ", "НА"}));
    QCOMPARE(volumes.count(QString()), 2);
    QVERIFY(volumes.contains(QStringLiteral("12,50")));

    // The total follows the period.
    w.dt1->setValue(QDate(2019, 5, 1));
    w.dt2->setValue(QDate(2019, 5, 31));
    // Both dates were changed, and leaving the first one applies them together. May has no lines,
    // so the total must fall to "0,00" and not keep its old value.
    w.dt1Exit();
    QCOMPARE(w.rowCount(), 0);
    QCOMPARE(w.footer->text(5), QStringLiteral("0,00"));
}

void TestCostWindows::journalChoiceResult() {
    SessionFixture session;
    ScriptedMessages messages;
    addDictionaries();
    addLine(QDate(2019, 4, 1), 1, 1, 211, 1, 0, 20.0);
    addLine(QDate(2019, 4, 1), 1, 2, 340, 1, 1, 50.0);

    // The caller owns this record and the window only gets a pointer to it, so it is declared
    // outside the block and outlives the window.
    TListParams chosen;
    chosen.Picking = true;
    {
        Tfmezatrzs w;
        w.setListParams(&chosen);
        w.loadData();
        QVERIFY(w.action(CommonAction::Enter)->isEnabled());
        // Add, Edit, Delete and Print would do nothing: they are not offered, and their keys do nothing.
        QList<QAction*> offered = w.findChild<QToolBar*>()->actions();
        // Separators are actions too, so they are taken out before the toolbar is compared with
        // the one action expected.
        offered.removeIf([](QAction* a) { return a->isSeparator(); });
        QCOMPARE(offered, QList<QAction*>{w.action(CommonAction::Enter)});
        for (CommonAction a : {CommonAction::Add, CommonAction::Edit, CommonAction::Del, CommonAction::Print})
            QVERIFY(!w.action(a)->isEnabled());
        // Rows count from 0, and the line with KOSGU 211 sorts first, so this selects the line of
        // service 2 with KOSGU 340.
        w.selectRow(1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (Qt::Key key : {Qt::Key_F7, Qt::Key_F4, Qt::Key_F8})
            QTest::keyClick(&w, key);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(count(QStringLiteral("select count(*) from zatr1c")), 2);
        // Neither selecting a row nor the idle keys may close the window or fill the caller's
        // record; only Enter does that.
        QCOMPARE(w.result(), 0);
        QCOMPARE(chosen.Key1, 0);

        w.trigger(CommonAction::Enter);
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    // Key1 takes the service code, Key2 the KOSGU code and Text1 the service name; Text2 and Key3
    // stay unset. They are read after the window is destroyed, so they must be copies.
    QCOMPARE(chosen.Key1, 2);
    QCOMPARE(chosen.Key2, 340);
    QCOMPARE(chosen.Text1, QStringLiteral("Кинопоказ"));
    QVERIFY(chosen.Text2.isEmpty());
    QCOMPARE(chosen.Key3, 0);

    // Esc leaves the caller's record alone.
    TListParams untouched;
    untouched.Picking = true;
    Tfmezatrzs w;
    w.setListParams(&untouched);
    w.loadData();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(untouched.Key1, 0);
    QVERIFY(untouched.Text1.isEmpty());
}

void TestCostWindows::journalEmptyList() {
    SessionFixture session;
    ScriptedMessages messages;
    TListParams chosen;
    chosen.Picking = true;
    Tfmezatrzs w;
    w.setListParams(&chosen);
    w.loadData();
    QVERIFY(w.isEmpty());
    QVERIFY(!w.action(CommonAction::Enter)->isEnabled());
    QVERIFY(!w.action(CommonAction::Edit)->isEnabled());
    QVERIFY(!w.action(CommonAction::Del)->isEnabled());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A double click reaches the choice although the Enter action is disabled, so the empty list
    // has to be handled there too: an error message, the window still open and the record
    // untouched.
    QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error),
             QStringList{QStringLiteral("Не выбрана ни одна запись!")});
    QVERIFY(w.isVisible());
    QCOMPARE(chosen.Key1, 0);
}

void TestCostWindows::menuOpensBothWindows() {
    SessionFixture session(1);
    ScriptedMessages messages;
    addLine(QDate(2019, 4, 1), 1, 1, 211, 1, 0, 20.0);
    TfmMain main;
    for (const auto& [item, title] :
         {std::pair{"Журнал затрат", "Затраты"}, std::pair{"Загрузка затрат", "Импорт затрат"}}) {
        QAction* a = main.item(QString::fromUtf8(item));
        QVERIFY2(a && a->isEnabled(), item);
        QString opened;
        // -1 means that no journal was seen, which differs from a journal opened with no rows.
        int rows = -1;
        // trigger() does not return while the modal window is open, so the check is queued
        // beforehand and runs in that window's own event loop. If no modal window is found, opened
        // stays empty and the comparison of titles fails.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            opened = modal->windowTitle();
            if (auto* journal = qobject_cast<Tfmezatrzs*>(modal))
                rows = journal->rowCount();
            // Without this the modal loop would not end and the test would hang in trigger().
            modal->close();
        });
        a->trigger();
        QCOMPARE(opened, QString::fromUtf8(title));
        if (opened == QStringLiteral("Затраты"))
            QCOMPARE(rows, 1); // opened on the latest month
    }
    QVERIFY(messages.shown.isEmpty());
}

// Supplies main() with an application object for the widgets. The moc file is included after it
// because the class with Q_OBJECT is declared in a .cpp file, not in a header.
QTEST_MAIN(TestCostWindows)
#include "test_costwindows.moc"
