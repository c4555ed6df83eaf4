/*
 * Fills a dialog with the source rows behind one figure of a calculation, either a cost amount or
 * an employee's hours. The constructor builds both tables once; showCost and showHours then clear
 * and refill the models, so one window can serve several calls in turn. The two share the upper
 * table and its note, while the lower accrual block is hidden by the first and shown by the
 * second. Amounts arrive as whole kopecks and become text here, and the note under the cost table
 * tells whether the rows still add up to the calculated sum.
 */
#include "windows/calc/SourcesWindow.h"

#include "engine/audit/Sources.h"
#include "engine/io/NumberText.h"
#include "windows/forms/KovGrid.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QString money(qint64 kopecks) {
    // The conversion to double comes before the division, so the kopecks survive: 150 gives 1.5,
    // where integer division would give 1.
    return groupedNumber(double(kopecks) / 100);
}

QString monthText(const QDate& month) {
    return month.toString(QStringLiteral("MM.yyyy"));
}

// Items of a QStandardItemModel are editable by default, so each cell is locked here. The caller
// passes the item to appendRow, and the model owns it from then on.
QStandardItem* item(const QString& text, bool number = false) {
    auto* i = new QStandardItem(text);
    i->setEditable(false);
    if (number)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

QLabel* boldLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Wrapping lets a long title take more lines and not force the dialog wider.
    label->setWordWrap(true);
    return label;
}

// What a cost amount is, as the title names it: the report's sheet "Источники" says the same.
QString kindText(const Sources::CostRowKey& key) {
    // Direct costs are settled first, so service 100 has its special meaning for distributed costs
    // alone: distributed with usl 100 is the common cost itself, with any other usl a service's
    // share of it.
    if (key.kind == Sources::CostKind::Direct)
        return QStringLiteral("прямые затраты");
    return key.usl == 100 ? QStringLiteral("общие затраты") : QStringLiteral("доля общих затрат");
}
} // namespace

