// kovctl check --from YYYY-MM-DD --to YYYY-MM-DD: what a calculation run over the period would leave out,
// with the hours and amounts, before the run. Writes nothing.
#include "KovctlContext.h"

#include "engine/calc/PreRunCheck.h"
#include "engine/io/NumberText.h"

int cmdCheck(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("check"), QStringLiteral("--from YYYY-MM-DD --to YYYY-MM-DD"),
                   QStringLiteral("Lists the hours and expenses of the period that a calculation run would "
                                  "leave out, and why; writes nothing."));
    cl.addOption(QStringLiteral("from"), QStringLiteral("YYYY-MM-DD"), QStringLiteral("first month"));
    cl.addOption(QStringLiteral("to"), QStringLiteral("YYYY-MM-DD"), QStringLiteral("last month"));
    cl.parse(ctx.args);
    const std::optional<QDate> from = cl.date(QStringLiteral("from"));
    const std::optional<QDate> to = cl.date(QStringLiteral("to"));
    if (!from || !to)
        throw UsageError(QStringLiteral("Укажите период: --from ГГГГ-ММ-ДД --to ГГГГ-ММ-ДД"));

    QSqlDatabase db = ctx.openUser();
    out(withOrdinarySpaces(PreRunCheck::check(db, *from, *to).report()));
    return ExitStatus::Ok;
}
