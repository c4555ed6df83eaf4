// What every benchmark shares: its command-line options, the database it creates, and how it times a step
// (wall time and the processor time of the process) and sums the figures up.
#pragma once

#include "engine/core/ConnectionConfig.h"

#include <QElapsedTimer>
#include <QStringList>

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

// The wall and processor times of a step over the runs.
struct Figures {
    std::vector<double> ms;
    std::vector<double> cpu;
    // The stopwatch's times, divided by `divisor` (a step repeated that many times; 0 records 0).
    void add(const Stopwatch& sw, int divisor = 1);
    double median() const { return ::median(ms); }
    double cpuMedian() const { return ::median(cpu); }
    double max() const { return maxOf(ms); }
};

// Runs `work` once and adds its wall and processor time to `f`.
void timeStep(Figures& f, const std::function<void()>& work);
