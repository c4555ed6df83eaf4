#pragma once

#include "windows/forms/Uabstrspred.h"

#include <functional>

class CalcChartPane;
class DateField;
class GridFooter;
class KovGrid;
class Progress;
class QCheckBox;
class QLabel;
class QProgressBar;
class SourcesDrillDown;
namespace Sources {
enum class CostKind;
}
class SourcesWindow;
class QPushButton;
class QStatusBar;
class QTabWidget;
class SavedReportBar;
class ReportPrintButton;
class Tfmrs1s;

// The footer of "Распределение по услугам": the hours the non-core staff had to distribute (their rows of
// service 100), the hours distributed over the services, and the difference, not distributed. A click
// (or the tooltip) names the employees behind the difference.
class ServiceHoursFooter : public QWidget {
    Q_OBJECT
public:
    ServiceHoursFooter(KovGrid* grid, QWidget* parent = nullptr);
    double distributed() const { return distributed_; }
    double toDistribute() const { return toDistribute_; }
    double notDistributed() const { return toDistribute_ - distributed_; }
    // "Name: hours" of each employee with hours not distributed, one a line.
    const QString& notDistributedBy() const { return notDistributedBy_; }
    // The text under a column of the grid ("" where there is none).
    QString text(int column) const;
    // Tells the employees behind the hours not distributed.
    void showNotDistributed() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sizeHint() const override;

private:
    void refresh();
    KovGrid* grid_;
    double distributed_ = 0;
    double toDistribute_ = 0;
    QString notDistributedBy_;
};

// The calculation window: the period, the run of the hours and costs distribution, the three result
// grids of the journal's detail queries, and the two report workbooks. Opened only from the journal.
class Tfmrs1e : public TfmAbstrSprEd {
    Q_OBJECT
public:
    // The window shows the detail queries of `journal` and has it re-read when a run ends or the window
    // closes; without a journal its grids stay empty.
    explicit Tfmrs1e(Tfmrs1s* journal = nullptr, QWidget* parent = nullptr);

    // Mode 0: a new calculation with the next number; 1: the journal's current calculation.
    void initialize(int mode);

    int CalcNpp = 0;

    DateField* edDt1;
    DateField* edDt2;
    QPushButton* bnStart;
    QPushButton* bnCheck;     // what the run would leave out
    QPushButton* bp;          // hours report
    QPushButton* bnStart2;    // cost report
    QPushButton* bnVolumes;   // "Показатели объема" of the calculation
    QPushButton* bnNormative; // "Нормативные затраты" of the calculation
    QCheckBox* cbSources;     // the cost report with its sheet "Источники"
    KovGrid* grid1;           // hours by employee and service
    KovGrid* grid2;           // hours and percentages by service
    KovGrid* grid3;           // distributed costs
    KovGrid* gridDirect;      // direct costs, in a tab beside grid3
    CalcChartPane* charts;    // costs and hours shares per service, in a tab beside the costs
    QTabWidget* costTabs;     // the two cost grids and the chart

    ReportPrintButton* bnPrintHours; // the hours report's printed pages: preview and PDF
    ReportPrintButton* bnPrintCosts; // the cost report's (with the sheet "Источники" when it is asked for)

    ServiceHoursFooter* footer1;
    GridFooter* footer2;
    GridFooter* footerDirect; // the direct costs' total
    QStatusBar* sb;
    QLabel* sbText;
    QProgressBar* pb;
    QLabel* lbNumber;
    QLabel* lbMonths; // the months the run takes over the period typed ("сентябрь – ноябрь 2026")

    // Where the last report was saved, with its folder a click away; it opens each report it is given.
    SavedReportBar* savedReport;
    // Open the volumes and the normative costs of a calculation (their windows; the tests listen).
    std::function<void(int npp)> openVolumes;
    std::function<void(int npp)> openNormative;
    // Shows the list of sources a drill-down filled (modal; the tests look at it instead).
    std::function<void(SourcesWindow& window)> presentSources;
    // How the hours grid (grid1) and the two cost grids open a row's sources: double click, Enter or the
    // context menu's "Источники…".
    SourcesDrillDown* hoursDrillDown;
    SourcesDrillDown* distributedDrillDown;
    SourcesDrillDown* directDrillDown;

    // The sources of a row of the distributed (grid3) or direct (gridDirect) costs; the origin of the hours
    // of the employee of the hours grid's row.
    void showCostSources(Sources::CostKind kind, int row);
    void showHoursSources(int row);

    void bnStartClick();
    void bnStart2Click();
    void bpClick();
    void edDt1Exit();

protected:
    // The record conventions of an edit window do not apply: the window edits no record.
    void showProposedCode(int) override {}
    void showRecord(const QVariantMap&) override {}
    QVariantMap values() const override { return {}; }

private:
    void bindGrids();
    void showNumber();
    void showMonths();
    // The status line once a run is over: what it produced.
    QString runDoneText() const;
    // Writes a report to a new file of the report folder named after `baseName` with the progress in the
    // status bar, the window repainting meanwhile, then shows where it is (a part of a failed report too)
    // and tells a failure.
    void writeReport(const QString& baseName,
                     const std::function<void(const QString& path, Progress&)>& write);
    // The period's dates, refused with a message when one is typed but is no date; warned about when one
    // is not the first of a month. False when the run must not start.
    bool checkPeriod();
    Tfmrs1s* journal_ = nullptr;
    bool isNew_ = false; // a new calculation not yet written to the journal
};

// Opens the calculation window over the journal (mode as Tfmrs1e::initialize takes it).
void OpenCalculation(Tfmrs1s* journal, int mode);
