#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>

// The monthly service composition (lsusl): the services below 100 an employee works on in a month. The
// payroll imports write the month's rows with the employee's position; those rows decide who is listed.
// Rows added here carry the employee's position in the month where he has one, and copied rows the
// position they had. Every month given is taken as the first day of its month.
class ServiceComposition {
public:
    explicit ServiceComposition(QSqlDatabase db);

    // The month the window opens on: the latest month in lsusl; invalid when lsusl is empty.
    QDate openingMonth() const;

    // The employees of a month (columns KP, SNAME, TN, NM): one row per employee and position among the
    // month's rows that carry a position, by short name. Parameters: EntryFilter::employeeParams.
    static const QString EmployeesSql;
    // The services of an employee in a month (USL, NM), by code; parameters fd and kp.
    static const QString ServicesSql;
    static QVariantMap servicesParams(const QDate& month, std::optional<int> kp);
    // The services that can be added (USL, NM): codes below 100, by code.
    static const QString DictionarySql;

    // Adds the service to the employee's month unless he has it there already; true when a row was added.
    bool addOne(int kp, const QDate& month, int usl);
    // Adds every service below 100 that the employee lacks in the month, in one transaction: all of them
    // or, when one fails, none. Returns how many rows were added.
    int addAll(int kp, const QDate& month);
    // Removes the service from the employee's month, whoever wrote the row; returns the rows removed.
    int remove(int kp, const QDate& month, int usl);

    enum class CopyOutcome {
        Copied,           // the previous month's services were added
        ListNotEmpty,     // the employee has services in the month already (or is no employee)
        NothingLastMonth, // the previous month holds no service of the employee
    };
    struct CopyResult {
        CopyOutcome outcome;
        int rows = 0;
    };
    // Gives an employee with no services in the month those of the month before, in one transaction.
    CopyResult copyFromPreviousMonth(int kp, const QDate& month);

private:
    bool has(int kp, const QDate& fd, int usl) const;
    void insert(int kp, const QDate& fd, int usl, const QVariant& k, const QVariant& kd);
    // A position of the employee's rows in the month; null when none has one.
    QVariant positionIn(int kp, const QDate& fd) const;
    QSqlDatabase db_;
};
