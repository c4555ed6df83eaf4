#include "engine/costs/CostImport.h"

// Placeholder while the import is written; replaced before the issue is closed.
CostFileName parseCostFileName(const QString&) {
    throw KovError(QStringLiteral("not yet"));
}

CostImportSummary importCosts(QSqlDatabase, const QString&, Progress*) {
    throw KovError(QStringLiteral("not yet"));
}

const QString CostSummarySql = QStringLiteral(
    "select 1 from rdb$database where cast(:fd1 as date) is not null and cast(:kodr as integer) is not null");
