/*
 * Works out which folder serves the connection files and which the per-user files. standard() only
 * computes paths; the other methods test the disk on each call and keep no result, so an answer
 * can change between calls. Where no folder will do, the throwing methods name the folders in
 * native form.
 */
#include "engine/core/SettingsPlaces.h"

#include "engine/core/KovError.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
// Whether a file can be created in `folder`: tried, not guessed from the mode bits, which say nothing
// for the superuser or a read-only mount.
bool canCreateFilesIn(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return false;
    // The X's become a unique name, so programs probing at once do not collide; the destructor
    // deletes the file.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kov-write-check-XXXXXX")));
    return probe.open();
}
} // namespace

SettingsPlaces SettingsPlaces::standard(const QString& programFolder) {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString program = QDir(programFolder).absolutePath();
    // An empty configuration path stays empty: joined with "kov" it would become a path relative
    // to the working folder.
    return {program, config.isEmpty() ? QString() : QDir(config).filePath(QStringLiteral("kov")),
            QStringLiteral("/etc/kov"), program == QStringLiteral(KOV_INSTALLED_BINDIR)};
}

QString SettingsPlaces::connectionFolder() const {
    for (const QString& folder : connectionSearch())
        if (!folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(QLatin1String(ConnectionFile))))
            return folder;
    return {};
}

QString SettingsPlaces::requireConnectionFolder() const {
    const QString found = connectionFolder();
    if (!found.isEmpty())
        return found;
    QStringList looked;
    for (const QString& folder : connectionSearch())
        if (!folder.isEmpty())
            looked << QDir::toNativeSeparators(folder);
    throw KovError(QStringLiteral("Не найден файл описания подключения %1 (искали в папках: %2)")
                       .arg(QLatin1String(ConnectionFile), looked.join(QStringLiteral(", "))));
}

QString SettingsPlaces::perUserFolder() const {
    if (!installed && canCreateFilesIn(program))
        return program;
    if (user.isEmpty())
        throw KovError(QStringLiteral("Папка программы %1 закрыта для записи, а папка настроек пользователя "
                                      "не определена (не задана домашняя папка)")
                           .arg(QDir::toNativeSeparators(program)));
    // Only a folder created here gets owner-only access (0700); one that exists keeps its mode.
    if (!QFileInfo(user).isDir()) {
        if (!QDir().mkpath(user))
            throw KovError(
                QStringLiteral("Не удалось создать папку настроек %1").arg(QDir::toNativeSeparators(user)));
        QFile::setPermissions(user, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return user;
}
