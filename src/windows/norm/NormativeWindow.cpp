/*
 * Shows the normative costs of one calculation as two tables, a chart, a fixed page of formulas
 * and a summary line. load computes one result, and fill turns it into table rows and the summary,
 * then passes it to fillChart, so the views agree with each other. A rebuild replaces the rows,
 * bar sets and axes, which lets load run again after editVolumes reports saved volumes. Printing
 * and export do not use the figures on screen: they pass the connection and the calculation's
 * number to the form builder. ShowNormativeWindow runs the window modally and deletes it
 * afterwards.
 */
#include "windows/norm/NormativeWindow.h"

#include "engine/calc/ReportFile.h"
#include "engine/core/Connections.h"
#include "engine/io/NumberText.h"
#include "engine/norm/NormativeForm.h"
#include "windows/calc/CalcCharts.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/ReportPrintButton.h"
#include "windows/forms/SavedReportBar.h"
#include "windows/norm/VolumeWindow.h"
#include "windows/service/Messages.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>

#include <QChartView>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <array>

namespace {
using CostGroups::Group;

// Takes the place of the actual volume when a service has none, so the blank normatives beside it
// are not read as zero costs.
const QString NoVolume = QStringLiteral("объем не указан");
const QColor Beyond(255, 205, 205);
// One colour per group, each readable on a white or a dark background: the theme's own palette has
// near-white shades that hide a group.
const std::array<QColor, CostGroups::NormativeCount> GroupColours{
    QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0xa0, 0x2c), QColor(0x17, 0xbe, 0xcf), QColor(0xff, 0x7f, 0x0e),
    QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2),
    QColor(0xbc, 0xbd, 0x22), QColor(0x7f, 0x7f, 0x7f)};

// Base of the cell helpers below: money, fee and number start from this read-only item and add the
// right alignment.
QStandardItem* text(const QString& value) {
    auto* item = new QStandardItem(value);
    item->setEditable(false);
    return item;
}

