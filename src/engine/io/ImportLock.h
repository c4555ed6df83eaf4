#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// Makes the imports of several workstations run one after the other. The first statement of an import
// writes its kind's one row of implock, so a second import of that kind waits there until the first has
// ended. A second import that had to wait started before the first one's rows were committed: its
// statement then fails with an update conflict (or, for a lock row not yet there, on its key), and it
// starts again in a new transaction, which sees them.
namespace ImportLock {
enum Kind { Costs = 1, Payroll = 2 };

// Runs `work` in a transaction that first takes the lock row of `kind`, and commits it; a run that had to
// wait starts `work` again, each time in a new transaction, up to 20 times, and then gives up with
// KovError(busyText). Inside a transaction the caller keeps open, its snapshot cannot see what the other
// import committed: there `work` runs once, and a wait refuses the import. A failure of `work` rolls its
// transaction back and is passed on.
void run(const QSqlDatabase& db, Kind kind, const QString& busyText, const std::function<void()>& work);
} // namespace ImportLock
