#pragma once

#include <QString>

// The program's version, one for the desktop program, kovctl, the package and the reports: the build's own.
namespace ProgramVersion {
QString text();
// What `--version` prints: "kovctl 0.1 (версия базы данных 7)", the schema version the program works with.
QString versionLine(const QString& program);
} // namespace ProgramVersion
