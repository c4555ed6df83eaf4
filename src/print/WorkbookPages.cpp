#include "print/WorkbookPages.h"

#include "engine/io/NumberText.h"
#include "engine/io/WorkbookFit.h"
#include "engine/io/WorkbookModel.h"
#include "engine/io/WorkbookWriter.h"
#include "print/CellText.h"

#include <QDate>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {
// A spreadsheet's measures: its default font is 11 points, a column of width w characters is w * 7 + 5
// pixels of 3/4 point, a row 15 points.
constexpr double DefaultFontSize = 11;
constexpr double DefaultColumnWidth = 8.43;
constexpr double CellPadding = 2; // points of space inside a cell's left and right edges
constexpr double BandHeight = 16; // the page header's and the footer's band
constexpr double BandFontSize = 8;
const QMarginsF PageMargins(36, 30, 36, 30); // points: half an inch across, a little less down

// The default 8.43 characters give floor(64.01) = 64 pixels, or 48 points. Below one character the
// width grows by 12 pixels a character instead, which meets the other formula at width 1, where
// both give 12 pixels.
double columnPoints(double widthInCharacters) {
    const double pixels = widthInCharacters < 1 ? std::floor(widthInCharacters * 12 + 0.5)
                                                : std::floor(widthInCharacters * 7 + 5);
    return pixels * 0.75;
}

double fontSize(const CellStyle& style) {
    return style.fontSize > 0 ? style.fontSize : DefaultFontSize;
}

QString cellText(const CellValue& value, NumberFormat format) {
    if (const QString* text = std::get_if<QString>(&value))
        return *text;
    const double* number = std::get_if<double>(&value);
    if (!number)
        return {};
    switch (format) {
    case NumberFormat::Grouped:
        return groupedNumber(*number, 2);
    case NumberFormat::TwoDecimals: {
        // A difference that rounds to nothing is 0,00, never -0,00.
        const double rounded = std::round(*number * 100) / 100;
        return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2)
            .replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case NumberFormat::General:
        break;
    }
    return QString::number(*number, 'g', 11).replace(QLatin1Char('.'), QLatin1Char(','));
}

// One sheet measured in points, before scaling.
struct SheetGeometry {
    const WorkbookSheet* sheet = nullptr;
    int rows = 0;
    int columns = 0;
    std::vector<double> left;   // x of each column's left edge, [columns + 1] entries (1-based)
    std::vector<double> height; // height of each row (1-based)
    std::map<std::pair<int, int>, CellRange> mergeAt; // a merge by its first cell
    std::map<std::pair<int, int>, CellRange> covered; // cells inside a merge, but its first: their merge
    int repeatedFirst = 0; // the heading rows printed again at the top of every later page (0: none)
    int repeatedLast = 0;
    double scale = 1;
    std::vector<std::pair<int, int>> pages; // first and last row of each page
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    double width(int first, int last) const { return left[size_t(last) + 1] - left[size_t(first)]; }
    double rowsHeight(int first, int last) const {
        double h = 0;
        for (int r = first; r <= last; ++r)
            h += height[size_t(r)];
        return h;
    }
    // Whether the page starting at `firstRow` prints the heading rows above its own.
    bool repeatsHeadings(int firstRow) const { return repeatedFirst > 0 && firstRow > repeatedLast; }
};

QPageLayout pageLayout(QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(QPageSize::A4), orientation, PageMargins, QPageLayout::Point);
}

const WorkbookCell* cellAt(const WorkbookSheet& sheet, int r, int c) {
    const auto found = sheet.cells().find({r, c});
    return found == sheet.cells().end() ? nullptr : &found->second;
}

