#pragma once

#include <QString>

#include <functional>

// Runs `write`, which writes a report to `file`, and says "written FILE" on standard output once the file
// holds it: the whole report, or the part a failed report still wrote (its ReportError is then thrown on,
// so that the command fails with status 1 and the failure's text).
void writeReportSaying(const QString& file, const std::function<void()>& write);
