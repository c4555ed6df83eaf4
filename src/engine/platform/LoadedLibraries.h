#pragma once

#include <QString>

// Where the system's loader found the shared libraries the program runs with.
namespace LoadedLibraries {

// The file of the shared library that holds `address` (a function of it), as the loader opened it (a
// symbolic link stays one); empty when the loader cannot say.
QString fileHolding(const void* address);

} // namespace LoadedLibraries
