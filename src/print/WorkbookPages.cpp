/*
 * Lays out and paints a workbook in two passes. The first measures each sheet in points and cuts
 * its rows into pages, which gives the page total that headers and footers may print. The second
 * opens the pages in order, paints the two bands at full size and lets PagePainter draw the rows
 * under the sheet's scale. Both passes take their page area from pageLayout, so the cuts made in
 * the first fit the pages of the second.
 */
#include "print/WorkbookPages.h"

#include "engine/io/NumberText.h"
#include "engine/io/WorkbookModel.h"
#include "engine/io/WorkbookWriter.h"

#include <QDate>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// A spreadsheet's measures: its default font is 11 points, a column of width w characters is w * 7 + 5
// pixels of 3/4 point, a row 15 points.
constexpr double DefaultFontSize = 11;
constexpr double DefaultColumnWidth = 8.43;
constexpr double DefaultRowHeight = 15;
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

// The font reports are printed in: a metric twin of the spreadsheet's own where the system has one.
QString fontFamily() {
    // The installed families are searched once, on the first call, and the answer is kept for the
    // rest of the run, so measuring and painting use the same family.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& wanted :
             {QStringLiteral("Carlito"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")})
            if (installed.contains(wanted))
                return wanted;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

// The cell's font. Painting works in points on a painter scaled to the device, so a font painted there
// is given in points of `unitsPerPoint` device units (72 / the device's resolution); measuring on the
// device itself takes the plain size (1).
QFont cellFont(const CellStyle& style, double unitsPerPoint = 1) {
    QFont font(fontFamily());
    // A style without a positive size falls back to the default 11 points.
    font.setPointSizeF((style.fontSize > 0 ? style.fontSize : DefaultFontSize) * unitsPerPoint);
    font.setBold(style.bold);
    return font;
}

// The text to print, also used to measure row heights, so both see the same string. A cell with no
// value gives an empty string. Numbers get a decimal comma: 1234.5 is "1234,50" with two decimals
// and "1234,5" as General, which keeps at most 11 significant digits.
QString cellText(const CellValue& value, NumberFormat format) {
    if (const QString* text = std::get_if<QString>(&value))
        return *text;
    const double* number = std::get_if<double>(&value);
    if (!number)
        return {};
    switch (format) {
    case NumberFormat::Grouped:
        return groupedNumber(*number, 2);
    case NumberFormat::TwoDecimals:
        return QString::number(*number, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    case NumberFormat::General:
        break;
    }
    return QString::number(*number, 'g', 11).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The lines `text` wraps into at `width` device units.
int wrappedLines(const QString& text, const QFont& font, double width, QPaintDevice& device) {
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font, &device);
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // A column narrower than its padding would give a negative width here, so at least one
            // device unit is kept.
            line.setLineWidth(std::max(1.0, width));
            ++lines;
        }
        layout.endLayout();
        lines += paragraph.isEmpty() ? 1 : 0;
    }
    return std::max(1, lines);
}

// One sheet measured in points, before scaling.
struct SheetGeometry {
    // Not owned: the workbook must outlive the geometry.
    const WorkbookSheet* sheet = nullptr;
    int rows = 0;
    int columns = 0;
    std::vector<double> left;   // x of each column's left edge, [columns + 1] entries (1-based)
    std::vector<double> height; // height of each row (1-based)
    std::map<std::pair<int, int>, CellRange> mergeAt; // a merge by its first cell
    std::map<std::pair<int, int>, bool> covered;      // cells inside a merge, but its first
    // Set by paginate and at most 1: a wide sheet is shrunk, a narrow one is not enlarged.
    double scale = 1;
    std::vector<std::pair<int, int>> pages; // first and last row of each page
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    // Width of columns first to last, both included. Two default columns have edges left[1] = 0,
    // left[2] = 48 and left[3] = 96, so width(1, 2) is 96. This is why `left` needs an entry past
    // the last column.
    double width(int first, int last) const { return left[size_t(last) + 1] - left[size_t(first)]; }
};

QPageLayout pageLayout(QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(QPageSize::A4), orientation, PageMargins, QPageLayout::Point);
}

// Finds the used area, then column edges, then row heights. The order matters: the height of a
// wrapped cell depends on its column's width. Text is measured on the output device, and the
// results are converted back to points.
SheetGeometry measure(const WorkbookSheet& sheet, QPaintDevice& device) {
    const double devicePerPoint = device.logicalDpiY() / 72.0;
    SheetGeometry g;
    g.sheet = &sheet;
    g.orientation = sheet.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    for (const auto& [at, cell] : sheet.cells()) {
        // A styled cell counts even without a value, since its fill or borders must print; a cell
        // with neither does not extend the sheet.
        if (!std::holds_alternative<std::monostate>(cell.value) || !cell.style.isDefault()) {
            g.rows = std::max(g.rows, at.first);
            g.columns = std::max(g.columns, at.second);
        }
    }
    // A merge extends the used area even where its cells are not stored. Each of its cells but the
    // first is marked covered, so that it is neither measured nor painted as a cell of its own.
    for (const CellRange& m : sheet.merges()) {
        g.rows = std::max(g.rows, m.lastRow);
        g.columns = std::max(g.columns, m.lastColumn);
        g.mergeAt[{m.firstRow, m.firstColumn}] = m;
        for (int r = m.firstRow; r <= m.lastRow; ++r)
            for (int c = m.firstColumn; c <= m.lastColumn; ++c)
                if (r != m.firstRow || c != m.firstColumn)
                    g.covered[{r, c}] = true;
    }
    // Index 0 is unused and index columns + 1 holds the right edge of the last column, hence two
    // entries more than there are columns.
    g.left.assign(size_t(g.columns) + 2, 0);
    for (int c = 1; c <= g.columns; ++c) {
        const auto width = sheet.columnWidths().find(c);
        g.left[size_t(c) + 1] =
            g.left[size_t(c)] +
            columnPoints(width != sheet.columnWidths().end() ? width->second : DefaultColumnWidth);
    }
    g.height.assign(size_t(g.rows) + 1, DefaultRowHeight);
    for (int r = 1; r <= g.rows; ++r) {
        if (const auto set = sheet.rowHeights().find(r); set != sheet.rowHeights().end()) {
            g.height[size_t(r)] = set->second;
            continue;
        }
        // A row without a height of its own grows to its tallest cell, as the spreadsheet shows it.
        double tallest = DefaultRowHeight;
        for (int c = 1; c <= g.columns; ++c) {
            // Merged cells do not affect the height of a row: their text has more room than one
            // column or row shows.
            if (g.covered.count({r, c}) || g.mergeAt.count({r, c}))
                continue;
            const auto found = sheet.cells().find({r, c});
            if (found == sheet.cells().end())
                continue;
            const WorkbookCell& cell = found->second;
            const QString text = cellText(cell.value, cell.style.numberFormat);
            if (text.isEmpty())
                continue;
            const QFont font = cellFont(cell.style);
            const int lines =
                cell.style.wrap
                    ? wrappedLines(text, font, (g.width(c, c) - 2 * CellPadding) * devicePerPoint, device)
                    : int(text.count(QLatin1Char('\n'))) + 1;
            // Line spacing comes in device units, so it is divided back to points. The 3 points
            // are added once per cell, not per line: two lines of 14 points need 31.
            const double lineHeight = QFontMetricsF(font, &device).lineSpacing() / devicePerPoint;
            tallest = std::max(tallest, lines * lineHeight + 3);
        }
        g.height[size_t(r)] = tallest;
    }
    return g;
}

// Rows into pages of `available` points, none split; a row taller than a page gets a page of its own.
void paginate(SheetGeometry& g, const QSizeF& paintArea) {
    // Fits the width first, because the scale decides how many rows fit down the page. Heights
    // stay unscaled, so the page height is divided by the scale instead. On portrait A4, about 523
    // by 782 points inside the margins, a sheet 1046 points wide gets scale 0.5, and its rows have
    // (782 - 32) / 0.5 = 1500 points per page.
    const double totalWidth = g.left[size_t(g.columns) + 1];
    g.scale = totalWidth > paintArea.width() ? paintArea.width() / totalWidth : 1.0;
    const double available = (paintArea.height() - 2 * BandHeight) / g.scale;
    int first = 1;
    double used = 0;
    for (int r = 1; r <= g.rows; ++r) {
        const double h = g.height[size_t(r)];
        // With 100 points available, rows of 40, 40 and 40 make pages 1-2 and 3-3. Testing `used >
        // 0` keeps a too tall first row from closing a page that has no rows yet.
        if (used > 0 && used + h > available) {
            g.pages.emplace_back(first, r - 1);
            first = r;
            used = 0;
        }
        used += h;
    }
    // The last page is still open when the loop ends. A sheet without rows gets the single page
    // (1, 1), so its header and footer are still printed; PagePainter checks the row count for
    // this case.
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

// The three parts share one rectangle and differ only in alignment.
void paintBand(QPainter& p, const Band& band, const QRectF& rect, double unitsPerPoint) {
    QFont font(fontFamily());
    font.setPointSizeF(BandFontSize * unitsPerPoint);
    p.setFont(font);
    p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, band.left);
    p.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter, band.center);
    p.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, band.right);
}

