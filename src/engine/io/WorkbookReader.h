#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <utility>

// The cell values of one sheet of a workbook. Rows and columns count from 1.
class SheetValues {
public:
    struct Cell {
        QVariant value;     // QString, double or bool; invalid for a cell without a value
        int styleIndex = 0; // .xlsx: the cell's entry in the workbook's cell formats (styles.xml cellXfs)
        // A formula whose result was never calculated and stored (a workbook written by a program, not
        // saved by a spreadsheet application), or an empty stored value: the conversions refuse it.
        bool valueMissing = false;
    };
    using Cells = std::map<std::pair<int, int>, Cell>;

    SheetValues() = default;
    // `path` is the workbook's file, named in the messages of the conversions below.
    SheetValues(const QString& path, const QString& name, Cells cells);

    const QString& name() const { return name_; }
    // QString for text, double for numbers (dates too, as their serial number), bool for booleans,
    // an invalid QVariant for an empty or absent cell. A formula cell gives its stored result, an error
    // value its text ("#DIV/0!").
    QVariant value(int row, int column) const;
    // -1 for an absent cell.
    int styleIndex(int row, int column) const;
    // The last row and column holding a value (0 for an empty sheet).
    int lastRow() const { return lastRow_; }
    int lastColumn() const { return lastColumn_; }
    const Cells& cells() const { return cells_; }

    // The conversions that imports read cells with. An empty cell gives empty text, 0 and 0.0; so does
    // a text of blanks only. A cell that cannot be converted is a KovError naming the file, the sheet,
    // the cell and its content; so is a formula without a calculated value.
    //
    // Text without leading and trailing blanks and control characters; a number as its shortest decimal
    // form ("211", "1234.56"), a boolean as the sheet shows it ("ИСТИНА", "ЛОЖЬ").
    QString text(int row, int column) const;
    // A number rounded half away from zero, or a numeric text ("211", " 12,5 ") likewise; a boolean
    // gives 1 or 0.
    int wholeNumber(int row, int column) const;
    // A number, or a numeric text with a decimal point or comma; a boolean gives 1 or 0. A number that is
    // not finite or beyond what KOV stores (StoredNumber.h) is refused.
    double number(int row, int column) const;

private:
    void checkHasValue(int row, int column) const;
    double numberOf(int row, int column) const;

    QString path_;
    QString name_;
    Cells cells_;
    int lastRow_ = 0;
    int lastColumn_ = 0;
};

// Reads a workbook file (.xlsx, .xlsm or Excel 97-2003 .xls, told apart by content, not by the name)
// and hands out the values of its sheets. Every failure is a KovError whose text names the file and
// says what is wrong: no such file, not a workbook, a password-protected workbook, a damaged or
// truncated file, no such sheet.
class WorkbookReader {
public:
    enum class Format { Xlsx, Xls };

    explicit WorkbookReader(const QString& path);
    ~WorkbookReader();
    WorkbookReader(const WorkbookReader&) = delete;
    WorkbookReader& operator=(const WorkbookReader&) = delete;

    const QString& path() const { return path_; }
    Format format() const { return format_; }
    QStringList sheetNames() const;
    // By name (exact, as shown on the sheet tab) or by position from 0.
    SheetValues sheet(const QString& name) const;
    SheetValues sheet(int index) const;

    // The rows of the sheet at `index` that hold cells, in ascending order, handed out one at a time
    // without the whole sheet in memory, for imports of long sheets. `cells` holds the row's cells alone
    // (its conversions name the cell as the whole sheet's would); `share` is the part of the sheet read
    // so far, from 0 to 1. The handler returns false to stop. .xlsx rows must come in ascending order, as
    // spreadsheet applications write them; rows out of order are a damaged file. (An .xls sheet is read
    // whole by its library; the format holds at most 65,536 rows.)
    using RowHandler = std::function<bool(int row, const SheetValues& cells, double share)>;
    void readRows(int index, const RowHandler& handler) const;

    // .xlsx only, for callers that look beyond the values: a part of the package as stored, e.g.
    // "xl/styles.xml", and the part name of the i-th sheet.
    QByteArray part(const QString& partName) const;
    QString sheetPart(int index) const;

    // The file's format behind the reader; defined with the formats.
    class Source;

private:
    void checkIndex(int index) const;

    QString path_;
    Format format_ = Format::Xlsx;
    std::unique_ptr<Source> source_;
};
