// The cost import: file-name rules, the row loop and its conversions, the five dictionaries and their
// codes, merging of equal keys, all-or-nothing, two imports at once, and kovctl import-costs.
#include "support/CalcTables.h"
#include "support/KovctlProcess.h"
#include "support/TestDatabase.h"

#include "engine/audit/ChangeLog.h"
#include "engine/audit/ClosedMonths.h"
#include "engine/calc/CalcRun.h"
#include "engine/calc/PreRunCheck.h"

#include "engine/core/ConnectionConfig.h"
#include "engine/core/Db.h"
#include "engine/costs/CostImport.h"
#include "engine/io/WorkbookWriter.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace {
// The row of cost service 100, the common costs, that every database has from its creation.
const QString CommonRow = QStringLiteral("100|Общие затраты (без услуги)|100");
// Compared as a whole text, so any change of wording in the import shows up here. The file-name
// cases expect it for an unknown prefix and for a name under four characters once its folders are
// removed.
const QString WrongName =
    QStringLiteral("Неверное имя файла! Ожидается ПР_ММ_ГГГГ.xlsx, ОБ_ММ_ГГГГ.xlsx или НА_ММ_ГГГГ.xlsx "
                   "(например, ПР_12_2026.xlsx)");
// Expected when the prefix is accepted but no valid month and year can be read from the end of the
// name.
const QString NoYearMonth = QStringLiteral("имя файла должно содержать год и месяц!");
// zatr1c, the table of cost lines, must stay first: costWorkbooksImportTheSameLines uses mid(1) to
// compare the five dictionaries without it.
const QStringList Tables = {QStringLiteral("zatr1c"), QStringLiteral("spruslc"), QStringLiteral("sprkosg"),
                            QStringLiteral("sprst"),  QStringLiteral("spreiz"),  QStringLiteral("sprtmc")};

// A data row of a cost workbook: column letter -> value (text or number; an absent column is empty).
using BookRow = std::map<char, QVariant>;

// Marker 1, service, KOSGU code, kind of activity, article and amount.
BookRow line(const QString& service, int kosg, int kvd, const QString& article, double amount) {
    // Codes are given as double because writeBook writes a number cell for whatever is not text.
    // Marker 1 in column B makes this a data row; tests overwrite or erase 'B' to end the data.
    return {{'B', 1.0},         {'C', service}, {'E', double(kosg)},
            {'F', double(kvd)}, {'G', article}, {'H', amount}};
}

// The row is taken by value, so the caller's row stays as it was and the result can be used in a
// list directly.
BookRow withMaterial(BookRow row, const QString& code, const QString& name, const QString& unit,
                     double quantity) {
    row['K'] = code;
    row['J'] = name;
    row['L'] = unit;
    row['I'] = quantity;
    return row;
}

// A workbook in the accounting system's layout: headings in rows 1 to 5, data from row 6. Further sheets
// are never read.
QString writeBook(const QTemporaryDir& dir, const QString& name, const QList<BookRow>& rows) {
    // The heading cells are there so that a reader starting above row 6 would meet text instead of
    // data.
    Workbook book;
    WorkbookSheet& sheet = book.addSheet(QStringLiteral("TDSheet"));
    sheet.setText(1, 1, QStringLiteral("Расходы за месяц"));
    sheet.setText(5, 2, QStringLiteral("№"));
    sheet.setText(5, 3, QStringLiteral("Услуга"));
    sheet.setText(5, 8, QStringLiteral("Сумма"));
    // Entry i lands on sheet row 6 + i. Expected messages rely on this: rows[3] is sheet row 9,
    // hence "E9" and "Строка 9: ".
    for (int i = 0; i < rows.size(); ++i) {
        for (const auto& [letter, value] : rows[i]) {
            // Sheet columns count from 1: 'B' gives 2 and 'H' gives 8.
            const int column = letter - 'A' + 1;
            // The type of the value decides the type of the cell, so text "0" and number 0 reach
            // the import as different cells. An invalid QVariant takes neither branch and its cell
            // is not written at all.
            if (value.typeId() == QMetaType::QString)
                sheet.setText(6 + i, column, value.toString());
            else if (value.isValid())
                sheet.setNumber(6 + i, column, value.toDouble());
        }
    }
    // This text stands in B6, where the marker of the first data row would be, so reading the
    // second sheet would disturb the results.
    book.addSheet(QStringLiteral("Прочее")).setText(6, 2, QStringLiteral("не данные"));
    // A book written under a name already used in this folder takes the place of the earlier one,
    // so it must be imported before the next call with the same name.
    const QString path = dir.filePath(name);
    writeWorkbook(book, path);
    return path;
}

// Fifteen significant digits hide the last-bit noise of adding doubles: 0.1 + 0.2 gives "0.3"
// here, while 17 digits would give 0.30000000000000004.
QString number(const QVariant& v) {
    return v.isNull() ? QStringLiteral("NULL") : QString::number(v.toDouble(), 'g', 15);
}

// Every row of a table, sorted, with every column.
QStringList tableRows(const QSqlDatabase& db, const QString& table) {
    // With "select *" the values come in the order of the table's columns, and the expected
    // strings of the tests follow that order.
    QSqlQuery q = runQuery(db, QStringLiteral("select * from ") + table);
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            // NULL is written out so that it differs from an empty string, as in "1|226||NULL".
            // Seventeen digits tell any two different doubles apart, which the before-and-after
            // comparisons need.
            values << (v.isNull()                        ? QStringLiteral("NULL")
                       : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                         : v.toString());
        }
        rows << values.join(QLatin1Char('|'));
    }
    // Sorted as text, not by number: "100|" comes before "1|" because '0' sorts before '|', and
    // "10|" comes before "7|". Expected lists have to be written in this order.
    rows.sort();
    return rows;
}

// A snapshot of the cost lines and the five dictionaries. Two equal snapshots mean that no row and
// no column of these six tables differs.
QMap<QString, QStringList> allTables(const QSqlDatabase& db) {
    QMap<QString, QStringList> tables;
    for (const QString& t : Tables)
        tables[t] = tableRows(db, t);
    return tables;
}

// The lines of a month and source kind: usl|kosg|kvd|kodst|kodmat|vol|summa.
QStringList lines(const QSqlDatabase& db, const QDate& month, int kodr) {
    // The database orders these rows by number, so service 100 follows service 3 here, unlike in
    // tableRows. toInt() turns NULL into 0, so a 0 in a code column does not tell the two apart;
    // vol and summa do show NULL.
    QSqlQuery q =
        runQuery(db,
                 QStringLiteral("select usl, kosg, kvd, kodst, kodmat, vol, summa from zatr1c "
                                "where fd=:fd and kodr=:kodr order by usl, kosg, kvd, kodst, kodmat"),
                 {{"fd", month}, {"kodr", kodr}});
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toInt())
                    .arg(q.value(2).toInt())
                    .arg(q.value(3).toInt())
                    .arg(q.value(4).toInt())
                    .arg(number(q.value(5)), number(q.value(6)));
    return rows;
}