// Takes kopecks; the chart, which needs rubles, divides the same values by 100 itself.
QStandardItem* money(Kopecks value) {
    auto* item = text(formatMoney(value));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The fee per unit, money as the costs are.
QStandardItem* fee(double value) {
    auto* item = text(groupedNumber(value));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Shows up to 15 significant digits, which hides binary noise: 0.1 + 0.2 reads 0,3. The locale's
// no-break grouping spaces are removed, so 1234.5 reads 1234,5. An absent value gives an empty
// cell, not a zero.
QStandardItem* number(const std::optional<double>& value) {
    auto* item =
        text(value ? QLocale(QLocale::Russian).toString(*value, 'g', 15).remove(QChar(0x00A0)) : QString());
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Figures as wide as they are; the service's name wraps in a column of its own width.
void fitColumns(QTableView* grid) {
    // The order matters: the first call sets the mode of every column, so the exception for column
    // 1 has to follow it, and the fixed width holds only once that column no longer sizes itself
    // to its contents. Row heights come last because the wrapping of the name depends on that
    // width. The model must already have its columns, as section 1 is addressed directly.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    grid->horizontalHeader()->resizeSection(1, 250);
    grid->resizeRowsToContents();
}

// Fixed text, with nothing taken from the engine: the group lists, the formulas and the default of
// 10 % have to be changed here by hand when the calculation changes. The permitted deviation
// really applied is in the tooltip that fill puts on a marked cell.
QString formulasHtml() {
    return QStringLiteral(
        "<h3>Как рассчитываются нормативные затраты</h3>"
        "<p>Каждая строка затрат расчета — прямая (отнесенная на услугу) или доля общей (распределенная по "
        "долям часов) — относится к группе затрат по своему КОСГУ и статье (Администратор → «Группы "
        "затрат»). Строка, КОСГУ которой не сопоставлен группе, учитывается в ИНЗ (прямая) или ПНЗ "
        "(общая).</p>"
        "<p>Затраты услуги по группам в сумме равны ее затратам в расчете с точностью до копейки.</p>"
        "<p><b>Норматив группы на единицу</b> = затраты группы ÷ фактический объем услуги, с округлением до "
        "копеек.</p>"
        "<p><b>N<sub>непоср</sub></b> = ОТ1 + МЗ + ИНЗ — затраты, непосредственно связанные с оказанием "
        "услуги;<br><b>N<sub>общ</sub></b> = КУ + СНИ + СОЦДИ + УС + ТУ + ОТ2 + ПНЗ — затраты на "
        "общехозяйственные "
        "нужды;<br><b>N<sub>баз</sub></b> = N<sub>непоср</sub> + N<sub>общ</sub>;<br>"
        "<b>N</b> = N<sub>баз</sub> × К<sub>отр</sub> × К<sub>тер</sub> (отраслевой и территориальный "
        "корректирующие коэффициенты, по умолчанию 1), с округлением до копеек.</p>"
        "<p><b>Финансовое обеспечение задания</b>: R = Σ N<sub>i</sub> × V<sub>i</sub> − Σ P<sub>i</sub> × "
        "V<sub>i</sub> + УН, где V<sub>i</sub> — плановый объем услуги, P<sub>i</sub> — плата за единицу "
        "частично платной услуги, УН — налоги на имущество (КОСГУ 291), которые в норматив не входят.</p>"
        "<p>Услуга без фактического объема показывает свои затраты по группам и «объем не указан» вместо "
        "нормативов на единицу; в R она не входит.</p>"
        "<p>Σ N<sub>баз</sub> × V(факт) сравнивается с фактическими затратами без УН: разница — следствие "
        "округления нормативов до копеек.</p>"
        "<p>Отклонение фактического объема от планового = (факт − план) ÷ план × 100 %; выделяется, когда "
        "превышает допустимое (настройка Администратора, по умолчанию 10 %).</p>"
        "<p>Группы: ОТ1 — оплата труда и начисления персонала, непосредственно оказывающего услугу; МЗ — "
        "материальные запасы и особо ценное движимое имущество, потребляемые при оказании услуги; ИНЗ — иные "
        "затраты, непосредственно связанные с оказанием услуги; КУ — коммунальные услуги; СНИ — содержание "
        "недвижимого имущества (включая аренду); СОЦДИ — содержание особо ценного движимого имущества; УС — "
        "услуги связи; ТУ — транспортные услуги; ОТ2 — оплата труда и начисления прочего персонала; ПНЗ — "
        "прочие общехозяйственные нужды; УН — налоги на имущество.</p>");
}
} // namespace

// Builds the empty window; the figures appear with load. The series is created without a parent,
// and the report bar and openVolumes are set in the body instead of the initialiser list.
NormativeWindow::NormativeWindow(int npp, QWidget* parent)
    : TfmAbstr(parent), tabs(new QTabWidget(this)), perUnit(new QStandardItemModel(this)),
      costs(new QStandardItemModel(this)), perUnitGrid(new QTableView(this)), costGrid(new QTableView(this)),
      chartView(new QChartView(this)), chartSeries(new QStackedBarSeries), formulas(new QTextBrowser(this)),
      summary(new QLabel(this)), bnVolumes(new QPushButton(QStringLiteral("Показатели объема..."), this)),
      bnExport(new QPushButton(QStringLiteral("Выгрузить форму"), this)),
      bnPrint(new ReportPrintButton(QStringLiteral("Форма нормативных затрат"), this)), npp_(npp) {
    setWindowTitle(QStringLiteral("Нормативные затраты — расчет № %1").arg(npp));
    setDesignedSize(1250, 680);

    auto* band = new QHBoxLayout;
    band->setContentsMargins(10, 6, 10, 6);
    band->addStretch(1);
    band->addWidget(bnVolumes);
    band->addWidget(bnExport);
    band->addWidget(bnPrint);
    layoutMain()->addLayout(band);

    for (QTableView* grid : {perUnitGrid, costGrid}) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->verticalHeader()->hide();
        grid->setWordWrap(true);
    }
    perUnitGrid->setModel(perUnit);
    costGrid->setModel(costs);
    // The chart takes ownership of the series here. The same series stays for the window's
    // lifetime, and fillChart exchanges just its bar sets.
    chartView->chart()->addSeries(chartSeries);
    chartView->chart()->setTitle(QStringLiteral("Nбаз по группам затрат, руб. на единицу услуги"));
    chartView->chart()->legend()->setAlignment(Qt::AlignBottom);
    chartView->setRenderHint(QPainter::Antialiasing);
    // Applied before there are any bar sets, because a theme restyles the series already in the
    // chart; fillChart then gives its sets their colours from GroupColours.
    chartView->chart()->setTheme(chartThemeFor(palette()));
    formulas->setHtml(formulasHtml());
    tabs->addTab(perUnitGrid, QStringLiteral("Нормативы на единицу"));
    tabs->addTab(costGrid, QStringLiteral("Затраты по группам"));
    tabs->addTab(chartView, QStringLiteral("Диаграмма"));
    tabs->addTab(formulas, QStringLiteral("Формулы"));
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* box = new QVBoxLayout;
    box->setContentsMargins(10, 0, 10, 10);
    box->addWidget(tabs, 1);
    box->addWidget(summary);
    layoutMain()->addLayout(box, 1);
    // Has to exist before the print button is set up below, which is given this pointer.
    savedReport = new SavedReportBar(this);
    layoutMain()->addWidget(savedReport);

    // Buttons of a dialog are auto-default, so without this Enter pressed in a table could open
    // the volumes or write the form.
    for (QPushButton* b : {bnVolumes, bnExport})
        b->setAutoDefault(false);
    connect(bnVolumes, &QPushButton::clicked, this, &NormativeWindow::editVolumes);
    connect(bnExport, &QPushButton::clicked, this, &NormativeWindow::exportForm);
    // Both callables capture the window and run when the button asks for them, so the pages are
    // built from the database at that moment and not from the stored result.
    bnPrint->documentName = [this] { return QStringLiteral("Нормативные затраты %1").arg(npp_); };
    bnPrint->build = [this](Workbook& book) { buildNormativeForm(Connections::conn(), npp_, book); };
    bnPrint->savedReport = savedReport;
    setHandler(CommonAction::Cancel, [this] { reject(); });
    openVolumes = [](int number) { return ShowVolumeWindow(number); };
}

// The result is complete before anything on screen is replaced: if the computation throws, the
// previous tables, chart and stored result stay as they were.
void NormativeWindow::load() {
    const NormativeResult result = computeNormative(Connections::conn(), npp_);
    fill(result);
    shown = result;
}

// Rebuilds both tables and the summary from one result. Columns are matched by position, so a new
// column needs its heading, its cell in the row and the tooltip offsets changed together.
void NormativeWindow::fill(const NormativeResult& r) {
    QStringList unitHeaders{QStringLiteral("Услуга"), QStringLiteral("Наименование"),
                            QStringLiteral("Объем (факт)")};
    for (int g = 0; g < CostGroups::NormativeCount; ++g)
        unitHeaders << CostGroups::code(Group(g));
    unitHeaders << QStringLiteral("Nнепоср") << QStringLiteral("Nобщ") << QStringLiteral("Nбаз")
                << QStringLiteral("Котр") << QStringLiteral("Ктер") << QStringLiteral("N")
                << QStringLiteral("Объем (план)") << QStringLiteral("Отклонение, %")
                << QStringLiteral("N × V") << QStringLiteral("Плата за ед.") << QStringLiteral("P × V");
    // Clearing drops the headings as well as the rows. The labels must be set before the tooltips,
    // since a header item exists only after its label has been set.
    perUnit->clear();
    perUnit->setHorizontalHeaderLabels(unitHeaders);
    for (int g = 0; g < CostGroups::NormativeCount; ++g)
        perUnit->horizontalHeaderItem(3 + g)->setToolTip(CostGroups::description(Group(g)));
    // The method's symbols in words.
    const QString symbols[] = {
        QStringLiteral(
            "Норматив затрат, непосредственно связанных с оказанием услуги, на единицу (ОТ1 + МЗ + "
            "ИНЗ)"),
        QStringLiteral(
            "Норматив затрат на общехозяйственные нужды на единицу (КУ + СНИ + СОЦДИ + УС + ТУ + ОТ2 "
            "+ ПНЗ)"),
        QStringLiteral("Базовый норматив затрат на единицу: Nнепоср + Nобщ"),
        QStringLiteral("Отраслевой корректирующий коэффициент (пустой — 1)"),
        QStringLiteral("Территориальный корректирующий коэффициент (пустой — 1)"),
        QStringLiteral("Нормативные затраты на единицу услуги: Nбаз × Котр × Ктер")};
    // The six symbols stand directly after the groups, in the order of their headings from Nнепоср
    // to N.
    for (int i = 0; i < int(std::size(symbols)); ++i)
        perUnit->horizontalHeaderItem(3 + CostGroups::NormativeCount + i)->setToolTip(symbols[i]);
    // Three leading columns, the groups, the six symbols, then the planned volume and the
    // deviation. With ten groups this is 3 + 10 + 6 + 2 = 21, counted from 0; the fee is 22 and P
    // × V is 23, hence the + 2 below.
    const int timesVolume = 3 + CostGroups::NormativeCount + int(std::size(symbols)) + 2; // "N × V"
    perUnit->horizontalHeaderItem(timesVolume)
        ->setToolTip(QStringLiteral("Нормативные затраты на плановый объем: N × объем (план)"));
    perUnit->horizontalHeaderItem(timesVolume + 2)
        ->setToolTip(
            QStringLiteral("Плата за единицу × объем (план): вычитается из финансового обеспечения"));
    // Appends the cells in the order of the headings. A figure that does not apply is added as an
    // empty cell and not skipped, because a missing cell would shift the rest of the row to the
    // left.
    for (const ServiceNormative& s : r.services) {
        QList<QStandardItem*> row{text(QString::number(s.usl)), text(s.name)};
        row << (s.hasVolume ? number(s.volume.actual) : text(NoVolume));
        for (int g = 0; g < CostGroups::NormativeCount; ++g)
            row << (s.hasVolume ? money(s.perUnit[size_t(g)]) : text(QString()));
        for (Kopecks value : {s.direct, s.common, s.base})
            row << (s.hasVolume ? money(value) : text(QString()));
        row << number(s.volume.kSector) << number(s.volume.kTerritory)
            << (s.hasVolume ? money(s.normative) : text(QString())) << number(s.volume.planned);
        QStandardItem* deviation = number(s.deviation);
        // Whether the deviation is too large is decided in the result; here it is only coloured,
        // and the limit from the same result is quoted in the tooltip.
        if (s.deviationBeyondPermitted) {
            deviation->setBackground(Beyond);
            deviation->setToolTip(QStringLiteral("Отклонение больше допустимого (%1 %)")
                                      .arg(QLocale(QLocale::Russian).toString(r.permittedDeviation)));
        }
        row << deviation;
        // The two products need both volumes: without an actual one there is no normative per
        // unit, and without a planned one there is nothing to multiply by.
        const bool planned = s.hasVolume && s.volume.planned;
        row << (planned ? money(s.normativeTimesPlanned) : text(QString())) << fee(s.volume.fee)
            << (planned ? money(s.fees) : text(QString()));
        perUnit->appendRow(row);
    }
    fitColumns(perUnitGrid);

    // Unlike the first table, this one covers the whole group list, property tax included, and
    // fills the costs of services without a volume too.
    QStringList costHeaders{QStringLiteral("Услуга"), QStringLiteral("Наименование")};
    for (Group g : CostGroups::All)
        costHeaders << CostGroups::code(g);
    costHeaders << QStringLiteral("Итого");
    costs->clear();
    costs->setHorizontalHeaderLabels(costHeaders);
    // Offset 2, as there is no volume column here. The headings come from All while tooltips and
    // costs go by index, so All must list the groups in the order of their numbers.
    for (int g = 0; g < CostGroups::Count; ++g)
        costs->horizontalHeaderItem(2 + g)->setToolTip(CostGroups::description(Group(g)));
    // Starts at zero and is summed in kopecks while the rows are built, so the bottom row adds up
    // exactly the unrounded-for-display cells above it.
    std::array<Kopecks, CostGroups::Count> totals{};
    for (const ServiceNormative& s : r.services) {
        QList<QStandardItem*> row{text(QString::number(s.usl)), text(s.name)};
        for (size_t g = 0; g < s.cost.size(); ++g) {
            row << money(s.cost[g]);
            totals[g] += s.cost[g];
        }
        row << money(s.total);
        costs->appendRow(row);
    }
    QList<QStandardItem*> totalRow{text(QStringLiteral("Итого")), text(QString())};
    for (Kopecks t : totals)
        totalRow << money(t);
    // The grand total is taken from the result and not added up from the group totals.
    totalRow << money(r.totalCost);
    for (QStandardItem* item : totalRow) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
    }
    costs->appendRow(totalRow);
    fitColumns(costGrid);

    QStringList lines;
    lines << QStringLiteral(
                 "Σ Nбаз × V(факт) = %1; фактические затраты без УН = %2; разница округления = %3.")
                 .arg(formatMoney(r.baseTimesActual), formatMoney(r.costWithoutTaxWithVolume),
                      formatMoney(r.roundingDifference()));
    // The four figures come ready from the result and are not recomputed here. For example, 1000
    // of N × V less 50 of fees plus 10 of property tax reads as R = 960.
    lines << QStringLiteral("R = Σ N × V − Σ P × V + УН = %1 − %2 + %3 = <b>%4</b>.")
                 .arg(formatMoney(r.normativeTimesPlanned), formatMoney(r.fees), formatMoney(r.propertyTax),
                      formatMoney(r.provision));
    if (r.servicesWithoutVolume() > 0)
        lines << QStringLiteral("Услуг без фактического объема (объем не указан, в R не вошли): %1.")
                     .arg(r.servicesWithoutVolume());
    // Lists the pairs that fell back to ИНЗ or ПНЗ, so that the user can see which codes still
    // need a rule; the line is left out when there are none.
    if (!r.unmapped.empty()) {
        QStringList codes;
        for (const auto& [kosg, kodst] : r.unmapped)
            codes << QStringLiteral("%1/%2").arg(kosg).arg(kodst);
        lines << QStringLiteral("КОСГУ/статья без группы затрат (учтены в ИНЗ/ПНЗ): %1.")
                     .arg(codes.join(QStringLiteral(", ")));
    }
    // The bold and line-break markup makes the label show rich text, so anything added to these
    // lines must not contain unescaped markup characters.
    summary->setText(lines.join(QStringLiteral("<br>")));
    fillChart(r);
}

