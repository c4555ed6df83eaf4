#include "engine/core/IniFile.h"

#include "engine/core/Db.h"

#include <QSettings>

namespace {
QString path(const QString& section, const QString& key) {
    // An empty section name (computer name unknown) still gets a section of its own.
    return (section.isEmpty() ? QStringLiteral("_") : section) + QLatin1Char('/') + key;
}
} // namespace

namespace IniFile {
QString read(const QString& file, const QString& section, const QString& key, const QString& fallback) {
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw KovError(QStringLiteral("Не удалось прочитать файл настроек %1").arg(file));
    return ini.value(path(section, key), fallback).toString();
}

void write(const QString& file, const QString& section, const QString& key, const QString& value) {
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(path(section, key), value);
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw KovError(QStringLiteral("Не удалось записать файл настроек %1").arg(file));
}
} // namespace IniFile
