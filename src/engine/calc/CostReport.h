#pragma once

#include "engine/calc/ReportFile.h"

#include <QSqlDatabase>
#include <QString>

class Workbook;

// The cost distribution report of calculation `npp`: sheet "Расчет" with every common cost line and its
// shares per service, sheet "Распределенные" with every direct cost line and its amounts per service.
// Reads only stored results, so a number never run gives the headers and zero totals.

// Fills `book`; a database failure is thrown and leaves in `book` what was built before it.
void buildCostReport(const QSqlDatabase& db, int npp, Workbook& book);

// Builds the report and writes it to `path` (see ReportResult).
ReportResult writeCostReport(QSqlDatabase db, int npp, const QString& path);
