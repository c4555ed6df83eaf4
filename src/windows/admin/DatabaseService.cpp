/*
 * Runs the long operations on a whole database, each inside withProgress(), which owns the
 * progress window and turns cancellation and failures into messages and a false result. The Run
 * functions add the call to the engine and the message of success. The Show functions serve the
 * menu: they ask for the files, stop quietly when the user cancels, and hand the session's
 * configuration to the matching Run function.
 */
#include "windows/admin/DatabaseService.h"

#include "engine/core/DatabaseBackup.h"
#include "engine/core/DatabaseUpgrade.h"
#include "engine/io/Progress.h"
#include "windows/core/Udm.h"
#include "windows/forms/FileDialogs.h"
#include "windows/service/Messages.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QProgressDialog>

#include <functional>

namespace {
const QString BackupFilter = QStringLiteral("Резервные копии (*.fbk)");

// Runs `work` under a progress window whose button cancels it; a failure is shown in an error message.
bool withProgress(const QString& title, const std::function<void(Progress&)>& work) {
    // A range of 0 to 0 shows a busy indicator until the work reports its number of steps.
    QProgressDialog dialog(title, QStringLiteral("Отмена"), 0, 0, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    // By default the dialog resets and hides itself on reaching its maximum. Work may still be
    // going on then, so the window stays until this function ends or hides it.
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setMinimumWidth(480);
    dialog.show();
    // The work runs inside this call with no event loop of its own. Handling events at each report
    // is what repaints the window and lets a click on "Отмена" arrive.
    Progress progress([&dialog, &title](const Progress& p) {
        dialog.setMaximum(p.steps());
        dialog.setValue(p.position());
        dialog.setLabelText(p.status().isEmpty() ? title : p.status());
        QCoreApplication::processEvents();
    });
    // The click only marks the progress as cancelled; the window's work ends when Cancelled is
    // thrown out of it and caught below.
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&progress] { progress.cancel(); });
    // Lets the window appear before the work makes its first report.
    QCoreApplication::processEvents();
    try {
        work(progress);
        return true;
    } catch (const Cancelled& e) {
        // The progress window is application-modal and would otherwise stay up beside the message.
        dialog.hide();
        Msg::information(e.text());
    } catch (const KovError& e) {
        dialog.hide();
        Msg::error(e.text());
    }
    return false;
}
} // namespace

bool RunUpgrade(const ConnectionConfig& config, const Upgrader& upgrader) {
    // Declared outside the lambda, which fills it by reference, so the result is still there for
    // the message below.
    UpgradeOutcome outcome;
    if (!withProgress(QStringLiteral("Обновление базы данных"), [&](Progress& progress) {
            outcome = upgradeDatabase(config, QString(), QDir::homePath(), &progress, upgrader);
        }))
        return false;
    // Nothing applied means there was no upgrade to report: the function returns true without a
    // message.
    if (!outcome.applied.empty())
        Msg::information(QStringLiteral("База данных обновлена с версии %1 до версии %2.\nРезервная копия до "
                                        "обновления: %3")
                             .arg(outcome.fromVersion)
                             .arg(outcome.toVersion)
                             .arg(QDir::toNativeSeparators(outcome.backupFile)));
    return true;
}

bool RunBackup(const ConnectionConfig& config, const QString& file) {
    if (!withProgress(QStringLiteral("Резервная копия"),
                      [&](Progress& progress) { DatabaseBackup::backup(config, file, &progress); }))
        return false;
    Msg::information(QStringLiteral("Резервная копия записана в %1").arg(QDir::toNativeSeparators(file)));
    return true;
}

bool RunRestore(const ConnectionConfig& config, const QString& file, const QString& target) {
    // A copy, so that naming the new database leaves the caller's configuration, for the menu the
    // session's own, pointing at the current one.
    ConnectionConfig restored = config;
    restored.overrideDatabase(target);
    if (!withProgress(QStringLiteral("Восстановление"),
                      [&](Progress& progress) { DatabaseBackup::restore(file, restored, false, &progress); }))
        return false;
    Msg::information(QStringLiteral("База данных восстановлена: %1\nЧтобы работать с ней, укажите ее в "
                                    "FDConnectionDefs.ini")
                         .arg(QDir::toNativeSeparators(restored.displayName())));
    return true;
}

void ShowBackup() {
    // Without the data module there is no session whose configuration could be used.
    if (!dm)
        return;
    const ConnectionConfig& config = dm->config();
    // Only the last extension is dropped: "kov.old.fdb" gives "kov.old-", then the date and time
    // to the minute, then ".fbk". Both values go into one arg() call, so a "%2" inside a file name
    // is not taken for a placeholder.
    const QString suggested =
        QStringLiteral("%1-%2.fbk")
            .arg(QFileInfo(config.database).completeBaseName(),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")));
    FileDialogs::Request request;
    request.purpose = QStringLiteral("Backup");
    request.title = QStringLiteral("Резервная копия");
    request.filter = BackupFilter;
    request.suggestedName = suggested;
    const QString file = FileDialogs::saveFile(QApplication::activeWindow(), request);
    if (!file.isEmpty())
        RunBackup(config, file);
}

void ShowRestore() {
    if (!dm)
        return;
    const ConnectionConfig& config = dm->config();
    FileDialogs::Request backup;
    backup.purpose = QStringLiteral("Backup");
    backup.title = QStringLiteral("Восстановление: резервная копия");
    backup.filter = BackupFilter;
    const QString file = FileDialogs::openFile(QApplication::activeWindow(), backup);
    if (file.isEmpty())
        return;
    QString target;
    // An empty server means a database opened as a local file, so the target is picked as a file.
    // Otherwise it is a path on the server's machine, which a local file dialog cannot browse, and
    // it is typed instead.
    if (config.server.isEmpty()) {
        // A new file only: the engine refuses one that exists, so the dialog asks nothing about replacing.
        FileDialogs::Request database;
        database.purpose = QStringLiteral("Database");
        database.title = QStringLiteral("Восстановление: новая база данных");
        database.filter = QStringLiteral("Базы данных (*.fdb)");
        database.fallbackFolder = QFileInfo(config.database).absolutePath();
        target = FileDialogs::saveFile(QApplication::activeWindow(), database, false);
    } else {
        // The text starts with the current server: for "srv" the user sees "srv:" and adds the
        // path.
        target = QInputDialog::getText(QApplication::activeWindow(), QStringLiteral("Восстановление"),
                                       QStringLiteral("Новая база данных на сервере (сервер:путь):"),
                                       QLineEdit::Normal, config.server + QStringLiteral(":"));
    }
    // Cancelling either question leaves the target empty, and nothing is restored. Blanks around a
    // typed path are dropped.
    if (!target.trimmed().isEmpty())
        RunRestore(config, file, target.trimmed());
}
