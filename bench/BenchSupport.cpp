/*
 * Turns command-line arguments into run counts and a connection, and measures steps by wall clock,
 * processor time and memory from the Linux /proc files. A Stopwatch, and a PeakMemory where memory
 * matters, is made just before a step and handed to Figures afterwards, which keeps one value per
 * run for the medians. StepDatabases hands out a new database per step and keeps one of its
 * connections open at a time.
 */
#include "BenchSupport.h"

#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <algorithm>
#include <malloc.h>
#include <sys/resource.h>

QString option(const QStringList& args, const QString& name) {
    // A name given as the last argument has no value, so it reads as absent.
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

int runsOption(const QStringList& args, int byDefault) {
    // Missing or non-numeric text converts to 0 and so selects the default; a negative number is
    // raised to 1.
    const int runs = option(args, QStringLiteral("--runs")).toInt();
    return std::max(1, runs ? runs : byDefault);
}

int employeesOption(const QStringList& args, int byDefault) {
    const int employees = option(args, QStringLiteral("--employees")).toInt();
    return std::max(1, employees ? employees : byDefault);
}

ConnectionConfig databaseOption(const QStringList& args, const QString& folder, const QString& fileName) {
    ConnectionConfig config;
    const QString connection = option(args, QStringLiteral("--connection"));
    if (!connection.isEmpty())
        config = ConnectionConfig::load(connection);
    const QString target = option(args, QStringLiteral("--db"));
    // Set after loading, so the default file replaces the loaded database even when --db is
    // absent.
    config.overrideDatabase(target.isEmpty() ? QDir(folder).filePath(fileName) : target);
    return config;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // An even count takes the upper of the two middle values: 4, 1, 3, 2 gives 3.
    return v[v.size() / 2];
}

double maxOf(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

long peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Stopwatch::start() {
    // Processor time is read first, so that this call's own cost stays out of the wall time.
    cpu_ = cpuMs();
    wall_.restart();
}

namespace {
// A figure of the process's memory in /proc/self/status ("VmRSS:", "VmHWM:"), in MB.
double statusMb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}
} // namespace

PeakMemory::PeakMemory() {
    malloc_trim(0); // freed memory goes back to the system, so that a later peak is not hidden in it
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    // Read after the trim, so that the freed memory is not counted in the baseline.
    startMb_ = statusMb("VmRSS:");
}

double PeakMemory::addedMb() const {
    return statusMb("VmHWM:") - startMb_;
}

void Figures::add(const Stopwatch& sw, const PeakMemory& memory) {
    // The times are taken before the memory, which keeps reading /proc out of them.
    add(sw);
    mb.push_back(memory.addedMb());
}

void Figures::add(const Stopwatch& sw, int divisor) {
    ms.push_back(divisor > 0 ? sw.wallMs() / divisor : 0.0);
    cpu.push_back(divisor > 0 ? sw.processorMs() / divisor : 0.0);
}

namespace {
// Makes every trigger of the named tables inactive through `db`, the owner's connection; returns their
// names.
QStringList deactivateTriggers(const QSqlDatabase& db, const QStringList& tables) {
    QStringList names;
    for (const QString& table : tables) {
        QSqlQuery q = runQuery(db,
                               QStringLiteral("select trim(rdb$trigger_name) from rdb$triggers where "
                                              "rdb$relation_name = :t and coalesce(rdb$system_flag, 0) = 0 "
                                              "order by rdb$trigger_name"),
                               {{"t", table.toUpper()}});
        while (nextRow(q))
            names << q.value(0).toString();
    }
    // A trigger's name cannot be bound: these come from the database's own catalogue, quoted.
    for (QString name : names)
        runQuery(db, QStringLiteral("alter trigger \"%1\" inactive")
                         .arg(name.replace(QLatin1Char('"'), QStringLiteral("\"\""))));
    return names;
}
} // namespace

StepDatabases::StepDatabases(const ConnectionConfig& config)
    : config_(config),
      base_(config.database.endsWith(QLatin1String(".fdb")) ? config.database.chopped(4) : config.database) {}

QSqlDatabase StepDatabases::create(const char* what, const QStringList& withoutTriggers) {
    // Copies of a QSqlDatabase share one connection, so a handle from the previous create() is
    // closed here too; finish with it first.
    if (!open_.isEmpty())
        QSqlDatabase::database(open_, false).close();
    ConnectionConfig c = config_;
    // The counter runs across all steps: "floor" then "import" on base "bench" give
    // bench-floor-1.fdb and bench-import-2.fdb, with connections floor1 and import2.
    c.database = QStringLiteral("%1-%2-%3.fdb").arg(base_, QLatin1String(what)).arg(++count_);
    inactive_.clear();
    if (withoutTriggers.isEmpty())
        DatabaseCreator::create(c);
    else
        DatabaseCreator::create(
            c, [&](const QSqlDatabase& owner) { inactive_ = deactivateTriggers(owner, withoutTriggers); });
    open_ = QStringLiteral("%1%2").arg(QLatin1String(what)).arg(count_);
    return openConnection(c, QLatin1String(ConnectionConfig::UserAccount), open_);
}

QString StepDatabases::pattern() const {
    ConnectionConfig c = config_;
    c.database = base_ + QStringLiteral("-*.fdb");
    return c.displayName();
}

void timeStep(Figures& f, const std::function<void()>& work) {
    // Timing starts at construction; if the work throws, no figure is added.
    const Stopwatch sw;
    work();
    f.add(sw);
}
