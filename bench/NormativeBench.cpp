// Times the normative costs of a calculation of the large generated institution against the time of one
// report: the engine's computation (computeNormative), the window "Нормативные затраты" built, loaded and
// shown offscreen over the work connection as the calculation window opens it, and the form written to a
// workbook (writeNormativeForm); the yardstick is the cost report of the same calculation written to a
// workbook (writeCostReport). The window and the form should each take no longer than the report, whatever
// the number of services.
//
//   kov_normative_bench [--db DATABASE] [--connection DIR] [--runs N] [--employees N] [--services N]
//
// DATABASE is created anew: a file path (embedded engine, default: a file in a temporary folder) or
// host:path / host/port:path (a Firebird server). DIR holds an FDConnectionDefs.ini with the accounts'
// passwords, needed for a server. --services sets the calculation services (1 to 99, 29 by default); every
// one of them gets volumes but every seventh, which stays "объем не указан".
#include "BenchSupport.h"
#include "LargeInstitution.h"

#include "engine/calc/CalcRun.h"
#include "engine/calc/CostReport.h"
#include "engine/core/ConnectionConfig.h"
#include "engine/core/Connections.h"
#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"
#include "engine/io/MessageSink.h"
#include "engine/norm/NormativeCost.h"
#include "engine/norm/NormativeForm.h"
#include "engine/norm/NormativeVolumes.h"
#include "windows/norm/NormativeWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {
void report(const char* what, const Figures& f) {
    std::printf("  %-48s median %8.1f ms (processor %8.1f ms)   max %8.1f ms   (%zu)\n", what, f.median(),
                f.cpuMedian(), f.max(), f.ms.size());
}

void ratio(const char* what, const Figures& f, const Figures& yardstick) {
    std::printf("  %-48s %.2f (processor %.2f)\n", what, f.median() / yardstick.median(),
                f.cpuMedian() / yardstick.cpuMedian());
}

// --services N: the calculation services, 1 to 99; 29 (the large institution's) when absent.
int servicesOption(const QStringList& args) {
    const QString value = option(args, QStringLiteral("--services"));
    if (value.isEmpty())
        return 29;
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < 1 || n > 99)
        throw KovError(QStringLiteral("--services takes a number from 1 to 99: %1").arg(value));
    return n;
}

// Volumes of every service of calculation 1 but every seventh, with a planned volume, a fee for every
// third and coefficients other than 1 for every fifth.
void writeVolumes(const QSqlDatabase& db, int services) {
    std::vector<ServiceVolume> rows;
    for (int usl = 1; usl <= services; ++usl) {
        if (usl % 7 == 0)
            continue;
        ServiceVolume v;
        v.usl = usl;
        v.unit = QStringLiteral("посещение");
        v.okei = QStringLiteral("5451");
        v.actual = 1000 + 37 * usl;
        v.planned = 1000 + 40 * usl;
        v.fee = usl % 3 == 0 ? 15.5 : 0;
        v.kSector = usl % 5 == 0 ? 1.1 : 1;
        rows.push_back(v);
    }
    NormativeVolumes::write(db, 1, rows);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        const int runs = runsOption(args, 5);
        const int employees = employeesOption(args, LargeInstitutionEmployees);
        const int services = servicesOption(args);
        QTemporaryDir tmp;
        const ConnectionConfig config = databaseOption(args, tmp.path(), QStringLiteral("bench.fdb"));
        std::printf("database: %s\n", qPrintable(config.displayName()));
        DatabaseCreator::create(config);
        QSqlDatabase db = openConnection(config, QLatin1String(ConnectionConfig::UserAccount),
                                         QLatin1String(Connections::Work));

        InstitutionShape shape = largeInstitution(employees);
        shape.calcServices = services;
        // Payroll codes for every calculation service, so that each has hours (codes below 100).
        shape.payrollServices = std::clamp(services + 11, shape.payrollServices, 102);
        const GeneratedInstitution g = generateLargeInstitution(db, shape, {"spruslz", "zatr1c"});
        CollectingSink sink;
        const Stopwatch run;
        runCalculation(db, {1, g.fd1, g.fd2, true}, sink);
        std::printf("calculation 1 over %s..%s in %.0f ms\n", qPrintable(g.fd1.toString(Qt::ISODate)),
                    qPrintable(g.fd2.toString(Qt::ISODate)), run.wallMs());
        for (const char* table : {"rszatrz", "rszatrr"})
            std::printf(
                "  %-8s %8d rows\n", table,
                scalar(db, QStringLiteral("select count(*) from %1 where npp=1").arg(QLatin1String(table)))
                    .toInt());
        writeVolumes(db, services);

        Figures compute, window, form, costReport;
        int withoutVolume = 0;
        const QString formFile = tmp.filePath(QStringLiteral("normative.xlsx"));
        const QString reportFile = tmp.filePath(QStringLiteral("costs.xlsx"));
        for (int i = 0; i < runs; ++i) {
            timeStep(costReport, [&] { writeCostReport(db, 1, reportFile); });
            timeStep(compute, [&] { withoutVolume = computeNormative(db, 1).servicesWithoutVolume(); });
            timeStep(window, [&] {
                NormativeWindow w(1);
                w.load();
                w.show();
                QCoreApplication::processEvents();
                w.hide();
            });
            timeStep(form, [&] { writeNormativeForm(db, 1, formFile); });
        }
        std::printf("%d services, %d without volume; form %.0f KB, cost report %.0f KB\n", services,
                    withoutVolume, QFileInfo(formFile).size() / 1024.0,
                    QFileInfo(reportFile).size() / 1024.0);
        report("one report: writeCostReport (the yardstick)", costReport);
        report("engine: computeNormative", compute);
        report("window: built, loaded and shown", window);
        report("form: writeNormativeForm", form);
        std::printf("against one report (target at most 1):\n");
        ratio("window / report", window, costReport);
        ratio("form / report", form, costReport);
        std::printf("peak memory %.0f MB\n", peakMemoryKb() / 1024.0);
    } catch (const KovError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
