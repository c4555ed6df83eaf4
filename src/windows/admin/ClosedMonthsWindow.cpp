/*
 * Lists the closed months in a grid and closes or opens one through the engine. Both operations
 * take the same path: pick the month, call the engine, show a failure as a message, then re-read
 * the list whatever the outcome and select that month again. The month to close comes from the
 * field above the grid, the one to open from the grid's current row. The constructor reads
 * nothing, so the grid stays empty until load() runs.
 */
#include "windows/admin/ClosedMonthsWindow.h"

#include "engine/audit/ClosedMonths.h"
#include "engine/core/Connections.h"
#include "engine/core/Ucompar.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/MonthField.h"

#include <QAction>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QStandardItemModel>
#include <QToolBar>
#include <QVBoxLayout>

TfmClosedMonths::TfmClosedMonths(QWidget* parent)
    : TfmAbstr(parent), model_(new QStandardItemModel(0, 3, this)), grid_(new KovGrid(this)),
      month_(new MonthField(this)) {
    setWindowTitle(QStringLiteral("Закрытые месяцы"));
    setDesignedSize(560, 420);
    setHandler(CommonAction::Cancel, [this] { reject(); });

    auto* top = new QHBoxLayout;
    top->setContentsMargins(10, 6, 10, 6); // as the other windows' bands over a grid
    top->setSpacing(6);
    top->addWidget(new QLabel(QStringLiteral("Месяц"), this));
    // Starts at the previous month; in January that is December of the year before.
    month_->setValue(QDate::currentDate().addMonths(-1));
    top->addWidget(month_);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    acClose_ = bar->addAction(QStringLiteral("Закрыть месяц"));
    acOpen_ = bar->addAction(QStringLiteral("Открыть месяц"));
    acOpen_->setToolTip(QStringLiteral("Открыть выбранный в списке месяц с указанием причины"));
    top->addWidget(bar);
    top->addStretch(1);
    layoutMain()->addLayout(top);

    model_->setHorizontalHeaderLabels(
        {QStringLiteral("Месяц"), QStringLiteral("Закрыл"), QStringLiteral("Когда")});
    grid_->setModel(model_);
    grid_->setRelativeWidths({160, 160, 200});
    layoutMain()->addWidget(grid_, 1);

    connect(acClose_, &QAction::triggered, this, [this] { closeMonth(); });
    connect(acOpen_, &QAction::triggered, this, [this] {
        const QDate month = currentMonth();
        // No current row gives an invalid date. It is stopped here, before a reason is asked,
        // because openMonth() passes its month on without this check.
        if (!month.isValid()) {
            Msg::error(Texts::NothingSelected);
            return;
        }
        // Only a cancelled question stops the opening. An empty reason confirmed with OK is still
        // a value and goes on to openMonth().
        if (const std::optional<QString> reason =
                askReason(QStringLiteral("Открытие месяца %1").arg(MonthField::format(month))))
            openMonth(*reason);
    });
    // The handler above looks this member up when it runs, so a replacement set after construction
    // takes effect.
    askReason = [this](const QString& title) -> std::optional<QString> {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, title, QStringLiteral("Причина:"), QLineEdit::Normal, QString(), &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
}

void TfmClosedMonths::load() {
    // Read before the rows are removed: if this throws, the grid keeps what it showed.
    const QVector<ClosedMonths::Closed> months = ClosedMonths::list(Connections::connSYS());
    model_->removeRows(0, model_->rowCount());
    for (const ClosedMonths::Closed& closed : months) {
        auto* month = new QStandardItem(MonthField::format(closed.month));
        // The date itself travels with the row, so currentMonth() and reload() compare dates and
        // need not parse the displayed text.
        month->setData(closed.month, Qt::UserRole);
        auto* user = new QStandardItem(closed.user);
        auto* time = new QStandardItem(closed.time.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        for (QStandardItem* item : {month, user, time})
            item->setEditable(false);
        model_->appendRow({month, user, time});
    }
    // The last row becomes current, so "Открыть месяц" has a month to act on at once; reload() may
    // then move the selection.
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
    acOpen_->setEnabled(model_->rowCount() > 0);
}

QDate TfmClosedMonths::currentMonth() const {
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? model_->item(current.row(), 0)->data(Qt::UserRole).toDate() : QDate();
}

// After a failed read the old rows are still there and the search below runs over them. When the
// month is not in the list, as after a successful opening, the row chosen by load() stays current.
void TfmClosedMonths::reload(const QDate& month) {
    try {
        load();
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->item(row, 0)->data(Qt::UserRole).toDate() == month)
            grid_->setCurrentIndex(model_->index(row, 0));
}

bool TfmClosedMonths::closeMonth() {
    const QDate month = month_->value();
    bool closed = false;
    try {
        // False without an exception means the month was closed already, which is told as
        // information, not as an error. Without a session object the user name passed is empty.
        closed = ClosedMonths::close(Connections::connSYS(), month, c_p ? c_p->UserName : QString());
        if (!closed)
            Msg::information(QStringLiteral("Месяц %1 уже закрыт").arg(MonthField::format(month)));
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
    // Also after a refusal: the list may predate a closing made elsewhere, and the re-read shows
    // it.
    reload(month);
    return closed;
}

bool TfmClosedMonths::openMonth(const QString& reason) {
    // Taken before the reload, which rebuilds the rows and moves the current one.
    const QDate month = currentMonth();
    bool opened = false;
    try {
        opened = ClosedMonths::open(Connections::connSYS(), month, reason);
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
    reload(month);
    return opened;
}

void ShowClosedMonths() {
    Launchers::showWindow<TfmClosedMonths>();
}
