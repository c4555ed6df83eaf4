#pragma once

#include "engine/core/Db.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The schema version of a database and the numbered migrations that bring it to the program's version.
//
// A database records its version in the one-row table dbver. One made before versions were kept has no
// such table and is version 1: the schema of db/schema.sql with db/grants.sql. Each later version is one
// file db/migrations/NNN_what.sql, NNN its number (002, 003, ...), compiled into the program; the
// program's version is the highest number. A new database is built the same way as an old one is
// upgraded: version 1, then every migration in order, so the migrations are the one description of every
// change.
//
// A migration is a script of statements (each ended by ";" at the end of a line; "set term" as in isql
// for bodies of triggers and procedures). It runs in one transaction, which also records its version.
// Firebird lets a table created in a transaction be used only after that transaction commits: a line
// "commit;" ends a part of the migration there. Every part commits by itself and notes in dbver how many
// parts are done, so that an interrupted upgrade goes on after the last committed part; the version is
// written with the last part, so until then the previous program still opens the database. The parts
// before the last must therefore leave a database the previous version can work with (new tables and
// columns, nothing taken away).
namespace SchemaVersion {
struct Migration {
    int number = 0;
    QString name;         // the file's name, "002_schema_version.sql"
    QString resourcePath; // where the program keeps it
};

// Every migration, in order of their numbers, which run from 2 without gaps (anything else throws
// KovError: the program was built wrong).
const std::vector<Migration>& migrations();
// The version this program works with: the highest migration number (1 without migrations).
int programVersion();

// The database's version; 1 when it has no version table (or the table has no row yet).
int of(const QSqlDatabase& db);

// A database this program cannot work with: older (to be upgraded) or newer (a newer program's).
class VersionError : public DbError {
public:
    VersionError(int databaseVersion, int programVersion);
    int databaseVersion() const { return databaseVersion_; }
    int programVersion() const { return programVersion_; }
    bool older() const { return databaseVersion_ < programVersion_; }

private:
    int databaseVersion_;
    int programVersion_;
};

// Throws VersionError unless the database is at the program's version.
void check(const QSqlDatabase& db);

// Whether an upgrade leaves its entries in the change log (see UpgradeLog.h). An existing database's
// upgrade does, under the user and workstation its connection declared; a new database, built by the same
// migrations, does not: its creation changed no one's data.
enum class Logging { Off, ToChangeLog };

// Applies the migrations after the database's version, in order, through `db` (the owner's connection,
// ADM_KOV); `applying` hears of each before it runs. Returns those applied (none when current). Throws
// VersionError for a newer database and DbError when a migration fails: what was committed before stays,
// the failed part is rolled back, and the next upgrade goes on from there.
using MigrationListener = std::function<void(const Migration&)>;
std::vector<Migration> upgrade(const QSqlDatabase& db, const MigrationListener& applying = {},
                               Logging logging = Logging::Off);
} // namespace SchemaVersion
