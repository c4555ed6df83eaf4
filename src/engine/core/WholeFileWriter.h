#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Every file KOV writes (settings files, payroll bases) goes through here.
namespace WholeFileWriter {

// Writes `bytes` as the whole new content of `path`: to a new file beside it, which replaces the old one
// only once every byte is written and flushed. On any failure the old file stays whole and a KovError says
// so in one line; a full disk reads "Диск заполнен: <file> не записан, прежний файл сохранен". A path that
// holds something other than a regular file (a folder, a device such as /dev/full, a pipe) is refused
// before anything is written: it would be replaced by a file, not written to. `newFilePermissions` apply
// to a file that did not exist yet (empty: the process's umask decides).
void write(const QString& path, const QByteArray& bytes, QFileDevice::Permissions newFilePermissions = {});

// Why `path` must not be replaced by a file (a symbolic link followed): empty when nothing is there yet or
// it is a regular file.
QString notARegularFile(const QString& path);

// The one-line message of a write that failed for want of space, or empty when `errorText` (a system error
// text) says something else.
QString diskFullText(const QString& path, const QString& errorText, bool existed);

} // namespace WholeFileWriter
