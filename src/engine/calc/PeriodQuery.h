#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>

// Opens a source query of the run whose first two parameters are the period's first and last month.
QSqlQuery openPeriodQuery(const QSqlDatabase& db, const char* sql, const QDate& fd1, const QDate& fd2);
