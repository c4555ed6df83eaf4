#pragma once

#include "engine/calc/CalcComparison.h"
#include "windows/forms/Uabstr.h"

#include <functional>
#include <optional>

class ComparisonChart;
class QComboBox;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class ReportPrintButton;
class SavedReportBar;

// Two calculations of the journal side by side: per calculation service the hours, percentage, direct,
// common and total costs of both and their differences, as a table, as a chart of the totals and as a
// workbook.
class CompareWindow : public TfmAbstr {
    Q_OBJECT
public:
    explicit CompareWindow(QWidget* parent = nullptr);

    // Fills the number lists from the journal and compares `a` with `b`. Throws DbError.
    void load(int a, int b);
    // Compares the two chosen numbers.
    void compare();
    // Compares `a` with `b`; a number not in the journal is refused with a message and clears the table.
    void compareNumbers(int a, int b);
    // Writes the comparison to a workbook and opens it.
    void exportWorkbook();

    QComboBox* cbFirst;
    QComboBox* cbSecond;
    QPushButton* bnCompare;
    QPushButton* bnExport;
    ReportPrintButton* bnPrint; // the workbook's printed pages: preview and PDF
    QTabWidget* tabs;
    QTableView* table;
    QStandardItemModel* model; // a row per service, then "Итого"
    ComparisonChart* chart;
    std::optional<CalcComparison> shown;

    // Where the workbook was saved, with its folder a click away; it opens each workbook it is given.
    SavedReportBar* savedReport;

private:
    void fill(const CalcComparison& comparison);
};

// Opens the comparison of calculations `a` and `b` (from the journal).
void ShowCompareWindow(int a, int b);
