// Where a calculation's figures come from: the workbook rows each imported cost line keeps (merged lines
// all of theirs), the rows behind every cost amount adding up to it to the kopeck, the cost report's sheet
// "Источники" (window option and kovctl --sources), the origin of an employee's hours, the payroll record
// of each of his accruals, and a database upgraded from before sources were kept.
#include "support/InstitutionGenerator.h"
#include "support/KovctlProcess.h"
#include "support/PayrollBasesGenerator.h"
#include "support/TestDatabase.h"
#include "support/Version1Database.h"

#include "engine/audit/ChangeLog.h"
#include "engine/audit/Sources.h"
#include "engine/calc/CalcRun.h"
#include "engine/calc/CostReport.h"
#include "engine/core/DatabaseUpgrade.h"
#include "engine/core/Db.h"
#include "engine/costs/CostImport.h"
#include "engine/io/MessageSink.h"
#include "engine/io/WorkbookReader.h"
#include "engine/io/WorkbookWriter.h"
#include "engine/payroll/PayrollFileAdapter.h"
#include "engine/payroll/PayrollImport.h"
#include "engine/payroll/PayrollLayouts.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>

namespace {
using Sources::CostKind;

// One row of a generated cost workbook.
struct BookRow {
    // writeBook puts the text and codes in columns 3 and 5 to 7; column 4 stays blank.
    QString service;
    int kosg = 0, kvd = 0;
    QString article;
    // Kept in whole kopecks so that a line split over several rows adds up exactly; writeBook
    // turns it into roubles for column 8, so 2050 becomes 20.5 and -25 becomes -0.25.
    qint64 kopecks = 0;
    // An empty code marks a row without a material: writeBook then leaves columns 9 to 12 blank,
    // and the name and volume are ignored.
    QString materialCode, materialName;
    double vol = 0;
};

// Begins the workbook's file name. The book's cells carry neither the kodr nor the month, so the
// name is the only place that tells them. A kodr other than 1 or 2 gives the third prefix.
QString kindPrefix(int kodr) {
    return kodr == 1 ? QStringLiteral("ПР") : kodr == 2 ? QStringLiteral("ОБ") : QStringLiteral("НА");
}

// Lays the rows out from sheet row 6 on, in the order given. The tests count on that: the n-th row
// of the vector stands in sheet row n + 5, and column 2 numbers the rows from 1.
void writeBook(const QString& path, const std::vector<BookRow>& rows) {
    Workbook book;
    WorkbookSheet& sheet = book.addSheet(QStringLiteral("TDSheet"));
    sheet.setText(1, 1, QStringLiteral("Расходы за месяц"));
    int r = 6;
    for (const BookRow& row : rows) {
        sheet.setNumber(r, 2, r - 5);
        sheet.setText(r, 3, row.service);
        sheet.setNumber(r, 5, row.kosg);
        sheet.setNumber(r, 6, row.kvd);
        sheet.setText(r, 7, row.article);
        sheet.setNumber(r, 8, double(row.kopecks) / 100);
        if (!row.materialCode.isEmpty()) {
            sheet.setNumber(r, 9, row.vol);
            sheet.setText(r, 10, row.materialName);
            sheet.setText(r, 11, row.materialCode);
            sheet.setText(r, 12, QStringLiteral("шт"));
        }
        ++r;
    }
    writeWorkbook(book, path);
}

// Turns the generated institution's cost lines into the accounting workbooks they would have come from
// (a line split over one to three rows, in kopecks that add up to it) and imports those instead. Returns
// the number of rows written.
int replaceCostsByWorkbooks(const QSqlDatabase& db, const QString& folder) {
    // One workbook for each month and kodr, filled in the order of the query below.
    std::map<std::pair<QDate, int>, std::vector<BookRow>> books;
    // The left joins keep a cost line whose service or article has no name in the reference
    // tables. The full ordering makes the split, which depends on a line's position, the same for
    // the same data.
    QSqlQuery q =
        runQuery(db, QStringLiteral("select z.fd, z.kodr, c.nm1, z.kosg, z.kvd, s.nm1, z.kodmat, "
                                    "z.vol, z.summa from zatr1c z "
                                    "left join spruslc c on c.kodusl = z.usl "
                                    "left join sprst s on s.kosg = z.kosg and s.kodst = z.kodst "
                                    "order by z.fd, z.kodr, z.usl, z.kosg, z.kvd, z.kodst, z.kodmat"));
    int rows = 0;
    int line = 0;
    while (q.next()) {
        std::vector<BookRow>& book = books[{q.value(0).toDate(), q.value(1).toInt()}];
        const qint64 whole = Sources::kopecksOf(q.value(8).toDouble());
        // Lines take 1, 2, 3, 1, 2, 3... rows in turn. An amount under 3 kopecks stays on one row,
        // since whole / parts could otherwise come to zero.
        const int parts = std::abs(whole) >= 3 ? 1 + line % 3 : 1;
        // What is still to be given out: the last row takes it whole, so the division's remainder
        // is not lost. 1000 kopecks over three rows become 333, 333 and 334.
        qint64 left = whole;
        for (int p = 0; p < parts; ++p) {
            BookRow row{q.value(2).toString(),
                        q.value(3).toInt(),
                        q.value(4).toInt(),
                        q.value(5).toString(),
                        p + 1 == parts ? left : whole / parts,
                        {},
                        {},
                        0};
            left -= row.kopecks;
            if (const int kodmat = q.value(6).toInt(); kodmat != 0) {
                // The number is padded to four digits: kodmat 7 gives М-0007.
                row.materialCode = QStringLiteral("М-%1").arg(kodmat, 4, 10, QLatin1Char('0'));
                row.materialName = QStringLiteral("Материал %1").arg(kodmat);
                // The volume goes on the first row alone; repeated on each, it would make the rows
                // together hold two or three times the line's volume.
                row.vol = p == 0 ? q.value(7).toDouble() : 0;
            }
            book.push_back(row);
            ++rows;
        }
        // Counts cost lines, not workbook rows, so the next line gets the next split.
        ++line;
    }
    // Only now, with every line read into the books, can the table be emptied. What it holds
    // afterwards comes from the imports below alone, so each cost line has workbook rows behind
    // it.
    runQuery(db, QStringLiteral("delete from zatr1c"));
    for (const auto& [key, bookRows] : books) {
        // For kodr 1 and March 2019 the name is ПР_03_2019.xlsx. The key's month and kodr are both
        // in it, so books of different months do not overwrite one another.
        const QString path =
            QStringLiteral("%1/%2_%3.xlsx")
                .arg(folder, kindPrefix(key.second), key.first.toString(QStringLiteral("MM_yyyy")));
        writeBook(path, bookRows);
        importCosts(db, path);
    }
    return rows;
}

// A generated institution whose costs came from workbooks, with calculation 1 run over its period.
struct Calculated {
    GeneratedInstitution institution;
    // The number of rows written to the workbooks, to be compared with the number of source rows
    // the import kept.
    int bookRows = 0;
};

// The order matters: the costs are replaced before the calculation runs, so its amounts are made
// from the imported lines and can be traced to workbook rows. The sink's messages are not checked
// here.
Calculated calculateFromWorkbooks(const QSqlDatabase& db, const QString& folder, quint32 seed,
                                  const InstitutionShape& shape) {
    Calculated c;
    c.institution = generateInstitution(db, seed, shape);
    c.bookRows = replaceCostsByWorkbooks(db, folder);
    CollectingSink sink;
    runCalculation(db, {1, c.institution.fd1, c.institution.fd2, true}, sink);
    return c;
}

// Small, but it must still give more than 20 cost amounts and at least one share of a common line,
// or the tests below fail for want of data. Callers may change single fields of the copy they get,
// as with specialCases.
InstitutionShape smallShape() {
    InstitutionShape shape;
    shape.coreEmployees = 12;
    shape.nonCoreEmployees = 10;
    shape.calcServices = 12;
    shape.payrollServices = 24;
    shape.months = 4;
    shape.expenseLines = 120;
    shape.commonKeys = 20;
    return shape;
}

// Reads the keys from the calculation's own tables, not through Sources, so that a cost amount
// left out by Sources::ofAllCosts shows as a difference in number.
std::vector<Sources::CostRowKey> costRowKeys(const QSqlDatabase& db) {
    std::vector<Sources::CostRowKey> keys;
    for (const auto& [table, kind] :
         {std::pair{"rszatrz", CostKind::Direct}, {"rszatrr", CostKind::Distributed}}) {
        // No order is asked for, as the caller uses only how many keys there are. The keys of
        // rszatrr include the common lines themselves, service 100, beside the shares.
        QSqlQuery q = runQuery(
            db,
            QStringLiteral("select usl, kosg, kodst, kodmat from %1 where npp=1").arg(QLatin1String(table)));
        while (q.next())
            keys.push_back(
                {kind, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()});
    }
    return keys;
}

// The text a failed check prints: the cost's key, its amount and the sum of its rows, both in
// kopecks, and the number of rows.
QString describe(const Sources::CostSources& s) {
    return QStringLiteral("%1 usl %2 kosg %3 kodst %4 kodmat %5: amount %6, rows %7 (%8)")
        .arg(s.key.kind == CostKind::Direct ? "direct" : "distributed")
        .arg(s.key.usl)
        .arg(s.key.kosg)
        .arg(s.key.kodst)
        .arg(s.key.kodmat)
        .arg(s.kopecks)
        .arg(s.linesKopecks())
        .arg(s.lines.size());
}
} // namespace

