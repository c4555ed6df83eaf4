/*
 * Shows one calculation in a window, runs the distribution of hours and costs for the typed
 * period, and writes or prints the two reports on its results. CalcNpp, the calculation's number,
 * ties the parts together: initialize sets it, a run may replace it, and the charts, reports and
 * source lists are asked for by it. The result grids show the journal window's own query models,
 * so after a run the journal reopens its details, then the charts are loaded, and only then is the
 * status line composed from their figures. Double-clicking a row leads through a drill-down to the
 * list of its sources. A footer under the hours grid sums the rows it finds there and names the
 * employees whose hours do not balance.
 */
#include "windows/calc/Rsproc1e.h"

#include "engine/audit/CalcApproval.h"
#include "engine/audit/Sources.h"
#include "engine/calc/CalcJournal.h"
#include "engine/calc/CalcRun.h"
#include "engine/calc/CostReport.h"
#include "engine/calc/HoursReport.h"
#include "engine/calc/PeriodCheck.h"
#include "engine/calc/ReportData.h"
#include "engine/calc/ReportFile.h"
#include "engine/core/Connections.h"
#include "engine/io/NumberText.h"
#include "windows/calc/CalcCharts.h"
#include "windows/calc/PreRunCheckDialog.h"
#include "windows/calc/Rsproc1s.h"
#include "windows/calc/SourcesDrillDown.h"
#include "windows/calc/SourcesWindow.h"
#include "windows/forms/DateField.h"
#include "windows/forms/Fields.h"
#include "windows/forms/GridFooter.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/NumberDelegate.h"
#include "windows/forms/RefusedRowsSink.h"
#include "windows/forms/ReportPrintButton.h"
#include "windows/forms/SavedReportBar.h"
#include "windows/norm/NormativeWindow.h"
#include "windows/norm/VolumeWindow.h"
#include "windows/service/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <map>

namespace {
// Stacks an optional bold heading, the grid and an optional footer in one box. An empty title adds
// no label (the tabs carry their own captions) and a null footer is skipped. Only the grid has a
// stretch factor, so spare height goes to it. Putting the widgets into the layout makes the box
// their parent.
QWidget* titled(const QString& title, QWidget* grid, QWidget* footer) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    if (!title.isEmpty()) {
        auto* label = new QLabel(title);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        layout->addWidget(label);
    }
    layout->addWidget(grid, 1);
    if (footer)
        layout->addWidget(footer);
    return box;
}
} // namespace

