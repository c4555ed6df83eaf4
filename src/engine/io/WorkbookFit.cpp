/*
 * Estimates how wide texts are by adding up approximate character widths, and turns the sums into
 * column widths and row heights. The measuring functions build on one another: characters make up
 * pieces, pieces fill lines, and the number of lines gives a height. The fit functions at the end
 * read a sheet's cells and write sizes back to it, and fitColumn also turns wrapping on. Row
 * heights are computed from the column widths in force at that moment, so columns have to be sized
 * before rows.
 */
#include "engine/io/WorkbookFit.h"

#include "engine/io/WorkbookModel.h"

#include <algorithm>
#include <cmath>

namespace WorkbookFit {
namespace {
// Widths of Calibri's letters in digits, by kind; bold letters are a little wider.
constexpr double Blank = 0.45;
constexpr double Narrow = 0.55; // . , : ; ! | i l and the like
constexpr double Punctuation = 0.7;
constexpr double Lower = 1.0;
constexpr double WideLower = 1.4; // ж м ш щ ы ю ф, m w
constexpr double Upper = 1.15;
constexpr double WideUpper = 1.7; // Ж М Ш Щ Ы Ю Ф, M W
constexpr double BoldFactor = 1.05;
// What a cell's margins take from its column.
constexpr double Margins = 0.2;
// Each further line of a wrapped text adds less than a row of one line.
constexpr double LineSpacing = 14.4;

double charWidth(QChar c) {
    static const QString narrow = QStringLiteral(".,:;!|'ilIjtf");
    static const QString wideLower = QStringLiteral("жмшщыюфmw");
    static const QString wideUpper = QStringLiteral("ЖМШЩЫЮФMW");
    if (c.isSpace())
        return Blank;
    if (c.isDigit())
        return 1.0;
    if (narrow.contains(c))
        return Narrow;
    if (c.isLower())
        return wideLower.contains(c) ? WideLower : Lower;
    if (c.isUpper())
        return wideUpper.contains(c) ? WideUpper : Upper;
    if (c.isPunct() || c.isSymbol())
        return c == QChar(0x00AB) || c == QChar(0x00BB) || c == QChar(0x2116) ? Lower : Punctuation;
    // Whatever fits no kind above, such as a letter of a script without case, counts as one digit.
    return Lower;
}

double widthOf(QStringView text, bool bold) {
    double width = 0;
    for (QChar c : text)
        width += charWidth(c);
    return bold ? width * BoldFactor : width;
}

// The end of the piece that starts at `start`: up to a blank or a hyphen, with it.
qsizetype pieceEnd(QStringView text, qsizetype start) {
    qsizetype end = start;
    // In "co-op now" the pieces are "co-", "op " and "now". A blank or hyphen at `start` is a
    // piece by itself, so the result lies past `start` while text remains and the callers' loops
    // advance.
    while (end < text.size() && !text[end].isSpace() && text[end] != QLatin1Char('-'))
        ++end;
    return end < text.size() ? end + 1 : end;
}

// A piece without the blank it may end in (a line may end in a blank).
QStringView visiblePart(QStringView piece) {
    return piece.endsWith(QLatin1Char(' ')) ? piece.first(piece.size() - 1) : piece;
}

// Lines of one paragraph (no line breaks in it).
int paragraphLines(QStringView text, double room, bool bold) {
    // An empty paragraph still takes one line.
    int lines = 1;
    double used = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = pieceEnd(text, start);
        const QStringView piece = text.mid(start, end - start);
        const QStringView visible = visiblePart(piece);
        const double width = widthOf(visible, bold);
        if (used > 0 && used + width > room) {
            ++lines;
            used = 0;
        }
        if (width <= room || used > 0) {
            used += widthOf(piece, bold);
        } else {
            // A word wider than the column: broken letter by letter.
            for (QChar c : visible) {
                const double w = widthOf(QStringView(&c, 1), bold);
                // The word begins on a fresh line here. Twelve letters of width 1 in a room of 5
                // split into 5, 5 and 2, which adds two lines, and the next piece may continue
                // after the last 2.
                if (used > 0 && used + w > room) {
                    ++lines;
                    used = 0;
                }
                used += w;
            }
            used += widthOf(piece.sliced(visible.size()), bold);
        }
        start = end;
    }
    return lines;
}
} // namespace

double linesHeight(int lines, double scale) {
    // Three lines at scale 1 take 15 + 2 * 14.4 = 43.8, rounded up to 44 points. Scaling comes
    // before rounding, so the result is in whole points at any font size.
    return std::ceil((LinePoints + (lines - 1) * LineSpacing) * scale);
}

double textWidth(const QString& text, bool bold) {
    return widthOf(text, bold);
}