// Each test makes its own database and temporary folder, so none depends on what another left
// behind or on the order they run in.
class TestSources : public QObject {
    Q_OBJECT
private slots:
    void mergedLinesKeepEveryRow();
    void costRowsAddUpToTheirSources_data();
    void costRowsAddUpToTheirSources();
    void shareOfACommonLineIsSplitOverItsRows();
    void sourcesSheetListsEachAmountsRows();
    void hoursTellWhatWroteThem();
    void accrualsTellTheirPayrollRecord();
    void upgradedDatabaseShowsNoSource();
};

// Sheet rows 6, 8 and 9 have the same service, codes and article and merge into one cost line of
// 10 + 20.50 - 0.25 = 30.25; row 7 differs in its kosg and article and stays a line of its own, 5.
void TestSources::mergedLinesKeepEveryRow() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ПР_03_2019.xlsx"));
    writeBook(path, {{QStringLiteral("Выставки"), 211, 4, QStringLiteral("Оплата"), 1000, {}, {}, 0},
                     {QStringLiteral("Выставки"), 226, 4, QStringLiteral("Услуги"), 500, {}, {}, 0},
                     {QStringLiteral("Выставки"), 211, 4, QStringLiteral("Оплата"), 2050, {}, {}, 0},
                     {QStringLiteral("Выставки"), 211, 4, QStringLiteral("Оплата"), -25, {}, {}, 0}});
    for (int pass = 0; pass < 2; ++pass) { // a second import replaces the rows, never adds to them
        importCosts(db, path);
        // Joined on the whole key of a cost line, so each source row appears beside the total of
        // the line it went into. A merged line's total is therefore repeated: 30.25 stands on
        // three of the four rows.
        QSqlQuery q =
            runQuery(db, QStringLiteral("select s.kosg, s.fname, s.sheet, s.nrow, s.summa, z.summa "
                                        "from zatsrc s join zatr1c z on z.fd = s.fd and z.kodr = s.kodr "
                                        "and z.usl = s.usl and z.kosg = s.kosg and z.kvd = s.kvd "
                                        "and z.kodst = s.kodst and z.kodmat = s.kodmat "
                                        "order by s.nrow"));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toString(), q.value(2).toString())
                        .arg(q.value(3).toInt())
                        .arg(q.value(4).toDouble())
                        .arg(q.value(5).toDouble());
        QCOMPARE(rows,
                 (QStringList{"211|ПР_03_2019.xlsx|TDSheet|6|10|30.25", "226|ПР_03_2019.xlsx|TDSheet|7|5|5",
                              "211|ПР_03_2019.xlsx|TDSheet|8|20.5|30.25",
                              "211|ПР_03_2019.xlsx|TDSheet|9|-0.25|30.25"}));
    }
}

