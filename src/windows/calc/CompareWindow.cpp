/*
 * Compares two calculations of the journal in a dialog and offers the result as a table, a chart
 * and a workbook. Loading fills both number lists and runs the first comparison; later ones start
 * from the compare button, and both ways meet in compareNumbers. A successful result is drawn
 * first and then kept in `shown`, the state that export and printing read. They therefore output
 * the pair last compared, even if other numbers have since been picked in the lists. A failed
 * comparison empties `shown` and disables both outputs.
 */
#include "windows/calc/CompareWindow.h"

#include "engine/calc/CalcJournal.h"
#include "engine/calc/ReportFile.h"
#include "engine/core/Connections.h"
#include "engine/core/Db.h"
#include "engine/io/NumberText.h"
#include "windows/calc/CalcCharts.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/ReportPrintButton.h"
#include "windows/forms/SavedReportBar.h"
#include "windows/service/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The order is tied to figureItems, which makes its cells in the same sequence; a change to one
// needs the same change in the other, or figures land under the wrong captions.
const QStringList FigureCaptions{QStringLiteral("Часы"), QStringLiteral("Процент"), QStringLiteral("Прямые"),
                                 QStringLiteral("Общие"), QStringLiteral("Всего")};

// Makes the five cells of one block, with the total computed from the figures rather than stored.
// The display text is grouped for reading, so the unformatted number is kept under UserRole. The
// items have no owner until the model takes them with the appended row.
QList<QStandardItem*> figureItems(const ServiceFigures& f) {
    QList<QStandardItem*> items;
    for (double v : {f.hours, f.proc, f.direct, f.common, f.total()}) {
        auto* item = new QStandardItem(groupedNumber(v));
        item->setData(v, Qt::UserRole);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    return items;
}
} // namespace

CompareWindow::CompareWindow(QWidget* parent)
    : TfmAbstr(parent), cbFirst(new QComboBox(this)), cbSecond(new QComboBox(this)),
      bnCompare(new QPushButton(QStringLiteral("Сравнить"), this)),
      bnExport(new QPushButton(QStringLiteral("Выгрузить в книгу"), this)),
      bnPrint(new ReportPrintButton(QStringLiteral("Сравнение расчетов"), this)), tabs(new QTabWidget(this)),
      table(new QTableView(this)), model(new QStandardItemModel(this)), chart(new ComparisonChart(this)) {
    setWindowTitle(QStringLiteral("Сравнение расчетов"));
    setDesignedSize(1100, 620);

    auto* band = new QHBoxLayout;
    band->setContentsMargins(10, 6, 10, 6);
    band->addWidget(new QLabel(QStringLiteral("Расчет"), this));
    band->addWidget(cbFirst);
    band->addWidget(new QLabel(QStringLiteral("с расчетом"), this));
    band->addWidget(cbSecond);
    band->addWidget(bnCompare);
    band->addStretch(1);
    band->addWidget(bnExport);
    band->addWidget(bnPrint);
    layoutMain()->addLayout(band);

    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tabs->addTab(table, QStringLiteral("Таблица"));
    tabs->addTab(chart, QStringLiteral("Диаграмма"));
    auto* box = new QVBoxLayout;
    box->setContentsMargins(10, 0, 10, 10);
    box->addWidget(tabs, 1);
    layoutMain()->addLayout(box, 1);
    savedReport = new SavedReportBar(this);
    layoutMain()->addWidget(savedReport);

    // Without this, Enter pressed in a dialog's list could trigger one of these buttons.
    for (QPushButton* b : {bnCompare, bnExport})
        b->setAutoDefault(false);
    connect(bnCompare, &QPushButton::clicked, this, &CompareWindow::compare);
    connect(bnExport, &QPushButton::clicked, this, &CompareWindow::exportWorkbook);
    // Both callbacks look at `shown` when they are called, not when they are set, so they follow
    // each new comparison. With nothing compared the name is empty and the book is left untouched.
    bnPrint->documentName = [this] {
        return shown ? QStringLiteral("Сравнение расчетов %1 и %2").arg(shown->a.npp).arg(shown->b.npp)
                     : QString();
    };
    bnPrint->build = [this](Workbook& book) {
        if (shown)
            buildComparisonWorkbook(*shown, book);
    };
    // Has to follow the creation of the bar above, since the pointer is copied here.
    bnPrint->savedReport = savedReport;
    setHandler(CommonAction::Cancel, [this] { reject(); });
}

