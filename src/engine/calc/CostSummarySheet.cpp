/*
 * Lays the sheet out from top to bottom: title, heading row, one line per service, a blank row,
 * then the totals. The costs are read into a map by service code, and the service list is walked
 * in its own order, taking each service's entry out of the map. What is left in the map afterwards
 * is written below the listed services. Ranges that reach down to the totals are formatted last,
 * once the number of lines is known.
 */
#include "engine/calc/CostSummarySheet.h"

#include "engine/calc/ReportData.h"
#include "engine/calc/ServiceColumns.h"
#include "engine/io/Rounding.h"
#include "engine/io/WorkbookFit.h"
#include "engine/io/WorkbookModel.h"

namespace {
enum Column { Code = 1, Name, Direct, Common, Total, LastColumn = Total };
constexpr int HeaderRow = 3;

void writeFigures(WorkbookSheet& sheet, int row, double direct, double common) {
    sheet.setNumber(row, Direct, round2(direct));
    sheet.setNumber(row, Common, round2(common));
    // Rounded from the unrounded sum, so it can differ by a cent from the two figures beside it:
    // 1.004 and 1.004 show as 1.00 and 1.00, with 2.01 as their total.
    sheet.setNumber(row, Total, round2(direct + common));
}
} // namespace

void fillCostSummarySheet(const QSqlDatabase& db, int npp, const ServiceColumns& services,
                          WorkbookSheet& sheet) {
    std::map<int, ServiceCosts> costs = readServiceCosts(db, npp);

    sheet.setText(1, 1, QStringLiteral("Затраты по услугам: прямые + общие = всего"));
    sheet.setBold(CellRange::cell(1, 1));
    sheet.setFontSize(CellRange::cell(1, 1), 14);
    const QStringList headings{QStringLiteral("Код услуги"), QStringLiteral("Услуга"),
                               QStringLiteral("Прямые затраты"), QStringLiteral("Общие затраты"),
                               QStringLiteral("Всего затрат (прямые + общие)")};
    for (int c = 0; c < headings.size(); ++c)
        sheet.setText(HeaderRow, Code + c, headings[c]);
    const CellRange header{HeaderRow, Code, HeaderRow, LastColumn};
    sheet.setBold(header);
    sheet.setWrap(header);
    sheet.setAlignment(header, HAlign::Center, VAlign::Center);
    sheet.setRepeatedRows(HeaderRow, HeaderRow);
    sheet.setColumnWidth(Code, Code, 10);
    sheet.setColumnWidth(Direct, Total, 16);

    int row = HeaderRow + 1;
    ServiceCosts totals;
    // Writes at the current row, adds the unrounded costs to the totals and moves one row down, so
    // the order of calls is the order of lines.
    auto writeLine = [&](int code, const QString& name, const ServiceCosts& c) {
        sheet.setText(row, Code, QString::number(code));
        sheet.setText(row, Name, name);
        writeFigures(sheet, row, c.direct, c.common);
        totals.direct += c.direct;
        totals.common += c.common;
        ++row;
    };
    for (int slot = 0; slot < services.count(); ++slot) {
        const ReportService& s = services.service(slot);
        const auto found = costs.find(s.code);
        writeLine(s.code, s.name, found == costs.end() ? ServiceCosts{} : found->second);
        // After this the map holds only codes still unwritten. A code listed twice gets its costs
        // on the first line and zeros on the second, so the totals count them once.
        if (found != costs.end())
            costs.erase(found);
    }
    // What the list does not name: counted all the same, so that the totals are the calculation's.
    for (const auto& [code, c] : costs)
        writeLine(code, QStringLiteral("(нет в списке услуг)"), c);
    const int lastLine = row - 1;

    // Here row is already one past the last line: with three lines in rows 4 to 6, row 7 stays
    // blank and the totals go to row 8.
    const int totalsRow = row + 1;
    sheet.setText(totalsRow, Code, QStringLiteral("Итого"));
    writeFigures(sheet, totalsRow, totals.direct, totals.common);
    sheet.setBold({totalsRow, Code, totalsRow, LastColumn});

    sheet.setHorizontalAlignment({HeaderRow + 1, Code, totalsRow, Code}, HAlign::Center);
    sheet.setNumberFormat({HeaderRow + 1, Direct, totalsRow, Total}, NumberFormat::Grouped);
    sheet.setBorders({HeaderRow, Code, totalsRow, LastColumn}, AllBorders);
    // Without any lines lastLine is the heading row, 3, and the range would end above its start;
    // the maximum keeps it at row 4.
    WorkbookFit::fitColumn(sheet, Name, HeaderRow + 1, std::max(lastLine, HeaderRow + 1), 40, 70);
    WorkbookFit::fitRow(sheet, HeaderRow);
}
