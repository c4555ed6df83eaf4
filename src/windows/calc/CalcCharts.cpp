#include "windows/calc/CalcCharts.h"

#include "engine/calc/CalcJournal.h"
#include "engine/core/KovError.h"
#include "engine/io/NumberText.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QEvent>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QListWidget>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>
#include <vector>

namespace {
const QString CostsTitle = QStringLiteral("Прямые и общие затраты по услугам");

// Bars are told apart by their colour in every skin: the chart themes would give the sets other colours in
// the dark skin than in the light one.
const QColor DirectColour(52, 120, 198);
const QColor CommonColour(237, 145, 33);
const QColor FirstColour(140, 160, 172);
const QColor SecondColour(52, 120, 198);

void paint(QBarSet* set, const QColor& colour) {
    set->setColor(colour);
    set->setBorderColor(colour.darker(120));
}

// The tooltip of the bar or slice under the pointer. The chart's scene answers the view's tooltip request
// itself (with nothing, since its items have no tooltips): the request is answered here first.
class HoverTips : public QObject {
public:
    explicit HoverTips(QChartView* view) : QObject(view), view_(view) {
        view->viewport()->installEventFilter(this);
    }

    void hovered(bool over, const QString& text) {
        current_ = over ? text : QString();
        if (!over)
            QToolTip::hideText();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || current_.isEmpty())
            return QObject::eventFilter(watched, event);
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), current_, view_->viewport());
        return true;
    }

private:
    QChartView* view_;
    QString current_;
};

// The chart's theme and, behind it, the background of the grids and lists of the skin (the themes' own
// backgrounds, a gradient in the dark one, would set the chart apart from the legend beside it).
void theme(QChart* chart, const QPalette& palette) {
    const QChart::ChartTheme wanted = chartThemeFor(palette);
    if (chart->theme() != wanted)
        chart->setTheme(wanted);
    chart->setBackgroundBrush(palette.color(QPalette::Base));
    chart->setBackgroundPen(Qt::NoPen);
}

QChartView* newView(QWidget* parent, const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The pane is low: the bars get the room the frame around the chart would take.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setMargins(QMargins(4, 2, 8, 2));
    chart->setBackgroundRoundness(0);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(240, 200);
    return view;
}

// The money of a bar chart along the bottom: round ticks labelled with the program's grouped numbers
// ("1 500 000", not the chart's own "1500000"), in thousands ("тыс. руб.") once the amounts reach
// 100 000, and no more of them than the plot's width holds without one label running into the next. The
// amounts' range is kept on the axis, which is labelled again whenever the chart is laid out anew.
constexpr double ThousandsFrom = 100000;

double moneyDivisor(const QCategoryAxis* money) {
    const double low = money->property("low").toDouble(), high = money->property("high").toDouble();
    return std::max(std::abs(low), std::abs(high)) >= ThousandsFrom ? 1000 : 1;
}

QString moneyLabel(double value, double divisor) {
    return groupedNumber(value / divisor, 0);
}

// The widest label the amounts can have, in the axis's font.
int widestMoneyLabel(const QCategoryAxis* money) {
    const double divisor = moneyDivisor(money);
    const QFontMetrics metrics(money->labelsFont());
    int widest = 0;
    for (const char* bound : {"low", "high"}) {
        // The round tick past the amount: its first digit up ("2 406" to "3 000", "9 600" to "10 000").
        const double value = std::abs(money->property(bound).toDouble()) / divisor;
        const double power = value > 0 ? std::pow(10.0, std::floor(std::log10(value))) : 1;
        const double tick =
            std::ceil(value / power) * power * (money->property(bound).toDouble() < 0 ? -1 : 1);
        widest = std::max(widest, metrics.horizontalAdvance(groupedNumber(tick, 0)));
    }
    return widest;
}