// The same checks run once for each row here: one institution generated with the special cases and
// one without.
void TestSources::costRowsAddUpToTheirSources_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("specialCases");
    QTest::newRow("seed 3, special cases") << 3u << true;
    QTest::newRow("seed 8, plain") << 8u << false;
}

// Takes every cost amount of the calculation two ways, from the list of all and by its own key,
// and requires both to give the same rows and sums.
void TestSources::costRowsAddUpToTheirSources() {
    QFETCH(quint32, seed);
    QFETCH(bool, specialCases);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QTemporaryDir dir;
    InstitutionShape shape = smallShape();
    shape.specialCases = specialCases;
    const Calculated c = calculateFromWorkbooks(db, dir.path(), seed, shape);
    // One source row for each workbook row: merging lines must not drop any of them.
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from zatsrc")).toInt(), c.bookRows);

    const std::vector<Sources::CostRowKey> keys = costRowKeys(db);
    // Guards the loop below against passing on a nearly empty calculation.
    QVERIFY(keys.size() > 20);
    const std::vector<Sources::CostSources> all = Sources::ofAllCosts(db, 1);
    QCOMPARE(all.size(), keys.size());
    int shares = 0;
    for (const Sources::CostSources& fromAll : all) {
        const Sources::CostSources one = Sources::ofCost(db, 1, fromAll.key);
        // Checked apart from completeness, so that an amount with no rows at all is reported as
        // such.
        QVERIFY2(!one.lines.empty(), qPrintable(describe(one)));
        QVERIFY2(one.complete(), qPrintable(describe(one)));
        QCOMPARE(fromAll.linesKopecks(), one.linesKopecks());
        QCOMPARE(fromAll.lines.size(), one.lines.size());
        for (const Sources::CostSourceLine& line : one.lines) {
            // Holds for every line because replaceCostsByWorkbooks left no cost line that was not
            // imported.
            QVERIFY2(line.recorded(), qPrintable(describe(one)));
            // writeBook puts its first row in sheet row 6, so a smaller number would point into
            // the heading.
            QVERIFY(line.row >= 6);
            QCOMPARE(line.sheet, QStringLiteral("TDSheet"));
            QVERIFY(line.month >= c.institution.fd1 && line.month <= c.institution.fd2);
        }
        // Counts the shares met, leaving out service 100, which is the common line itself; the
        // check after the loop makes sure that shares were among the amounts tested.
        shares += one.key.kind == CostKind::Distributed && one.key.usl != 100;
    }
    QVERIFY(shares > 0);
}