// Returns an empty string when the import succeeds and the message when it throws KovError. Any
// other exception passes through and fails the test.
QString importError(const QSqlDatabase& db, const QString& path, Progress* progress = nullptr) {
    try {
        importCosts(db, path, progress);
    } catch (const KovError& e) {
        return e.text();
    }
    return QString();
}

// A month is represented by its first day, as parseCostFileName returns it and as the fd column is
// queried.
const QDate March2019(2019, 3, 1);
} // namespace

// Qt Test runs a slot once for each row that the slot with the same name and the ending _data
// supplies. The tests that need a database create their own TestDatabase, so they share no rows;
// the folder dir_ is the only state they have in common.
class TestCostImport : public QObject {
    Q_OBJECT
private slots:
    void fileNames_data();
    void fileNames();
    void badNameChangesNothing();
    void rowsEndAtEmptyOrZeroMarker_data();
    void rowsEndAtEmptyOrZeroMarker();
    void emptyFirstRowClearsTheMonth();
    void serviceCodes();
    void namelessLineIsACommonCost_data();
    void namelessLineIsACommonCost();
    void mergesEqualKeys();
    void summaryText_data();
    void summaryText();
    void articlesCountWithinTheirKosg();
    void materialCodesAndUnits();
    void unitLookedUpForAnExistingMaterial();
    void importingTwiceEqualsOnce();
    void failureLeavesEveryTableAsBefore_data();
    void failureLeavesEveryTableAsBefore();
    void costWorkbooksImportTheSameLines();
    void summaryStatement();
    void secondImportWaitsAndTakesTheNextCodes();
    void waitingInsideACallersTransactionIsRefused();
    void twoImportsAtOnce();
    void kovctlImportCosts();
    void kovctlRefusesBadFiles_data();
    void kovctlRefusesBadFiles();
    void closedMonthRefusedAndImportLogged();

private:
    // Lives as long as the test object, so books of earlier tests are still there. A test that
    // needs a file to be absent must use a folder of its own, as kovctlRefusesBadFiles does.
    QTemporaryDir dir_;
};

void TestCostImport::fileNames_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kodr");
    QTest::addColumn<QDate>("month");
    QTest::addColumn<QString>("error");
    // An empty error text marks a name that must parse.
    auto ok = [](const char* tag, const QString& path, int kodr, QDate month) {
        QTest::newRow(tag) << path << kodr << month << QString();
    };
    // The 0 and the invalid date only fill the columns: parsing is expected to throw before they
    // are compared.
    auto bad = [](const char* tag, const QString& path, const QString& error) {
        QTest::newRow(tag) << path << 0 << QDate() << error;
    };
    ok("ПР, .xlsx", QStringLiteral("ПР_03_2019.xlsx"), 1, QDate(2019, 3, 1));
    ok("ОБ", QStringLiteral("ОБ_11_2020.xlsx"), 2, QDate(2020, 11, 1));
    ok("НА in lower case, .xlsm, dot separator", QStringLiteral("на 12.2018.xlsm"), 3, QDate(2018, 12, 1));
    ok("mixed case prefix", QStringLiteral("оБ_01_2021.xlsx"), 2, QDate(2021, 1, 1));
    // The extension is one character shorter than .xlsx, so the place of "05_2019" has to be found
    // from the dot and not from a fixed distance to the end.
    ok(".xls: the seven characters before the extension", QStringLiteral("ОБ_05_2019.xls"), 2,
       QDate(2019, 5, 1));
    ok("no extension", QStringLiteral("ПР_07_2022"), 1, QDate(2022, 7, 1));
    // Only the first two letters decide the source kind, and only the end of the name gives the
    // month; what stands between them is free.
    ok("text before the month", QStringLiteral("ПРОЧИЕ РАСХОДЫ 10_2019.xlsx"), 1, QDate(2019, 10, 1));
    ok("folders stripped", QStringLiteral("/srv/затраты/2019/ПР_04_2019.xlsx"), 1, QDate(2019, 4, 1));
    // Backslashes must separate folders on every platform. The folder also begins with НА and has
    // a dot, neither of which may be mistaken for part of the file name.
    ok("Windows folders stripped", QStringLiteral("C:\\Затраты\\НА.2019\\НА_06_2019.xlsx"), 3,
       QDate(2019, 6, 1));
    ok("a dot in a folder name", QStringLiteral("/srv/v1.2/ОБ_08_2019.xlsx"), 2, QDate(2019, 8, 1));
    bad("letter O in the year", QStringLiteral("ПР_03_2O19.xlsx"), NoYearMonth);
    bad("month 13", QStringLiteral("ПР_13_2019.xlsx"), NoYearMonth);
    bad("month 00", QStringLiteral("ПР_00_2019.xlsx"), NoYearMonth);
    bad("one-digit month", QStringLiteral("ПР_3_2019.xlsx"), NoYearMonth);
    bad("year in the 1900s", QStringLiteral("ПР_03_1919.xlsx"), NoYearMonth);
    bad("no month and year", QStringLiteral("ПРОЧЕЕ.xlsx"), NoYearMonth);
    // Together with the next case this fixes the length limit: four characters pass the length
    // check and fail on the month, three characters are refused as a wrong name.
    bad("four characters", QStringLiteral("ПР.x"), NoYearMonth);
    bad("too short", QStringLiteral("ПР1"), WrongName);
    // The folder contains a valid-looking "03_2019", so this case would give another result if the
    // length or the month were taken from the whole path.
    bad("too short after its folder", QStringLiteral("/srv/затраты_03_2019/ПР"), WrongName);
    bad("unknown prefix", QStringLiteral("ЗП_03_2019.xlsx"), WrongName);
    bad("Latin letters", QStringLiteral("PR_03_2019.xlsx"), WrongName);
}

void TestCostImport::fileNames() {
    QFETCH(QString, path);
    QFETCH(int, kodr);
    QFETCH(QDate, month);
    QFETCH(QString, error);
    try {
        const CostFileName name = parseCostFileName(path);
        // Reached only if parsing succeeded. For a name that should be refused, the expected error
        // is not empty, so this comparison fails and reports the text that was missing.
        QCOMPARE(QString(), error);
        QCOMPARE(name.kodr, kodr);
        QCOMPARE(name.month, month);
    } catch (const KovError& e) {
        // For a name that should parse, the expected error is empty, so an unexpected refusal
        // fails here.
        QCOMPARE(e.text(), error);
    }
}

