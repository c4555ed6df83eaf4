/*
 * Gathers the stored results of one or two calculations per service and lays two of them out side
 * by side on a worksheet. The journal row, hours and costs of a calculation are merged into one
 * map keyed by service code. The comparison joins two such maps over the union of their codes, so
 * a service found in only one calculation still gets a line. Database reading ends there: the
 * workbook is built from the finished comparison alone, and the differences and totals are
 * computed as it is written.
 */
#include "engine/calc/CalcComparison.h"

#include "engine/calc/ReportData.h"
#include "engine/calc/ReportPage.h"
#include "engine/core/Db.h"
#include "engine/io/WorkbookFit.h"
#include "engine/io/WorkbookModel.h"

#include <set>

namespace {
// Service code that bounds the hours query from above: rows with this code or a higher one are
// left out.
constexpr int NoService = 100;

// Fills `f` in steps whose order matters: the period, then hours and costs, which between them
// create the service entries, and last the names, which are kept only for entries that already
// exist. It opens no transaction, so the caller must hold one for the queries to agree with each
// other.
void readInto(const QSqlDatabase& db, int npp, CalcFigures& f) {
    QSqlQuery j = runQuery(db, QStringLiteral("select fd1, fd2 from rsjrn where npp=:npp"), {{"npp", npp}});
    // Without this check an unknown number would look like a calculation that has no services.
    if (!nextRow(j))
        throw KovError(QStringLiteral("Расчет № %1 не найден в журнале").arg(npp));
    f.npp = npp;
    f.fd1 = j.value(0).toDate();
    f.fd2 = j.value(1).toDate();

    QSqlQuery q = runQuery(db,
                           QStringLiteral("select usl, hours, hoursz, proc from rschur where npp=:npp and "
                                          "usl<:none"),
                           {{"npp", npp}, {"none", NoService}});
    while (nextRow(q)) {
        ServiceFigures& s = f.services[q.value(0).toInt()];
        s.hours = q.value(1).toDouble() + q.value(2).toDouble();
        s.proc = q.value(3).toDouble();
    }
    // The map's operator[] adds a service that has costs but no hours row; its hours and
    // percentage then stay 0.
    for (const auto& [usl, costs] : readServiceCosts(db, npp)) {
        ServiceFigures& s = f.services[usl];
        s.direct = costs.direct;
        s.common = costs.common;
    }
    QSqlQuery n = runQuery(db, QStringLiteral("select usl, nmkl from spruslz"));
    while (nextRow(n)) {
        const int usl = n.value(0).toInt();
        if (f.services.count(usl))
            f.names[usl] = n.value(1).toString();
    }
}

// The six columns of one block of figures: hours, percentage, direct, common, total.
constexpr int BlockWidth = 5;
// Columns 1 and 2 hold the service code and name, so the three blocks start at columns 3, 8 and
// 13.
constexpr int FirstBlockColumn = 3;
constexpr int HeaderRow = 5;
constexpr int FirstServiceRow = 6;

// Writes one block from `firstColumn` rightwards. The order must match the captions and the number
// formats set in buildComparisonWorkbook, which address the same offsets.
void writeBlock(WorkbookSheet& sheet, int row, int firstColumn, const ServiceFigures& f) {
    sheet.setNumber(row, firstColumn, f.hours);
    sheet.setNumber(row, firstColumn + 1, f.proc);
    sheet.setNumber(row, firstColumn + 2, f.direct);
    sheet.setNumber(row, firstColumn + 3, f.common);
    sheet.setNumber(row, firstColumn + 4, f.total());
}

QString periodText(const CalcFigures& f) {
    return QStringLiteral("расчет № %1 с %2 по %3")
        .arg(f.npp)
        .arg(f.fd1.toString(QStringLiteral("dd.MM.yyyy")), f.fd2.toString(QStringLiteral("dd.MM.yyyy")));
}
} // namespace