// Members are initialised in the order the class declares them. accrualBlock must stay declared
// before accrualGrid and lbAccrualNote, which take it as their parent.
SourcesWindow::SourcesWindow(QWidget* parent)
    : QDialog(parent), lbTitle(boldLabel(this)), grid(new KovGrid(this)), model(new QStandardItemModel(this)),
      lbNote(new QLabel(this)), accrualBlock(new QWidget(this)), accrualGrid(new KovGrid(accrualBlock)),
      accrualModel(new QStandardItemModel(this)), lbAccrualNote(new QLabel(accrualBlock)) {
    setWindowTitle(QStringLiteral("Источники"));
    resize(820, 360);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbTitle);

    // The grid and its note were created as children of the dialog; adding them to this layout
    // moves them under the upper pane, so the splitter can size them together.
    auto* upper = new QWidget(this);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    grid->setModel(model);
    upperLayout->addWidget(grid, 1);
    lbNote->setWordWrap(true);
    upperLayout->addWidget(lbNote);

    auto* accrualLayout = new QVBoxLayout(accrualBlock);
    accrualLayout->setContentsMargins(0, 6, 0, 0);
    QLabel* accrualTitle = boldLabel(accrualBlock);
    accrualTitle->setText(
        QStringLiteral("Начисления зарплаты за период и записи базы зарплаты, из которых они "
                       "загружены"));
    accrualLayout->addWidget(accrualTitle);
    accrualGrid->setModel(accrualModel);
    accrualLayout->addWidget(accrualGrid, 1);
    lbAccrualNote->setWordWrap(true);
    accrualLayout->addWidget(lbAccrualNote);
    accrualBlock->hide();

    auto* split = new QSplitter(Qt::Vertical, this);
    // Neither pane can be dragged down to nothing, so the table and its note cannot disappear by
    // accident.
    split->setChildrenCollapsible(false);
    split->addWidget(upper);
    split->addWidget(accrualBlock);
    layout->addWidget(split, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void SourcesWindow::showCost(const Sources::CostSources& sources, const QString& article) {
    // Picks the last column's caption. For a share of common costs the column shows the part of
    // each row that falls to the service; otherwise it shows what of the row entered the amount.
    const bool share = sources.key.kind == Sources::CostKind::Distributed && sources.key.usl != 100;
    lbTitle->setText(QStringLiteral("КОСГУ %1, %2, услуга %3 — %4: %5")
                         .arg(sources.key.kosg)
                         .arg(article)
                         .arg(sources.key.usl)
                         .arg(kindText(sources.key), money(sources.kopecks)));
    // The window may have shown an employee's hours before, and those accruals have nothing to do
    // with a cost amount.
    accrualBlock->hide();
    // Clearing the model removes the header labels along with the rows, so they are set again on
    // each call.
    model->clear();
    model->setHorizontalHeaderLabels({QStringLiteral("Месяц"), QStringLiteral("Файл"), QStringLiteral("Лист"),
                                      QStringLiteral("Строка"), QStringLiteral("Сумма строки"),
                                      share ? QStringLiteral("Доля услуги") : QStringLiteral("В сумме")});
    // A line whose origin was not recorded still appears with its amounts; its file cell says so
    // and its row number stays blank, so no meaningless number is shown.
    for (const Sources::CostSourceLine& line : sources.lines)
        model->appendRow({item(monthText(line.month)),
                          item(line.recorded() ? line.file : Sources::NotRecorded), item(line.sheet),
                          item(line.recorded() ? QString::number(line.row) : QString(), true),
                          item(money(line.rowKopecks), true), item(money(line.kopecks), true)});
    grid->setRelativeWidths({60, 220, 90, 60, 100, 100});
    // The empty list is tested first and gets its own message. The totals are compared only when
    // there are rows, and a mismatch shows both sums so that the difference can be seen.
    if (sources.lines.empty())
        lbNote->setText(
            QStringLiteral("Строки затрат периода не найдены: исходные данные изменены после расчета."));
    else if (sources.complete())
        lbNote->setText(QStringLiteral("Строк: %1, сумма %2 — равна сумме расчета.")
                            .arg(sources.lines.size())
                            .arg(money(sources.linesKopecks())));
    else
        lbNote->setText(QStringLiteral("Строк: %1, сумма %2 не равна сумме расчета %3: исходные данные "
                                       "изменены после расчета.")
                            .arg(sources.lines.size())
                            .arg(money(sources.linesKopecks()), money(sources.kopecks)));
}

void SourcesWindow::showHours(const Sources::HoursSources& sources) {
    lbTitle->setText(QStringLiteral("Часы: %1 (код %2)").arg(sources.employee).arg(sources.kp));
    model->clear();
    model->setHorizontalHeaderLabels({QStringLiteral("Месяц"), QStringLiteral("Услуга"),
                                      QStringLiteral("Часы"), QStringLiteral("Источник")});
    // Hours go straight to groupedNumber and not through money, which would divide them by 100.
    for (const Sources::HoursRow& row : sources.rows)
        model->appendRow({item(monthText(row.month)), item(QString::number(row.usl), true),
                          item(groupedNumber(row.hours), true), item(row.origin)});
    grid->setRelativeWidths({60, 60, 70, 400});
    lbNote->setText(sources.rows.empty() ? QStringLiteral("Строк часов за период нет.")
                                         : QStringLiteral("Строк часов: %1").arg(sources.rows.size()));

    // The accrual table is rebuilt even when there is nothing to put in it, so that rows of the
    // employee shown before do not remain.
    accrualModel->clear();
    accrualModel->setHorizontalHeaderLabels({QStringLiteral("Месяц"), QStringLiteral("Услуга"),
                                             QStringLiteral("Вид оплаты"), QStringLiteral("Сумма"),
                                             QStringLiteral("Файл"), QStringLiteral("Запись")});
    for (const Sources::AccrualRow& a : sources.accruals)
        accrualModel->appendRow({item(monthText(a.month)), item(QString::number(a.usl), true),
                                 item(QString::number(a.kod), true), item(money(a.kopecks), true),
                                 item(a.recorded() ? a.file : Sources::NotRecorded),
                                 item(a.recorded() ? QString::number(a.record) : QString(), true)});
    accrualGrid->setRelativeWidths({60, 60, 70, 100, 220, 60});
    // The total covers all listed accruals, including those without a recorded file.
    lbAccrualNote->setText(sources.accruals.empty() ? QStringLiteral("Начислений за период нет.")
                                                    : QStringLiteral("Начислений: %1, сумма %2")
                                                          .arg(sources.accruals.size())
                                                          .arg(money(sources.accrualsKopecks())));
    accrualBlock->show();
    // Makes room for the second table: the initial height of 360 grows to 560, while a window
    // already stretched to 700 keeps its size. The width is left as it is.
    resize(width(), std::max(height(), 560));
}
