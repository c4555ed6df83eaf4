#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The employees' book: the employees of one subdivision, and the row of a subdivision chosen in its tree
// (the tree itself is Staff::readSubdivisionTree). It only reads.
namespace EmployeeList {

// The employees (tn not 0) directly under subdivision :owner, by short name: KP, OWNER, TN, SNAME, FNAME
// and SNAMEOW (the subdivision's name). A null owner matches no row.
extern const QString OfSubdivisionSql;

// A row of otzkpn as a choice hands it back.
struct Row {
    int kp = 0;
    int owner = 0;
    QString sname;
    QString fname;
};
// The row with key `kp`, employee or subdivision; nothing when there is none. Throws DbError.
std::optional<Row> row(const QSqlDatabase& db, int kp);

} // namespace EmployeeList
