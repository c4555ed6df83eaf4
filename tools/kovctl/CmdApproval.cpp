// kovctl approve N / unapprove N --reason TEXT: a calculation's approval, through the administrator's
// account.
#include "KovctlContext.h"

#include "engine/audit/CalcApproval.h"
#include "engine/audit/ClosedMonths.h"

namespace {
// Both commands read their N here, before either opens the administrator's connection, so a bad
// number costs no login. Text that parseInteger rejects, 0 and negative numbers all end in the
// same UsageError; callers can rely on a result of at least 1.
int calculationNumber(const CommandLine& cl) {
    const std::optional<int> n = parseInteger(cl.positional().value(0));
    if (!n || *n <= 0)
        throw UsageError(
            QStringLiteral("Номер расчета — целое число больше 0: %1").arg(cl.positional().value(0)));
    return *n;
}
} // namespace

int cmdApprove(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("approve"), QStringLiteral("N [--close-months]"),
                   QStringLiteral("Approves calculation N: it can then be neither run again nor deleted."));
    cl.addFlag(QStringLiteral("close-months"), QStringLiteral("also close the months of its period"));
    cl.parse(ctx.args, 1, 1);
    const int npp = calculationNumber(cl);
    QSqlDatabase db = ctx.openAdmin();
    const QString user = KovctlContext::userName();
    // A false result is reported as already approved, not as a failure: the command still goes on
    // to the months and ends with Ok.
    if (CalcApproval::approve(db, npp, user))
        out(QStringLiteral("Расчет № %1 утвержден").arg(npp));
    else
        out(QStringLiteral("Расчет № %1 уже утвержден").arg(npp));
    // Runs even when the approval was already there, so repeating the command with the flag can
    // close the months of a calculation approved earlier.
    if (cl.isSet(QStringLiteral("close-months"))) {
        const CalcApproval::State state = CalcApproval::of(db, npp);
        // Starts from the 1st so that month steps cannot overshoot fd2: for 31.01 to 15.03 it
        // visits 01.01, 01.02 and 01.03, while stepping from the 31st would reach 28.03 and miss
        // March. Null dates give no pass at all.
        for (QDate m(state.fd1.year(), state.fd1.month(), 1); m.isValid() && m <= state.fd2;
             m = m.addMonths(1))
            if (ClosedMonths::close(db, m, user))
                out(QStringLiteral("Месяц %1 закрыт").arg(m.toString(QStringLiteral("MM.yyyy"))));
    }
    return ExitStatus::Ok;
}

int cmdUnapprove(const KovctlContext& ctx) {
    CommandLine cl(
        QStringLiteral("unapprove"), QStringLiteral("N --reason TEXT"),
        QStringLiteral("Withdraws the approval of calculation N; the reason is kept in the change log."));
    cl.addOption(QStringLiteral("reason"), QStringLiteral("TEXT"), QStringLiteral("why (required)"));
    cl.parse(ctx.args, 1, 1);
    const int npp = calculationNumber(cl);
    // Trimmed only for this test, so a reason of spaces is refused before the connection opens;
    // withdraw receives the text as typed.
    if (cl.value(QStringLiteral("reason")).trimmed().isEmpty())
        throw UsageError(QStringLiteral("Укажите причину снятия утверждения: --reason TEXT"));
    if (CalcApproval::withdraw(ctx.openAdmin(), npp, cl.value(QStringLiteral("reason"))))
        out(QStringLiteral("Утверждение расчета № %1 снято").arg(npp));
    else
        out(QStringLiteral("Расчет № %1 не утвержден").arg(npp));
    return ExitStatus::Ok;
}
