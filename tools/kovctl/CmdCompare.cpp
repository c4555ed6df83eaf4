// kovctl compare A B [--out FILE.xlsx]: two calculations of the journal per calculation service, side by
// side with their differences (B minus A); with --out also as a workbook.
#include "KovctlContext.h"
#include "WrittenReport.h"

#include "engine/calc/CalcComparison.h"
#include "engine/io/NumberText.h"

namespace {
// Gives five tab-separated cells in the order of the block heading in cmdCompare, so a column
// added or moved here must change there too.
QString figures(const ServiceFigures& f) {
    QStringList numbers;
    for (double v : {f.hours, f.proc, f.direct, f.common, f.total()})
        numbers << groupedNumberPlain(v);
    return numbers.join(QLatin1Char('\t'));
}
} // namespace

int cmdCompare(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("compare"), QStringLiteral("A B [--out FILE.xlsx|FILE.pdf]"),
                   QStringLiteral("Compares calculations A and B per calculation service: hours, percentage, "
                                  "direct, common and total costs of both and their differences (B - A)."));
    cl.addOption(QStringLiteral("out"), QStringLiteral("FILE.xlsx|FILE.pdf"),
                 QStringLiteral("also write a workbook (printed pages when .pdf)"));
    // The loop below reads positionals 0 and 1 without checking the count, so it relies on the 2,
    // 2 passed here.
    cl.parse(ctx.args, 2, 2);
    // Further down an empty file name means no workbook was asked for, so an empty --out must be
    // refused here or it would be ignored silently.
    if (cl.isSet(QStringLiteral("out")) && cl.value(QStringLiteral("out")).isEmpty())
        throw UsageError(QStringLiteral("compare: --out needs the file to write"));
    int numbers[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const std::optional<int> n = parseInteger(cl.positional().at(i));
        if (!n || *n <= 0)
            throw UsageError(
                QStringLiteral("Номер расчета — целое число больше 0: %1").arg(cl.positional().at(i)));
        numbers[i] = *n;
    }

    QSqlDatabase db = ctx.openUser();
    const CalcComparison c = compareCalculations(db, numbers[0], numbers[1]);
    const QString block = QStringLiteral("Часы\tПроцент\tПрямые\tОбщие\tВсего");
    out(QStringLiteral("Сравнение расчетов № %1 и № %2").arg(c.a.npp).arg(c.b.npp));
    // One arg() fills all three %1 markers: 2 + 3 * 5 = 17 columns, matching the rows below.
    out(QStringLiteral("Услуга\tИмя\t%1\t%1\t%1").arg(block));
    // The multi-string arg() substitutes in one pass, so a %1 inside a service name stays as text;
    // it takes only strings, hence QString::number.
    for (const ComparedService& s : c.services)
        out(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                .arg(QString::number(s.usl), s.name.trimmed(), figures(s.a), figures(s.b),
                     figures(figuresDifference(s.a, s.b))));
    out(QStringLiteral("Итого\t\t%1\t%2\t%3")
            .arg(figures(c.totalA()), figures(c.totalB()),
                 figures(figuresDifference(c.totalA(), c.totalB()))));

    const QString file = cl.value(QStringLiteral("out"));
    if (file.isEmpty())
        return ExitStatus::Ok;
    // The table is already on standard output before the file is written.
    writeReportSaying(file, [&] { writeComparisonWorkbook(c, file); });
    return ExitStatus::Ok;
}
