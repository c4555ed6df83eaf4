#include "engine/core/WholeFileWriter.h"

#include "engine/core/KovError.h"
#include "engine/platform/FileModes.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace WholeFileWriter {
namespace {
QString shown(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

bool isNoSpace(const QString& errorText) {
    // The error arrives only as text, so it is matched against the system's own wording; an
    // exceeded quota counts as a full disk too.
    for (int code : {ENOSPC, EDQUOT})
        if (errorText.contains(QString::fromLocal8Bit(std::strerror(code)), Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

QString notARegularFile(const QString& path) {
    switch (FileModes::kindAt(path)) {
    case FileModes::PathKind::Nothing: // nothing there yet (or a dangling link, which the new file replaces)
    case FileModes::PathKind::RegularFile:
        return QString();
    case FileModes::PathKind::Folder:
        return QStringLiteral("по этому пути находится папка, а не файл");
    case FileModes::PathKind::SymbolicLink: // followed: never the answer here
    case FileModes::PathKind::Other:
        break;
    }
    return QStringLiteral("по этому пути находится не обычный файл (устройство, канал или сокет)");
}

QString diskFullText(const QString& path, const QString& errorText, bool existed) {
    if (!isNoSpace(errorText))
        return QString();
    return existed ? QStringLiteral("Диск заполнен: %1 не записан, прежний файл сохранен").arg(shown(path))
                   : QStringLiteral("Диск заполнен: %1 не записан").arg(shown(path));
}

void write(const QString& path, const QByteArray& bytes, QFileDevice::Permissions newFilePermissions) {
    if (path.isEmpty())
        throw KovError(QStringLiteral("Не указано имя файла для записи"));
    if (const QString refusal = notARegularFile(path); !refusal.isEmpty())
        throw KovError(QStringLiteral("Не удалось записать файл %1: %2").arg(shown(path), refusal));
    // Taken before the commit, which creates the file: it decides both the permissions and whether
    // a message may mention a previous file.
    const bool existed = QFileInfo::exists(path);
    // A file not committed is discarded by the QSaveFile's destructor: the old one is never touched.
    QSaveFile file(path);
    // Reads the file's latest error when called, so call it straight after the step that failed.
    const auto failure = [&] {
        const QString reason = file.errorString();
        const QString full = diskFullText(path, reason, existed);
        return KovError(full.isEmpty()
                            ? QStringLiteral("Не удалось записать файл %1: %2").arg(shown(path), reason)
                            : full);
    };
    // Unbuffered, so that a write the system refuses shows at once instead of in a flush nobody checks.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw failure();
    // Set before the bytes are written, so the content is never on disk under wider permissions
    // than asked for.
    if (!existed && newFilePermissions != QFileDevice::Permissions() &&
        !file.setPermissions(newFilePermissions))
        throw failure();
    // A short write counts as a failure: 10 bytes accepted of 12 must not be committed.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw failure();
    if (!file.commit())
        throw failure();
}

} // namespace WholeFileWriter
