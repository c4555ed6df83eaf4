#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>

// The hours an employee worked on each service in a month (mtusl.hoursd), as users enter them. Service
// 101 holds the employee's payroll total, written by the monthly payroll import and only read here.
// Every month given is taken as the first day of its month.
class WorkedHours {
public:
    explicit WorkedHours(QSqlDatabase db);

    // The month the window opens on: the latest month with hours (other than the payroll totals); the
    // fallback month when there are none.
    QDate openingMonth() const;
    static inline const QDate FallbackMonth{2019, 1, 1};
    // The service code of the payroll total.
    static constexpr int PayrollTotal = 101;
    // The service code of hours without a service.
    static constexpr int NoService = 100;

    // The employees with any hours row in a month (columns KP, SNAME, TN, NM): one row per employee and
    // position of his positioned composition rows of the month (an empty position without any), by short
    // name. Parameters: EntryFilter::employeeParams.
    static const QString EmployeesSql;
    // Every service below 101 with the employee's hours in the month, empty where he has no row
    // (USL1, NM, HOURSD), by code; parameters fd and kp. Service 100 without a name of its own is
    // "Без услуги".
    static const QString HoursSql;
    static QVariantMap hoursParams(const QDate& month, std::optional<int> kp);

    // The employee's payroll total of the month; nothing when the import wrote none.
    std::optional<double> payrollTotal(int kp, const QDate& month) const;

    enum class Posted { Inserted, Updated };
    // Writes the hours of one service: a new row, or the existing row updated (0 is written, never a
    // delete). Throws KovError for the payroll total's code or above and for hours that are negative or
    // no number, DbError when the database refuses.
    Posted post(int kp, const QDate& month, int usl, double hours);

private:
    QSqlDatabase db_;
};
