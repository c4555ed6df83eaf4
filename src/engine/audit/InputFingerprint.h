#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// A fingerprint of what a calculation over fd1..fd2 reads: the period's hours and service compositions,
// its expense lines, and the two mappings (payroll services and cost services to calculation services).
// A run stores it; when the inputs change afterwards (one hour edited, a mapping changed, a month
// re-imported with other figures), the fingerprint changes and the journal marks the calculation.
//
// The database keeps it as its inputs are written: each transaction that writes an input row adds, at its
// commit, the changes of a count and of a sum of row hashes for each month it touched (table inpdig, never
// updated in place, so workstations editing one month never conflict). Reading it sums those few rows.
namespace InputFingerprint {

QString compute(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2);

// The fingerprint, and how many of the rows it was summed from a compaction would remove.
struct Reading {
    QString fingerprint;
    int surplus = 0;
};
Reading read(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2);

// Beyond this many surplus rows a run compacts its period's figures (below it, reading them costs less
// than the commit of a compaction).
constexpr int CompactAbove = 200;

// Sums the period's figures into one row per source and month, so that reading them stays cheap however
// many edits were made. In its own transaction; a workstation compacting the same rows at the same
// moment may win instead, which changes nothing (the rows are compacted either way).
void compact(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2);

// A condition for a statement over rsjrn (alias rs): true where the inputs have changed since the run.
inline const QString ChangedSql = QStringLiteral("rs.inhash is not null and rs.inhash is distinct from "
                                                 "(select fp from kov_input_digest(rs.fd1, rs.fd2))");

// "исходные данные изменены после расчета"
inline const QString ChangedMark = QStringLiteral("исходные данные изменены после расчета");

} // namespace InputFingerprint
