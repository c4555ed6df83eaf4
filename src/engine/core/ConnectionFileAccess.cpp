/*
 * Turns the read bits for group and others, and for the workstation's file also the owning group's
 * name, into a finished warning with its chmod or chown commands. An empty string means there is
 * nothing to tell the user.
 */
#include "engine/core/ConnectionFileAccess.h"

namespace ConnectionFileAccess {

QString warning(const QString& path, Place place, QFileDevice::Permissions permissions,
                const QString& group) {
    const bool groupReads = permissions.testFlag(QFileDevice::ReadGroup);
    const bool othersRead = permissions.testFlag(QFileDevice::ReadOther);
    if (place == Place::Own) {
        if (!groupReads && !othersRead)
            return {};
        return QStringLiteral("Внимание: файл %1 содержит пароли и доступен для чтения другим пользователям. "
                              "Оставьте доступ к нему только владельцу: chmod 600 %1")
            .arg(path);
    }
    // Closing the workstation's file to its owner alone would lock the users out: it stays readable by
    // the group kov.
    const QString remedy =
        QStringLiteral("Оставьте доступ к нему администратору и группе %1: sudo chown root:%1 "
                       "%2 && sudo chmod 640 %2")
            .arg(QLatin1String(WorkstationGroup), path);
    // Tested before the group: with mode 644 the wider exposure is the one reported, whichever
    // group owns the file.
    if (othersRead)
        return QStringLiteral("Внимание: файл %1 содержит пароли и доступен для чтения всем пользователям "
                              "компьютера. %2")
            .arg(path, remedy);
    // Mode 640 with group users gets this warning; the same mode with group kov falls through to
    // the empty result.
    if (groupReads && group != QLatin1String(WorkstationGroup))
        return QStringLiteral(
                   "Внимание: файл %1 содержит пароли и доступен для чтения группе %2, а не группе "
                   "%3. %4")
            .arg(path, group, QLatin1String(WorkstationGroup), remedy);
    return {};
}

} // namespace ConnectionFileAccess
