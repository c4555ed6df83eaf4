/*
 * Sorts the mode bits the system reports for a path into a PathKind, and tightens a folder's bits
 * to its owner. The two lookups share kindOf() and differ only in stat against lstat. A failed
 * call comes out as Nothing whatever its errno, so a path that may not be searched looks like an
 * absent one.
 */
#include "engine/platform/FileModes.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace FileModes {

namespace {
PathKind kindOf(const struct stat& st) {
    if (S_ISREG(st.st_mode))
        return PathKind::RegularFile;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    // Reached only with lstat's answer: stat has already followed the link.
    if (S_ISLNK(st.st_mode))
        return PathKind::SymbolicLink;
    return PathKind::Other;
}
} // namespace

PathKind kindAt(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? kindOf(st) : PathKind::Nothing;
}

PathKind entryKindAt(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? kindOf(st) : PathKind::Nothing;
}

QString makePrivateFolder(const QString& folder) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(folder);
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QStringLiteral("это не папка");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("папка принадлежит другой учетной записи");
    // A folder at 0755 gets the chmod, one already at 0700 needs no call.
    if ((st.st_mode & 0777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        return QStringLiteral("не удалось закрыть ее от других учетных записей");
    return {};
}

} // namespace FileModes
