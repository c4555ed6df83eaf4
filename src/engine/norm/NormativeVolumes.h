#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

class Progress;

// The volumes of the services of a calculation (table nrmvol): what the normative per unit divides by and
// what the financial provision multiplies by.
struct ServiceVolume {
    int usl = 0;
    QString unit;     // name of the unit of measure
    QString okei;     // its OKEI code
    QString registry; // registry number of the service; empty: the service's code in the classifier
    std::optional<double> actual;
    std::optional<double> planned;
    double fee = 0; // fee per unit where the service is partly paid
    double kSector = 1;
    double kTerritory = 1;

    bool operator==(const ServiceVolume&) const = default;
};

namespace NormativeVolumes {

// The stored volumes of calculation `npp`, by service.
std::vector<ServiceVolume> read(const QSqlDatabase& db, int npp);
// The stored volume of one service, if any.
std::optional<ServiceVolume> find(const QSqlDatabase& db, int npp, int usl);

// A line of the volumes window: every calculation service with what calculation `npp` stores for it (a
// service without a stored row has empty volumes and coefficients of 1).
struct VolumeLine {
    ServiceVolume volume;
    QString name;
    QString classifierCode; // the service's code in the classifier: the registry number by default
    bool stored = false;
};
std::vector<VolumeLine> lines(const QSqlDatabase& db, int npp);

// The one way volumes are written: every row is checked first (the calculation is in the journal, the
// service is a calculation service, volumes and the fee not below 0, coefficients above 0), then all rows
// are added or replaced in one transaction. A refusal throws KovError (CalculationMissing for the number)
// naming the row; nothing is written then.
void write(const QSqlDatabase& db, int npp, const std::vector<ServiceVolume>& rows);

// The volumes of the latest calculation before `npp` that has any, for the services of `npp` that have
// none yet; returns the number of that calculation (0 when there is none) and writes through write().
int copyFromPrevious(const QSqlDatabase& db, int npp);

// The fixed layout of a volumes workbook: the first sheet, a heading in row 1, then one service a row.
// Columns: A service code, B its name (not read), C registry number, D unit, E OKEI code, F actual
// volume, G planned volume, H fee per unit, I Kотр, J Kтер. An empty code ends nothing: the row is
// skipped. Empty volumes stay not given, an empty fee is 0 and empty coefficients 1. A cell that is not
// a number is a KovError naming the cell.
std::vector<ServiceVolume> readWorkbook(const QString& path);
inline constexpr int WorkbookColumns = 10;
QStringList workbookHeadings();

// Reads the workbook and writes its rows into calculation `npp`; returns how many were written.
int importWorkbook(const QSqlDatabase& db, int npp, const QString& path);

} // namespace NormativeVolumes
