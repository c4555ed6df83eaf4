#pragma once

#include "engine/io/MessageSink.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

// The calculation written out statement by statement, one query per employee and per cost line, as the
// run was first described, with the team's decisions on its open points (unmapped hours count as service
// 0, fixed orders, codes keyed by value, rounded percentage correction, all diagnostics counted). Slow and
// plain on purpose: tests and the benchmark compare the engine with it.
struct ReferenceOutcome {
    int diagnosticCount = 0;
    QStringList diagnosticTexts; // the first ten
};

// Runs calculation `npp` (an existing number: its journal row is written or its period updated) in one
// transaction; refused rows go to the sink. Throws DbError when a query cannot be opened.
ReferenceOutcome runReferenceCalculation(QSqlDatabase db, int npp, const QDate& fd1, const QDate& fd2,
                                         MessageSink& sink);
