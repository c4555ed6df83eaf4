// The payroll imports on a real database from real base files: the period and month filters, the rules of
// every table, the assignments and their lookups, kept mappings and user-entered hours, the carry-over of
// assignments, the actuality date, all-or-nothing on a fatal error, refused rows, bases that do not open,
// path resolution and kovctl import-payroll.
#include "support/KovctlProcess.h"
#include "support/Refusal.h"
#include "support/TestDatabase.h"

#include "engine/audit/ChangeLog.h"
#include "engine/audit/ClosedMonths.h"
#include "engine/core/Db.h"
#include "engine/payroll/PayrollBaseWriter.h"
#include "engine/payroll/PayrollFileAdapter.h"
#include "engine/payroll/PayrollImport.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {
// Both snapshot() and emptiedDatabase() walk this list. A table the imports write but that is
// absent here would be neither compared after a failed import nor emptied between the cases that
// share a database.
const QStringList ImportTables = {QStringLiteral("otzkpn"), QStringLiteral("sprusl"),
                                  QStringLiteral("sprkd"),  QStringLiteral("zpusl"),
                                  QStringLiteral("mtusl"),  QStringLiteral("lsusl")};

PackedDate packed(int y, int m, int d) {
    return PackedDate::pack(QDate(y, m, d));
}

// The records of the two bases; write() puts every table into its base, empty ones included.
struct PayrollFiles {
    // The one record filled in by default: an actuality date of 1 June 2019. The initial() and
    // monthly() helpers do not take their dates from it; the kovctl tests do depend on it, as
    // their refusal text names 01.06.2019.
    std::vector<SpuuRecord> spuu{{SpuuRecord::ActualityKey, packed(2019, 6, 1)}};
    std::vector<KdrkpnRecord> kdrkpn;
    std::vector<ZpfinRecord> zpfin;
    std::vector<ZpkdRecord> zpkd;
    std::vector<ZpzpRecord> zpzp;
    std::vector<ZpzpfiRecord> zpzpfi;
    std::vector<ZpmtRecord> zpmt;
    std::vector<ZpmtpRecord> zpmtp;
    std::vector<ZplsRecord> zpls;
    std::vector<ZplsfiRecord> zplsfi;

    // The file names are constant, so a second write() into the same folder replaces the bases of
    // the first. The tests share one folder and rely on that. The name pbase01.bas also shows up
    // in the expected origin of each accrual, such as "pbase01.bas:zpzp".
    PayrollSources write(const QString& folder) const {
        PayrollSources s{{QDir(folder).filePath(QStringLiteral("pbase01.bas")), 0},
                         {QDir(folder).filePath(QStringLiteral("refbase2.bas")), 0}};
        PayrollBaseWriter::write({payrollTable(spuu), payrollTable(zpzpfi), payrollTable(zpzp),
                                  payrollTable(zpmt), payrollTable(zpmtp), payrollTable(zpls),
                                  payrollTable(zplsfi), payrollTable(kdrkpn)},
                                 s.payroll.path);
        // The reference base holds just these two tables. The tests of a missing table rewrite
        // this file with one of them left out.
        PayrollBaseWriter::write({payrollTable(zpfin), payrollTable(zpkd)}, s.reference.path);
        return s;
    }
};

// Gives the record the same date twice, as its own date and as its second one, so a test that
// needs an undecodable second date has to build the record by hand. The constants 0, 1, 0 come
// back unchanged in the full zpusl row that initialImportTwiceGivesSameTables() spells out.
ZpzpRecord accrual(quint16 kp, PackedDate fd, quint8 kod, quint16 kd, double summa) {
    return {kp, fd, kod, 0, 1, 0, fd, kd, summa};
}

// Like accrual(), but the position is always 12 and the caller chooses the source, which decides
// the service the line ends up under.
ZpzpfiRecord accrualBySource(quint16 kp, PackedDate fd, quint8 kod, quint8 source, double summa) {
    return {kp, fd, kod, 0, 1, 0, fd, 12, source, summa};
}

// A subdivision (1) with three employees (40000, 12, 13), three services and three positions, and June
// 2019 (with a line of May) of accruals, hours and the payroll's assignment records.
PayrollFiles institution() {
    // Expected values in many tests are worked out from these records, and several tests append
    // their own to a copy. A changed or added record here shifts the counts in the import summary,
    // the kovctl output and the record numbers kept in srcr.
    PayrollFiles f;
    const PackedDate june = packed(2019, 6, 1);
    const PackedDate may = packed(2019, 5, 1);
    // 40000 does not fit a signed 16-bit number, so a key narrowed on its way to the database
    // would show up in the expected rows. The trailing spaces of its full name are there to be
    // kept: the otzkpn row is expected with them. Record 1, with owner 0 and tn 0, is the
    // subdivision.
    f.kdrkpn = {{1, 0, 0, QStringLiteral("Бухгалтерия"), QStringLiteral("Центральная бухгалтерия")},
                {40000, 1, 1234, QStringLiteral("Ёлкина А.В."), QStringLiteral("Ёлкина Анна Викторовна   ")},
                {12, 1, 77, QStringLiteral("Иванов И.И."), QStringLiteral("Иванов Иван Иванович")},
                {13, 1, 78, QStringLiteral("Петров П.П."), QStringLiteral("Петров Пётр Петрович")}};
    // Codes 3, 5 and 11 are loaded and 12 is not, being past the last service code. With the rows
    // 100, 101 and 102 that the import adds itself, this makes the six services of the summary.
    // Only code 3 of the loaded ones has 4 in its last field, and only its name is copied to nmkl.
    f.zpfin = {{3, QStringLiteral("Платные услуги"), 4},
               {5, QStringLiteral("Грант"), 1},
               {11, QStringLiteral("Субсидия"), 0},
               {12, QStringLiteral("Не услуга"), 4}};
    f.zpkd = {
        {12, QStringLiteral("Бухгалтер")}, {7, QStringLiteral("Уборщица")}, {300, QStringLiteral("Врач")}};
    // For June two of the four lines remain: code 99 is skipped and the line of May falls outside
    // the month. Service 100 then totals 15000.5 + 800 = 15800.5.
    f.zpzp = {accrual(40000, june, 1, 12, 15000.5), accrual(12, june, 98, 7, 800),
              accrual(12, june, 99, 7, -120.25), accrual(13, may, 1, 300, 500)};
    // One line for each way a source is turned into a service: 5 is a service of its own, while 0
    // and 12 both go to service 101, which totals 100 + 200 = 300.
    f.zpzpfi = {accrualBySource(40000, june, 1, 5, 7000), accrualBySource(12, june, 2, 0, 100),
                accrualBySource(13, june, 3, 12, 200)};
    // Times are in hundredths and lose their fraction towards zero: 16550 becomes 165 and -250
    // becomes -2. Those two records give two rows each, under services 100 and 101; the kind 3
    // record and the record of subdivision 1 give none. With the single zpmtp row under 102 that
    // is five rows.
    f.zpmt = {{40000, june, 4, 16550}, {12, june, 4, -250}, {13, june, 3, 1000}, {1, june, 4, 800}};
    f.zpmtp = {{june, 12, 4, 830}};
    // There is deliberately no record for 13, whose assignment must then fall back to position
    // 999. The two kinds present lead to different values of k: 0xCA to 1 and 0x01 to 2.
    f.zpls = {{40000, june, 300, 0xCA}, {12, june, 7, 0x01}};
    f.zplsfi = {{40000, june, 5, 12}};
    return f;
}

QString text(const QVariant& v) {
    // Tested before the types, because a null value still carries its column's type and would
    // otherwise print as an empty string. Expected rows depend on the difference: a new service
    // has an empty nmkl but a NULL kodz.
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    // Fifteen significant digits print a sum such as 15000.5 exactly as written, without the
    // binary noise that more digits would bring out.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Rows of a statement, each as "a|b|c", sorted.
QStringList rows(const QSqlDatabase& db, const QString& sql) {
    // Any "order by" in the statement is lost, since the rows are sorted as text afterwards. That
    // explains the order of the expected lists: "|" sorts after the digits, so "13|..." comes
    // before "1|...", and "40000" before "5".
    QSqlQuery q = runQuery(db, sql);
    QStringList result;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << text(q.value(i));
        result << values.join(QLatin1Char('|'));
    }
    result.sort();
    return result;
}

// Every row of every table the imports write, with every column.
QStringList snapshot(const QSqlDatabase& db) {
    // The table name in front keeps equal rows of different tables apart and shows in a failure
    // where the difference lies. Because of "select *", a full row written out in a test follows
    // the column order of the table.
    QStringList all;
    for (const QString& table : ImportTables)
        for (const QString& row : rows(db, QStringLiteral("select * from ") + table))
            all << table + QLatin1Char(':') + row;
    return all;
}

// These three statements leave out the origin columns and have no "where", so that a test can
// append its own condition, as januaryCarriesDecember() does.
const QString Accruals = QStringLiteral("select kp,fd,usl,kod,days,summa from zpusl");
const QString Hours = QStringLiteral("select kp,fd,usl,hours,hoursd from mtusl");
const QString Assignments = QStringLiteral("select kp,fd,usl,k,kd from lsusl");

// Each call makes its own adapter, so a test that imports twice, or rewrites the bases in between,
// does not carry an adapter's state from one run to the next. monthly() does the same.
PayrollImportSummary initial(QSqlDatabase db, const PayrollSources& s, const QDate& from, const QDate& to,
                             MessageSink& sink) {
    PayrollFileAdapter adapter;
    return importPayrollInitial(db, adapter, s, from, to, sink);
}

// The default actuality date lies far after every month the tests load, so the check against it
// passes unless a test hands in a date of its own. The date stored in the base plays no part in a
// call through this helper.
PayrollImportSummary monthly(QSqlDatabase db, const PayrollSources& s, const QDate& month, MessageSink& sink,
                             const QDate& actuality = QDate(2100, 1, 1)) {
    PayrollFileAdapter adapter;
    return importPayrollMonth(db, adapter, s, month, actuality, sink);
}

