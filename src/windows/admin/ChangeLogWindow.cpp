/*
 * Builds a filter band over a read-only grid and fills the grid with the change log entries that
 * pass the filter. The constructor only lays out the controls; load() turns the fields into a
 * filter, reads the entries and the names for their codes over the administrator's connection, and
 * rebuilds the rows. The button goes through reload(), which shows a database failure as a
 * message, while a direct caller of load() has to catch it.
 */
#include "windows/admin/ChangeLogWindow.h"

#include "engine/audit/ChangeLog.h"
#include "engine/audit/ChangeLogNames.h"
#include "engine/core/Connections.h"
#include "windows/forms/DateField.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/Launchers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

namespace {
// The order is shared with the relative widths in the constructor and the list of texts in load():
// a column added or moved here must be changed in both.
const QStringList Captions{QStringLiteral("Когда"),         QStringLiteral("Пользователь"),
                           QStringLiteral("Рабочее место"), QStringLiteral("Вид"),
                           QStringLiteral("Что"),           QStringLiteral("Было"),
                           QStringLiteral("Стало")};
// Stands for no filter by kind. load() compares the combo box's text with it, so the entry and the
// test must use this same constant.
const QString AllKinds = QStringLiteral("все");
} // namespace

TfmChangeLog::TfmChangeLog(QWidget* parent)
    : TfmAbstr(parent), model_(new QStandardItemModel(0, Captions.size(), this)), grid_(new KovGrid(this)),
      from_(new DateField(this)), to_(new DateField(this)), user_(new QLineEdit(this)),
      kind_(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Журнал изменений"));
    setDesignedSize(1100, 600);
    setHandler(CommonAction::Cancel, [this] { reject(); });

    // The filter: period, user and kind, each caption above its field; "Показать" reads the log again.
    auto* filter = new QGridLayout;
    filter->setContentsMargins(10, 6, 10, 6); // as the other windows' bands over a grid
    filter->setHorizontalSpacing(12);
    filter->setVerticalSpacing(2);
    const auto add = [&](int column, const QString& caption, QWidget* field) {
        filter->addWidget(new QLabel(caption, this), 0, column);
        filter->addWidget(field, 1, column);
    };
    // One calendar month back, with the day cut to the month's length: on 31 March the period
    // starts on 28 or 29 February.
    from_->setValue(QDate::currentDate().addMonths(-1));
    add(0, QStringLiteral("С"), from_);
    add(1, QStringLiteral("по"), to_);
    add(2, QStringLiteral("Пользователь"), user_);
    kind_->addItem(AllKinds);
    kind_->addItems(ChangeLog::kinds());
    add(3, QStringLiteral("Вид изменения"), kind_);
    auto* show = new QPushButton(QStringLiteral("Показать"), this);
    show->setDefault(true);
    filter->addWidget(show, 1, 4);
    // The empty column after the button takes the spare width, so the fields stay together at the
    // left when the window grows.
    filter->setColumnStretch(5, 1);
    layoutMain()->addLayout(filter);

    model_->setHorizontalHeaderLabels(Captions);
    grid_->setModel(model_);
    grid_->setRelativeWidths({140, 95, 95, 95, 380, 100, 230}); // "Что" names its codes: the most room
    layoutMain()->addWidget(grid_, 1);
    connect(show, &QPushButton::clicked, this, &TfmChangeLog::reload);
}

void TfmChangeLog::load() {
    ChangeLog::Filter filter;
    filter.from = from_->value();
    filter.to = to_->value();
    filter.user = user_->text().trimmed();
    // With "все" chosen the filter's kind keeps its initial value.
    if (kind_->currentText() != AllKinds)
        filter.kind = kind_->currentText();
    const QVector<ChangeLog::Entry> entries = ChangeLog::read(Connections::connSYS(), filter);
    // The codes of the entries' texts with today's names beside them.
    const ChangeLogNames names = ChangeLogNames::read(Connections::connSYS());
    // Reached only after both reads have succeeded, so a failure leaves the former list on show.
    // Removing the rows rather than clearing the model keeps the column headers.
    model_->removeRows(0, model_->rowCount());
    // Newest first: the log is read to see what happened lately.
    for (auto stored = entries.crbegin(); stored != entries.crend(); ++stored) {
        const ChangeLog::Entry e = names.named(*stored);
        QList<QStandardItem*> row;
        for (const QString& text : {e.time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), e.user,
                                    e.workstation, e.kind, e.what, e.before, e.after}) {
            auto* item = new QStandardItem(text);
            item->setEditable(false);
            row << item;
        }
        model_->appendRow(row);
    }
}

// The button's slot. The error is caught here because an exception must not leave a slot and pass
// through Qt's event loop.
void TfmChangeLog::reload() {
    try {
        load();
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
}

void ShowChangeLog() {
    Launchers::showWindow<TfmChangeLog>();
}
