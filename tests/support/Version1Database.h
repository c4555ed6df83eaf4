#pragma once

#include "engine/core/ConnectionConfig.h"
#include "engine/core/DatabaseBackup.h"

#include <QDir>
#include <QString>

// The demo database as the program made it before databases recorded their schema version (version 1),
// with calculation 1 of September–November 2026 run by that program (tests/data/schema/).
inline QString version1DemoBackup() {
    return QStringLiteral(KOV_SOURCE_DIR "/tests/data/schema/kov-demo-v1.fbk");
}

// Restores it as an embedded database in `folder`, and writes the folder's FDConnectionDefs.ini for it.
inline ConnectionConfig restoreVersion1Demo(const QString& folder) {
    ConnectionConfig config;
    config.database = QDir(folder).filePath(QStringLiteral("kov-v1.fdb"));
    DatabaseBackup::restore(version1DemoBackup(), config, false);
    config.save(folder);
    return config;
}
