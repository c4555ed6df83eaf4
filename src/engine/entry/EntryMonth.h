#pragma once

#include <QDate>
#include <QVariantMap>

// The month and the subdivision filter of the data-entry windows. Whatever day of a month is entered,
// rows are written and looked up under the first day of that month: a row under any other day would be
// seen by no import, no calculation and no other window.
namespace EntryMonth {
// The first day of the date's month; an invalid date stays invalid.
QDate first(const QDate& date);
// The first day of the month before the date's month (December of the year before for January).
QDate previous(const QDate& date);
} // namespace EntryMonth

namespace EntryFilter {
// The parameters fd, owner and md of an employee list: the month's first day, the subdivision whose
// employees are listed, and md = 0 for "everyone" (no subdivision chosen, or subdivision 1, the whole
// institution).
QVariantMap employeeParams(const QDate& month, int subdivision);

// Opens an employee list's statement: the subdivision :owner and every subdivision below it, as the rows
// (kp) of `subtree`. Each level is one step down the owners; owners that run in a circle (which payroll
// data should never hold) end at a fixed depth instead of looping.
QString subtreeCte();
// The condition of an employee list on its otzkpn alias `kpn`: everyone (md 0) or the subtree's employees.
QString inSubtree();
} // namespace EntryFilter