// Must run before the trigger that names the exception is created, and on the administrator's
// connection. The imports run on the user's connection, and it is their inserts that fire the
// trigger, hence the grant to USR_KOV. Tests look for the Russian text in what the import reports.
void injectException(QSqlDatabase admin) {
    execOrFail(admin, QStringLiteral("create exception refused 'Строка отклонена тестом'"));
    execOrFail(admin, QStringLiteral("grant usage on exception refused to USR_KOV"));
}
} // namespace

// Qt Test runs the private slots as tests in the order declared, and a slot whose name ends in
// _data supplies the rows of its namesake. Each test that imports writes its own bases first, so
// none depends on the files an earlier one left in the shared folder.
class TestPayrollImport : public QObject {
    Q_OBJECT

private slots:
    void accrualFilters_data();
    void accrualFilters();
    void hoursFilters_data();
    void hoursFilters();
    void initialImportLoadsInstitution();
    void initialImportKeepsServiceMappings();
    void assignments_data();
    void assignments();
    void initialImportTwiceGivesSameTables();
    void monthlyImportTwiceKeepsUserEntries();
    void monthlyImportAddsOnlyNewEmployeesAndPositions();
    void monthlyHoursOfOneEmployeeTwice();
    void monthlyImportTwiceWithMidMonthDates();
    void wrongShapedTableIsRefused_data();
    void wrongShapedTableIsRefused();
    void monthlyHoursAfterARefusedRow();
    void januaryCarriesDecember();
    void actualityDate_data();
    void actualityDate();
    void fatalErrorLeavesTablesAsBefore_data();
    void fatalErrorLeavesTablesAsBefore();
    void reversedInitialPeriodTouchesNothing();
    void refusedRowsAreAllReportedAndCounted();
    void refusedRowsNameEmployeeMonthAndTable();
    void basesThatDoNotOpen_data();
    void basesThatDoNotOpen();
    void resolvesPaths_data();
    void resolvesPaths();
    void kovctlImports();
    void closedMonthRefusesBothImports();
    void kovctlStatuses_data();
    void kovctlStatuses();

private:
    // The cases of one table share a database, emptied of what the imports write before each.
    QSqlDatabase emptiedDatabase();

    // One folder for the whole class. The kovctl tests also hand it to the process, so that bare
    // names such as refbase2.bas are found.
    QTemporaryDir dir_;
    // Declared before the connection below, so it is destroyed after it: members go in reverse
    // order, and the handle is released while the database it belongs to still exists.
    std::unique_ptr<TestDatabase> shared_;
    QSqlDatabase sharedDb_;
};

// Only the rows of the import tables are removed. Triggers, exceptions, closed months and the
// change log would survive into the next case, so tests that create any of these must make their
// own TestDatabase instead of calling this.
QSqlDatabase TestPayrollImport::emptiedDatabase() {
    // Made on first use, then kept for the remaining cases, which saves building a database for
    // each data row.
    if (!shared_) {
        shared_ = std::make_unique<TestDatabase>();
        sharedDb_ = shared_->user(QStringLiteral("shared_usr"));
    }
    QSqlDatabase db = sharedDb_;
    for (const QString& table : ImportTables)
        runQuery(db, QStringLiteral("delete from ") + table);
    return db;
}

// One accrual line of "zpzp" or "zpzpfi" for a known employee, imported for a period (initial) or a month.
void TestPayrollImport::accrualFilters_data() {
    // Two columns matter only in some rows: "source" is ignored when bySource is false, and for a
    // monthly row "from" is the month to load and "to" is not used.
    QTest::addColumn<bool>("bySource");
    QTest::addColumn<int>("kod");
    QTest::addColumn<int>("source");
    QTest::addColumn<QDate>("fd");
    QTest::addColumn<bool>("monthly");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");

    const QDate june(2019, 6, 1);
    // 98 and 99 mark the edge of the code filter: 98 is loaded, 99 is dropped. A line of zpzp has
    // no source, so it goes under service 100 and its days column stays NULL.
    QTest::newRow("kod 98 imported") << false << 98 << 0 << june << false << june << june
                                     << QStringList{"40000|2019-06-01|100|98|NULL|150.5"};
    QTest::newRow("kod 99 skipped") << false << 99 << 0 << june << false << june << june << QStringList{};
    // Sources 1 to 11 are tested at both ends and in the middle: the source itself becomes the
    // service, and days holds 0.
    QTest::newRow("source 5") << true << 1 << 5 << june << false << june << june
                              << QStringList{"40000|2019-06-01|5|1|0|150.5"};
    QTest::newRow("source 1") << true << 1 << 1 << june << false << june << june
                              << QStringList{"40000|2019-06-01|1|1|0|150.5"};
    QTest::newRow("source 11") << true << 1 << 11 << june << false << june << june
                               << QStringList{"40000|2019-06-01|11|1|0|150.5"};
    // 0 and 12 sit just outside that range on either side. Both go to service 101, and the source
    // is kept in days, so the expected rows differ in that column alone: 0 here, 12 in the next
    // row.
    QTest::newRow("source 0") << true << 1 << 0 << june << false << june << june
                              << QStringList{"40000|2019-06-01|101|1|0|150.5"};
    QTest::newRow("source 12") << true << 1 << 12 << june << false << june << june
                               << QStringList{"40000|2019-06-01|101|1|12|150.5"};
    QTest::newRow("source kod 99 skipped")
        << true << 99 << 5 << june << false << june << june << QStringList{};
    // The days of the period's ends play no part.
    const QDate from(2019, 1, 15), to(2019, 3, 10);
    // 1 January comes before 15 January, yet the line is loaded: only year and month are compared
    // with the ends of the period.
    QTest::newRow("first month before dt1's day") << false << 1 << 0 << QDate(2019, 1, 1) << false << from
                                                  << to << QStringList{"40000|2019-01-01|100|1|NULL|150.5"};
    // The date is moved to the first day of its month on the way in: 31 March is stored as 1
    // March, and being later than 10 March does not exclude it.
    QTest::newRow("last month after dt2's day") << false << 1 << 0 << QDate(2019, 3, 31) << false << from
                                                << to << QStringList{"40000|2019-03-01|100|1|NULL|150.5"};
    // The day before the first month begins, and in another year: a filter comparing month numbers
    // alone would see 12 against 1 to 3.
    QTest::newRow("month before the period")
        << false << 1 << 0 << QDate(2018, 12, 31) << false << from << to << QStringList{};
    QTest::newRow("month after the period")
        << true << 1 << 5 << QDate(2019, 4, 1) << false << from << to << QStringList{};
    // The monthly import also moves the date to the first day: the line of 20 June is stored under
    // 1 June.
    QTest::newRow("monthly: the month, another day") << true << 1 << 0 << QDate(2019, 6, 20) << true << june
                                                     << june << QStringList{"40000|2019-06-01|101|1|0|150.5"};
    QTest::newRow("monthly: the month before")
        << false << 1 << 0 << QDate(2019, 5, 1) << true << june << june << QStringList{};
    // Same month number, different year: the line must stay out, so the year takes part in the
    // comparison.
    QTest::newRow("monthly: the same month a year later")
        << false << 1 << 0 << QDate(2020, 6, 1) << true << june << june << QStringList{};
}

void TestPayrollImport::accrualFilters() {
    QFETCH(bool, bySource);
    QFETCH(int, kod);
    QFETCH(int, source);
    QFETCH(QDate, fd);
    QFETCH(bool, monthly);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);

    PayrollFiles f;
    // The one employee must be in the base, since the accrual refers to this key. The reference
    // tables stay empty, as the position plays no part in the columns compared here.
    f.kdrkpn = {{40000, 0, 5, QStringLiteral("А"), QStringLiteral("А")}};
    const PackedDate date = PackedDate::pack(fd);
    if (bySource)
        f.zpzpfi = {accrualBySource(40000, date, quint8(kod), quint8(source), 150.5)};
    else
        f.zpzp = {accrual(40000, date, quint8(kod), 12, 150.5)};
    const PayrollSources s = f.write(dir_.path());

    QSqlDatabase db = emptiedDatabase();
    CollectingSink sink;
    // The "::" is needed because the flag fetched above has the same name as the helper function
    // and hides it.
    const PayrollImportSummary r = monthly ? ::monthly(db, s, from, sink) : initial(db, s, from, to, sink);
    QCOMPARE(rows(db, Accruals), expected);
    // The summary counts the lines written, not the ones read: a skipped line leaves it at 0.
    QCOMPARE(r.accrualLines, int(expected.size()));
    // Each accrual keeps the payroll base file and the record of its table it was read from.
    const QString origin = QStringLiteral("pbase01.bas:%1|1").arg(bySource ? "zpzpfi" : "zpzp");
    // Record numbers start at 1, and the table name in the origin tells which of the two accrual
    // tables the line came from.
    QCOMPARE(rows(db, QStringLiteral("select srcf, srcr from zpusl")),
             expected.isEmpty() ? QStringList{} : QStringList{origin});
    QCOMPARE(sink.failures, QStringList{});
}

