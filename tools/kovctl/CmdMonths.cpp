// kovctl close-month YYYY-MM / open-month YYYY-MM --reason TEXT: closed months, through the
// administrator's account.
#include "KovctlContext.h"

#include "engine/audit/ClosedMonths.h"

namespace {
// The day is not part of the pattern, so QDate takes the first of the month: "2024-03" gives 1
// March 2024.
QDate monthArgument(const CommandLine& cl) {
    const QString text = cl.positional().value(0);
    const QDate month = QDate::fromString(text, QStringLiteral("yyyy-MM"));
    // The length test holds the text to exactly seven characters, whatever else the date parser
    // would accept. With no argument the text is empty and ends in the same error.
    if (!month.isValid() || text.size() != 7)
        throw UsageError(QStringLiteral("Месяц пишется ГГГГ-ММ: %1").arg(text));
    return month;
}

QString monthText(const QDate& month) {
    return month.toString(QStringLiteral("MM.yyyy"));
}
} // namespace

int cmdCloseMonth(const KovctlContext& ctx) {
    CommandLine cl(
        QStringLiteral("close-month"), QStringLiteral("YYYY-MM"),
        QStringLiteral("Closes a month: nothing dated in it can be imported or entered any more."));
    cl.parse(ctx.args, 1, 1);
    const QDate month = monthArgument(cl);
    // A false result means the month was closed already. That is reported but still ends with Ok,
    // so closing a month twice is harmless to a script.
    if (ClosedMonths::close(ctx.openAdmin(), month, KovctlContext::userName()))
        out(QStringLiteral("Месяц %1 закрыт").arg(monthText(month)));
    else
        out(QStringLiteral("Месяц %1 уже закрыт").arg(monthText(month)));
    return ExitStatus::Ok;
}

int cmdOpenMonth(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("open-month"), QStringLiteral("YYYY-MM --reason TEXT"),
                   QStringLiteral("Opens a closed month again; the reason is kept in the change log."));
    cl.addOption(QStringLiteral("reason"), QStringLiteral("TEXT"), QStringLiteral("why (required)"));
    cl.parse(ctx.args, 1, 1);
    const QDate month = monthArgument(cl);
    // A reason of spaces alone counts as missing, and the test comes before openAdmin, so no month
    // is opened without one. The text passed on below is the reason as typed, not the trimmed
    // copy.
    if (cl.value(QStringLiteral("reason")).trimmed().isEmpty())
        throw UsageError(QStringLiteral("Укажите причину открытия месяца: --reason TEXT"));
    // False here means the month was not closed, which again is a message and not a failure.
    if (ClosedMonths::open(ctx.openAdmin(), month, cl.value(QStringLiteral("reason"))))
        out(QStringLiteral("Месяц %1 открыт").arg(monthText(month)));
    else
        out(QStringLiteral("Месяц %1 не закрыт").arg(monthText(month)));
    return ExitStatus::Ok;
}