SheetGeometry measure(const WorkbookSheet& sheet, const PrintFont& font, QPaintDevice& device) {
    SheetGeometry g;
    g.sheet = &sheet;
    g.orientation = sheet.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    for (const auto& [at, cell] : sheet.cells()) {
        if (!std::holds_alternative<std::monostate>(cell.value) || !cell.style.isDefault()) {
            g.rows = std::max(g.rows, at.first);
            g.columns = std::max(g.columns, at.second);
        }
    }
    for (const CellRange& m : sheet.merges()) {
        g.rows = std::max(g.rows, m.lastRow);
        g.columns = std::max(g.columns, m.lastColumn);
        g.mergeAt[{m.firstRow, m.firstColumn}] = m;
        for (int r = m.firstRow; r <= m.lastRow; ++r)
            for (int c = m.firstColumn; c <= m.lastColumn; ++c)
                if (r != m.firstRow || c != m.firstColumn)
                    g.covered[{r, c}] = m;
    }
    g.left.assign(size_t(g.columns) + 2, 0);
    for (int c = 1; c <= g.columns; ++c) {
        const auto width = sheet.columnWidths().find(c);
        g.left[size_t(c) + 1] =
            g.left[size_t(c)] +
            columnPoints(width != sheet.columnWidths().end() ? width->second : DefaultColumnWidth);
    }
    if (const auto [first, last] = sheet.repeatedRows(); first > 0 && first <= last && last <= g.rows) {
        g.repeatedFirst = first;
        g.repeatedLast = last;
    }
    g.height.assign(size_t(g.rows) + 1, WorkbookFit::LinePoints);
    for (int r = 1; r <= g.rows; ++r) {
        // A row of a height of its own keeps it unless a wrapped text needs more (the layout measured it
        // in another font); one without grows to its tallest cell, as the spreadsheet shows it.
        const auto set = sheet.rowHeights().find(r);
        const bool hasHeight = set != sheet.rowHeights().end();
        double tallest = hasHeight ? set->second : WorkbookFit::LinePoints;
        for (int c = 1; c <= g.columns; ++c) {
            if (g.covered.count({r, c}) || g.mergeAt.count({r, c}))
                continue;
            const WorkbookCell* cell = cellAt(sheet, r, c);
            if (!cell || (hasHeight && !cell->style.wrap))
                continue;
            const QString text = cellText(cell->value, cell->style.numberFormat);
            if (text.isEmpty())
                continue;
            const SetText lines = setText(text, fontSize(cell->style), cell->style.bold, cell->style.wrap,
                                          g.width(c, c) - 2 * CellPadding, font, device);
            tallest = std::max(tallest, lines.height());
        }
        g.height[size_t(r)] = tallest;
    }
    return g;
}

// Rows into pages of the paint area, none split; a row taller than a page gets a page of its own. Every
// page after the headings' own starts with them again.
void paginate(SheetGeometry& g, const QSizeF& paintArea) {
    const double totalWidth = g.left[size_t(g.columns) + 1];
    g.scale = totalWidth > paintArea.width() ? paintArea.width() / totalWidth : 1.0;
    const double available = (paintArea.height() - 2 * BandHeight) / g.scale;
    const double headings = g.repeatedFirst > 0 ? g.rowsHeight(g.repeatedFirst, g.repeatedLast) : 0;
    int first = 1;
    double used = 0;
    for (int r = 1; r <= g.rows; ++r) {
        const double h = g.height[size_t(r)];
        if (used == 0 && g.repeatsHeadings(r))
            used = headings;
        if (r > first && used + h > available) {
            g.pages.emplace_back(first, r - 1);
            first = r;
            used = g.repeatsHeadings(r) ? headings : 0;
        }
        used += h;
    }
    g.pages.emplace_back(first, std::max(first, g.rows));
}

// The header's or footer's text of one page, split into its left, centre and right parts.
struct Band {
    QString left, center, right;
};

// Reads the codes left to right, adding text to the current part, which is the centre until a
// section code changes it. On page 2 of 5, "&LReport&R&P/&N" gives "Report" on the left and "2/5"
// on the right. Codes work in either case, and an ampersand at the very end is kept as text.
Band expandBand(const QString& codes, int page, int pages, const QString& sheetName) {
    Band band;
    QString* part = &band.center;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QChar c = codes[i];
        if (c != QLatin1Char('&') || i + 1 >= codes.size()) {
            part->append(c);
            continue;
        }
        const QChar code = codes[++i];
        switch (code.toUpper().unicode()) {
        case 'L':
            part = &band.left;
            break;
        case 'C':
            part = &band.center;
            break;
        case 'R':
            part = &band.right;
            break;
        case 'P':
            part->append(QString::number(page));
            break;
        case 'N':
            part->append(QString::number(pages));
            break;
        case 'D':
            part->append(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
            break;
        case 'A':
            part->append(sheetName);
            break;
        case '&':
            part->append(QLatin1Char('&'));
            break;
        case '"': { // a font name, up to the closing quote: the printed band keeps its own font
            const qsizetype end = codes.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote the rest of the string is skipped and the loop ends.
            i = end < 0 ? codes.size() : end;
            break;
        }
        default:
            // A font size (&12) and the bold, italic and underline switches are left out.
            while (i + 1 < codes.size() && code.isDigit() && codes[i + 1].isDigit())
                ++i;
            break;
        }
    }
    return band;
}

