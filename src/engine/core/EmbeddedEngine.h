#pragma once

#include <QString>

// The embedded Firebird engine of this process. Firebird's default mode opens a database file for one
// process only; in SuperClassic mode every process of the machine that uses the same lock folder
// (/tmp/firebird) opens the file at once, so kov and kovctl work on one file side by side.
//
// The mode is a setting of the engine's firebird.conf, read once per process from the engine root named
// by the FIREBIRD environment variable. prepare() builds a private engine root (in the user's cache
// folder) that mirrors the installed one with SuperClassic as its mode, and points FIREBIRD at it.
namespace EmbeddedEngine {
// Call before the first use of the Firebird client; later calls do nothing. `vendorHome` is the Firebird
// folder named in FDDrivers.ini (empty: the installed engine). A FIREBIRD variable set before the program
// started is the administrator's choice and is kept.
void prepare(const QString& vendorHome = {});

// The engine root in use after prepare(): the private root, the administrator's, or empty when the
// installed engine's own root (and mode) is used.
QString root();

// The text to show for a failure to open an embedded database: the engine's own text, or, when another
// process holds the file in an incompatible mode, what that means and what to do.
QString openFailureText(const QString& engineText, const QString& database);
} // namespace EmbeddedEngine