// A share gets every row of its common line, each with its part, the parts adding up to the share.
void TestSources::shareOfACommonLineIsSplitOverItsRows() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QTemporaryDir dir;
    calculateFromWorkbooks(db, dir.path(), 11, smallShape());
    // Picks a share from the largest common line that suits: the share above 10 roubles, the
    // common line above 100, and more than one service dividing it. Smaller amounts, or a line
    // with a single taker, would hardly test the split.
    QSqlQuery q =
        runQuery(db, QStringLiteral("select first 1 r.usl, r.kosg, r.kodst, r.kodmat, r.summa, c.summa "
                                    "from rszatrr r join rszatrr c on c.npp = r.npp and c.usl = 100 "
                                    "and c.kosg = r.kosg and c.kodst = r.kodst and c.kodmat = r.kodmat "
                                    "where r.npp = 1 and r.usl < 100 and r.summa > 10 and c.summa > 100 "
                                    "and (select count(*) from rszatrr o where o.npp = 1 and o.usl < 100 "
                                    "and o.kosg = r.kosg and o.kodst = r.kodst and o.kodmat = r.kodmat) > 1 "
                                    "order by c.summa desc"));
    QVERIFY(q.next());
    const Sources::CostRowKey share{CostKind::Distributed, q.value(0).toInt(), q.value(1).toInt(),
                                    q.value(2).toInt(), q.value(3).toInt()};
    const Sources::CostSources s = Sources::ofCost(db, 1, share);
    // The common line has the share's codes but service 100; it serves as the yardstick for the
    // share's rows.
    const Sources::CostSources whole =
        Sources::ofCost(db, 1, {CostKind::Distributed, 100, share.kosg, share.kodst, share.kodmat});
    QCOMPARE(s.kopecks, Sources::kopecksOf(q.value(4).toDouble()));
    QCOMPARE(whole.kopecks, Sources::kopecksOf(q.value(5).toDouble()));
    QCOMPARE(s.lines.size(), whole.lines.size());
    QVERIFY(s.complete());
    QVERIFY(whole.complete());
    for (size_t i = 0; i < s.lines.size(); ++i) {
        // rowKopecks is the workbook row's own amount, not the part taken of it, so it is the same
        // for the share and for the common line; only kopecks differs.
        QCOMPARE(s.lines[i].rowKopecks, whole.lines[i].rowKopecks);
        QCOMPARE(s.lines[i].row, whole.lines[i].row);
        // Each part is the row's proportion to within a kopeck.
        const double exact = double(s.lines[i].rowKopecks) * double(s.kopecks) / double(whole.kopecks);
        // A row of 33333 kopecks in a common line of 100000, with a share of 2000, has an exact
        // part of 666.66: 666 and 667 both pass. Rounding each part alone need not add up to the
        // share, hence the leeway of a kopeck; 1e-9 absorbs the error of the doubles.
        QVERIFY2(std::abs(double(s.lines[i].kopecks) - exact) < 1.0 + 1e-9,
                 qPrintable(QStringLiteral("%1 vs %2").arg(s.lines[i].kopecks).arg(exact)));
    }
}

