/*
 * Asks dladdr which loaded object covers an address and decodes that object's path for Qt.
 */
#include "engine/platform/LoadedLibraries.h"

#include <QFile>

#include <dlfcn.h>

namespace LoadedLibraries {

QString fileHolding(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QFile::decodeName(info.dli_fname);
}

} // namespace LoadedLibraries
