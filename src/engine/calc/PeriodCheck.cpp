/*
 * Turns the two dates of a calculation period into Russian text for the user: the months it
 * covers, warnings about dates inside a month, and refusals. The functions work from their
 * arguments alone and share no state, so they can be called in any order. Where a function tests
 * the period's dates, an empty result means there is nothing to say.
 */
#include "engine/calc/PeriodCheck.h"

#include <QLocale>

namespace {
QString monthName(QDate date) {
    // The locale is fixed so that the system language has no effect, and the standalone form gives
    // the nominative, "декабрь" and not "декабря".
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian.standaloneMonthName(date.month(), QLocale::LongFormat).toLower() + QLatin1Char(' ') +
           QString::number(date.year());
}

QString dayText(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}
} // namespace

QString periodMonthsText(QDate fd1, QDate fd2) {
    if (!fd1.isValid() || !fd2.isValid())
        return QString();
    // A start of 15.12.2026 goes to 01.12.2026 and then to 01.01.2027, while the end only falls
    // back to its own 1st. So 05.03 to 20.03 gives April against March, and no month is left.
    const QDate first = fd1.day() == 1 ? fd1 : QDate(fd1.year(), fd1.month(), 1).addMonths(1);
    const QDate last(fd2.year(), fd2.month(), 1);
    if (first > last)
        return QStringLiteral("ни одного месяца");
    if (first == last)
        return monthName(first);
    // Within one year the first name drops its year: section keeps what stands before the space
    // monthName puts in.
    if (first.year() == last.year())
        return QStringLiteral("%1 – %2").arg(monthName(first).section(QLatin1Char(' '), 0, 0),
                                             monthName(last));
    return QStringLiteral("%1 – %2").arg(monthName(first), monthName(last));
}

QStringList periodWarnings(QDate fd1, QDate fd2) {
    QStringList warnings;
    if (fd1.isValid() && fd1.day() != 1)
        warnings << QStringLiteral("Начало периода %1 — не первое число месяца. Расчет берет месяцы целиком, "
                                   "с первого числа: %2 в расчет не войдет, первый месяц расчета — %3.")
                        .arg(dayText(fd1), monthName(fd1), monthName(fd1.addMonths(1)));
    if (fd2.isValid() && fd2.day() != 1)
        warnings << QStringLiteral("Окончание периода %1 — не первое число месяца. Расчет берет месяцы "
                                   "целиком, с первого числа: %2 войдет в расчет полностью.")
                        .arg(dayText(fd2), monthName(fd2));
    return warnings;
}

QString invalidDateText(const QString& fieldCaption, const QString& typed) {
    return QStringLiteral("Дата «%1» указана неверно: %2. Введите существующую дату полностью, "
                          "в виде ДД.ММ.ГГГГ.")
        .arg(fieldCaption, typed);
}

QString periodRefusal(QDate fd1, QDate fd2) {
    // Validity is tested first because comparing dates means nothing while one is missing. Equal
    // dates pass.
    if (!fd1.isValid() || !fd2.isValid())
        return QStringLiteral("Не указан период расчета: заполните даты «За период с» и «по»");
    if (fd1 > fd2)
        return QStringLiteral("Начало периода расчета позже его окончания");
    return QString();
}
