#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

// The two mappings the calculation depends on: a payroll service's calculation service (kodz of sprusl)
// and a cost service's (kodzp of spruslc). 100 stands for no particular service: "нет" for a payroll
// service, common costs for a cost service. A payroll service or cost service whose mapping is empty or
// names no calculation service drops out of the calculation with everything loaded under it.
namespace ServiceMappings {

inline constexpr int NoService = 100;

// Payroll services 101 (the payroll's total of an employee's month) and 102 (the second time table's
// hours) only repeat hours recorded elsewhere: they are never distributed and never mapped.
bool isPayrollTotal(int code);

enum class Kind { Payroll, Cost };

struct CalcService {
    int usl = 0;
    QString name;
};

struct Row {
    int code = 0; // usl of sprusl, kodusl of spruslc
    QString name;
    std::optional<int> target; // kodz / kodzp; empty when the database holds null
    double loaded = 0;         // hours (payroll) or amount (cost) of the latest loaded month
};

struct Snapshot {
    QVector<CalcService> calcServices; // spruslz, by number
    QVector<Row> payroll;              // sprusl, by code
    QVector<Row> cost;                 // spruslc, by code
    QDate payrollMonth;                // the latest month in mtusl; invalid when none is loaded
    QDate costMonth;                   // the latest month in zatr1c; invalid when none is loaded

    bool isCalcService(int usl) const;
    // Whether the row's hours or costs reach the calculation: 100 or a service of spruslz.
    bool isMapped(const std::optional<int>& target) const;
    // Whether the administrator may choose `target` for a row of this kind: a service of spruslz or
    // 100; a cost service may also be left without a mapping.
    bool isChoosable(Kind kind, const std::optional<int>& target) const;
};

struct Change {
    Kind kind = Kind::Payroll;
    int code = 0;
    std::optional<int> target;
};

// Reads both mappings, the calculation services and what the latest loaded month holds under each service,
// in one transaction. Throws DbError.
Snapshot load(const QSqlDatabase& db);

// Writes the changes in one transaction: all of them or none. Each target is checked against spruslz as
// the transaction sees it; a target that cannot be chosen, a payroll total given a calculation service or
// a service that is gone refuses the whole save with a KovError naming it.
void save(const QSqlDatabase& db, const QVector<Change>& changes);

} // namespace ServiceMappings
