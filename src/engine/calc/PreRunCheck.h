#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <vector>

// What a calculation run over months fd1..fd2 would leave out, found before the run and without writing
// anything: hours and amounts that never reach a service's hours, percentage or costs, each with the
// reason. The check works the run's arithmetic through in memory on the same source rows.
//
// Each hour is counted once. The payroll totals (services 101 and 102) are copies of hours recorded
// elsewhere and are never loaded or left out. A core employee's hours without a service (100) are his
// month's total: only what it exceeds his hours per service by is at stake. So the loaded hours are the
// hours per service, the non-core staff's hours without a service, and the core staff's excess; and
// loaded = distributed (the services' genuine hours behind their percentages) + left out, exactly.
// Hours of services 100..102 that a mapping wrongly feeds into a service are reported as errors and kept
// out of both sides. The amounts add up likewise: loaded = direct + distributed common + left out.
namespace PreRunCheck {

enum class Kind {
    // Hours
    SmallHours,          // rows of a payroll service with 0.01 hours or less: the run skips them
    UnmappedPayroll,     // a payroll service with no calculation service (kodz empty, 0, 100 or out of range)
    NoNonCoreStaff,      // a calculation service with loaded hours that no non-core employee works on
    NoPercentage,        // a service whose hours are 0.1 or less: it gets no percentage
    CoreUnassigned,      // unassigned hours (code 100) of core staff: not distributed
    ExcludedByCode4,     // unassigned hours of an employee whose only payroll service is code 4
    NoComposition,       // unassigned hours of an employee with no service composition in the period
    CompositionUnmapped, // unassigned hours of an employee whose composition maps to no calculation service
    NotDistributed,      // the part of an employee's unassigned hours his shares do not add up to
    // Money
    OtherActivity, // expense lines of a kind of activity other than 4
    UnmappedCost,  // expense lines of a cost service with no kodzp (or none in range, or no row)
    CommonLeftOut, // a common cost line, or the part of it, that no service's share takes
    // Notes: counted by the run, but worth a look
    HighServiceCode,  // a calculation service code above 29
    UnassignedMapped, // payroll code 100 itself mapped to a calculation service: counted twice there
    TotalMapped,      // a payroll total (101, 102) mapped to a calculation service: distorts the shares
    NoCostGroup, // expense lines whose code has no cost group: the normative counts them under ИНЗ/ПНЗ
};

struct Line {
    Kind kind;
    int code = 0; // payroll service, calculation service, employee kp, cost service or kind of activity
    QString name; // its name, where it has one
    double hours = 0;
    double amount = 0;
    QString detail; // what else the line needs to say (a common line's key, the hours of an employee)

    // True for hours and amounts the run leaves out; false for a note.
    bool leftOut() const { return kind < Kind::HighServiceCode; }
    // The line as the user reads it.
    QString text() const;
};

struct Result {
    QDate fd1;
    QDate fd2;
    std::vector<Line> lines;     // hours first, then money, then notes
    double loadedHours = 0;      // every hour the run is meant to distribute, each once
    double distributedHours = 0; // of them, the hours behind the services' percentages
    double loadedAmount = 0;     // every expense of the period
    bool hasHours = false;       // the period holds rows of hours
    bool hasCosts = false;       // the period holds expense lines

    double hoursLeftOut() const;
    double amountLeftOut() const;
    // One sentence on the whole: the totals; "Ничего не теряется" when nothing is left out; that the
    // period holds no hours or no costs, when so.
    QString summary() const;
    // The whole list as text, one line each, then the summary.
    QString report() const;
};

// The period's check. Reads in one snapshot transaction that it rolls back: nothing is written. A period
// with an invalid date or ending before it starts is refused (KovError); a database failure throws
// DbError.
Result check(QSqlDatabase db, const QDate& fd1, const QDate& fd2);

} // namespace PreRunCheck