ServiceFigures& ServiceFigures::operator+=(const ServiceFigures& other) {
    hours += other.hours;
    proc += other.proc;
    direct += other.direct;
    common += other.common;
    return *this;
}

// The initializers follow the declaration order of ServiceFigures. The total needs none, because
// total() adds the two cost differences: direct +300 and common -100 give +200.
ServiceFigures figuresDifference(const ServiceFigures& a, const ServiceFigures& b) {
    return {b.hours - a.hours, b.proc - a.proc, b.direct - a.direct, b.common - a.common};
}

CalcFigures readCalcFigures(QSqlDatabase db, int npp) {
    // One transaction spans all the queries of readInto; nothing is written, so rolling it back
    // loses nothing.
    TransactionScope snapshot(db);
    CalcFigures f;
    readInto(db, npp, f);
    snapshot.rollback();
    return f;
}

ServiceFigures CalcComparison::totalA() const {
    ServiceFigures t;
    for (const ComparedService& s : services)
        t += s.a;
    return t;
}

ServiceFigures CalcComparison::totalB() const {
    ServiceFigures t;
    for (const ComparedService& s : services)
        t += s.b;
    return t;
}

CalcComparison compareCalculations(QSqlDatabase db, int a, int b) {
    CalcComparison c;
    {
        TransactionScope snapshot(db);
        readInto(db, a, c.a);
        readInto(db, b, c.b);
        c.institution = institutionName(db);
        snapshot.rollback();
    }
    // The set removes codes present in both calculations and yields the rest in ascending order:
    // {1, 3} and {2, 3} give 1, 2, 3.
    std::set<int> codes;
    for (const auto& [usl, f] : c.a.services)
        codes.insert(usl);
    for (const auto& [usl, f] : c.b.services)
        codes.insert(usl);
    for (int usl : codes) {
        ComparedService s;
        s.usl = usl;
        s.name = c.a.names.count(usl)   ? c.a.names.at(usl)
                 : c.b.names.count(usl) ? c.b.names.at(usl)
                                        : QString();
        // find is used rather than operator[] so that a missing service leaves zeros here and adds
        // no entry to the calculation's own map. A service found only in the second calculation
        // with direct costs of 500 therefore shows a difference of +500.
        if (const auto found = c.a.services.find(usl); found != c.a.services.end())
            s.a = found->second;
        if (const auto found = c.b.services.find(usl); found != c.b.services.end())
            s.b = found->second;
        c.services.push_back(s);
    }
    return c;
}