// Turns the services into stacked bars: one set per group, holding one value per charted service.
// The n-th value of every set belongs to the n-th category, so both are appended in the same pass.
void NormativeWindow::fillChart(const NormativeResult& r) {
    // Also deletes the old bar sets, so new ones are made on each call and no pointer to a set may
    // be kept between calls.
    chartSeries->clear();
    QStringList categories;
    std::vector<QBarSet*> sets;
    for (int g = 0; g < CostGroups::NormativeCount; ++g) {
        auto* set = new QBarSet(CostGroups::code(Group(g)));
        set->setColor(GroupColours[size_t(g)]);
        set->setBorderColor(GroupColours[size_t(g)]);
        sets.push_back(set);
    }
    double top = 0;
    for (const ServiceNormative& s : r.services) {
        // Skipped before the category is added; otherwise the labels would run ahead of the values
        // and name the wrong bars.
        if (!s.hasVolume)
            continue;
        categories << QString::number(s.usl);
        // Kopecks to rubles: 12345 is drawn as 123.45.
        for (int g = 0; g < CostGroups::NormativeCount; ++g)
            *sets[size_t(g)] << double(s.perUnit[size_t(g)]) / 100;
        // Nбаз is the sum of the stacked groups and so the height of the whole bar; the largest
        // single group would make the axis too short.
        top = std::max(top, double(s.base) / 100);
    }
    // The series takes ownership of the sets here; until then they belong to nobody.
    for (QBarSet* set : sets)
        chartSeries->append(set);
    QChart* chart = chartView->chart();
    // Removing an axis hands it back to the caller, hence the delete. Without this loop every
    // reload would add another pair of axes. The loop runs over a returned list, so removing from
    // the chart does not disturb it.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    // An axis must be in the chart before the series can be attached to it; the vertical axis
    // below follows the same order.
    chart->addAxis(x, Qt::AlignBottom);
    chartSeries->attachAxis(x);
    // Rubles at round ticks, grouped as everywhere ("20 000", not the chart's own "20000").
    auto* y = new QCategoryAxis;
    const std::vector<double> ticks = roundChartTicks(0, top, 6);
    // The range is taken from the ticks and not from the highest bar, so the axis begins and ends
    // at a labelled value.
    y->setRange(ticks.front(), ticks.back());
    y->setStartValue(ticks.front());
    // A category axis normally centres a label between two boundaries; here the label has to stand
    // at the value it names.
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Ticks go in ascending order, because the axis accepts a new label only when its value is
    // above the previous one.
    for (double value : ticks)
        y->append(groupedNumber(value, 0), value);
    chart->addAxis(y, Qt::AlignLeft);
    chartSeries->attachAxis(y);
}

