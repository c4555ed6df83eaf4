#include "KovctlContext.h"

#include "engine/core/DatabaseCreator.h"
#include "engine/core/IniFile.h"
#include "engine/payroll/DemoPayrollBases.h"

#include <QDir>

#include <optional>

namespace {
// The user's own set-up of the demo: the connection file for the embedded database beside it (no
// passwords: the embedded engine needs none), and the payroll import's base paths in the user's kov.ini,
// where the user has not set them already.
void writeUserSetup(const QString& folder) {
    ConnectionConfig connection;
    connection.database = QStringLiteral("kov-demo.fdb");
    connection.save(folder);
    const QString ini = QDir(folder).filePath(QStringLiteral("kov.ini"));
    const QString options = QStringLiteral("Options");
    const std::pair<QString, QString> settings[] = {
        {QStringLiteral("PathZP"), QDir(folder).filePath(DemoPayroll::PayrollFile)},
        {QStringLiteral("ModeZP"), QStringLiteral("0")},
        {QStringLiteral("PathNSI"), QDir(folder).filePath(DemoPayroll::ReferenceFile)},
        {QStringLiteral("ModeNSI"), QStringLiteral("0")}};
    IniFile::Document document = IniFile::Document::load(ini);
    for (const auto& [key, value] : settings)
        if (!document.contains(options, key))
            document.setValue(options, key, value);
    if (document.isModified())
        document.save();
}
} // namespace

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
    if (!ctx.newSetupFolder.isEmpty()) {
        writeUserSetup(ctx.newSetupFolder);
        out(QStringLiteral("Записан файл описания подключения %1")
                .arg(QDir::toNativeSeparators(
                    QDir(ctx.newSetupFolder).filePath(QStringLiteral("FDConnectionDefs.ini")))));
    }
    return 0;
}
