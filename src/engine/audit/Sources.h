#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <vector>

// Where a calculation's figures come from. A cost row of a calculation (a direct cost of a service,
// rszatrz, or a common cost line and its shares, rszatrr) is traced to the cost lines of its period and
// from them to the workbook rows they were imported from (zatsrc); an employee's hours to his hours rows
// and what wrote them (a payroll import, or a user, as the change log tells), and his accruals to the
// payroll base records they were read from (zpusl.srcf, srcr). Amounts are compared in
// kopecks, so that the rows behind a figure add up to it exactly.
namespace Sources {

// What a line without a recorded source shows in place of its file.
inline const QString NotRecorded = QStringLiteral("источник не записан");

enum class CostKind {
    Direct,     // rszatrz: a cost line of one service
    Distributed // rszatrr: a common cost line (service 100) or a service's share of it
};

// A cost row of a calculation, by its key in its result table.
struct CostRowKey {
    CostKind kind = CostKind::Direct;
    int usl = 0; // the calculation service (100: the common line itself)
    int kosg = 0;
    int kodst = 0;
    int kodmat = 0;
};

// One workbook row behind a cost row; a cost line without recorded rows gives one of these with an
// empty file.
struct CostSourceLine {
    QDate month;           // the cost line's month
    int kodr = 0;          // its kind of source (1 ПР, 2 ОБ, 3 НА)
    QString file;          // the workbook's file name; empty: not recorded
    QString sheet;         // its sheet
    int row = 0;           // the sheet row (0 when not recorded)
    qint64 rowKopecks = 0; // the row's own amount
    qint64 kopecks = 0;    // what of it the cost row holds: all of it, or the share of a service
    double vol = 0;        // the row's quantity

    bool recorded() const { return !file.isEmpty(); }
    QString where() const; // "file, лист sheet, строка N", or NotRecorded
};

struct CostSources {
    CostRowKey key;
    qint64 kopecks = 0; // the cost row's amount as the calculation holds it
    std::vector<CostSourceLine> lines;

    qint64 linesKopecks() const;
    // The rows account for the amount to the kopeck (they do not when the cost lines changed since the run).
    bool complete() const { return linesKopecks() == kopecks; }
};

// Kopecks of an amount, rounded half away from zero.
qint64 kopecksOf(double amount);

// The sources of one cost row of calculation `npp`; a row the calculation does not hold has amount 0.
// Throws KovError when the calculation is not in the journal.
CostSources ofCost(const QSqlDatabase& db, int npp, const CostRowKey& key);
// The sources of every cost row of the calculation: its direct rows, then its distributed rows, each in
// the order of budget code, article, material and service. Reads the period's cost lines once.
std::vector<CostSources> ofAllCosts(const QSqlDatabase& db, int npp);

// One hours row of an employee over a calculation's period, and what wrote it.
struct HoursRow {
    QDate month;
    int usl = 0; // the payroll service (100: hours to distribute, 101: the payroll's total)
    double hours = 0;
    QString origin; // "загрузка зарплаты …", "введено пользователем …" or NotRecorded
};

// One accrual of an employee over a calculation's period, and the payroll record it was read from.
struct AccrualRow {
    QDate month;
    int usl = 0;        // the payroll service (100: not assigned to one, 101: without a source code)
    int kod = 0;        // the kind of payment
    qint64 kopecks = 0; // its amount
    QString file;       // the payroll base file and its table ("pbase01.bas:zpzp"); empty: not recorded
    int record = 0;     // the record's number in that table, from 1

    bool recorded() const { return !file.isEmpty(); }
};

struct HoursSources {
    int kp = 0;
    QString employee; // his name
    std::vector<HoursRow> rows;
    std::vector<AccrualRow> accruals;

    qint64 accrualsKopecks() const;
};

// The hours rows of employee `kp` over the period of calculation `npp`, in month and service order, and
// his accruals of the period with their payroll records, in month, service and payment order.
HoursSources ofHours(const QSqlDatabase& db, int npp, int kp);

} // namespace Sources
