// The database as a whole: its schema version (upgrade-db), its backup and its restore.
#include "KovctlContext.h"

#include "engine/core/DatabaseBackup.h"
#include "engine/core/DatabaseUpgrade.h"
#include "engine/io/Progress.h"

#include <QDir>

// Leaves the whole upgrade to upgradeDatabase and reports from the outcome it returns. An empty
// list of applied migrations means the schema was already current. Both results end with Ok, so a
// script has to read the output to tell them apart.
int cmdUpgradeDb(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("upgrade-db"), QStringLiteral("[--backup FILE.fbk]"),
                   QStringLiteral("Brings the database to the program's schema version, taking a backup "
                                  "first\n(by default beside an embedded database, in the current folder for "
                                  "a server)."));
    cl.addOption(QStringLiteral("backup"), QStringLiteral("FILE.fbk"),
                 QStringLiteral("where the backup goes"));
    cl.parse(ctx.args);
    // Comes after parsing, so a wrong command line is reported before the database path is looked
    // at.
    ctx.checkDatabaseNotFolder();
    TerminalProgress shown;
    // The current folder is passed along with the --backup value because the default place of the
    // backup is chosen inside upgradeDatabase, not here.
    const UpgradeOutcome outcome =
        upgradeDatabase(ctx.config, cl.value(QStringLiteral("backup")), QDir::currentPath(), &shown.progress,
                        {KovctlContext::userName(), KovctlContext::workstation()});
    shown.end();
    // Returns before the backup line below, so a run that applied nothing names no backup file.
    if (outcome.applied.empty()) {
        out(QStringLiteral("База данных %1 уже версии %2: обновлять нечего")
                .arg(ctx.config.displayName())
                .arg(outcome.toVersion));
        return ExitStatus::Ok;
    }
    out(QStringLiteral("Резервная копия: %1").arg(QDir::toNativeSeparators(outcome.backupFile)));
    for (const SchemaVersion::Migration& m : outcome.applied)
        out(QStringLiteral("Применена миграция %1").arg(m.name));
    out(QStringLiteral("База данных %1 обновлена с версии %2 до версии %3")
            .arg(ctx.config.displayName())
            .arg(outcome.fromVersion)
            .arg(outcome.toVersion));
    return ExitStatus::Ok;
}

int cmdBackup(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("backup"), QStringLiteral("FILE.fbk"),
                   QStringLiteral("Writes a backup of the database with Firebird's gbak (an older backup of "
                                  "that name is replaced\nonly once the new one is complete)."));
    // Exactly one argument is demanded here, which is what lets at(0) below go without a check of
    // its own.
    cl.parse(ctx.args, 1, 1);
    ctx.checkDatabaseNotFolder();
    const QString file = cl.positional().at(0);
    TerminalProgress shown;
    DatabaseBackup::backup(ctx.config, file, &shown.progress);
    shown.end();
    out(QStringLiteral("Резервная копия базы данных %1 записана в %2")
            .arg(ctx.config.displayName(), QDir::toNativeSeparators(file)));
    return ExitStatus::Ok;
}

int cmdRestore(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("restore"), QStringLiteral("FILE.fbk DATABASE [--replace]"),
                   QStringLiteral("Restores a backup as DATABASE (a file path, host:path or host/port:path). "
                                  "An existing\ndatabase is replaced only with --replace, and only once the "
                                  "restored one is complete."));
    cl.addFlag(QStringLiteral("replace"), QStringLiteral("replace an existing database file"));
    cl.parse(ctx.args, 2, 2);
    // Starts from a copy of the configured connection: what overrideDatabase leaves alone carries
    // over to the target, and ctx.config stays as it was. The closing message must therefore name
    // target, not ctx.config.
    ConnectionConfig target = ctx.config;
    target.overrideDatabase(cl.positional().at(1));
    TerminalProgress shown;
    // The backup is the first argument and the database the second; swapping them would make the
    // backup file the target.
    DatabaseBackup::restore(cl.positional().at(0), target, cl.isSet(QStringLiteral("replace")),
                            &shown.progress);
    shown.end();
    out(QStringLiteral("База данных %1 восстановлена из %2")
            .arg(target.displayName(), QDir::toNativeSeparators(cl.positional().at(0))));
    return ExitStatus::Ok;
}
