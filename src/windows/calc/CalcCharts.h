#pragma once

#include "engine/calc/CalcComparison.h"

#include <QChart>
#include <QSqlDatabase>
#include <QWidget>

#include <vector>

class QChartView;
class QHorizontalBarSeries;
class QHorizontalStackedBarSeries;
class QListWidget;
class QPieSeries;

// Charts of a calculation's results. They take the theme of the window's skin: a dark palette gives the
// dark chart theme, any other the light one, and a change of palette re-themes them; the bars keep their
// colours in every skin. Services are named by code and shortened name ("1. Организация деятельности…"),
// the full name and the figures in the tooltip of each bar and slice. Money is grouped as everywhere.

// Whether the palette is a dark one (light text on dark windows).
bool isDarkPalette(const QPalette& palette);
// The chart theme for a palette.
QChart::ChartTheme chartThemeFor(const QPalette& palette);

// Round ticks over low..high (0 included), at most `ticks` of them (2 at least): a step of 1, 2, 2.5 or 5
// times a power of ten.
std::vector<double> roundChartTicks(double low, double high, int ticks);

// Per service: the code and the shortened name, and the full name.
QString shortServiceLabel(int usl, const QString& name);
QString fullServiceLabel(int usl, const QString& name);

// The calculation window's chart pane: per calculation service its direct and common costs as stacked
// horizontal bars, and its share of the hours (the service percentages) as a pie. The pie's legend is a
// list beside it, which scrolls rather than cut lines off when there are more services than fit.
class CalcChartPane : public QWidget {
    Q_OBJECT
public:
    explicit CalcChartPane(QWidget* parent = nullptr);

    // Reads calculation `npp`'s results; a number without results (or not in the journal yet) shows
    // empty charts, and so does a database failure, named in the title.
    void load(const QSqlDatabase& db, int npp);
    void showFigures(const CalcFigures& figures);
    // The figures shown (none before a calculation with results is loaded).
    const CalcFigures& figures() const { return figures_; }

    QChartView* costView;
    QChartView* hoursView;
    QHorizontalStackedBarSeries* costSeries; // sets "Прямые затраты" and "Общие затраты", a bar per service
    QPieSeries* hoursSeries;  // one slice per service with a percentage
    QListWidget* hoursLegend; // a line per slice, in its colour
    // The services' labels from the top down; the bars' values are in the sets from the bottom up.
    QStringList categories() const { return categories_; }
    // The tooltip of the bars of the service at `index` from the top: full name, direct, common and total
    // costs.
    QString costToolTip(int index) const { return costTips_.value(index); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    void fillLegend();
    CalcFigures figures_;
    QStringList categories_;
    QStringList costTips_;
};

// The comparison's chart: both calculations' total costs per service, side by side.
class ComparisonChart : public QWidget {
    Q_OBJECT
public:
    explicit ComparisonChart(QWidget* parent = nullptr);

    void showComparison(const CalcComparison& comparison);

    QChartView* view;
    QHorizontalBarSeries* series; // a set per calculation, one bar per service
    // The services' labels from the top down; the bars' values are in the sets from the bottom up.
    QStringList categories() const { return categories_; }
    // The tooltip of the bars of the service at `index` from the top: full name and both totals.
    QString toolTip(int index) const { return tips_.value(index); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    QStringList categories_;
    QStringList tips_;
};
