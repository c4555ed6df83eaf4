/*
 * Runs gbak as a child process to write a backup or build a database, turning its verbose output
 * into progress steps and error text. Local results are first made under a temporary name carrying
 * the process number, then moved to the final name only after gbak has succeeded. Until then an
 * error, a cancellation or a shutdown signal removes the temporary file. A restore to a server has
 * no such file to move: gbak creates the database under its final name, and a failure it reports
 * leads to a drop there.
 */
#include "engine/core/DatabaseBackup.h"

#include "engine/core/DatabaseCreator.h"

#include "engine/core/Db.h"
#include "engine/core/EmbeddedEngine.h"
#include "engine/io/Progress.h"
#include "engine/platform/FileReplace.h"
#include "engine/platform/ShutdownSignals.h"
#include "engine/platform/UserIds.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <ibase.h>

namespace {
const QString Account = QLatin1String(ConnectionConfig::AdminAccount);

// The configured Firebird's own bin folder comes first, so that gbak matches the engine in use;
// the system's search path is only the fallback, also when that folder holds no gbak.
QString gbakPath(const ConnectionConfig& config) {
    QStringList folders;
    if (!config.firebirdHome.isEmpty())
        folders << QDir(config.firebirdHome).filePath(QStringLiteral("bin"));
    QString path =
        folders.isEmpty() ? QString() : QStandardPaths::findExecutable(QStringLiteral("gbak"), folders);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (path.isEmpty())
        throw KovError(QStringLiteral("Не найдена программа резервного копирования Firebird gbak (пакет "
                                      "firebird3.0-utils)"));
    return path;
}

// A file being written and the gbak writing it, for the shutdown handler: a signal ends gbak and takes
// the unfinished file away (both calls are safe in a signal handler).
struct Unfinished {
    // Encoded for the file system in advance, because a signal handler must not allocate memory to
    // convert a QString.
    QByteArray path;
    // 0 while no gbak runs. It is set back to 0 once gbak has ended, since the system may give the
    // same number to another process.
    qint64 gbak = 0;
};

// gbak is told to end first, then its file is removed. `data` must point to an Unfinished that
// outlives the guard it is registered with.
void dropUnfinished(void* data) {
    const auto* unfinished = static_cast<const Unfinished*>(data);
    UserIds::askToEnd(unfinished->gbak);
    removeFileCleanup(const_cast<char*>(unfinished->path.constData()));
}

// What gbak says as it goes: the tables it will copy (their definitions come first), then each table's
// data; from these the progress counts tables.
class GbakOutput {
public:
    explicit GbakOutput(Progress* progress) : progress_(progress) {}

