#pragma once

#include "engine/calc/CalcTypes.h"
#include "engine/io/MessageSink.h"
#include "engine/io/Progress.h"

#include <QDate>
#include <QSqlDatabase>

// First half of a run: from the hours of months fd1..fd2, writes under `npp` the loaded hours of core staff
// (rskpuz) and per service (rschu), the distributed hours of non-core staff (rskpur) and the hours and
// percentages per service (rschur). Runs inside the caller's transaction on a number whose results were
// cleared; source queries that fail throw DbError, refused rows go to the sink and are skipped.
// Advances the progress by 8; throws Cancelled when the caller asks to cancel.
HoursDiagnostics DistributeHours(const QSqlDatabase& db, int npp, const QDate& fd1, const QDate& fd2,
                                 Progress& progress, MessageSink& sink);
