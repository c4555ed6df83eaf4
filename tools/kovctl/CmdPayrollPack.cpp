// kovctl payroll-pack SPEC.json OUT.bas: builds a payroll base file from its JSON description, for
// institutions that export their payroll into KOV's format, for the tests and for the demo.
#include "KovctlContext.h"

#include "engine/payroll/PayrollBaseSpec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int cmdPayrollPack(const KovctlContext& ctx) {
    if (ctx.args.size() != 2)
        throw KovError(QStringLiteral("payroll-pack needs the description and the file to write\n"
                                      "usage: kovctl payroll-pack SPEC.json OUT.bas"));
    const QString specPath = ctx.args[0];
    const QString outPath = ctx.args[1];

    QFile spec(specPath);
    if (!spec.open(QIODevice::ReadOnly))
        throw KovError(QStringLiteral("Не удалось прочитать %1: %2")
                           .arg(QDir::toNativeSeparators(specPath), spec.errorString()));
    const std::vector<PayrollTableData> tables = parsePayrollBaseSpec(spec.readAll());
    PayrollBaseWriter::write(tables, outPath);

    size_t records = 0;
    for (const PayrollTableData& t : tables)
        records += t.records.size();
    out(QStringLiteral("written %1 (%2 tables, %3 records)")
            .arg(QDir::toNativeSeparators(QFileInfo(outPath).absoluteFilePath()))
            .arg(tables.size())
            .arg(records));
    return 0;
}
