#pragma once

#include <QString>
#include <QStringList>

// Where the programs find their files. The connection files (FDConnectionDefs.ini with FDDrivers.ini)
// are looked up beside the executable (a portable copy), then in the user's configuration folder
// (~/.config/kov), then in /etc/kov (one file for every user of the workstation); the first folder that
// holds FDConnectionDefs.ini is used. Per-user files (kov.ini, Settings.ini) are kept beside the
// executable while its folder is writable (a portable copy), else in the user's configuration folder; an
// installed program's folder (/usr/bin) is never written, not even by the superuser.
struct SettingsPlaces {
    QString program;        // the executable's folder
    QString user;           // the user's configuration folder for KOV
    QString system;         // the workstation's folder, written by the administrator
    bool installed = false; // the program runs from the package's folder

    static constexpr const char* ConnectionFile = "FDConnectionDefs.ini";

    // The places of a program run from `programFolder`: ~/.config/kov (or $XDG_CONFIG_HOME/kov) and
    // /etc/kov; installed when `programFolder` is the package's folder of programs.
    static SettingsPlaces standard(const QString& programFolder);

    // The folders the connection file is looked up in, in order.
    QStringList connectionSearch() const { return {program, user, system}; }
    // The first of them that holds the connection file; empty when none does.
    QString connectionFolder() const;
    // connectionFolder(), or KovError naming every folder looked in.
    QString requireConnectionFolder() const;

    // Where kov.ini and Settings.ini are read and written: the program's folder when it is not the
    // installed one and a file can be created there, else the user's folder (made, readable by the user
    // alone, when missing). Throws KovError when neither can be used.
    QString perUserFolder() const;
};
