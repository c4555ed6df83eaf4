#pragma once

#include <QDialog>

namespace Sources {
struct CostSources;
struct HoursSources;
} // namespace Sources

class KovGrid;
class QLabel;
class QStandardItemModel;
class QWidget;

// The small list a drill-down in the calculation window opens: the workbook rows behind a cost amount
// (file, sheet, row, the row's amount and what of it the amount holds), or an employee's hours rows and
// what wrote each, with his accruals of the period and the payroll records they were read from below.
class SourcesWindow : public QDialog {
    Q_OBJECT
public:
    explicit SourcesWindow(QWidget* parent = nullptr);

    void showCost(const Sources::CostSources& sources, const QString& article);
    void showHours(const Sources::HoursSources& sources);

    QLabel* lbTitle;
    KovGrid* grid;
    QStandardItemModel* model;
    QLabel* lbNote; // whether the rows add up to the amount
    // The accruals of an employee (hidden for a cost amount).
    QWidget* accrualBlock;
    KovGrid* accrualGrid;
    QStandardItemModel* accrualModel;
    QLabel* lbAccrualNote;
};
