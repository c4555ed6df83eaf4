/*
 * Draws a strip of totals lined up with the columns of a KovGrid. refresh() reads the model and
 * caches one text per column; painting uses that cache and asks the header where the columns are
 * now. So a resized or moved column needs only a repaint, while reread rows or a new label need a
 * refresh.
 */
#include "windows/forms/GridFooter.h"

#include "windows/forms/KovGrid.h"
#include "windows/forms/NumberDelegate.h"

#include <QHeaderView>
#include <QPainter>

GridFooter::GridFooter(KovGrid* grid, QSet<int> summedColumns, int decimals, QWidget* parent)
    : QWidget(parent), grid_(grid), summed_(std::move(summedColumns)), decimals_(decimals) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(grid_->horizontalHeader(), &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(grid_, &KovGrid::rowsReread, this, &GridFooter::refresh);
    refresh();
}

void GridFooter::refresh() {
    texts_.clear();
    const QAbstractItemModel* model = grid_->model();
    const int columns = model ? model->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        if (!summed_.contains(c)) {
            // An entry is added even when it is empty, so that a position in texts_ stays equal to
            // the model's column number.
            texts_ << labels_.value(c);
            continue;
        }
        double sum = 0;
        // The edit role is summed, not the displayed text; a value that does not convert to a
        // number adds 0.
        for (int r = 0; r < model->rowCount(); ++r)
            sum += model->index(r, c).data(Qt::EditRole).toDouble();
        texts_ << NumberDelegate::format(sum, decimals_);
    }
    update();
}

void GridFooter::setLabel(int column, const QString& text) {
    labels_.insert(column, text);
    refresh();
}

QString GridFooter::text(int column) const {
    return texts_.value(column);
}

QSize GridFooter::sizeHint() const {
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect().topLeft(), rect().topRight());
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette().color(QPalette::ButtonText));
    const QHeaderView* header = grid_->horizontalHeader();
    // The grid's viewport may start at another x than the footer, so its origin is converted
    // through global coordinates: with an offset of 1, a column at 120 is drawn from 121.
    const int offset = mapFromGlobal(grid_->viewport()->mapToGlobal(QPoint(0, 0))).x();
    for (int c = 0; c < texts_.size(); ++c) {
        if (texts_[c].isEmpty() || grid_->isColumnHidden(c))
            continue;
        const QRect cell(offset + header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
        const Qt::Alignment alignment = labels_.contains(c) ? Qt::AlignLeft : Qt::AlignRight;
        p.drawText(cell.adjusted(4, 0, -4, 0), alignment | Qt::AlignVCenter, texts_[c]);
    }
}
