/*
 * Shows where a figure of the calculation comes from, in one dialog that serves two kinds of
 * content. showCost and showHours each replace the title, the columns, the rows and the note, so
 * either can be called on the same window after the other. The data arrives already gathered by
 * the caller; the window formats it and reads nothing itself. For costs the note also says whether
 * the source rows still match the calculated amount.
 */
#include "windows/calc/SourcesWindow.h"

#include "engine/audit/Sources.h"
#include "engine/io/NumberText.h"
#include "windows/forms/KovGrid.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {
// Dividing as a double keeps the kopecks that an integer division would drop: 123456 becomes
// 1234.56.
QString money(qint64 kopecks) {
    return groupedNumber(double(kopecks) / 100);
}

// Cells hold finished text, numbers included, so right alignment has to be asked for. The item has
// no owner until appendRow hands it to the model.
QStandardItem* item(const QString& text, bool number = false) {
    auto* i = new QStandardItem(text);
    i->setEditable(false);
    if (number)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}
} // namespace

SourcesWindow::SourcesWindow(QWidget* parent)
    : QDialog(parent), lbTitle(new QLabel(this)), grid(new KovGrid(this)),
      model(new QStandardItemModel(this)), lbNote(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Источники"));
    resize(820, 360);
    auto* layout = new QVBoxLayout(this);
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    lbTitle->setWordWrap(true);
    layout->addWidget(lbTitle);
    grid->setModel(model);
    layout->addWidget(grid, 1);
    lbNote->setWordWrap(true);
    layout->addWidget(lbNote);
    auto* buttons = new QDialogButtonBox(this);
    // A button with RejectRole makes the box emit rejected, which closes the dialog.
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void SourcesWindow::showCost(const Sources::CostSources& sources, const QString& article) {
    // Decides the last heading. A distributed cost of service 7 holds only a part of each source
    // row, so a row of 1000.00 may show 250.00 as the service's share; service 100 and the other
    // kinds of cost get the plain heading.
    const bool share = sources.key.kind == Sources::CostKind::Distributed && sources.key.usl != 100;
    lbTitle->setText(QStringLiteral("КОСГУ %1, %2, услуга %3: %4")
                         .arg(sources.key.kosg)
                         .arg(article)
                         .arg(sources.key.usl)
                         .arg(money(sources.kopecks)));
    // clear also drops the headers and columns, so the labels must be set afterwards, and the six
    // columns here cannot mix with the four of showHours.
    model->clear();
    model->setHorizontalHeaderLabels({QStringLiteral("Месяц"), QStringLiteral("Файл"), QStringLiteral("Лист"),
                                      QStringLiteral("Строка"), QStringLiteral("Сумма строки"),
                                      share ? QStringLiteral("Доля услуги") : QStringLiteral("В сумме")});
    // A line whose origin was not recorded shows the NotRecorded text as its file and leaves the
    // row number blank, while its amounts are still shown.
    for (const Sources::CostSourceLine& line : sources.lines)
        model->appendRow({item(line.month.toString(QStringLiteral("MM.yyyy"))),
                          item(line.recorded() ? line.file : Sources::NotRecorded), item(line.sheet),
                          item(line.recorded() ? QString::number(line.row) : QString(), true),
                          item(money(line.rowKopecks), true), item(money(line.kopecks), true)});
    grid->setRelativeWidths({60, 220, 90, 60, 100, 100});
    // The case without lines is tested first, so it gets its own message instead of being reported
    // as a sum of zero rows.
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
    for (const Sources::HoursRow& row : sources.rows)
        model->appendRow({item(row.month.toString(QStringLiteral("MM.yyyy"))),
                          item(QString::number(row.usl), true), item(groupedNumber(row.hours), true),
                          item(row.origin)});
    grid->setRelativeWidths({60, 60, 70, 400});
    // Hours have no amount to be checked against, so the note gives only the number of rows.
    lbNote->setText(sources.rows.empty() ? QStringLiteral("Строк часов за период нет.")
                                         : QStringLiteral("Строк часов: %1").arg(sources.rows.size()));
}
