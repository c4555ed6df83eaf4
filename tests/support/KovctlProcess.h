#pragma once

#include <QString>
#include <QStringList>

// Runs the built kovctl as its own process on `database` (given with --db; none when empty), feeding
// `input` to its standard input, in `folder` (the test's own when empty). Exit code -1 when it did not
// finish normally.
struct KovctlResult {
    int exitCode = -1;
    QStringList out; // lines of standard output, empty ones left out
    QString err;
};
KovctlResult runKovctl(const QString& database, const QStringList& args, const QByteArray& input = {},
                       const QString& folder = {});
