#pragma once

#include "engine/io/MessageSink.h"
#include "engine/io/Progress.h"
#include "engine/payroll/Dopfunc.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The two payroll imports: the initial one, which empties and reloads employees, services, positions,
// accruals, hours and assignments for a period of months, and the monthly one, which brings one month in
// without discarding what users entered. Both read the payroll base and the reference base through a
// PayrollBaseAdapter and write through `db` in one transaction: a fatal error rolls back everything the
// import wrote, closes the bases and throws KovError, so the tables are exactly as before. A row the
// database refuses for its data in the steps that skip such rows is reported to the sink and skipped.

// Where the two bases are, as the windows and kovctl give them (paths already resolved).
struct PayrollSources {
    BaseLocation payroll;
    BaseLocation reference;
};

// What an import wrote.
struct PayrollImportSummary {
    int employeesAdded = 0;   // otzkpn rows inserted (subdivisions included)
    int servicesLoaded = 0;   // sprusl rows inserted (initial import only; the three fixed rows included)
    int positionsAdded = 0;   // sprkd rows inserted
    int accrualLines = 0;     // zpusl rows inserted
    int hoursRows = 0;        // mtusl rows inserted
    int assignmentsAdded = 0; // lsusl rows inserted
    int refusedRows = 0;      // rows the database refused, reported to the sink and skipped
};

// Both imports return what they wrote. Whatever stops one (a refused period, a base or table that would
// not open, a month after the actuality date, a database failure) is thrown as KovError, and nothing of
// the import is kept.

// The initial import for the months from..to (the days play no part in the filter).
PayrollImportSummary importPayrollInitial(QSqlDatabase db, PayrollBaseAdapter& adapter,
                                          const PayrollSources& sources, const QDate& from, const QDate& to,
                                          MessageSink& sink, Progress* progress = nullptr);

// The monthly import of the month of `month`. Refused with actualityRefusal() when `actualityDate` is
// earlier than `month` (whole dates compared, day included), naming both dates when both are dates.
PayrollImportSummary importPayrollMonth(QSqlDatabase db, PayrollBaseAdapter& adapter,
                                        const PayrollSources& sources, const QDate& month,
                                        const QDate& actualityDate, MessageSink& sink,
                                        Progress* progress = nullptr);

// "В базе зарплаты дата актуальности меньше!!"
QString actualityRefusal();
// The refusal of a month after the actuality date, naming both: "В базе зарплаты дата актуальности
// 01.12.2026, а загружается 01.01.2027".
QString actualityRefusal(const QDate& actualityDate, const QDate& month);

// The import windows' summary grids: per service code, its name and the sum of the accruals.
extern const QString InitialSummarySql; // bound :fd1, :fd2 (dates, day included)
extern const QString MonthlySummarySql; // bound :fd1 (a date)

// A payroll base path as typed (in a settings file written on Windows, say): a backslash is a folder
// separator, and a relative path is taken relative to `baseFolder`. An empty path stays empty.
QString resolvePayrollPath(const QString& typed, const QString& baseFolder);
