#include "engine/calc/ReportFile.h"

#include "engine/core/Db.h"
#include "engine/io/WorkbookModel.h"
#include "engine/io/WorkbookWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

ReportResult writeReportFile(const QString& path, const std::function<void(Workbook&)>& build) {
    ReportResult result;
    Workbook book;
    QString buildFailure;
    try {
        build(book);
    } catch (const KovError& e) {
        buildFailure = e.text();
    } catch (const std::exception& e) {
        buildFailure = QString::fromLocal8Bit(e.what());
    }

    try {
        if (!book.sheets().empty()) {
            writeWorkbook(book, path);
            result.fileWritten = true;
        }
    } catch (const KovError& e) {
        result.failure = e.text();
    }
    if (!buildFailure.isEmpty())
        result.failure =
            result.failure.isEmpty() ? buildFailure : buildFailure + QLatin1Char('\n') + result.failure;
    result.completed = result.fileWritten && result.failure.isEmpty();
    return result;
}

QString newReportFilePath(const QString& baseName) {
    QDir dir(QDir::tempPath());
    const QString folder = QStringLiteral("kov-reports");
    if (!dir.mkpath(folder))
        throw KovError(QStringLiteral("Не удалось создать папку %1")
                           .arg(QDir::toNativeSeparators(dir.filePath(folder))));
    dir.cd(folder);
    const QString stem = baseName + QLatin1Char(' ') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hhmmss"));
    QString path = dir.filePath(stem + QStringLiteral(".xlsx"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).xlsx").arg(stem).arg(n));
    return path;
}
