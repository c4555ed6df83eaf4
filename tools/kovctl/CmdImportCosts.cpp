// kovctl import-costs: loads a month's expenses from an accounting workbook, by the rules of the import
// window (the file's name gives the source kind and the month). The import's own messages go to standard
// error, with the window's line on what was read and written (and added up); the counts of what was
// written to standard output.
#include "KovctlContext.h"

#include "engine/core/CancelOnShutdown.h"
#include "engine/costs/CostImport.h"

#include <QDir>
#include <QFileInfo>

int cmdImportCosts(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("import-costs"), QStringLiteral("FILE"),
                   QStringLiteral("Loads a month's expenses from a cost workbook (ПР_MM_YYYY.xlsx, "
                                  "ОБ_MM_YYYY.xlsx or НА_MM_YYYY.xlsx)."));
    cl.parse(ctx.args, 0, 1);
    if (cl.positional().isEmpty())
        throw UsageError(QStringLiteral("Укажите книгу затрат: import-costs ФАЙЛ"));
    const QString path = cl.positional().at(0);
    if (QFileInfo(path).isDir())
        throw KovError(
            QStringLiteral("%1 — это папка, а не книга затрат").arg(QDir::toNativeSeparators(path)));
    QSqlDatabase db = ctx.openUser();
    CancelOnShutdown cancel(db);
    const CostImportSummary s = importCosts(db, path);
    cancel.done();

    static const char* const Kinds[] = {"", "ПР", "ОБ", "НА"};
    out(QStringLiteral("Месяц\t%1").arg(s.month.toString(QStringLiteral("MM.yyyy"))));
    out(QStringLiteral("Вид источника\t%1 (%2)").arg(s.kodr).arg(QString::fromUtf8(Kinds[s.kodr])));
    out(QStringLiteral("Строк листа\t%1").arg(s.rowsRead));
    out(QStringLiteral("Строк затрат записано\t%1").arg(s.linesWritten));
    out(QStringLiteral("Новых услуг\t%1").arg(s.newServices));
    out(QStringLiteral("Новых КОСГУ\t%1").arg(s.newKosg));
    out(QStringLiteral("Новых статей\t%1").arg(s.newArticles));
    out(QStringLiteral("Новых единиц измерения\t%1").arg(s.newUnits));
    out(QStringLiteral("Новых материалов\t%1").arg(s.newMaterials));
    err(s.text());
    err(QStringLiteral("Данные загружены!"));
    return 0;
}
