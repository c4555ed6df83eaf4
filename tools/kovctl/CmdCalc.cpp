// kovctl calc: a calculation run without windows. The hours and percentages per service go to standard
// output; rows the database refused (with where they were) and the hours that did not add up go to standard
// error.
#include "KovctlContext.h"

#include "engine/calc/CalcJournal.h"
#include "engine/calc/CalcRun.h"
#include "engine/calc/ResultTables.h"
#include "engine/core/Db.h"

namespace {
class StderrSink : public MessageSink {
public:
    void rowFailed(const RowFailure& failure) override {
        const QString where = failure.where();
        err(where.isEmpty() ? failure.text : where + QStringLiteral(": ") + failure.text);
    }
    void diagnostic(const QString& text) override { err(text); }
};

QDate dateOption(const KovctlContext& ctx, const char* name) {
    const QString text = ctx.option(QLatin1String(name));
    if (text.isEmpty())
        throw KovError(QStringLiteral("Укажите период расчета: --from ГГГГ-ММ-ДД --to ГГГГ-ММ-ДД"));
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        throw KovError(QStringLiteral("Неверная дата %1 (нужно ГГГГ-ММ-ДД)").arg(text));
    return date;
}

QString hoursText(const QVariant& v) {
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2);
}

void printServices(const QSqlDatabase& db, int npp) {
    QSqlQuery q = runQuery(db, ResultTables::ServiceSharesSql, {{"npp", npp}});
    out(QStringLiteral("Услуга\tИмя\tЧасы(расч)\tЧасы(загр)\tПроцент"));
    double hours = 0, loaded = 0, percent = 0;
    while (q.next()) {
        out(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                .arg(q.value(0).toString(), q.value(1).toString().trimmed(), hoursText(q.value(2)),
                     hoursText(q.value(3)), hoursText(q.value(4))));
        hours += q.value(2).toDouble();
        loaded += q.value(3).toDouble();
        percent += q.value(4).toDouble();
    }
    out(QStringLiteral("Итого\t\t%1\t%2\t%3")
            .arg(QString::number(hours, 'f', 2), QString::number(loaded, 'f', 2),
                 QString::number(percent, 'f', 2)));
}
} // namespace

int cmdCalc(const KovctlContext& ctx) {
    bool ok = false;
    const int npp = ctx.option(QStringLiteral("--npp")).toInt(&ok);
    if (!ok || npp <= 0)
        throw KovError(QStringLiteral("Укажите номер расчета: --npp N (целое больше 0)"));
    const QDate fd1 = dateOption(ctx, "--from");
    const QDate fd2 = dateOption(ctx, "--to");

    QSqlDatabase db = ctx.openUser();
    // A number already in the journal is run again; another one starts a new calculation.
    const bool isNew = !CalcJournal::contains(db, npp);
    StderrSink sink;
    const CalcOutcome outcome = runCalculation(db, {npp, fd1, fd2, isNew}, sink);

    if (outcome.numberChanged)
        out(QStringLiteral("Номер %1 уже занят другим расчетом: расчет записан под номером %2")
                .arg(npp)
                .arg(outcome.npp));
    out(QStringLiteral("Расчет %1 за период с %2 по %3")
            .arg(outcome.npp)
            .arg(fd1.toString(QStringLiteral("dd.MM.yyyy")), fd2.toString(QStringLiteral("dd.MM.yyyy"))));
    printServices(db, outcome.npp);

    if (!outcome.diagnostics.message().isEmpty())
        err(outcome.diagnostics.message());
    if (outcome.failedRows > 0)
        err(QStringLiteral("Строк, не записанных в результаты: %1").arg(outcome.failedRows));
    return 0;
}
