#pragma once

#include <QSqlDatabase>

class ServiceColumns;
class WorkbookSheet;

// The cost report's sheet "Итоги по услугам": per calculation service, in the order of the report's
// columns, its direct costs, its shares of the common costs and their sum (direct + common = total), then
// the totals. Read from the result tables: a code the service list does not hold shows too, named as such,
// so that the totals are the calculation's whole costs.

// The sheet's name.
inline constexpr const char* CostSummarySheetName = "Итоги по услугам";

// Fills `sheet` with the costs of calculation `npp`, inside the caller's read transaction. Throws DbError.
void fillCostSummarySheet(const QSqlDatabase& db, int npp, const ServiceColumns& services,
                          WorkbookSheet& sheet);
