#pragma once

#include "engine/core/KovError.h"
#include "engine/io/WorkbookWriter.h"

#include <QString>

#include <functional>

class Progress;
class Workbook;

// A report that failed while it was built or written, in the failure's own words (the build's failure,
// then the writing's, one a line). A build that failed part way still writes the sheets it filled:
// partWritten() says the file at the path holds that part.
class ReportError : public KovError {
public:
    ReportError(const QString& text, bool partWritten) : KovError(text), partWritten_(partWritten) {}
    bool partWritten() const { return partWritten_; }

private:
    bool partWritten_;
};

// Builds a workbook with `build` and writes it to `path`. A refused number (CalculationMissing) is thrown
// on as it is and writes nothing. Any other failure of `build` still writes the sheets filled so far and
// is thrown as ReportError (partWritten() when they could be written); a failure to write the file alone
// is a ReportError with the writer's text ("Диск заполнен: …"). The writing takes the progress's last step.
void writeReportFile(const QString& path, const std::function<void(Workbook&)>& build, Progress& progress,
                     FileAccess access = FileAccess::UserDefault);
void writeReportFile(const QString& path, const std::function<void(Workbook&)>& build);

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
