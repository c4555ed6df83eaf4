#pragma once

#include <QSqlDatabase>

class WorkbookSheet;

// The cost report's sheet "Источники": for each amount of the calculation (its direct cost rows, then
// its common lines and their shares per service) the workbook rows behind it, one a line, with the file,
// sheet and row, the row's own amount and what of it the amount holds, so that a figure can be followed
// to the accounting workbook without the program. A line imported before sources were kept shows
// "источник не записан".

// The sheet's name.
inline constexpr const char* CostSourcesSheetName = "Источники";

// Fills `sheet` with the sources of calculation `npp`, inside the caller's read transaction.
void fillCostSourcesSheet(const QSqlDatabase& db, int npp, WorkbookSheet& sheet);