void TestSources::sourcesSheetListsEachAmountsRows() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QTemporaryDir dir;
    calculateFromWorkbooks(db, dir.path(), 5, smallShape());
    // The sheet is compared with this list row by row, so the report must write the amounts and
    // their rows in the same order.
    const std::vector<Sources::CostSources> all = Sources::ofAllCosts(db, 1);

    const QString plain = dir.filePath(QStringLiteral("plain.xlsx"));
    // Without the last argument the report has its three usual sheets and no list of sources.
    writeCostReport(db, 1, plain);
    QCOMPARE(WorkbookReader(plain).sheetNames(),
             (QStringList{"Расчет", "Распределенные", "Итоги по услугам"}));

    const QString withSources = dir.filePath(QStringLiteral("sources.xlsx"));
    writeCostReport(db, 1, withSources, CostReportSources::With);
    const WorkbookReader reader(withSources);
    QCOMPARE(reader.sheetNames(), (QStringList{"Расчет", "Распределенные", "Итоги по услугам", "Источники"}));
    const SheetValues sheet = reader.sheet(QStringLiteral("Источники"));
    QCOMPARE(sheet.text(3, 6), QStringLiteral("Сумма в расчете"));
    QCOMPARE(sheet.text(3, 8), QStringLiteral("Файл"));
    // The headings are in row 3 and the data follow at once. The counter runs on across the
    // amounts, as they follow one another with no blank or total rows between.
    int row = 4;
    for (const Sources::CostSources& cost : all) {
        // Adds up column 12, the part of each row that belongs to this amount, converted cell by
        // cell to kopecks so that the sum is exact.
        qint64 held = 0;
        for (const Sources::CostSourceLine& line : cost.lines) {
            // Distributed costs have two names: service 100 is the common line as a whole, any
            // other service holds a share of it.
            QCOMPARE(sheet.text(row, 1), cost.key.kind == CostKind::Direct ? QStringLiteral("Прямые")
                                         : cost.key.usl == 100             ? QStringLiteral("Общие")
                                                               : QStringLiteral("Доля общих"));
            QCOMPARE(sheet.wholeNumber(row, 2), cost.key.usl);
            QCOMPARE(sheet.wholeNumber(row, 3), cost.key.kosg);
            // Column 6 repeats the full amount on each of its rows, so it must not be added up;
            // column 11 has the workbook row's own amount, which for a share is more than the part
            // in column 12.
            QCOMPARE(Sources::kopecksOf(sheet.number(row, 6)), cost.kopecks);
            QCOMPARE(sheet.text(row, 8), line.file);
            QCOMPARE(sheet.wholeNumber(row, 10), line.row);
            QCOMPARE(Sources::kopecksOf(sheet.number(row, 11)), line.rowKopecks);
            held += Sources::kopecksOf(sheet.number(row, 12));
            ++row;
        }
        QCOMPARE(held, cost.kopecks);
    }
    // The counter stands one past the last row compared, so this also shows that nothing is
    // written below the list.
    QCOMPARE(sheet.lastRow(), row - 1);

    if (tdb.onServer())
        return; // kovctl takes the server's accounts from the files beside it
    const QString byKovctl = dir.filePath(QStringLiteral("kovctl.xlsx"));
    const KovctlResult r =
        runKovctl(tdb.config().displayName(),
                  {QStringLiteral("report"), QStringLiteral("costs"), QStringLiteral("--npp"),
                   QStringLiteral("1"), QStringLiteral("--sources"), QStringLiteral("--out"), byKovctl});
    QCOMPARE(r.exitCode, 0);
    // The rows were compared one by one above; for the program's report the same length of the
    // sheet is enough.
    QCOMPARE(WorkbookReader(byKovctl).sheet(QStringLiteral("Источники")).lastRow(), row - 1);
}

