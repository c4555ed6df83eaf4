#pragma once

// Reads back what a written .xlsx shows beyond its values, for the workbook and report tests: column
// widths, row heights, merged ranges and each cell's format, from the package's own XML. A snapshot puts
// values and formats of every sheet into a small text table that tests compare with committed ones.

#include "engine/io/WorkbookModel.h"
#include "engine/io/WorkbookReader.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// A cell's format as the file stores it.
struct ProbedStyle {
    bool bold = false;
    double fontSize = 11;
    QString hAlign; // "", "left", "center", ...
    QString vAlign; // "", "center", ...
    bool wrap = false;
    unsigned sides = 0;   // CellSide flags of the sides with a thin line
    QString fill;         // RGB of a solid fill ("00FFFF"), empty without one
    QString numberFormat; // the format code ("0.00", "#,##0.00"), "General" when none is set

    // "b s16 hl vc w LTBR f:00FFFF", empty for the default format.
    QString code() const;
};

// How a sheet prints, as its XML says: the page header and footer (in the spreadsheet's codes), the
// orientation, and the pages across and down it is fitted to.
struct ProbedPage {
    QString header;
    QString footer;
    bool landscape = false;
    bool fitToPage = false; // without it the two below are not used
    int fitToWidth = 1;     // the format's defaults
    int fitToHeight = 1;
    QString repeatedRows; // the rows printed on every page, "$3:$3"; empty when none
};

class WorkbookProbe {
public:
    explicit WorkbookProbe(const QString& path);

    const WorkbookReader& reader() const { return reader_; }
    const SheetValues& sheet(int index) const;

    // Column widths in characters as a user sets them; row heights in points (only those set).
    std::map<int, double> columnWidths(int sheetIndex) const;
    std::map<int, double> rowHeights(int sheetIndex) const;
    QStringList merges(int sheetIndex) const; // "A1:B1"
    ProbedPage page(int sheetIndex) const;
    // The format of a cell: its own, else its row's, else the default.
    ProbedStyle style(int sheetIndex, int row, int column) const;

private:
    struct SheetXml {
        std::map<int, double> widths;
        std::map<int, double> heights;
        std::map<int, int> rowStyles;
        QStringList merges;
        ProbedPage page;
    };
    const SheetXml& sheetXml(int sheetIndex) const;

    WorkbookReader reader_;
    std::vector<ProbedStyle> cellFormats_;
    mutable std::map<int, SheetValues> sheets_;
    mutable std::map<int, SheetXml> sheetXml_;
};

QString columnLetters(int column);
QString cellName(int row, int column);

// The text table of every sheet: layout lines, then a values grid and a formats grid, one line per row
// ("4<TAB>\"211\"<TAB>...<TAB>333.33"). Texts are quoted, numbers are not.
QString workbookSnapshot(const QString& path);

// Differences between two snapshots, cell by cell ("Расчет!C4 value: 333.33 != 333.34"); empty when
// they agree.
QStringList snapshotDifferences(const QString& expected, const QString& actual);
