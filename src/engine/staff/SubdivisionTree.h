#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The subdivision tree of `otzkpn`, read in one statement rather than one query per node.
namespace Staff {

struct TreeRow {
    int kp = 0;
    int owner = 0; // 0 at the top
    QString sname; // as stored, trailing blanks included
};

// Every node of the tree: the top-level rows (owner 0, employees at the top included) and the subdivisions
// below them (tn 0, owner not 0), ordered by name (then by key, so equal names keep one order). Taken in
// this order, each node's children come by name, as the tree lists them. Rows with a null owner or tn are
// no nodes. Throws DbError.
QList<TreeRow> readSubdivisionTree(const QSqlDatabase& db);

struct Subdivision {
    int kp = 0;
    QString name; // trimmed
};
// The subdivision a row of otzkpn stands for: the row itself when it is a subdivision (tn 0), an
// employee's owner otherwise; nothing when the key or the employee's owner is not in otzkpn. Throws
// DbError.
std::optional<Subdivision> subdivisionOf(const QSqlDatabase& db, int kp);

} // namespace Staff
