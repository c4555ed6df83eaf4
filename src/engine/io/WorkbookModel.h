#pragma once

#include <QString>

#include <compare>
#include <deque>
#include <functional>
#include <map>
#include <variant>
#include <vector>

// A workbook held in memory while a report builds it, formatted the way a spreadsheet application
// formats ranges: a format given to a range reaches every cell of the range (empty ones included) and
// keeps what the cell had before; a cell first written in a formatted row takes the row's format.
// writeWorkbook (WorkbookWriter.h) turns it into a file. Rows and columns count from 1.

enum class HAlign { General, Left, Center };
enum class VAlign { Bottom, Center };
// How a number shows: as typed, with two decimals ("0.00"), or with two decimals and thousands grouped
// ("#,##0.00", which a Russian spreadsheet shows as "# ##0.00").
enum class NumberFormat { General, TwoDecimals, Grouped };

// The four lines a cell can carry; a range's six border kinds map onto them (see setBorders).
enum CellSide : unsigned { SideLeft = 1, SideTop = 2, SideBottom = 4, SideRight = 8 };

struct CellStyle {
    bool bold = false;
    double fontSize = 0; // 0: the workbook's default font size
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    unsigned sides = 0;     // CellSide flags, thin continuous lines
    int fillColorIndex = 0; // 0: no fill; else an index of the standard colour palette
    NumberFormat numberFormat = NumberFormat::General;

    auto operator<=>(const CellStyle&) const = default;
    bool isDefault() const { return *this == CellStyle{}; }
};

struct CellRange {
    int firstRow = 1, firstColumn = 1, lastRow = 1, lastColumn = 1;

    static CellRange cell(int row, int column) { return {row, column, row, column}; }
};

// The border kinds of a range, as a spreadsheet application names them.
enum RangeBorder : unsigned {
    EdgeLeft = 1,
    EdgeTop = 2,
    EdgeBottom = 4,
    EdgeRight = 8,
    InsideVertical = 16,
    InsideHorizontal = 32,
    AllBorders = 63,
};

using CellValue = std::variant<std::monostate, QString, double>;

struct WorkbookCell {
    CellValue value;
    CellStyle style;
};

class WorkbookSheet {
public:
    explicit WorkbookSheet(const QString& name) : name_(name) {}

    const QString& name() const { return name_; }

    // Text cells; an empty text leaves the cell empty (its format stays).
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);

    void setColumnWidth(int firstColumn, int lastColumn, double width); // in characters
    void setRowHeight(int row, double points);

    // Range formats.
    void setBold(const CellRange& range);
    void setFontSize(const CellRange& range, double size);
    void setAlignment(const CellRange& range, HAlign h, VAlign v);
    void setHorizontalAlignment(const CellRange& range, HAlign h);
    void setWrap(const CellRange& range);
    // RangeBorder flags: the edges draw on the range's outer cells, the inside kinds between its cells.
    void setBorders(const CellRange& range, unsigned borders);
    void setFill(const CellRange& range, int colorIndex);
    void setNumberFormat(const CellRange& range, NumberFormat format);
    void merge(const CellRange& range);

    // Printing: landscape pages, and the columns fitted to this many pages across (0: not fitted).
    void setLandscape() { landscape_ = true; }
    void setFitToPagesWide(int pages) { fitToPagesWide_ = pages; }
    bool landscape() const { return landscape_; }
    int fitToPagesWide() const { return fitToPagesWide_; }
    // The printed page's header and footer, in the spreadsheet's codes ("&L" left part, "&C" centre, "&R"
    // right; "&P" the page, "&N" the number of pages); a literal "&" is written "&&".
    void setPageHeader(const QString& text) { pageHeader_ = text; }
    void setPageFooter(const QString& text) { pageFooter_ = text; }
    const QString& pageHeader() const { return pageHeader_; }
    const QString& pageFooter() const { return pageFooter_; }
    // Rows printed again at the top of every page (a table's headings); none while firstRow is 0.
    void setRepeatedRows(int firstRow, int lastRow) { repeatedRows_ = {firstRow, lastRow}; }
    std::pair<int, int> repeatedRows() const { return repeatedRows_; }

    // Whole-row format: the row's existing cells and every cell written in it later.
    void formatRow(int row, const std::function<void(CellStyle&)>& change);

    // What was built, for the writer.
    const std::map<std::pair<int, int>, WorkbookCell>& cells() const { return cells_; }
    const std::map<int, double>& columnWidths() const { return columnWidths_; }
    const std::map<int, double>& rowHeights() const { return rowHeights_; }
    const std::map<int, CellStyle>& rowStyles() const { return rowStyles_; }
    const std::vector<CellRange>& merges() const { return merges_; }

    // The cell's value, empty when the cell holds none.
    CellValue value(int row, int column) const;
    CellStyle style(int row, int column) const;

private:
    WorkbookCell& cell(int row, int column);
    void formatRange(const CellRange& range,
                     const std::function<void(CellStyle&, int row, int column)>& change);

    QString name_;
    std::map<std::pair<int, int>, WorkbookCell> cells_;
    std::map<int, double> columnWidths_;
    std::map<int, double> rowHeights_;
    std::map<int, CellStyle> rowStyles_;
    std::vector<CellRange> merges_;
    bool landscape_ = false;
    int fitToPagesWide_ = 0;
    QString pageHeader_;
    QString pageFooter_;
    std::pair<int, int> repeatedRows_{0, 0};
};

class Workbook {
public:
    // Sheets stay where they are while others are added, so references to them remain valid.
    WorkbookSheet& addSheet(const QString& name);
    const std::deque<WorkbookSheet>& sheets() const { return sheets_; }

private:
    std::deque<WorkbookSheet> sheets_;
};
