#pragma once

#include "engine/core/ConnectionConfig.h"

#include <QSqlDatabase>
#include <QStringList>

#include <functional>

// Creation of a KOV database from the schema kept in db/ (compiled into the program).
namespace DatabaseCreator {
// Creates the database named by the configuration (embedded file or server), owned by ADM_KOV, with UTF8
// as its default character set, then its tables and the grants of both accounts at the program's schema
// version (the first version and every migration, see SchemaVersion.h), then runs `fill` on it
// (as ADM_KOV), for example loadDemo. The database is there whole or not at all: an embedded file is built
// under a temporary name beside the target ("<target>.<process>.creating", removed by the next creation
// once its process is gone) and moved into place, never over an existing file, only when complete; on a
// server a database whose building fails is dropped.
void create(const ConnectionConfig& config, const std::function<void(const QSqlDatabase&)>& fill = {});
// Fills an empty database with the demo institution and its two users.
void loadDemo(const QSqlDatabase& db);
// Runs a script of statements in one transaction (see splitStatements).
void runScript(const QSqlDatabase& db, const QString& resourcePath);
// The text of a script the program keeps (":/db/schema.sql"); KovError when there is none.
QString readScript(const QString& resourcePath);
// The statements of a script: each ends with a semicolon at the end of a line, or with the terminator a
// line "set term X ;" sets (as in isql). Lines starting with "--" between statements are comments.
QStringList splitStatements(const QString& script);

struct DemoLogin {
    const char* name;
    const char* password;
    int status;
};
inline constexpr DemoLogin DemoLogins[] = {{"ADMIN", "admin", 0}, {"ECONOM", "econom", 1}};
} // namespace DatabaseCreator
