#include "KovctlContext.h"

#include "engine/core/DatabaseCreator.h"
#include "engine/payroll/DemoPayrollBases.h"

int cmdInitDb(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("init-db"), QStringLiteral("[--demo]"),
                   QStringLiteral("Creates a new database, and fills it with the demo institution."));
    cl.addFlag(QStringLiteral("demo"), QStringLiteral("load the demo institution and its users"));
    cl.parse(ctx.args);
    ctx.checkDatabaseNotFolder();
    DatabaseCreator::create(ctx.config);
    out(QStringLiteral("Создана база данных %1").arg(ctx.config.displayName()));
    if (cl.isSet(QStringLiteral("demo"))) {
        DatabaseCreator::loadDemo(ctx.openAdmin());
        out(QStringLiteral("Загружены демонстрационные данные"));
        DemoPayroll::write(ctx.openAdmin(), DemoPayroll::folderFor(ctx.config));
    }
    return 0;
}
