// Workbooks as printed pages: a PDF holds every row once, in order, with the page header and footer and
// their page numbers; each report written as PDF (kovctl --out FILE.pdf) holds the numbers of its workbook,
// the cost report of many lines on the pages its rows take, its headings on each; a long service name keeps
// every word in whatever font the system prints in.
#include "support/InstitutionGenerator.h"
#include "support/KovctlProcess.h"
#include "support/TestDatabase.h"

#include "engine/calc/CalcComparison.h"
#include "engine/calc/CalcRun.h"
#include "engine/calc/CostReport.h"
#include "engine/calc/HoursReport.h"
#include "engine/core/Db.h"
#include "engine/core/ProgramVersion.h"
#include "engine/core/SchemaVersion.h"
#include "engine/io/NumberText.h"
#include "engine/io/WorkbookModel.h"
#include "engine/io/WorkbookWriter.h"
#include "engine/norm/NormativeForm.h"
#include "engine/norm/NormativeSettings.h"
#include "engine/norm/NormativeVolumes.h"
#include "print/PdfExport.h"
#include "print/WorkbookPages.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QMap>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {
// The text of a PDF as poppler reads it, one string per page; blanks of every kind made plain spaces.
QStringList pdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

int pdfPageCount(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(60000))
        return -1;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString plain(QString text) {
    return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

// Every amount of a workbook as a page shows it: the cells shown with two decimals, grouped or not.
QStringList shownAmounts(const Workbook& book) {
    QStringList amounts;
    for (const WorkbookSheet& sheet : book.sheets())
        for (const auto& [at, cell] : sheet.cells())
            if (const double* v = std::get_if<double>(&cell.value)) {
                if (cell.style.numberFormat == NumberFormat::Grouped)
                    amounts << plain(groupedNumber(*v));
                else if (cell.style.numberFormat == NumberFormat::TwoDecimals && std::abs(*v) < 1000)
                    amounts << groupedNumberPlain(*v); // no groups below a thousand; never -0,00
            }
    return amounts;
}

// How many A4 landscape pages a report's sheet takes, from the rows a page holds. The page's 595.3 points
// less the margins (2 × 30) and the header and footer bands (2 × 16) leave 503.3 points, of the sheet's
// scale: its columns (a column of w characters is (7w + 5) × 3/4 points) are fitted into the 769.9 points
// across. Above the headings are the title rows (15 points a line of the default 11-point font, more for a
// larger font); the headings take their set height, on the first page and again on every later one; the
// rows under them are single lines of 15 points.
int pagesOf(const WorkbookSheet& sheet) {
    int columns = 0;
    int rows = 0;
    for (const auto& [at, cell] : sheet.cells())
        if (!std::holds_alternative<std::monostate>(cell.value) || !cell.style.isDefault()) {
            rows = std::max(rows, at.first);
            columns = std::max(columns, at.second);
        }
    double width = 0;
    for (int c = 1; c <= columns; ++c) {
        const auto set = sheet.columnWidths().find(c);
        width += std::floor((set == sheet.columnWidths().end() ? 8.43 : set->second) * 7 + 5) * 0.75;
    }
    const double page = (595.276 - 60 - 32) / std::min(1.0, 769.89 / width);
    const int heading = sheet.repeatedRows().first;
    double above = 0;
    for (int r = 1; r < heading; ++r) {
        double size = 11;
        for (const auto& [at, cell] : sheet.cells())
            if (at.first == r && cell.style.fontSize > 0 &&
                !std::holds_alternative<std::monostate>(cell.value))
                size = std::max(size, cell.style.fontSize);
        above += std::ceil(15 * size / 11);
    }
    const double headings = sheet.rowHeights().at(heading);
    const int lines = rows - heading;
    const int first = int((page - above - headings) / 15);
    const int later = int((page - headings) / 15);
    return 1 + (lines > first ? (lines - first + later - 1) / later : 0);
}

// The kovctl command that writes `kind` of the shared calculations to `path`.
QStringList pdfCommand(const QString& kind, const QString& path) {
    if (kind == QLatin1String("costs"))
        return {QStringLiteral("report"), QStringLiteral("costs"), QStringLiteral("--npp"),
                QStringLiteral("1"),      QStringLiteral("--out"), path};
    if (kind == QLatin1String("hours"))
        return {QStringLiteral("report"), QStringLiteral("hours"), QStringLiteral("--npp"),
                QStringLiteral("1"),      QStringLiteral("--out"), path};
    if (kind == QLatin1String("comparison"))
        return {QStringLiteral("compare"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("--out"),
                path};
    return {QStringLiteral("normative"), QStringLiteral("--npp"), QStringLiteral("1"),
            QStringLiteral("--out"), path};
}
} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pagesHoldEveryRowOnce_data();
    void pagesHoldEveryRowOnce();
    void pdfReplacesOnlyAWholeFile();
    void costReportAsPdf();
    void reportAsPdfHoldsItsNumbers_data();
    void reportAsPdfHoldsItsNumbers();
    void longServiceNamesKeepEveryWord_data();
    void longServiceNamesKeepEveryWord();
    void crowdedHeaderKeepsTheSubject();
    void cleanupTestCase();

private:
    // Writes `kind` (costs, hours, comparison, normative) of the shared calculations as PDF: with kovctl
    // where the database is a file, through the engine on a server.
    void writePdf(const QString& kind, const QString& path);

    QTemporaryDir dir_;
    // Calculations 1 (the generated period) and 2 (every month) of one generated institution of many cost
    // lines, with volumes for calculation 1's services but the last, and an approver of the form.
    std::unique_ptr<TestDatabase> shared_;
    GeneratedInstitution generated_;
};