void NormativeWindow::changeEvent(QEvent* event) {
    TfmAbstr::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        chartView->chart()->setTheme(chartThemeFor(palette()));
}

void NormativeWindow::editVolumes() {
    // False means that nothing was saved, so the figures on screen still hold and are not
    // recomputed.
    if (!openVolumes(npp_))
        return;
    try {
        load();
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
}

// Has three outcomes: a complete form is handed to the report bar, a partly written one is handed
// over after its message, and a form that was not written gives just the message. The path is
// declared outside the try so that the handler for the partial case can use it.
void NormativeWindow::exportForm() {
    QString path;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        path = newReportFilePath(QStringLiteral("Нормативные затраты %1").arg(npp_));
        writeNormativeForm(Connections::conn(), npp_, path, FileAccess::OwnerOnly);
    } catch (const ReportError& e) {
        // The wait cursor is taken off before the message opens, so that it does not stay over the
        // message box; the other handler does the same.
        QApplication::restoreOverrideCursor();
        if (!e.partWritten()) {
            Msg::error(QStringLiteral("Форма не записана:\n%1").arg(e.text()));
            return;
        }
        Msg::error(e.text());
        // Part of the form is in the file, so the user still gets it, after being told what went
        // wrong.
        savedReport->deliver(path);
        return;
    } catch (const KovError& e) {
        QApplication::restoreOverrideCursor();
        Msg::error(QStringLiteral("Форма не записана:\n%1").arg(e.text()));
        return;
    }
    QApplication::restoreOverrideCursor();
    savedReport->deliver(path);
}

// Loads before showing, so a failure there gives a message and no empty window. The delete stands
// after the handler to cover both ways out; otherwise the parent would keep each closed window
// until its own end.
void ShowNormativeWindow(int npp) {
    auto* window = new NormativeWindow(npp, QApplication::activeWindow());
    try {
        window->load();
        window->exec();
    } catch (const std::exception& e) {
        Msg::error(Launchers::failureText(e));
    }
    delete window;
}
