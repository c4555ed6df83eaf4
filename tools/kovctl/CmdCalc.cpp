#include "KovctlContext.h"

#include "core/Db.h"

int cmdCalc(const KovctlContext&) {
    throw KovError(QStringLiteral("Команда calc пока не реализована"));
}
