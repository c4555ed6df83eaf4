#include "KovctlContext.h"

#include "engine/core/DatabaseCreator.h"

int cmdInitDb(const KovctlContext& ctx) {
    DatabaseCreator::create(ctx.config);
    out(QStringLiteral("Создана база данных %1").arg(ctx.config.displayName()));
    if (ctx.flag(QStringLiteral("--demo"))) {
        DatabaseCreator::loadDemo(ctx.openAdmin());
        out(QStringLiteral("Загружены демонстрационные данные"));
    }
    return 0;
}
