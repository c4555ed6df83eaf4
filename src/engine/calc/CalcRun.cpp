#include "engine/calc/CalcRun.h"

#include "engine/calc/CalcJournal.h"
#include "engine/calc/CalcProgressTicker.h"
#include "engine/calc/CostDistribution.h"
#include "engine/calc/HoursDistribution.h"
#include "engine/core/Db.h"

namespace {
// Passes every report on and counts the refused rows.
class CountingSink : public MessageSink {
public:
    explicit CountingSink(MessageSink& target) : target_(target) {}
    void rowFailed(const QString& text) override {
        ++failures;
        target_.rowFailed(text);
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

CalcOutcome runCalculation(QSqlDatabase db, const CalcRequest& request, const CalcProgress& progress,
                           MessageSink& sink) {
    validateCalcRequest(request);
    CountingSink counting(sink);
    CalcProgressTicker ticker(progress);

    TransactionScope tx(db);
    ticker.start();
    ticker.step();
    CalcOutcome outcome;
    outcome.npp = CalcJournal::writeRow(db, request);
    outcome.numberChanged = outcome.npp != request.npp;
    CalcJournal::clearResults(db, outcome.npp);
    outcome.diagnostics = DistributeHours(db, outcome.npp, request.fd1, request.fd2, ticker, counting);
    DistributeCosts(db, outcome.npp, request.fd1, request.fd2, ticker, counting);
    tx.commit();

    ticker.setStatus(QStringLiteral("Формирование закладок для учреждений..."));
    ticker.step();
    ticker.setStatus(QStringLiteral("Формирование данных завершено..."));
    outcome.failedRows = counting.failures;
    return outcome;
}
