/*
 * Reduces dates to month keys and builds the subdivision filter, whose CTE, condition and
 * parameters must go into one statement together.
 */
#include "engine/entry/EntryMonth.h"

namespace EntryMonth {

QDate first(const QDate& date) {
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

// Going to the first day before subtracting turns 31 March into 1 February.
QDate previous(const QDate& date) {
    return date.isValid() ? first(date).addMonths(-1) : QDate();
}

} // namespace EntryMonth

namespace EntryFilter {

// A row that owns itself is skipped, as it would otherwise join itself again at each level.
QString subtreeCte() {
    return QStringLiteral("with recursive subtree (kp, depth) as (\n"
                          "  select cast(:owner as integer), 0 from rdb$database\n"
                          "  union all\n"
                          "  select o.kp, s.depth+1 from otzkpn o join subtree s on o.owner=s.kp\n"
                          "  where o.tn=0 and o.kp<>o.owner and s.depth<64)\n");
}

QString inSubtree() {
    return QStringLiteral("(0=:md or kpn.owner in (select kp from subtree))");
}

// Subdivisions 0 and 1 both give md 0, while 5 gives md 5.
QVariantMap employeeParams(const QDate& month, int subdivision) {
    return {{QStringLiteral("fd"), EntryMonth::first(month)},
            {QStringLiteral("owner"), subdivision},
            {QStringLiteral("md"), subdivision == 1 ? 0 : subdivision}};
}

} // namespace EntryFilter