void TestPrint::initTestCase() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext (poppler-utils) is needed");
    enablePdfReports();

    // Many common cost lines, so that the cost report's first sheet runs over several pages.
    shared_ = std::make_unique<TestDatabase>();
    QSqlDatabase db = shared_->user();
    InstitutionShape shape;
    shape.coreEmployees = 30;
    shape.nonCoreEmployees = 20;
    shape.calcServices = 8;
    shape.expenseLines = 2400;
    shape.commonKeys = 400;
    generated_ = generateInstitution(db, 5, shape);
    CollectingSink sink;
    runCalculation(db, {1, generated_.fd1, generated_.fd2, true}, sink);
    runCalculation(db, {2, generated_.firstMonth, generated_.lastMonth, true}, sink);
    QVERIFY2(sink.failures.isEmpty(), qPrintable(sink.failures.join(QLatin1Char('\n'))));
    std::vector<ServiceVolume> volumes;
    for (int usl = 1; usl < shape.calcServices; ++usl) {
        ServiceVolume v;
        v.usl = usl;
        v.unit = QStringLiteral("посещение");
        v.okei = QStringLiteral("5451");
        v.actual = 100 * usl + 7;
        v.planned = 100 * usl;
        v.fee = usl % 2 ? 12.5 : 0;
        volumes.push_back(v);
    }
    NormativeVolumes::write(db, 1, volumes);
    NormativeSettings settings = NormativeSettings::load(db);
    settings.approverPosition = QStringLiteral("Директор");
    settings.approverName = QStringLiteral("Орлова Т.В.");
    settings.save(db);
}

void TestPrint::cleanupTestCase() {
    shared_.reset();
}

void TestPrint::writePdf(const QString& kind, const QString& path) {
    if (!shared_->onServer()) {
        const KovctlResult r = runKovctl(shared_->config().database, pdfCommand(kind, path));
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        return;
    }
    // A connection of its own: the caller may still hold the shared fixture's, which reopening its name
    // would close under it.
    QSqlDatabase db = shared_->user(QStringLiteral("test_pdf"));
    if (kind == QLatin1String("costs"))
        writeCostReport(db, 1, path);
    else if (kind == QLatin1String("hours"))
        writeHoursReport(db, 1, generated_.fd2, path);
    else if (kind == QLatin1String("comparison"))
        writeComparisonWorkbook(compareCalculations(db, 1, 2), path);
    else
        writeNormativeForm(db, 1, path);
}

