#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// Opens a source query of the run whose first two parameters are the period's first and last month.
QSqlQuery openPeriodQuery(const QSqlDatabase& db, const char* sql, const QDate& fd1, const QDate& fd2);

// A source query of the run in two parts, its select list and the rest (from ... group by, the period's
// first and last month its first two parameters), so that the same statement can be read row by row or
// written straight into a result table.
struct PeriodSelection {
    const char* columns;
    const char* rest;

    QString sql() const;
};
QSqlQuery openPeriodQuery(const QSqlDatabase& db, const PeriodSelection& selection, const QDate& fd1,
                          const QDate& fd2);

// Writes the rows the selection selects into `target` ("table (columns)": the selection's columns, then
// the constants of `constants`, then the calculation's number) in one statement inside the database, so
// that no row travels. False, with nothing written, when the database refuses a row for its data: the
// caller then writes them one by one, to report each refusal as a run does. Other failures throw DbError.
bool insertPeriodSelection(const QSqlDatabase& db, const QString& target, const PeriodSelection& selection,
                           const QString& constants, int npp, const QDate& fd1, const QDate& fd2);

// Whether the period holds hours a run could distribute: a row of hours other than the payroll totals
// (101, 102), which only repeat hours recorded elsewhere.
bool periodHasHours(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2);
// Whether the period holds expense lines.
bool periodHasCosts(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2);