// The right part whole, the centre whole in the middle, the left part (the longest: an institution's name)
// shortened with "…" where it would run into them.
void paintBand(QPainter& p, const Band& band, const QRectF& rect, const PrintFont& font) {
    constexpr double Gap = 12;
    const double right = band.right.isEmpty() ? 0 : bandTextWidth(p, band.right, BandFontSize, font);
    const double center = band.center.isEmpty() ? 0 : bandTextWidth(p, band.center, BandFontSize, font);
    double leftRoom = rect.width() - (right > 0 ? right + Gap : 0);
    if (center > 0)
        leftRoom = std::min(leftRoom, (rect.width() - center) / 2 - Gap);
    QRectF left = rect;
    left.setWidth(std::max(0.0, leftRoom));
    drawBandText(p, left, band.left, BandFontSize, Qt::AlignLeft | Qt::AlignVCenter, font);
    drawBandText(p, rect, band.center, BandFontSize, Qt::AlignHCenter | Qt::AlignVCenter, font);
    drawBandText(p, rect, band.right, BandFontSize, Qt::AlignRight | Qt::AlignVCenter, font);
}

// One page of a sheet: its heading rows where it repeats them, then its own rows.
class PagePainter {
public:
    PagePainter(QPainter& painter, const SheetGeometry& g, int firstRow, int lastRow, const PrintFont& font,
                QPaintDevice& device)
        : p_(painter), g_(g), font_(font), device_(device) {
        if (g.repeatsHeadings(firstRow))
            blocks_.emplace_back(g.repeatedFirst, g.repeatedLast);
        blocks_.emplace_back(firstRow, std::min(lastRow, g.rows));
        double y = 0;
        for (const auto& [first, last] : blocks_)
            for (int r = first; r <= last; ++r) {
                top_[r] = y;
                y += g.height[size_t(r)];
            }
    }

    void paint() {
        for (const auto& [first, last] : blocks_)
            for (int r = first; r <= last; ++r)
                for (int c = 1; c <= g_.columns; ++c)
                    paintCell(r, c, last);
        // Borders last, so no fill covers a neighbour's line.
        QPen pen(Qt::black);
        pen.setWidthF(0.5);
        p_.setPen(pen);
        for (const auto& [first, last] : blocks_)
            for (int r = first; r <= last; ++r)
                for (int c = 1; c <= g_.columns; ++c)
                    paintBorders(r, c);
    }

private:
    QRectF cellRect(int r, int c) const {
        return QRectF(g_.left[size_t(c)], top_.at(r), g_.width(c, c), g_.height[size_t(r)]);
    }

    bool isEmpty(int r, int c) const {
        if (g_.covered.count({r, c}) || g_.mergeAt.count({r, c}))
            return false;
        const WorkbookCell* cell = cellAt(*g_.sheet, r, c);
        return !cell || std::holds_alternative<std::monostate>(cell->value);
    }

    // `blockLast`: the last row printed with this one, where a merge reaching further is cut off.
    void paintCell(int r, int c, int blockLast) {
        if (g_.covered.count({r, c}))
            return;
        const WorkbookCell* cell = cellAt(*g_.sheet, r, c);
        if (!cell)
            return;
        QRectF rect = cellRect(r, c);
        const auto merge = g_.mergeAt.find({r, c});
        if (merge != g_.mergeAt.end()) {
            const CellRange& m = merge->second;
            rect = QRectF(g_.left[size_t(c)], top_.at(r), g_.width(m.firstColumn, m.lastColumn),
                          g_.rowsHeight(r, std::min(m.lastRow, blockLast)));
        }
        if (cell->style.fillColorIndex != 0) {
            const unsigned rgb = paletteRgb(cell->style.fillColorIndex);
            p_.fillRect(rect, QColor::fromRgb(QRgb(0xff000000u | rgb)));
        }
        const QString text = cellText(cell->value, cell->style.numberFormat);
        if (text.isEmpty())
            return;
        const bool number = std::holds_alternative<double>(cell->value);
        Qt::Alignment align = cell->style.vAlign == VAlign::Center ? Qt::AlignVCenter : Qt::AlignBottom;
        switch (cell->style.hAlign) {
        case HAlign::Center:
            align |= Qt::AlignHCenter;
            break;
        case HAlign::Left:
            align |= Qt::AlignLeft;
            break;
        case HAlign::General:
            align |= number ? Qt::AlignRight : Qt::AlignLeft;
            break;
        }
        QRectF clip = rect;
        // Text that does not wrap runs on over the empty cells to its right, as on screen, and the lines
        // between them it crosses are not drawn over it.
        const bool runsOn =
            !cell->style.wrap && !number && merge == g_.mergeAt.end() && (align & Qt::AlignLeft);
        int lastRunOn = c;
        if (runsOn)
            while (lastRunOn < g_.columns && isEmpty(r, lastRunOn + 1))
                ++lastRunOn;
        clip.setRight(std::max(clip.right(), g_.left[size_t(lastRunOn) + 1]));
        const SetText set = setText(text, fontSize(cell->style), cell->style.bold, cell->style.wrap,
                                    clip.width() - 2 * CellPadding, font_, device_);
        if (runsOn) {
            const double needed = rect.left() + set.width + 2 * CellPadding;
            int last = c;
            while (last < lastRunOn && g_.left[size_t(last) + 1] < needed)
                hiddenRight_.insert({r, last++});
            clip.setRight(std::max(rect.right(), g_.left[size_t(last) + 1]));
        }
        const QRectF inner = clip.adjusted(CellPadding, 0.5, -CellPadding, -1);
        p_.save();
        p_.setClipRect(clip);
        p_.setPen(Qt::black);
        drawSetText(p_, inner, set, cell->style.bold, align, font_);
        p_.restore();
    }