Tfmrs1e::Tfmrs1e(Tfmrs1s* journal, QWidget* parent)
    : TfmAbstrSprEd(parent), edDt1(new DateField(this)), edDt2(new DateField(this)),
      bnStart(new QPushButton(QStringLiteral("Формирование долей для распределения затрат"), this)),
      bnCheck(new QPushButton(QStringLiteral("Проверить"), this)),
      bp(new QPushButton(QStringLiteral("Отчет о распределении часов по услугам"), this)),
      bnStart2(new QPushButton(QStringLiteral("Отчет о распределении затрат по услугам"), this)),
      bnVolumes(new QPushButton(QStringLiteral("Показатели объема"), this)),
      bnNormative(new QPushButton(QStringLiteral("Нормативные затраты"), this)),
      cbSources(new QCheckBox(QStringLiteral("с листом «Источники»"), this)), grid1(new KovGrid(this)),
      grid2(new KovGrid(this)), grid3(new KovGrid(this)), gridDirect(new KovGrid(this)),
      bnPrintHours(new ReportPrintButton(QStringLiteral("Отчет о распределении часов по услугам"), this)),
      bnPrintCosts(new ReportPrintButton(QStringLiteral("Отчет о распределении затрат по услугам"), this)),
      sb(new QStatusBar(this)), sbText(new QLabel(this)), pb(new QProgressBar(this)),
      lbNumber(new QLabel(this)), lbMonths(new QLabel(this)) {
    // Has to be set before bindGrids below, which leaves the grids without models while the
    // journal is null.
    journal_ = journal;
    setWindowTitle(QStringLiteral("Расчет затрат::Редактирование"));
    setDesignedSize(1100, 700);

    // Top band: number and period on the left, the run in the middle, the hours report on the right.
    auto* band = new QHBoxLayout;
    band->setContentsMargins(10, 6, 10, 6);
    band->setSpacing(12);
    QFont bold = lbNumber->font();
    bold.setBold(true);
    lbNumber->setFont(bold);
    band->addWidget(lbNumber, 0, Qt::AlignBottom);
    edDt1->setFixedWidth(120);
    edDt2->setFixedWidth(120);
    band->addLayout(captioned(QStringLiteral("За период с"), edDt1));
    band->addLayout(captioned(QStringLiteral("по"), edDt2));
    band->addStretch(1);
    // The months the run takes, over its buttons: the band has no room left beside the dates.
    lbMonths->setToolTip(QStringLiteral("Месяцы, которые войдут в расчет: расчет берет месяцы целиком, с "
                                        "первого числа"));
    auto* run = new QHBoxLayout;
    run->addWidget(bnStart);
    run->addWidget(bnCheck);
    auto* runBox = new QVBoxLayout;
    runBox->setSpacing(3);
    runBox->addWidget(lbMonths);
    runBox->addLayout(run);
    band->addLayout(runBox);
    band->addStretch(1);
    band->addWidget(bp, 0, Qt::AlignBottom);
    band->addWidget(bnPrintHours, 0, Qt::AlignBottom);
    layoutMain()->addLayout(band);

    // The footer is built before bindGrids gives the grid its model. Its first refresh allows for
    // a missing model and leaves the sums at zero.
    footer1 = new ServiceHoursFooter(grid1, this);
    footer2 = new GridFooter(grid2, {2, 3, 4}, 2, this);
    auto* upper = new QSplitter(Qt::Horizontal);
    upper->addWidget(titled(QStringLiteral("Распределение по услугам"), grid1, footer1));
    upper->addWidget(titled(QStringLiteral("Часы по услугам"), grid2, footer2));
    upper->setStretchFactor(0, 1);
    upper->setStretchFactor(1, 1);

    auto* upperBox = new QWidget;
    auto* upperLayout = new QVBoxLayout(upperBox);
    upperLayout->setContentsMargins(0, 0, 0, 4);
    upperLayout->addWidget(upper, 1);
    auto* costButtonRow = new QHBoxLayout;
    costButtonRow->addStretch(1);
    costButtonRow->addWidget(bnVolumes);
    costButtonRow->addWidget(bnNormative);
    costButtonRow->addWidget(bnStart2);
    costButtonRow->addWidget(bnPrintCosts);
    cbSources->setToolTip(QStringLiteral("Добавить в отчет лист со строками книг затрат, из которых взята "
                                         "каждая сумма"));
    costButtonRow->addWidget(cbSources);
    upperLayout->addLayout(costButtonRow);

    auto* main = new QSplitter(Qt::Vertical);
    main->addWidget(upperBox);
    charts = new CalcChartPane(this);
    // The common lines with each service's share of them, the lines of one service each, and the chart.
    costTabs = new QTabWidget;
    // Column 4 is SUMMA and column 2 is NM1 in the query order listed in showCostSources. If that
    // order changes, these indexes must change with it.
    footerDirect = new GridFooter(gridDirect, {4}, 2, this);
    footerDirect->setLabel(2, QStringLiteral("Итого прямых затрат"));
    costTabs->addTab(titled(QString(), grid3, nullptr), QStringLiteral("Распределенные затраты"));
    costTabs->addTab(titled(QString(), gridDirect, footerDirect), QStringLiteral("Прямые затраты"));
    costTabs->addTab(charts, QStringLiteral("Диаграмма"));
    costTabs->setTabToolTip(0,
                            QStringLiteral("Общие затраты (услуга 100) и доля каждой услуги в них по часам"));
    costTabs->setTabToolTip(1, QStringLiteral("Затраты, отнесенные прямо на услугу"));
    main->addWidget(costTabs);
    main->setStretchFactor(0, 3);
    main->setStretchFactor(1, 2);
    auto* mainBox = new QVBoxLayout;
    mainBox->setContentsMargins(10, 0, 10, 4);
    mainBox->addWidget(main, 1);
    layoutMain()->addLayout(mainBox, 1);

    sbText->setMinimumWidth(400);
    // Only a starting range: the progress callbacks of a run and of a report set their own maximum
    // at every step.
    pb->setRange(0, CalcProgressSteps);
    pb->setValue(0);
    pb->setTextVisible(false);
    sb->addWidget(sbText);
    sb->addWidget(pb, 1);
    sb->setSizeGripEnabled(false);
    savedReport = new SavedReportBar(this);
    layoutMain()->addWidget(savedReport);
    layoutMain()->addWidget(sb);

    bindGrids();
    connect(bnStart, &QPushButton::clicked, this, &Tfmrs1e::bnStartClick);
    connect(bnStart2, &QPushButton::clicked, this, &Tfmrs1e::bnStart2Click);
    connect(bp, &QPushButton::clicked, this, &Tfmrs1e::bpClick);
    connect(edDt1, &DateField::exited, this, &Tfmrs1e::edDt1Exit);
    // QLineEdit emits textChanged for text set by code as well as for typing, so the months label
    // also follows the dates that initialize and edDt1Exit put in.
    for (DateField* field : {edDt1, edDt2})
        connect(field, &QLineEdit::textChanged, this, &Tfmrs1e::showMonths);
    // The period is not put through checkPeriod first, because ShowPreRunCheck tells of a refused
    // period itself.
    connect(bnCheck, &QPushButton::clicked, this,
            [this] { ShowPreRunCheck(edDt1->value(), edDt2->value()); });
    // The number and the function are both read at the click. The function can therefore be
    // assigned further down or replaced later, and a number changed by a run is picked up. The
    // print buttons' functions below read CalcNpp in the same late way.
    connect(bnVolumes, &QPushButton::clicked, this, [this] { openVolumes(CalcNpp); });
    connect(bnNormative, &QPushButton::clicked, this, [this] { openNormative(CalcNpp); });
    // The printed pages are built as the report files are, from the calculation's stored results.
    bnPrintHours->documentName = [this] { return QStringLiteral("Часы по услугам %1").arg(CalcNpp); };
    bnPrintHours->build = [this](Workbook& book) {
        buildHoursReport(Connections::conn(), CalcNpp, edDt2->value(), book);
    };
    bnPrintCosts->documentName = [this] { return QStringLiteral("Затраты по услугам %1").arg(CalcNpp); };
    bnPrintCosts->build = [this](Workbook& book) {
        buildCostReport(Connections::conn(), CalcNpp, book,
                        cbSources->isChecked() ? CostReportSources::With : CostReportSources::Without);
    };
    // Needs savedReport to exist already; it was created together with the bottom bars.
    for (ReportPrintButton* b : {bnPrintHours, bnPrintCosts})
        b->savedReport = savedReport;
    // Each report's "Печать" comes next to it in the order of the Tab key.
    setTabOrder(bp, bnPrintHours);
    setTabOrder(bnStart2, bnPrintCosts);
    openVolumes = [](int npp) { ShowVolumeWindow(npp); };
    openNormative = [](int npp) { ShowNormativeWindow(npp); };
    presentSources = [](SourcesWindow& window) { window.exec(); };
    hoursDrillDown = new SourcesDrillDown(grid1, [this](int row) { showHoursSources(row); });
    distributedDrillDown = new SourcesDrillDown(
        grid3, [this](int row) { showCostSources(Sources::CostKind::Distributed, row); });
    directDrillDown = new SourcesDrillDown(
        gridDirect, [this](int row) { showCostSources(Sources::CostKind::Direct, row); });
    bnStart->setToolTip(
        QStringLiteral("Распределить часы сотрудников и затраты периода по услугам и записать "
                       "результаты расчета"));
    bnCheck->setToolTip(
        QStringLiteral("Показать, что из часов и затрат периода не войдет в расчет (ничего не "
                       "записывается)"));
    // In a dialog, push buttons are auto-default unless told otherwise, so Enter pressed in a date
    // field could press one of them and, for instance, start a run.
    for (QPushButton* b : {bnStart, bnCheck, bnStart2, bp, bnVolumes, bnNormative})
        b->setAutoDefault(false);

    // Nothing to save here: the run writes the results. Save is not offered.
    withdraw({CommonAction::Save});
    // The journal is re-read before the window closes, whether or not a run took place, and is
    // given this calculation's number.
    setHandler(CommonAction::Cancel, [this] {
        if (journal_)
            journal_->reloadJournal(CalcNpp);
        reject();
    });
}

