#pragma once

#include "engine/calc/ReportFile.h"
#include "engine/io/Progress.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class Workbook;

// The hours distribution report of calculation `npp`: sheet "Неосновные" with the distributed hours of
// the non-core staff, sheet "Основные" with the loaded hours of the core staff. The position shown
// for an employee is his position in the month of `periodEnd` (none when the date is invalid).

// Read in one snapshot; a number missing from the journal is refused (CalculationMissing) before any
// sheet. Hours show with two decimals and grouped thousands ("# ##0.00"); every sheet prints as ReportPage
// says. A non-core employee's total that differs from his hours to distribute is coloured, and a line under
// the totals says what the colour means.

// The steps of the progress: reading and building three, writing the file the fourth.
constexpr int HoursReportSteps = 4;

// Fills `book`; a database failure is thrown and leaves in `book` what was built before it.
void buildHoursReport(const QSqlDatabase& db, int npp, QDate periodEnd, Workbook& book, Progress& progress);
void buildHoursReport(const QSqlDatabase& db, int npp, QDate periodEnd, Workbook& book);

// Builds the report and writes it to `path`; throws as writeReportFile.
void writeHoursReport(QSqlDatabase db, int npp, QDate periodEnd, const QString& path, Progress& progress,
                      FileAccess access = FileAccess::UserDefault);
void writeHoursReport(QSqlDatabase db, int npp, QDate periodEnd, const QString& path);
