/*
 * Compares the database's schema version with the program's and, when it is behind, takes a backup
 * and then runs the missing migrations over one owner connection. The order matters: nothing is
 * migrated until the backup has succeeded, and its name is then carried in the outcome or in the
 * error text.
 */
#include "engine/core/DatabaseUpgrade.h"

#include "engine/audit/ChangeLog.h"
#include "engine/core/DatabaseBackup.h"
#include "engine/io/Progress.h"

namespace {
const QString ConnectionName = QStringLiteral("kov_upgrade");

// One ADM_KOV connection for the upgrade, closed on every way out.
class UpgradeConnection {
public:
    explicit UpgradeConnection(const ConnectionConfig& config)
        : db_(openConnection(config, QLatin1String(ConnectionConfig::AdminAccount), ConnectionName)) {}
    ~UpgradeConnection() {
        // The member's own handle is let go first: Qt expects no QSqlDatabase copy to be in use
        // when a named connection is removed.
        db_ = QSqlDatabase();
        closeConnection(ConnectionName);
    }
    // A copy's destructor would close the shared named connection under the original.
    UpgradeConnection(const UpgradeConnection&) = delete;
    UpgradeConnection& operator=(const UpgradeConnection&) = delete;
    const QSqlDatabase& db() const { return db_; }

private:
    QSqlDatabase db_;
};
} // namespace

UpgradeOutcome upgradeDatabase(const ConnectionConfig& config, QString backupFile,
                               const QString& serverBackupFolder, Progress* progress,
                               const Upgrader& upgrader) {
    UpgradeOutcome outcome;
    UpgradeConnection connection(config);
    outcome.fromVersion = SchemaVersion::of(connection.db());
    outcome.toVersion = SchemaVersion::programVersion();
    // Both checks come before the backup, so a newer or current database costs no copy.
    if (outcome.fromVersion > outcome.toVersion)
        throw SchemaVersion::VersionError(outcome.fromVersion, outcome.toVersion);
    if (outcome.fromVersion == outcome.toVersion)
        return outcome;

    if (backupFile.isEmpty())
        backupFile = DatabaseBackup::upgradeBackupName(config, outcome.fromVersion, serverBackupFolder);
    if (progress)
        progress->setStatus(QStringLiteral("Резервная копия %1").arg(backupFile));
    DatabaseBackup::backup(config, backupFile, progress);
    outcome.backupFile = backupFile;

    // One step per migration, each counted as it begins; the last ends the progress.
    if (progress)
        progress->start(outcome.toVersion - outcome.fromVersion + 1);
    try {
        // Must precede the migrations, whose change log entries are to carry this name.
        if (!upgrader.user.isEmpty())
            ChangeLog::identify(connection.db(), upgrader.user, upgrader.workstation);
        outcome.applied = SchemaVersion::upgrade(
            connection.db(),
            [&](const SchemaVersion::Migration& m) {
                if (!progress)
                    return;
                // A cancellation is noticed here as a migration begins, not in the middle of one.
                progress->checkCancelled();
                progress->setStatus(QStringLiteral("Обновление: %1").arg(m.name));
                progress->step();
            },
            SchemaVersion::Logging::ToChangeLog);
    } catch (const Cancelled&) {
        throw;
    } catch (const KovError& e) {
        // The administrator needs the backup's name most when a migration has failed, so it is
        // added to the original text.
        throw KovError(
            QStringLiteral("%1\nРезервная копия базы данных до обновления: %2").arg(e.text(), backupFile));
    }
    // From version 3 to 5 the progress has 3 steps: two migrations and this one.
    if (progress)
        progress->step();
    return outcome;
}