void TestCostImport::badNameChangesNothing() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    importCosts(db,
                writeBook(dir_, QStringLiteral("ПР_03_2019.xlsx"), {line("Услуга", 211, 4, "Статья", 5)}));
    // The snapshot is taken after a successful import, so the test would notice lost lines as well
    // as added ones.
    const auto before = allTables(db);
    // The same workbook under a name whose month is impossible: refused before anything is read.
    const QString renamed = dir_.filePath(QStringLiteral("ПР_13_2019.xlsx"));
    // The content is a book that has just been imported without error, so only the name can be the
    // reason for the refusal.
    QVERIFY(QFile::copy(dir_.filePath(QStringLiteral("ПР_03_2019.xlsx")), renamed));
    QCOMPARE(importError(db, renamed), NoYearMonth);
    QCOMPARE(allTables(db), before);
}

// Each of these values in column B must count as zero: the marker is read as a number whether the
// cell holds text or a number, blanks count as empty, and 0.4 is rounded to 0.
void TestCostImport::rowsEndAtEmptyOrZeroMarker_data() {
    QTest::addColumn<QVariant>("marker");
    QTest::newRow("empty") << QVariant();
    QTest::newRow("zero") << QVariant(0.0);
    QTest::newRow("text zero") << QVariant(QStringLiteral("0"));
    QTest::newRow("blanks") << QVariant(QStringLiteral("  "));
    QTest::newRow("rounds to zero") << QVariant(0.4);
}

void TestCostImport::rowsEndAtEmptyOrZeroMarker() {
    QFETCH(QVariant, marker);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    // Apart from its marker this is a complete row with a service and a KOSGU code of its own. If
    // it were read, "Третья услуга" and 213 would appear in the dictionaries.
    BookRow end = line("Третья услуга", 213, 4, "Начисления", 30);
    end['B'] = marker;
    // The last row has the normal marker 1 and still must not be read: the end marker stops the
    // loop, it does not merely skip one row.
    QList<BookRow> rows{line("Первая услуга", 211, 4, "Оплата", 10),
                        line("Вторая услуга", 211, 4, "Оплата", 20), end,
                        line("После конца", 226, 4, "Прочие", 40)};
    rows[1]['B'] = 7.0; // any non-zero marker is a data row
    const CostImportSummary s = importCosts(db, writeBook(dir_, QStringLiteral("ПР_03_2019.xlsx"), rows));
    QCOMPARE(s.rowsRead, 2);
    QCOMPARE(s.linesWritten, 2);
    QCOMPARE(lines(db, March2019, 1), (QStringList{"1|211|4|1|0|0|10", "2|211|4|1|0|0|20"}));
    QCOMPARE(tableRows(db, QStringLiteral("spruslc")),
             (QStringList{CommonRow, "1|Первая услуга|NULL", "2|Вторая услуга|NULL"}));
    QCOMPARE(tableRows(db, QStringLiteral("sprkosg")), QStringList{"211"});
}

void TestCostImport::emptyFirstRowClearsTheMonth() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    importCosts(db,
                writeBook(dir_, QStringLiteral("ОБ_03_2019.xlsx"), {line("Услуга", 211, 4, "Статья", 5)}));
    importCosts(db,
                writeBook(dir_, QStringLiteral("ПР_03_2019.xlsx"), {line("Услуга", 211, 4, "Статья", 5)}));
    // The row is complete except for column B, so the month is emptied because of the missing
    // marker and not for lack of other values.
    BookRow empty = line("Услуга", 211, 4, "Статья", 5);
    empty.erase('B');
    // The book replaces the earlier one of the same name and month. An import that reads no rows
    // still succeeds, and it removes the lines that month and source kind had before.
    const CostImportSummary s = importCosts(db, writeBook(dir_, QStringLiteral("ПР_03_2019.xlsx"), {empty}));
    QCOMPARE(s.rowsRead, 0);
    QCOMPARE(s.linesWritten, 0);
    QCOMPARE(lines(db, March2019, 1), QStringList{});
    QCOMPARE(lines(db, March2019, 2), QStringList{"1|211|4|1|0|0|5"}); // another source kind stays
}

void TestCostImport::serviceCodes() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    // Codes 97 and 98 are taken in advance so that the new codes run across 100. The new services
    // get 99, 101 and 102. The existing row 100 does not count as the largest code, otherwise
    // numbering would begin at 101.
    execOrFail(db, QStringLiteral("insert into spruslc (kodusl, nm1, kodzp) values (97, 'Экскурсии', 3)"));
    execOrFail(db, QStringLiteral("insert into spruslc (kodusl, nm1) values (98, 'Лекции ')"));
    // The amounts are powers of two, so each sum tells which rows went into it: 264 is 8 + 256,
    // the two spellings of "Новая первая", and 7 is 1 + 2 + 4, the three rows booked under 100.
    const QString path = writeBook(
        dir_, QStringLiteral("НА_03_2019.xlsx"),
        {line("", 211, 4, "Оплата", 1), line("ОУ", 211, 4, "Оплата", 2), line("  Ж\t", 211, 4, "Оплата", 4),
         line("Новая первая", 211, 4, "Оплата", 8), line("Экскурсии", 211, 4, "Оплата", 16),
         line("Новая вторая", 211, 4, "Оплата", 32), line("Лекции", 211, 4, "Оплата", 64),
         line("Новая третья", 211, 4, "Оплата", 128), line(" Новая первая ", 211, 4, "Оплата", 256)});
    const CostImportSummary s = importCosts(db, path);
    QCOMPARE(s.newServices, 3);
    // Names under three characters go to 100 without a look-up; new codes follow the largest, skipping 100;
    // names are found after trimming, and a stored name is found without its trailing blanks.
    QCOMPARE(lines(db, QDate(2019, 3, 1), 3),
             (QStringList{"97|211|4|1|0|0|16", "98|211|4|1|0|0|64", "99|211|4|1|0|0|264", "100|211|4|1|0|0|7",
                          "101|211|4|1|0|0|32", "102|211|4|1|0|0|128"}));
    // Finding a service does not rewrite it: "Лекции " keeps its trailing blank and "Экскурсии"
    // its kodzp of 3, while services added by the import have NULL there.
    QCOMPARE(tableRows(db, QStringLiteral("spruslc")),
             (QStringList{CommonRow, "101|Новая вторая|NULL", "102|Новая третья|NULL", "97|Экскурсии|3",
                          "98|Лекции |NULL", "99|Новая первая|NULL"}));
}

// A line without a service name is booked under cost service 100, a common cost: its row is there from
// the database's creation (or made by the import when an older database lacks it), so the line reaches
// the calculation and is shared out over the services.
void TestCostImport::namelessLineIsACommonCost_data() {
    QTest::addColumn<bool>("rowMissing");
    QTest::newRow("row from the creation") << false;
    QTest::newRow("row made by the import") << true;
}

