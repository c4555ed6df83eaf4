#pragma once

#include "engine/norm/NormativeCost.h"
#include "windows/forms/Uabstr.h"

#include <QChart>

#include <functional>
#include <optional>

class QTableView;
class QChartView;
class QLabel;
class QPushButton;
class ReportPrintButton;
class SavedReportBar;
class QStackedBarSeries;
class QStandardItemModel;
class QTabWidget;
class QTextBrowser;

// "Нормативные затраты" of a calculation: per service the normative per unit by group, Nнепоср, Nобщ,
// Nбаз, the coefficients, N, the volumes and their deviation, N × V and the fees; the group costs; a chart
// of each service's Nбаз by group; the formulas. Under the tabs Σ Nбаз × V(факт) beside the actual cost
// with the rounding difference, and R. "Показатели объема" edits the volumes and recomputes; "Выгрузить
// форму" writes the form and opens it; "Печать" shows its printed pages and saves them as PDF.
class NormativeWindow : public TfmAbstr {
    Q_OBJECT
public:
    explicit NormativeWindow(int npp, QWidget* parent = nullptr);

    // Computes the calculation's normative. Throws on database failures and a missing calculation.
    void load();
    void editVolumes();
    void exportForm();

    QTabWidget* tabs;
    QStandardItemModel* perUnit; // a row per service
    QStandardItemModel* costs;   // a row per service, then "Итого"
    QTableView* perUnitGrid;
    QTableView* costGrid;
    QChartView* chartView;
    QStackedBarSeries* chartSeries; // a set per group ОТ1 … ПНЗ, a bar per service with a volume
    QTextBrowser* formulas;
    QLabel* summary;
    QPushButton* bnVolumes;
    QPushButton* bnExport;
    ReportPrintButton* bnPrint; // the form's printed pages, approval block included: preview and PDF
    std::optional<NormativeResult> shown;

    // Where the form was saved, with its folder a click away; it opens each form it is given.
    SavedReportBar* savedReport;
    // Edits the volumes of the calculation; true when something was saved.
    std::function<bool(int npp)> openVolumes;

protected:
    void changeEvent(QEvent* event) override;

private:
    void fill(const NormativeResult& result);
    void fillChart(const NormativeResult& result);
    int npp_;
};

// Opens the normative costs of calculation `npp`.
void ShowNormativeWindow(int npp);