void CompareWindow::load(int a, int b) {
    cbFirst->clear();
    cbSecond->clear();
    // Each number with its period: numbers alone say nothing of which months were taken.
    for (const CalcJournal::Entry& entry : CalcJournal::entries(Connections::conn())) {
        cbFirst->addItem(CalcJournal::title(entry), entry.npp);
        cbSecond->addItem(CalcJournal::title(entry), entry.npp);
    }
    // A number absent from the journal gives index -1, which leaves its list without a selection.
    // The comparison below still uses the numbers passed in, not the selection, so such a number
    // is reported instead of being replaced by another.
    cbFirst->setCurrentIndex(cbFirst->findData(a));
    cbSecond->setCurrentIndex(cbSecond->findData(b));
    compareNumbers(a, b);
}

void CompareWindow::compare() {
    // The item data holds the bare number, while the visible title also carries the period. A list
    // without a selection yields 0.
    compareNumbers(cbFirst->currentData().toInt(), cbSecond->currentData().toInt());
}

void CompareWindow::compareNumbers(int a, int b) {
    try {
        const CalcComparison c = compareCalculations(Connections::conn(), a, b);
        // The window is filled before `shown` is set, and the catch branch resets it, so a failure
        // never leaves an earlier pair available for output under a cleared table.
        fill(c);
        shown = c;
    } catch (const KovError& e) {
        model->clear();
        shown.reset();
        Msg::error(e.text());
    }
    bnExport->setEnabled(shown.has_value());
    bnPrint->setEnabled(shown.has_value());
}

// Rebuilds the table from nothing. There are 2 + 3 × 5 = 17 columns: code, name, then five figures
// for each calculation and for the difference. For calculations 12 and 15 the third header reads
// "№ 12 Часы" and the eighth "№ 15 Часы".
void CompareWindow::fill(const CalcComparison& c) {
    model->clear();
    QStringList headers{QStringLiteral("Услуга"), QStringLiteral("Наименование")};
    for (const QString& block : {QStringLiteral("№ %1").arg(c.a.npp), QStringLiteral("№ %1").arg(c.b.npp),
                                 QStringLiteral("Разница")})
        for (const QString& caption : FigureCaptions)
            headers << block + QLatin1Char(' ') + caption;
    model->setHorizontalHeaderLabels(headers);
    // The column exists only once the labels are set, so its mode is applied here on each fill.
    // Long service names get a fixed starting width that the user can drag, while the other
    // columns keep fitting their contents.
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    table->horizontalHeader()->resizeSection(1, 260);
    table->setWordWrap(true);
    table->resizeRowsToContents();
    auto addRow = [this](const QString& code, const QString& name, const ServiceFigures& a,
                         const ServiceFigures& b) {
        QList<QStandardItem*> row{new QStandardItem(code), new QStandardItem(name)};
        row << figureItems(a) << figureItems(b) << figureItems(figuresDifference(a, b));
        model->appendRow(row);
    };
    for (const ComparedService& s : c.services)
        addRow(QString::number(s.usl), s.name.trimmed(), s.a, s.b);
    // The totals go through the same row builder, so their difference is taken between the two
    // totals.
    addRow(QStringLiteral("Итого"), QString(), c.totalA(), c.totalB());
    chart->showComparison(c);
}

void CompareWindow::exportWorkbook() {
    if (!shown)
        return;
    // Declared outside the try block because the handler for a partly written book still needs the
    // path.
    QString path;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        path = newReportFilePath(
            QStringLiteral("Сравнение расчетов %1 и %2").arg(shown->a.npp).arg(shown->b.npp));
        writeComparisonWorkbook(*shown, path);
    } catch (const ReportError& e) {
        // The wait cursor is restored before any message appears. A partly written book is still
        // handed to the bar, and the message then says it is incomplete; otherwise nothing is
        // delivered.
        QApplication::restoreOverrideCursor();
        if (e.partWritten())
            savedReport->deliver(path);
        Msg::error((e.partWritten() ? QStringLiteral("Книга записана не полностью:\n%1")
                                    : QStringLiteral("Книга не записана:\n%1"))
                       .arg(e.text()));
        return;
    } catch (const KovError& e) {
        QApplication::restoreOverrideCursor();
        Msg::error(QStringLiteral("Книга не записана:\n%1").arg(e.text()));
        return;
    }
    QApplication::restoreOverrideCursor();
    savedReport->deliver(path);
}

void ShowCompareWindow(int a, int b) {
    // The window is modal and lives only for this call. If loading throws, it is never shown, the
    // failure text is displayed instead, and the deletion after the handler still runs.
    auto* window = new CompareWindow(QApplication::activeWindow());
    try {
        window->load(a, b);
        window->exec();
    } catch (const std::exception& e) {
        Msg::plain(Launchers::failureText(e));
    }
    delete window;
}