void TestCostImport::namelessLineIsACommonCost() {
    QFETCH(bool, rowMissing);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    const QString common = CommonRow;
    QVERIFY(tableRows(db, QStringLiteral("spruslc")).contains(common));
    // Emptying the table removes row 100, so the import has to add it again with the same name and
    // the same kodzp. Both cases then expect identical contents.
    if (rowMissing)
        runQuery(db, QStringLiteral("delete from spruslc"));
    importCosts(db, writeBook(dir_, QStringLiteral("ПР_03_2019.xlsx"),
                              {line("", 226, 4, "Прочие", 300), line("Кружки", 211, 4, "Оплата", 100)}));
    QCOMPARE(tableRows(db, QStringLiteral("spruslc")), (QStringList{common, "1|Кружки|NULL"}));

    // Two services with hours: 36 and 12 hours, so 75 % and 25 %.
    const QDate march(2019, 3, 1);
    for (int usl : {1, 2})
        runQuery(db, QStringLiteral("insert into spruslz (usl,nmkl) values(:u,'Услуга')"), {{"u", usl}});
    // The hours named above come from 30 and 10 plus the 8 hours under 100, which divide in the
    // same ratio of 3 to 1 into 6 and 2: 30 + 6 = 36 and 10 + 2 = 12.
    CalcTables::payrollService(db, 11, 1);
    CalcTables::payrollService(db, 12, 2);
    CalcTables::payrollService(db, 100, 100);
    CalcTables::hours(db, 1, march, 11, 30);
    CalcTables::hours(db, 4, march, 12, 10);
    CalcTables::hours(db, 2, march, 100, 8);
    CalcTables::composition(db, 2, march, 11);
    CalcTables::composition(db, 2, march, 12);
    // The import leaves kodzp NULL for a new service. It is set here, before the check and the
    // calculation, so that the 100 booked on "Кружки" belongs to a service too.
    runQuery(db, QStringLiteral("update spruslc set kodzp=1 where kodusl=1"));
    const PreRunCheck::Result check = PreRunCheck::check(db, march, march);
    QCOMPARE(check.amountLeftOut(), 0.0);
    // 300 of the nameless line and 100 of "Кружки"; with nothing left out, both amounts reach the
    // calculation.
    QCOMPARE(check.loadedAmount, 400.0);

    CollectingSink sink;
    runCalculation(db, {1, march, march, true}, sink);
    QCOMPARE(sink.failures, QStringList{});
    // The 300 booked under 100 is shared out by hours: 300 * 36 / 48 = 225 and 300 * 12 / 48 = 75.
    // The row for 100 keeps the whole amount.
    QCOMPARE(CalcTables::rows(db, QStringLiteral("rszatrr"), 1, QStringLiteral("usl,kosg,summa"),
                              QStringLiteral("usl")),
             (QStringList{"1 226 225", "2 226 75", "100 226 300"}));
}

void TestCostImport::mergesEqualKeys() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    const BookRow paper =
        withMaterial(line("Выставки", 340, 4, "Материалы", 1250.5), "00-000123", "Бумага", "пачка", 12);
    // A line is identified by service, KOSGU code, kind of activity, article and material. The
    // paper rows merge into quantity 12 + 8 = 20 and amount 1250.5 + 749.5 = 2000, although
    // another row stands between them; the cardboard differs only by material and stays separate.
    const QList<BookRow> rows{
        paper,
        line("Выставки", 211, 4, "Оплата", 0.1),
        withMaterial(line("Выставки", 340, 4, "Материалы", 749.5), "00-000123", "Бумага", "пачка", 8),
        line("Выставки", 211, 4, "Оплата", 0.2),
        line("Выставки", 211, 2, "Оплата", 5), // another kind of activity
        withMaterial(line("Выставки", 340, 4, "Материалы", 100), "00-000124", "Картон", "пачка", 1),
        line("Выставки", 226, 4, "", 3), // an empty article is a name like any other
        line("Выставки", 226, 4, "", 4),
        line("", 226, 4, "", 5),
        line("ОУ", 226, 4, "", 6),
    };
    const CostImportSummary s = importCosts(db, writeBook(dir_, QStringLiteral("ПР_03_2019.xlsx"), rows));
    QCOMPARE(s.rowsRead, 10);
    QCOMPARE(s.linesWritten, 6);
    QCOMPARE(s.mergedRows, 8); // two rows into each of four lines; the other two lines have a row each
    // mergedRows includes the first row of each merged line, so the counts fit together as 10 - 8
    // = 2 single rows, plus 4 merged lines, giving the 6 lines written.
    QCOMPARE(s.mergedLines, 4);
    QCOMPARE(s.text(),
             QStringLiteral(
                 "Строки книги: прочитано 10, записано 6: 8 строк с одинаковыми признаками сложены в 4"));
    // An empty name and "ОУ" are both booked under 100, so these two rows share a key and give 5 +
    // 6 = 11. The sum 0.1 + 0.2 goes through number() on both sides, so rounding noise does not
    // matter.
    QCOMPARE(
        lines(db, March2019, 1),
        (QStringList{"1|211|2|1|0|0|5", QStringLiteral("1|211|4|1|0|0|%1").arg(number(0.1 + 0.2)),
                     "1|226|4|1|0|0|7", "1|340|4|1|1|20|2000", "1|340|4|1|2|1|100", "100|226|4|1|0|0|11"}));
    // The empty article gets a code like any other and is stored as an empty string, not as NULL.
    // Codes start from 1 again for each KOSGU code.
    QCOMPARE(tableRows(db, QStringLiteral("sprst")),
             (QStringList{"1|211|Оплата|NULL", "1|226||NULL", "1|340|Материалы|NULL"}));
}

// The cases cover the Russian plural forms: 21 takes the singular, 2, 4 and 22 the form "строки",
// and 5, 11 and 12 the form "строк". In the merged cases read - written equals mergedRows -
// mergedLines, for example 9 - 6 = 5 - 2.
void TestCostImport::summaryText_data() {
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("mergedRows");
    QTest::addColumn<int>("mergedLines");
    QTest::addColumn<QString>("expected");
    // %3 takes the row count with its noun and %4 the verb with the line count, because both words
    // change with the number of rows. The call of arg() with two strings fills these two places at
    // once.
    const QString merged =
        QStringLiteral("Строки книги: прочитано %1, записано %2: %3 с одинаковыми признаками %4");
    QTest::newRow("nothing added up")
        << 7 << 7 << 0 << 0 << QStringLiteral("Строки книги: прочитано 7, записано 7");
    QTest::newRow("2 строки") << 7 << 6 << 2 << 1 << merged.arg(7).arg(6).arg("2 строки", "сложены в 1");
    QTest::newRow("4 строки") << 18 << 16 << 4 << 2 << merged.arg(18).arg(16).arg("4 строки", "сложены в 2");
    QTest::newRow("5 строк") << 9 << 6 << 5 << 2 << merged.arg(9).arg(6).arg("5 строк", "сложены в 2");
    QTest::newRow("11 строк") << 20 << 10 << 11 << 1 << merged.arg(20).arg(10).arg("11 строк", "сложены в 1");
    QTest::newRow("12 строк") << 20 << 9 << 12 << 1 << merged.arg(20).arg(9).arg("12 строк", "сложены в 1");
    // The verb has to agree as well: 21 gives "сложена", the other counts give "сложены".
    QTest::newRow("21 строка") << 30 << 19 << 21 << 10
                               << merged.arg(30).arg(19).arg("21 строка", "сложена в 10");
    QTest::newRow("22 строки") << 30 << 9 << 22 << 1 << merged.arg(30).arg(9).arg("22 строки", "сложены в 1");
}

