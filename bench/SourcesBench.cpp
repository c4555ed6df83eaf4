// Times the drill-down to the source on the large institution: the workbook rows behind a cost amount of
// the calculation (each cost line given one to three recorded rows, as a merged import leaves them), for
// an even sample of the direct and the distributed rows and for the row with most rows behind it; the
// whole calculation's sources (the report's sheet "Источники"); and the hours of an employee with their
// origin and his accruals. Each drill-down is timed twice: the engine's reading alone, and the window path
// the user waits for (read, the window "Источники" built, filled and shown offscreen, its events
// processed), against the target of 200 ms.
//
//   kov_sources_bench [--db DATABASE] [--connection DIR] [--runs N]
#include "BenchSupport.h"
#include "LargeInstitution.h"

#include "engine/audit/Sources.h"
#include "engine/calc/CalcRun.h"
#include "engine/core/ConnectionConfig.h"
#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"
#include "engine/costs/CostImport.h"
#include "engine/io/BulkInsert.h"
#include "engine/payroll/PayrollImportSupport.h"
#include "windows/calc/SourcesWindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// One to three rows per cost line, their amounts adding up to the line's in kopecks.
qint64 recordSources(const QSqlDatabase& db) {
    // Collects failures instead of throwing; they are looked at once all rows are written.
    CollectingSink sink;
    TransactionScope tx(db);
    BulkInsert out(db, QStringLiteral("zatsrc"), costSourceColumns(), sink);
    QSqlQuery q = runQuery(db, QStringLiteral("select fd, kodr, usl, kosg, kvd, kodst, kodmat, summa, vol "
                                              "from zatr1c order by fd, kodr"));
    qint64 written = 0;
    // Runs on through all months without starting again, so no two recorded rows share a row
    // number, even when their file names differ.
    int row = 6;
    while (q.next()) {
        // The split is done in whole kopecks, since dividing the amounts as doubles could leave
        // parts that no longer add up exactly.
        const qint64 whole = Sources::kopecksOf(q.value(7).toDouble());
        const int parts = 1 + int(written % 3);
        qint64 left = whole;
        for (int p = 0; p < parts; ++p) {
            // The last part takes what is left, so the remainder of the division is not lost:
            // 10001 kopecks in two parts give 5000 and 5001.
            const qint64 part = p + 1 == parts ? left : whole / parts;
            left -= part;
            // Each part repeats the key fields of its cost line, and the file is named after the
            // line's month, such as ПР_05_2019.xlsx. The volume goes to the first part only and
            // the others get 0, so adding up the parts counts it once.
            out.add(
                {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6),
                 QStringLiteral("ПР_%1.xlsx").arg(q.value(0).toDate().toString(QStringLiteral("MM_yyyy"))),
                 QStringLiteral("TDSheet"), row++, double(part) / 100, p == 0 ? q.value(8) : QVariant(0.0)});
            ++written;
        }
    }
    out.finish();
    tx.commit();
    if (!sink.failures.isEmpty())
        throw KovError(sink.failures.first());
    return written;
}

// Four accruals per employee and month of hours, each with its payroll record, as the payroll import
// writes them: the employee's drill-down lists them beside his hours.
qint64 recordAccruals(const QSqlDatabase& db) {
    constexpr int PerMonth = 4;
    CollectingSink sink;
    TransactionScope tx(db);
    BulkInsert out(db, QStringLiteral("zpusl"), PayrollColumns::zpusl(), sink);
    QSqlQuery q = runQuery(db, QStringLiteral("select distinct kp, fd from mtusl order by fd, kp"));
    qint64 written = 0;
    while (q.next())
        for (int kod = 1; kod <= PerMonth; ++kod) {
            ++written;
            out.add({q.value(0), q.value(1), 100, kod, 0, 0, 0, q.value(1), 0,
                     double(1000 + written % 5000) / 3, QStringLiteral("pbase01.bas:zpzp"), int(written)});
        }
    out.finish();
    tx.commit();
    if (!sink.failures.isEmpty())
        throw KovError(sink.failures.first());
    return written;
}

