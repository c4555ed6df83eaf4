/*
 * Lists what a calculation over a period would leave out, before any run is started.
 * ShowPreRunCheck does the checking first and builds the dialog only from a finished result, so a
 * refused period gives a message and no empty window. showResult then turns each line of the
 * result into a table row and puts the period and the summary above the table.
 */
#include "windows/calc/PreRunCheckDialog.h"

#include "engine/core/Connections.h"
#include "engine/core/KovError.h"
#include "engine/io/NumberText.h"
#include "windows/service/Messages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// A zero is shown as a blank cell so that real hours and amounts stand out, while UserRole still
// holds the 0 for code that reads the value.
QTableWidgetItem* numberItem(double value) {
    auto* item = new QTableWidgetItem(value == 0 ? QString() : groupedNumber(value));
    item->setData(Qt::UserRole, value);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
} // namespace

PreRunCheckDialog::PreRunCheckDialog(QWidget* parent)
    : TfmAbstr(parent), list(new QTableWidget(0, 3, this)), summary(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Проверка перед расчетом"));
    setDesignedSize(900, 480);
    list->setHorizontalHeaderLabels(
        {QStringLiteral("Что не войдет в расчет"), QStringLiteral("Часы"), QStringLiteral("Сумма")});
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setWordWrap(true);
    list->verticalHeader()->hide();
    // Rows as high as their wrapped text at the width the list has, also after a resize.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The description takes whatever width the two number columns leave, and its wrapping then
    // sets the row height.
    list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    summary->setWordWrap(true);
    auto* box = new QVBoxLayout;
    box->setContentsMargins(10, 8, 10, 10);
    box->addWidget(summary);
    box->addWidget(list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    box->addWidget(buttons);
    layoutMain()->addLayout(box, 1);
    // Close has the reject role in a button box, so its click arrives as rejected and not as
    // accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setHandler(CommonAction::Cancel, [this] { reject(); });
}

// Replaces whatever the table held, so it can be called again with another result.
void PreRunCheckDialog::showResult(const PreRunCheck::Result& result) {
    list->setRowCount(0);
    for (const PreRunCheck::Line& line : result.lines) {
        // The row count before the insertion is the index of the new last row: with 4 rows
        // present, the new one is row 4.
        const int row = list->rowCount();
        list->insertRow(row);
        auto* what = new QTableWidgetItem(line.text());
        what->setData(Qt::UserRole, int(line.kind));
        list->setItem(row, 0, what);
        list->setItem(row, 1, numberItem(line.hours));
        list->setItem(row, 2, numberItem(line.amount));
        // Lines that are mere notes are greyed. This has to come after the three setItem calls,
        // since item returns null for a cell that has not been set.
        if (!line.leftOut())
            for (int c = 0; c < 3; ++c)
                list->item(row, c)->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
    const QString period = QStringLiteral("Период с %1 по %2. ")
                               .arg(result.fd1.toString(QStringLiteral("dd.MM.yyyy")),
                                    result.fd2.toString(QStringLiteral("dd.MM.yyyy")));
    QString text = result.summary();
    // The full stop is added only when the summary lacks one, so the sentence does not end in two.
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    summary->setText(period + text);
}

void ShowPreRunCheck(const QDate& fd1, const QDate& fd2) {
    PreRunCheck::Result result;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        result = PreRunCheck::check(Connections::conn(), fd1, fd2);
    } catch (const KovError& e) {
        // The wait cursor is taken off before the message, so the user does not answer the box
        // under an hourglass. Each path calls restore once, matching the single override above.
        QApplication::restoreOverrideCursor();
        Msg::error(e.text());
        return;
    }
    QApplication::restoreOverrideCursor();
    PreRunCheckDialog dialog(QApplication::activeWindow());
    dialog.showResult(result);
    dialog.exec();
}
