#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// A fingerprint of what a calculation over fd1..fd2 reads: the period's hours and service compositions,
// its expense lines, and the two mappings (payroll services and cost services to calculation services).
// A run stores it; when the inputs change afterwards (one hour edited, a mapping changed, a month
// re-imported), the fingerprint changes and the journal marks the calculation.
namespace InputFingerprint {

QString compute(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2);

// A condition for a statement over rsjrn (alias rs): true where the inputs have changed since the run.
inline const QString ChangedSql = QStringLiteral("rs.inhash is not null and rs.inhash is distinct from "
                                                 "(select fp from kov_inputs(rs.fd1, rs.fd2))");

// "исходные данные изменены после расчета"
inline const QString ChangedMark = QStringLiteral("исходные данные изменены после расчета");

} // namespace InputFingerprint
