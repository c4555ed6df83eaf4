/*
 * Runs a report's writer and prints the file's absolute path after success, or after a failure
 * that left part of the report written.
 */
#include "WrittenReport.h"

#include "KovctlContext.h"

#include "engine/calc/ReportFile.h"

#include <QDir>
#include <QFileInfo>

void writeReportSaying(const QString& file, const std::function<void()>& write) {
    const auto sayWritten = [&file] {
        out(QStringLiteral("written %1").arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
    };
    try {
        // An exception other than ReportError passes through with nothing printed.
        write();
    } catch (const ReportError& e) {
        if (e.partWritten())
            sayWritten();
        throw;
    }
    sayWritten();
}
