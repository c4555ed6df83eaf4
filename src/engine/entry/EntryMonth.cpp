#include "engine/entry/EntryMonth.h"

namespace EntryMonth {

QDate first(const QDate& date) {
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate previous(const QDate& date) {
    return date.isValid() ? first(date).addMonths(-1) : QDate();
}

} // namespace EntryMonth

namespace EntryFilter {

QVariantMap employeeParams(const QDate& month, int subdivision) {
    return {{QStringLiteral("fd"), EntryMonth::first(month)},
            {QStringLiteral("owner"), subdivision},
            {QStringLiteral("md"), subdivision == 1 ? 0 : subdivision}};
}

} // namespace EntryFilter