// Ties each grid to a model of the journal window. The models are shared, not copied: when the
// journal reopens its details, these grids show the new rows. Column numbers here are positions in
// the journal's queries, so they depend on the order of the queries' fields.
void Tfmrs1e::bindGrids() {
    if (!journal_)
        return;
    grid1->setModel(journal_->dsRkp);
    // The hidden columns are NPP and KP. KP must stay in the model although it is not shown, since
    // showHoursSources reads it as the row's key. The three widths below belong to the columns
    // left visible, 1 to 3.
    grid1->setHiddenColumns({0, 4});
    grid1->setItemDelegateForColumn(3, new NumberDelegate(2, this));
    grid1->setRelativeWidths({160, 50, 70});

    grid2->setModel(journal_->dsOmu);
    for (int c = 2; c <= 4; ++c)
        grid2->setItemDelegateForColumn(c, new NumberDelegate(2, this));
    // The service's name takes the room; a long one is cut at its second line, whole in the tooltip.
    grid2->setRelativeWidths({22, 190, 76, 84, 60});
    grid2->setMaxRowLines(2);

    const std::pair<KovGrid*, QAbstractItemModel*> costGrids[] = {{grid3, journal_->dsNz},
                                                                  {gridDirect, journal_->dsPz}};
    for (const auto& [grid, model] : costGrids) {
        grid->setModel(model);
        // Columns 6 to 8 are the row's key, which showCostSources reads from the model; hiding
        // them keeps them available there. Five of the nine columns remain visible, one for each
        // width below.
        grid->setHiddenColumns({0, 6, 7, 8});
        grid->setItemDelegateForColumn(4, new NumberDelegate(2, this));
        grid->setItemDelegateForColumn(5, new NumberDelegate(2, this));
        grid->setRelativeWidths({60, 330, 60, 150, 110}); // the article (and material) needs the room
    }
}

