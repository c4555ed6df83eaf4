#pragma once

#include "engine/core/ConnectionConfig.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

// The payroll files of the demo institution, so that a new user can try the monthly import: the demo's
// payroll base "pbase01.bas" and reference base "refbase2.bas", built from the demo database itself (its
// employees, services, positions, accruals, hours and assignments of September to November 2026) plus one
// further month, December 2026, which the database does not hold yet. The payroll base is current up to
// 1 December 2026.
//
// December: every employee of November with November's accruals and assignments, his payroll hours
// scaled from November's norm of 159 hours to December's 176, and one employee hired on 1 December. The
// hours the core staff report by service are no payroll data: users enter them (worked hours entry), and
// the import keeps them. So that December can be calculated right after the import, the demo database
// gets those December hours too, as users would have entered them.
namespace DemoPayroll {
inline const QString PayrollFile = QStringLiteral("pbase01.bas");
inline const QString ReferenceFile = QStringLiteral("refbase2.bas");
inline const QDate NewMonth(2026, 12, 1);
inline const QDate Actuality(2026, 12, 1);

// The two files written aside, under temporary names beside their places (removed again unless placed,
// a signal included), until place() moves them in.
class StagedBases {
public:
    StagedBases();
    StagedBases(StagedBases&&) noexcept;
    StagedBases& operator=(StagedBases&&) noexcept;
    ~StagedBases();

    // Moves both files to their places, never over a file that is there: refused (KovError) naming it.
    void place();

private:
    friend StagedBases stage(const QSqlDatabase& db, const QString& folder);
    struct Part;
    std::vector<std::unique_ptr<Part>> parts_;
};

// Refuses (KovError, naming the file) when either file is already in `folder`: the demo never replaces
// an institution's payroll files.
void refuseExisting(const QString& folder);

// Writes the two files aside in `folder` from the demo data in `db` (loaded by DatabaseCreator::loadDemo)
// and adds the core staff's December hours by service to the database, in one transaction. Throws KovError
// or DbError; the database is then as it was and no file is left behind.
StagedBases stage(const QSqlDatabase& db, const QString& folder);

// stage() and place() at once.
void write(const QSqlDatabase& db, const QString& folder);

// Where the files go: beside an embedded database's file; for a database on a server, beside the program.
QString folderFor(const ConnectionConfig& config);
} // namespace DemoPayroll
