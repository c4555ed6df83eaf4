#pragma once

#include <QDialog>

namespace Sources {
struct CostSources;
struct HoursSources;
} // namespace Sources

class KovGrid;
class QLabel;
class QStandardItemModel;

// The small list a double click in the calculation window opens: the workbook rows behind a cost amount
// (file, sheet, row, the row's amount and what of it the amount holds), or an employee's hours rows and
// what wrote each.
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
};
