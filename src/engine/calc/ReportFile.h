#pragma once

#include <QString>

#include <functional>

class Workbook;

// What became of a report: whether it was built whole, and whether its file was written. A failure
// while building leaves the file with what was built up to that point.
struct ReportResult {
    bool completed = false;   // every part was built and the file written
    bool fileWritten = false; // the file at the path holds the workbook (whole or in part)
    QString failure;          // what failed, in the failure's own words; empty when completed
};

// Builds a workbook with `build` and writes it to `path`. Whatever `build` throws is caught and
// returned as the failure; the sheets it filled so far are still written.
ReportResult writeReportFile(const QString& path, const std::function<void(Workbook&)>& build);

// A new, not yet existing file name for a report in the user's temporary folder ("kov-reports"),
// made of `baseName`, the time and a number where needed: "Затраты по услугам 7 2024-05-01 101502.xlsx".
QString newReportFilePath(const QString& baseName);