// Labels the axis for a plot `plotWidth` pixels wide; nothing changes when the labels would stay the same.
void labelMoney(QCategoryAxis* money, double plotWidth) {
    const QFontMetrics metrics(money->labelsFont());
    const int room = int(plotWidth / (widestMoneyLabel(money) + 2 * metrics.averageCharWidth())) + 1;
    const std::vector<double> ticks =
        roundChartTicks(money->property("low").toDouble(), money->property("high").toDouble(), room);
    const double divisor = moneyDivisor(money);
    QStringList labels;
    for (double value : ticks)
        labels << moneyLabel(value, divisor);
    if (labels == money->categoriesLabels())
        return;
    for (const QString& label : money->categoriesLabels())
        money->remove(label);
    money->setRange(ticks.front(), ticks.back());
    money->setStartValue(ticks.front());
    for (size_t i = 0; i < ticks.size(); ++i)
        money->append(labels[qsizetype(i)], ticks[i]);
}

// Puts the axes on a chart of horizontal bars anew: the services down the left, where their names can be
// read across, the first at the top (the chart puts its first category at the bottom: the bars are added
// last service first); the money along the bottom (labelMoney).
void setBarAxes(QChart* chart, QAbstractSeries* series, const QStringList& categories, double low,
                double high) {
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* services = new QBarCategoryAxis;
    services->append(QStringList(categories.crbegin(), categories.crend()));
    services->setTruncateLabels(false); // short already; cut again they would say nothing
    chart->addAxis(services, Qt::AlignLeft);
    series->attachAxis(services);
    auto* money = new QCategoryAxis;
    money->setProperty("low", low);
    money->setProperty("high", high);
    money->setTitleText(moneyDivisor(money) > 1 ? QStringLiteral("тыс. руб.") : QStringLiteral("руб."));
    money->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart->addAxis(money, Qt::AlignBottom);
    series->attachAxis(money);
    labelMoney(money, chart->plotArea().width() > 0 ? chart->plotArea().width() : 300);
    // The last label is centred on the right end of the axis: room for half the widest.
    QMargins margins = chart->margins();
    margins.setRight(widestMoneyLabel(money) / 2 + 4);
    chart->setMargins(margins);
}

// Each layout of the chart labels its money axis for the plot's new width.
void keepMoneyLabelsApart(QChart* chart) {
    QObject::connect(
        chart, &QChart::plotAreaChanged, chart,
        [chart](const QRectF& plot) {
            const QList<QAbstractAxis*> axes = chart->axes(Qt::Horizontal);
            if (auto* money = axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(axes.first()))
                labelMoney(money, plot.width());
        },
        Qt::QueuedConnection);
}

// The chart's own layout gives the service names at the left less room than they take: each time it lays
// the chart out, the left margin makes up the difference (or gives back what is not needed).
void keepServiceNamesWhole(QChart* chart) {
    QObject::connect(
        chart, &QChart::plotAreaChanged, chart,
        [chart](const QRectF& plot) {
            const QList<QAbstractAxis*> axes = chart->axes(Qt::Vertical);
            auto* services = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.first());
            if (!services)
                return;
            const QFontMetrics metrics(services->labelsFont());
            int widest = 0;
            for (const QString& label : services->categories())
                widest = std::max(widest, metrics.horizontalAdvance(label));
            QMargins margins = chart->margins();
            const int left = std::max(4, margins.left() + int(std::ceil(widest + 12 - plot.left())));
            if (std::abs(left - margins.left()) > 1) {
                margins.setLeft(left);
                chart->setMargins(margins);
            }
        },
        Qt::QueuedConnection);
}

QString moneyLine(const QString& caption, double value) {
    return QStringLiteral("\n%1: %2").arg(caption, groupedNumber(value));
}
} // namespace

std::vector<double> roundChartTicks(double low, double high, int ticks) {
    const double from0 = std::min(0.0, low), to0 = high > from0 ? high : from0 + 1;
    const double raw = (to0 - from0) / std::max(1, ticks - 1);
    double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (;; magnitude *= 10)
        for (const double m : {1.0, 2.0, 2.5, 5.0}) {
            const double step = m * magnitude;
            const double from = std::floor(from0 / step) * step, to = std::ceil(to0 / step) * step;
            const int count = int(std::lround((to - from) / step)) + 1;
            if (count > std::max(2, ticks))
                continue;
            std::vector<double> values;
            for (int i = 0; i < count; ++i)
                values.push_back(from + step * i);
            return values;
        }
}

