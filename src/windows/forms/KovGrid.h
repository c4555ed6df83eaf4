#pragma once

#include <QSet>
#include <QTableView>
#include <QVector>

// The read-only grid of the lists: whole-row selection, columns sharing the grid's width in fixed
// proportions, wrapped text with rows as high as their text, and "Нет данных" over an empty grid.
// A grid may instead edit in place (the hours grid): the current cell rather than the row is selected,
// and typing, F2 or a double-click opens the editor of an editable cell.
class KovGrid : public QTableView {
    Q_OBJECT
public:
    explicit KovGrid(QWidget* parent = nullptr);

    // Relative widths of the visible columns, in column order.
    void setRelativeWidths(const QVector<int>& widths);
    void setModel(QAbstractItemModel* model) override;
    bool isEmpty() const;
    // Columns of the model the grid does not show (kept when the query is re-opened).
    void setHiddenColumns(const QSet<int>& columns);
    void setEditableInPlace(bool editable);

signals:
    // A double-click anywhere in the grid, also on an empty one.
    void doubleClickedAnywhere();
    // The rows were read anew (the query re-opened or re-sorted) and the columns fitted again.
    void rowsReread();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void fitColumns();
    void refit();
    QVector<int> widths_;
    QSet<int> hidden_;
};
