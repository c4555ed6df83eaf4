#pragma once

#include "engine/core/ConnectionConfig.h"
#include "engine/core/DatabaseUpgrade.h"

#include <QString>

// The administrator's work on the database as a whole, each with a progress window and its outcome in a
// message: the upgrade offered at sign-in, and the "Сервис" menu's backup and restore.

// Upgrades the database to the program's version after a backup beside it (see upgradeDatabase), the
// change log naming `upgrader`. True when the database is current afterwards.
bool RunUpgrade(const ConnectionConfig& config, const Upgrader& upgrader);
// Writes a backup of the database to `file`. True when it was written.
bool RunBackup(const ConnectionConfig& config, const QString& file);
// Restores the backup `file` as a new database `target` (a file path, or host:path on a server); an
// existing database is never replaced from here. True when it was restored.
bool RunRestore(const ConnectionConfig& config, const QString& file, const QString& target);

// The menu items: ask for the files, then run the above on the session's database.
void ShowBackup();
void ShowRestore();