// Draws the rows of one page in the sheet's own points, with the first row at y 0; the caller has
// already moved and scaled the painter. It keeps references to the painter and the geometry, so it
// must not outlive either.
class PagePainter {
public:
    PagePainter(QPainter& painter, const SheetGeometry& g, int firstRow, int lastRow, double unitsPerPoint)
        : p_(painter), g_(g), firstRow_(firstRow), lastRow_(lastRow), unitsPerPoint_(unitsPerPoint) {
        // Row tops count from the page's first row, not the sheet's. For a page from row 3 with
        // heights 15 and 20, top_[3] is 0, top_[4] is 15 and top_[5] is 35. The bound of rows + 1
        // keeps the index inside the vector.
        top_.assign(size_t(g.rows) + 2, 0);
        for (int r = firstRow; r <= lastRow + 1 && r <= g.rows + 1; ++r)
            top_[size_t(r)] = r == firstRow ? 0 : top_[size_t(r) - 1] + g.height[size_t(r) - 1];
    }

    void paint() {
        // The test against g_.rows leaves the page of an empty sheet without cells, as it has no
        // row 1 to look up.
        for (int r = firstRow_; r <= lastRow_ && r <= g_.rows; ++r)
            for (int c = 1; c <= g_.columns; ++c)
                paintCell(r, c);
        // Borders last, so no fill covers a neighbour's line.
        QPen pen(Qt::black);
        pen.setWidthF(0.5);
        p_.setPen(pen);
        for (int r = firstRow_; r <= lastRow_ && r <= g_.rows; ++r)
            for (int c = 1; c <= g_.columns; ++c)
                paintBorders(r, c);
    }

private:
    double rowTop(int r) const { return top_[size_t(r)]; }
    double rowsHeight(int first, int last) const {
        double h = 0;
        for (int r = first; r <= last; ++r)
            h += g_.height[size_t(r)];
        return h;
    }
    // The cell's own rectangle, ignoring merges; paintCell widens it for the first cell of a
    // merge.
    QRectF cellRect(int r, int c) const {
        return QRectF(g_.left[size_t(c)], rowTop(r), g_.width(c, c), g_.height[size_t(r)]);
    }

