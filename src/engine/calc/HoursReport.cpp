#include "engine/calc/HoursReport.h"

#include "engine/calc/ReportData.h"
#include "engine/calc/ReportPage.h"
#include "engine/calc/ServiceColumns.h"
#include "engine/core/Db.h"
#include "engine/io/Rounding.h"
#include "engine/io/WorkbookFit.h"
#include "engine/io/WorkbookModel.h"

namespace {
constexpr int TitleRow = 1;
constexpr int HeaderRow = 2;
constexpr int FirstLineRow = 3;
// The fixed formatting ranges of the layout: widths, header formats and borders up to O; a longer service
// list takes them to its last column, so that no heading is cut.
constexpr int LastFormattedColumn = 15; // O
constexpr double HeaderHeight = 80;
// The fill of a non-core employee's total that differs from his hours to distribute.
constexpr int MismatchColorIndex = 8;

const ServiceGrid Grid{HeaderRow, 4};

// The last column the sheet formats: O, or the "Отработано" column of a longer service list.
int lastFormattedColumn(const ServiceColumns& services) {
    return std::max(LastFormattedColumn, Grid.totalColumn(services) + 1);
}

void prepareSheet(WorkbookSheet& sheet, const ServiceColumns& services, const ReportPage& page) {
    const int last = lastFormattedColumn(services);
    sheet.setColumnWidth(1, 1, 40);
    sheet.setColumnWidth(2, last, 15);
    page.applyTo(sheet);
    sheet.setRowHeight(TitleRow, 60);
    sheet.formatRow(TitleRow, [](CellStyle& s) {
        s.hAlign = HAlign::Left;
        s.vAlign = VAlign::Center;
        s.fontSize = 16;
        s.bold = true;
    });
    sheet.setRowHeight(HeaderRow, HeaderHeight);
    sheet.setRepeatedRows(HeaderRow, HeaderRow);
    const CellRange header{HeaderRow, 1, HeaderRow, last};
    sheet.setWrap(header);
    sheet.setAlignment(header, HAlign::Center, VAlign::Center);
    Grid.writeHeader(sheet, services,
                     {QStringLiteral("ФИО"), QStringLiteral("Таб.номер"), QStringLiteral("Должность")},
                     {QStringLiteral("Итого"), QStringLiteral("Отработано")});
    WorkbookFit::fitWords(sheet, HeaderRow, Grid.firstServiceColumn, last);
    WorkbookFit::fitRow(sheet, HeaderRow, HeaderHeight);
}

// Under the totals of a sheet with coloured totals: a cell of that colour saying what it marks.
void writeMismatchLegend(WorkbookSheet& sheet, int row) {
    sheet.setText(row, 1,
                  QStringLiteral("Цветом выделено «Итого», не равное «Отработано»: часы сотрудника "
                                 "распределены по услугам не полностью"));
    const CellRange legend = CellRange::cell(row, 1);
    sheet.setFill(legend, MismatchColorIndex);
    sheet.setBorders(legend, AllBorders);
    sheet.setWrap(legend);
    WorkbookFit::fitRow(sheet, row);
}

// Writes the employees' rows, the blank row, the totals, the borders and the title; returns the totals
// row. `markMismatch` colours the total of a line whose hours did not all find a service, and explains
// the colour under the totals when any is coloured.
int fillEmployees(WorkbookSheet& sheet, const ServiceColumns& services,
                  const std::vector<EmployeeLine>& lines, const std::map<int, QString>& positions,
                  bool markMismatch, const QString& title) {
    ServiceLine totals(services.count());
    auto hoursFormat = [&](int row) {
        sheet.setNumberFormat({row, Grid.firstServiceColumn, row, Grid.totalColumn(services) + 1},
                              NumberFormat::Grouped);
    };
    int row = FirstLineRow;
    bool marked = false;
    for (const EmployeeLine& line : lines) {
        totals.add(line.values);
        sheet.setText(row, 1, line.name);
        sheet.setText(row, 2, line.tn.isNull() ? QString() : QString::number(line.tn.toInt()));
        if (!line.kp.isNull()) {
            const auto position = positions.find(line.kp.toInt());
            if (position != positions.end())
                sheet.setText(row, 3, position->second);
        }
        Grid.writeValues(sheet, row, line.values);
        hoursFormat(row);
        // Hours that did not all find a service of the list show in a coloured total.
        if (markMismatch && round2(line.values.extra()) != round2(line.values.total())) {
            sheet.setFill(CellRange::cell(row, Grid.totalColumn(services)), MismatchColorIndex);
            marked = true;
        }
        ++row;
    }
    if (row > FirstLineRow) {
        WorkbookFit::fitColumn(sheet, 1, FirstLineRow, row - 1, 40, 50);
        WorkbookFit::fitColumn(sheet, 3, FirstLineRow, row - 1, 15, 35);
    }
    const int totalsRow = row + 1;
    Grid.writeTotals(sheet, totalsRow, totals);
    hoursFormat(totalsRow);
    sheet.setBorders({HeaderRow, 1, totalsRow, lastFormattedColumn(services)}, AllBorders);
    sheet.setText(TitleRow, 1, title);
    if (marked)
        writeMismatchLegend(sheet, totalsRow + 2);
    return totalsRow;
}
} // namespace

void buildHoursReport(const QSqlDatabase& db, int npp, QDate periodEnd, Workbook& book, Progress& progress) {
    progress.start(HoursReportSteps);
    progress.setStatus(QStringLiteral("Чтение расчета..."));
    ReportSnapshot snapshot(db, npp);
    const ServiceColumns services = ServiceColumns::load(db);
    const ReportPage page = calculationPage(db, npp);
    const std::map<int, QString> positions =
        readPositions(db, periodEnd.isValid() ? QDate(periodEnd.year(), periodEnd.month(), 1) : QDate());
    WorkbookSheet& nonCore = book.addSheet(QStringLiteral("Неосновные"));
    WorkbookSheet& core = book.addSheet(QStringLiteral("Основные"));
    prepareSheet(nonCore, services, page);
    prepareSheet(core, services, page);

    progress.step();
    progress.setStatus(QStringLiteral("Неосновной персонал..."));
    fillEmployees(nonCore, services, readNonCoreLines(db, npp, services), positions, true,
                  QStringLiteral("Расчет часов по услугам (неосновной персонал)"));
    nonCore.setBorders({HeaderRow, 1, HeaderRow, lastFormattedColumn(services)}, EdgeTop);
    progress.step();
    progress.setStatus(QStringLiteral("Основной персонал..."));
    fillEmployees(core, services, readCoreLines(db, npp, services), positions, false,
                  QStringLiteral("Отработано часов по услугам (основной персонал)"));
    snapshot.finish();
    progress.step();
}

void buildHoursReport(const QSqlDatabase& db, int npp, QDate periodEnd, Workbook& book) {
    Progress progress;
    buildHoursReport(db, npp, periodEnd, book, progress);
}

void writeHoursReport(QSqlDatabase db, int npp, QDate periodEnd, const QString& path, Progress& progress,
                      FileAccess access) {
    writeReportFile(
        path, [&](Workbook& book) { buildHoursReport(db, npp, periodEnd, book, progress); }, progress,
        access);
}

void writeHoursReport(QSqlDatabase db, int npp, QDate periodEnd, const QString& path) {
    Progress progress;
    writeHoursReport(std::move(db), npp, periodEnd, path, progress);
}