// Follows the same three rows of hours through a payroll import, a user's correction and a first
// import, checking after each step whom the origin names.
void TestSources::hoursTellWhatWroteThem() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    const QDate march(2019, 3, 1), april(2019, 4, 1);
    runQuery(db, QStringLiteral("insert into otzkpn (kp, tn, sname) values (7, 7, 'Петров П.П.')"));
    // The period of calculation 1, both months included, sets which hours Sources::ofHours lists.
    runQuery(db, QStringLiteral("insert into rsjrn (npp, fd1, fd2) values (1, :fd1, :fd2)"),
             {{"fd1", march}, {"fd2", april}});
    const auto write = [&](const QDate& fd, int usl, double hours) {
        runQuery(db, QStringLiteral("insert into mtusl (kp, fd, usl, hoursd) values (7, :fd, :usl, :h)"),
                 {{"fd", fd}, {"usl", usl}, {"h", hours}});
    };
    // Each row's month, service, hours and the start of its origin.
    const auto origins = [&] {
        QStringList texts;
        for (const Sources::HoursRow& row : Sources::ofHours(db, 1, 7).rows) {
            const bool user = row.origin.startsWith(QStringLiteral("введено пользователем Сидорова "));
            // The expected month is the row's own. An origin naming another month matches neither
            // beginning, so its full text goes into the result and the comparison fails.
            const bool payroll =
                row.origin.startsWith(QStringLiteral("загрузка зарплаты за %1 (")
                                          .arg(row.month.toString(QStringLiteral("MM.yyyy"))));
            texts << QStringLiteral("%1 %2 %3: %4")
                         .arg(row.month.toString(QStringLiteral("MM.yyyy")))
                         .arg(row.usl)
                         .arg(row.hours)
                         .arg(user      ? QStringLiteral("user")
                              : payroll ? QStringLiteral("payroll")
                                        : row.origin);
        }
        return texts;
    };
    {
        // As the payroll import writes: rows in bulk and one entry of its own.
        TransactionScope tx(db);
        // Called inside the transaction and before the rows are written; the import's own entry
        // follows them, and all of it is committed together.
        ChangeLog::markBulk(db);
        write(march, 100, 160);
        write(march, 101, 160);
        write(april, 5, 20); // no entry says where these came from
        // The entry names March only, so the two March rows trace to it and the April row, written
        // in the same transaction, does not.
        ChangeLog::write(db, ChangeLog::Kind::Import, QStringLiteral("зарплата за месяц 03.2019"), QString(),
                         QStringLiteral("строк часов 2"));
        tx.commit();
    }
    QCOMPARE(Sources::ofHours(db, 1, 7).employee, QStringLiteral("Петров П.П."));
    QCOMPARE(origins(), (QStringList{"03.2019 100 160: payroll", "03.2019 101 160: payroll",
                                     "04.2019 5 20: источник не записан"}));

    // The name given here is the one the origin must show after the update below.
    ChangeLog::identify(db, QStringLiteral("Сидорова"), QStringLiteral("WS7"));
    // Only one row has service 100, so only its origin changes; the other March row keeps the
    // import's.
    runQuery(db, QStringLiteral("update mtusl set hoursd = 150 where kp = 7 and usl = 100"));
    QCOMPARE(origins(), (QStringList{"03.2019 100 150: user", "03.2019 101 160: payroll",
                                     "04.2019 5 20: источник не записан"}));

    // A first import over the month replaces every row, the user's too.
    {
        TransactionScope tx(db);
        ChangeLog::markBulk(db);
        // The entry spans January to June and so covers both months, the April row included. No
        // hours are written in this step: the 150 entered by the user stays, and only the origin
        // told for it changes.
        ChangeLog::write(db, ChangeLog::Kind::Import,
                         QStringLiteral("зарплата, первоначальный импорт 01.2019–06.2019"), QString(),
                         QString());
        tx.commit();
    }
    QCOMPARE(origins(),
             (QStringList{"03.2019 100 150: payroll", "03.2019 101 160: payroll", "04.2019 5 20: payroll"}));
}

