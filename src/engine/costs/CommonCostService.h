#pragma once

#include <QSqlDatabase>
#include <QString>

// Cost service 100: the expense lines a workbook gives no service name. Code 100 means common costs
// wherever a service is mapped, so its row maps to 100 and the lines are distributed over all services.
namespace CommonCostService {

inline constexpr int Code = 100;
inline const QString Name = QStringLiteral("Общие затраты (без услуги)");

// Adds the row of cost service 100 when the database has none; an existing row keeps its name and
// mapping. Throws DbError.
void ensure(const QSqlDatabase& db);

} // namespace CommonCostService
