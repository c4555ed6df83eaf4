#pragma once

#include "engine/core/KovError.h"
#include "engine/io/BulkInsert.h"
#include "engine/io/Progress.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Loading a month's expenses from an accounting workbook into zatr1c, with the five dictionaries
// (cost services, KOSGU codes, articles, units, materials) grown as the workbook names new entries.

// What a workbook's file name says: source kind (1 ПР, 2 ОБ, 3 НА) and month (first day).
struct CostFileName {
    int kodr = 0;
    QDate month;
};
// Throws KovError with "Неверное имя файла!" or "имя файла должно содержать год и месяц!".
CostFileName parseCostFileName(const QString& path);

struct CostImportSummary {
    QDate month;
    int kodr = 0;
    int rowsRead = 0;     // workbook data rows
    int linesWritten = 0; // zatr1c lines after merging equal keys
    int mergedRows = 0;   // of the rows, those that share their key with another row
    int mergedLines = 0;  // the lines they were added up into
    int newServices = 0, newKosg = 0, newArticles = 0, newUnits = 0, newMaterials = 0;

    // What the import did, for the window's status line: "Строки книги: прочитано 18, записано 16: 4 строки
    // с одинаковыми признаками сложены в 2"; without the part after the second colon when nothing was added
    // up.
    QString text() const;
};
// Reads the first sheet of the workbook at `path` and replaces the month's lines of its source kind in
// one transaction on `db`; throws KovError (nothing changed) on any failure, naming the sheet row.
CostImportSummary importCosts(QSqlDatabase db, const QString& path, Progress* progress = nullptr);

// The columns the import writes of an expense line (zatr1c), in the order it writes them.
const std::vector<BulkInsert::Column>& costLineColumns();
// The columns of a sheet row behind an expense line (zatsrc), in the order it writes them.
const std::vector<BulkInsert::Column>& costSourceColumns();
// The summary grid's statement (bound :fd1, :kodr), as the import window shows it.
extern const QString CostSummarySql;
