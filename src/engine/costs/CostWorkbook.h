#pragma once

#include <QString>

#include <functional>

class WorkbookReader;

// The reading step of the cost import: the data rows of a cost workbook, converted as the import reads
// them, without the database.

// One data row of the first sheet. Texts are trimmed.
struct CostRow {
    int sheetRow = 0;     // the row's number on the sheet
    QString service;      // C: the cost service's name
    int kosg = 0;         // E: the KOSGU code
    int kvd = 0;          // F: the kind of activity
    QString article;      // G: the article's name
    double summa = 0;     // H: the amount
    QString materialCode; // K: the material's code in the accounting system; empty when shorter than 3
    // Read only with a material code: otherwise empty and 0.
    QString unit;         // L: the unit of measure's name
    QString materialName; // J: the material's name
    double vol = 0;       // I: the quantity

    bool hasService() const { return service.size() >= 3; }
    bool hasMaterial() const { return !materialCode.isEmpty(); }
};

// Reads the first sheet of the workbook from row 6 up to the first row whose column B converts
// to 0 (an empty row included), handing each data row to `handler` as it is read, so the sheet is never
// held whole. `progress`, when given, hears the part of the sheet read so far (0 to 1) every few hundred
// rows. Returns the number of data rows. Throws KovError when the sheet cannot be read or a cell cannot be
// converted; the text names the sheet row and the cell. What `handler` throws passes unchanged.
int readCostRows(const WorkbookReader& reader, const std::function<void(const CostRow&)>& handler,
                 const std::function<void(double share)>& progress = {});