void TestPrint::pagesHoldEveryRowOnce_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("one page") << 12 << true;
    QTest::newRow("many pages, landscape") << 230 << true;
    QTest::newRow("many pages, portrait") << 230 << false;
}

void TestPrint::pagesHoldEveryRowOnce() {
    QFETCH(int, rows);
    QFETCH(bool, landscape);
    Workbook book;
    WorkbookSheet& sheet = book.addSheet(QStringLiteral("Расчет"));
    sheet.setText(1, 1, QStringLiteral("Отчет о распределении затрат по услугам"));
    sheet.setText(2, 1, QStringLiteral("Строка"));
    sheet.setText(2, 2, QStringLiteral("Сумма"));
    sheet.setColumnWidth(1, 1, 30);
    sheet.setColumnWidth(2, 2, 16);
    // Wider than a page: the columns are scaled to one page across, none is left off.
    for (int c = 3; c <= 14; ++c) {
        sheet.setColumnWidth(c, c, 14);
        sheet.setText(2, c, QStringLiteral("Услуга %1").arg(c));
    }
    for (int r = 1; r <= rows; ++r) {
        sheet.setText(r + 2, 1, QStringLiteral("строка-%1-конец").arg(r));
        sheet.setNumber(r + 2, 2, r * 1000.5);
        sheet.setNumber(r + 2, 14, r);
    }
    sheet.setNumberFormat({3, 2, rows + 2, 2}, NumberFormat::Grouped);
    sheet.setBorders({2, 1, rows + 2, 14}, AllBorders);
    if (landscape)
        sheet.setLandscape();
    sheet.setFitToPagesWide(1);
    sheet.setPageHeader(QStringLiteral("&LМБУК «Дом культуры»&RРасчет № 3 за 01.12.2026–31.12.2026"));
    sheet.setPageFooter(QStringLiteral("&LСформирован &D&RСтраница &P из &N"));

    const QString path = dir_.filePath(QStringLiteral("rows-%1-%2.pdf").arg(rows).arg(landscape));
    writeWorkbook(book, path);
    const QStringList pages = pdfPages(path);
    const int count = pdfPageCount(path);
    QCOMPARE(pages.size(), count);
    QCOMPARE(count > 1, rows > 100);
    for (int p = 0; p < count; ++p) {
        QVERIFY2(pages[p].contains(QStringLiteral("Страница %1 из %2").arg(p + 1).arg(count)),
                 qPrintable(pages[p]));
        QVERIFY(pages[p].contains(QStringLiteral("Расчет № 3 за 01.12.2026–31.12.2026")));
    }
    // Every row once, in order, each whole on one page; the last column is on the page too.
    const QString all = pages.join(QLatin1Char('\n'));
    qsizetype previous = -1;
    for (int r = 1; r <= rows; ++r) {
        const QString marker = QStringLiteral("строка-%1-конец").arg(r);
        const qsizetype at = all.indexOf(marker);
        QVERIFY2(at > previous, qPrintable(marker));
        QCOMPARE(all.count(marker), 1);
        QVERIFY2(all.contains(plain(groupedNumber(r * 1000.5))), qPrintable(marker));
        previous = at;
    }
    QVERIFY(all.contains(QStringLiteral("Услуга 14")));
}

