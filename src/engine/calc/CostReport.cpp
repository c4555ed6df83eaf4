#include "engine/calc/CostReport.h"

#include "engine/calc/CostSourcesSheet.h"
#include "engine/calc/CostSummarySheet.h"
#include "engine/calc/ReportData.h"
#include "engine/calc/ReportPage.h"
#include "engine/calc/ServiceColumns.h"
#include "engine/core/Db.h"
#include "engine/io/WorkbookFit.h"
#include "engine/io/WorkbookModel.h"

namespace {
constexpr int HeaderRow = 3;
constexpr int FirstLineRow = 4;
// The fixed formatting ranges of the layout: widths up to M, header wrap up to O, borders up to M; a
// longer service list takes them to its last column, so that no heading is cut.
constexpr int LastWideColumn = 13;   // M
constexpr int LastHeaderColumn = 15; // O
constexpr int LastBorderColumn = 13; // M
constexpr double HeaderHeight = 80;
constexpr double ArticleWidth = 40;
constexpr double WidestArticle = 60;

const ServiceGrid Grid{HeaderRow, 3};

// The column of a line's own common amount, the last one of the sheet.
int lastColumn(const ServiceColumns& services) {
    return Grid.totalColumn(services) + 1;
}

// Widths, header formats and header: the same on both sheets. The column after "Итого" holds the
// common line's own amount, the sum the line's shares were taken from (0 on the direct sheet: a direct
// cost is nobody's to distribute).
void prepareSheet(WorkbookSheet& sheet, const ServiceColumns& services, const ReportPage& page) {
    sheet.setColumnWidth(1, 1, 10);
    sheet.setColumnWidth(2, 2, ArticleWidth);
    sheet.setColumnWidth(3, std::max(LastWideColumn, lastColumn(services)), 15);
    page.applyTo(sheet);
    sheet.setRowHeight(HeaderRow, HeaderHeight);
    sheet.setRepeatedRows(HeaderRow, HeaderRow);
    const CellRange header{HeaderRow, 3, HeaderRow, std::max(LastHeaderColumn, lastColumn(services))};
    sheet.setWrap(header);
    sheet.setAlignment(header, HAlign::Center, VAlign::Center);
    // The captions of the code and the article centred in the tall header row like the others.
    sheet.setAlignment({HeaderRow, 1, HeaderRow, 2}, HAlign::Center, VAlign::Center);
    Grid.writeHeader(sheet, services, {QStringLiteral("КОСГУ"), QStringLiteral("Статья")},
                     {QStringLiteral("Итого"), QStringLiteral("Сумма к распределению")});
    WorkbookFit::fitWords(sheet, HeaderRow, Grid.firstServiceColumn, lastColumn(services));
    WorkbookFit::fitRow(sheet, HeaderRow, HeaderHeight);
}

// One sheet's lines, the blank row, the totals, the borders and the title.
void fillLines(WorkbookSheet& sheet, const ServiceColumns& services, const std::vector<CostLine>& lines,
               const QString& title) {
    ServiceLine totals(services.count());
    // The amounts of the services, the line's total and its own amount: money.
    auto moneyFormat = [&](int row) {
        sheet.setNumberFormat({row, Grid.firstServiceColumn, row, lastColumn(services)},
                              NumberFormat::Grouped);
    };
    int row = FirstLineRow;
    for (const CostLine& line : lines) {
        totals.add(line.values);
        sheet.setText(row, 1, line.kosg.isNull() ? QString() : QString::number(line.kosg.toInt()));
        sheet.setText(row, 2, line.article);
        Grid.writeValues(sheet, row, line.values);
        moneyFormat(row);
        ++row;
    }
    if (row > FirstLineRow)
        WorkbookFit::fitColumn(sheet, 2, FirstLineRow, row - 1, ArticleWidth, WidestArticle);

    const int totalsRow = row + 1;
    Grid.writeTotals(sheet, totalsRow, totals);
    moneyFormat(totalsRow);
    sheet.setBorders({1, 1, totalsRow, std::max(LastBorderColumn, lastColumn(services))}, AllBorders);
    const CellRange columnA{1, 1, totalsRow, 1};
    sheet.setBold(columnA);
    sheet.setHorizontalAlignment(columnA, HAlign::Center);
    sheet.merge({1, 1, 1, 2});
    sheet.setText(1, 1, title);
}
} // namespace

void buildCostReport(const QSqlDatabase& db, int npp, Workbook& book, Progress& progress,
                     CostReportSources sources) {
    progress.start(CostReportSteps);
    progress.setStatus(QStringLiteral("Чтение расчета..."));
    ReportSnapshot snapshot(db, npp);
    const ServiceColumns services = ServiceColumns::load(db);
    const ReportPage page = calculationPage(db, npp);
    WorkbookSheet& common = book.addSheet(QStringLiteral("Расчет"));
    WorkbookSheet& direct = book.addSheet(QStringLiteral("Распределенные"));
    prepareSheet(common, services, page);
    prepareSheet(direct, services, page);

    progress.step();
    progress.setStatus(QStringLiteral("Общие затраты..."));
    fillLines(common, services, readCommonCostLines(db, npp, services),
              QStringLiteral("Расчет затрат по услугам"));
    progress.step();
    progress.setStatus(QStringLiteral("Прямые затраты..."));
    fillLines(direct, services, readDirectCostLines(db, npp, services),
              QStringLiteral("Распределенные в 1С затраты"));
    WorkbookSheet& summary = book.addSheet(QString::fromUtf8(CostSummarySheetName));
    page.applyTo(summary);
    fillCostSummarySheet(db, npp, services, summary);
    if (sources == CostReportSources::With) {
        progress.setStatus(QStringLiteral("Источники..."));
        WorkbookSheet& sheet = book.addSheet(QString::fromUtf8(CostSourcesSheetName));
        page.applyTo(sheet);
        fillCostSourcesSheet(db, npp, sheet);
    }
    snapshot.finish();
    progress.step();
}

void buildCostReport(const QSqlDatabase& db, int npp, Workbook& book, CostReportSources sources) {
    Progress progress;
    buildCostReport(db, npp, book, progress, sources);
}

void writeCostReport(QSqlDatabase db, int npp, const QString& path, Progress& progress, FileAccess access,
                     CostReportSources sources) {
    writeReportFile(
        path, [&](Workbook& book) { buildCostReport(db, npp, book, progress, sources); }, progress, access);
}

void writeCostReport(QSqlDatabase db, int npp, const QString& path, CostReportSources sources) {
    Progress progress;
    writeCostReport(std::move(db), npp, path, progress, FileAccess::UserDefault, sources);
}
