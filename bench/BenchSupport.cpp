#include "BenchSupport.h"

#include <QDir>

#include <algorithm>
#include <sys/resource.h>

QString option(const QStringList& args, const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

int runsOption(const QStringList& args, int byDefault) {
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
    config.overrideDatabase(target.isEmpty() ? QDir(folder).filePath(fileName) : target);
    return config;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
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
    cpu_ = cpuMs();
    wall_.restart();
}

void Figures::add(const Stopwatch& sw, int divisor) {
    ms.push_back(divisor > 0 ? sw.wallMs() / divisor : 0.0);
    cpu.push_back(divisor > 0 ? sw.processorMs() / divisor : 0.0);
}

void timeStep(Figures& f, const std::function<void()>& work) {
    const Stopwatch sw;
    work();
    f.add(sw);
}
