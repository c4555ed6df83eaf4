// kovctl report costs|hours --npp N [--period-end YYYY-MM-DD] --out FILE.xlsx: the calculation window's
// two reports, written to a file without windows.
#include "KovctlContext.h"

#include "engine/calc/CostReport.h"
#include "engine/calc/HoursReport.h"
#include "engine/core/Db.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace {
const char* ReportUsage = "report costs|hours --npp N [--period-end YYYY-MM-DD] --out FILE.xlsx";

[[noreturn]] void usage(const QString& what) {
    throw KovError(what + QStringLiteral("\nusage: kovctl [--db DATABASE] ") + QLatin1String(ReportUsage));
}
} // namespace

int cmdReport(const KovctlContext& ctx) {
    const QString kind = ctx.args.value(0);
    if (kind != QLatin1String("costs") && kind != QLatin1String("hours"))
        usage(QStringLiteral("report: name the report, costs or hours"));
    bool ok = false;
    const int npp = ctx.option(QStringLiteral("--npp")).toInt(&ok);
    if (!ok)
        usage(QStringLiteral("report: --npp needs the calculation number"));
    const QString out = ctx.option(QStringLiteral("--out"));
    if (out.isEmpty())
        usage(QStringLiteral("report: --out needs the file to write"));
    QDate periodEnd;
    if (ctx.flag(QStringLiteral("--period-end"))) {
        periodEnd = QDate::fromString(ctx.option(QStringLiteral("--period-end")), Qt::ISODate);
        if (!periodEnd.isValid())
            usage(QStringLiteral("report: --period-end needs a date YYYY-MM-DD"));
    }

    QSqlDatabase db = ctx.openUser();
    ReportResult result;
    if (kind == QLatin1String("costs")) {
        result = writeCostReport(db, npp, out);
    } else {
        // The calculation window passes its period end; here the calculation's own is the default.
        if (!periodEnd.isValid())
            periodEnd =
                scalar(db, QStringLiteral("select fd2 from rsjrn where npp=:npp"), {{"npp", npp}}).toDate();
        result = writeHoursReport(db, npp, periodEnd, out);
    }
    if (result.fileWritten)
        ::out(QStringLiteral("written %1").arg(QDir::toNativeSeparators(QFileInfo(out).absoluteFilePath())));
    if (!result.completed) {
        err(result.failure);
        return 1;
    }
    return 0;
}