// One "zpmt" (or "zpmtp") record: which hours rows it gives.
void TestPayrollImport::hoursFilters_data() {
    QTest::addColumn<bool>("second");
    QTest::addColumn<int>("kp");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("time");
    QTest::addColumn<QDate>("fd");
    QTest::addColumn<bool>("monthly");
    QTest::addColumn<QStringList>("expected");

    const QDate june(2019, 6, 1);
    // One zpmt record gives two rows, under services 100 and 101. The time is in hundredths: 16550
    // is 165.50, stored as 165. The initial import puts the value in both hours and hoursd.
    QTest::newRow("kind 4, known employee")
        << false << 40000 << 4 << 16550 << june << false
        << QStringList{"40000|2019-06-01|100|165|165", "40000|2019-06-01|101|165|165"};
    // -2.50 becomes -2, so the fraction is cut towards zero; rounding down would give -3.
    QTest::newRow("negative time") << false << 40000 << 4 << -250 << june << false
                                   << QStringList{"40000|2019-06-01|100|-2|-2", "40000|2019-06-01|101|-2|-2"};
    QTest::newRow("kind 3") << false << 40000 << 3 << 16550 << june << false << QStringList{};
    QTest::newRow("zero time") << false << 40000 << 4 << 0 << june << false << QStringList{};
    QTest::newRow("subdivision") << false << 1 << 4 << 16550 << june << false << QStringList{};
    // 999 is missing from the base's employee table and, as the database was just emptied, from
    // otzkpn too. The record is passed over without any rows.
    QTest::newRow("key not in kdrkpn") << false << 999 << 4 << 16550 << june << false << QStringList{};
    QTest::newRow("other month") << false << 40000 << 4 << 16550 << QDate(2019, 7, 1) << false
                                 << QStringList{};
    // A zpmtp record gives a single row, under service 102: 830 is 8.30, stored as 8. The next two
    // rows show that the filters on kind and subdivision apply to this table as well.
    QTest::newRow("second table") << true << 40000 << 4 << 830 << june << false
                                  << QStringList{"40000|2019-06-01|102|8|8"};
    QTest::newRow("second table, kind 3") << true << 40000 << 3 << 830 << june << false << QStringList{};
    QTest::newRow("second table, subdivision") << true << 1 << 4 << 830 << june << false << QStringList{};
    // The monthly import fills hoursd only and leaves hours NULL, unlike the initial one, which
    // fills both with the same number.
    QTest::newRow("monthly: kind 4") << false << 40000 << 4 << 16550 << june << true
                                     << QStringList{"40000|2019-06-01|100|NULL|165",
                                                    "40000|2019-06-01|101|NULL|165"};
    QTest::newRow("monthly: another day of the month")
        << false << 40000 << 4 << 16550 << QDate(2019, 6, 30) << true
        << QStringList{"40000|2019-06-01|100|NULL|165", "40000|2019-06-01|101|NULL|165"};
    QTest::newRow("initial: another day of the month")
        << false << 40000 << 4 << 16550 << QDate(2019, 6, 30) << false
        << QStringList{"40000|2019-06-01|100|165|165", "40000|2019-06-01|101|165|165"};
    QTest::newRow("second table, another day of the month")
        << true << 40000 << 4 << 830 << QDate(2019, 6, 12) << false
        << QStringList{"40000|2019-06-01|102|8|8"};
    QTest::newRow("monthly: zero time") << false << 40000 << 4 << 0 << june << true << QStringList{};
    QTest::newRow("monthly: kind 5") << false << 40000 << 5 << 100 << june << true << QStringList{};
    QTest::newRow("monthly: other month")
        << false << 40000 << 4 << 100 << QDate(2019, 5, 1) << true << QStringList{};
    // The same record gives a row in the initial import above. The monthly import does not take
    // hours from zpmtp, so service 102 is never written by it.
    QTest::newRow("monthly: never the second table")
        << true << 40000 << 4 << 830 << june << true << QStringList{};
}

void TestPayrollImport::hoursFilters() {
    QFETCH(bool, second);
    QFETCH(int, kp);
    QFETCH(int, kind);
    QFETCH(int, time);
    QFETCH(QDate, fd);
    QFETCH(bool, monthly);
    QFETCH(QStringList, expected);

    PayrollFiles f;
    f.kdrkpn = {{1, 0, 0, QStringLiteral("Отдел"), QStringLiteral("Отдел")},
                {40000, 1, 5, QStringLiteral("А"), QStringLiteral("А")}};
    // The two layouts order their first fields differently: zpmtp starts with the date, zpmt with
    // the employee key. Both are small numeric types, so a swap here is easy to overlook.
    if (second)
        f.zpmtp = {{PackedDate::pack(fd), quint16(kp), quint8(kind), time}};
    else
        f.zpmt = {{quint16(kp), PackedDate::pack(fd), quint8(kind), time}};
    const PayrollSources s = f.write(dir_.path());

    QSqlDatabase db = emptiedDatabase();
    CollectingSink sink;
    const QDate june(2019, 6, 1);
    const PayrollImportSummary r = monthly ? ::monthly(db, s, june, sink) : initial(db, s, june, june, sink);
    QCOMPARE(rows(db, Hours), expected);
    // Counts rows in the database, not records read: the single zpmt record of a loaded case
    // counts as 2.
    QCOMPARE(r.hoursRows, int(expected.size()));
}

void TestPayrollImport::initialImportLoadsInstitution() {
    const PayrollSources s = institution().write(dir_.path());
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    CollectingSink sink;
    // The end of the period is the last day of June, but any day of the month would give the same
    // result, as days are ignored.
    const PayrollImportSummary r = initial(db, s, QDate(2019, 6, 1), QDate(2019, 6, 30), sink);
    QCOMPARE(sink.failures, QStringList{});

    QCOMPARE(
        rows(db, QStringLiteral("select kp,owner,tn,sname,fname from otzkpn")),
        (QStringList{"12|1|77|Иванов И.И.|Иванов Иван Иванович", "13|1|78|Петров П.П.|Петров Пётр Петрович",
                     "1|0|0|Бухгалтерия|Центральная бухгалтерия",
                     "40000|1|1234|Ёлкина А.В.|Ёлкина Анна Викторовна   "}));
    // 999 is in neither base: the initial import adds it itself, as the position to fall back on
    // when one is not found. This is why positionsAdded is 4 for three records.
    QCOMPARE(rows(db, QStringLiteral("select kd,nm from sprkd")),
             (QStringList{"12|Бухгалтер", "300|Врач", "7|Уборщица", "999|Не найдена"}));
    // Five rows out of seven records: code 99 and the line of May are missing. The line of 13 from
    // source 12 shows that source in its days column.
    QCOMPARE(rows(db, Accruals),
             (QStringList{"12|2019-06-01|100|98|NULL|800", "12|2019-06-01|101|2|0|100",
                          "13|2019-06-01|101|3|12|200", "40000|2019-06-01|100|1|NULL|15000.5",
                          "40000|2019-06-01|5|1|0|7000"}));
    QCOMPARE(rows(db, Hours),
             (QStringList{"12|2019-06-01|100|-2|-2", "12|2019-06-01|101|-2|-2", "12|2019-06-01|102|8|8",
                          "40000|2019-06-01|100|165|165", "40000|2019-06-01|101|165|165"}));
    // 40000: "zplsfi" gives service 5 position 12, "zpls" kind 0xCA gives k 1 and position 300; 12: kind 1
    // gives k 2; 13 has no "zpls" record: k 1, position 999.
    QCOMPARE(rows(db, Assignments),
             (QStringList{"12|2019-06-01|100|2|7", "12|2019-06-01|101|2|7", "13|2019-06-01|101|1|999",
                          "40000|2019-06-01|100|1|300", "40000|2019-06-01|5|1|12"}));
    // The subdivision is counted together with the three employees.
    QCOMPARE(r.employeesAdded, 4);
    QCOMPARE(r.servicesLoaded, 6);
    QCOMPARE(r.positionsAdded, 4);
    QCOMPARE(r.accrualLines, 5);
    QCOMPARE(r.hoursRows, 5);
    // One assignment for each pair of employee and service that has an accrual in the month: 12
    // with 100 and 101, 13 with 101, 40000 with 100 and 5.
    QCOMPARE(r.assignmentsAdded, 5);
    QCOMPARE(r.refusedRows, 0);

    // The summary grid of the window over what was loaded.
    QSqlQuery q = runQuery(db, InitialSummarySql + QStringLiteral(" order by 1"),
                           {{"fd1", QDate(2019, 6, 1)}, {"fd2", QDate(2019, 6, 30)}});
    QStringList summary;
    while (q.next())
        summary << text(q.value(0)) + QLatin1Char('|') + text(q.value(1)) + QLatin1Char('|') +
                       text(q.value(2));
    // This list keeps the order the query gives, numeric by service, so 5 precedes 100, unlike the
    // results of rows(). Service 100 is 15000.5 + 800 and service 101 is 100 + 200; the names of
    // both are empty strings, not NULL.
    QCOMPARE(summary, (QStringList{"5|Грант|7000", "100||15800.5", "101||300"}));
}

// Services 0..11 of "zpfin" and the three fixed rows; a service reloaded under its code keeps its mapping.
void TestPayrollImport::initialImportKeepsServiceMappings() {
    const PayrollSources s = institution().write(dir_.path());
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    // Service 4 is the odd one out: it has a mapping but no record in zpfin. The others come back
    // under the same code, from the file or from the three rows the import adds.
    for (const auto& [usl, kodz] : {std::pair{3, 7}, {100, 100}, {101, 1}, {102, 2}, {4, 9}})
        runQuery(db, QStringLiteral("insert into sprusl(usl,nm,kodz) values(:usl,'старое',:kodz)"),
                 {{"usl", usl}, {"kodz", kodz}});
    CollectingSink sink;
    initial(db, s, QDate(2019, 6, 1), QDate(2019, 6, 1), sink);
    // Codes 3, 100, 101 and 102 keep their kodz while the old name is overwritten, code 4 is gone
    // with its mapping, and 5 and 11, new here, start with NULL. A record with 4 in prb also has
    // its name copied to nmkl, as for service 3.
    QCOMPARE(rows(db, QStringLiteral("select usl,nm,nmkl,kodkl,prb,kodz from sprusl")),
             (QStringList{"100||||4|100", "101||||4|1", "102||||2|2", "11|Субсидия|||0|NULL",
                          "3|Платные услуги|Платные услуги||4|7", "5|Грант|||1|NULL"}));
}

