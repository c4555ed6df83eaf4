// Workbooks as printed pages: a PDF holds every row once, in order, with the page header and footer and
// their page numbers; a report written as PDF (kovctl --out FILE.pdf) holds the numbers of its workbook.
#include "support/InstitutionGenerator.h"
#include "support/KovctlProcess.h"
#include "support/TestDatabase.h"

#include "engine/calc/CalcRun.h"
#include "engine/calc/CostReport.h"
#include "engine/io/NumberText.h"
#include "engine/io/WorkbookModel.h"
#include "engine/io/WorkbookWriter.h"
#include "print/PdfExport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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
} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pagesHoldEveryRowOnce_data();
    void pagesHoldEveryRowOnce();
    void pdfReplacesOnlyAWholeFile();
    void costReportAsPdf();

private:
    QTemporaryDir dir_;
};

void TestPrint::initTestCase() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext (poppler-utils) is needed");
    enablePdfReports();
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

// A calculation of a generated institution: the cost report as PDF, from kovctl, holds every amount its
// workbook holds, on as many pages as the document says.
void TestPrint::costReportAsPdf() {
    TestDatabase tdb;
    InstitutionShape shape;
    shape.coreEmployees = 30;
    shape.nonCoreEmployees = 20;
    shape.expenseLines = 900;
    shape.commonKeys = 150;
    const GeneratedInstitution g = generateInstitution(tdb.user(), 5, shape);
    CollectingSink sink;
    runCalculation(tdb.user(), {1, g.fd1, g.fd2, true}, sink);

    Workbook book;
    buildCostReport(tdb.user(), 1, book);
    QStringList amounts;
    for (const WorkbookSheet& sheet : book.sheets())
        for (const auto& [at, cell] : sheet.cells())
            if (const double* v = std::get_if<double>(&cell.value);
                v && cell.style.numberFormat == NumberFormat::Grouped)
                amounts << plain(groupedNumber(*v));
    QVERIFY(amounts.size() > 100);

    const QString path = dir_.filePath(QStringLiteral("costs.pdf"));
    if (tdb.onServer()) {
        writeCostReport(tdb.user(), 1, path);
    } else {
        const KovctlResult r =
            runKovctl(tdb.config().database,
                      {QStringLiteral("report"), QStringLiteral("costs"), QStringLiteral("--npp"),
                       QStringLiteral("1"), QStringLiteral("--out"), path});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }
    const QStringList pages = pdfPages(path);
    QVERIFY(pages.size() > 1);
    QCOMPARE(pages.size(), pdfPageCount(path));
    const QString all = pages.join(QLatin1Char('\n'));
    for (const QString& amount : std::as_const(amounts))
        QVERIFY2(all.contains(amount), qPrintable(amount));
}

QTEST_MAIN(TestPrint)
#include "test_print.moc"
