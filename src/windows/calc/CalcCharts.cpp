#include "windows/calc/CalcCharts.h"

#include "engine/calc/CalcJournal.h"
#include "engine/calc/PreRunCheck.h"
#include "engine/core/KovError.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QEvent>
#include <QHBoxLayout>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace {
const QString CostsTitle = QStringLiteral("Прямые и общие затраты по услугам");

QString serviceLabel(int usl) {
    return QString::number(usl);
}

QChartView* newView(QWidget* parent, const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(240, 200);
    return view;
}

// Puts the category and value axes on a bar chart anew.
void setBarAxes(QChart* chart, QAbstractSeries* series, const QStringList& categories, double bottom,
                double top) {
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setRange(std::min(0.0, bottom), top > 0 ? top : 1);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}
} // namespace

bool isDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QChart::ChartTheme chartThemeFor(const QPalette& palette) {
    return isDarkPalette(palette) ? QChart::ChartThemeDark : QChart::ChartThemeLight;
}

CalcChartPane::CalcChartPane(QWidget* parent)
    : QWidget(parent), costView(newView(this, CostsTitle)),
      hoursView(newView(this, QStringLiteral("Доля часов по услугам, %"))), costSeries(new QStackedBarSeries),
      hoursSeries(new QPieSeries) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(costView, 3);
    layout->addWidget(hoursView, 2);
    costView->chart()->addSeries(costSeries);
    hoursView->chart()->addSeries(hoursSeries);
    hoursView->chart()->legend()->setAlignment(Qt::AlignRight);
    applyTheme();
}

void CalcChartPane::load(const QSqlDatabase& db, int npp) {
    CalcFigures figures;
    figures.npp = npp;
    QString failure;
    try {
        if (npp > 0 && CalcJournal::contains(db, npp))
            figures = readCalcFigures(db, npp);
    } catch (const KovError& e) {
        failure = e.text(); // the charts stay empty; the grids beside them say what the database holds
    }
    showFigures(figures);
    costView->chart()->setTitle(failure.isEmpty() ? CostsTitle : CostsTitle + QStringLiteral(": ") + failure);
}

void CalcChartPane::showFigures(const CalcFigures& figures) {
    costSeries->clear();
    hoursSeries->clear();
    categories_.clear();
    auto* direct = new QBarSet(QStringLiteral("Прямые затраты"));
    auto* common = new QBarSet(QStringLiteral("Общие затраты"));
    double top = 0, bottom = 0;
    for (const auto& [usl, f] : figures.services) {
        categories_ << serviceLabel(usl);
        direct->append(f.direct);
        common->append(f.common);
        top = std::max(top, std::max(f.direct, 0.0) + std::max(f.common, 0.0));
        bottom = std::min(bottom, std::min(f.direct, 0.0) + std::min(f.common, 0.0));
        if (f.proc > 0) {
            // The legend says code and percentage; the services' names are in the grids above.
            QPieSlice* slice = hoursSeries->append(
                QStringLiteral("%1: %2 %").arg(usl).arg(PreRunCheck::number(f.proc)), f.proc);
            slice->setProperty("usl", usl);
        }
    }
    costSeries->append(direct);
    costSeries->append(common);
    setBarAxes(costView->chart(), costSeries, categories_, bottom, top);
    applyTheme();
}

void CalcChartPane::applyTheme() {
    const QChart::ChartTheme theme = chartThemeFor(palette());
    for (QChartView* view : {costView, hoursView})
        if (view->chart()->theme() != theme)
            view->chart()->setTheme(theme);
}

void CalcChartPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

ComparisonChart::ComparisonChart(QWidget* parent)
    : QWidget(parent), view(newView(this, QStringLiteral("Всего затрат по услугам"))),
      series(new QBarSeries) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    view->chart()->addSeries(series);
    applyTheme();
}

void ComparisonChart::showComparison(const CalcComparison& comparison) {
    series->clear();
    categories_.clear();
    auto* a = new QBarSet(QStringLiteral("Расчет № %1").arg(comparison.a.npp));
    auto* b = new QBarSet(QStringLiteral("Расчет № %1").arg(comparison.b.npp));
    double top = 0, bottom = 0;
    for (const ComparedService& s : comparison.services) {
        categories_ << serviceLabel(s.usl);
        a->append(s.a.total());
        b->append(s.b.total());
        top = std::max({top, s.a.total(), s.b.total()});
        bottom = std::min({bottom, s.a.total(), s.b.total()});
    }
    series->append(a);
    series->append(b);
    setBarAxes(view->chart(), series, categories_, bottom, top);
    applyTheme();
}

void ComparisonChart::applyTheme() {
    const QChart::ChartTheme theme = chartThemeFor(palette());
    if (view->chart()->theme() != theme)
        view->chart()->setTheme(theme);
}

void ComparisonChart::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}
