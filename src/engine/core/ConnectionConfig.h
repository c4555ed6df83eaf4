#pragma once

#include "engine/core/ConnectionFileAccess.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

struct SettingsPlaces;

// Where the database is and how to reach it, read from the installation's connection definition files
// "FDConnectionDefs.ini" (section ConnectionDefKov) and "FDDrivers.ini" beside the executable.
struct ConnectionConfig {
    QString server;   // empty: the embedded engine opens the file in-process
    int port = 0;     // 0: the server's default port
    QString database; // file path; on a server, the path (or alias) as the server sees it
    QString characterSet = QStringLiteral("UTF8");
    QString admPassword;  // account ADM_KOV
    QString usrPassword;  // account USR_KOV
    QString firebirdHome; // optional Firebird folder for the client library

    static constexpr const char* DefinitionName = "ConnectionDefKov";
    static constexpr const char* AdminAccount = "ADM_KOV";
    static constexpr const char* UserAccount = "USR_KOV";

    // Reads both files from `folder`; a missing file or definition throws KovError. A definition file
    // that holds a password and can be read by more accounts than its place means (ConnectionFileAccess)
    // is used, with a warning to the reporter.
    static ConnectionConfig load(const QString& folder,
                                 ConnectionFileAccess::Place place = ConnectionFileAccess::Place::Own);
    // Reads the files of the first folder of `places` that holds them (requireConnectionFolder()); the
    // workstation's folder is the Workstation place.
    static ConnectionConfig load(const SettingsPlaces& places);
    // Where load() sends its warnings; standard error until a program sets its own (empty: standard error).
    using WarningReporter = std::function<void(const QString&)>;
    static void setWarningReporter(WarningReporter reporter);
    // Writes the definition file (used to set up an installation, never by the desktop program).
    void save(const QString& folder) const;

    // Points at another database: "path", "host:path" or "host/port:path". Text before the first colon
    // is a host only when it looks like one ("dbhost", "10.0.0.5/3051"): "/data/a:b.fdb" is a path.
    void overrideDatabase(const QString& target);
    static bool isHostPrefix(const QString& prefix);
    // Why the embedded engine cannot open this database's file (its path holds a colon), or empty.
    QString embeddedPathProblem() const;

    QString passwordFor(const QString& account) const;
    // What the user would type to name this database: "path" or "host[/port]:path".
    QString displayName() const;
};

// Opens a named connection on the definition with the given account; throws DbError with the database's
// message when it cannot be opened. An existing connection of that name is closed and replaced.
QSqlDatabase openConnection(const ConnectionConfig& config, const QString& account, const QString& name);
void closeConnection(const QString& name);
