#pragma once

#include <QString>

class QFile;

// Opening files where what is at the path, and who may read a new file, matter: a workbook that must be a
// regular file before a byte of it is read, a temporary file that must be new and the user's own.
namespace FileOpening {

enum class Status { Done, Missing, Taken, Folder, NotRegularFile, Failed };

struct Result {
    Status status = Status::Done;
    QString reason;  // the system's words when it Failed
    qint64 size = 0; // of a file opened to read
    bool done() const { return status == Status::Done; }
};

// Opens `path` into `file` to read, only when it is a regular file (a folder, a device, a named pipe or
// a socket is refused, found without waiting: opening a pipe would wait for a writer forever). A symbolic
// link is followed. `file` stays closed unless Done.
Result openRegularFileToRead(const QString& path, QFile& file);

// Creates `path` as a new empty file, never taking over what is there (Taken, a dangling symbolic link
// too): readable by its owner alone when `ownerOnly`, else by everyone the umask lets read.
Result createNewFile(const QString& path, bool ownerOnly);

} // namespace FileOpening
