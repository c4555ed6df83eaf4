#include "windows/core/Udm.h"

#include "engine/audit/ChangeLog.h"
#include "engine/core/Connections.h"
#include "engine/core/Db.h"
#include "engine/core/IniFile.h"
#include "engine/core/SchemaVersion.h"
#include "windows/admin/DatabaseService.h"
#include "windows/core/Uenter.h"
#include "windows/forms/Skins.h"
#include "windows/service/Messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>

Tdm* dm = nullptr;
TSessionParams* c_p = nullptr;

namespace {
constexpr int ComputerNameBuffer = 50; // terminator included

SettingsPlaces placesOf(const StartupEnvironment& environment) {
    // Places given by the caller win as a whole; a filled program folder is what marks them as
    // given.
    if (!environment.places.program.isEmpty())
        return environment.places;
    return SettingsPlaces::standard(QFileInfo(environment.executablePath).absolutePath());
}

// "kov.ini" for the program "kov", in the folder the user's settings are kept in.
QString settingsFileOf(const QString& executablePath, const SettingsPlaces& places) {
    // Only the last suffix is dropped: "kov.exe" gives "kov.ini", "kov.2.exe" gives "kov.2.ini".
    return places.perUserFolder() + QLatin1Char('/') + QFileInfo(executablePath).completeBaseName() +
           QStringLiteral(".ini");
}
} // namespace

StartupEnvironment StartupEnvironment::current() {
    // At most 49 characters of the host name are kept. The name becomes this workstation's section
    // in the settings file, so changing the cut would lose the settings of machines with longer
    // names.
    return {QCoreApplication::applicationFilePath(),
            QSysInfo::machineHostName().left(ComputerNameBuffer - 1)};
}

Tdm::Tdm(StartupEnvironment environment, LoginRunner login)
    : environment_(std::move(environment)), login_(login ? std::move(login) : LoginRunner(RunLogin)) {
    c_p = new TSessionParams;
}

bool Tdm::DataModuleCreate() {
    try {
        const SettingsPlaces places = placesOf(environment_);
        c_p->IniFileName = settingsFileOf(environment_.executablePath, places);
        c_p->IniSection = environment_.computerName;
        if (!QFileInfo::exists(c_p->IniFileName))
            IniFile::write(c_p->IniFileName, c_p->IniSection, QStringLiteral("SkinName"), c_p->SkinName);
        ApplySkin(IniFile::read(c_p->IniFileName, c_p->IniSection, QStringLiteral("SkinName")));
        // A warning about the connection file (its passwords readable by others) is shown once, as a
        // message: the desktop program has no standard error anyone reads.
        QStringList warnings;
        ConnectionConfig::setWarningReporter([&warnings](const QString& text) { warnings << text; });
        try {
            config_ = ConnectionConfig::load(places);
        } catch (...) {
            ConnectionConfig::setWarningReporter({});
            throw;
        }
        ConnectionConfig::setWarningReporter({});
        for (const QString& warning : warnings)
            Msg::information(warning);

        const QSqlDatabase system = openConnection(config_, QLatin1String(ConnectionConfig::AdminAccount),
                                                   QLatin1String(Connections::System));
        // A newer database is refused before anyone signs in; an older one only the administrator can
        // upgrade, so the sign-in comes first.
        const int version = SchemaVersion::of(system);
        if (version > SchemaVersion::programVersion())
            throw SchemaVersion::VersionError(version, SchemaVersion::programVersion());
        if (!login_())
            return false;
        if (version < SchemaVersion::programVersion() && !upgradeAtSignIn(version))
            return false;
        openConnection(config_, QLatin1String(ConnectionConfig::UserAccount),
                       QLatin1String(Connections::Work));
        identifySession();
        return true;
    } catch (const KovError& e) {
        Msg::error(e.text());
        return false;
    }
}

bool Tdm::upgradeAtSignIn(int version) {
    const SchemaVersion::VersionError older(version, SchemaVersion::programVersion());
    if (c_p->UserStatus != 0) {
        Msg::error(older.text());
        return false;
    }
    if (!Msg::askYesNo(older.text() +
                       QStringLiteral("\n\nОбновить базу данных сейчас? Перед обновлением будет сделана ее "
                                      "резервная копия.")))
        return false;
    // The upgrade is logged as the signed-in user's, from this computer, as his other changes are.
    return RunUpgrade(config_, {c_p->UserName, c_p->IniSection});
}

void Tdm::identifySession() {
    // Changes made through either connection are logged under the signed-in user and this computer.
    for (const QSqlDatabase& db : {connSYS(), conn()})
        ChangeLog::identify(db, c_p->UserName, c_p->IniSection);
}

Tdm::~Tdm() {
    // The name is still empty when DataModuleCreate never ran, and then there is no file to write.
    // The error is caught here because an exception leaving a destructor would end the program.
    if (!c_p->IniFileName.isEmpty()) {
        try {
            IniFile::write(c_p->IniFileName, c_p->IniSection, QStringLiteral("SkinName"), c_p->SkinName);
        } catch (const KovError& e) {
            Msg::error(e.text());
        }
    }
    closeConnection(QLatin1String(Connections::Work));
    closeConnection(QLatin1String(Connections::System));
    delete c_p;
    c_p = nullptr;
}

void Tdm::ApplySkin(const QString& name) {
    // The record is what the destructor saves, so the skin set last is the one used at the next
    // start.
    c_p->SkinName = name;
    Skins::applyToApplication(name);
}

QSqlDatabase Tdm::connSYS() const {
    return Connections::connSYS();
}

QSqlDatabase Tdm::conn() const {
    return Connections::conn();
}