// What the import window's status line says.
void TestCostImport::summaryText() {
    QFETCH(int, read);
    QFETCH(int, written);
    QFETCH(int, mergedRows);
    QFETCH(int, mergedLines);
    QFETCH(QString, expected);
    // The summary is filled by hand, so the wording is tested without a database or a workbook.
    CostImportSummary s;
    s.rowsRead = read;
    s.linesWritten = written;
    s.mergedRows = mergedRows;
    s.mergedLines = mergedLines;
    QCOMPARE(s.text(), expected);
}

void TestCostImport::articlesCountWithinTheirKosg() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    execOrFail(db, QStringLiteral("insert into sprkosg (kosg) values (211)"));
    execOrFail(db, QStringLiteral("insert into sprkosg (kosg) values (213)"));
    execOrFail(db,
               QStringLiteral("insert into sprst (kodst, kosg, nm1) values (5, 211, 'Заработная плата')"));
    execOrFail(db, QStringLiteral("insert into sprst (kodst, kosg, nm1) values (3, 213, 'Начисления')"));
    // Code 9 under another KOSGU code is the largest in the table. A new article under 213 must
    // still get 4, the next after the 3 used there, and not 10.
    execOrFail(db, QStringLiteral("insert into sprst (kodst, kosg, nm1) values (9, 225, 'Ремонт')"));
    // The amounts are powers of two again: 17 for article 4 of 213 is 1 + 16, so both rows found
    // the same new entry. The name "Заработная плата" exists under 211 but counts as new under 213
    // and 223.
    const CostImportSummary s = importCosts(
        db, writeBook(dir_, QStringLiteral("ПР_03_2019.xlsx"),
                      {line("Услуга", 213, 4, "Заработная плата", 1),
                       line("Услуга", 211, 4, "Заработная плата", 2),
                       line("Услуга", 223, 4, "Заработная плата", 4), line("Услуга", 223, 4, "Связь", 8),
                       line("Услуга", 213, 4, "Заработная плата", 16)}));
    QCOMPARE(s.newKosg, 1);
    QCOMPARE(s.newArticles, 3);
    QCOMPARE(lines(db, March2019, 1),
             (QStringList{"1|211|4|5|0|0|2", "1|213|4|4|0|0|17", "1|223|4|1|0|0|4", "1|223|4|2|0|0|8"}));
    QCOMPARE(tableRows(db, QStringLiteral("sprkosg")), (QStringList{"211", "213", "223"}));
    QCOMPARE(
        tableRows(db, QStringLiteral("sprst")),
        (QStringList{"1|223|Заработная плата|NULL", "2|223|Связь|NULL", "3|213|Начисления|NULL",
                     "4|213|Заработная плата|NULL", "5|211|Заработная плата|NULL", "9|225|Ремонт|NULL"}));
}

void TestCostImport::materialCodesAndUnits() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    execOrFail(db, QStringLiteral("insert into spreiz (keiz, nm) values (4, 'кг')"));
    execOrFail(db,
               QStringLiteral("insert into sprtmc (ktmc, kod1c, nm, keiz) values (7, 'А-1', 'Старый', 0)"));
    // Code "12" has two characters and names no material, so the row gets kodmat 0 and quantity 0.
    // Its bad quantity therefore causes no error, and the row merges with the first one: 1 + 3 =
    // 4.
    BookRow badQuantity = withMaterial(line("Услуга", 340, 4, "Материалы", 3), "12", "Клей", "тюбик", 0);
    badQuantity['I'] = QStringLiteral("не число"); // not read without a material
    const CostImportSummary s = importCosts(
        db, writeBook(dir_, QStringLiteral("ПР_03_2019.xlsx"),
                      {withMaterial(line("Услуга", 340, 4, "Материалы", 1), "12", "Клей", "тюбик", 5),
                       badQuantity,
                       withMaterial(line("Услуга", 340, 4, "Материалы", 2), " 123 ", "Скрепки", "", 6),
                       withMaterial(line("Услуга", 340, 4, "Материалы", 4), "00-5", "Краска", "кг", 2.5),
                       withMaterial(line("Услуга", 340, 4, "Материалы", 8), "00-6", "Лак", "литр", 1)}));
    // The new materials are "123", "00-5" and "00-6", numbered on from the stored 7.
    QCOMPARE(s.newMaterials, 3);
    QCOMPARE(s.newUnits, 1);
    QCOMPARE(lines(db, March2019, 1),
             (QStringList{"1|340|4|1|0|0|4", "1|340|4|1|8|6|2", "1|340|4|1|9|2.5|4", "1|340|4|1|10|1|8"}));
    // " 123 " is stored trimmed, and its empty unit becomes 0 without an entry in spreiz. "кг" is
    // found as 4 and "литр" is added as 5, while "тюбик" does not appear because its rows have no
    // material.
    QCOMPARE(tableRows(db, QStringLiteral("sprtmc")),
             (QStringList{"10|00-6|Лак|5", "7|А-1|Старый|0", "8|123|Скрепки|0", "9|00-5|Краска|4"}));
    QCOMPARE(tableRows(db, QStringLiteral("spreiz")), (QStringList{"4|кг", "5|литр"}));
}

void TestCostImport::unitLookedUpForAnExistingMaterial() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    // The stored material has unit 0 and another name than the book gives it. It is found by kod1c
    // alone, so the differing name creates no second entry.
    execOrFail(db, QStringLiteral(
                       "insert into sprtmc (ktmc, kod1c, nm, keiz) values (5, '00-000123', 'Бумага', 0)"));
    const CostImportSummary s =
        importCosts(db, writeBook(dir_, QStringLiteral("ПР_03_2019.xlsx"),
                                  {withMaterial(line("Услуга", 340, 4, "Материалы", 10), "00-000123",
                                                "Бумага А4", "пачка", 3)}));
    // The unit from the row is added to spreiz even though the material is not new and does not
    // take it over.
    QCOMPARE(s.newUnits, 1);
    QCOMPARE(s.newMaterials, 0);
    QCOMPARE(tableRows(db, QStringLiteral("spreiz")), QStringList{"1|пачка"});
    // The material keeps its name and unit.
    QCOMPARE(tableRows(db, QStringLiteral("sprtmc")), QStringList{"5|00-000123|Бумага|0"});
    QCOMPARE(lines(db, March2019, 1), QStringList{"1|340|4|1|5|3|10"});
}

