// Times the calculation on a large generated institution, in one process and on one database: the engine's
// run, both reports of its calculation, the floor (reading the run's input rows and inserting as many rows as
// the run writes, in one transaction, through the engine's insert path), the check before a run (which writes
// nothing), the input fingerprint and the journal's list, and the statement-by-statement reference.
//
//   kov_calc_bench [--db DATABASE] [--connection DIR] [--runs N] [--employees N] [--no-reference]
//
// DATABASE is created anew: a file path (embedded engine, default: a file in a temporary folder) or
// host:path / host/port:path (a Firebird server). DIR holds an FDConnectionDefs.ini with the accounts'
// passwords, needed for a server.
#include "BenchSupport.h"
#include "LargeInstitution.h"

#include "engine/audit/InputFingerprint.h"
#include "engine/calc/CalcJournal.h"
#include "engine/calc/CalcRun.h"
#include "engine/calc/CostReport.h"
#include "engine/calc/HoursReport.h"
#include "engine/calc/PreRunCheck.h"
#include "engine/calc/ResultTables.h"
#include "engine/core/ConnectionConfig.h"
#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"
#include "engine/entry/WorkedHours.h"
#include "engine/io/BulkInsert.h"
#include "reference/CalcReference.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {
// Where a timed step spends its time: "position:wall/processor" ms before each progress point, measured
// from the stopwatch's start. Points less than `minimumMs` after the one before are folded into the next.
class ProgressSteps {
public:
    explicit ProgressSteps(const Stopwatch& sw, double minimumMs = 0) : sw_(sw), minimumMs_(minimumMs) {}
    Progress::Listener listener() {
        return [this](const Progress& p) {
            const double now = sw_.wallMs(), cpu = sw_.processorMs();
            if (now - last_ < minimumMs_)
                return;
            steps_ << QStringLiteral("%1:%2/%3")
                          .arg(p.position())
                          .arg(now - last_, 0, 'f', 0)
                          .arg(cpu - lastCpu_, 0, 'f', 0);
            last_ = now;
            lastCpu_ = cpu;
        };
    }
    QString text() const { return steps_.join(QLatin1Char(' ')); }

private:
    const Stopwatch& sw_;
    double minimumMs_;
    QStringList steps_;
    double last_ = 0, lastCpu_ = 0;
};

struct OutputTable {
    const char* name;
    std::vector<BulkInsert::Column> columns;
    std::vector<QVariantList> rows; // as the engine wrote them, npp first
};

std::vector<OutputTable> outputTables() {
    std::vector<OutputTable> tables;
    for (const ResultTables::Table& t : ResultTables::all())
        tables.push_back({t.name, t.columns, {}});
    return tables;
}

void readOutputs(const QSqlDatabase& db, int npp, std::vector<OutputTable>& tables) {
    for (OutputTable& t : tables) {
        QStringList names;
        for (const auto& c : t.columns)
            names << QLatin1String(c.name);
        QSqlQuery q = runQuery(db,
                               QStringLiteral("select %1 from %2 where npp=:npp")
                                   .arg(names.join(QLatin1Char(',')), QLatin1String(t.name)),
                               {{"npp", npp}});
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < names.size(); ++i)
                row << q.value(i);
            t.rows.push_back(row);
        }
    }
}

// Reads every input row of the period the run reads, touching each value.
qint64 readInputs(const QSqlDatabase& db, const GeneratedInstitution& g) {
    const char* const sources[] = {
        "select kp,fd,usl,hoursd from mtusl where fd>=:fd1 and fd<=:fd2",
        "select kp,fd,usl from lsusl where fd>=:fd1 and fd<=:fd2",
        "select usl,kodz from sprusl where 1=1 or :fd1 is null or :fd2 is null",
        "select fd,usl,kosg,kodst,kodmat,kvd,vol,summa from zatr1c where fd>=:fd1 and fd<=:fd2",
        "select kodusl,kodzp from spruslc where 1=1 or :fd1 is null or :fd2 is null",
    };
    qint64 values = 0;
    for (const char* sql : sources) {
        QSqlQuery q = runQuery(db, QLatin1String(sql), {{"fd1", g.fd1}, {"fd2", g.fd2}});
        const int width = q.record().count();
        while (q.next()) {
            for (int i = 0; i < width; ++i)
                values += q.value(i).isNull() ? 0 : 1;
        }
    }
    return values;
}