    // Tells whether text from the left may run over this cell. Any part of a merge stops it, even
    // without a value; a cell with only a style does not.
    bool isEmpty(int r, int c) const {
        if (g_.covered.count({r, c}) || g_.mergeAt.count({r, c}))
            return false;
        const auto found = g_.sheet->cells().find({r, c});
        return found == g_.sheet->cells().end() ||
               std::holds_alternative<std::monostate>(found->second.value);
    }

    // Paints the fill and the text. A merge is painted whole from its first cell, so its covered
    // cells return at once.
    void paintCell(int r, int c) {
        if (g_.covered.count({r, c}))
            return;
        const auto found = g_.sheet->cells().find({r, c});
        if (found == g_.sheet->cells().end())
            return;
        const WorkbookCell& cell = found->second;
        QRectF rect = cellRect(r, c);
        if (const auto merge = g_.mergeAt.find({r, c}); merge != g_.mergeAt.end()) {
            const CellRange& m = merge->second;
            // A merge that runs past this page is cut at the page's last row, so its fill and text
            // stay within the rows shown here.
            const int last = std::min(m.lastRow, lastRow_);
            rect = QRectF(g_.left[size_t(c)], rowTop(r), g_.width(m.firstColumn, m.lastColumn),
                          rowsHeight(r, last));
        }
        if (cell.style.fillColorIndex != 0) {
            const unsigned rgb = paletteRgb(cell.style.fillColorIndex);
            // The palette colour gets a full alpha byte, making the fill opaque.
            p_.fillRect(rect, QColor::fromRgb(QRgb(0xff000000u | rgb)));
        }
        const QString text = cellText(cell.value, cell.style.numberFormat);
        if (text.isEmpty())
            return;
        const bool number = std::holds_alternative<double>(cell.value);
        Qt::Alignment align = cell.style.vAlign == VAlign::Center ? Qt::AlignVCenter : Qt::AlignBottom;
        switch (cell.style.hAlign) {
        case HAlign::Center:
            align |= Qt::AlignHCenter;
            break;
        case HAlign::Left:
            align |= Qt::AlignLeft;
            break;
        case HAlign::General:
            // Without an explicit alignment, numbers go to the right edge and text to the left.
            align |= number ? Qt::AlignRight : Qt::AlignLeft;
            break;
        }
        QRectF clip = rect;
        // Text that does not wrap runs on over the empty cells to its right, as on screen.
        if (!cell.style.wrap && !number && !g_.mergeAt.count({r, c}) && (align & Qt::AlignLeft))
            for (int next = c + 1; next <= g_.columns && isEmpty(r, next); ++next)
                clip.setRight(g_.left[size_t(next) + 1]);
        // Saving and restoring keeps this cell's clip, font and pen from affecting the next cell.
        p_.save();
        p_.setClipRect(clip);
        p_.setFont(cellFont(cell.style, unitsPerPoint_));
        p_.setPen(Qt::black);
        const QRectF inner = clip.adjusted(CellPadding, 0.5, -CellPadding, -1);
        p_.drawText(inner, int(align) | (cell.style.wrap ? Qt::TextWordWrap : 0), text);
        p_.restore();
    }

