/*
 * Joins the build's KOV_VERSION with the schema number derived from the migrations, so versionLine
 * can throw KovError.
 */
#include "engine/core/ProgramVersion.h"

#include "engine/core/SchemaVersion.h"

namespace ProgramVersion {
QString text() {
    return QStringLiteral(KOV_VERSION);
}

QString versionLine(const QString& program) {
    return QStringLiteral("%1 %2 (версия базы данных %3)")
        .arg(program, text())
        .arg(SchemaVersion::programVersion());
}
} // namespace ProgramVersion
