#pragma once

#include <QString>

// The program's settings files: every access opens the file, reads or writes one key and closes it, so
// workstations sharing the file never overwrite each other's sections with stale copies.
namespace IniFile {
QString read(const QString& file, const QString& section, const QString& key, const QString& fallback = {});
// Throws KovError when the file cannot be written.
void write(const QString& file, const QString& section, const QString& key, const QString& value);
} // namespace IniFile