double widestWord(const QString& text, bool bold) {
    double widest = 0;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = pieceEnd(text, start);
        // A closing hyphen counts towards the word, since it stays on the same line; a closing
        // space does not.
        widest = std::max(widest, widthOf(visiblePart(QStringView(text).mid(start, end - start)), bold));
        start = end;
    }
    return widest;
}

double columnWidth(const QStringList& texts, double minimum, double maximum) {
    double widest = 0;
    for (const QString& text : texts)
        for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
            widest = std::max(widest, widthOf(line, false));
    // One spare character is added to the margins because the widths are estimates: a widest line
    // of 10 gives 11.2, rounded up to 12. `minimum` must not exceed `maximum`, as std::clamp
    // requires.
    return std::clamp(std::ceil(widest + Margins + 1), minimum, maximum);
}

int wrappedLines(const QString& text, double width, bool bold) {
    // The floor of one digit keeps the room positive even in a column no wider than its margins.
    const double room = std::max(1.0, width - Margins);
    int lines = 0;
    // Empty parts are kept by the split, so a blank line between two paragraphs counts as a line.
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        lines += paragraphLines(line, room, bold);
    return lines;
}

double rowHeight(const QStringList& texts, double width, double minimum, bool bold) {
    // Starting from 1 gives an empty list the height of one line.
    int lines = 1;
    for (const QString& text : texts)
        lines = std::max(lines, wrappedLines(text, width, bold));
    return std::max(minimum, linesHeight(lines));
}

namespace {
double widthOfColumn(const WorkbookSheet& sheet, int column) {
    const auto found = sheet.columnWidths().find(column);
    return found == sheet.columnWidths().end() ? DefaultColumnWidth : found->second;
}

// Null for a number or an empty cell, which the fit functions then leave out of their measuring.
const QString* textOf(const WorkbookCell& cell) {
    return std::get_if<QString>(&cell.value);
}
} // namespace

void fitRow(WorkbookSheet& sheet, int row, double minimum) {
    double needed = minimum;
    const auto& cells = sheet.cells();
    // Cells are ordered by row, then column, and columns count from 1, so {row, 0} lands on the
    // row's first cell and the loop ends at the next row.
    for (auto it = cells.lower_bound({row, 0}); it != cells.end() && it->first.first == row; ++it) {
        const QString* text = textOf(it->second);
        const CellStyle& style = it->second.style;
        if (!text || !style.wrap)
            continue;
        // A size of 0 stands for the default 11. A size of 16.5 gives scale 1.5, and one line then
        // needs 22.5, rounded up to 23 points.
        const double scale = style.fontSize > 0 ? style.fontSize / 11 : 1.0;
        const int lines = wrappedLines(*text, widthOfColumn(sheet, it->first.second), style.bold);
        needed = std::max(needed, linesHeight(lines, scale));
    }
    const auto set = sheet.rowHeights().find(row);
    const double current = set == sheet.rowHeights().end() ? LinePoints : set->second;
    // Strictly greater, so a row that already suffices gets no explicit height.
    if (needed > current)
        sheet.setRowHeight(row, needed);
}

void fitWords(WorkbookSheet& sheet, int row, int firstColumn, int lastColumn) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const auto cell = sheet.cells().find({row, column});
        const QString* text = cell == sheet.cells().end() ? nullptr : textOf(cell->second);
        if (!text)
            continue;
        // For a widest word of 9 this gives 9.2, rounded up to 10, which replaces a default width
        // of 8.43.
        const double needed = std::ceil(widestWord(*text, cell->second.style.bold) + Margins);
        if (needed > widthOfColumn(sheet, column))
            sheet.setColumnWidth(column, column, needed);
    }
}

void fitColumn(WorkbookSheet& sheet, int column, int firstRow, int lastRow, double minimum, double maximum) {
    QStringList texts;
    for (int row = firstRow; row <= lastRow; ++row)
        if (const auto cell = sheet.cells().find({row, column}); cell != sheet.cells().end())
            if (const QString* text = textOf(cell->second))
                texts << *text;
    const double width = columnWidth(texts, minimum, maximum);
    // Must precede the fitRow calls below, which wrap the texts in the width stored here.
    sheet.setColumnWidth(column, column, width);
    // Measuring again with a limit one higher tells a text that just fits from one that was cut
    // off. With a maximum of 40, a natural width of 40 returns 40 and stops here, while 55 returns
    // 41 and goes on to wrap.
    if (texts.isEmpty() || columnWidth(texts, 0, maximum + 1) <= maximum)
        return;
    // Comes before fitRow, which skips cells without wrapping.
    sheet.setWrap({firstRow, column, lastRow, column});
    for (int row = firstRow; row <= lastRow; ++row)
        fitRow(sheet, row);
}

} // namespace WorkbookFit
