#pragma once

#include <QHash>
#include <QSet>
#include <QWidget>

class KovGrid;
class QLabel;

// The footer row under a grid: the sums of chosen columns, aligned under them, kept up to date with the
// grid's rows and column widths.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(KovGrid* grid, QSet<int> summedColumns, int decimals, QWidget* parent = nullptr);
    // A fixed text under a column without a sum ("Итого"), drawn from the column's left edge.
    void setLabel(int column, const QString& text);
    // The text under a column ("" for a column without a sum or label).
    QString text(int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    void refresh();
    KovGrid* grid_;
    QSet<int> summed_;
    int decimals_;
    QStringList texts_;
    QHash<int, QString> labels_;
};
