#pragma once

#include "engine/io/BulkInsert.h"

#include <QString>

#include <vector>

// The six tables a calculation writes under its number: their names and the columns a run fills, in
// the order the run writes them. The journal clears them, the run and the benchmark fill them.
namespace ResultTables {

struct Table {
    const char* name;
    std::vector<BulkInsert::Column> columns;
};

// An employee's hours on a service: loaded (rskpuz) or distributed (rskpur).
const std::vector<BulkInsert::Column>& employeeHoursColumns();
// The loaded hours per service (rschu).
const std::vector<BulkInsert::Column>& serviceHoursColumns();
// The hours, loaded hours and percentage per service (rschur).
const std::vector<BulkInsert::Column>& serviceSharesColumns();
// A cost line of a service: direct (rszatrz) or distributed (rszatrr).
const std::vector<BulkInsert::Column>& costColumns();

// All six, in the order a run writes them.
const std::vector<Table>& all();

// The per-service results of a calculation (:npp), as the calculation window shows them and kovctl
// prints them: usl, nmkl, ch (distributed hours), chz (loaded hours), proc, in service order.
extern const QString ServiceSharesSql;

// The distributed hours of a calculation (:npp) by employee and service, as the calculation window shows
// them: npp, sname (the employee's short name), usl, hours, kp (hidden: it finds the hours' origin); by
// name, then service.
extern const QString EmployeeHoursSql;

// The cost lines of a calculation (:npp) as the calculation window shows them, both in one layout: npp,
// kosg, nm1 (the article's name, and the material's after it), usl, summa, vol (null where the line has no
// quantity), then kosg, kodst, kodmat (hidden: with usl they find the line's sources).
// The distributed lines (the common lines, service 100, and each service's share), by KOSGU code, then
// article name.
extern const QString DistributedCostsSql;
// The direct lines, of one service each, by service, then KOSGU code and article name.
extern const QString DirectCostsSql;

} // namespace ResultTables