// One accrual of an employee and what "zpls"/"zplsfi" say of it.
void TestPayrollImport::assignments_data() {
    QTest::addColumn<int>("source");   // 0: an accrual of "zpzp" (service 100); 3: of "zpzpfi" with source 3
    QTest::addColumn<int>("zplsKind"); // -1: no "zpls" record
    QTest::addColumn<int>("zplsKd");
    QTest::addColumn<int>("zplsfiKd"); // -1: no "zplsfi" record
    QTest::addColumn<bool>("positionZero");
    QTest::addColumn<bool>("monthly");
    QTest::addColumn<QString>("expected"); // k|kd

    // 0xCA, 0xCB and 0xCE are the kinds that give k 1; the other kinds tried here give 2.
    QTest::newRow("kind 0xCA") << 0 << 0xCA << 300 << -1 << false << false << "1|300";
    QTest::newRow("kind 0xCB") << 0 << 0xCB << 300 << -1 << false << false << "1|300";
    QTest::newRow("kind 0xCE") << 0 << 0xCE << 300 << -1 << false << false << "1|300";
    // 0xCC lies between two kinds that give 1, and 0xC9 right below the first of them, so
    // replacing the list of kinds by a range would fail here.
    QTest::newRow("kind 0xCC") << 0 << 0xCC << 300 << -1 << false << false << "2|300";
    QTest::newRow("kind 0xC9") << 0 << 0xC9 << 300 << -1 << false << false << "2|300";
    QTest::newRow("kind 0") << 0 << 0 << 300 << -1 << false << false << "2|300";
    // 301 is not among the positions, which are 12 and 300, so 999 takes its place while k still
    // comes from the zpls record.
    QTest::newRow("unknown position") << 0 << 0xCA << 301 << -1 << false << false << "1|999";
    // A zplsfi record does exist in this case, for source 1 with position 12, but service 100
    // takes its position from zpls alone. Reading the wrong table would give 12 instead of 999.
    QTest::newRow("no zpls record") << 0 << -1 << 0 << 12 << false << false << "1|999";
    // Without a record the position looked for is 0. It is normally unknown and turns into 999,
    // but here the positions include a 0, so it is kept.
    QTest::newRow("no zpls record, position 0 exists") << 0 << -1 << 0 << -1 << true << false << "1|0";
    // Both tables have a record, and they disagree: zpls would give "2|300". For a service that
    // came from a source, zplsfi decides the position and k is 1.
    QTest::newRow("zplsfi found") << 3 << 0xCC << 300 << 12 << false << false << "1|12";
    QTest::newRow("zplsfi unknown position") << 3 << -1 << 0 << 13 << false << false << "1|999";
    // The zpls record is present and would give "2|300", yet it is not used as a substitute: with
    // no zplsfi record the position is 999.
    QTest::newRow("no zplsfi record, zpls not asked") << 3 << 0xCC << 300 << -1 << false << false << "1|999";
    QTest::newRow("monthly: kind 0xCC") << 0 << 0xCC << 300 << -1 << false << true << "2|300";
    QTest::newRow("monthly: zplsfi found") << 3 << -1 << 0 << 12 << false << true << "1|12";
    QTest::newRow("monthly: no record") << 0 << -1 << 0 << -1 << false << true << "1|999";
}

void TestPayrollImport::assignments() {
    QFETCH(int, source);
    QFETCH(int, zplsKind);
    QFETCH(int, zplsKd);
    QFETCH(int, zplsfiKd);
    QFETCH(bool, positionZero);
    QFETCH(bool, monthly);
    QFETCH(QString, expected);

    const PackedDate june = packed(2019, 6, 1);
    PayrollFiles f;
    f.kdrkpn = {{40000, 0, 5, QStringLiteral("А"), QStringLiteral("А")}};
    f.zpkd = {{12, QStringLiteral("Бухгалтер")}, {300, QStringLiteral("Врач")}};
    if (positionZero)
        f.zpkd.push_back({0, QStringLiteral("Без должности")});
    // Two accruals with different codes, both under service 100. As exactly one assignment is
    // expected, it is made per employee and service, not per accrual line.
    if (source == 0)
        f.zpzp = {accrual(40000, june, 1, 12, 10), accrual(40000, june, 2, 12, 20)};
    else
        f.zpzpfi = {accrualBySource(40000, june, 1, quint8(source), 10)};
    if (zplsKind >= 0)
        f.zpls = {{40000, june, quint16(zplsKd), quint8(zplsKind)}};
    // For service 100 the source is 0, and the record is written under source 1 instead. It is a
    // decoy that must not affect the assignment.
    if (zplsfiKd >= 0)
        f.zplsfi = {{40000, june, quint8(source ? source : 1), quint16(zplsfiKd)}};
    const PayrollSources s = f.write(dir_.path());

    QSqlDatabase db = emptiedDatabase();
    CollectingSink sink;
    if (monthly) {
        // Known positions are those of sprkd: the monthly import does not add 999 itself.
        runQuery(db, QStringLiteral("insert into sprkd(kd,nm) values(999,'Не найдена')"));
    }
    monthly ? ::monthly(db, s, QDate(2019, 6, 1), sink)
            : initial(db, s, QDate(2019, 6, 1), QDate(2019, 6, 1), sink);
    const QString usl = source ? QString::number(source) : QStringLiteral("100");
    QCOMPARE(rows(db, Assignments), QStringList{QStringLiteral("40000|2019-06-01|%1|%2").arg(usl, expected)});
}

void TestPayrollImport::initialImportTwiceGivesSameTables() {
    const PayrollSources s = institution().write(dir_.path());
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    CollectingSink sink;
    // The period starts in May so that the earlier line of employee 13 is loaded too; its full row
    // is checked further down.
    initial(db, s, QDate(2019, 5, 1), QDate(2019, 6, 1), sink);
    const QStringList first = snapshot(db);
    // What users entered in the meantime goes: the tables depend on the files and the period alone.
    runQuery(db, QStringLiteral("insert into lsusl(kp,fd,usl,k,kd) values(12,'2019-06-01',3,1,7)"));
    // The changed hours belong to a row the import writes itself, the inserted assignment to one
    // it does not. The second run has to undo the first and remove the other.
    runQuery(db, QStringLiteral("update mtusl set hoursd=1.5 where kp=12 and usl=100"));
    initial(db, s, QDate(2019, 5, 1), QDate(2019, 6, 1), sink);
    // The comparison covers the origin columns as well, so reading the same files again must give
    // each accrual the same record number.
    QCOMPARE(snapshot(db), first);
    // The fourth record of "zpzp" (the third, code 99, is skipped but counted).
    QVERIFY(first.contains(
        QStringLiteral("zpusl:13|2019-05-01|100|1|0|1|0|2019-05-01|300|500|NULL|pbase01.bas:zpzp|4")));
    QCOMPARE(sink.failures, QStringList{});
}

void TestPayrollImport::monthlyImportTwiceKeepsUserEntries() {
    const PayrollSources s = institution().write(dir_.path());
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    // The monthly import does not add this position itself, and employee 13, who has no zpls
    // record, is expected to be assigned to it.
    runQuery(db, QStringLiteral("insert into sprkd(kd,nm) values(999,'Не найдена')"));
    CollectingSink sink;
    const QDate june(2019, 6, 1);
    monthly(db, s, june, sink);
    const QStringList accruals = rows(db, Accruals);
    QCOMPARE(rows(db, Hours),
             (QStringList{"12|2019-06-01|100|NULL|-2", "12|2019-06-01|101|NULL|-2",
                          "40000|2019-06-01|100|NULL|165", "40000|2019-06-01|101|NULL|165"}));
    const QStringList assignments = rows(db, Assignments);
    QCOMPARE(assignments,
             (QStringList{"12|2019-06-01|100|2|7", "12|2019-06-01|101|2|7", "13|2019-06-01|101|1|999",
                          "40000|2019-06-01|100|1|300", "40000|2019-06-01|5|1|12"}));

    // A user corrects hours under service 100, the payroll's total is edited by hand, an assignment is
    // changed and one added.
    runQuery(db, QStringLiteral("update mtusl set hoursd=7.5 where kp=40000 and usl=100"));
    // Service 101 carries the payroll's own total, so unlike the hours under 100 this edit is
    // expected to be lost: the next import writes 165 again.
    runQuery(db, QStringLiteral("update mtusl set hoursd=1 where kp=40000 and usl=101"));
    runQuery(db, QStringLiteral("update lsusl set k=5 where kp=12 and usl=100"));
    runQuery(db, QStringLiteral("insert into lsusl(kp,fd,usl,k,kd) values(13,'2019-06-01',3,1,7)"));
    const PayrollImportSummary again = monthly(db, s, june, sink);
    QCOMPARE(rows(db, Accruals), accruals);
    // Of the two edits, 7.5 under service 100 stays and the 1 under 101 is replaced by 165. Rows
    // under 100 that already exist are left alone.
    QCOMPARE(rows(db, Hours),
             (QStringList{"12|2019-06-01|100|NULL|-2", "12|2019-06-01|101|NULL|-2",
                          "40000|2019-06-01|100|NULL|7.5", "40000|2019-06-01|101|NULL|165"}));
    // The k changed to 5 and the hand-made row for service 3 are both still there: employees who
    // already have assignments for the month get no new ones.
    QCOMPARE(rows(db, Assignments),
             (QStringList{"12|2019-06-01|100|5|7", "12|2019-06-01|101|2|7", "13|2019-06-01|101|1|999",
                          "13|2019-06-01|3|1|7", "40000|2019-06-01|100|1|300", "40000|2019-06-01|5|1|12"}));
    QCOMPARE(again.assignmentsAdded, 0);
    // Only the two rows under service 101 are written in the second run. The two under 100 exist
    // already and are not counted.
    QCOMPARE(again.hoursRows, 2);
    QCOMPARE(sink.failures, QStringList{});
}