    // Each cell draws its own sides, covered cells included, so the outline of a merge comes from
    // the styles of the cells along its edge.
    void paintBorders(int r, int c) {
        const auto found = g_.sheet->cells().find({r, c});
        if (found == g_.sheet->cells().end() || found->second.style.sides == 0)
            return;
        const unsigned sides = found->second.style.sides;
        const QRectF rect = cellRect(r, c);
        if (sides & SideLeft)
            p_.drawLine(rect.topLeft(), rect.bottomLeft());
        if (sides & SideRight)
            p_.drawLine(rect.topRight(), rect.bottomRight());
        if (sides & SideTop)
            p_.drawLine(rect.topLeft(), rect.topRight());
        if (sides & SideBottom)
            p_.drawLine(rect.bottomLeft(), rect.bottomRight());
    }

    QPainter& p_;
    const SheetGeometry& g_;
    int firstRow_;
    int lastRow_;
    double unitsPerPoint_;
    std::vector<double> top_;
};
} // namespace

// Every sheet is measured before anything is painted, because &N needs the total number of pages.
// A workbook without sheets returns 0 before a painter is opened.
int paintWorkbook(const Workbook& book, QPagedPaintDevice& device) {
    std::vector<SheetGeometry> sheets;
    int pages = 0;
    for (const WorkbookSheet& sheet : book.sheets()) {
        SheetGeometry g = measure(sheet, device);
        paginate(g, pageLayout(g.orientation).paintRect(QPageLayout::Point).size());
        pages += int(g.pages.size());
        sheets.push_back(std::move(g));
    }
    if (sheets.empty())
        return 0;

    // The first page begins together with the painter, so its orientation must be set before that;
    // later pages set theirs just before newPage.
    device.setPageLayout(pageLayout(sheets.front().orientation));
    QPainter p(&device);
    int page = 0;
    for (const SheetGeometry& g : sheets) {
        for (const auto& [first, last] : g.pages) {
            if (page > 0) {
                device.setPageLayout(pageLayout(g.orientation));
                device.newPage();
            }
            ++page;
            const QSizeF area = device.pageLayout().paintRect(QPageLayout::Point).size();
            // Drawn in points from the printable area's corner, whatever the device's resolution.
            p.resetTransform();
            const double toDevice = device.logicalDpiX() / 72.0;
            p.scale(toDevice, toDevice);
            // Font points are already converted by the device's resolution, so under the scaled
            // painter they would grow twice. At 600 dots per inch the scale is 8.33, and an 11
            // point font is set as 1.32 points to come out at 11.
            const double unitsPerPoint = 1 / toDevice;
            paintBand(p, expandBand(g.sheet->pageHeader(), page, pages, g.sheet->name()),
                      QRectF(0, 0, area.width(), BandHeight), unitsPerPoint);
            paintBand(p, expandBand(g.sheet->pageFooter(), page, pages, g.sheet->name()),
                      QRectF(0, area.height() - BandHeight, area.width(), BandHeight), unitsPerPoint);
            p.save();
            // Rows start below the header band. Only they take the sheet's scale; the bands are
            // already painted at full size, and restore() undoes both changes.
            p.translate(0, BandHeight);
            p.scale(g.scale, g.scale);
            PagePainter(p, g, first, last, unitsPerPoint).paint();
            p.restore();
        }
    }
    p.end();
    return page;
}
