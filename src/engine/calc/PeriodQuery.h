#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>

// Opens a source query of the run whose first two parameters are the period's first and last month.
QSqlQuery openPeriodQuery(const QSqlDatabase& db, const char* sql, const QDate& fd1, const QDate& fd2);

// Whether the period holds hours a run could distribute: a row of hours other than the payroll totals
// (101, 102), which only repeat hours recorded elsewhere.
bool periodHasHours(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2);
// Whether the period holds expense lines.
bool periodHasCosts(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2);
