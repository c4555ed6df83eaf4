// Times the opening of the window "Настройки отчетности" on the large generated institution: the engine's
// read of both mappings with what the latest loaded month holds under each service, and the whole opening
// of the window (built, loaded and shown offscreen over the work connection, as the menu opens it); and,
// apart from them, the statements that find the latest month and sum it.
//
//   kov_mapping_bench [--db DATABASE] [--connection DIR] [--runs N]
//
// DATABASE is created anew: a file path (embedded engine, default: a file in a temporary folder) or
// host:path / host/port:path (a Firebird server). DIR holds an FDConnectionDefs.ini with the accounts'
// passwords, needed for a server.
#include "BenchSupport.h"
#include "LargeInstitution.h"

#include "engine/admin/ServiceMappings.h"
#include "engine/core/ConnectionConfig.h"
#include "engine/core/Connections.h"
#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"
#include "windows/admin/MappingModel.h"
#include "windows/admin/ReportSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {
void report(const char* what, const Figures& f) {
    std::printf("  %-52s median %7.1f ms (processor %6.1f ms)   max %7.1f ms   (%zu)\n", what, f.median(),
                f.cpuMedian(), f.max(), f.ms.size());
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = runsOption(args, 5);
    try {
        QTemporaryDir tmp;
        const ConnectionConfig config = databaseOption(args, tmp.path(), QStringLiteral("bench.fdb"));
        std::printf("database: %s\n", qPrintable(config.displayName()));
        DatabaseCreator::create(config);
        QSqlDatabase db = openConnection(config, QLatin1String(ConnectionConfig::UserAccount),
                                         QLatin1String(Connections::Work));

        generateLargeInstitution(db, {"mtusl", "zatr1c", "sprusl", "spruslc", "spruslz"});

        Figures latestHours, latestCosts, sumHours, engine, window;
        int rows = 0;
        for (int run = 0; run < runs; ++run) {
            QDate month;
            timeStep(latestHours,
                     [&] { month = scalar(db, QStringLiteral("select max(fd) from mtusl")).toDate(); });
            timeStep(latestCosts, [&] { scalar(db, QStringLiteral("select max(fd) from zatr1c")); });
            timeStep(sumHours, [&] {
                QSqlQuery q = runQuery(
                    db, QStringLiteral("select usl,sum(hoursd) from mtusl where fd=:fd group by usl"),
                    {{"fd", month}});
                while (q.next())
                    q.value(1);
            });
            timeStep(engine, [&] {
                const ServiceMappings::Snapshot s = ServiceMappings::load(db);
                rows = int(s.payroll.size() + s.cost.size());
            });
            timeStep(window, [&] {
                TfmReportSettings w;
                w.load();
                w.show();
                QCoreApplication::processEvents();
                w.hide();
            });
        }
        std::printf("%d service rows\n", rows);
        report("statement: latest month of mtusl (max)", latestHours);
        report("statement: latest month of zatr1c (max)", latestCosts);
        report("statement: hours of that month by service", sumHours);
        report("engine: ServiceMappings::load", engine);
        report("window: built, loaded and shown", window);
    } catch (const KovError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