void TestPayrollImport::monthlyImportAddsOnlyNewEmployeesAndPositions() {
    PayrollFiles f = institution();
    // Gives 13 a record of kind 4, which institution() lacks, so that an employee added by this
    // very import also has hours to load.
    f.zpmt.push_back({13, packed(2019, 6, 1), 4, 1000});
    const PayrollSources s = f.write(dir_.path());
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    runQuery(db,
             QStringLiteral("insert into otzkpn(kp,owner,tn,sname,fname) values(12,5,77,'Старое','Старое')"));
    runQuery(db, QStringLiteral("insert into otzkpn(kp,owner,tn,sname,fname) values(77,5,70,'Ушёл','Ушёл')"));
    runQuery(db, QStringLiteral("insert into sprkd(kd,nm) values(7,'Техничка')"));
    CollectingSink sink;
    const PayrollImportSummary r = monthly(db, s, QDate(2019, 6, 1), sink);
    // 12 keeps the owner and name the database had, though the base has others, and 77, unknown to
    // the base, is not removed. Only 1, 13 and 40000 are added, hence the count of 3.
    QCOMPARE(rows(db, QStringLiteral("select kp,owner,tn,sname from otzkpn")),
             (QStringList{"12|5|77|Старое", "13|1|78|Петров П.П.", "1|0|0|Бухгалтерия",
                          "40000|1|1234|Ёлкина А.В.", "77|5|70|Ушёл"}));
    // Position 7 keeps its old name. 12 and 300 are added, and 999 is not, which only the initial
    // import does.
    QCOMPARE(rows(db, QStringLiteral("select kd,nm from sprkd")),
             (QStringList{"12|Бухгалтер", "300|Врач", "7|Техничка"}));
    QCOMPARE(r.employeesAdded, 3);
    QCOMPARE(r.positionsAdded, 2);
    // 13 is new in the files and already known to the hours step.
    QVERIFY(rows(db, Hours).contains(QStringLiteral("13|2019-06-01|101|NULL|10")));
    // Services are loaded by the initial import alone, so this table stays empty although zpfin
    // has records.
    QCOMPARE(rows(db, QStringLiteral("select usl from sprusl")), QStringList{});
}

// Several hours records of one employee in the month, on any days: one row of the month's total each.
void TestPayrollImport::monthlyHoursOfOneEmployeeTwice() {
    PayrollFiles f;
    const PackedDate june = packed(2019, 6, 1);
    f.kdrkpn = {{12, 0, 7, QStringLiteral("А"), QStringLiteral("А")},
                {13, 0, 8, QStringLiteral("Б"), QStringLiteral("Б")}};
    // 12 has two records on the same day, 10 + 20 = 30 hours; 13 has two on different days, 3 + 4
    // = 7. Keyed by exact date, the records of 13 would give two rows per service or lose one of
    // them.
    f.zpmt = {{12, june, 4, 1000},
              {12, june, 4, 2000},
              {13, packed(2019, 6, 10), 4, 300},
              {13, packed(2019, 6, 20), 4, 400}};
    const PayrollSources s = f.write(dir_.path());
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    CollectingSink sink;
    const PayrollImportSummary r = monthly(db, s, QDate(2019, 6, 1), sink);
    QCOMPARE(rows(db, Hours), (QStringList{"12|2019-06-01|100|NULL|30", "12|2019-06-01|101|NULL|30",
                                           "13|2019-06-01|100|NULL|7", "13|2019-06-01|101|NULL|7"}));
    QCOMPARE(sink.failures, QStringList{});
    QCOMPARE(r.refusedRows, 0);
}

// A base dated mid-month, imported twice for its month: the month is replaced, never doubled, and its
// rows are where every query of the month looks, on its first day. Rows an earlier import left under
// another day of the month go too.
void TestPayrollImport::monthlyImportTwiceWithMidMonthDates() {
    PayrollFiles f;
    const PackedDate mid = packed(2019, 6, 15);
    f.kdrkpn = {{12, 0, 7, QStringLiteral("А"), QStringLiteral("А")}};
    f.zpkd = {{7, QStringLiteral("Уборщица")}};
    f.zpzp = {accrual(12, mid, 1, 7, 100)};
    f.zpzpfi = {accrualBySource(12, mid, 2, 5, 40)};
    f.zpmt = {{12, mid, 4, 16000}};
    const PayrollSources s = f.write(dir_.path());
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    // This row and the next stand for what an earlier import left on the 15th. Deleting only the
    // rows of 1 June would leave them, and the month would count twice.
    runQuery(db, QStringLiteral("insert into zpusl(kp,fd,usl,kod,summa) values(12,'2019-06-15',100,1,100)"));
    runQuery(db, QStringLiteral("insert into mtusl(kp,fd,usl,hoursd) values(12,'2019-06-15',101,160)"));
    CollectingSink sink;
    // The first pass removes the leftovers of the 15th, the second one the rows of the first pass,
    // now on the 1st. Both must end in the same tables.
    for (int run = 0; run < 2; ++run) {
        // The month is given as the 15th, not as its first day, and the actuality date as the
        // 30th, since the exact dates are compared and a later month date is refused.
        monthly(db, s, QDate(2019, 6, 15), sink, QDate(2019, 6, 30));
        QCOMPARE(rows(db, QStringLiteral("select kp,fd,usl,summa from zpusl")),
                 (QStringList{"12|2019-06-01|100|100", "12|2019-06-01|5|40"}));
        QCOMPARE(rows(db, Hours), (QStringList{"12|2019-06-01|100|NULL|160", "12|2019-06-01|101|NULL|160"}));
        // The assignments are derived from the accruals, and they too must lie on the first day,
        // though no accrual in the base does.
        QCOMPARE(rows(db, QStringLiteral("select kp,fd,usl from lsusl")),
                 (QStringList{"12|2019-06-01|100", "12|2019-06-01|5"}));
    }
    QCOMPARE(sink.failures, QStringList{});
    // The summary of the import window finds the month under any day entered.
    QCOMPARE(rows(db, QStringLiteral("select count(*) from zpusl where fd='2019-06-01'")), QStringList{"2"});
}

// A service-100 row the database refused leaves the month's total in place and is reported by its employee,
// month and table.
void TestPayrollImport::monthlyHoursAfterARefusedRow() {
    PayrollFiles f;
    const PackedDate june = packed(2019, 6, 1);
    f.kdrkpn = {{12, 0, 7, QStringLiteral("А"), QStringLiteral("А")}};
    // Two records for one employee, 10 + 20 hours. They are summed before they reach the database,
    // so a refusal under service 100 concerns one row and is reported once.
    f.zpmt = {{12, june, 4, 1000}, {12, june, 4, 2000}};
    const PayrollSources s = f.write(dir_.path());
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QSqlDatabase admin = tdb.admin();
    injectException(admin);
    // Refuses service 100 only, so the total under 101 can still be written, and the test can tell
    // a skipped row from an abandoned import.
    execOrFail(admin, QStringLiteral("create trigger t_mtusl for mtusl before insert as begin "
                                     "if (new.usl = 100) then exception refused; end"));
    CollectingSink sink;
    const PayrollImportSummary r = monthly(db, s, QDate(2019, 6, 1), sink);
    QCOMPARE(rows(db, Hours), (QStringList{"12|2019-06-01|101|NULL|30"}));
    QCOMPARE(sink.failures.size(), 1);
    QVERIFY2(
        sink.failures[0].startsWith(QStringLiteral("Не записана строка таблицы mtusl (часы): сотрудник 12, "
                                                   "месяц 06.2019, услуга 100 — ")) &&
            sink.failures[0].contains(QStringLiteral("Строка отклонена тестом")),
        qPrintable(sink.failures[0]));
    // An exception raised by a trigger counts as a refused row here: the import goes on to its end
    // and returns the summary.
    QCOMPARE(r.refusedRows, 1);
}

void TestPayrollImport::januaryCarriesDecember() {
    PayrollFiles f;
    const PackedDate january = packed(2020, 1, 1);
    f.kdrkpn = {{12, 0, 7, QStringLiteral("А"), QStringLiteral("А")},
                {13, 0, 8, QStringLiteral("Б"), QStringLiteral("Б")},
                {40000, 0, 9, QStringLiteral("В"), QStringLiteral("В")}};
    f.zpkd = {{300, QStringLiteral("Врач")}};
    // These two lines give services under 100 to both 12 and 40000, but only 40000 has nothing
    // carried over from December, so only his assignment is derived, from the zpls record below.
    f.zpzp = {accrual(12, january, 1, 7, 10), accrual(40000, january, 1, 300, 10)};
    f.zpzpfi = {accrualBySource(12, january, 1, 5, 10)};
    f.zpls = {{40000, january, 300, 0xCB}};
    const PayrollSources s = f.write(dir_.path());

    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    // The month before January is December of the previous year. The row of November must not be
    // carried, the existing January row of 13 must not be overwritten by his December one, and 500
    // is carried although the base does not know him.
    for (const QString& sql :
         {QStringLiteral("insert into lsusl(kp,fd,usl,k,kd) values(12,'2019-12-01',100,2,7)"),
          QStringLiteral("insert into lsusl(kp,fd,usl,k,kd) values(12,'2019-12-01',3,null,0)"),
          QStringLiteral("insert into lsusl(kp,fd,usl,k,kd) values(13,'2019-12-01',100,1,null)"),
          QStringLiteral("insert into lsusl(kp,fd,usl,k,kd) values(500,'2019-12-01',101,1,12)"),
          QStringLiteral("insert into lsusl(kp,fd,usl,k,kd) values(13,'2020-01-01',100,5,1)"),
          QStringLiteral("insert into lsusl(kp,fd,usl,k,kd) values(12,'2019-11-01',4,1,1)")})
        runQuery(db, sql);
    CollectingSink sink;
    const PayrollImportSummary r = monthly(db, s, QDate(2020, 1, 1), sink);
    // 12 has carried assignments, so none is derived for his new service 5; 13 keeps his own row; 40000
    // has none and gets his from the accruals.
    QCOMPARE(rows(db, Assignments + QStringLiteral(" where fd='2020-01-01'")),
             (QStringList{"12|2020-01-01|100|2|7", "12|2020-01-01|3|0|NULL", "13|2020-01-01|100|5|1",
                          "40000|2020-01-01|100|1|300", "500|2020-01-01|101|1|12"}));
    // Three carried rows, 12 with services 100 and 3 and 500 with 101, plus the one derived for
    // 40000. The row 13 already had is not counted.
    QCOMPARE(r.assignmentsAdded, 4);
    QCOMPARE(sink.failures, QStringList{});
}

