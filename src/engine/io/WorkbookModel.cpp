/*
 * Keeps a sheet's cells, sizes and row formats in maps that hold only what was set, and checks
 * coordinates before storing any of these. Value setters and range formats reach cells through
 * cell(), which creates a missing one from its row's format. The range formats share formatRange,
 * which passes each cell's style to a callback that changes only its own fields. The const lookups
 * create nothing.
 */
#include "engine/io/WorkbookModel.h"

#include "engine/core/KovError.h"

namespace {
// The limits of an .xlsx sheet.
constexpr int MaxRow = 1048576;
constexpr int MaxColumn = 16384;

void checkCell(int row, int column) {
    if (row < 1 || row > MaxRow || column < 1 || column > MaxColumn)
        throw KovError(QStringLiteral("Ячейка (%1, %2) лежит за пределами листа").arg(row).arg(column));
}

void checkRange(const CellRange& r) {
    checkCell(r.firstRow, r.firstColumn);
    checkCell(r.lastRow, r.lastColumn);
    // Equal corners pass, so a single cell is a valid range. With both corners inside the sheet
    // and in order, every cell between them is inside too.
    if (r.lastRow < r.firstRow || r.lastColumn < r.firstColumn)
        throw KovError(QStringLiteral("Неверный диапазон ячеек"));
}
} // namespace

WorkbookCell& WorkbookSheet::cell(int row, int column) {
    checkCell(row, column);
    const auto key = std::make_pair(row, column);
    auto found = cells_.find(key);
    if (found != cells_.end())
        return found->second;
    // The row's style is copied, not linked: formatRow has to update existing cells itself. The
    // returned reference survives later insertions, because a map does not move its elements.
    WorkbookCell fresh;
    const auto rowStyle = rowStyles_.find(row);
    if (rowStyle != rowStyles_.end())
        fresh.style = rowStyle->second;
    return cells_.emplace(key, fresh).first->second;
}

void WorkbookSheet::setText(int row, int column, const QString& text) {
    // Stored as no value rather than as an empty string, so code that asks the variant for a
    // QString finds none. The cell is still created if it was missing.
    if (text.isEmpty())
        cell(row, column).value = std::monostate{};
    else
        cell(row, column).value = text;
}

void WorkbookSheet::setNumber(int row, int column, double value) {
    cell(row, column).value = value;
}

void WorkbookSheet::setColumnWidth(int firstColumn, int lastColumn, double width) {
    // Row 1 is only a placeholder that lets the range check test the columns.
    checkRange({1, firstColumn, 1, lastColumn});
    for (int c = firstColumn; c <= lastColumn; ++c)
        columnWidths_[c] = width;
}

void WorkbookSheet::setRowHeight(int row, double points) {
    checkCell(row, 1);
    rowHeights_[row] = points;
}

void WorkbookSheet::formatRange(const CellRange& range,
                                const std::function<void(CellStyle&, int, int)>& change) {
    checkRange(range);
    // Cells missing from the range are created, so the cost follows its area: 1000 rows by 10
    // columns leave 10000 entries in the map.
    for (int r = range.firstRow; r <= range.lastRow; ++r)
        for (int c = range.firstColumn; c <= range.lastColumn; ++c)
            change(cell(r, c).style, r, c);
}

void WorkbookSheet::setBold(const CellRange& range) {
    formatRange(range, [](CellStyle& s, int, int) { s.bold = true; });
}

void WorkbookSheet::setFontSize(const CellRange& range, double size) {
    formatRange(range, [size](CellStyle& s, int, int) { s.fontSize = size; });
}

void WorkbookSheet::setAlignment(const CellRange& range, HAlign h, VAlign v) {
    formatRange(range, [h, v](CellStyle& s, int, int) {
        s.hAlign = h;
        s.vAlign = v;
    });
}

// Leaves the vertical alignment as it was, unlike setAlignment.
void WorkbookSheet::setHorizontalAlignment(const CellRange& range, HAlign h) {
    formatRange(range, [h](CellStyle& s, int, int) { s.hAlign = h; });
}

void WorkbookSheet::setWrap(const CellRange& range) {
    formatRange(range, [](CellStyle& s, int, int) { s.wrap = true; });
}

void WorkbookSheet::setBorders(const CellRange& range, unsigned borders) {
    // Capturing `range` by reference works because formatRange runs the callback before it
    // returns. Sides are only added, so lines from earlier calls stay.
    formatRange(range, [&range, borders](CellStyle& s, int r, int c) {
        const bool inV = borders & InsideVertical;
        const bool inH = borders & InsideHorizontal;
        // An outer column follows the edge flag, the others the inside flag. In columns 2 to 4,
        // InsideVertical alone gives column 2 a right side, column 3 both and column 4 a left one,
        // so neighbours both carry their shared line. In a single column it draws nothing.
        if (c == range.firstColumn ? (borders & EdgeLeft) : inV)
            s.sides |= SideLeft;
        if (c == range.lastColumn ? (borders & EdgeRight) : inV)
            s.sides |= SideRight;
        if (r == range.firstRow ? (borders & EdgeTop) : inH)
            s.sides |= SideTop;
        if (r == range.lastRow ? (borders & EdgeBottom) : inH)
            s.sides |= SideBottom;
    });
}

void WorkbookSheet::setFill(const CellRange& range, int colorIndex) {
    formatRange(range, [colorIndex](CellStyle& s, int, int) { s.fillColorIndex = colorIndex; });
}

void WorkbookSheet::setNumberFormat(const CellRange& range, NumberFormat format) {
    formatRange(range, [format](CellStyle& s, int, int) { s.numberFormat = format; });
}

// Only records the range; the values and styles of its cells stay as they are.
void WorkbookSheet::merge(const CellRange& range) {
    checkRange(range);
    merges_.push_back(range);
}

void WorkbookSheet::formatRow(int row, const std::function<void(CellStyle&)>& change) {
    checkCell(row, 1);
    // Creates a default style when the row has none yet. The callback runs once here and once more
    // for each existing cell of the row, so it should have the same effect on every call.
    change(rowStyles_[row]);
    for (auto& [key, c] : cells_)
        if (key.first == row)
            change(c.style);
}

CellValue WorkbookSheet::value(int row, int column) const {
    const auto found = cells_.find({row, column});
    return found == cells_.end() ? CellValue{} : found->second.value;
}

CellStyle WorkbookSheet::style(int row, int column) const {
    const auto found = cells_.find({row, column});
    if (found != cells_.end())
        return found->second.style;
    // The same fallback cell() uses, so a missing cell reports the style it would get when first
    // written.
    const auto rowStyle = rowStyles_.find(row);
    return rowStyle == rowStyles_.end() ? CellStyle{} : rowStyle->second;
}

// Appending to a deque leaves its existing elements in place, which a vector would not guarantee
// when it grows.
WorkbookSheet& Workbook::addSheet(const QString& name) {
    return sheets_.emplace_back(name);
}