// Each accrual of an employee over a calculation's period names the payroll base record it was imported
// from: that record, read from the base itself, is his and holds the accrual's code and amount. An
// accrual written otherwise says its source is not recorded.
void TestSources::accrualsTellTheirPayrollRecord() {
    // Imports four months, then looks at one employee over two of them, and follows each accrual
    // back to the numbered record in the base file.
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QTemporaryDir dir;
    PayrollBasesShape shape;
    shape.employees = 4;
    shape.firstMonth = QDate(2026, 1, 1);
    shape.months = 4;
    writeGeneratedPayrollBases(dir.path(), shape);
    const QString base = dir.filePath(QStringLiteral("pbase01.bas"));
    CollectingSink sink;
    PayrollFileAdapter adapter;
    importPayrollInitial(db, adapter, {{base}, {dir.filePath(QStringLiteral("refbase2.bas"))}},
                         shape.firstMonth, shape.lastMonth(), sink);
    QCOMPARE(sink.failures, QStringList{});

    // The base's two accrual tables as they are, record by record.
    std::vector<ZpzpRecord> byCode;
    // Kept in the order read, so that record number n of a table is element n - 1.
    std::vector<ZpzpfiRecord> bySource;
    {
        // A second adapter reads the base directly, so the expected values do not pass through the
        // import being tested.
        PayrollFileAdapter reader;
        const PayrollHandle handle = reader.openBase(base, 0, 0);
        QVERIFY(handle != 0);
        readToEnd<ZpzpRecord>(reader, reader.openTable(handle, ZpzpRecord::Table),
                              [&](const ZpzpRecord& r) { byCode.push_back(r); });
        readToEnd<ZpzpfiRecord>(reader, reader.openTable(handle, ZpzpfiRecord::Table),
                                [&](const ZpzpfiRecord& r) { bySource.push_back(r); });
        reader.closeBase(handle);
    }
    QVERIFY(!byCode.empty() && !bySource.empty());

    // February and March of the four months imported.
    const QDate from(2026, 2, 1), to(2026, 3, 1);
    runQuery(db, QStringLiteral("insert into rsjrn (npp, fd1, fd2) values (1, :fd1, :fd2)"),
             {{"fd1", from}, {"fd2", to}});
    // The lowest kp with an accrual in February, so the employee has at least one imported accrual
    // in the period.
    const int kp =
        scalar(db, QStringLiteral("select first 1 kp from zpusl where fd = :fd order by kp"), {{"fd", from}})
            .toInt();
    // One accrual the import did not write.
    runQuery(db,
             QStringLiteral("insert into zpusl (kp, fd, usl, kod, summa) values (:kp, :fd, 100, 7, 12.34)"),
             {{"kp", kp}, {"fd", to}});

    const Sources::HoursSources s = Sources::ofHours(db, 1, kp);
    // The count takes in the accrual inserted by hand: it must be listed too, though it has no
    // record.
    QCOMPARE(int(s.accruals.size()),
             scalar(db,
                    QStringLiteral("select count(*) from zpusl where kp = :kp and fd between :fd1 and :fd2"),
                    {{"kp", kp}, {"fd1", from}, {"fd2", to}})
                 .toInt());
    int fromCode = 0, fromSource = 0, notRecorded = 0;
    QDate previous;
    for (const Sources::AccrualRow& a : s.accruals) {
        QVERIFY(a.month == from || a.month == to);
        // Months must not go backwards; the first accrual has no previous month to compare with.
        QVERIFY(!previous.isValid() || previous <= a.month);
        previous = a.month;
        // Only the row inserted above may come here: code 7 and 12.34 roubles, that is 1234
        // kopecks.
        if (!a.recorded()) {
            QCOMPARE(a.kod, 7);
            QCOMPARE(a.kopecks, 1234);
            ++notRecorded;
            continue;
        }
        QVERIFY(a.record >= 1);
        // The origin is written as the base's file name, a colon and the table, which tells in
        // which of the two lists to look up the record.
        if (a.file == QStringLiteral("pbase01.bas:zpzp")) {
            // Comes before the indexing: a failed QVERIFY leaves the test, so a wrong record
            // number is reported and not used to read past the end.
            QVERIFY(size_t(a.record) <= byCode.size());
            const ZpzpRecord& r = byCode[size_t(a.record - 1)];
            QCOMPARE(int(r.kp), kp);
            QCOMPARE(int(r.kod), a.kod);
            QCOMPARE(Sources::kopecksOf(r.summa), a.kopecks);
            // Accruals from zpzp all stand under service 100; those from zpzpfi are not checked
            // for their service.
            QCOMPARE(a.usl, 100);
            ++fromCode;
        } else {
            QCOMPARE(a.file, QStringLiteral("pbase01.bas:zpzpfi"));
            QVERIFY(size_t(a.record) <= bySource.size());
            const ZpzpfiRecord& r = bySource[size_t(a.record - 1)];
            QCOMPARE(int(r.kp), kp);
            QCOMPARE(int(r.kod), a.kod);
            QCOMPARE(Sources::kopecksOf(r.summa), a.kopecks);
            ++fromSource;
        }
    }
    // Both tables must have been met, or one branch of the loop would have tested nothing.
    QVERIFY(fromCode > 0 && fromSource > 0);
    QCOMPARE(notRecorded, 1);
    QCOMPARE(s.accrualsKopecks(),
             Sources::kopecksOf(scalar(db,
                                       QStringLiteral("select sum(summa) from zpusl where kp = :kp and fd "
                                                      "between :fd1 and :fd2"),
                                       {{"kp", kp}, {"fd1", from}, {"fd2", to}})
                                    .toDouble()));
}

