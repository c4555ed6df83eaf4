/*
 * Builds a report workbook in memory, writes it to disk, and looks after the folder where
 * generated reports are kept. A failed build does not stop the writing if sheets already exist:
 * both failures are collected and thrown together at the end. For a generated path, the folder is
 * found and restricted first, old files are cleared once per process, and then an unused name is
 * picked.
 */
#include "engine/calc/ReportFile.h"

#include "engine/calc/ReportData.h"
#include "engine/core/Db.h"
#include "engine/io/Progress.h"
#include "engine/io/WorkbookModel.h"
#include "engine/platform/FileModes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

void writeReportFile(const QString& path, const std::function<void(Workbook&)>& build, Progress& progress,
                     FileAccess access) {
    Workbook book;
    QString buildFailure;
    try {
        build(book);
    } catch (const CalculationMissing&) {
        // This handler must stay ahead of the KovError one, its base class, which would otherwise
        // turn a missing calculation into a build failure and go on to the writing.
        throw;
    } catch (const KovError& e) {
        buildFailure = e.text();
    } catch (const std::exception& e) {
        buildFailure = QString::fromLocal8Bit(e.what());
    }

    QString writeFailure;
    bool written = false;
    try {
        // A build that failed before its first sheet leaves nothing to write; a whole one is always written
        // (an empty workbook is refused by the writer).
        if (buildFailure.isEmpty() || !book.sheets().empty()) {
            progress.setStatus(QStringLiteral("Запись книги..."));
            writeWorkbook(book, path, access);
            // The last step is counted only after the write has returned, so a failed write leaves
            // the progress short of its end.
            progress.step();
            written = true;
        }
    } catch (const KovError& e) {
        writeFailure = e.text();
    }
    if (buildFailure.isEmpty() && writeFailure.isEmpty())
        return;
    QStringList failures;
    for (const QString& failure : {buildFailure, writeFailure})
        if (!failure.isEmpty())
            failures << failure;
    // The build failure comes first, one per line. The flag tells the catcher whether a file was
    // written, which may then be an incomplete report.
    throw ReportError(failures.join(QLatin1Char('\n')), written);
}

void writeReportFile(const QString& path, const std::function<void(Workbook&)>& build) {
    Progress progress;
    writeReportFile(path, build, progress);
}

QString reportFolder() {
    // The generic cache location does not depend on the application's name, so programs of the
    // same user share one folder. The runtime location is tried only when there is no cache
    // location.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        throw KovError(
            QStringLiteral("Не найдена папка пользователя для отчетов (не задана домашняя папка)"));
    const QString folder = QDir(base).filePath(QStringLiteral("kov/reports"));
    auto refuse = [&folder](const QString& why) {
        return KovError(
            QStringLiteral("Папка отчетов %1 недоступна: %2").arg(QDir::toNativeSeparators(folder), why));
    };
    // mkpath also succeeds when the folder already exists, so the access restriction below is
    // applied on every call and not just at creation.
    if (!QDir().mkpath(folder))
        throw refuse(QStringLiteral("не удалось ее создать"));
    // Reports hold names, personnel numbers, hours and money: the folder is the user's alone.
    if (const QString problem = FileModes::makePrivateFolder(folder); !problem.isEmpty())
        throw refuse(problem);
    return folder;
}

int removeOldReports(const QString& folder, int days) {
    // Age is counted from the last modification: with 7 days, a file changed 8 days ago goes and
    // one changed 6 days ago stays. Subfolders and symbolic links are left alone, and a file that
    // cannot be deleted is skipped without being counted.
    const QDateTime before = QDateTime::currentDateTime().addDays(-days);
    int removed = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("*.xlsx"), QStringLiteral("*.part")}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& file : files)
        if (file.lastModified() < before && QFile::remove(file.filePath()))
            ++removed;
    return removed;
}

QString newReportFilePath(const QString& baseName) {
    const QString folder = reportFolder();
    static bool cleaned = false;
    if (!cleaned) {
        // Set before the cleaning, so that it is tried once per process whatever its outcome.
        cleaned = true;
        removeOldReports(folder);
    }
    const QDir dir(folder);
    const QString stem = baseName + QLatin1Char(' ') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hhmmss"));
    QString path = dir.filePath(stem + QStringLiteral(".xlsx"));
    // Names differ by the second; a second report in the same second gets " (2)", the next " (3)".
    // The path is only chosen here, and no file is created to hold it.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).xlsx").arg(stem).arg(n));
    return path;
}
