/*
 * Opens and creates files through POSIX descriptors, turning errno into a Status. For reading, the
 * path is opened first and the open descriptor examined, so the file checked is the file read even
 * if the name changes hands meanwhile. A descriptor that passes is handed over to the caller's
 * QFile.
 */
#include "engine/platform/FileOpening.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOpening {
namespace {
QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

Result openRegularFileToRead(const QString& path, QFile& file) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {errno == ENOENT ? Status::Missing : Status::Failed, systemText(errno)};
    struct stat st;
    Result result;
    if (::fstat(fd, &st) != 0)
        result = {Status::Failed, systemText(errno)};
    else if (S_ISDIR(st.st_mode))
        result.status = Status::Folder;
    else if (!S_ISREG(st.st_mode))
        result.status = Status::NotRegularFile;
    // The descriptor is still this function's own, so each early return must close it; after a
    // successful QFile open, AutoCloseHandle makes the QFile close it.
    if (!result.done()) {
        ::close(fd);
        return result;
    }
    result.size = st.st_size;
    // Reads of a regular file never wait; the flag no longer matters.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {Status::Failed, file.errorString()};
    }
    return result;
}

Result createNewFile(const QString& path, bool ownerOnly) {
    const mode_t mode = ownerOnly ? 0600 : 0666; // the umask takes its part
    // O_EXCL makes the test and the creation one step. With umask 022 a 0666 file ends up 0644,
    // while 0600 stays as it is.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return {errno == EEXIST ? Status::Taken : Status::Failed, systemText(errno)};
    ::close(fd);
    return {};
}

} // namespace FileOpening
