#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The change log's entries of a schema upgrade: one per migration, written in the transaction of its last
// part (the one that records the new version), so an upgrade stopped half-way leaves entries for exactly
// the migrations it committed. The log itself comes with a migration: those applied before its procedure
// was committed (an upgrade from version 1) are told together by the first entry that can be written.
class UpgradeLog {
public:
    explicit UpgradeLog(int fromVersion) : from_(fromVersion) {}

    // Before a migration runs: whether the log will take its entry.
    void beginMigration(const QSqlDatabase& db);
    // Inside the migration's last transaction, after its statements.
    void migrationApplied(const QSqlDatabase& db, int number, const QString& name);

    // What an entry names: "миграция 005_sources.sql", or the first and last of several.
    static QString what(const QStringList& names);
    // "версия N", as an entry's before and after say it.
    static QString versionText(int version);

private:
    int from_;
    bool ready_ = false;
    QStringList pending_; // applied since the last entry
};
