#pragma once

#include "engine/calc/CalcTypes.h"
#include "engine/io/MessageSink.h"
#include "engine/io/Progress.h"

#include <QSqlDatabase>

// Refuses a request before anything is written: a missing or invalid date, a period that ends before it
// starts, or an existing calculation without a number. Throws KovError with the text to show. (A period
// without hours is refused by the run itself, which reads the database.)
void validateCalcRequest(const CalcRequest& request);

// A whole calculation run: the journal row, then DistributeHours and DistributeCosts, in one transaction.
// The results of the number are replaced as a whole or not at all: a failure that ends the run rolls back
// everything it wrote (earlier results of the number stay) and throws KovError/DbError with its text; so
// does a cancellation the caller asks for through the progress (Cancelled). Rows the database refuses are
// reported to the sink and skipped. The progress starts with CalcProgressSteps steps and ends full with
// the status "Формирование данных завершено...". A period without hours (other than the payroll totals)
// is refused with KovError before anything is written.
CalcOutcome runCalculation(QSqlDatabase db, const CalcRequest& request, Progress& progress,
                           MessageSink& sink);
// The same run, for a caller that shows no progress.
CalcOutcome runCalculation(QSqlDatabase db, const CalcRequest& request, MessageSink& sink);
