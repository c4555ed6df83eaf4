// What every benchmark shares: its command-line options, the database it creates, and how it times a step
// (wall time and the processor time of the process) and sums the figures up.
#pragma once

#include "engine/core/ConnectionConfig.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

// The value after `name` on the command line, or empty.
QString option(const QStringList& args, const QString& name);

// --runs N, at least 1; `byDefault` when absent or 0.
int runsOption(const QStringList& args, int byDefault);

// --employees N: the size of the institution a benchmark generates, at least 1; `byDefault` when absent.
int employeesOption(const QStringList& args, int byDefault);

// The connection of the database to create: --connection DIR (an FDConnectionDefs.ini with the accounts'
// passwords, needed for a server) and --db DATABASE, by default the file `fileName` in `folder`.
ConnectionConfig databaseOption(const QStringList& args, const QString& folder, const QString& fileName);

// Median of the figures; 0 when there are none.
double median(std::vector<double> v);
double maxOf(const std::vector<double>& v);

// Processor time of this process (with the embedded engine, the database's work too), in ms.
double cpuMs();

// Peak resident memory of the process, in KB.
long peakMemoryKb();

// Wall and processor time since it was started.
class Stopwatch {
public:
    Stopwatch() { start(); }
    void start();
    double wallMs() const { return wall_.nsecsElapsed() / 1e6; }
    double processorMs() const { return cpuMs() - cpu_; }

private:
    QElapsedTimer wall_;
    double cpu_ = 0;
};

// The memory a step adds at its peak (Linux). Made before the step, it gives freed memory back to the
// system and resets the resident set's high-water mark: after the step, that mark over the resident set
// at its start.
class PeakMemory {
public:
    PeakMemory();
    double addedMb() const;

private:
    double startMb_;
};

// The wall and processor times of a step over the runs, and the memory it added at its peak when measured.
struct Figures {
    std::vector<double> ms;
    std::vector<double> cpu;
    std::vector<double> mb;
    // The stopwatch's times, divided by `divisor` (a step repeated that many times; 0 records 0).
    void add(const Stopwatch& sw, int divisor = 1);
    void add(const Stopwatch& sw, const PeakMemory& memory);
    double median() const { return ::median(ms); }
    double cpuMedian() const { return ::median(cpu); }
    double mbMedian() const { return ::median(mb); }
    // The least processor time of the runs: the steadiest figure where other programs share the processor.
    double cpuBest() const { return cpu.empty() ? 0 : *std::min_element(cpu.begin(), cpu.end()); }
    double max() const { return maxOf(ms); }
};

// Runs `work` once and adds its wall and processor time to `f`.
void timeStep(Figures& f, const std::function<void()>& work);

// Runs `work` once, adding its times and the memory it added at its peak to `figures` (the heap is trimmed
// before, outside the times).
template <typename Work> void measure(Figures& figures, Work&& work) {
    const PeakMemory memory;
    const Stopwatch sw;
    work();
    figures.add(sw, memory);
}

// The databases of a benchmark that gives each step a new one: DATABASE-<what>-<n>.fdb, DATABASE being the
// configured one (databaseOption) without ".fdb", each created anew and opened with the work account.
// Opening one closes the one opened before: an attachment left open keeps its page cache and its locks,
// and every later step would be timed with them.
class StepDatabases {
public:
    explicit StepDatabases(const ConnectionConfig& config);
    // A new database. The triggers of the tables `withoutTriggers` names are made inactive in it (ALTER
    // TRIGGER ... INACTIVE, by its owner while it is created), so that a step can be timed without them.
    QSqlDatabase create(const char* what, const QStringList& withoutTriggers = {});
    // "DATABASE-*.fdb", as a benchmark says where its databases go.
    QString pattern() const;
    // The triggers the last create() made inactive.
    const QStringList& inactiveTriggers() const { return inactive_; }

private:
    ConnectionConfig config_;
    QString base_;
    int count_ = 0;
    QString open_; // the connection opened last
    QStringList inactive_;
};
