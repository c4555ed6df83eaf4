/*
 * Lays out a computed normative as a workbook of two sheets, one with the cost per unit by group
 * and one with the arithmetic of the provision. The sheet builders only place numbers that
 * computeNormative has worked out, so a figure is changed in the computation and not in the
 * layout. Both sheets share the page set-up, the heading row and the row fitting, and both put a
 * note in place of the computed money of a service without an actual volume. The overloads taking
 * a database gather a NormativeFormInput and hand it to the one that builds the sheets.
 */
#include "engine/norm/NormativeForm.h"

#include "engine/core/Db.h"
#include "engine/io/Progress.h"
#include "engine/io/WorkbookFit.h"
#include "engine/io/WorkbookModel.h"

namespace {
using CostGroups::Group;

const QString Title =
    QStringLiteral("Значения базовых нормативов затрат на оказание государственных (муниципальных) услуг");
// Rows 1 to 4 hold the approval block, 6 the title and 7 the calculation, with 5 and 8 left blank;
// the services start in row 10.
constexpr int TableHeaderRow = 9;

// For cells only: 123456 kopecks become 1234.56. Adding up these doubles would lose the exactness
// that whole kopecks keep.
double rubles(Kopecks value) {
    return double(value) / 100;
}

QString period(const NormativeResult& r) {
    return QStringLiteral("%1 – %2").arg(r.fd1.toString(QStringLiteral("MM.yyyy")),
                                         r.fd2.toString(QStringLiteral("MM.yyyy")));
}

void preparePage(WorkbookSheet& sheet, const NormativeFormInput& in) {
    ReportPage{in.institution, QStringLiteral("Расчет № %1 за %2").arg(in.result.npp).arg(period(in.result)),
               in.built}
        .applyTo(sheet);
}

// "УТВЕРЖДАЮ", the position, the signature line with the name, the date line, at the right of the sheet.
void writeApproval(WorkbookSheet& sheet, const NormativeSettings& settings, int column) {
    sheet.setText(1, column, QStringLiteral("УТВЕРЖДАЮ"));
    sheet.setBold(CellRange::cell(1, column));
    sheet.setText(2, column, settings.approverPosition);
    sheet.setText(3, column, QStringLiteral("______________ %1").arg(settings.approverName));
    sheet.setText(4, column, QStringLiteral("«___» ______________ 20___ г."));
}

// The list counts from 0 and the columns from 1, so a heading's place in the list fixes the column
// its values must go to.
void writeHeadings(WorkbookSheet& sheet, int row, const QStringList& headings) {
    for (int c = 0; c < headings.size(); ++c)
        sheet.setText(row, c + 1, headings[c]);
    const CellRange range{row, 1, row, int(headings.size())};
    sheet.setWrap(range);
    sheet.setAlignment(range, HAlign::Center, VAlign::Center);
    sheet.setBold(range);
    sheet.setRowHeight(row, 75);
    sheet.setRepeatedRows(row, row);
}

// The registry numbers (column B) whole, and the table's rows from its headings on tall enough for their
// wrapped texts.
void fitRows(WorkbookSheet& sheet, int headingRow, int lastRow) {
    // A table without services has no rows under its headings, and the range from headingRow + 1
    // to lastRow would run backwards.
    if (lastRow > headingRow)
        WorkbookFit::fitColumn(sheet, 2, headingRow + 1, lastRow, 18, 30);
    for (int r = headingRow; r <= lastRow; ++r)
        WorkbookFit::fitRow(sheet, r);
}

QString unitText(const ServiceVolume& v) {
    if (v.okei.trimmed().isEmpty())
        return v.unit.trimmed();
    // Both texts go in through one arg call, so a percent sign in the unit is not taken for a
    // place marker.
    return QStringLiteral("%1 (%2)").arg(v.unit.trimmed(), v.okei.trimmed());
}

void buildNormatives(WorkbookSheet& sheet, const NormativeFormInput& in) {
    preparePage(sheet, in);
    QStringList headings{QStringLiteral("Наименование услуги"),
                         QStringLiteral("Уникальный номер реестровой записи"),
                         QStringLiteral("Единица измерения (код ОКЕИ)")};
    // The loop number is both the Group of the heading and the index into perUnit below, so the
    // groups with a cost per unit must have the values 0 to NormativeCount - 1, in the order of
    // the columns.
    for (int g = 0; g < CostGroups::NormativeCount; ++g)
        headings << QStringLiteral("%1, руб.").arg(CostGroups::code(Group(g)));
    headings << QStringLiteral("Nнепоср, руб.") << QStringLiteral("Nобщ, руб.")
             << QStringLiteral("Nбаз (итого), руб.");
    // Taken from the headings, so one more group moves the columns after it. With ten groups it is
    // 3 + 10 + 3 = 16: the groups fill columns 4 to 13, the three sums 14 to 16, and the approval
    // block stands in column 13.
    const int lastColumn = int(headings.size());
    writeApproval(sheet, in.settings, lastColumn - 3);
    sheet.setText(6, 1, Title);
    sheet.setBold(CellRange::cell(6, 1));
    sheet.setFontSize(CellRange::cell(6, 1), 12);
    sheet.merge({6, 1, 6, lastColumn});
    sheet.setHorizontalAlignment(CellRange::cell(6, 1), HAlign::Center);
    sheet.setText(7, 1, QStringLiteral("Расчет № %1 за %2").arg(in.result.npp).arg(period(in.result)));
    sheet.merge({7, 1, 7, lastColumn});
    sheet.setHorizontalAlignment(CellRange::cell(7, 1), HAlign::Center);

    sheet.setColumnWidth(1, 1, 40);
    sheet.setColumnWidth(2, 2, 18);
    sheet.setColumnWidth(3, 3, 16);
    sheet.setColumnWidth(4, lastColumn, 12);
    writeHeadings(sheet, TableHeaderRow, headings);

    int row = TableHeaderRow + 1;
    for (const ServiceNormative& s : in.result.services) {
        // The name goes in last, so a "%1" inside it stays as it is.
        sheet.setText(row, 1, QStringLiteral("%1. %2").arg(s.usl).arg(s.name));
        sheet.setText(row, 2, s.registry);
        sheet.setText(row, 3, unitText(s.volume));
        // Zeros here would read as a service that costs nothing, so the cells stay empty beside
        // the note.
        if (s.hasVolume) {
            for (int g = 0; g < CostGroups::NormativeCount; ++g)
                sheet.setNumber(row, 4 + g, rubles(s.perUnit[size_t(g)]));
            sheet.setNumber(row, lastColumn - 2, rubles(s.direct));
            sheet.setNumber(row, lastColumn - 1, rubles(s.common));
            sheet.setNumber(row, lastColumn, rubles(s.base));
        } else {
            sheet.setText(row, 4, QStringLiteral("объем не указан"));
        }
        ++row;
    }
    // With no services row - 1 is 9, the heading row itself, and the borders frame the headings
    // alone.
    const CellRange table{TableHeaderRow, 1, std::max(row - 1, TableHeaderRow), lastColumn};
    sheet.setBorders(table, AllBorders);
    // Here row is one past the last service, so with no services the range is still valid: the
    // single row 10.
    sheet.setWrap({TableHeaderRow + 1, 1, row, 1});
    sheet.setNumberFormat({TableHeaderRow + 1, 4, row, lastColumn}, NumberFormat::Grouped);
    fitRows(sheet, TableHeaderRow, row - 1);
}

void buildProvision(WorkbookSheet& sheet, const NormativeFormInput& in) {
    preparePage(sheet, in);
    const NormativeResult& r = in.result;
    sheet.setText(
        1, 1, QStringLiteral("Финансовое обеспечение выполнения государственного (муниципального) задания"));
    sheet.setBold(CellRange::cell(1, 1));
    sheet.setText(
        2, 1, QStringLiteral("R = Σ Nᵢ × Vᵢ − Σ Pᵢ × Vᵢ + УН; расчет № %1 за %2").arg(r.npp).arg(period(r)));
    // The order follows the calculation: columns 3, 4 and 5 multiply into 6, 6 times 7 gives 8,
    // and 9 times 7 gives 10. The column numbers below are written out, so a heading inserted here
    // means renumbering them.
    const QStringList headings{QStringLiteral("Наименование услуги"),
                               QStringLiteral("Уникальный номер реестровой записи"),
                               QStringLiteral("Nбаз, руб."),
                               QStringLiteral("Kотр"),
                               QStringLiteral("Kтер"),
                               QStringLiteral("N, руб."),
                               QStringLiteral("Объем плановый (V)"),
                               QStringLiteral("N × V, руб."),
                               QStringLiteral("Плата за единицу (P), руб."),
                               QStringLiteral("P × V, руб.")};
    constexpr int HeaderRow = 4;
    writeHeadings(sheet, HeaderRow, headings);
    sheet.setColumnWidth(1, 1, 40);
    sheet.setColumnWidth(2, 2, 18);
    sheet.setColumnWidth(3, 10, 14);
    int row = HeaderRow + 1;
    for (const ServiceNormative& s : r.services) {
        sheet.setText(row, 1, QStringLiteral("%1. %2").arg(s.usl).arg(s.name));
        sheet.setText(row, 2, s.registry);
        sheet.setNumber(row, 4, s.volume.kSector);
        sheet.setNumber(row, 5, s.volume.kTerritory);
        // A planned volume that was not given leaves the cell blank, which keeps it apart from a
        // planned volume of 0.
        if (s.volume.planned)
            sheet.setNumber(row, 7, *s.volume.planned);
        sheet.setNumber(row, 9, s.volume.fee);
        if (s.hasVolume) {
            sheet.setNumber(row, 3, rubles(s.base));
            sheet.setNumber(row, 6, rubles(s.normative));
            sheet.setNumber(row, 8, rubles(s.normativeTimesPlanned));
            sheet.setNumber(row, 10, rubles(s.fees));
        } else {
            sheet.setText(row, 3, QStringLiteral("объем не указан"));
        }
        // Columns 4, 5 and 7 are left out: they hold coefficients and a volume, not money.
        sheet.setNumberFormat({row, 3, row, 3}, NumberFormat::Grouped);
        sheet.setNumberFormat({row, 6, row, 6}, NumberFormat::Grouped);
        sheet.setNumberFormat({row, 8, row, 10}, NumberFormat::Grouped);
        ++row;
    }
    // Captures row by reference and moves it on, so the order of the calls is the order of the
    // lines. With N × V of 500.00, P × V of 120.00 and УН of 30.00 the last line shows 410.00.
    const auto total = [&](const QString& caption, Kopecks value) {
        sheet.setText(row, 1, caption);
        sheet.setNumber(row, 10, rubles(value));
        sheet.setNumberFormat(CellRange::cell(row, 10), NumberFormat::Grouped);
        sheet.setBold({row, 1, row, 10});
        ++row;
    };
    total(QStringLiteral("Σ N × V"), r.normativeTimesPlanned);
    total(QStringLiteral("Σ P × V"), r.fees);
    total(QStringLiteral("Налоги на имущество (УН)"), r.propertyTax);
    total(QStringLiteral("Финансовое обеспечение R"), r.provision);
    // The four total lines are written even with no services, when they fill rows 5 to 8, so this
    // range needs no guard.
    sheet.setBorders({HeaderRow, 1, row - 1, 10}, AllBorders);
    sheet.setWrap({HeaderRow + 1, 1, row - 1, 1});
    fitRows(sheet, HeaderRow, row - 1);
    // The note stands below the bordered table with one blank row between, since row is already
    // the first row after the totals.
    if (r.servicesWithoutVolume() > 0)
        sheet.setText(row + 1, 1,
                      QStringLiteral("Без фактического объема (не вошли в Σ N × V): %1 услуг")
                          .arg(r.servicesWithoutVolume()));
}
} // namespace

