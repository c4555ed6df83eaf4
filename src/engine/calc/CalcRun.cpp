#include "engine/calc/CalcRun.h"

#include "engine/audit/CalcApproval.h"
#include "engine/audit/InputFingerprint.h"
#include "engine/calc/CalcJournal.h"
#include "engine/calc/CostDistribution.h"
#include "engine/calc/HoursDistribution.h"
#include "engine/core/Db.h"

namespace {
// Passes every report on and counts the refused rows.
class CountingSink : public MessageSink {
public:
    explicit CountingSink(MessageSink& target) : target_(target) {}
    void rowFailed(const RowFailure& failure) override {
        ++failures;
        target_.rowFailed(failure);
    }
    void diagnostic(const QString& text) override { target_.diagnostic(text); }
    int failures = 0;

private:
    MessageSink& target_;
};
} // namespace

void validateCalcRequest(const CalcRequest& request) {
    if (!request.fd1.isValid() || !request.fd2.isValid())
        throw KovError(QStringLiteral("Не указан период расчета: заполните даты «За период с» и «по»"));
    if (request.fd1 > request.fd2)
        throw KovError(QStringLiteral("Начало периода расчета позже его окончания"));
    if (!request.isNew && request.npp <= 0)
        throw KovError(QStringLiteral("Не выбран расчет"));
}

CalcOutcome runCalculation(QSqlDatabase db, const CalcRequest& request, Progress& progress,
                           MessageSink& sink) {
    validateCalcRequest(request);
    CountingSink counting(sink);

    TransactionScope tx(db);
    progress.start(CalcProgressSteps);
    progress.step();
    progress.checkCancelled();
    CalcOutcome outcome;
    if (!request.isNew)
        CalcApproval::ensureDraft(db, request.npp);
    outcome.npp = CalcJournal::writeRow(db, request);
    outcome.numberChanged = outcome.npp != request.npp;
    CalcJournal::clearResults(db, outcome.npp);
    outcome.diagnostics = DistributeHours(db, outcome.npp, request.fd1, request.fd2, progress, counting);
    DistributeCosts(db, outcome.npp, request.fd1, request.fd2, progress, counting);
    CalcJournal::recordRun(db, outcome.npp, InputFingerprint::compute(db, request.fd1, request.fd2));
    tx.commit();

    // Committed: from here on the run can no longer be cancelled.
    progress.setStatus(QStringLiteral("Формирование закладок для учреждений..."));
    progress.step();
    progress.setStatus(QStringLiteral("Формирование данных завершено..."));
    outcome.failedRows = counting.failures;
    return outcome;
}

CalcOutcome runCalculation(QSqlDatabase db, const CalcRequest& request, MessageSink& sink) {
    Progress progress;
    return runCalculation(std::move(db), request, progress, sink);
}
