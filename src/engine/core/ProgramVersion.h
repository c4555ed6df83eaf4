#pragma once

#include <QString>

// The program's version, one for the desktop program, kovctl and the reports: the build's own.
namespace ProgramVersion {
QString text();
} // namespace ProgramVersion
