#include "KovctlContext.h"

#include "engine/core/DatabaseCreator.h"
#include "engine/payroll/DemoPayrollBases.h"

int cmdInitDb(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("init-db"), QStringLiteral("[--demo]"),
                   QStringLiteral("Creates a new database, and fills it with the demo institution."));
    cl.addFlag(QStringLiteral("demo"), QStringLiteral("load the demo institution and its users"));
    cl.parse(ctx.args);
    const bool demo = cl.isSet(QStringLiteral("demo"));
    ctx.checkDatabaseNotFolder();
    // The demo institution is loaded before the database is in place, so a database is never left
    // without its users.
    DatabaseCreator::create(ctx.config,
                            demo ? DatabaseCreator::loadDemo : std::function<void(const QSqlDatabase&)>());
    out(QStringLiteral("Создана база данных %1").arg(ctx.config.displayName()));
    if (demo) {
        out(QStringLiteral("Загружены демонстрационные данные"));
        DemoPayroll::write(ctx.openAdmin(), DemoPayroll::folderFor(ctx.config));
    }
    return 0;
}