// The demo database of the first version, upgraded: its calculation's amounts trace to their cost lines,
// each saying that its source was not recorded, and its hours likewise.
void TestSources::upgradedDatabaseShowsNoSource() {
    QTemporaryDir folder;
    const ConnectionConfig config = restoreVersion1Demo(folder.path());
    upgradeDatabase(config, QString(), QString());
    const QString name = QStringLiteral("v1_sources");
    {
        // The inner block ends the life of the connection object and of the queries made with it
        // before closeConnection: Qt wants none of them in use when a connection is removed.
        QSqlDatabase db = openConnection(config, QLatin1String(ConnectionConfig::UserAccount), name);
        const std::vector<Sources::CostSources> all = Sources::ofAllCosts(db, 1);
        QVERIFY(!all.empty());
        for (const Sources::CostSources& cost : all) {
            QVERIFY2(!cost.lines.empty(), qPrintable(describe(cost)));
            // Completeness is about the amounts, not about where they came from: the lines must
            // add up even though none has a recorded source.
            QVERIFY2(cost.complete(), qPrintable(describe(cost)));
            for (const Sources::CostSourceLine& line : cost.lines) {
                QVERIFY(!line.recorded());
                QCOMPARE(line.where(), Sources::NotRecorded);
            }
        }
        // An employee of the old calculation itself; the checks that his hours and accruals are
        // not empty keep the loops from passing without a row.
        const int kp = scalar(db, QStringLiteral("select first 1 kp from rskpur where npp = 1")).toInt();
        const Sources::HoursSources hours = Sources::ofHours(db, 1, kp);
        QVERIFY(!hours.rows.empty());
        for (const Sources::HoursRow& row : hours.rows)
            QCOMPARE(row.origin, Sources::NotRecorded);
        QVERIFY(!hours.accruals.empty());
        for (const Sources::AccrualRow& accrual : hours.accruals)
            QVERIFY(!accrual.recorded());
    }
    closeConnection(name);
}

// Runs the tests with a core application, without a display. The moc file is included after it
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestSources)
#include "test_sources.moc"
