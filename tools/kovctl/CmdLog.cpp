// kovctl log [--from DATE] [--to DATE] [--user NAME] [--kind KIND]: the change log, one entry a line.
#include "KovctlContext.h"

#include "engine/audit/ChangeLog.h"

// Options are parsed and checked first, and the administrator's connection is opened only once the
// filter is complete, so a mistyped command line ends without touching the database.
int cmdLog(const KovctlContext& ctx) {
    CommandLine cl(
        QStringLiteral("log"),
        QStringLiteral("[--from YYYY-MM-DD] [--to YYYY-MM-DD] [--user NAME] [--kind KIND]"),
        QStringLiteral("Prints the change log: time, user, workstation, kind, what, before, after."));
    cl.addOption(QStringLiteral("from"), QStringLiteral("YYYY-MM-DD"), QStringLiteral("first day"));
    cl.addOption(QStringLiteral("to"), QStringLiteral("YYYY-MM-DD"), QStringLiteral("last day"));
    cl.addOption(QStringLiteral("user"), QStringLiteral("NAME"), QStringLiteral("entries of this user"));
    cl.addOption(QStringLiteral("kind"), QStringLiteral("KIND"),
                 QStringLiteral("entries of this kind: ") + ChangeLog::kinds().join(QStringLiteral(", ")));
    cl.parse(ctx.args);
    ChangeLog::Filter filter;
    // A bound that was not given becomes a null QDate; the filter has no separate flag for "not
    // set".
    filter.from = cl.date(QStringLiteral("from")).value_or(QDate());
    filter.to = cl.date(QStringLiteral("to")).value_or(QDate());
    filter.user = cl.value(QStringLiteral("user"));
    filter.kind = cl.value(QStringLiteral("kind"));
    // An empty kind passes this test and goes into the filter as it is. A kind outside
    // ChangeLog::kinds() is refused with the list of accepted ones, so a typing error is not
    // mistaken for a log without such entries.
    if (!filter.kind.isEmpty() && !ChangeLog::kinds().contains(filter.kind))
        throw UsageError(QStringLiteral("Неизвестный вид записи %1 (%2)")
                             .arg(filter.kind, ChangeLog::kinds().join(QStringLiteral(", "))));
    // The seven fields keep the order named in the help text, so scripts can pick columns by
    // position.
    for (const ChangeLog::Entry& e : ChangeLog::read(ctx.openAdmin(), filter))
        out(QStringList{e.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), e.user, e.workstation, e.kind,
                        e.what, e.before, e.after}
                .join(QLatin1Char('\t')));
    return ExitStatus::Ok;
}
