#pragma once

#include "engine/io/MessageSink.h"
#include "engine/io/Progress.h"

#include <QDate>
#include <QSqlDatabase>

// Second half of a run: writes under `npp` the direct costs of months fd1..fd2 per service (rszatrz) and
// the common costs with their shares by the service percentages left by DistributeHours (rszatrr). Runs
// inside the caller's transaction; source queries that fail throw DbError, refused rows go to the sink and
// are skipped. Sets the status text and advances the progress by 3; throws Cancelled when the caller asks
// to cancel.
void DistributeCosts(const QSqlDatabase& db, int npp, const QDate& fd1, const QDate& fd2, Progress& progress,
                     MessageSink& sink);
