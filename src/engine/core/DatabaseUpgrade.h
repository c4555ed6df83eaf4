#pragma once

#include "engine/core/ConnectionConfig.h"
#include "engine/core/SchemaVersion.h"

#include <QString>

#include <vector>

class Progress;

// Brings a database to the program's schema version: a backup first (Firebird's own, see
// DatabaseBackup.h), then the missing migrations through the owner's account ADM_KOV.
struct UpgradeOutcome {
    int fromVersion = 0;
    int toVersion = 0;
    QString backupFile; // empty when the database was already current
    std::vector<SchemaVersion::Migration> applied;
};

// `backupFile` empty: DatabaseBackup::upgradeBackupName (a database on a server gets its backup in
// `serverBackupFolder`). Throws SchemaVersion::VersionError for a newer database, KovError when the backup
// or a migration fails (the backup, when taken, is kept and named in the text).
UpgradeOutcome upgradeDatabase(const ConnectionConfig& config, QString backupFile,
                               const QString& serverBackupFolder, Progress* progress = nullptr);
