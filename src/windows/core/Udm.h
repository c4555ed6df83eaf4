#pragma once

#include "engine/core/ConnectionConfig.h"
#include "engine/core/SettingsPlaces.h"
#include "engine/core/Ucompar.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

// What start-up takes from the operating system; tests give their own.
struct StartupEnvironment {
    QString executablePath; // full path of the running program
    QString computerName;   // empty when the system does not tell
    // Where the connection and settings files are; empty: the standard places of the program's folder.
    SettingsPlaces places = {};
    static StartupEnvironment current();
};

// The data module: the session record, the settings file, the skin and the two database connections.
class Tdm {
public:
    using LoginRunner = std::function<bool()>;

    explicit Tdm(StartupEnvironment environment = StartupEnvironment::current(), LoginRunner login = {});
    // Writes the skin name into the settings file and closes both connections.
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    // Start-up: settings, skin, system connection, login, work connection. False when the program must
    // end (a connection failed, shown to the user, or the login was cancelled).
    bool DataModuleCreate();
    void ApplySkin(const QString& name);
    // Names the signed-in user and this workstation to both connections, for the change log and the
    // journal's "Рассчитал": at start-up and after another user signs in.
    void identifySession();

    QSqlDatabase connSYS() const;
    QSqlDatabase conn() const;
    const ConnectionConfig& config() const { return config_; }

private:
    // Offers the administrator who signed in the upgrade of an older database; anyone else is told to
    // have it upgraded. True when the database is current now.
    bool upgradeAtSignIn(int version);

    StartupEnvironment environment_;
    LoginRunner login_;
    ConnectionConfig config_;
};

extern Tdm* dm;