void TestPayrollImport::actualityDate_data() {
    QTest::addColumn<QDate>("actuality");
    QTest::addColumn<QDate>("month");
    QTest::addColumn<QString>("refusal"); // empty when accepted
    const QDate june(2019, 6, 1);
    QTest::newRow("the actuality month") << june << june << QString();
    QTest::newRow("the month before") << june << QDate(2019, 5, 1) << QString();
    // The dates are compared in full, not by month: 15 June is after 1 June and is refused,
    // although both lie in the same month.
    QTest::newRow("later day of the same month")
        << june << QDate(2019, 6, 15)
        << QStringLiteral("В базе зарплаты дата актуальности 01.06.2019, а загружается 15.06.2019");
    QTest::newRow("the month after")
        << june << QDate(2019, 7, 1)
        << QStringLiteral("В базе зарплаты дата актуальности 01.06.2019, а загружается 01.07.2019");
    // An invalid date is not treated as "no limit". The import is refused with a message of its
    // own, which names no dates.
    QTest::newRow("actuality date never read")
        << QDate() << june << QStringLiteral("В базе зарплаты дата актуальности меньше!!");
}

void TestPayrollImport::actualityDate() {
    QFETCH(QDate, actuality);
    QFETCH(QDate, month);
    QFETCH(QString, refusal);
    const bool accepted = refusal.isEmpty();
    const PayrollSources s = institution().write(dir_.path());
    QSqlDatabase db = emptiedDatabase();
    CollectingSink sink;
    // refusalOf() gives the text of the refusal, and the accepted cases expect an empty one, so a
    // single comparison covers both outcomes.
    QCOMPARE(refusalOf([&] { monthly(db, s, month, sink, actuality); }), refusal);
    // Employees are loaded whatever the month, so an accepted import leaves otzkpn filled even for
    // May. On refusal it must still be empty, which shows the check comes before the first write.
    QCOMPARE(rows(db, QStringLiteral("select kp from otzkpn")).isEmpty(), !accepted);
}

void TestPayrollImport::fatalErrorLeavesTablesAsBefore_data() {
    QTest::addColumn<bool>("monthly");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message"); // a part of the error's text
    // Both imports are put through the same faults, as each has to undo its own work: the initial
    // one has emptied the tables by then, the monthly one has replaced a month.
    for (bool monthly : {false, true}) {
        const char* prefix = monthly ? "monthly: " : "initial: ";
        QTest::newRow(qPrintable(prefix + QStringLiteral("undecodable date late in zpmt")))
            << monthly << "zpmt date"
            << "Неверная дата";
        QTest::newRow(qPrintable(prefix + QStringLiteral("undecodable second date of an accrual")))
            << monthly << "zpzp fd1"
            << "Неверная дата";
        // Contrast with the trigger exceptions on the same table that are reported as refused
        // rows: an error of another sort, here a missing table inside the trigger, stops the
        // import.
        QTest::newRow(qPrintable(prefix + QStringLiteral("trigger failing on lsusl")))
            << monthly << "lsusl trigger"
            << "no_such_table";
        // A refused line of zpzp is fatal, whereas refused lines of zpzpfi are reported and
        // counted, as refusedRowsAreAllReportedAndCounted() shows. Both go to the same database
        // table.
        QTest::newRow(qPrintable(prefix + QStringLiteral("refused accrual of zpzp")))
            << monthly << "zpusl exception"
            << "Строка отклонена тестом";
    }
    QTest::newRow("initial: duplicate key in kdrkpn") << false << "kdrkpn duplicate"
                                                      << "OTZKPN";
}

// A fatal error late in the import: everything it wrote rolls back, the tables are as they were.
void TestPayrollImport::fatalErrorLeavesTablesAsBefore() {
    QFETCH(bool, monthly);
    QFETCH(QString, fault);
    QFETCH(QString, message);

    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QSqlDatabase admin = tdb.admin();
    CollectingSink sink;
    // The database holds an earlier import and users' entries.
    PayrollFiles earlier = institution();
    initial(db, earlier.write(dir_.path()), QDate(2019, 5, 1), QDate(2019, 6, 1), sink);
    // The two July rows and the mapping below are entered by users. They lie in the month the
    // failing import loads, where the monthly import replaces rows, and in tables the initial
    // import empties, so a missing rollback would show.
    runQuery(db, QStringLiteral("insert into lsusl(kp,fd,usl,k,kd) values(12,'2019-07-01',3,1,7)"));
    runQuery(db, QStringLiteral("insert into mtusl(kp,fd,usl,hoursd) values(12,'2019-07-01',100,4)"));
    runQuery(db, QStringLiteral("update sprusl set kodz=3 where usl=5"));

    PayrollFiles f = institution();
    const PackedDate july = packed(2019, 7, 1);
    // The new employee, position, accruals and hours give the failing import real work in several
    // tables before or besides the fault, so that an unchanged snapshot proves a rollback and not
    // an import with nothing to do.
    f.kdrkpn.push_back({50, 1, 90, QStringLiteral("Новый"), QStringLiteral("Новый")});
    f.zpkd.push_back({400, QStringLiteral("Новая")});
    f.zpzp.push_back(accrual(12, july, 1, 7, 99));
    f.zpzpfi.push_back(accrualBySource(50, july, 1, 3, 5));
    f.zpmt.push_back({50, july, 4, 700});
    // The faulty record is appended last, after good records of the same table, so the import has
    // already got some way when it meets it.
    if (fault == QLatin1String("zpmt date"))
        f.zpmt.push_back({50, PackedDate{0}, 4, 700});
    else if (fault == QLatin1String("zpzp fd1"))
        f.zpzp.push_back({12, july, 1, 0, 1, 0, PackedDate{0x4E00}, 7, 1});
    else if (fault == QLatin1String("kdrkpn duplicate"))
        f.kdrkpn.push_back({50, 1, 91, QStringLiteral("Двойник"), QStringLiteral("Двойник")});
    if (fault == QLatin1String("lsusl trigger"))
        execOrFail(admin,
                   QStringLiteral("create trigger t_lsusl for lsusl before insert as declare x integer; "
                                  "begin execute statement 'select 1 from no_such_table' into :x; end"));
    // 99 is the sum of the July accrual added above for employee 12, so the trigger refuses that
    // line alone.
    if (fault == QLatin1String("zpusl exception")) {
        injectException(admin);
        execOrFail(admin, QStringLiteral("create trigger t_zpusl for zpusl before insert as begin "
                                         "if (new.summa = 99) then exception refused; end"));
    }
    const PayrollSources s = f.write(dir_.path());
    const QStringList before = snapshot(db);

    const QDate july1(2019, 7, 1);
    try {
        // The initial period runs from January to July, so it takes in the faulty July records as
        // well as the earlier ones.
        monthly ? ::monthly(db, s, july1, sink) : initial(db, s, QDate(2019, 1, 1), july1, sink);
        QFAIL("the import ran to its end");
    } catch (const KovError& e) {
        QVERIFY2(e.text().contains(message, Qt::CaseInsensitive), qPrintable(e.text()));
    }
    QCOMPARE(snapshot(db), before);
    // No transaction of the failed import is left open on the connection.
    QVERIFY(!TransactionScope::isOpen(db));
}

// The initial import empties every table first: a period of no months is refused before that, and the
// earlier import and the users' entries stay.
void TestPayrollImport::reversedInitialPeriodTouchesNothing() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    CollectingSink sink;
    const PayrollSources s = institution().write(dir_.path());
    initial(db, s, QDate(2019, 5, 1), QDate(2019, 6, 1), sink);
    runQuery(db, QStringLiteral("insert into mtusl(kp,fd,usl,hoursd) values(12,'2019-07-01',100,4)"));
    // Taken after the users' row is added, so that row is covered too. The check that follows
    // makes sure the comparison is not between two empty lists.
    const QStringList before = snapshot(db);
    QVERIFY(!before.isEmpty());

    // Three cases: months far apart in the wrong order, neighbouring months in the wrong order,
    // and no dates at all. The last has its own message, asking for the dates to be filled in.
    for (const auto& [from, to] :
         {std::pair{QDate(2019, 12, 1), QDate(2019, 9, 1)}, std::pair{QDate(2019, 7, 15), QDate(2019, 6, 30)},
          std::pair{QDate(), QDate()}}) {
        QCOMPARE(refusalOf([&] { initial(db, s, from, to, sink); }),
                 from.isValid() ? QStringLiteral("Начало периода расчета позже его окончания")
                                : QStringLiteral("Не указан период расчета: заполните даты "
                                                 "«За период с» и «по»"));
        QCOMPARE(snapshot(db), before);
    }
    // Days play no part: the same month at both ends is a period of one month.
    initial(db, s, QDate(2019, 6, 30), QDate(2019, 6, 1), sink);
}