void TestPrint::pdfReplacesOnlyAWholeFile() {
    Workbook book;
    book.addSheet(QStringLiteral("Лист")).setText(1, 1, QStringLiteral("x"));
    // A folder at the path is refused and stays; a PDF never goes where a workbook cannot.
    const QString folder = dir_.filePath(QStringLiteral("folder.pdf"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY_THROWS_EXCEPTION(KovError, writeWorkbook(book, folder));
    QVERIFY(QFileInfo(folder).isDir());
    // An empty workbook writes nothing.
    const QString empty = dir_.filePath(QStringLiteral("empty.pdf"));
    QVERIFY_THROWS_EXCEPTION(KovError, writeWorkbook(Workbook(), empty));
    QVERIFY(!QFile::exists(empty));
}

// The cost report of many lines as PDF, from kovctl: every amount of its workbook, on the pages its rows
// take (pagesOf: the first sheet over several), each page with the table's headings, its number and the
// versions of the program and of the database the figures come from.
void TestPrint::costReportAsPdf() {
    QSqlDatabase db = shared_->user();
    Workbook book;
    buildCostReport(db, 1, book);
    const QStringList amounts = shownAmounts(book);
    QVERIFY(amounts.size() > 1000);
    QList<int> sheetPages;
    int expected = 0;
    for (const WorkbookSheet& sheet : book.sheets()) {
        sheetPages << pagesOf(sheet);
        expected += sheetPages.back();
    }
    QVERIFY2(sheetPages[0] >= 4, qPrintable(QString::number(sheetPages[0])));

    const QString path = dir_.filePath(QStringLiteral("costs.pdf"));
    writePdf(QStringLiteral("costs"), path);
    const QStringList pages = pdfPages(path);
    QCOMPARE(pdfPageCount(path), expected);
    QCOMPARE(pages.size(), expected);
    const QString versions = QStringLiteral("KOV %1, версия базы данных %2")
                                 .arg(ProgramVersion::text())
                                 .arg(SchemaVersion::of(db));
    for (int p = 0; p < expected; ++p) {
        QVERIFY2(pages[p].contains(QStringLiteral("Страница %1 из %2").arg(p + 1).arg(expected)),
                 qPrintable(pages[p]));
        QVERIFY2(pages[p].contains(versions), qPrintable(pages[p]));
    }
    for (int p = 0; p < sheetPages[0] + sheetPages[1]; ++p)
        for (const QString& heading : {QStringLiteral("КОСГУ"), QStringLiteral("Статья"),
                                       QStringLiteral("Итого"), QStringLiteral("распределению")})
            QVERIFY2(pages[p].contains(heading),
                     qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(heading)));
    const QString all = pages.join(QLatin1Char('\n'));
    for (const QString& amount : std::as_const(amounts))
        QVERIFY2(all.contains(amount), qPrintable(amount));
}

void TestPrint::reportAsPdfHoldsItsNumbers_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("texts"); // besides the numbers
    QTest::newRow("hours") << "hours"
                           << QStringList{"Расчет часов по услугам (неосновной персонал)",
                                          "Отработано часов по услугам (основной персонал)"};
    QTest::newRow("comparison") << "comparison"
                                << QStringList{"Сравнение расчетов № 1 и № 2", "Разница (№ 2 − № 1)"};
    QTest::newRow("normative") << "normative"
                               << QStringList{"УТВЕРЖДАЮ", "Директор", "Орлова Т.В.", "объем не указан",
                                              "Финансовое обеспечение R"};
}

// The hours report, the comparison and the normative form as PDF, from kovctl: every amount of the
// workbook (hours, money, percentages), the texts that make the page what it is, each page numbered.
void TestPrint::reportAsPdfHoldsItsNumbers() {
    QFETCH(QString, kind);
    QFETCH(QStringList, texts);
    QSqlDatabase db = shared_->user();
    Workbook book;
    if (kind == QLatin1String("hours"))
        buildHoursReport(db, 1, generated_.fd2, book);
    else if (kind == QLatin1String("comparison"))
        buildComparisonWorkbook(compareCalculations(db, 1, 2), book);
    else
        buildNormativeForm(db, 1, book);
    const QStringList amounts = shownAmounts(book);
    QVERIFY2(amounts.size() > 40, qPrintable(QString::number(amounts.size())));

    const QString path = dir_.filePath(kind + QStringLiteral(".pdf"));
    writePdf(kind, path);
    const QStringList pages = pdfPages(path);
    const int count = pdfPageCount(path);
    QCOMPARE(pages.size(), count);
    QVERIFY(count >= int(book.sheets().size()));
    for (int p = 0; p < count; ++p)
        QVERIFY2(pages[p].contains(QStringLiteral("Страница %1 из %2").arg(p + 1).arg(count)),
                 qPrintable(pages[p]));
    const QString all = pages.join(QLatin1Char('\n'));
    for (const QString& amount : std::as_const(amounts))
        QVERIFY2(all.contains(amount), qPrintable(amount));
    for (const QString& text : std::as_const(texts))
        QVERIFY2(all.contains(text), qPrintable(text));
}