void buildComparisonWorkbook(const CalcComparison& comparison, Workbook& book, QDate built) {
    WorkbookSheet& sheet = book.addSheet(QStringLiteral("Сравнение"));
    // 3 + 3 * 5 - 1 = 17, the last column of the difference block.
    const int lastColumn = FirstBlockColumn + 3 * BlockWidth - 1;
    // The periods are in the sheet's second row: the page header names the two numbers alone, so that
    // the institution beside it keeps its room on the printed page.
    ReportPage{comparison.institution,
               QStringLiteral("Сравнение расчетов № %1 и № %2").arg(comparison.a.npp).arg(comparison.b.npp),
               built}
        .applyTo(sheet);
    sheet.setColumnWidth(1, 1, 10);
    sheet.setColumnWidth(2, 2, 40);
    sheet.setColumnWidth(FirstBlockColumn, lastColumn, 15);

    sheet.setText(
        1, 1, QStringLiteral("Сравнение расчетов № %1 и № %2").arg(comparison.a.npp).arg(comparison.b.npp));
    sheet.setBold(CellRange::cell(1, 1));
    sheet.setFontSize(CellRange::cell(1, 1), 14);
    sheet.setText(
        2, 1,
        QStringLiteral("Первый: %1; второй: %2").arg(periodText(comparison.a), periodText(comparison.b)));

    // The third title names the second calculation first, matching the sign of figuresDifference.
    const QStringList blocks{
        QStringLiteral("Расчет № %1").arg(comparison.a.npp),
        QStringLiteral("Расчет № %1").arg(comparison.b.npp),
        QStringLiteral("Разница (№ %1 − № %2)").arg(comparison.b.npp).arg(comparison.a.npp)};
    const QStringList captions{QStringLiteral("Часы"), QStringLiteral("Процент"),
                               QStringLiteral("Прямые затраты"), QStringLiteral("Общие затраты"),
                               QStringLiteral("Всего затрат")};
    sheet.setText(HeaderRow, 1, QStringLiteral("Код услуги"));
    sheet.setText(HeaderRow, 2, QStringLiteral("Наименование услуги"));
    for (int b = 0; b < 3; ++b) {
        const int first = FirstBlockColumn + b * BlockWidth;
        sheet.merge({HeaderRow - 1, first, HeaderRow - 1, first + BlockWidth - 1});
        sheet.setText(HeaderRow - 1, first, blocks[b]);
        for (int c = 0; c < BlockWidth; ++c)
            sheet.setText(HeaderRow, first + c, captions[c]);
    }
    const CellRange header{HeaderRow - 1, 1, HeaderRow, lastColumn};
    sheet.setRepeatedRows(HeaderRow - 1, HeaderRow);
    sheet.setBold(header);
    sheet.setWrap(header);
    sheet.setAlignment(header, HAlign::Center, VAlign::Center);

    int row = FirstServiceRow;
    // Captures `row` by reference, so it writes to whichever row is current at the call; `row` has
    // to be set before each use.
    auto writeRow = [&](const ServiceFigures& a, const ServiceFigures& b) {
        writeBlock(sheet, row, FirstBlockColumn, a);
        writeBlock(sheet, row, FirstBlockColumn + BlockWidth, b);
        writeBlock(sheet, row, FirstBlockColumn + 2 * BlockWidth, figuresDifference(a, b));
    };
    for (const ComparedService& s : comparison.services) {
        sheet.setText(row, 1, QString::number(s.usl));
        sheet.setText(row, 2, s.name);
        writeRow(s.a, s.b);
        ++row;
    }
    // With no services `row` is still 6 and the range to fit would run backwards, from 6 to 5.
    if (row > FirstServiceRow)
        WorkbookFit::fitColumn(sheet, 2, FirstServiceRow, row - 1, 40, 60);
    // Leaves one empty row above the totals: four services fill rows 6 to 9, `row` ends at 10 and
    // the totals go to row 11.
    const int totalsRow = row + 1;
    row = totalsRow;
    sheet.setText(totalsRow, 1, QStringLiteral("Итого"));
    writeRow(comparison.totalA(), comparison.totalB());
    sheet.setBold({totalsRow, 1, totalsRow, lastColumn});

    // Formats run from the first service row through the totals row, so they can be set only once
    // that row is known. Within a block, offset 0 is hours, 1 the percentage and 2 to 4 the costs.
    for (int b = 0; b < 3; ++b) {
        const int first = FirstBlockColumn + b * BlockWidth;
        sheet.setNumberFormat(CellRange{FirstServiceRow, first, totalsRow, first}, NumberFormat::Grouped);
        sheet.setNumberFormat({FirstServiceRow, first + 1, totalsRow, first + 1}, NumberFormat::TwoDecimals);
        sheet.setNumberFormat({FirstServiceRow, first + 2, totalsRow, first + 4}, NumberFormat::Grouped);
    }
    sheet.setBorders({HeaderRow - 1, 1, totalsRow, lastColumn}, AllBorders);
    sheet.setHorizontalAlignment({FirstServiceRow, 1, totalsRow, 1}, HAlign::Center);
    WorkbookFit::fitRow(sheet, HeaderRow); // the merged block titles above have their blocks' width
}

// Passes no build date, so the page carries the current date.
void writeComparisonWorkbook(const CalcComparison& comparison, const QString& path) {
    writeReportFile(path, [&](Workbook& book) { buildComparisonWorkbook(comparison, book); });
}