void writeOutputs(const QSqlDatabase& db, int npp, const std::vector<OutputTable>& tables) {
    CollectingSink sink;
    for (const OutputTable& t : tables) {
        BulkInsert out(db, QLatin1String(t.name), t.columns, sink);
        for (QVariantList row : t.rows) {
            row[0] = npp;
            out.add(row);
        }
        out.finish();
    }
    if (!sink.failures.isEmpty())
        throw KovError(sink.failures.first());
}

// Reads the whole journal list as the journal window does; returns the rows.
int readJournal(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q = runQuery(db, sql);
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

// The fingerprint as runs read it before the figures were kept (and the journal once per calculation): a
// string hash of every input row of the period.
const char* const FingerprintBeforeSql =
    "select (select count(*) || '/' || coalesce(sum(mod(hash(kp || '|' || fd || '|' || usl || '|' || "
    "coalesce(hoursd, '')), 2147483647)), 0) from mtusl where fd between :fd1 and :fd2) || ';' || (select "
    "count(*) || '/' || coalesce(sum(mod(hash(kp || '|' || fd || '|' || usl || '|' || coalesce(kd, '')), "
    "2147483647)), 0) from lsusl where fd between :fd1 and :fd2) || ';' || (select count(*) || '/' || "
    "coalesce(sum(mod(hash(fd || '|' || kodr || '|' || usl || '|' || kosg || '|' || kvd || '|' || kodst || "
    "'|' || kodmat || '|' || coalesce(vol, '') || '|' || coalesce(summa, '')), 2147483647)), 0) from zatr1c "
    "where fd between :fd1 and :fd2) || ';' || (select count(*) || '/' || coalesce(sum(mod(hash(usl || '|' "
    "|| coalesce(kodz, '')), 2147483647)), 0) from sprusl) || ';' || (select count(*) || '/' || "
    "coalesce(sum(mod(hash(kodusl || '|' || coalesce(kodzp, '')), 2147483647)), 0) from spruslc) from "
    "rdb$database";

// The input fingerprint of the period as runs read it before, read from every input row now (the check of
// the kept figures) and from the kept figures, N times each; then the journal's list over the runs'
// calculations, and over a journal of `journalRows` calculations after `edits` edits of one hour each (one
// transaction each, spread over the period's months, as the hours window writes them), before and after a
// compaction of the figures.
void timeFingerprint(const QSqlDatabase& db, const GeneratedInstitution& g, int runs, int journalRows,
                     int edits) {
    Figures before, everyRow, kept;
    for (int i = 1; i <= runs; ++i) {
        Stopwatch sw;
        scalar(db, QLatin1String(FingerprintBeforeSql), {{"fd1", g.fd1}, {"fd2", g.fd2}});
        before.add(sw);
        sw.start();
        const QString full = scalar(db, QStringLiteral("select fp from kov_inputs(:fd1, :fd2)"),
                                    {{"fd1", g.fd1}, {"fd2", g.fd2}})
                                 .toString();
        everyRow.add(sw);
        sw.start();
        const QString digest = InputFingerprint::compute(db, g.fd1, g.fd2);
        kept.add(sw);
        if (full != digest)
            throw KovError(QStringLiteral("Отпечатки расходятся: %1 и %2").arg(full, digest));
    }
    std::printf("fingerprint as runs read it before (string hashes of every input row): %.1f ms (processor "
                "%.1f ms); the journal read it once per calculation\n",
                before.median(), before.cpuMedian());
    std::printf("fingerprint read from every input row (the check of the kept figures): %.1f ms (processor "
                "%.1f ms)\n",
                everyRow.median(), everyRow.cpuMedian());
    std::printf("fingerprint from the kept figures: %.2f ms (processor %.2f ms)\n", kept.median(),
                kept.cpuMedian());

    const auto timeJournal = [&](const char* what, const QString& sql) {
        Figures f;
        int rows = 0;
        for (int i = 1; i <= runs; ++i) {
            Stopwatch sw;
            rows = readJournal(db, sql);
            f.add(sw);
        }
        std::printf("journal list, %s: %d calculations in %.1f ms (processor %.1f ms), %.2f ms each\n", what,
                    rows, f.median(), f.cpuMedian(), f.median() / std::max(rows, 1));
    };
    timeJournal("kept figures", CalcJournal::ListSql);

    // A journal of a year or more: more calculations of the period (without results of their own).
    {
        TransactionScope tx(db);
        for (int n = scalar(db, QStringLiteral("select count(*) from rsjrn")).toInt(); n < journalRows; ++n)
            runQuery(db,
                     QStringLiteral("insert into rsjrn (npp, fd1, fd2, inhash) select 20000 + :n, fd1, fd2, "
                                    "inhash from rsjrn where npp = 1"),
                     {{"n", n}});
        tx.commit();
    }
    QSqlQuery q = runQuery(db,
                           QStringLiteral("select kp, fd, usl, hoursd from mtusl where fd >= :fd1 and fd <= "
                                          ":fd2 and usl < 100 and hoursd > 1 order by fd, kp, usl"),
                           {{"fd1", g.fd1}, {"fd2", g.fd2}});
    struct Row {
        int kp;
        QDate fd;
        int usl;
        double hours;
    };
    std::vector<Row> all;
    while (nextRow(q))
        all.push_back({q.value(0).toInt(), q.value(1).toDate(), q.value(2).toInt(), q.value(3).toDouble()});
    q.finish();
    Figures edit;
    WorkedHours hours(db);
    for (int i = 0; i < edits && !all.empty(); ++i) {
        const Row& r = all[(all.size() * i) / edits];
        Stopwatch sw;
        hours.post(r.kp, r.fd, r.usl, r.hours + 1);
        edit.add(sw);
    }
    std::printf("one hour edited (its own transaction, %d edits): %.1f ms (processor %.2f ms)\n", edits,
                edit.median(), edit.cpuMedian());
    timeJournal("kept figures, after the edits", CalcJournal::ListSql);
    const InputFingerprint::Reading spread = InputFingerprint::read(db, g.fd1, g.fd2);
    Stopwatch sw;
    InputFingerprint::compact(db, g.fd1, g.fd2);
    std::printf("compacting %d surplus rows of the figures: %.1f ms (processor %.1f ms)\n", spread.surplus,
                sw.wallMs(), sw.processorMs());
    timeJournal("kept figures, compacted", CalcJournal::ListSql);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = runsOption(args, 3);
    const bool withReference = !args.contains(QStringLiteral("--no-reference"));
    const int employees = employeesOption(args, LargeInstitutionEmployees);

    try {
        QTemporaryDir tmp;
        const ConnectionConfig config = databaseOption(args, tmp.path(), QStringLiteral("bench.fdb"));
        std::printf("database: %s\n", qPrintable(config.displayName()));

        DatabaseCreator::create(config);
        QSqlDatabase db =
            openConnection(config, QLatin1String(ConnectionConfig::UserAccount), QStringLiteral("bench"));

        const GeneratedInstitution g = generateLargeInstitution(db, {"mtusl", "lsusl", "zatr1c"}, employees);
        std::printf("period %s..%s; peak memory after generating it %.0f MB\n",
                    qPrintable(g.fd1.toString(Qt::ISODate)), qPrintable(g.fd2.toString(Qt::ISODate)),
                    peakMemoryKb() / 1024.0);

        Figures engine;
        for (int i = 1; i <= runs; ++i) {
            CollectingSink sink;
            Stopwatch sw;
            // The progress points split the run into its steps: wall and processor ms spent before each.
            ProgressSteps steps(sw);
            Progress progress(steps.listener());
            const CalcOutcome outcome = runCalculation(db, {i, g.fd1, g.fd2, true}, progress, sink);
            engine.add(sw);
            std::printf("  wall/processor ms before each progress point: %s\n", qPrintable(steps.text()));
            if (outcome.failedRows > 0)
                throw KovError(sink.failures.first());
            std::printf("engine run %d: %.0f ms (processor %.0f ms)\n", i, engine.ms.back(),
                        engine.cpu.back());
        }
        const long engineMemory = peakMemoryKb();

        // The check reads what the run reads and works the run's arithmetic in memory; it must stay well
        // under a run's time to be worth pressing before every run.
        Figures check;
        for (int i = 1; i <= runs; ++i) {
            Stopwatch sw;
            const PreRunCheck::Result r = PreRunCheck::check(db, g.fd1, g.fd2);
            check.add(sw);
            if (i == 1)
                for (const PreRunCheck::Line& line : r.lines)
                    std::printf("  %s\n", qPrintable(line.text()));
            std::printf(
                "pre-run check %d: %.0f ms (processor %.0f ms; %zu lines, %.2f h and %.2f left out)\n", i,
                check.ms.back(), check.cpu.back(), r.lines.size(), r.hoursLeftOut(), r.amountLeftOut());
        }

        std::vector<OutputTable> outputs = outputTables();
        readOutputs(db, 1, outputs);
        qsizetype written = 0;
        for (const OutputTable& t : outputs) {
            std::printf("  %-8s %8lld rows written\n", t.name, static_cast<long long>(t.rows.size()));
            written += t.rows.size();
        }

        // The floor's two halves apart, to tell what the run's reading costs over reading the rows once.
        Figures floorReading, floorWriting;
        for (int i = 1; i <= runs; ++i) {
            Stopwatch sw;
            TransactionScope tx(db);
            readInputs(db, g);
            floorReading.add(sw);
            sw.start();
            writeOutputs(db, 2000 + i, outputs);
            tx.commit();
            floorWriting.add(sw);
        }
        std::printf("floor's reading alone %.0f ms (processor %.0f ms), writing and commit alone %.0f ms "
                    "(processor %.0f ms)\n",
                    floorReading.median(), floorReading.cpuMedian(), floorWriting.median(),
                    floorWriting.cpuMedian());

        Figures floor;
        for (int i = 1; i <= runs; ++i) {
            Stopwatch sw;
            TransactionScope tx(db);
            const qint64 values = readInputs(db, g);
            writeOutputs(db, 1000 + i, outputs);
            tx.commit();
            floor.add(sw);
            std::printf("floor run %d: %.0f ms (processor %.0f ms; %lld values read, %lld rows written)\n", i,
                        floor.ms.back(), floor.cpu.back(), static_cast<long long>(values),
                        static_cast<long long>(written));
        }

        // Both reports of the first run's calculation, each from its snapshot read to the written file: the
        // window builds them on the user's click, so each should take no longer than the run itself.
        Figures costReport, hoursReport;
        for (int i = 1; i <= runs; ++i) {
            for (const bool costs : {true, false}) {
                const QString file =
                    tmp.filePath(costs ? QStringLiteral("costs.xlsx") : QStringLiteral("hours.xlsx"));
                // The report's steps: wall/processor ms spent before each progress point.
                Stopwatch sw;
                ProgressSteps steps(sw, 1);
                Progress progress(steps.listener());
                sw.start();
                if (costs)
                    writeCostReport(db, 1, file, progress);
                else
                    writeHoursReport(db, 1, g.fd2, file, progress);
                (costs ? costReport : hoursReport).add(sw);
                const Figures& f = costs ? costReport : hoursReport;
                std::printf("%s report %d: %.0f ms (processor %.0f ms; %.0f KB); steps %s\n",
                            costs ? "cost" : "hours", i, f.ms.back(), f.cpu.back(),
                            QFileInfo(file).size() / 1024.0, qPrintable(steps.text()));
            }
        }

        const long reportsMemory = peakMemoryKb();
        timeFingerprint(db, g, runs, 100, 240);

        double reference = 0;
        if (withReference) {
            CollectingSink sink;
            QElapsedTimer timer;
            timer.start();
            runReferenceCalculation(db, 500, g.fd1, g.fd2, sink);
            reference = timer.nsecsElapsed() / 1e6;
            std::printf("reference run: %.0f ms\n", reference);
        }

        const double e = engine.median(), f = floor.median();
        std::printf("\nmedian engine %.0f ms, floor %.0f ms: engine/floor %.2f\n", e, f, e / f);
        std::printf("processor time: engine %.0f ms, floor %.0f ms: engine/floor %.2f\n", engine.cpuMedian(),
                    floor.cpuMedian(), engine.cpuMedian() / floor.cpuMedian());
        std::printf("pre-run check %.0f ms (processor %.0f ms): check/engine %.2f\n", check.median(),
                    check.cpuMedian(), check.median() / e);
        if (withReference)
            std::printf("reference %.0f ms: reference/engine %.1f\n", reference, reference / e);
        std::printf(
            "peak memory: %.0f MB after the engine runs, %.0f MB after the reports, %.0f MB at the end\n",
            engineMemory / 1024.0, reportsMemory / 1024.0, peakMemoryKb() / 1024.0);
        std::printf("reports: costs %.0f ms (processor %.0f ms), hours %.0f ms (processor %.0f ms): "
                    "costs/engine %.2f, hours/engine %.2f\n",
                    costReport.median(), costReport.cpuMedian(), hoursReport.median(),
                    hoursReport.cpuMedian(), costReport.median() / e, hoursReport.median() / e);
        db = QSqlDatabase();
        closeConnection(QStringLiteral("bench"));
        return 0;
    } catch (const KovError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
