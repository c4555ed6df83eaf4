#pragma once

#include <QString>
#include <QStringList>

// Runs the built kovctl as its own process on `database` (given with --db), feeding `input` to its
// standard input. Exit code -1 when it did not finish normally.
struct KovctlResult {
    int exitCode = -1;
    QStringList out; // lines of standard output, empty ones left out
    QString err;
};
KovctlResult runKovctl(const QString& database, const QStringList& args, const QByteArray& input = {});
