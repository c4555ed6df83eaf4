#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;
class QPainter;
class QRectF;

// How a cell's text is set on a printed page. A workbook's layout (column widths, the heights of rows with
// wrapped headings: WorkbookFit) assumes the spreadsheet's font, Calibri; the pages print in its metric
// twin Carlito where the system has it, else in another sans serif drawn narrower, at the widths the
// layout assumed. A word or a line still wider than its cell is shrunk to fit and a wrapped text takes the
// lines it needs (the page painter makes its row tall enough), so no word of a heading is cut.

// The family the pages print in and how much narrower it is drawn.
struct PrintFont {
    QString family;
    double scale = 1; // the layout's widths to the family's own, at most 1

    // Carlito, else Liberation Sans, else DejaVu Sans, else the system's font: the first installed.
    static const PrintFont& standard();
    // `family` at the layout's widths (a family that is not installed falls back as the system does).
    static PrintFont of(const QString& family);

    // The font of `size` points (after the scale) for measuring on `device`.
    QFont font(double size, bool bold) const;
};

// A text laid out in a cell: its lines and the size they print at.
struct SetText {
    QStringList lines;
    double size = 0;       // points, after PrintFont::scale and any shrinking
    double layoutSize = 0; // the size in the layout's terms (11 for the default font): sets the line height
    double width = 0;      // points the widest line takes

    // The height the lines take, in points: a row of one line at the default size is 15 points, each
    // further line adds 14.4, as in the layout (WorkbookFit).
    double height() const;
};

// Lays `text` out for a cell `width` points wide at `size` points of the layout: wrapped at word boundaries
// (and at line breaks) when `wrap`, else one line per line break. A word, or a line that does not wrap,
// wider than the cell makes the whole text smaller until it fits (down to half its size; a word wider
// still is broken where it reaches the edge). Measured on `device`, whose resolution the printed page has.
SetText setText(const QString& text, double size, bool bold, bool wrap, double width, const PrintFont& font,
                QPaintDevice& device);

// Draws the lines in `rect` (the painter's units, however it is scaled), each aligned by `align`'s
// horizontal part and the block of lines by its vertical part (top, centre or bottom). The glyphs are
// set at their true size on the device, not scaled up from a font of a few pixels.
void drawSetText(QPainter& p, const QRectF& rect, const SetText& text, bool bold, Qt::Alignment align,
                 const PrintFont& font);

// One line of `size` points in `rect`, shortened with "…" where it is wider than `rect`.
void drawBandText(QPainter& p, const QRectF& rect, const QString& text, double size, Qt::Alignment align,
                  const PrintFont& font);
// The width of `text` at `size` points, in the painter's units.
double bandTextWidth(QPainter& p, const QString& text, double size, const PrintFont& font);