void buildNormativeForm(const NormativeFormInput& input, Workbook& book) {
    buildNormatives(book.addSheet(QStringLiteral("Нормативы")), input);
    buildProvision(book.addSheet(QStringLiteral("Финансовое обеспечение")), input);
}

void buildNormativeForm(const QSqlDatabase& db, int npp, Workbook& book, Progress& progress) {
    progress.start(3);
    // Braces evaluate from left to right, so a missing calculation throws before the settings and
    // the institution are read.
    const NormativeFormInput input{computeNormative(db, npp), NormativeSettings::load(db),
                                   institutionName(db), QDate::currentDate()};
    progress.step();
    buildNormativeForm(input, book);
    progress.step();
}

// For callers that show no progress: the local object only takes the steps.
void buildNormativeForm(const QSqlDatabase& db, int npp, Workbook& book) {
    Progress progress;
    buildNormativeForm(db, npp, book, progress);
}

void writeNormativeForm(const QSqlDatabase& db, int npp, const QString& path, FileAccess access) {
    Progress progress;
    // The lambda refers to this function's locals and parameters, so it must run before
    // writeReportFile returns. Building and writing share one progress object and so count on one
    // scale.
    writeReportFile(
        path, [&](Workbook& book) { buildNormativeForm(db, npp, book, progress); }, progress, access);
}
