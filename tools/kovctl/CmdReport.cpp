// kovctl report costs|hours --npp N [--period-end YYYY-MM-DD] [--sources] --out FILE.xlsx: the
// calculation window's two reports, written to a file without windows.
#include "KovctlContext.h"
#include "WrittenReport.h"

#include "engine/calc/CalcJournal.h"
#include "engine/calc/CostReport.h"
#include "engine/calc/HoursReport.h"
#include "engine/core/Db.h"

#include <QDate>

// Checks the whole command line before opening the database, so a usage error needs no connection.
// The report kind then decides which writer runs and which of the optional settings count.
int cmdReport(const KovctlContext& ctx) {
    CommandLine cl(
        QStringLiteral("report"),
        QStringLiteral("costs|hours --npp N [--period-end YYYY-MM-DD] [--sources] --out FILE.xlsx|FILE.pdf"),
        QStringLiteral("Writes the costs or the hours report of calculation N to a workbook, or as printed "
                       "pages when FILE ends in .pdf."));
    cl.addOption(QStringLiteral("npp"), QStringLiteral("N"), QStringLiteral("calculation number"));
    cl.addOption(QStringLiteral("period-end"), QStringLiteral("YYYY-MM-DD"),
                 QStringLiteral("hours report: the period's end (the calculation's own by default)"));
    cl.addFlag(QStringLiteral("sources"),
               QStringLiteral("costs report: add the sheet Источники, the workbook rows of each amount"));
    cl.addOption(QStringLiteral("out"), QStringLiteral("FILE.xlsx|FILE.pdf"),
                 QStringLiteral("the workbook to write (printed pages when .pdf)"));
    cl.parse(ctx.args, 0, 1);
    // The parser lets the name be missing, so value(0) can yield an empty string and the message
    // below covers both a missing and an unknown report.
    const QString kind = cl.positional().value(0);
    if (kind != QLatin1String("costs") && kind != QLatin1String("hours"))
        throw UsageError(QStringLiteral("report: name the report, costs or hours"));
    const std::optional<int> npp = parseInteger(cl.value(QStringLiteral("npp")));
    if (!npp)
        throw UsageError(QStringLiteral("report: --npp needs the calculation number"));
    // This local hides the function out() for the rest of the body, so a plain out(...) call to
    // print a line would not compile here.
    const QString out = cl.value(QStringLiteral("out"));
    if (out.isEmpty())
        throw UsageError(QStringLiteral("report: --out needs the file to write"));
    // An invalid date stands for "not given". A typed date that cannot be read has to be refused
    // below, or it would pass for an omitted one and silently give the calculation's own period.
    QDate periodEnd;
    if (cl.isSet(QStringLiteral("period-end"))) {
        periodEnd = parseIsoDate(cl.value(QStringLiteral("period-end")));
        if (!periodEnd.isValid())
            throw UsageError(QStringLiteral("report: --period-end needs a date YYYY-MM-DD"));
    }

    QSqlDatabase db = ctx.openUser();
    // Looked up only for the hours report; the costs writer takes no period.
    if (kind == QLatin1String("hours") && !periodEnd.isValid())
        periodEnd = CalcJournal::periodEnd(db, *npp); // the window passes its own; here the calculation's
    // Kind can only be costs or hours by now, so the else branch needs no test. --sources reaches
    // the costs writer alone.
    writeReportSaying(out, [&] {
        if (kind == QLatin1String("costs"))
            writeCostReport(db, *npp, out,
                            cl.isSet(QStringLiteral("sources")) ? CostReportSources::With
                                                                : CostReportSources::Without);
        else
            writeHoursReport(db, *npp, periodEnd, out);
    });
    return ExitStatus::Ok;
}
