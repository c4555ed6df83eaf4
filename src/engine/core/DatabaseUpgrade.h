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

// Who upgrades, as the change log names him: the program's user and the workstation. Left empty, the
// entries name the owner's account and the client's address.
struct Upgrader {
    QString user;
    QString workstation;
};

// `backupFile` empty: DatabaseBackup::upgradeBackupName (a database on a server gets its backup in
// `serverBackupFolder`). Each applied migration leaves its entry in the change log, in its own transaction
// (see UpgradeLog.h). Throws SchemaVersion::VersionError for a newer database, KovError when the backup or
// a migration fails (the backup, when taken, is kept and named in the text).
UpgradeOutcome upgradeDatabase(const ConnectionConfig& config, QString backupFile,
                               const QString& serverBackupFolder, Progress* progress = nullptr,
                               const Upgrader& upgrader = {});
