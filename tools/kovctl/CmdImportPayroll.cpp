// kovctl import-payroll: the initial payroll import for a period of months, or the monthly import of one
// month, from a payroll base and a reference base, by the rules of the import windows.
//
// Exit status: 0 the import ran to its end; 3 it ran to its end but the database refused rows, which were
// skipped (each is listed on standard error); 1 it stopped and nothing was written; 2 the command line is
// wrong. The import's messages go to standard error, a summary of what was written to standard output.
#include "KovctlContext.h"

#include "engine/core/CancelOnShutdown.h"
#include "engine/payroll/PayrollFileAdapter.h"
#include "engine/payroll/PayrollImport.h"

#include <QDir>

#include <cstdio>
#include <optional>

namespace {
void printSummary(const PayrollImportSummary& s, bool initial) {
    out(QStringLiteral("Подразделений и сотрудников добавлено\t%1").arg(s.employeesAdded));
    if (initial)
        out(QStringLiteral("Услуг загружено\t%1").arg(s.servicesLoaded));
    out(QStringLiteral("Должностей добавлено\t%1").arg(s.positionsAdded));
    out(QStringLiteral("Строк начислений\t%1").arg(s.accrualLines));
    out(QStringLiteral("Строк часов\t%1").arg(s.hoursRows));
    out(QStringLiteral("Назначений услуг добавлено\t%1").arg(s.assignmentsAdded));
    out(QStringLiteral("Строк отклонено\t%1").arg(s.refusedRows));
}
} // namespace

int cmdImportPayroll(const KovctlContext& ctx) {
    CommandLine cl(
        QStringLiteral("import-payroll"),
        QStringLiteral(
            "(--initial --from YYYY-MM-DD --to YYYY-MM-DD | --month YYYY-MM-DD) PAYROLL REFERENCE"),
        QStringLiteral("Loads payroll data from a payroll base and a reference base: --initial empties "
                       "and reloads everything for the months from..to, --month brings one month in "
                       "and keeps what users entered."));
    cl.addFlag(QStringLiteral("initial"), QStringLiteral("the initial import"));
    cl.addOption(QStringLiteral("from"), QStringLiteral("YYYY-MM-DD"),
                 QStringLiteral("first month (initial)"));
    cl.addOption(QStringLiteral("to"), QStringLiteral("YYYY-MM-DD"), QStringLiteral("last month (initial)"));
    cl.addOption(QStringLiteral("month"), QStringLiteral("YYYY-MM-DD"),
                 QStringLiteral("the month to import"));
    cl.addOption(QStringLiteral("mode-zp"), QStringLiteral("N"),
                 QStringLiteral("open mode of the payroll base"));
    cl.addOption(QStringLiteral("mode-nsi"), QStringLiteral("N"),
                 QStringLiteral("open mode of the reference base"));
    cl.parse(ctx.args, 0, 2);
    if (cl.positional().size() != 2)
        throw UsageError(
            QStringLiteral("Укажите базу зарплаты и базу НСИ: import-payroll ... PAYROLL REFERENCE"));
    const bool initial = cl.isSet(QStringLiteral("initial"));
    const std::optional<QDate> from = cl.date(QStringLiteral("from"));
    const std::optional<QDate> to = cl.date(QStringLiteral("to"));
    const std::optional<QDate> month = cl.date(QStringLiteral("month"));
    if (initial && (!from || !to || month))
        throw UsageError(QStringLiteral("Первоначальный импорт: укажите --from и --to, без --month"));
    if (!initial && (!month || from || to))
        throw UsageError(QStringLiteral("Импорт за месяц: укажите --month (или --initial с --from и --to)"));
    const QStringList files = cl.positional();
    PayrollSources sources;
    sources.payroll.mode = cl.integer(QStringLiteral("mode-zp")).value_or(0);
    sources.reference.mode = cl.integer(QStringLiteral("mode-nsi")).value_or(0);
    // Paths typed in a shell count from the current folder; a backslash separates folders as in kov.ini.
    sources.payroll.path = resolvePayrollPath(files[0], QDir::currentPath());
    sources.reference.path = resolvePayrollPath(files[1], QDir::currentPath());

    PayrollFileAdapter adapter;
    const QDate actuality =
        initial ? QDate() : readActualityDate(adapter, sources.payroll.path, sources.payroll.mode);

    QSqlDatabase db = ctx.openUser();
    CancelOnShutdown cancel(db);
    StderrSink sink;
    TerminalProgress shown;
    const PayrollImportSummary summary =
        initial ? importPayrollInitial(db, adapter, sources, *from, *to, sink, &shown.progress)
                : importPayrollMonth(db, adapter, sources, *month, actuality, sink, &shown.progress);
    cancel.done();
    shown.end();
    printSummary(summary, initial);
    return summary.refusedRows > 0 ? ExitStatus::RefusedRows : ExitStatus::Ok;
}
