/*
 * Finds the migration scripts compiled into the program, compares their numbers with the row in
 * dbver and runs those a database lacks. The checked, sorted list is the base for the program
 * version, the version check and the upgrade alike. An upgrade reads the database's state once at
 * the start, then takes each later migration part by part, one transaction to a part. The state is
 * written inside the same transaction as the statements it describes, so the two commit or roll
 * back together.
 */
#include "engine/core/SchemaVersion.h"

#include "engine/audit/UpgradeLog.h"
#include "engine/core/DatabaseCreator.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

// The migrations live in a static library: their resources (a list CMake writes from db/migrations/)
// must be registered by hand.
static void initMigrationResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function stands outside
    // the anonymous one below.
    Q_INIT_RESOURCE(migrations);
}

namespace {
const QString Folder = QStringLiteral(":/db/migrations");
constexpr int VersionTableMigration = 2;

std::vector<SchemaVersion::Migration> findMigrations() {
    initMigrationResources();
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{3})_[A-Za-z0-9_]+\\.sql$"));
    std::vector<SchemaVersion::Migration> found;
    for (const QString& name : QDir(Folder).entryList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            throw KovError(QStringLiteral("Миграция %1 названа не по правилу NNN_имя.sql").arg(name));
        found.push_back({m.captured(1).toInt(), name, Folder + QLatin1Char('/') + name});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    // Counting up from 2 catches gaps and duplicates alike: files 002 and 004 stop at 004 with 3
    // expected, and a second 002 is also met with 3 expected.
    int expected = 2;
    for (const SchemaVersion::Migration& migration : found) {
        if (migration.number != expected)
            throw KovError(QStringLiteral("Миграции идут не по порядку: %1 вместо номера %2")
                               .arg(migration.name)
                               .arg(expected));
        ++expected;
    }
    return found;
}

// Where a database stands: its version, and how many parts of the next migration are already committed.
struct State {
    int version = 1;
    int partsDone = 0;
};

bool hasVersionTable(const QSqlDatabase& db) {
    // Firebird keeps unquoted names in upper case in its system tables, so the literal must be
    // DBVER although the scripts may write dbver.
    return scalar(db, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'DBVER'"))
               .toInt() > 0;
}

// The table is looked for first because a select from a missing table is an error, not an empty
// result. No table and no row both give the default state, version 1 with no parts done.
State stateOf(const QSqlDatabase& db) {
    if (!hasVersionTable(db))
        return {};
    QSqlQuery q = runQuery(db, QStringLiteral("select ver, part from dbver where id = 1"));
    if (!nextRow(q))
        return {};
    return {q.value(0).toInt(), q.value(1).toInt()};
}

// The migration's statements, cut into the parts its "commit;" lines end.
std::vector<QStringList> partsOf(const SchemaVersion::Migration& migration) {
    std::vector<QStringList> parts(1);
    for (const QString& statement :
         DatabaseCreator::splitStatements(DatabaseCreator::readScript(migration.resourcePath))) {
        // The commit line only separates parts and is never executed; apply commits through its
        // own transaction.
        if (statement.trimmed().compare(QLatin1String("commit"), Qt::CaseInsensitive) == 0)
            parts.emplace_back();
        else
            parts.back() << statement;
    }
    // Empty parts go, so a script ending in "commit;" still has its last statements in the last
    // part, the one that records the version. The part counts in dbver refer to this shortened
    // list.
    parts.erase(std::remove_if(parts.begin(), parts.end(), [](const QStringList& p) { return p.isEmpty(); }),
                parts.end());
    return parts;
}

void recordState(const QSqlDatabase& db, const State& state) {
    runQuery(
        db,
        QStringLiteral("update or insert into dbver (id, ver, part) values (1, :ver, :part) matching (id)"),
        {{"ver", state.version}, {"part", state.partsDone}});
}

void apply(const QSqlDatabase& db, const SchemaVersion::Migration& migration, int partsDone,
           UpgradeLog* log) {
    const std::vector<QStringList> parts = partsOf(migration);
    for (size_t i = static_cast<size_t>(partsDone); i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        // The migration that creates the version table can note nothing before its last part: until then
        // the table is not there, or not yet committed.
        const bool canRecord = last || migration.number > VersionTableMigration;
        TransactionScope tx(db);
        for (const QString& statement : parts[i]) {
            // The text goes to exec without a prepare, so colons in trigger and procedure bodies
            // are not taken for bind placeholders.
            QSqlQuery q(db);
            if (!q.exec(statement))
                throw DbError(QStringLiteral("Миграция %1: %2\n%3")
                                  .arg(migration.name, dbErrorText(q.lastError()), statement.left(200)));
        }
        // Migration 5 in three parts writes version 4 part 1, version 4 part 2, then version 5
        // part 0.
        if (canRecord)
            recordState(db, last ? State{migration.number, 0}
                                 : State{migration.number - 1, static_cast<int>(i) + 1});
        if (last && log)
            log->migrationApplied(db, migration.number, migration.name);
        tx.commit();
    }
}
} // namespace

namespace SchemaVersion {
const std::vector<Migration>& migrations() {
    static const std::vector<Migration> all = findMigrations();
    return all;
}

int programVersion() {
    return migrations().empty() ? 1 : migrations().back().number;
}

int of(const QSqlDatabase& db) {
    return stateOf(db).version;
}

// Equal versions would also get the "newer" text, so construct this only after finding a
// difference.
VersionError::VersionError(int databaseVersion, int programVersion)
    : DbError(databaseVersion < programVersion
                  ? QStringLiteral("База данных версии %1, программа работает с версией %2: обновите ее "
                                   "(kovctl upgrade-db)")
                        .arg(databaseVersion)
                        .arg(programVersion)
                  : QStringLiteral("База данных новее программы")),
      databaseVersion_(databaseVersion), programVersion_(programVersion) {}

void check(const QSqlDatabase& db) {
    const int version = of(db);
    if (version != programVersion())
        throw VersionError(version, programVersion());
}

std::vector<Migration> upgrade(const QSqlDatabase& db, const MigrationListener& applying, Logging logging) {
    const State state = stateOf(db);
    if (state.version > programVersion())
        throw VersionError(state.version, programVersion());
    UpgradeLog log(state.version);
    std::vector<Migration> applied;
    for (const Migration& migration : migrations()) {
        if (migration.number <= state.version)
            continue;
        if (applying)
            applying(migration);
        if (logging == Logging::ToChangeLog)
            log.beginMigration(db);
        // The count of finished parts belongs to the migration right after the recorded version;
        // later ones start at their first part.
        apply(db, migration, migration.number == state.version + 1 ? state.partsDone : 0,
              logging == Logging::ToChangeLog ? &log : nullptr);
        applied.push_back(migration);
    }
    return applied;
}
} // namespace SchemaVersion