std::vector<Sources::CostRowKey> sample(const QSqlDatabase& db, Sources::CostKind kind, int count) {
    const char* table = kind == Sources::CostKind::Direct ? "rszatrz" : "rszatrr";
    QSqlQuery q = runQuery(db, QStringLiteral("select usl, kosg, kodst, kodmat from %1 where npp=1 "
                                              "order by kosg, kodst, kodmat, usl")
                                   .arg(QLatin1String(table)));
    std::vector<Sources::CostRowKey> all;
    while (q.next())
        all.push_back({kind, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()});
    std::vector<Sources::CostRowKey> picked;
    const size_t step = std::max<size_t>(1, all.size() / size_t(count));
    for (size_t i = 0; i < all.size(); i += step)
        picked.push_back(all[i]);
    return picked;
}

// Shows a filled window as the calculation window does, until it is painted, and closes it.
void present(SourcesWindow& window) {
    window.show();
    QCoreApplication::processEvents();
    window.hide();
}

// The offscreen platform says at every first showing that it cannot pass size hints on; the figures are
// what is printed, so that line is left out.
QtMessageHandler usualHandler = nullptr;

void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (usualHandler)
        usualHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

constexpr double TargetMs = 200;

void report(const char* what, const Figures& f) {
    std::printf("  %-44s median %6.1f ms, max %6.1f ms (%zu)%s\n", what, f.median(), f.max(), f.ms.size(),
                f.max() > TargetMs ? "  OVER 200 ms" : "");
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    usualHandler = qInstallMessageHandler(quietOffscreen);
    const QStringList args = app.arguments();
    const int runs = runsOption(args, 1);
    try {
        QTemporaryDir tmp;
        const ConnectionConfig config = databaseOption(args, tmp.path(), QStringLiteral("bench.fdb"));
        std::printf("database: %s\n", qPrintable(config.displayName()));
        DatabaseCreator::create(config);
        QSqlDatabase db =
            openConnection(config, QLatin1String(ConnectionConfig::UserAccount), QStringLiteral("bench"));
        const GeneratedInstitution g = generateLargeInstitution(db, {"mtusl", "zatr1c"});
        std::printf("recorded %lld source rows\n", static_cast<long long>(recordSources(db)));
        std::printf("recorded %lld accruals\n", static_cast<long long>(recordAccruals(db)));
        CollectingSink sink;
        runCalculation(db, {1, g.fd1, g.fd2, true}, sink);

        for (int run = 1; run <= runs; ++run) {
            for (const Sources::CostKind kind : {Sources::CostKind::Direct, Sources::CostKind::Distributed}) {
                Figures engine, window;
                size_t most = 0;
                for (const Sources::CostRowKey& key : sample(db, kind, 200)) {
                    Stopwatch sw;
                    const Sources::CostSources s = Sources::ofCost(db, 1, key);
                    engine.add(sw);
                    most = std::max(most, s.lines.size());
                    if (!s.complete())
                        throw KovError(QStringLiteral("sources do not add up"));
                    Stopwatch whole;
                    SourcesWindow w;
                    w.showCost(Sources::ofCost(db, 1, key), QStringLiteral("Статья"));
                    present(w);
                    window.add(whole);
                }
                std::printf("%s rows (up to %zu source rows behind one):\n",
                            kind == Sources::CostKind::Direct ? "direct" : "distributed", most);
                report("engine: Sources::ofCost", engine);
                report("window path: read, built, filled, shown", window);
            }
            Stopwatch all;
            const size_t amounts = Sources::ofAllCosts(db, 1).size();
            std::printf("every amount's sources (%zu amounts): %.0f ms\n", amounts, all.wallMs());
            Figures hours, hoursWindow;
            size_t accruals = 0;
            QSqlQuery q =
                runQuery(db, QStringLiteral("select first 200 distinct kp from rskpur where npp=1"));
            while (q.next()) {
                const int kp = q.value(0).toInt();
                Stopwatch sw;
                accruals = std::max(accruals, Sources::ofHours(db, 1, kp).accruals.size());
                hours.add(sw);
                Stopwatch whole;
                SourcesWindow w;
                w.showHours(Sources::ofHours(db, 1, kp));
                present(w);
                hoursWindow.add(whole);
            }
            std::printf("hours of employees (up to %zu accruals of one):\n", accruals);
            report("engine: Sources::ofHours", hours);
            report("window path: read, built, filled, shown", hoursWindow);
        }
        std::printf("peak memory %ld KB\n", peakMemoryKb());
    } catch (const KovError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
