#pragma once

#include <QString>

// File permissions and kinds the way POSIX keeps them; the one place that reads mode bits.
namespace FileModes {

enum class PathKind { Nothing, RegularFile, Folder, SymbolicLink, Other };
// What is at `path`, following a symbolic link (a dangling link is Nothing).
PathKind kindAt(const QString& path);
// What the entry `path` itself is: a symbolic link is SymbolicLink, not what it points to.
PathKind entryKindAt(const QString& path);

// Makes `folder` (existing) the current user's alone: a folder owned by the user, mode 0700. Returns why
// it cannot be ("это не папка", "папка принадлежит другой учетной записи", ...), empty when it is.
// A symbolic link is refused, not followed.
QString makePrivateFolder(const QString& folder);

} // namespace FileModes
