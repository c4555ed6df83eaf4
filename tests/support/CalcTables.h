#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

// Small helpers for the calculation's tests: reading result tables as text and filling source tables.
namespace CalcTables {

// The six result tables of a calculation.
QStringList resultTables();

// The rows of `table` for calculation `npp`, every column but npp, in key order, one text per row
// ("NULL" for an empty value, doubles with all 17 digits), so that equal texts mean equal values.
QStringList rows(const QSqlDatabase& db, const QString& table, int npp);
// Rows of the given columns, in the given order, for calculation `npp` (doubles with up to 15 digits).
QStringList rows(const QSqlDatabase& db, const QString& table, int npp, const QString& columns,
                 const QString& order);

// Source rows.
void payrollService(const QSqlDatabase& db, int usl, const QVariant& kodz);
void hours(const QSqlDatabase& db, int kp, const QDate& fd, int usl, double hoursd);
void composition(const QSqlDatabase& db, int kp, const QDate& fd, int usl);
void employee(const QSqlDatabase& db, int kp, const QString& sname);
void costService(const QSqlDatabase& db, int kodusl, const QVariant& kodzp);
void expense(const QSqlDatabase& db, const QDate& fd, int usl, int kosg, int kodst, int kodmat,
             const QVariant& vol, double summa, int kvd = 4, int kodr = 1);

// Empties every source and result table, for a test that builds its case from scratch.
void clearAll(const QSqlDatabase& db);

} // namespace CalcTables