void TestCostImport::importingTwiceEqualsOnce() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    const QString path = QFINDTESTDATA("data/costs/ПР_03_2019.xlsx");
    // Gives the database lines of another month, so a repeated import that cleared more than March
    // would change the snapshot.
    importCosts(db,
                writeBook(dir_, QStringLiteral("ПР_02_2019.xlsx"), {line("Услуга", 211, 4, "Статья", 5)}));
    const CostImportSummary first = importCosts(db, path);
    const auto once = allTables(db);
    const CostImportSummary second = importCosts(db, path);
    // Compares the cost lines too: the second import must replace the lines of its month, and
    // adding to them would double the amounts or the rows.
    QCOMPARE(allTables(db), once);
    QCOMPARE(second.linesWritten, first.linesWritten);
    QCOMPARE(second.newServices + second.newKosg + second.newArticles + second.newUnits + second.newMaterials,
             0);
}

void TestCostImport::failureLeavesEveryTableAsBefore_data() {
    QTest::addColumn<QList<BookRow>>("rows");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("message");
    QList<BookRow> good;
    for (int i = 0; i < 3; ++i) {
        good << line(QStringLiteral("Новая услуга %1").arg(i), 212 + i, 4, QStringLiteral("Новая статья"),
                     10 + i);
        good << withMaterial(line("Выставки", 340, 4, "Материалы", 1), QStringLiteral("М-%1").arg(i),
                             QStringLiteral("Материал %1").arg(i), QStringLiteral("ед%1").arg(i), 2);
    }
    // Works on a copy, so each case has exactly one bad cell and the others start from the same
    // good rows.
    auto broken = [&](char column, const QVariant& value) {
        QList<BookRow> rows = good;
        rows[3][column] = value; // sheet row 9
        return rows;
    };
    QTest::newRow("KOSGU code that is not a number")
        << broken('E', QStringLiteral("21l")) << false << QStringLiteral("в ячейке E9 не число: «21l»");
    QTest::newRow("amount that is not a number")
        << broken('H', QStringLiteral("сто")) << false << QStringLiteral("в ячейке H9 не число: «сто»");
    QTest::newRow("quantity of a material that is not a number")
        << broken('I', QStringLiteral("1,2,3")) << false << QStringLiteral("в ячейке I9 не число");
    QTest::newRow("kind of activity too large")
        << broken('F', 1e12) << false << QStringLiteral("в ячейке F9 слишком большое число");
    // Only the row prefix is expected here, because the rest of the text is not fixed by this
    // test.
    QTest::newRow("material code longer than its column")
        << broken('K', QString(60, QLatin1Char('7'))) << false << QStringLiteral("Строка 9: ");
    QTest::newRow("cancelled") << good << true << QStringLiteral("Операция прервана");
}

void TestCostImport::failureLeavesEveryTableAsBefore() {
    QFETCH(QList<BookRow>, rows);
    QFETCH(bool, cancel);
    QFETCH(QString, message);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    importCosts(db, QFINDTESTDATA("data/costs/ПР_03_2019.xlsx"));
    importCosts(db,
                writeBook(dir_, QStringLiteral("ПР_04_2019.xlsx"), {line("Услуга", 211, 4, "Статья", 5)}));
    const auto before = allTables(db);

    // Cancelling waits until the position has moved past 0, so the operation is interrupted while
    // it is under way and not before it begins. The callback receives a const reference, hence the
    // cast.
    Progress progress([cancel](const Progress& p) {
        if (cancel && p.position() > 0)
            const_cast<Progress&>(p).cancel();
    });
    // Many rows, so that dictionary entries are written before the failure.
    QList<BookRow> many;
    for (int i = 0; i < 300; ++i)
        many << withMaterial(
            line(QStringLiteral("Услуга %1").arg(i), 300 + i, 4, QStringLiteral("Статья %1").arg(i), i),
            QStringLiteral("К-%1").arg(i), QStringLiteral("Материал %1").arg(i),
            QStringLiteral("единица %1").arg(i), 1);
    // The name is that of the month already imported from the test data, so a failure must also
    // bring back the lines that the import would replace. The broken rows go first to keep the bad
    // cell on sheet row 9; for cancelling, the many rows go first.
    const QString path =
        writeBook(dir_, QStringLiteral("ПР_03_2019.xlsx"), cancel ? many + rows : rows + many);
    const QString error = importError(db, path, &progress);
    QVERIFY2(error.contains(message), qPrintable(error));
    // The row number and the closing sentence are required for errors in a row only; the cancelled
    // case is checked by its own message alone.
    if (!cancel) {
        QVERIFY2(error.startsWith(QStringLiteral("Строка 9: ")), qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral("Затраты не загружены, данные в базе не изменены.")),
                 qPrintable(error));
    }
    QCOMPARE(allTables(db), before);
}

void TestCostImport::costWorkbooksImportTheSameLines() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    const CostImportSummary pr = importCosts(db, QFINDTESTDATA("data/costs/ПР_03_2019.xlsx"));
    QCOMPARE(pr.month, March2019);
    QCOMPARE(pr.kodr, 1);
    QCOMPARE(pr.rowsRead, 7);
    QCOMPARE(pr.linesWritten, 6);
    QCOMPARE(pr.mergedRows, 2); // sheet rows 9 and 10
    QCOMPARE(pr.mergedLines, 1);
    QCOMPARE(pr.newServices, 3);
    QCOMPARE(pr.newKosg, 6);
    QCOMPARE(pr.newArticles, 6);
    QCOMPARE(pr.newUnits, 1);
    QCOMPARE(pr.newMaterials, 1);
    // Rows: the service of row 8 is empty and that of row 12 "ОУ" (100); the two paper rows merge; the
    // material code "12" of row 11 is no material.
    const QStringList expected{"1|211|4|1|0|0|152340.17", "1|213|4|1|0|0|46006.73",
                               "2|340|4|1|1|20|2000",     "3|225|2|1|0|0|9000",
                               "100|223|4|1|0|0|38211",   "100|226|4|1|0|0|-300.25"};
    QCOMPARE(lines(db, March2019, 1), expected);
    // The snapshot includes zatr1c as well, but that table grows with the next two imports, so
    // only the dictionaries are compared at the end.
    const auto dictionaries = allTables(db);

    const CostImportSummary ob = importCosts(db, QFINDTESTDATA("data/costs/ОБ_03_2019.xlsx"));
    QCOMPARE(ob.kodr, 2);
    QCOMPARE(lines(db, March2019, 2), expected);
    // The old .xls format, another month and the third source kind must give the same lines, codes
    // included, as the first book.
    const CostImportSummary na = importCosts(db, QFINDTESTDATA("data/costs/НА_04_2019.xls"));
    QCOMPARE(na.kodr, 3);
    QCOMPARE(na.month, QDate(2019, 4, 1));
    QCOMPARE(lines(db, QDate(2019, 4, 1), 3), expected);
    // The same names found again: no new entries.
    for (const QString& t : Tables.mid(1))
        QCOMPARE(tableRows(db, t), dictionaries[t]);
}