void Tfmrs1e::showNumber() {
    lbNumber->setText(QStringLiteral("Расчет № %1").arg(CalcNpp));
}

// Clears the label when the two dates give no months, so that the months of an earlier entry do
// not stay on view.
void Tfmrs1e::showMonths() {
    const QString months = periodMonthsText(edDt1->value(), edDt2->value());
    lbMonths->setText(months.isEmpty() ? QString() : QStringLiteral("Месяцы: ") + months);
}

// Adds up the figures the chart pane holds, without a query of its own. The pane must therefore
// have been loaded for CalcNpp first, or the text would pair this number with the totals of an
// earlier load.
QString Tfmrs1e::runDoneText() const {
    // The services' hours (calculated and loaded, as the journal counts them) and costs.
    ServiceFigures total;
    for (const auto& [usl, figures] : charts->figures().services)
        total += figures;
    return QStringLiteral("Расчет № %1 выполнен: услуг %2, часы %3, затраты %4 руб.")
        .arg(CalcNpp)
        .arg(charts->figures().services.size())
        .arg(groupedNumber(total.hours), groupedNumber(total.total()));
}

// Mode 1 takes the number and dates of the journal's current row. Any other mode, and mode 1
// without a journal, starts a new calculation: it takes the next number and leaves the date fields
// as they are. That number is only a proposal, since the run may save under another one.
// Exceptions from the database calls are left to the caller; OpenCalculation catches them.
void Tfmrs1e::initialize(int mode) {
    if (mode == 1 && journal_) {
        CalcNpp = journal_->currentNpp();
        edDt1->setValue(journal_->currentFd1());
        edDt2->setValue(journal_->currentFd2());
    } else {
        CalcNpp = CalcJournal::nextNumber(Connections::conn());
        isNew_ = true;
    }
    showNumber();
    charts->load(Connections::conn(), CalcNpp);
}

