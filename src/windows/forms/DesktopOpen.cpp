#include "windows/forms/DesktopOpen.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {
// How long the opener's failure is waited for: it fails within a second or two when it fails at all.
constexpr int WatchMilliseconds = 20000;

void openThroughToolkit(const QString& path, const std::function<void()>& failed) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)) && failed)
        QTimer::singleShot(0, failed);
}
} // namespace

void openWithDesktop(const QString& path, std::function<void()> failed) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        openThroughToolkit(path, failed);
        return;
    }
    // No parent: the process object is deleted when the opener ends, never while it runs (that would
    // kill it), so one still running when the program exits is left to run.
    auto* process = new QProcess;
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto watching = std::make_shared<bool>(true);
    auto report = [watching, failed] {
        if (*watching && failed)
            failed();
        *watching = false;
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             report();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return; // the end of a started opener comes through finished()
        report();
        process->deleteLater();
    });
    QTimer::singleShot(WatchMilliseconds, process, [watching] { *watching = false; });
    process->start(opener, {path});
#else
    openThroughToolkit(path, failed);
#endif
}
