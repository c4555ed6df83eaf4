#include "windows/calc/SourcesDrillDown.h"

#include "windows/forms/KovGrid.h"

#include <QAction>
#include <QKeyEvent>

SourcesDrillDown::SourcesDrillDown(KovGrid* grid, std::function<void(int row)> open)
    : QObject(grid), grid_(grid),
      // The key is named in the menu as a shortcut is; Enter itself is taken by the grid's filter below,
      // so that it acts only while the grid has the focus.
      action_(new QAction(QStringLiteral("Источники…\tEnter"), grid)), open_(std::move(open)) {
    action_->setToolTip(QStringLiteral("Строки исходных данных, из которых получена сумма"));
    grid_->addAction(action_);
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(action_, &QAction::triggered, this, &SourcesDrillDown::openCurrent);
    // The press of a double click makes its row the current one.
    connect(grid_, &KovGrid::doubleClickedAnywhere, this, &SourcesDrillDown::openCurrent);
    grid_->installEventFilter(this);
}

bool SourcesDrillDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            openCurrent();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SourcesDrillDown::openCurrent() {
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid())
        open_(current.row());
}
