#pragma once

#include "engine/io/WorkbookWriter.h"

#include <QString>

#include <functional>

class Progress;
class Workbook;

// What became of a report: whether it was built whole, and whether its file was written. A failure
// while building leaves the file with what was built up to that point.
struct ReportResult {
    bool completed = false;          // every part was built and the file written
    bool fileWritten = false;        // the file at the path holds the workbook (whole or in part)
    bool calculationMissing = false; // refused: the number is not in the journal; nothing was written
    QString failure;                 // what failed, in the failure's own words; empty when completed
};

// Builds a workbook with `build` and writes it to `path`. Whatever `build` throws is caught and
// returned as the failure; the sheets it filled so far are still written. A refused number
// (CalculationMissing) writes nothing. The writing takes the progress's last step.
ReportResult writeReportFile(const QString& path, const std::function<void(Workbook&)>& build,
                             Progress& progress, FileAccess access = FileAccess::UserDefault);
ReportResult writeReportFile(const QString& path, const std::function<void(Workbook&)>& build);

// The user's own folder for the reports the calculation window opens: "kov/reports" in the user's cache
// folder (the runtime folder when there is no home), made and kept readable by the user alone (0700).
// Throws KovError when it cannot be made private (another account's folder, not a folder).
QString reportFolder();

// A new, not yet existing file name in reportFolder(), made of `baseName`, the time and a number where
// needed: "Затраты по услугам 7 2024-05-01 101502.xlsx". The first call of a process also removes the
// reports older than ReportKeepDays from the folder.
QString newReportFilePath(const QString& baseName);

// Reports are kept this many days; the spreadsheet application has them open for the user meanwhile.
constexpr int ReportKeepDays = 3;

// Removes the reports (.xlsx and left-over .part files) last changed more than `days` days ago from
// `folder`; returns how many were removed.
int removeOldReports(const QString& folder, int days = ReportKeepDays);