void TestCostImport::summaryStatement() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    importCosts(db, QFINDTESTDATA("data/costs/ПР_03_2019.xlsx"));
    // This book gives the same lines under source kind 2. If the statement ignored its kodr
    // parameter, the rows or the sums would double.
    importCosts(db, QFINDTESTDATA("data/costs/ОБ_03_2019.xlsx"));
    QSqlQuery q = runQuery(db, CostSummarySql, {{"fd1", March2019}, {"kodr", 1}});
    // The result columns are checked by position as well as by name, in upper case so that the
    // letter case reported by the driver does not matter.
    QCOMPARE(q.record().fieldName(1).toUpper(), QStringLiteral("NUSL"));
    QCOMPARE(q.record().fieldName(4).toUpper(), QStringLiteral("SUM"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toString().trimmed())
                    .arg(q.value(2).toInt())
                    .arg(q.value(3).toString().trimmed(), number(q.value(4)));
    // Sorting here makes the comparison independent of the order in which the statement returns
    // its rows.
    rows.sort();
    QCOMPARE(rows, (QStringList{"100|Общие затраты (без услуги)|223|Коммунальные услуги|38211",
                                "100|Общие затраты (без услуги)|226|Прочие работы, услуги|-300.25",
                                "1|Организация экскурсий|211|Заработная плата|152340.17",
                                "1|Организация экскурсий|213|Начисления на выплаты|46006.73",
                                "2|Публичный показ|340|Увеличение стоимости материальных запасов|2000",
                                "3|Хранение фондов|225|Работы, услуги по содержанию имущества|9000"}));
}

void TestCostImport::secondImportWaitsAndTakesTheNextCodes() {
    TestDatabase tdb;
    QSqlDatabase first = tdb.user(QStringLiteral("first"));
    const QString path =
        writeBook(dir_, QStringLiteral("ОБ_04_2019.xlsx"),
                  {withMaterial(line("Услуга Б", 211, 4, "Статья Б", 10), "М-Б", "Материал Б", "шт", 1)});
    // Another workstation's import under way: it holds the lock and has handed out the first codes.
    auto other = std::make_unique<TransactionScope>(first);
    runQuery(first, QStringLiteral("update or insert into implock (kind, tm) values (1, current_timestamp) "
                                   "matching (kind)"));
    runQuery(first, QStringLiteral("insert into spruslc (kodusl, nm1) values (1, 'Услуга А')"));
    runQuery(first, QStringLiteral("insert into sprst (kodst, kosg, nm1) values (1, 211, 'Статья А')"));
    runQuery(first,
             QStringLiteral("insert into sprtmc (ktmc, kod1c, nm, keiz) values (1, 'М-А', 'Материал А', 1)"));
    runQuery(first, QStringLiteral("insert into spreiz (keiz, nm) values (1, 'кг')"));

    // The only value read while the thread is still running, hence atomic. The plain error string
    // is read after join(), when the thread can no longer write it.
    std::atomic<bool> finished = false;
    QString error;
    // Qt allows a connection to be used only in the thread that created it, so the thread opens
    // its own. Errors are carried out in a variable and checked by the main thread.
    std::thread second([&] {
        const QString name = QStringLiteral("second");
        try {
            importCosts(openConnection(tdb.config(), QLatin1String(ConnectionConfig::UserAccount), name),
                        path);
        } catch (const KovError& e) {
            error = e.text();
        }
        // The connection object passed to importCosts was a temporary and is gone by now, so
        // nothing uses the connection when it is closed.
        closeConnection(name);
        finished = true;
    });
    // An import of one row that is still unfinished after this time is taken to be waiting for the
    // lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const bool waited = !finished;
    other->commit();
    other.reset();
    second.join();
    // Checked only after join(): a failing QVERIFY returns from the function, and destroying a
    // thread that has not been joined would end the whole program.
    QVERIFY(waited);
    QCOMPARE(error, QString());
    QCOMPARE(tableRows(first, QStringLiteral("spruslc")),
             (QStringList{CommonRow, "1|Услуга А|NULL", "2|Услуга Б|NULL"}));
    QCOMPARE(tableRows(first, QStringLiteral("sprst")),
             (QStringList{"1|211|Статья А|NULL", "2|211|Статья Б|NULL"}));
    QCOMPARE(tableRows(first, QStringLiteral("sprtmc")),
             (QStringList{"1|М-А|Материал А|1", "2|М-Б|Материал Б|2"}));
    // Service, article and material all got code 2, the next after those the other transaction had
    // committed. The import must have looked up the codes after its wait, not before.
    QCOMPARE(lines(first, QDate(2019, 4, 1), 2), QStringList{"2|211|4|2|2|1|10"});
}

