#pragma once

#include "engine/audit/ChangeLog.h"

#include <QSqlDatabase>
#include <QString>

#include <map>
#include <utility>

// The names beside the codes of the change log's texts, for the reader of the log window: "сотрудник 140"
// reads "сотрудник 140 (Орехова В.А.)", "вид 2" of a cost import "вид 2 (ОБ)". Employees, payroll and
// cost services, positions and budget articles are named as the dictionaries name them now, source kinds
// by their file-name prefix and users' statuses in words. The log keeps its texts as they were written;
// a code the dictionaries do not name stays as it is.
class ChangeLogNames {
public:
    // Reads the dictionaries the texts refer to, in one snapshot.
    static ChangeLogNames read(const QSqlDatabase& db);

    // The entry with the names beside its codes.
    ChangeLog::Entry named(ChangeLog::Entry entry) const;

private:
    QString namedWhat(const QString& what) const;
    QString namedValue(const QString& value) const;

    std::map<int, QString> employees_;    // otzkpn.sname
    std::map<int, QString> services_;     // sprusl.nm: the payroll services of hours and compositions
    std::map<int, QString> costServices_; // spruslc.nm1
    std::map<int, QString> positions_;    // sprkd.nm
    std::map<std::pair<int, int>, QString> articles_; // sprst.nm1 by budget code and article
};
