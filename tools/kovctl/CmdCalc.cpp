// kovctl calc: a calculation run without windows. The hours and percentages per service go to standard
// output; rows the database refused (with where they were) and the hours that did not add up go to standard
// error. Refused rows end it with ExitStatus::RefusedRows; any other failure rolls the run back whole and
// is one line on standard error.
#include "KovctlContext.h"

#include "engine/calc/CalcJournal.h"
#include "engine/calc/CalcRun.h"
#include "engine/calc/PeriodCheck.h"
#include "engine/calc/ResultTables.h"
#include "engine/core/CancelOnShutdown.h"
#include "engine/core/Db.h"
#include "engine/io/NumberText.h"

namespace {
QString hoursText(const QVariant& v) {
    return v.isNull() ? QString() : groupedNumberPlain(v.toDouble());
}

void printServices(const QSqlDatabase& db, int npp) {
    QSqlQuery q = runQuery(db, ResultTables::ServiceSharesSql, {{"npp", npp}});
    out(QStringLiteral("Услуга\tИмя\tЧасы (расчет)\tЧасы (загружено)\tПроцент"));
    double hours = 0, loaded = 0, percent = 0;
    while (nextRow(q)) {
        out(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                .arg(q.value(0).toString(), q.value(1).toString().trimmed(), hoursText(q.value(2)),
                     hoursText(q.value(3)), hoursText(q.value(4))));
        hours += q.value(2).toDouble();
        loaded += q.value(3).toDouble();
        percent += q.value(4).toDouble();
    }
    out(QStringLiteral("Итого\t\t%1\t%2\t%3")
            .arg(groupedNumberPlain(hours), groupedNumberPlain(loaded), groupedNumberPlain(percent)));
}
} // namespace

int cmdCalc(const KovctlContext& ctx) {
    CommandLine cl(
        QStringLiteral("calc"), QStringLiteral("--npp N --from YYYY-MM-DD --to YYYY-MM-DD"),
        QStringLiteral("Runs calculation N for the period and prints the hours and percentages per "
                       "service; a number not in the journal starts a new calculation."));
    cl.addOption(QStringLiteral("npp"), QStringLiteral("N"), QStringLiteral("calculation number, above 0"));
    cl.addOption(QStringLiteral("from"), QStringLiteral("YYYY-MM-DD"), QStringLiteral("first month"));
    cl.addOption(QStringLiteral("to"), QStringLiteral("YYYY-MM-DD"), QStringLiteral("last month"));
    cl.parse(ctx.args);
    const std::optional<int> number = cl.integer(QStringLiteral("npp"));
    if (!number || *number <= 0)
        throw UsageError(QStringLiteral("Укажите номер расчета: --npp N (целое больше 0)"));
    const int npp = *number;
    const std::optional<QDate> from = cl.date(QStringLiteral("from"));
    const std::optional<QDate> to = cl.date(QStringLiteral("to"));
    if (!from || !to)
        throw UsageError(QStringLiteral("Укажите период расчета: --from ГГГГ-ММ-ДД --to ГГГГ-ММ-ДД"));
    const QDate fd1 = *from;
    const QDate fd2 = *to;
    // The run takes the dates as given; say what a date after the 1st means for it.
    for (const QString& warning : periodWarnings(fd1, fd2))
        err(warning);

    QSqlDatabase db = ctx.openUser();
    CancelOnShutdown cancel(db);
    // A number already in the journal is run again; another one starts a new calculation.
    const bool isNew = !CalcJournal::contains(db, npp);
    StderrSink sink;
    const CalcOutcome outcome = runCalculation(db, {npp, fd1, fd2, isNew}, sink);
    cancel.done();

    if (outcome.numberChanged)
        out(QStringLiteral("Номер %1 уже занят другим расчетом: расчет записан под номером %2")
                .arg(npp)
                .arg(outcome.npp));
    out(QStringLiteral("Расчет %1 за период с %2 по %3")
            .arg(outcome.npp)
            .arg(fd1.toString(QStringLiteral("dd.MM.yyyy")), fd2.toString(QStringLiteral("dd.MM.yyyy"))));
    printServices(db, outcome.npp);

    for (const QString& line : outcome.diagnostics.message().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        err(withOrdinarySpaces(line));
    if (outcome.failedRows > 0)
        err(QStringLiteral("Строк, не записанных в результаты: %1").arg(outcome.failedRows));
    return outcome.failedRows > 0 ? ExitStatus::RefusedRows : ExitStatus::Ok;
}
