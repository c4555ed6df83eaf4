#pragma once

#include <QSet>
#include <QTableView>
#include <QVector>

// The read-only grid of the lists: whole-row selection, columns sharing the grid's width in fixed
// proportions, wrapped text with rows as high as their text (or as a set number of lines, the text cut
// there shown whole in the cell's tooltip), and "Нет данных" over an empty grid.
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
    // Rows no higher than `lines` lines of text (0: as high as their text). A cell whose text takes more
    // is cut at the last line shown, and its tooltip shows the text whole.
    void setMaxRowLines(int lines);
    int maxRowLines() const { return maxRowLines_; }
    // Whether the cell's text takes more lines than its row shows.
    bool isCut(const QModelIndex& index) const;

signals:
    // A double-click anywhere in the grid, also on an empty one.
    void doubleClickedAnywhere();
    // The rows were read anew (the query re-opened or re-sorted) and the columns fitted again.
    void rowsReread();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    int sizeHintForRow(int row) const override;

private:
    void fitColumns();
    void refit();
    // The height a cell needs for its whole text at its column's width.
    int fullHeight(const QModelIndex& index) const;
    // The height of a row of `maxRowLines_` lines.
    int cappedHeight() const;
    QVector<int> widths_;
    QSet<int> hidden_;
    int maxRowLines_ = 0;
};
