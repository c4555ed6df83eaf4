/*
 * Takes a calculation from request to committed results. The request and the period's hours are
 * checked first; one transaction then covers the journal row, the clearing of old results, both
 * distributions and the fingerprint of the inputs. Everything after the journal row uses the
 * number it returned, and costs come after hours because they read the percentages that the hours
 * half stores.
 */
#include "engine/calc/CalcRun.h"

#include "engine/audit/CalcApproval.h"
#include "engine/audit/InputFingerprint.h"
#include "engine/calc/CalcJournal.h"
#include "engine/calc/CostDistribution.h"
#include "engine/calc/HoursDistribution.h"
#include "engine/calc/PeriodCheck.h"
#include "engine/calc/PeriodQuery.h"
#include "engine/core/Db.h"

void validateCalcRequest(const CalcRequest& request) {
    if (const QString refusal = periodRefusal(request.fd1, request.fd2); !refusal.isEmpty())
        throw KovError(refusal);
    if (!request.isNew && request.npp <= 0)
        throw KovError(QStringLiteral("Не выбран расчет"));
}

CalcOutcome runCalculation(QSqlDatabase db, const CalcRequest& request, Progress& progress,
                           MessageSink& sink) {
    validateCalcRequest(request);
    // Refused before anything is written: an empty calculation would only look like a result.
    if (!periodHasHours(db, request.fd1, request.fd2))
        throw KovError(QStringLiteral("За период с %1 по %2 нет отработанных часов: расчет не выполнен")
                           .arg(request.fd1.toString(QStringLiteral("dd.MM.yyyy")),
                                request.fd2.toString(QStringLiteral("dd.MM.yyyy"))));
    // Both halves report through this wrapper, so the count taken at the end covers refused rows
    // of hours and costs together.
    CountingSink counting(sink);

    TransactionScope tx(db);
    progress.start(CalcProgressSteps);
    progress.step();
    progress.checkCancelled();
    CalcOutcome outcome;
    // Comes before the first write, so a throw here leaves the journal row and the earlier results
    // as they were.
    if (!request.isNew)
        CalcApproval::ensureDraft(db, request.npp);
    outcome.npp = CalcJournal::writeRow(db, request);
    outcome.numberChanged = outcome.npp != request.npp;
    CalcJournal::clearResults(db, outcome.npp);
    outcome.diagnostics = DistributeHours(db, outcome.npp, request.fd1, request.fd2, progress, counting);
    DistributeCosts(db, outcome.npp, request.fd1, request.fd2, progress, counting);
    // Read before the commit, so the fingerprint is stored together with the results or not at
    // all.
    const InputFingerprint::Reading inputs = InputFingerprint::read(db, request.fd1, request.fd2);
    CalcJournal::recordRun(db, outcome.npp, inputs.fingerprint);
    tx.commit();
    if (inputs.surplus > InputFingerprint::CompactAbove)
        InputFingerprint::compact(db, request.fd1, request.fd2);

    // Committed: from here on the run can no longer be cancelled.
    progress.setStatus(QStringLiteral("Формирование закладок для учреждений..."));
    progress.step();
    progress.setStatus(QStringLiteral("Формирование данных завершено..."));
    progress.finish();
    outcome.failedRows = counting.count();
    return outcome;
}

CalcOutcome runCalculation(QSqlDatabase db, const CalcRequest& request, MessageSink& sink) {
    Progress progress;
    return runCalculation(std::move(db), request, progress, sink);
}