// Fills the end date from the start date only while the end is empty. Leaving the first field with
// 01.09.2026 puts 01.09.2026 into an empty second field, but an end of 01.11.2026 already typed
// stays.
void Tfmrs1e::edDt1Exit() {
    if (edDt2->isEmpty() && !edDt1->isEmpty())
        edDt2->setValue(edDt1->value());
}

// Stops at the first field that has text but no valid date. An empty field passes here and goes on
// to the run as it is. Warnings are shown together in one message and do not prevent the run: the
// result is still true.
bool Tfmrs1e::checkPeriod() {
    const std::pair<DateField*, QString> fields[] = {{edDt1, QStringLiteral("За период с")},
                                                     {edDt2, QStringLiteral("по")}};
    for (const auto& [field, caption] : fields)
        if (!field->isEmpty() && !field->value().isValid()) {
            Msg::error(invalidDateText(caption, field->displayText()));
            return false;
        }
    // The run itself takes the dates as they are; the user is told what that means.
    if (const QStringList warnings = periodWarnings(edDt1->value(), edDt2->value()); !warnings.isEmpty())
        Msg::information(warnings.join(QStringLiteral("\n\n")));
    return true;
}

// Goes through the period check, the approval check, the question about replacing results, the run
// and the refresh of the window, in that order. Everything up to the run can return without having
// changed anything.
void Tfmrs1e::bnStartClick() {
    if (!checkPeriod())
        return;
    // An approved calculation is refused before the user is asked about replacing its results.
    if (!isNew_) {
        if (const CalcApproval::State state = CalcApproval::of(Connections::conn(), CalcNpp);
            state.approved) {
            Msg::error(CalcApproval::refusal(CalcNpp, state));
            return;
        }
    }
    // The question is asked only when there is something to lose: a new calculation, or a stored
    // one without results, goes straight to the run.
    if (!isNew_ && CalcJournal::hasResults(Connections::conn(), CalcNpp) &&
        !Msg::askYesNo(QStringLiteral("Расчет № %1 будет пересчитан: прежние результаты будут заменены. "
                                      "Продолжить?")
                           .arg(CalcNpp)))
        return;
    // A copy of what was asked for. CalcNpp is overwritten after the run, and the message about a
    // changed number still needs the old one from here.
    const CalcRequest request{CalcNpp, edDt1->value(), edDt2->value(), isNew_};
    Progress progress([this](const Progress& p) {
        // The maximum is set before the value because QProgressBar ignores a value outside its
        // current range.
        pb->setMaximum(p.steps());
        pb->setValue(p.position());
        sbText->setText(p.status());
        // Repaint only: clicks and keys wait until the run is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    RefusedRowsSink sink;
    CalcOutcome outcome;
    // The disabled button and the override cursor have to be undone on both ways out, the failure
    // below and the normal end. Override cursors form a stack, so each one set needs its own
    // restore.
    bnStart->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        outcome = runCalculation(Connections::conn(), request, progress, sink);
    } catch (const KovError& e) {
        QApplication::restoreOverrideCursor();
        bnStart->setEnabled(true);
        pb->setValue(0);
        sbText->clear();
        Msg::error(e.text());
        return;
    }
    sink.tellUnshown();
    QApplication::restoreOverrideCursor();
    bnStart->setEnabled(true);

    // The calculation now counts as stored: another start from this window goes through the
    // approval check and the question about replacing results. The number comes from the outcome,
    // as the run may have had to choose a different one.
    isNew_ = false;
    CalcNpp = outcome.npp;
    showNumber();
    if (journal_)
        journal_->openDetails(CalcNpp);
    // Must come before runDoneText, which counts the services and sums hours and costs from the
    // figures loaded here.
    charts->load(Connections::conn(), CalcNpp);
    sbText->setText(runDoneText());
    if (outcome.numberChanged)
        Msg::information(QStringLiteral("Номер %1 занят другим расчетом; расчет сохранен под номером %2.")
                             .arg(request.npp)
                             .arg(CalcNpp));
    if (const QString diagnostics = outcome.diagnostics.message(); !diagnostics.isEmpty())
        Msg::plain(diagnostics);
    Msg::information(QStringLiteral("Формирование данных завершено!"));
    if (journal_)
        journal_->reloadJournal(CalcNpp);
}

// The common frame of both reports: it finds a file name, locks the report buttons, shows progress
// and sorts out failures, while `write` produces the file itself.
void Tfmrs1e::writeReport(const QString& baseName,
                          const std::function<void(const QString& path, Progress&)>& write) {
    QString path;
    try {
        // The path is obtained before the buttons and the cursor are touched, so a failure here
        // can return without calling `ended`.
        path = newReportFilePath(baseName);
    } catch (const KovError& e) {
        Msg::error(QStringLiteral("Отчет не построен:\n%1").arg(e.text()));
        return;
    }
    Progress progress([this](const Progress& p) {
        pb->setMaximum(p.steps());
        pb->setValue(p.position());
        sbText->setText(p.status());
        // Repaint only: clicks and keys wait until the report is built.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Puts the window back as it was before the report. Each way out below calls it before showing
    // a message, so that the message does not appear under a wait cursor with the buttons still
    // disabled.
    const auto ended = [this] {
        QApplication::restoreOverrideCursor();
        for (QPushButton* b : {bp, bnStart2})
            b->setEnabled(true);
        pb->setValue(0);
        sbText->clear();
    };
    // Both buttons are disabled whichever report is being written, because the two share one
    // progress bar and status text.
    for (QPushButton* b : {bp, bnStart2})
        b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        write(path, progress);
    } catch (const CalculationMissing& e) {
        ended();
        Msg::error(e.text());
        return;
    } catch (const ReportError& e) {
        ended();
        // Two cases: with nothing usable written only the error is told; with a part written the
        // file is handed to the saved-report bar first, and the message then says that it is
        // incomplete.
        if (!e.partWritten()) {
            Msg::error(QStringLiteral("Отчет не построен:\n%1").arg(e.text()));
            return;
        }
        savedReport->deliver(path);
        Msg::error(QStringLiteral("Отчет построен не полностью:\n%1").arg(e.text()));
        return;
    } catch (const KovError& e) {
        ended();
        Msg::error(QStringLiteral("Отчет не построен:\n%1").arg(e.text()));
        return;
    }
    ended();
    savedReport->deliver(path);
}

void Tfmrs1e::bnStart2Click() {
    writeReport(
        QStringLiteral("Затраты по услугам %1").arg(CalcNpp), [this](const QString& path, Progress& p) {
            writeCostReport(Connections::conn(), CalcNpp, path, p, FileAccess::OwnerOnly,
                            cbSources->isChecked() ? CostReportSources::With : CostReportSources::Without);
        });
}

void Tfmrs1e::bpClick() {
    writeReport(QStringLiteral("Часы по услугам %1").arg(CalcNpp), [this](const QString& path, Progress& p) {
        writeHoursReport(Connections::conn(), CalcNpp, edDt2->value(), path, p, FileAccess::OwnerOnly);
    });
}

// Picks the grid by the kind of cost and builds the key from the row: the service from column 3
// and the three codes from the hidden columns 6 to 8. NM1, column 2, serves only as the caption of
// the list. A missing model or a row outside it is ignored silently.
void Tfmrs1e::showCostSources(Sources::CostKind kind, int row) {
    // Columns of both grids' queries: NPP, KOSG, NM1, USL, SUMMA, VOL, then the row's key KOSG, KODST,
    // KODMAT.
    const QAbstractItemModel* model = (kind == Sources::CostKind::Direct ? gridDirect : grid3)->model();
    if (!model || row < 0 || row >= model->rowCount())
        return;
    const auto value = [&](int column) { return model->index(row, column).data(Qt::EditRole); };
    const Sources::CostRowKey key{kind, value(3).toInt(), value(6).toInt(), value(7).toInt(),
                                  value(8).toInt()};
    // The window lives on the stack and is gone when this method returns. Whatever is assigned to
    // presentSources must finish with the reference before it returns, as the modal exec does.
    SourcesWindow window(this);
    try {
        window.showCost(Sources::ofCost(Connections::conn(), CalcNpp, key), value(2).toString());
    } catch (const KovError& e) {
        Msg::error(e.text());
        return;
    }
    presentSources(window);
}

// The key is the hidden KP of the row, not the name shown. The row's service is not passed on, so
// rows with the same KP lead to the same list.
void Tfmrs1e::showHoursSources(int row) {
    // Columns of the grid's query: NPP, SNAME, USL, HOURS, KP.
    const QAbstractItemModel* model = grid1->model();
    if (!model || row < 0 || row >= model->rowCount())
        return;
    SourcesWindow window(this);
    try {
        window.showHours(
            Sources::ofHours(Connections::conn(), CalcNpp, model->index(row, 4).data(Qt::EditRole).toInt()));
    } catch (const KovError& e) {
        Msg::error(e.text());
        return;
    }
    presentSources(window);
}

// The texts are drawn under the grid's columns, so a resized column calls for a repaint only,
// while re-read rows call for new sums.
ServiceHoursFooter::ServiceHoursFooter(KovGrid* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(grid_, &KovGrid::rowsReread, this, &ServiceHoursFooter::refresh);
    refresh();
}

// Recomputes everything from the grid's rows. For an employee with 160 hours in the row of service
// 100 and rows of 100 and 50 for other services, 160 goes to toDistribute_, 150 to distributed_,
// and 10 stays against the name. The map keeps the names sorted, and so the list too.
void ServiceHoursFooter::refresh() {
    // Columns of the grid's query: NPP, SNAME, USL, HOURS. An employee's row of service 100 holds the
    // hours he had to distribute, his other rows what went to the services.
    distributed_ = 0;
    toDistribute_ = 0;
    std::map<QString, double> leftOver; // per employee: to distribute less distributed
    if (const QAbstractItemModel* model = grid_->model())
        for (int r = 0; r < model->rowCount(); ++r) {
            const double hours = model->index(r, 3).data(Qt::EditRole).toDouble();
            const QString name = model->index(r, 1).data(Qt::EditRole).toString();
            if (model->index(r, 2).data(Qt::EditRole).toInt() == 100) {
                toDistribute_ += hours;
                leftOver[name] += hours;
            } else {
                distributed_ += hours;
                leftOver[name] -= hours;
            }
        }
    QStringList names;
    // Hours are shown with two decimals, so a remainder under 0.005 would read as zero; this also
    // drops the tiny residue of adding doubles. The absolute value keeps employees with more
    // distributed than they had: 160 against 165 is listed as -5.
    for (const auto& [name, hours] : leftOver)
        if (std::abs(hours) >= 0.005)
            names << QStringLiteral("%1: %2").arg(name, NumberDelegate::format(hours, 2));
    notDistributedBy_ = names.join(QLatin1Char('\n'));
    setToolTip(notDistributedBy_.isEmpty() ? QString()
                                           : QStringLiteral("Не распределено:\n") + notDistributedBy_);
    // The hand cursor marks that a click has names to show. A click without it still works and
    // answers that all hours are distributed.
    setCursor(notDistributedBy_.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

void ServiceHoursFooter::mousePressEvent(QMouseEvent*) {
    showNotDistributed();
}

// Goes by the list of names, not by the total difference. If one employee is 5 hours short and
// another 5 over, the difference is 0, yet both are named.
void ServiceHoursFooter::showNotDistributed() const {
    Msg::information(notDistributedBy_.isEmpty()
                         ? QStringLiteral("Все часы к распределению распределены по услугам.")
                         : QStringLiteral("Не распределено по услугам %1 ч:\n%2")
                               .arg(NumberDelegate::format(notDistributed(), 2), notDistributedBy_));
}

// The column numbers are those of the grid's query, so each text stands under the data it belongs
// to: the remainder under the names, the distributed sum under HOURS.
QString ServiceHoursFooter::text(int column) const {
    switch (column) {
    case 1:
        return QStringLiteral("Не распределено: %1 из %2")
            .arg(NumberDelegate::format(notDistributed(), 2), NumberDelegate::format(toDistribute_, 2));
    case 2:
        return QStringLiteral("Распределено:");
    case 3:
        return NumberDelegate::format(distributed_, 2);
    default:
        return QString();
    }
}

// The vertical size policy is Fixed, so this height is the one a layout gives the footer; the 8
// pixels leave room around one line of text.
QSize ServiceHoursFooter::sizeHint() const {
    return {100, fontMetrics().height() + 8};
}

void ServiceHoursFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect().topLeft(), rect().topRight());
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette().color(QPalette::ButtonText));
    const QHeaderView* header = grid_->horizontalHeader();
    // Section positions are counted from the left edge of the grid's viewport, which may be
    // shifted against the footer by a frame or a row header. The offset converts them to the
    // footer's own coordinates.
    const int offset = mapFromGlobal(grid_->viewport()->mapToGlobal(QPoint(0, 0))).x();
    for (int c = 1; c <= 3; ++c) {
        if (grid_->isColumnHidden(c))
            continue;
        // "Распределено:" is wider than the service column under it: it may reach into the name column,
        // right-aligned, after the text there.
        const int from = c == 2 && !grid_->isColumnHidden(1) ? 1 : c;
        const int left = header->sectionViewportPosition(from);
        // The cell runs from the left edge of `from` to the right edge of `c`. With the name
        // column at 0, 160 wide, and the service column at 160, 50 wide, the cell for column 2 is
        // 160 + 50 - 0 = 210 wide, and its text ends 4 pixels before that. For the other columns
        // it is simply the section's width.
        const QRect cell(offset + left, 0, header->sectionViewportPosition(c) + header->sectionSize(c) - left,
                         height());
        p.drawText(cell.adjusted(4, 0, -4, 0), (c == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                   text(c));
    }
}

// Runs the window modally and returns once it is closed. An exception from initialize means the
// window is never shown and only the message appears. The delete stands after the try block so
// that both ways reach it; otherwise the window would stay with its parent until that is
// destroyed.
void OpenCalculation(Tfmrs1s* journal, int mode) {
    auto* window = new Tfmrs1e(journal, QApplication::activeWindow());
    try {
        window->initialize(mode);
        window->exec();
    } catch (const std::exception& e) {
        Msg::plain(Launchers::failureText(e));
    }
    delete window;
}
