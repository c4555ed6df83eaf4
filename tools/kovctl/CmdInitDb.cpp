#include "KovctlContext.h"

#include "engine/core/DatabaseCreator.h"
#include "engine/payroll/DemoPayrollBases.h"

#include <optional>

int cmdInitDb(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("init-db"), QStringLiteral("[--demo]"),
                   QStringLiteral("Creates a new database, and fills it with the demo institution."));
    cl.addFlag(QStringLiteral("demo"), QStringLiteral("load the demo institution and its users"));
    cl.parse(ctx.args);
    const bool demo = cl.isSet(QStringLiteral("demo"));
    ctx.checkDatabaseNotFolder();
    const QString folder = DemoPayroll::folderFor(ctx.config);
    if (demo)
        DemoPayroll::refuseExisting(folder);
    // The demo institution and its payroll files are made before the database is in place, so a database
    // is never left without its users, or without its December hours and files; the files follow it in.
    std::optional<DemoPayroll::StagedBases> bases;
    const auto loadDemo = [&](const QSqlDatabase& db) {
        DatabaseCreator::loadDemo(db);
        bases.emplace(DemoPayroll::stage(db, folder));
    };
    DatabaseCreator::create(ctx.config, demo ? loadDemo : std::function<void(const QSqlDatabase&)>());
    out(QStringLiteral("Создана база данных %1").arg(ctx.config.displayName()));
    if (bases) {
        bases->place();
        out(QStringLiteral("Загружены демонстрационные данные"));
    }
    return 0;
}
