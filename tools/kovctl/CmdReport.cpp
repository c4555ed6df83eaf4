#include "KovctlContext.h"

#include "core/Db.h"

int cmdReport(const KovctlContext&) {
    throw KovError(QStringLiteral("Команда report пока не реализована"));
}
