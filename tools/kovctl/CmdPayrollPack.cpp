// kovctl payroll-pack BASE.json OUT.bas: builds a payroll base file from its JSON description, for
// institutions that export their payroll into KOV's format, for the tests and for the demo.
#include "KovctlContext.h"

#include "engine/payroll/PayrollBaseDescription.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int cmdPayrollPack(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("payroll-pack"), QStringLiteral("BASE.json OUT.bas"),
                   QStringLiteral("Builds a payroll base file from its JSON description (no database)."));
    cl.parse(ctx.args, 2, 2);
    const QString descriptionPath = cl.positional().at(0);
    const QString outPath = cl.positional().at(1);
    for (const QString& path : {descriptionPath, outPath})
        if (QFileInfo(path).isDir())
            throw KovError(QStringLiteral("%1 — это папка, а не файл").arg(QDir::toNativeSeparators(path)));

    QFile description(descriptionPath);
    if (!description.open(QIODevice::ReadOnly))
        throw KovError(QStringLiteral("Не удалось прочитать %1: %2")
                           .arg(QDir::toNativeSeparators(descriptionPath), description.errorString()));
    const std::vector<PayrollTableData> tables = parsePayrollBaseDescription(description.readAll());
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
