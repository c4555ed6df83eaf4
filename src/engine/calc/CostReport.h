#pragma once

#include "engine/calc/ReportFile.h"
#include "engine/io/Progress.h"

#include <QSqlDatabase>
#include <QString>

class Workbook;

// The cost distribution report of calculation `npp`: sheet "Расчет" with every common cost line and its
// shares per service, sheet "Распределенные" with every direct cost line and its amounts per service,
// sheet "Итоги по услугам" with each service's direct + common = total (CostSummarySheet).
// Reads only stored results, in one snapshot: a number of the journal never run gives the headers and
// zero totals; a number missing from the journal is refused (CalculationMissing) before any sheet.
// Amounts show as money ("# ##0.00"); every sheet prints as ReportPage says.

// With sheet "Источники" after the others: each amount's workbook rows (see CostSourcesSheet).
enum class CostReportSources { Without, With };

// The steps of the progress: reading and building three, writing the file the fourth.
constexpr int CostReportSteps = 4;

// Fills `book`; a database failure is thrown and leaves in `book` what was built before it.
void buildCostReport(const QSqlDatabase& db, int npp, Workbook& book, Progress& progress,
                     CostReportSources sources = CostReportSources::Without);
void buildCostReport(const QSqlDatabase& db, int npp, Workbook& book,
                     CostReportSources sources = CostReportSources::Without);

// Builds the report and writes it to `path`; throws as writeReportFile.
void writeCostReport(QSqlDatabase db, int npp, const QString& path, Progress& progress,
                     FileAccess access = FileAccess::UserDefault,
                     CostReportSources sources = CostReportSources::Without);
void writeCostReport(QSqlDatabase db, int npp, const QString& path,
                     CostReportSources sources = CostReportSources::Without);
