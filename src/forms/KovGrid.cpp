/*
 * A read-only table view that selects whole rows and shares its width among the visible columns.
 * The shares are applied again after a new model, new widths or a resize, since each of them can
 * change the result. With no rows it paints a notice over the viewport.
 */
#include "KovGrid.h"

#include "service/Messages.h"

#include <QHeaderView>
#include <QPainter>

KovGrid::KovGrid(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(true);
    setAlternatingRowColors(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    horizontalHeader()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The widths are shares, not pixels, and may be set before or after the model: fitColumns does
// nothing until both are there.
void KovGrid::setRelativeWidths(const QVector<int>& widths) {
    widths_ = widths;
    fitColumns();
}

void KovGrid::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    fitColumns();
}

bool KovGrid::isEmpty() const { return !model() || model()->rowCount() == 0; }

void KovGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!isEmpty())
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(viewport()->rect().adjusted(0, 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop, Texts::NoData);
}

void KovGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

void KovGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    emit doubleClickedAnywhere();
}

void KovGrid::fitColumns() {
    if (!model() || widths_.isEmpty())
        return;
    // Shares go to visible columns by position, so a hidden column takes none and the next visible
    // one gets its share.
    QVector<int> visible;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!isColumnHidden(c))
            visible << c;
    int total = 0;
    for (int i = 0; i < visible.size() && i < widths_.size(); ++i)
        total += widths_[i];
    if (total <= 0)
        return;
    const int available = viewport()->width();
    // Shares 120 and 657 in 600 pixels give 92 and 507; the stretched last section takes the pixel
    // lost to rounding.
    for (int i = 0; i < visible.size() && i < widths_.size(); ++i)
        setColumnWidth(visible[i], available * widths_[i] / total);
}
