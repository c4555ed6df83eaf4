#include "engine/calc/CostReport.h"

#include "engine/calc/CostSourcesSheet.h"
#include "engine/calc/ReportData.h"
#include "engine/calc/ServiceColumns.h"
#include "engine/core/Db.h"
#include "engine/io/WorkbookModel.h"

namespace {
constexpr int HeaderRow = 3;
constexpr int FirstLineRow = 4;
// The fixed formatting ranges of the layout: widths up to M, header wrap up to O, borders up to M.
constexpr int LastWideColumn = 13;   // M
constexpr int LastHeaderColumn = 15; // O
constexpr int LastBorderColumn = 13; // M

const ServiceGrid Grid{HeaderRow, 3};

// Widths, header formats and header: the same on both sheets.
void prepareSheet(WorkbookSheet& sheet, const ServiceColumns& services) {
    sheet.setColumnWidth(1, 1, 10);
    sheet.setColumnWidth(2, 2, 40);
    sheet.setColumnWidth(3, LastWideColumn, 15);
    sheet.setLandscape();
    sheet.setFitToPagesWide(1);
    sheet.setRowHeight(HeaderRow, 80);
    const CellRange header{HeaderRow, 3, HeaderRow, LastHeaderColumn};
    sheet.setWrap(header);
    sheet.setAlignment(header, HAlign::Center, VAlign::Center);
    Grid.writeHeader(sheet, services, {QStringLiteral("КОСГОУ"), QStringLiteral("Статья")},
                     {QStringLiteral("Итого")});
}

// One sheet's lines, the blank row, the totals, the borders and the title.
void fillLines(WorkbookSheet& sheet, const ServiceColumns& services, const std::vector<CostLine>& lines,
               const QString& title) {
    ServiceLine totals(services.count());
    // The amounts of the services, the line's total and its own amount: money.
    auto moneyFormat = [&](int row) {
        sheet.setNumberFormat({row, Grid.firstServiceColumn, row, Grid.totalColumn(services) + 1},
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

    const int totalsRow = row + 1;
    Grid.writeTotals(sheet, totalsRow, totals);
    moneyFormat(totalsRow);
    sheet.setBorders({1, 1, totalsRow, LastBorderColumn}, AllBorders);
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
    WorkbookSheet& common = book.addSheet(QStringLiteral("Расчет"));
    WorkbookSheet& direct = book.addSheet(QStringLiteral("Распределенные"));
    prepareSheet(common, services);
    prepareSheet(direct, services);

    progress.step();
    progress.setStatus(QStringLiteral("Общие затраты..."));
    fillLines(common, services, readCommonCostLines(db, npp, services),
              QStringLiteral("Расчет затрат по услугам"));
    progress.step();
    progress.setStatus(QStringLiteral("Прямые затраты..."));
    fillLines(direct, services, readDirectCostLines(db, npp, services),
              QStringLiteral("Распределенные в 1С затраты"));
    if (sources == CostReportSources::With) {
        progress.setStatus(QStringLiteral("Источники..."));
        fillCostSourcesSheet(db, npp, book.addSheet(QString::fromUtf8(CostSourcesSheetName)));
    }
    snapshot.finish();
    progress.step();
}

void buildCostReport(const QSqlDatabase& db, int npp, Workbook& book, CostReportSources sources) {
    Progress progress;
    buildCostReport(db, npp, book, progress, sources);
}

ReportResult writeCostReport(QSqlDatabase db, int npp, const QString& path, Progress& progress,
                             FileAccess access, CostReportSources sources) {
    return writeReportFile(
        path, [&](Workbook& book) { buildCostReport(db, npp, book, progress, sources); }, progress, access);
}

ReportResult writeCostReport(QSqlDatabase db, int npp, const QString& path, CostReportSources sources) {
    Progress progress;
    return writeCostReport(std::move(db), npp, path, progress, FileAccess::UserDefault, sources);
}