    void paintBorders(int r, int c) {
        const WorkbookCell* cell = cellAt(*g_.sheet, r, c);
        if (!cell || cell->style.sides == 0)
            return;
        unsigned sides = cell->style.sides;
        // A merge is one cell: only its outline is drawn.
        const auto covered = g_.covered.find({r, c});
        const auto first = g_.mergeAt.find({r, c});
        if (covered != g_.covered.end() || first != g_.mergeAt.end()) {
            const CellRange& m = covered != g_.covered.end() ? covered->second : first->second;
            if (c > m.firstColumn)
                sides &= ~unsigned(SideLeft);
            if (c < m.lastColumn)
                sides &= ~unsigned(SideRight);
            if (r > m.firstRow)
                sides &= ~unsigned(SideTop);
            if (r < m.lastRow)
                sides &= ~unsigned(SideBottom);
        }
        const QRectF rect = cellRect(r, c);
        if ((sides & SideLeft) && !hiddenRight_.count({r, c - 1}))
            p_.drawLine(rect.topLeft(), rect.bottomLeft());
        if ((sides & SideRight) && !hiddenRight_.count({r, c}))
            p_.drawLine(rect.topRight(), rect.bottomRight());
        if (sides & SideTop)
            p_.drawLine(rect.topLeft(), rect.topRight());
        if (sides & SideBottom)
            p_.drawLine(rect.bottomLeft(), rect.bottomRight());
    }

    QPainter& p_;
    const SheetGeometry& g_;
    const PrintFont& font_;
    QPaintDevice& device_;
    std::vector<std::pair<int, int>> blocks_;   // the row ranges printed, top down
    std::map<int, double> top_;                 // each printed row's top
    std::set<std::pair<int, int>> hiddenRight_; // cells whose right line a text runs over
};
} // namespace

int paintWorkbook(const Workbook& book, QPagedPaintDevice& device, const QString& fontFamily) {
    const PrintFont font = fontFamily.isEmpty() ? PrintFont::standard() : PrintFont::of(fontFamily);
    std::vector<SheetGeometry> sheets;
    int pages = 0;
    for (const WorkbookSheet& sheet : book.sheets()) {
        SheetGeometry g = measure(sheet, font, device);
        paginate(g, pageLayout(g.orientation).paintRect(QPageLayout::Point).size());
        pages += int(g.pages.size());
        sheets.push_back(std::move(g));
    }
    if (sheets.empty())
        return 0;

    device.setPageLayout(pageLayout(sheets.front().orientation));
    QPainter p(&device);
    int page = 0;
    for (const SheetGeometry& g : sheets) {
        for (const auto& [first, last] : g.pages) {
            if (page > 0) {
                // Only where the orientation changes: a printer takes no new layout once printing (it
                // keeps the first sheet's), a PDF takes one per page.
                if (device.pageLayout().orientation() != g.orientation)
                    device.setPageLayout(pageLayout(g.orientation));
                device.newPage();
            }
            ++page;
            const QSizeF area = device.pageLayout().paintRect(QPageLayout::Point).size();
            // Drawn in points from the printable area's corner, whatever the device's resolution.
            p.resetTransform();
            const double toDevice = device.logicalDpiX() / 72.0;
            p.scale(toDevice, toDevice);
            paintBand(p, expandBand(g.sheet->pageHeader(), page, pages, g.sheet->name()),
                      QRectF(0, 0, area.width(), BandHeight), font);
            paintBand(p, expandBand(g.sheet->pageFooter(), page, pages, g.sheet->name()),
                      QRectF(0, area.height() - BandHeight, area.width(), BandHeight), font);
            p.save();
            p.translate(0, BandHeight);
            p.scale(g.scale, g.scale);
            PagePainter(p, g, first, last, font, device).paint();
            p.restore();
        }
    }
    p.end();
    return page;
}
