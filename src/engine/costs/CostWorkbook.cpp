#include "engine/costs/CostWorkbook.h"

#include "engine/core/KovError.h"
#include "engine/io/WorkbookReader.h"

namespace {
constexpr int FirstDataRow = 6;
constexpr int ProgressEvery = 256; // rows

enum Column { B = 2, C = 3, E = 5, F = 6, G = 7, H = 8, I = 9, J = 10, K = 11, L = 12 };

// The cells are converted in the order the import has always read them, so the first cell that cannot be
// converted is the one reported.
CostRow costRow(const SheetValues& cells, int row) {
    CostRow r;
    r.sheetRow = row;
    r.service = cells.text(row, C);
    r.kosg = cells.wholeNumber(row, E);
    r.kvd = cells.wholeNumber(row, F);
    r.article = cells.text(row, G);
    const QString code = cells.text(row, K);
    if (code.size() >= 3) {
        r.materialCode = code;
        r.unit = cells.text(row, L);
        r.materialName = cells.text(row, J);
        r.vol = cells.number(row, I);
    }
    r.summa = cells.number(row, H);
    return r;
}
} // namespace

int readCostRows(const WorkbookReader& reader, const std::function<void(const CostRow&)>& handler,
                 const std::function<void(double share)>& progress) {
    int expected = FirstDataRow;
    reader.readRows(0, [&](int row, const SheetValues& cells, double share) {
        if (row < FirstDataRow)
            return true;
        // A row without cells is not handed out: the expected row is empty, and so is its column B.
        if (row > expected)
            return false;
        CostRow data;
        try {
            if (cells.wholeNumber(row, B) == 0)
                return false;
            data = costRow(cells, row);
        } catch (const KovError& e) {
            throw KovError(QStringLiteral("Строка %1: %2").arg(row).arg(e.text()));
        }
        handler(data);
        ++expected;
        if (progress && (expected - FirstDataRow) % ProgressEvery == 0)
            progress(share);
        return true;
    });
    return expected - FirstDataRow;
}