void TestPrint::longServiceNamesKeepEveryWord_data() {
    QTest::addColumn<QString>("family");
    // The spreadsheet's metric twin, and the sans serifs printed when it is not installed.
    for (const char* family : {"Carlito", "Liberation Sans", "DejaVu Sans"})
        QTest::newRow(family) << QString::fromLatin1(family);
}

// The cost report's headings hold long service names wrapped in narrow columns whose heights the layout
// measured for Calibri: printed in another font, every word of every name is still on the page.
void TestPrint::longServiceNamesKeepEveryWord() {
    QFETCH(QString, family);
    if (!QFontDatabase::families().contains(family))
        QSKIP("the font is not installed");
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    InstitutionShape shape;
    shape.calcServices = 6;
    const GeneratedInstitution g = generateInstitution(db, 7, shape);
    const QStringList names{
        QStringLiteral(
            "Организация деятельности клубных формирований и формирований самодеятельного народного "
            "творчества"),
        QStringLiteral(
            "Библиотечное, библиографическое и информационное обслуживание пользователей библиотеки"),
        QStringLiteral(
            "Методическое обеспечение деятельности клубных учреждений и народных коллективов района")};
    for (int i = 0; i < names.size(); ++i)
        runQuery(db, QStringLiteral("update spruslz set nmkl=:nm where usl=:usl"),
                 {{"nm", names[i]}, {"usl", i + 1}});
    CollectingSink sink;
    runCalculation(db, {1, g.fd1, g.fd2, true}, sink);

    Workbook book;
    buildCostReport(db, 1, book);
    const QString path = dir_.filePath(QStringLiteral("headings-%1.pdf").arg(family));
    {
        QPdfWriter pdf(path);
        pdf.setResolution(600);
        QVERIFY(paintWorkbook(book, pdf, family) >= 3);
    }
    const QString first = pdfPages(path).value(0);
    QMap<QString, int> words;
    for (const QString& name : names)
        for (const QString& word : name.split(QLatin1Char(' ')))
            ++words[word];
    for (auto w = words.cbegin(); w != words.cend(); ++w)
        QVERIFY2(first.count(w.key()) >= w.value(),
                 qPrintable(
                     QStringLiteral("%1 (%2 of %3)").arg(w.key()).arg(first.count(w.key())).arg(w.value())));
}

// A header whose left part would run into the right one: the right is printed whole, the left shortened.
void TestPrint::crowdedHeaderKeepsTheSubject() {
    Workbook book;
    WorkbookSheet& sheet = book.addSheet(QStringLiteral("Лист"));
    sheet.setText(1, 1, QStringLiteral("x"));
    const QString institution = QStringLiteral(
        "Муниципальное бюджетное учреждение культуры «Централизованная клубная система» Ленинского района");
    const QString subject =
        QStringLiteral("Сравнение расчетов № 1 (01.01.2026 – 31.12.2026) и № 2 (01.01.2025 – 31.12.2025)");
    sheet.setPageHeader(QStringLiteral("&L%1&R%2").arg(institution, subject));
    const QString path = dir_.filePath(QStringLiteral("crowded.pdf"));
    writeWorkbook(book, path);
    const QString header = pdfPages(path).value(0).section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(header.contains(subject), qPrintable(header));
    QVERIFY2(header.startsWith(QStringLiteral("Муниципальное бюджетное учреждение")), qPrintable(header));
    QVERIFY2(header.contains(QChar(0x2026)), qPrintable(header)); // the left part shortened with "…"
}

QTEST_MAIN(TestPrint)
#include "test_print.moc"