void TestCostImport::waitingInsideACallersTransactionIsRefused() {
    TestDatabase tdb;
    QSqlDatabase first = tdb.user(QStringLiteral("first"));
    // A committed import of the same month and source kind gives the test lines that the refused
    // import must leave in place.
    importCosts(first,
                writeBook(dir_, QStringLiteral("ОБ_04_2019.xlsx"), {line("Услуга А", 211, 4, "Статья", 5)}));
    const QString path =
        writeBook(dir_, QStringLiteral("ОБ_04_2019.xlsx"), {line("Услуга Б", 211, 4, "Статья", 7)});
    const auto before = allTables(first);
    auto other = std::make_unique<TransactionScope>(first);
    // The lock row is held but not committed, so the import in the other thread has to wait for
    // it.
    runQuery(first, QStringLiteral("update or insert into implock (kind, tm) values (1, current_timestamp) "
                                   "matching (kind)"));
    runQuery(first, QStringLiteral("insert into spruslc (kodusl, nm1) values (2, 'Услуга В')"));

    // The caller's transaction keeps the snapshot it began with: the import cannot start again once the
    // other has ended, so it is refused and leaves the caller's own work alone.
    std::atomic<bool> finished = false;
    QString error;
    QStringList callersRows;
    std::thread second([&] {
        const QString name = QStringLiteral("second");
        {
            QSqlDatabase db =
                openConnection(tdb.config(), QLatin1String(ConnectionConfig::UserAccount), name);
            TransactionScope callers(db);
            // The caller's own change, made before the import in the same transaction. The refusal
            // may undo only what the import did, so this row must still be there afterwards.
            runQuery(db, QStringLiteral("insert into sprkosg (kosg) values (999)"));
            try {
                importCosts(db, path);
            } catch (const KovError& e) {
                error = e.text();
            }
            // Read inside the caller's transaction after the refusal, which also shows that the
            // transaction can still be used and committed.
            callersRows = tableRows(db, QStringLiteral("sprkosg"));
            callers.commit();
        }
        closeConnection(name);
        finished = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const bool waited = !finished;
    other->commit();
    other.reset();
    second.join();
    QVERIFY(waited);
    QCOMPARE(error,
             QStringLiteral("Затраты сейчас загружаются с другого рабочего места. Повторите загрузку, когда "
                            "она закончится.\nЗатраты не загружены, данные в базе не изменены."));
    QCOMPARE(callersRows, (QStringList{"211", "999"}));
    // The only differences allowed are the row of the other transaction and the caller's own. Both
    // sort last in their tables, so appending them keeps the order of tableRows; the April line
    // with amount 5 is unchanged.
    auto expected = before;
    expected[QStringLiteral("spruslc")] << QStringLiteral("2|Услуга В|NULL");
    expected[QStringLiteral("sprkosg")] << QStringLiteral("999");
    QCOMPARE(allTables(first), expected);
}

void TestCostImport::twoImportsAtOnce() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QList<BookRow> a, b;
    for (int i = 0; i < 400; ++i) {
        // The amount equals the source kind of the book, 1 for ПР and 2 for ОБ, and the letter
        // after "Услуга " and "Статья " names the book. The last query relies on both.
        a << line(QStringLiteral("Услуга А%1").arg(i), 211, 4, QStringLiteral("Статья А%1").arg(i), 1);
        b << line(QStringLiteral("Услуга Б%1").arg(i), 211, 4, QStringLiteral("Статья Б%1").arg(i), 2);
    }
    const QStringList paths{writeBook(dir_, QStringLiteral("ПР_05_2019.xlsx"), a),
                            writeBook(dir_, QStringLiteral("ОБ_05_2019.xlsx"), b)};
    // Sized before the threads start; each thread writes only its own element, so no lock is
    // needed.
    std::vector<QString> errors(2);
    std::vector<std::thread> imports;
    for (int k = 0; k < 2; ++k) {
        // k is captured by value because the loop changes it while the threads are already
        // running.
        imports.emplace_back([&, k] {
            const QString name = QStringLiteral("import%1").arg(k);
            try {
                importCosts(openConnection(tdb.config(), QLatin1String(ConnectionConfig::UserAccount), name),
                            paths[k]);
            } catch (const KovError& e) {
                errors[k] = e.text();
            }
            closeConnection(name);
        });
    }
    for (std::thread& t : imports)
        t.join();
    QCOMPARE(errors[0], QString());
    QCOMPARE(errors[1], QString());
    // 800 services of the workbooks, and the common costs' row.
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from spruslc")).toInt(), 801);
    // As many different names as rows: neither import added a service twice.
    QCOMPARE(scalar(db, QStringLiteral("select count(distinct nm1) from spruslc")).toInt(), 801);
    // Every line names the service and the article of its own workbook.
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from zatr1c z join spruslc u on u.kodusl = z.usl "
                                       "join sprst s on s.kosg = z.kosg and s.kodst = z.kodst "
                                       "where substring(u.nm1 from 8 for 1) = substring(s.nm1 from 8 for 1) "
                                       "and z.summa = z.kodr"))
                 .toInt(),
             800);
}

void TestCostImport::kovctlImportCosts() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    const KovctlResult r =
        runKovctl(tdb.config().database, {"import-costs", QFINDTESTDATA("data/costs/НА_04_2019.xls")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The figures go to standard output as a name, a tab and a value, while the messages for the
    // user go to the error stream, so a script can read the output alone.
    QCOMPARE(r.out, (QStringList{"Месяц\t04.2019", "Вид источника\t3 (НА)", "Строк листа\t7",
                                 "Строк затрат записано\t6", "Новых услуг\t3", "Новых КОСГУ\t6",
                                 "Новых статей\t6", "Новых единиц измерения\t1", "Новых материалов\t1"}));
    // The window's own line says that two rows were added up into one.
    QCOMPARE(
        r.err.trimmed().split(QLatin1Char('\n')),
        (QStringList{"Строки книги: прочитано 7, записано 6: 2 строки с одинаковыми признаками сложены в 1",
                     "Данные загружены!"}));
    QSqlDatabase db = tdb.user();
    // Looks in the database itself, so the test does not rest on what the program reports about
    // its own work.
    QCOMPARE(lines(db, QDate(2019, 4, 1), 3).size(), 6);
}

// Empty content means that the file is not created. The first two cases therefore also show that a
// bad name is reported as such even when no file exists.
void TestCostImport::kovctlRefusesBadFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown prefix") << QStringLiteral("ЗП_03_2019.xlsx") << QByteArray() << WrongName;
    QTest::newRow("no month") << QStringLiteral("ПР_март.xlsx") << QByteArray() << NoYearMonth;
    QTest::newRow("missing file") << QStringLiteral("ПР_03_2019.xlsx") << QByteArray()
                                  << QStringLiteral("не найден");
    QTest::newRow("not a workbook") << QStringLiteral("ПР_03_2019.xlsx") << QByteArray("B;C\n1;Услуга\n")
                                    << QStringLiteral("не является книгой Excel");
}

void TestCostImport::kovctlRefusesBadFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    // A folder of its own, because dir_ may still hold a ПР_03_2019.xlsx from an earlier test and
    // the case of the missing file would then find one.
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const KovctlResult r = runKovctl(tdb.config().database, {"import-costs", path});
    // A refusal gives exit code 1, a message on the error stream and nothing on standard output.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.out, QStringList{});
}

// A closed month refuses the import before anything is written, whatever account; an import of an open
// month leaves one entry in the change log (not one per row) with its file, month, kind and rows.
void TestCostImport::closedMonthRefusedAndImportLogged() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QSqlDatabase adm = tdb.admin();
    // Two rows with the same key, so the log entry can be seen to count both: 2 rows of the book
    // and 1 cost line.
    const QString book =
        writeBook(dir_, QStringLiteral("ПР_03_2019.xlsx"),
                  {line("Услуга", 211, 4, "Статья", 5), line("Услуга", 211, 4, "Статья", 6)});
    importCosts(db, book);
    const auto before = allTables(db);
    QCOMPARE(ChangeLog::read(adm, {}).size(), 1);
    const ChangeLog::Entry entry = ChangeLog::read(adm, {}).constFirst();
    QCOMPARE(entry.kind, ChangeLog::Kind::Import);
    QCOMPARE(entry.what, QStringLiteral("затраты ПР_03_2019.xlsx, месяц 03.2019, вид 1"));
    QCOMPARE(entry.after, QStringLiteral("строк книги 2, строк затрат 1"));

    ClosedMonths::close(adm, March2019, QStringLiteral("ГЛАВБУХ"));
    // Counted after the month is closed, so an entry made by the closing itself does not disturb
    // the comparison below.
    const int entries = ChangeLog::read(adm, {}).size();
    const QString refusal = QStringLiteral("Месяц 03.2019 закрыт: изменения невозможны");
    // The second account is the administrator's, the one that closed the month; it is refused in
    // the same way.
    for (QSqlDatabase account : {db, adm}) {
        const QString error = importError(account, book);
        QVERIFY2(error.startsWith(refusal), qPrintable(error));
        QCOMPARE(allTables(db), before);
    }
    // A refused import leaves no entry in the change log.
    QCOMPARE(ChangeLog::read(adm, {}).size(), entries);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCostImport)
#include "test_cost_import.moc"