// Past ten refused rows the sink still hears of each, and the summary counts them; the rest is written.
void TestPayrollImport::refusedRowsAreAllReportedAndCounted() {
    PayrollFiles f;
    const PackedDate june = packed(2019, 6, 1);
    // Employees 1 to 12 get a negative sum, which the trigger below refuses; 13 and 14 get 1 and
    // pass. Source 0 puts the lines under service 101.
    for (quint16 kp = 1; kp <= 14; ++kp) {
        f.kdrkpn.push_back({kp, 0, kp, QStringLiteral("С"), QStringLiteral("С")});
        f.zpzpfi.push_back(accrualBySource(kp, june, 1, 0, kp <= 12 ? -1 : 1));
    }
    const PayrollSources s = f.write(dir_.path());
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QSqlDatabase admin = tdb.admin();
    injectException(admin);
    execOrFail(admin, QStringLiteral("create trigger t_zpusl for zpusl before insert as begin "
                                     "if (new.summa < 0) then exception refused; end"));
    // Both imports run on the same database, so the monthly run starts with the rows of 13 and 14
    // in place. It must replace them, not add to them.
    for (bool monthly : {false, true}) {
        CollectingSink sink;
        const PayrollImportSummary r = monthly ? ::monthly(db, s, QDate(2019, 6, 1), sink)
                                               : initial(db, s, QDate(2019, 6, 1), QDate(2019, 6, 1), sink);
        QCOMPARE(r.refusedRows, 12);
        QCOMPARE(sink.failures.size(), 12);
        for (const QString& failure : std::as_const(sink.failures))
            QVERIFY2(failure.contains(QStringLiteral("Строка отклонена тестом")), qPrintable(failure));
        QCOMPARE(rows(db, Accruals), (QStringList{"13|2019-06-01|101|1|0|1", "14|2019-06-01|101|1|0|1"}));
        // Assignments are derived from the accruals that were written: the twelve employees whose
        // lines were refused get none, and so cause no further refusals.
        QCOMPARE(rows(db, QStringLiteral("select kp,usl from lsusl")), (QStringList{"13|101", "14|101"}));
    }
}

// A refused row is said whole, as the window shows it and kovctl prints it: the table, the employee, the
// month and the service, then the database's text.
void TestPayrollImport::refusedRowsNameEmployeeMonthAndTable() {
    PayrollFiles f = institution();
    const PayrollSources s = f.write(dir_.path());
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QSqlDatabase admin = tdb.admin();
    injectException(admin);
    // Service 102 is exempt in the condition, but 40000 has no record in zpmtp, so what it refuses
    // are his rows under 100 and 101.
    execOrFail(admin, QStringLiteral("create trigger t_mtusl for mtusl before insert as begin "
                                     "if (new.kp = 40000 and new.usl <> 102) then exception refused; end"));
    execOrFail(admin, QStringLiteral("create trigger t_zpusl for zpusl before insert as begin "
                                     "if (new.kp = 40000 and new.usl = 5) then exception refused; end"));
    execOrFail(admin, QStringLiteral("create trigger t_lsusl for lsusl before insert as begin "
                                     "if (new.kp = 12 and new.usl = 100) then exception refused; end"));
    const auto refused = [](const char* table, const char* what, int kp, int usl) {
        return QStringLiteral("Не записана строка таблицы %1 (%2): сотрудник %3, месяц 06.2019, услуга %4")
            .arg(QLatin1String(table), QString::fromUtf8(what))
            .arg(kp)
            .arg(usl);
    };
    // Where the row was, before the database's text, which follows it.
    const auto where = [](const QStringList& failures) {
        // Cuts each message at the first dash, which separates the place of the row from the
        // database's text. If that text is missing, an extra entry is added to the list, so the
        // comparison fails and shows the message concerned.
        QStringList heads;
        for (const QString& failure : failures) {
            heads << failure.section(QStringLiteral(" — "), 0, 0);
            if (!failure.contains(QStringLiteral("Строка отклонена тестом")))
                heads << QStringLiteral("without the database's text: ") + failure;
        }
        return heads;
    };
    const QString accrual = refused("zpusl", "начисления", 40000, 5);
    const QString assignment = refused("lsusl", "назначения услуг", 12, 100);
    const QStringList hours{refused("mtusl", "часы", 40000, 100), refused("mtusl", "часы", 40000, 101)};
    CollectingSink sink;
    initial(db, s, QDate(2019, 6, 1), QDate(2019, 6, 1), sink);
    // The order is that of the import's steps: accruals, then hours under 100 and 101, then
    // assignments.
    QCOMPARE(where(sink.failures), QStringList{accrual} + hours + QStringList{assignment});
    CollectingSink monthlySink;
    monthly(db, s, QDate(2019, 6, 1), monthlySink);
    // The monthly import writes the total under 101 before the row under 100. No assignment is
    // refused this time: 12 already has one for service 101 from the first import, so none is
    // derived for him.
    QCOMPARE(where(monthlySink.failures), (QStringList{accrual, refused("mtusl", "часы", 40000, 101),
                                                       refused("mtusl", "часы", 40000, 100)}));
    // 40000 has no hours at all. The row of 12 under 102 dates from the initial import, and the
    // monthly one leaves it in place.
    QCOMPARE(rows(db, QStringLiteral("select kp,usl from mtusl")),
             (QStringList{"12|100", "12|101", "12|102"}));
}

// A table whose key or record length is not its layout's is not read: a zpls without its key would give
// every assignment the unknown position, short records would read as zeros. Neither import writes a row.
void TestPayrollImport::wrongShapedTableIsRefused_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("keyLength");
    QTest::addColumn<int>("recordShorterBy");
    QTest::newRow("zpls without a key") << "zpls" << 0 << 0;
    QTest::newRow("zpls with a longer key") << "zpls" << 5 << 0;
    QTest::newRow("zplsfi with a shorter key") << "zplsfi" << 4 << 0;
    QTest::newRow("zpmt with short records") << "zpmt" << 0 << 2;
    QTest::newRow("spuu with short records") << "spuu" << 1 << 10;
}

void TestPayrollImport::wrongShapedTableIsRefused() {
    QFETCH(QString, table);
    QFETCH(int, keyLength);
    QFETCH(int, recordShorterBy);
    const PayrollFiles f = institution();
    std::vector<PayrollTableData> payroll{
        payrollTable(f.spuu),  payrollTable(f.zpzpfi), payrollTable(f.zpzp),   payrollTable(f.zpmt),
        payrollTable(f.zpmtp), payrollTable(f.zpls),   payrollTable(f.zplsfi), payrollTable(f.kdrkpn)};
    for (PayrollTableData& t : payroll) {
        if (QString::fromLatin1(t.name) != table)
            continue;
        // Set for every case, so the rows about short records have to give a key length too.
        t.keyLength = quint32(keyLength);
        // The stated length and the records are shortened together, so the file agrees with itself
        // and only differs from the layout the import expects.
        t.recordLength -= quint32(recordShorterBy);
        for (QByteArray& record : t.records)
            record.chop(recordShorterBy);
    }
    // The names differ from those write() uses, so the malformed bases do not take the place of
    // pbase01.bas and refbase2.bas in the shared folder.
    const PayrollSources s{{QDir(dir_.path()).filePath(QStringLiteral("shape.bas")), 0},
                           {QDir(dir_.path()).filePath(QStringLiteral("shape_ref.bas")), 0}};
    PayrollBaseWriter::write(payroll, s.payroll.path);
    PayrollBaseWriter::write({payrollTable(f.zpfin), payrollTable(f.zpkd)}, s.reference.path);

    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    const QStringList before = snapshot(db);
    const QString message = QStringLiteral("Ошибка открытия таблицы %1!").arg(table);
    CollectingSink sink;
    QCOMPARE(refusalOf([&] { initial(db, s, QDate(2019, 6, 1), QDate(2019, 6, 1), sink); }), message);
    QCOMPARE(snapshot(db), before);
    PayrollFileAdapter adapter;
    // The monthly import is handed its actuality date by the caller, so for this table the refusal
    // is checked where that date is read.
    if (table == QLatin1String("spuu")) {
        // The actuality date is not read from it either.
        QCOMPARE(refusalOf([&] { readActualityDate(adapter, s.payroll.path, 0); }), message);
        return;
    }
    QCOMPARE(refusalOf([&] { monthly(db, s, QDate(2019, 6, 1), sink); }), message);
    QCOMPARE(snapshot(db), before);
}

void TestPayrollImport::basesThatDoNotOpen_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("payroll base missing") << "no payroll"
                                          << "Ошибка открытия базы зарплаты!";
    QTest::newRow("payroll base corrupt") << "corrupt payroll"
                                          << "Ошибка открытия базы зарплаты!";
    QTest::newRow("payroll base truncated") << "truncated payroll"
                                            << "Ошибка открытия базы зарплаты!";
    QTest::newRow("reference base corrupt") << "corrupt reference"
                                            << "Ошибка открытия базы НСИ!";
    // With both bases damaged, the payroll base is the one reported.
    QTest::newRow("both corrupt") << "corrupt both"
                                  << "Ошибка открытия базы зарплаты!";
    QTest::newRow("table missing") << "no zpkd"
                                   << "Ошибка открытия таблицы zpkd!";
    QTest::newRow("table in the wrong base") << "zpfin in payroll"
                                             << "Ошибка открытия таблицы zpfin!";
}

