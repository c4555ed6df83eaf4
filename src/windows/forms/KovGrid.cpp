/*
 * Lays out a table so that its columns fill the view's width by weight and its rows fit their
 * wrapped text, up to an optional cap. A new model, a change of hidden columns and the model's
 * reset, header and layout signals all lead to refit, which sets column visibility, then widths,
 * then row heights, and then emits rowsReread. A resize of the view only shares out the widths
 * again. The cap works through sizeHintForRow, and the tooltip code measures a cell afresh to
 * learn whether its text was cut.
 */
#include "windows/forms/KovGrid.h"

#include "windows/service/Messages.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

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
    // Shares are whole pixels rounded down, so the last column takes up the remainder: three equal
    // shares of 100 pixels give 33 each and leave one over.
    horizontalHeader()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// May be called before there is a model: the weights are kept, and setModel applies them through
// refit.
void KovGrid::setRelativeWidths(const QVector<int>& widths) {
    widths_ = widths;
    fitColumns();
}

void KovGrid::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    // A re-opened query brings its columns (and headings) anew: fit them again.
    if (model) {
        // The unique connection keeps refit from running twice per signal when the same model is
        // set again.
        connect(model, &QAbstractItemModel::modelReset, this, &KovGrid::refit, Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &KovGrid::refit, Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::layoutChanged, this, &KovGrid::refit, Qt::UniqueConnection);
    }
    refit();
}

void KovGrid::setHiddenColumns(const QSet<int>& columns) {
    hidden_ = columns;
    refit();
}

// The order matters: fitColumns counts only visible columns, and wrapped text has its height only
// once the widths are set. Listeners of rowsReread therefore find the final layout. Every column
// is set, not just the hidden ones, so that one dropped from the set shows again. Without a model
// nothing is emitted.
void KovGrid::refit() {
    if (!model())
        return;
    for (int c = 0; c < model()->columnCount(); ++c)
        setColumnHidden(c, hidden_.contains(c));
    fitColumns();
    resizeRowsToContents();
    emit rowsReread();
}

void KovGrid::setEditableInPlace(bool editable) {
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    // Tab moves between cells while editing, as in a sheet.
    setTabKeyNavigation(editable);
}

void KovGrid::setMaxRowLines(int lines) {
    // A negative number counts as 0, which means no cap.
    maxRowLines_ = qMax(0, lines);
    resizeRowsToContents();
}

// Call only with a cap of at least 1. If a line takes 20 pixels with the style's margins and the
// spacing is 16, three lines with the grid line give 20 + 2 * 16 + 1 = 53.
int KovGrid::cappedHeight() const {
    // One line as the style draws a cell of text, and the further lines at the font's spacing.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("Ag");
    const int oneLine = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    return oneLine + (maxRowLines_ - 1) * fontMetrics().lineSpacing() + (showGrid() ? 1 : 0);
}

// Qt asks this when it fits rows to their contents, so the cap holds for its own resizing too.
// With a cap of 53, a hint of 37 stays and one of 101 becomes 53.
int KovGrid::sizeHintForRow(int row) const {
    const int hint = QTableView::sizeHintForRow(row);
    return maxRowLines_ > 0 ? qMin(hint, cappedHeight()) : hint;
}

int KovGrid::fullHeight(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // A rect of no height would be taken for one that does not wrap.
    option.rect = QRect(0, 0, columnWidth(index.column()), 1);
    // The grid line is added because rowHeight, with which isCut compares this, includes it.
    return itemDelegateForIndex(index)->sizeHint(option, index).height() + (showGrid() ? 1 : 0);
}

bool KovGrid::isCut(const QModelIndex& index) const {
    return index.isValid() && maxRowLines_ > 0 && fullHeight(index) > rowHeight(index.row());
}

bool KovGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && maxRowLines_ > 0) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        // The model's own tooltip, where it gives one, goes first.
        if (index.isValid() && !index.data(Qt::ToolTipRole).isValid() && isCut(index)) {
            // The cell's rectangle makes the tip vanish once the mouse leaves that cell. Returning
            // true keeps the base class from handling the event as well.
            QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(),
                               visualRect(index));
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

bool KovGrid::isEmpty() const {
    return !model() || model()->rowCount() == 0;
}

void KovGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!isEmpty())
        return;
    // A scroll area's contents are painted on its viewport, not on the widget itself. The base
    // class has painted by now, so the text lies on top.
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
    QVector<int> visible;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!isColumnHidden(c))
            visible << c;
    // Weights go to visible columns by position, not by model column: with column 1 of four
    // hidden, three weights go to columns 0, 2 and 3. Surplus weights are ignored, and columns
    // beyond the last weight keep their width.
    const int n = int(qMin(visible.size(), widths_.size()));
    if (n == 0)
        return;

    // Shares of the width in the given proportions; a column whose share is narrower than its heading
    // gets the heading's width, and the others share what is left.
    QVector<int> minimum(n);
    for (int i = 0; i < n; ++i) {
        const QString heading = model()->headerData(visible[i], Qt::Horizontal).toString();
        minimum[i] = horizontalHeader()->fontMetrics().horizontalAdvance(heading) + 12;
    }
    QVector<bool> pinned(n, false);
    int available = viewport()->width();
    bool changed = true;
    // Each pass pins at most one column and starts over, since pinning shrinks the others' shares;
    // it ends after at most n + 1 passes. With 300 pixels, weights 1, 1, 4 and minimums 80, 40,
    // 60, the first share is 50, so that column is pinned at 80. The remaining 220 split into 44
    // and 176, which both suffice.
    while (changed) {
        changed = false;
        int weight = 0;
        for (int i = 0; i < n; ++i)
            if (!pinned[i])
                weight += widths_[i];
        for (int i = 0; i < n && weight > 0; ++i)
            if (!pinned[i] && available * widths_[i] / weight < minimum[i]) {
                pinned[i] = true;
                available -= minimum[i];
                changed = true;
                break;
            }
    }
    int weight = 0;
    for (int i = 0; i < n; ++i)
        if (!pinned[i])
            weight += widths_[i];
    // A weight of 0 means that no share is left to divide by, so the headings' widths stand, even
    // when together they exceed the view: minimums of 80 and 60 in 100 pixels give 140.
    for (int i = 0; i < n; ++i)
        setColumnWidth(visible[i], pinned[i] || weight == 0
                                       ? minimum[i]
                                       : qMax(minimum[i], available * widths_[i] / weight));
}