    // Takes one trimmed line. An error line keeps only what follows the first "ERROR:";
    // "gbak:writing table KARTA" adds to the count, and "gbak:writing data for table KARTA" makes
    // a step with the status naming karta. Other lines are ignored.
    void line(const QString& text) {
        static const QRegularExpression table(QStringLiteral("^gbak:\\s*(writing|restoring) table (\\S+)$"));
        static const QRegularExpression data(
            QStringLiteral("^gbak:\\s*(writing|restoring) data for table (\\S+)$"));
        if (text.contains(QLatin1String("ERROR:"))) {
            errors_ << text.section(QLatin1String("ERROR:"), 1).trimmed();
            return;
        }
        if (table.match(text).hasMatch()) {
            ++tables_;
            return;
        }
        const QRegularExpressionMatch m = data.match(text);
        if (m.hasMatch() && progress_) {
            // The total is fixed at the first data line, when the definitions have been counted.
            // With 40 tables the progress starts at 41: 40 steps for the data and one that
            // finish() makes.
            if (!started_) {
                progress_->start(tables_ + 1);
                started_ = true;
            }
            progress_->setStatus(QStringLiteral("Таблица %1").arg(m.captured(2).toLower()));
            progress_->step();
        }
    }
    // Takes the step kept back for the end, covering the work gbak does after the last table's
    // data. Without a data line the progress was never started, so there is nothing to complete.
    void finish() {
        if (progress_ && started_)
            progress_->step();
    }
    QString errors() const { return errors_.join(QStringLiteral("; ")); }

private:
    Progress* progress_;
    int tables_ = 0;
    bool started_ = false;
    QStringList errors_;
};

// Runs gbak with `args` until it ends. Its standard input carries the password (when there is one) and is
// closed then, so gbak can never wait at its question for the next volume of a short backup. Returns
// gbak's error lines when it fails, empty when it succeeded.
QString runGbak(const ConnectionConfig& config, QStringList args, Unfinished& unfinished,
                Progress* progress) {
    EmbeddedEngine::prepare(config.firebirdHome); // the same engine settings as the program's own
    const QString password = config.passwordFor(Account);
    // Prepending in reverse gives "-verbose -user ADM_KOV" ahead of the caller's arguments.
    // Without -verbose gbak would not name the tables GbakOutput counts.
    args.prepend(Account);
    args.prepend(QStringLiteral("-user"));
    args.prepend(QStringLiteral("-verbose"));
    if (!password.isEmpty())
        args << QStringLiteral("-fetch_password") << QStringLiteral("stdin");
    QProcess gbak;
    // Errors and progress arrive in one stream, so the single reading loop sees both and neither
    // pipe can fill up unread and stall gbak.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(gbakPath(config), args);
    if (!gbak.waitForStarted(30000))
        throw KovError(QStringLiteral("Не удалось запустить gbak: %1").arg(gbak.errorString()));
    unfinished.gbak = gbak.processId();
    if (!password.isEmpty())
        gbak.write(password.toUtf8() + '\n');
    gbak.closeWriteChannel();

    GbakOutput output(progress);
    const auto readLines = [&] {
        while (gbak.canReadLine())
            output.line(QString::fromLocal8Bit(gbak.readLine()).trimmed());
    };
    while (gbak.state() != QProcess::NotRunning) {
        // The wait is limited to 100 ms so that a cancellation is noticed even while gbak is
        // silent over a large table.
        gbak.waitForReadyRead(100);
        readLines();
        if (progress && progress->cancelled()) {
            // gbak is waited for after the kill, because the caller deletes the unfinished file as
            // soon as Cancelled reaches it and gbak should no longer be writing then.
            gbak.kill();
            gbak.waitForFinished(10000);
            unfinished.gbak = 0;
            throw Cancelled();
        }
    }
    readLines();
    // canReadLine() needs a line end, so a last line without one is still in the buffer here; it
    // may be the error that explains the failure.
    const QByteArray rest = gbak.readAll();
    if (!rest.trimmed().isEmpty())
        output.line(QString::fromLocal8Bit(rest).trimmed());
    unfinished.gbak = 0;
    // The exit status decides, not the text: error lines from a run that ends normally with code 0
    // are dropped.
    if (gbak.exitStatus() == QProcess::NormalExit && gbak.exitCode() == 0) {
        output.finish();
        return {};
    }
    // Callers take an empty result for success, so a failure without any error line must still
    // return some text.
    const QString errors = output.errors();
    return errors.isEmpty() ? QStringLiteral("gbak завершился с кодом %1").arg(gbak.exitCode()) : errors;
}

// Moves a finished file into place: over an existing one only when `replace` is set, else never.
void moveIntoPlace(const QString& from, const QString& to, bool replace, const QString& existsText) {
    // The outcome of the move itself tells whether the name was taken, so a file that appeared
    // while gbak was running is noticed too. On failure the finished file is deleted, leaving no
    // temporary name behind.
    const FileReplace::Result moved =
        replace ? FileReplace::moveOver(from, to) : FileReplace::moveToFreeName(from, to);
    if (moved.placed())
        return;
    QFile::remove(from);
    if (moved.outcome == FileReplace::Outcome::TargetTaken)
        throw KovError(existsText);
    throw KovError(QStringLiteral("Не удалось поместить файл в %1: %2").arg(to, moved.reason));
}

QString existsText(const QString& database) {
    return QStringLiteral(
               "База данных %1 уже существует: поверх нее копия восстанавливается только по явному "
               "указанию (kovctl restore --replace)")
        .arg(database);
}

// Catches a wrong path before gbak starts. Whether the contents are a usable backup shows only in
// gbak's errors, see restoreFailureText.
void checkBackupFile(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists())
        throw KovError(QStringLiteral("Нет файла резервной копии %1").arg(file));
    if (!info.isFile())
        throw KovError(QStringLiteral("%1 — не файл резервной копии").arg(file));
}

// Why a restore failed, in words for the administrator: gbak's own text, and whether the backup itself is
// at fault (damaged, cut short, not a backup at all) rather than the target.
QString restoreFailureText(const QString& file, const QString& errors) {
    // Fragments of gbak's and the engine's messages. One of them anywhere in the joined error
    // text, in either case of letters, puts the blame on the backup.
    static const QStringList damaged = {
        QStringLiteral("backup incomplete"),      QStringLiteral("expected backup"),
        QStringLiteral("unexpected end of file"), QStringLiteral("backup version"),
        QStringLiteral("bad attribute"),          QStringLiteral("reading from backup file"),
    };
    for (const QString& sign : damaged)
        if (errors.contains(sign, Qt::CaseInsensitive))
            return QStringLiteral(
                       "Резервная копия %1 повреждена или неполна, база данных не восстановлена (%2)")
                .arg(file, errors);
    return QStringLiteral("База данных не восстановлена из %1: %2").arg(file, errors);
}

