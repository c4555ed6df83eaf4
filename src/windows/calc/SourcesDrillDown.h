#pragma once

#include <QObject>

#include <functional>

class KovGrid;
class QAction;

// How a grid of the calculation window opens the sources of its current row: a double click on a row,
// Enter, or the context menu's item "Источники…". A double click beside the rows, or any of them on an
// empty grid, opens nothing.
class SourcesDrillDown : public QObject {
    Q_OBJECT
public:
    // `open` gets the row of the grid's model.
    SourcesDrillDown(KovGrid* grid, std::function<void(int row)> open);

    // The context menu's item (the tests trigger it).
    QAction* action() const { return action_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openCurrent();
    KovGrid* grid_;
    QAction* action_;
    std::function<void(int row)> open_;
};
