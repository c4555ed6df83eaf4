#pragma once

#include "engine/core/ConnectionConfig.h"

#include <QSqlDatabase>
#include <QStringList>

// Creation of a KOV database from the schema kept in db/ (compiled into the program).
namespace DatabaseCreator {
// Creates the database named by the configuration (embedded file or server), owned by ADM_KOV, with UTF8
// as its default character set, then its tables and the grants of both accounts.
void create(const ConnectionConfig& config);
// Fills an empty database with the demo institution and its two users.
void loadDemo(const QSqlDatabase& db);
// Runs a script of statements, each ended by a semicolon at the end of a line.
void runScript(const QSqlDatabase& db, const QString& resourcePath);
QStringList splitStatements(const QString& script);

struct DemoLogin {
    const char* name;
    const char* password;
    int status;
};
inline constexpr DemoLogin DemoLogins[] = {{"ADMIN", "admin", 0}, {"ECONOM", "econom", 1}};
} // namespace DatabaseCreator
