/*
 * Each function makes one system call on directory entries and copies no data, and outcome() turns
 * its status into a Result. Both names must therefore lie on one file system: across two, the call
 * fails with EXDEV and the Result is Failed.
 */
#include "engine/platform/FileReplace.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace FileReplace {
namespace {
Result outcome(int status) {
    if (status == 0)
        return {};
    // Kept before strerror and the string conversion, which may change errno.
    const int error = errno;
    return {error == EEXIST ? Outcome::TargetTaken : Outcome::Failed,
            QString::fromLocal8Bit(std::strerror(error))};
}
} // namespace

Result moveToFreeName(const QString& from, const QString& to) {
    return outcome(::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                               QFile::encodeName(to).constData(), RENAME_NOREPLACE));
}

Result moveOver(const QString& from, const QString& to) {
    return outcome(std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()));
}

Result linkToFreeName(const QString& existing, const QString& to) {
    return outcome(::link(QFile::encodeName(existing).constData(), QFile::encodeName(to).constData()));
}

} // namespace FileReplace
