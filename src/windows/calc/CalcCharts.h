#pragma once

#include "engine/calc/CalcComparison.h"

#include <QChart>
#include <QSqlDatabase>
#include <QWidget>

class QBarSeries;
class QChartView;
class QPieSeries;
class QStackedBarSeries;

// Charts of a calculation's results. They take the theme of the window's skin: a dark palette gives the
// dark chart theme, any other the light one, and a change of palette re-themes them.

// Whether the palette is a dark one (light text on dark windows).
bool isDarkPalette(const QPalette& palette);
// The chart theme for a palette.
QChart::ChartTheme chartThemeFor(const QPalette& palette);

// The calculation window's chart pane: per calculation service its direct and common costs as stacked
// bars, and its share of the hours (the service percentages) as a pie.
class CalcChartPane : public QWidget {
    Q_OBJECT
public:
    explicit CalcChartPane(QWidget* parent = nullptr);

    // Reads calculation `npp`'s results; a number without results (or not in the journal yet) shows
    // empty charts, and so does a database failure, named in the title.
    void load(const QSqlDatabase& db, int npp);
    void showFigures(const CalcFigures& figures);

    QChartView* costView;
    QChartView* hoursView;
    QStackedBarSeries* costSeries; // sets "Прямые затраты" and "Общие затраты", one bar per service
    QPieSeries* hoursSeries; // one slice per service with a percentage
    QStringList categories() const { return categories_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    QStringList categories_;
};

// The comparison's chart: both calculations' total costs per service, side by side.
class ComparisonChart : public QWidget {
    Q_OBJECT
public:
    explicit ComparisonChart(QWidget* parent = nullptr);

    void showComparison(const CalcComparison& comparison);

    QChartView* view;
    QBarSeries* series; // a set per calculation, one bar per service
    QStringList categories() const { return categories_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    QStringList categories_;
};
