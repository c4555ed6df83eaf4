#pragma once

#include "engine/calc/ServiceColumns.h"
#include "engine/core/Db.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <map>
#include <vector>

// What the two calculation reports read, each result table of the number once, into memory. A report
// reads inside one ReportSnapshot, so a run of the same number committed meanwhile never mixes into it.

// The text a report of a number missing from the journal is refused with (window and kovctl alike).
QString missingCalculationText(int npp);

class CalculationMissing : public KovError {
public:
    explicit CalculationMissing(int npp) : KovError(missingCalculationText(npp)) {}
};

// One snapshot transaction for the whole of a report's reading. Firebird starts a transaction with
// snapshot (concurrency) isolation unless told otherwise, and the driver starts them so: every read
// inside sees the database as it was when the snapshot began. The report only reads; finish() ends it.
class ReportSnapshot {
public:
    // Begins the snapshot and refuses (CalculationMissing) a number that is not in the journal.
    ReportSnapshot(const QSqlDatabase& db, int npp);
    void finish() { tx_.commit(); }

private:
    TransactionScope tx_;
};

// A cost line of the cost report: its budget code (null for a direct line whose article is missing from
// sprst), the article's name and its amounts per service.
struct CostLine {
    QVariant kosg;
    QString article;
    ServiceLine values;
};

// The common lines (rszatrr): per line the shares in its service slots and its own amount as the extra
// value; in the order of the budget code and article.
std::vector<CostLine> readCommonCostLines(const QSqlDatabase& db, int npp, const ServiceColumns& services);
// The direct lines (rszatrz), one per article and material; a line whose article is missing from sprst
// shows zeros.
std::vector<CostLine> readDirectCostLines(const QSqlDatabase& db, int npp, const ServiceColumns& services);

// One calculation service's costs: its direct costs (rszatrz) and its shares of the common costs (rszatrr).
struct ServiceCosts {
    double direct = 0;
    double common = 0;
};
// The costs of every service code below 100 (100 holds a common line's own amount) that has any, whether
// the service list holds the code or not.
std::map<int, ServiceCosts> readServiceCosts(const QSqlDatabase& db, int npp);

// An employee's line of the hours report.
struct EmployeeLine {
    QString name;
    QVariant tn;
    QVariant kp; // null for a core employee missing from otzkpn
    ServiceLine values;
};

// Non-core staff (rskpur): distributed hours per service, the unassigned hours as the extra value; in
// name order, equal names by key.
std::vector<EmployeeLine> readNonCoreLines(const QSqlDatabase& db, int npp, const ServiceColumns& services);
// Core staff (rskpuz): loaded hours per service, the worked hours (their total) as the extra value.
std::vector<EmployeeLine> readCoreLines(const QSqlDatabase& db, int npp, const ServiceColumns& services);

// Each employee's position name in `month` (lsusl of that month, the row of the lowest service code
// that names a position); empty when `month` is invalid.
std::map<int, QString> readPositions(const QSqlDatabase& db, QDate month);
