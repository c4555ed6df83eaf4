#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <utility>

// The cell values of one sheet of an .xlsx/.xlsm workbook. Rows and columns count from 1.
class XlsxSheet {
public:
    struct Cell {
        QVariant value;     // QString, double or bool; invalid for a cell without a value
        int styleIndex = 0; // the cell's entry in the workbook's cell formats (styles.xml cellXfs)
    };

    const QString& name() const { return name_; }
    // QString for text, double for numbers (dates too, as their serial number), bool for booleans,
    // an invalid QVariant for an empty or absent cell. A formula cell gives its stored result.
    QVariant value(int row, int column) const;
    // -1 for an absent cell.
    int styleIndex(int row, int column) const;
    // The last row and column holding a cell (0 for an empty sheet).
    int lastRow() const { return lastRow_; }
    int lastColumn() const { return lastColumn_; }
    const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }

private:
    friend class XlsxReader;
    QString name_;
    std::map<std::pair<int, int>, Cell> cells_;
    int lastRow_ = 0;
    int lastColumn_ = 0;
};

// Reads a workbook file into memory and hands out the values of its sheets. Every failure is a KovError
// whose text names the file and says what is wrong: no such file, not a workbook (any other file, an
// Excel 97-2003 .xls among them), a damaged or truncated file, no such sheet.
class XlsxReader {
public:
    explicit XlsxReader(const QString& path);
    ~XlsxReader();
    XlsxReader(const XlsxReader&) = delete;
    XlsxReader& operator=(const XlsxReader&) = delete;

    const QString& path() const { return path_; }
    QStringList sheetNames() const;
    // By name (exact, as shown on the sheet tab) or by position from 0.
    XlsxSheet sheet(const QString& name) const;
    XlsxSheet sheet(int index) const;

    // A part of the package as stored, e.g. "xl/styles.xml", for callers that look beyond the values;
    // sheetPart(i) is the part name of the i-th sheet.
    QByteArray part(const QString& partName) const;
    QString sheetPart(int index) const;

private:
    struct Package;
    struct SheetEntry {
        QString name;
        QString part;
    };

    [[noreturn]] void damaged(const QString& detail) const;
    void readWorkbook();
    void readSharedStrings();
    XlsxSheet readSheet(const SheetEntry& entry) const;

    QString path_;
    std::unique_ptr<Package> package_;
    QList<SheetEntry> sheets_;
    QString sharedStringsPart_;
    QStringList sharedStrings_;
};