QString shortServiceLabel(int usl, const QString& name) {
    constexpr int Limit = 26;
    const QString simplified = name.simplified();
    if (simplified.isEmpty())
        return QString::number(usl);
    QString text = QStringLiteral("%1. %2").arg(usl).arg(simplified);
    if (text.size() <= Limit)
        return text;
    // Cut at a word's end where that keeps most of the text, without a comma left hanging.
    text.truncate(Limit);
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    if (blank > Limit * 2 / 3)
        text.truncate(blank);
    while (text.endsWith(QLatin1Char(',')) || text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text + QChar(0x2026);
}

QString fullServiceLabel(int usl, const QString& name) {
    const QString simplified = name.simplified();
    return simplified.isEmpty() ? QString::number(usl) : QStringLiteral("%1. %2").arg(usl).arg(simplified);
}

bool isDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QChart::ChartTheme chartThemeFor(const QPalette& palette) {
    return isDarkPalette(palette) ? QChart::ChartThemeDark : QChart::ChartThemeLight;
}

CalcChartPane::CalcChartPane(QWidget* parent)
    : QWidget(parent), costView(newView(this, CostsTitle)),
      hoursView(newView(this, QStringLiteral("Доля часов по услугам, %"))),
      costSeries(new QHorizontalStackedBarSeries), hoursSeries(new QPieSeries),
      hoursLegend(new QListWidget(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(costView, 3);
    layout->addWidget(hoursView, 2);
    layout->addWidget(hoursLegend, 1);
    costView->chart()->addSeries(costSeries);
    keepServiceNamesWhole(costView->chart());
    keepMoneyLabelsApart(costView->chart());
    hoursView->chart()->addSeries(hoursSeries);
    hoursView->chart()->legend()->hide();
    hoursLegend->setObjectName(QStringLiteral("hoursLegend"));
    hoursLegend->setFrameShape(QFrame::NoFrame);
    hoursLegend->setSelectionMode(QAbstractItemView::NoSelection);
    hoursLegend->setFocusPolicy(Qt::NoFocus);
    hoursLegend->setTextElideMode(Qt::ElideNone);
    hoursLegend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hoursLegend->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* costTips = new HoverTips(costView);
    connect(costSeries, &QHorizontalStackedBarSeries::hovered, this, [this, costTips](bool over, int bar) {
        costTips->hovered(over, costToolTip(int(categories_.size()) - 1 - bar));
    });
    auto* sliceTips = new HoverTips(hoursView);
    connect(hoursSeries, &QPieSeries::hovered, this, [sliceTips](QPieSlice* slice, bool over) {
        sliceTips->hovered(over, slice->property("tip").toString());
    });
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
    figures_ = figures;
    costSeries->clear();
    hoursSeries->clear();
    categories_.clear();
    costTips_.clear();
    auto* direct = new QBarSet(QStringLiteral("Прямые затраты"));
    auto* common = new QBarSet(QStringLiteral("Общие затраты"));
    double top = 0, bottom = 0;
    for (const auto& [usl, f] : figures.services) {
        const auto found = figures.names.find(usl);
        const QString name = found == figures.names.end() ? QString() : found->second;
        categories_ << shortServiceLabel(usl, name);
        costTips_ << fullServiceLabel(usl, name) + moneyLine(QStringLiteral("Прямые затраты"), f.direct) +
                         moneyLine(QStringLiteral("Общие затраты"), f.common) +
                         moneyLine(QStringLiteral("Всего"), f.direct + f.common);
        direct->insert(0, f.direct);
        common->insert(0, f.common);
        top = std::max(top, std::max(f.direct, 0.0) + std::max(f.common, 0.0));
        bottom = std::min(bottom, std::min(f.direct, 0.0) + std::min(f.common, 0.0));
        if (f.proc > 0) {
            const QString percent = groupedNumber(f.proc) + QStringLiteral(" %");
            QPieSlice* slice =
                hoursSeries->append(shortServiceLabel(usl, name) + QStringLiteral(": ") + percent, f.proc);
            slice->setProperty("usl", usl);
            slice->setProperty("tip", fullServiceLabel(usl, name) + QStringLiteral("\nДоля часов: ") +
                                          percent + QStringLiteral("\nЧасы: ") + groupedNumber(f.hours));
        }
    }
    costSeries->append(direct);
    costSeries->append(common);
    setBarAxes(costView->chart(), costSeries, categories_, bottom, top);
    applyTheme();
}

// The legend's lines in the slices' colours, which the chart's theme gives them (also later, when the
// skin changes). The list is as wide as its longest line, so no line is cut; it scrolls when the lines
// are more than its height takes.
void CalcChartPane::fillLegend() {
    hoursLegend->clear();
    const int side = fontMetrics().height() * 2 / 3;
    const auto mark = [side](const QColor& colour) {
        QPixmap square(side, side);
        square.fill(colour);
        return QIcon(square);
    };
    for (QPieSlice* slice : hoursSeries->slices()) {
        auto* line = new QListWidgetItem(mark(slice->color()), slice->label(), hoursLegend);
        line->setToolTip(slice->property("tip").toString());
        connect(slice, &QPieSlice::colorChanged, hoursLegend,
                [line, slice, mark] { line->setIcon(mark(slice->color())); });
    }
    const int lines = hoursLegend->count() > 0 ? hoursLegend->sizeHintForColumn(0) : 0;
    hoursLegend->setFixedWidth(std::max(120, lines + 2 * hoursLegend->frameWidth() +
                                                 hoursLegend->verticalScrollBar()->sizeHint().width() + 8));
}

void CalcChartPane::applyTheme() {
    for (QChartView* view : {costView, hoursView})
        theme(view->chart(), palette());
    const QList<QBarSet*> sets = costSeries->barSets();
    if (sets.size() == 2) {
        paint(sets[0], DirectColour);
        paint(sets[1], CommonColour);
    }
    fillLegend();
}

void CalcChartPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

ComparisonChart::ComparisonChart(QWidget* parent)
    : QWidget(parent), view(newView(this, QStringLiteral("Всего затрат по услугам"))),
      series(new QHorizontalBarSeries) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    view->chart()->addSeries(series);
    keepServiceNamesWhole(view->chart());
    keepMoneyLabelsApart(view->chart());
    auto* tips = new HoverTips(view);
    connect(series, &QHorizontalBarSeries::hovered, this, [this, tips](bool over, int bar) {
        tips->hovered(over, toolTip(int(categories_.size()) - 1 - bar));
    });
    applyTheme();
}

void ComparisonChart::showComparison(const CalcComparison& comparison) {
    series->clear();
    categories_.clear();
    tips_.clear();
    const QString first = QStringLiteral("Расчет № %1").arg(comparison.a.npp);
    const QString second = QStringLiteral("Расчет № %1").arg(comparison.b.npp);
    auto* a = new QBarSet(first);
    auto* b = new QBarSet(second);
    double top = 0, bottom = 0;
    for (const ComparedService& s : comparison.services) {
        categories_ << shortServiceLabel(s.usl, s.name);
        tips_ << fullServiceLabel(s.usl, s.name) + moneyLine(first, s.a.total()) +
                     moneyLine(second, s.b.total());
        a->insert(0, s.a.total());
        b->insert(0, s.b.total());
        top = std::max({top, s.a.total(), s.b.total()});
        bottom = std::min({bottom, s.a.total(), s.b.total()});
    }
    series->append(a);
    series->append(b);
    setBarAxes(view->chart(), series, categories_, bottom, top);
    applyTheme();
}

void ComparisonChart::applyTheme() {
    theme(view->chart(), palette());
    const QList<QBarSet*> sets = series->barSets();
    if (sets.size() == 2) {
        paint(sets[0], FirstColour);
        paint(sets[1], SecondColour);
    }
}

void ComparisonChart::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}
