/*
 * Starts kovctl, feeds it the whole input and waits for its end. A start over 10 seconds or a run
 * over 120 gives the default result with exit code -1.
 */
#include "KovctlProcess.h"

#include <QProcess>

KovctlResult runKovctl(const QString& database, const QStringList& args, const QByteArray& input,
                       const QString& folder) {
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    QStringList all = args;
    if (!database.isEmpty())
        all = QStringList{QStringLiteral("--db"), database} + args;
    p.start(QStringLiteral(KOV_BINARY_DIR "/kovctl"), all);
    if (!p.waitForStarted(10000))
        return {};
    p.write(input);
    // Ends kovctl's standard input; a command that reads to the end would otherwise wait.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return {};
    KovctlResult r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