void TestPayrollImport::basesThatDoNotOpen() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    PayrollFiles f = institution();
    PayrollSources s = f.write(dir_.path());
    // Takes the new bytes as an argument, so when they are cut from the same file, as in the
    // truncated case, the file is read in full before it is opened for writing and emptied.
    const auto overwrite = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Changes the path only. The file itself stays, and the next case writes both bases afresh
    // anyway, which also undoes whatever damage a case does to them.
    if (fault == QLatin1String("no payroll"))
        s.payroll.path += QStringLiteral(".missing");
    if (fault.startsWith(QLatin1String("corrupt")) && fault != QLatin1String("corrupt reference"))
        overwrite(s.payroll.path, QByteArray(300, 'x'));
    if (fault == QLatin1String("corrupt reference") || fault == QLatin1String("corrupt both"))
        overwrite(s.reference.path, QByteArray("not a payroll base"));
    if (fault == QLatin1String("truncated payroll"))
        overwrite(s.payroll.path, contents(s.payroll.path).left(100));
    if (fault == QLatin1String("no zpkd"))
        PayrollBaseWriter::write({payrollTable(f.zpfin)}, s.reference.path);
    if (fault == QLatin1String("zpfin in payroll"))
        PayrollBaseWriter::write({payrollTable(f.zpkd)}, s.reference.path);

    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    // These two rows give the initial import something to lose: it empties the tables, so a base
    // that does not open must be noticed before that.
    runQuery(db, QStringLiteral("insert into sprkd(kd,nm) values(5,'Старая')"));
    runQuery(db, QStringLiteral("insert into lsusl(kp,fd,usl,k,kd) values(12,'2019-05-01',3,1,7)"));
    const QStringList before = snapshot(db);
    for (bool isMonthly : {false, true}) {
        CollectingSink sink;
        QCOMPARE(refusalOf([&] {
                     isMonthly ? monthly(db, s, QDate(2019, 6, 1), sink)
                               : initial(db, s, QDate(2019, 6, 1), QDate(2019, 6, 1), sink);
                 }),
                 message);
        QCOMPARE(snapshot(db), before);
    }
}

void TestPayrollImport::resolvesPaths_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // An empty path stays empty and does not turn into the base folder.
    QTest::newRow("empty") << ""
                           << "";
    // Backslashes become slashes and ".." is worked out against the base folder: from /opt/kov one
    // step up, which gives /opt/BAS.
    QTest::newRow("Windows relative") << "..\\BAS\\VELMO\\pbase01.bas"
                                      << "/opt/BAS/VELMO/pbase01.bas";
    QTest::newRow("plain relative") << "data/refbase2.bas"
                                    << "/opt/kov/data/refbase2.bas";
    QTest::newRow("absolute") << "/srv/zp/pbase01.bas"
                              << "/srv/zp/pbase01.bas";
    // A leading backslash counts as the start of an absolute path once converted, so the base
    // folder is not put in front.
    QTest::newRow("absolute with backslashes") << "\\srv\\zp\\pbase01.bas"
                                               << "/srv/zp/pbase01.bas";
}

void TestPayrollImport::resolvesPaths() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(resolvePayrollPath(typed, QStringLiteral("/opt/kov")), expected);
}

// kovctl import-payroll end to end: the initial import, then the monthly one, which reads the actuality
// date from the payroll base.
void TestPayrollImport::kovctlImports() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    // The returned paths are dropped on purpose: kovctl is given the bare file names and must find
    // them in the folder passed to runKovctl().
    institution().write(dir_.path());
    KovctlResult r = runKovctl(tdb.config().database,
                               {"import-payroll", "--initial", "--from", "2019-06-01", "--to", "2019-06-30",
                                "pbase01.bas", "refbase2.bas"},
                               {}, dir_.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The same numbers as in initialImportLoadsInstitution(), one line each, with a tab between
    // the name and the count.
    QCOMPARE(r.out, (QStringList{"Подразделений и сотрудников добавлено\t4", "Услуг загружено\t6",
                                 "Должностей добавлено\t4", "Строк начислений\t5", "Строк часов\t5",
                                 "Назначений услуг добавлено\t5", "Строк отклонено\t0"}));
    QSqlDatabase db = tdb.user();
    QCOMPARE(rows(db, QStringLiteral("select count(*) from lsusl")), QStringList{"5"});

    // Entered between the two runs, so the last check can tell whether the monthly import through
    // kovctl keeps users' hours under service 100.
    runQuery(db, QStringLiteral("update mtusl set hoursd=7.5 where kp=40000 and usl=100"));
    // One base is given by its full path and the other by name, so both forms are used in one
    // call. The month equals the actuality date in the base, the latest that is accepted.
    r = runKovctl(tdb.config().database,
                  {"import-payroll", "--month", "2019-06-01", dir_.filePath("pbase01.bas"), "refbase2.bas"},
                  {}, dir_.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The line about services is absent, since a monthly import loads none. Employees, positions
    // and assignments are all there already, and two rows of hours are written, those under 101.
    QCOMPARE(r.out, (QStringList{"Подразделений и сотрудников добавлено\t0", "Должностей добавлено\t0",
                                 "Строк начислений\t5", "Строк часов\t2", "Назначений услуг добавлено\t0",
                                 "Строк отклонено\t0"}));
    QCOMPARE(rows(db, QStringLiteral("select hoursd from mtusl where kp=40000 and usl=100")),
             QStringList{"7.5"});
}

void TestPayrollImport::kovctlStatuses_data() {
    QTest::addColumn<QStringList>("args");
    // 0 is success, 1 an import that was refused, 2 a command line that is not accepted, and 3 an
    // import that ran to its end with some rows refused.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("after the actuality date")
        << QStringList{"--month", "2019-06-15", "pbase01.bas", "refbase2.bas"} << 1
        << "В базе зарплаты дата актуальности 01.06.2019, а загружается 15.06.2019";
    QTest::newRow("no payroll base") << QStringList{"--month", "2019-06-01", "none.bas", "refbase2.bas"} << 1
                                     << "Ошибка открытия базы зарплаты!";
    QTest::newRow("no reference base")
        << QStringList{"--initial", "--from", "2019-06-01", "--to", "2019-06-01", "pbase01.bas", "none.bas"}
        << 1 << "Ошибка открытия базы НСИ!";
    QTest::newRow("refused rows") << QStringList{"--month", "2019-06-01", "pbase01.bas", "refbase2.bas"} << 3
                                  << "40000";
    QTest::newRow("reversed initial period")
        << QStringList{"--initial",  "--from",      "2019-12-01",  "--to",
                       "2019-09-01", "pbase01.bas", "refbase2.bas"}
        << 1 << "Начало периода расчета позже его окончания";
    QTest::newRow("no month") << QStringList{"pbase01.bas", "refbase2.bas"} << 2 << "--month";
    // Month 13 makes the date invalid, which counts as a mistake in the command line and not as a
    // refused import; the message points to the option.
    QTest::newRow("bad date") << QStringList{"--month", "2019-13-01", "pbase01.bas", "refbase2.bas"} << 2
                              << "--month";
    QTest::newRow("initial without --to")
        << QStringList{"--initial", "--from", "2019-06-01", "pbase01.bas", "refbase2.bas"} << 2 << "--to";
    QTest::newRow("one base only") << QStringList{"--month", "2019-06-01", "pbase01.bas"} << 2 << "НСИ";
    QTest::newRow("unknown option") << QStringList{"--month", "2019-06-01", "--fast", "pbase01.bas",
                                                   "refbase2.bas"}
                                    << 2 << "fast";
}

void TestPayrollImport::kovctlStatuses() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    institution().write(dir_.path());
    QSqlDatabase db = tdb.user();
    // Refuses the hours of 40000, which a monthly import writes under 100 and 101. That is where
    // the 2 refused rows expected below come from.
    if (status == 3) {
        QSqlDatabase admin = tdb.admin();
        injectException(admin);
        execOrFail(admin, QStringLiteral("create trigger t_mtusl for mtusl before insert as begin "
                                         "if (new.kp = 40000) then exception refused; end"));
    }
    const KovctlResult r =
        runKovctl(tdb.config().database, QStringList{"import-payroll"} + args, {}, dir_.path());
    QCOMPARE(r.exitCode, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // With status 1 or 2 nothing goes to standard output and the new database stays empty. With
    // status 3 the summary is printed as usual, and the refused rows are named on the error
    // stream.
    if (status != 3) {
        QCOMPARE(r.out, QStringList{});
        QCOMPARE(rows(db, QStringLiteral("select kp from otzkpn")), QStringList{});
    } else {
        QVERIFY2(r.out.contains(QStringLiteral("Строк отклонено\t2")), qPrintable(r.out.join('\n')));
    }
}

// A closed month refuses the monthly import of it and an initial import over it, before anything is
// read, and an initial import over other months when it would empty a closed month's rows; each import
// that runs leaves one entry in the change log, none per row.
void TestPayrollImport::closedMonthRefusesBothImports() {
    const PayrollSources s = institution().write(dir_.path());
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    QSqlDatabase adm = tdb.admin();
    CollectingSink sink;
    const QDate june(2019, 6, 1);
    initial(db, s, june, QDate(2019, 6, 30), sink);
    // Read on the administrator's connection. One entry stands for the whole import, however many
    // rows it wrote.
    QCOMPARE(ChangeLog::read(adm, {}).size(), 1);
    QCOMPARE(ChangeLog::read(adm, {}).constFirst().what,
             QStringLiteral("зарплата, первоначальный импорт 06.2019–06.2019"));
    const QStringList before = snapshot(db);

    // Closing the month also leaves an entry in the change log, which accounts for the second one
    // counted at the end.
    ClosedMonths::close(adm, june, QStringLiteral("ГЛАВБУХ"));
    const QString refusal = QStringLiteral("Месяц 06.2019 закрыт: изменения невозможны");
    QCOMPARE(refusalOf([&] { monthly(db, s, june, sink); }), refusal);
    // June is inside this period from May to July, and neither end of it is the closed month.
    QCOMPARE(refusalOf([&] { initial(db, s, QDate(2019, 5, 1), QDate(2019, 7, 1), sink); }), refusal);
    // A period without the closed month would still empty it.
    QCOMPARE(refusalOf([&] { initial(db, s, QDate(2019, 7, 1), QDate(2019, 7, 1), sink); }), refusal);
    QCOMPARE(snapshot(db), before);
    QCOMPARE(sink.failures, QStringList{});
    // The three refused imports have left nothing in the log.
    QCOMPARE(ChangeLog::read(adm, {}).size(), 2); // the import and the closing
}

// No graphical application is created, so the tests run without a display. The .moc include below
// is needed because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPayrollImport)
#include "test_payroll_import.moc"