void restoreOnServer(const QString& file, const ConnectionConfig& target, bool replace, Progress* progress) {
    if (replace)
        throw KovError(QStringLiteral("На сервере база данных не заменяется: восстановите копию в новый файл "
                                      "и укажите его в FDConnectionDefs.ini"));
    Unfinished unfinished;
    const QString errors = runGbak(target, {QStringLiteral("-create_database"), file, target.displayName()},
                                   unfinished, progress);
    if (errors.isEmpty())
        return;
    // Must stay ahead of the drop below: here gbak refused because the database was there before,
    // and dropping it would destroy somebody's data.
    if (errors.contains(QLatin1String("already exists"), Qt::CaseInsensitive))
        throw KovError(existsText(target.displayName()));
    DatabaseCreator::dropOnServer(target);
    throw KovError(restoreFailureText(file, errors));
}
} // namespace

namespace DatabaseBackup {
void backup(const ConnectionConfig& config, const QString& file, Progress* progress) {
    const QString target = QFileInfo(file).absoluteFilePath();
    if (QFileInfo(target).isDir())
        throw KovError(QStringLiteral("%1 — это папка, а не файл резервной копии").arg(target));
    if (!QFileInfo(target).absoluteDir().exists())
        throw KovError(QStringLiteral("Нет папки %1").arg(QFileInfo(target).absolutePath()));
    // For /data/kov.fbk and process 4210 this is /data/kov.fbk.4210.writing. The process number
    // keeps two programs backing up to the same name out of each other's file.
    const QString writing =
        QStringLiteral("%1.%2.writing").arg(target).arg(QCoreApplication::applicationPid());
    // Declared before the guard, so it is destroyed after it and the handler's pointer stays valid
    // for as long as the guard is registered.
    Unfinished unfinished{QFile::encodeName(writing)};
    ShutdownCleanupGuard dropOnSignal(dropUnfinished, &unfinished);
    QString errors;
    // runGbak throws on cancellation or when gbak cannot start, and returns text when gbak itself
    // fails; both ways need the file removed.
    try {
        errors = runGbak(config, {QStringLiteral("-backup_database"), config.displayName(), writing},
                         unfinished, progress);
    } catch (...) {
        QFile::remove(writing);
        throw;
    }
    if (!errors.isEmpty()) {
        QFile::remove(writing);
        throw KovError(QStringLiteral("Резервная копия не сделана: %1").arg(errors));
    }
    // An older backup of this name stays untouched up to this point.
    moveIntoPlace(writing, target, true, QString());
}

void restore(const QString& file, const ConnectionConfig& target, bool replace, Progress* progress) {
    checkBackupFile(file);
    const QString source = QFileInfo(file).absoluteFilePath();
    if (!target.server.isEmpty()) {
        restoreOnServer(source, target, replace, progress);
        return;
    }
    const QString problem = target.embeddedPathProblem();
    if (!problem.isEmpty())
        throw KovError(problem);
    const QString database = QFileInfo(target.database).absoluteFilePath();
    if (QFileInfo(database).isDir())
        throw KovError(QStringLiteral("%1 — это папка, а не файл базы данных").arg(database));
    // An early answer that spares a long restore; the move at the end decides again, as the file
    // may appear meanwhile.
    if (!replace && QFileInfo::exists(database))
        throw KovError(existsText(database));
    if (!QFileInfo(database).absoluteDir().exists())
        throw KovError(QStringLiteral("Нет папки %1").arg(QFileInfo(database).absolutePath()));

    // Only the path differs from the target's configuration, so gbak runs with the same engine
    // folder and password.
    ConnectionConfig aside = target;
    aside.database = QStringLiteral("%1.%2.restoring").arg(database).arg(QCoreApplication::applicationPid());
    QFile::remove(aside.database); // left by a process of the same number, long gone
    Unfinished unfinished{QFile::encodeName(aside.database)};
    ShutdownCleanupGuard dropOnSignal(dropUnfinished, &unfinished);
    QString errors;
    try {
        errors = runGbak(aside, {QStringLiteral("-create_database"), source, aside.database}, unfinished,
                         progress);
    } catch (...) {
        QFile::remove(aside.database);
        throw;
    }
    if (!errors.isEmpty()) {
        QFile::remove(aside.database);
        throw KovError(restoreFailureText(source, errors));
    }
    // `replace` is passed on, so without it even a database created during the restore is left
    // alone.
    moveIntoPlace(aside.database, database, replace, existsText(database));
}

// Version 3 of kov.2.fdb gives "kov.2-v3-<date>-<time>.fbk", as only the last suffix is cut off.
// The local time down to the second keeps repeated attempts apart.
QString upgradeBackupName(const ConnectionConfig& config, int version, const QString& serverFolder) {
    const QFileInfo database(config.database);
    const QString name = QStringLiteral("%1-v%2-%3.fbk")
                             .arg(database.completeBaseName())
                             .arg(version)
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QDir folder = config.server.isEmpty() ? database.absoluteDir() : QDir(serverFolder);
    return folder.absoluteFilePath(name);
}
} // namespace DatabaseBackup
