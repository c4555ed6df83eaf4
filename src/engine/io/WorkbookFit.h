#pragma once

#include <QString>
#include <QStringList>

class WorkbookSheet;

// Sizes that let a sheet show its texts whole in the workbook's default font (Calibri 11), which the
// writer cannot measure: a column wide enough for a text on one line, a row tall enough for a text wrapped
// in its column. Widths are in characters (the width of a digit), heights in points.
namespace WorkbookFit {

// Points a row of one line of text takes (the default row height).
constexpr double LinePoints = 15;

// Points a row of `lines` lines takes at a font `scale` times the default size.
double linesHeight(int lines, double scale = 1.0);

// How wide `text` is, in characters (a digit is 1, a blank about a half, "Ш" more than one and a half).
double textWidth(const QString& text, bool bold = false);

// The width of the widest word of `text` (a piece a wrapped line cannot break: up to a blank or a hyphen).
double widestWord(const QString& text, bool bold = false);

// The width that shows the widest of `texts` on one line, but no less than `minimum` and no more than
// `maximum` (a longer text is wrapped: see rowHeight).
double columnWidth(const QStringList& texts, double minimum, double maximum);

// How many lines `text` takes wrapped in a column `width` characters wide, as a spreadsheet wraps: at
// blanks and after hyphens, a word longer than the column broken where it reaches the edge.
int wrappedLines(const QString& text, double width, bool bold = false);

// The height that shows each of `texts` wrapped in a column `width` wide, no less than `minimum`.
double rowHeight(const QStringList& texts, double width, double minimum = LinePoints, bool bold = false);

// The width of a column whose width was never set.
constexpr double DefaultColumnWidth = 8.43;

// Makes the row tall enough for each of its wrapped texts in its column's width, at its font's size; the
// row never becomes lower than `minimum` or than the height it has, and a row that needs no more than
// one line keeps the default height.
void fitRow(WorkbookSheet& sheet, int row, double minimum = LinePoints);

// Widens each column of firstColumn..lastColumn whose text in `row` holds a word wider than the column,
// so that a wrapped heading never breaks inside a word.
void fitWords(WorkbookSheet& sheet, int row, int firstColumn, int lastColumn);

// Sets the column's width to show the texts of rows firstRow..lastRow on one line, within [minimum,
// maximum]; texts wider still wrap there and their rows grow to show them.
void fitColumn(WorkbookSheet& sheet, int column, int firstRow, int lastRow, double minimum, double maximum);

} // namespace WorkbookFit
