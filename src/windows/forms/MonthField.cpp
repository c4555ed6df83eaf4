/*
 * The field's state is one date, value_, and the text is only a view of it: what the user types
 * counts for nothing until takeText() has parsed it. Leaving the field, Enter, the Up and Down
 * keys and the calendar button all call takeText() first, so a half-typed month is settled before
 * anything acts on it. A text that parses goes to hold(), which changes date and text together;
 * any other text is replaced by the month held before and reported through entryRefused().
 */
#include "windows/forms/MonthField.h"

#include "windows/forms/DateField.h"
#include "windows/service/Messages.h"

#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QToolButton>

namespace {
QDate monthOf(int year, int month) {
    // QDate accepts any numbers and turns invalid for an impossible month, so "13.2019" comes out
    // of here as no date and parse() refuses it.
    const QDate date(year, month, 1);
    return date.isValid() ? date : QDate();
}

// The month a word names: a unique month whose name (standing alone, as "март", or in a date, as
// "марта"; long or short) starts with the word, of at least three letters. Russian names are understood
// whatever the locale, the locale's own names too.
int monthByName(const QString& word) {
    if (word.size() < 3)
        return 0;
    int found = 0;
    for (const QLocale& locale : {QLocale(), QLocale(QLocale::Russian, QLocale::Russia)}) {
        for (int m = 1; m <= 12; ++m) {
            const QString names[] = {locale.standaloneMonthName(m, QLocale::LongFormat),
                                     locale.monthName(m, QLocale::LongFormat),
                                     locale.standaloneMonthName(m, QLocale::ShortFormat),
                                     locale.monthName(m, QLocale::ShortFormat)};
            for (QString name : names) {
                // The word arrives from parse() in lower case and without its dot, so each name is
                // brought to the same form before the comparison.
                name = name.toLower();
                if (name.endsWith(QLatin1Char('.')))
                    name.chop(1);
                if (!name.startsWith(word))
                    continue;
                // Matching the same month again through another form or the other locale is no
                // conflict. Two different months are: in a French locale "jui" begins both juin
                // and juillet, so the word names none.
                if (found != 0 && found != m)
                    return 0; // several months begin so
                found = m;
            }
        }
    }
    return found;
}
} // namespace

MonthField::MonthField(QWidget* parent) : QLineEdit(parent), button_(new QToolButton(this)) {
    button_->setArrowType(Qt::DownArrow);
    button_->setCursor(Qt::ArrowCursor);
    // The button must not take the focus: moving there with Tab would count as leaving the field
    // and emit exited().
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    // The button is a child lying over the line edit, so the margin keeps the text from running
    // under it.
    setTextMargins(0, 0, 18, 0);
    connect(button_, &QToolButton::clicked, this, &MonthField::showCalendar);
}

QString MonthField::format(const QDate& month) {
    if (!month.isValid())
        return {};
    return QLocale().standaloneMonthName(month.month(), QLocale::LongFormat) + QLatin1Char(' ') +
           QString::number(month.year());
}

std::optional<QDate> MonthField::parse(const QString& text) {
    const QString t = text.simplified().toLower();
    // Each pattern is anchored at both ends, so a text is understood whole or not at all. "3/2019"
    // fits monthYear, "2019-03" fits iso, and "мар. 2019 г." fits named, with the dot left out of
    // the captured word.
    static const QRegularExpression monthYear(QStringLiteral("^(\\d{1,2})\\s*[./-]\\s*(\\d{4})$"));
    static const QRegularExpression dayMonthYear(QStringLiteral("^(\\d{1,2})[./](\\d{1,2})[./](\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})(?:-(\\d{1,2}))?$"));
    static const QRegularExpression named(QStringLiteral("^(\\p{L}+)\\.?\\s*(\\d{4})(?:\\s*г\\.?)?$"));
    QDate month;
    if (const auto my = monthYear.match(t); my.hasMatch()) {
        month = monthOf(my.captured(2).toInt(), my.captured(1).toInt());
    } else if (const auto dmy = dayMonthYear.match(t); dmy.hasMatch()) {
        // The whole date has to exist before its month is taken: "31.02.2019" is refused although
        // a month could be read from it.
        const QDate day(dmy.captured(3).toInt(), dmy.captured(2).toInt(), dmy.captured(1).toInt());
        if (day.isValid())
            month = monthOf(day.year(), day.month());
    } else if (const auto ymd = iso.match(t); ymd.hasMatch()) {
        // The day is optional here. For "2019-03" its capture is empty and would convert to 0, an
        // invalid day, so 1 stands in.
        const QDate day(ymd.captured(1).toInt(), ymd.captured(2).toInt(),
                        ymd.captured(3).isEmpty() ? 1 : ymd.captured(3).toInt());
        if (day.isValid())
            month = monthOf(day.year(), day.month());
    } else if (const auto byName = named.match(t); byName.hasMatch()) {
        if (const int number = monthByName(byName.captured(1)))
            month = monthOf(byName.captured(2).toInt(), number);
    }
    // Years before the calendar reform or with no place in a payroll make no sense here.
    if (!month.isValid() || month.year() < 1900)
        return std::nullopt;
    return month;
}

QString MonthField::refusalText(const QString& typed) {
    return QStringLiteral("«%1» — не месяц. Введите месяц, например «март 2019» или «03.2019».")
        .arg(typed.simplified());
}

void MonthField::tellRefusals() {
    connect(this, &MonthField::entryRefused, this,
            [](const QString& text) { Msg::error(refusalText(text)); });
}

// Date and text must change together, because takeText() finds out whether anything was typed by
// comparing the text with format(value_).
void MonthField::hold(const QDate& date) {
    value_ = date;
    setText(format(value_));
}

void MonthField::setValue(const QDate& date) {
    if (!date.isValid())
        return;
    hold(keepsDay_ ? date : QDate(date.year(), date.month(), 1));
}

void MonthField::clearValue() {
    value_ = QDate();
    clear();
}

void MonthField::takeText() {
    const QString typed = text();
    // An unchanged text is not parsed again. For a field that keeps the day this matters:
    // 15.03.2019 is shown as "март 2019", and reading that back would turn it into 01.03.2019.
    if (typed == format(value_))
        return;
    if (const std::optional<QDate> month = parse(typed)) {
        hold(*month);
        return;
    }
    // The old month returns before the signal goes out, so a takeText() run while a slot shows its
    // message finds nothing left to refuse. An erased text is refused too; only clearValue()
    // empties a filled field.
    setText(format(value_));
    emit entryRefused(typed);
}

void MonthField::step(int months) {
    takeText();
    // An empty field has no month to count from and stays empty.
    if (value_.isValid())
        hold(QDate(value_.year(), value_.month(), 1).addMonths(months));
}

void MonthField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The calendar popping up, a message box or another program taking the focus do not leave the field.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    takeText();
    emit exited();
}

void MonthField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        step(1);
        return;
    case Qt::Key_Down:
        step(-1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        takeText();
        // Enter ends here and is not passed on, so it takes the month without also pressing the
        // default button of the dialog.
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void MonthField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // The button is a square two pixels inside the frame: at a height of 22 its side is 18 and it
    // starts 20 pixels from the right edge.
    const int side = height() - 4;
    button_->setGeometry(width() - side - 2, 2, side, side);
}

void MonthField::showCalendar() {
    // The typed text is settled first, so the calendar is handed the month just typed, or the
    // previous one if the text was refused.
    takeText();
    if (const auto date = chooseFromCalendar(this, value_))
        hold(QDate(date->year(), date->month(), 1)); // any day picks its month
}
