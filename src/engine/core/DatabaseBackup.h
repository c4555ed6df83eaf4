#pragma once

#include "engine/core/ConnectionConfig.h"

#include <QString>

class Progress;

// Backup and restore through Firebird's own backup tool gbak (package firebird3.0-utils): the engine's
// consistent copy of a database in use, for the embedded engine and a server alike, never a copy of the
// file. gbak works as a client: the backup file is on this machine also when the database is on a server.
// It signs in as ADM_KOV, the databases' owner; a password goes to it through its standard input, never
// on its command line.
namespace DatabaseBackup {
// Writes a backup of the database to `file`. The file appears only when complete: it is written beside
// (“<file>.<process>.writing”) and moved into place, replacing an older backup of that name.
// Throws KovError when gbak is missing or fails (nothing is left behind), Cancelled when the progress's
// caller cancelled.
void backup(const ConnectionConfig& config, const QString& file, Progress* progress = nullptr);

// Restores the backup `file` as the database `target`. An existing database is replaced only when
// `replace` is set; the database is built aside (“<target>.<process>.restoring”) and moved into place
// only when complete, so a failed or cancelled restore leaves the target as it was. A damaged or
// truncated backup is refused with a message saying so. On a server, where the program cannot move the
// server's files, a restore only creates a new database (a failed one is dropped) and `replace` is
// refused.
void restore(const QString& file, const ConnectionConfig& target, bool replace, Progress* progress = nullptr);

// The name of the backup taken before an upgrade: "<database>-v<version>-<date>-<time>.fbk", beside an
// embedded database, in `serverFolder` for a database on a server.
QString upgradeBackupName(const ConnectionConfig& config, int version, const QString& serverFolder);
} // namespace DatabaseBackup
