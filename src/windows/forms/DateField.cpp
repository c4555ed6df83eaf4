/*
 * A masked line edit for dates with a small button laid over its right end that opens a calendar.
 * The text is the only state: value() parses it at each call, and a day picked in the calendar is
 * written back through setValue().
 */
#include "windows/forms/DateField.h"

#include <QCalendarWidget>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

namespace {
const QString Format = QStringLiteral("dd.MM.yyyy");
}

DateField::DateField(QWidget* parent) : QLineEdit(parent), button_(new QToolButton(this)) {
    // The mask admits digits only but does not check the date: 31.02.2024 can be typed and is
    // found out by value().
    setInputMask(QStringLiteral("99.99.9999;_"));
    button_->setArrowType(Qt::DownArrow);
    button_->setCursor(Qt::ArrowCursor);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    // Keeps the text from running under the button, which lies inside the field.
    setTextMargins(0, 0, 18, 0);
    connect(button_, &QToolButton::clicked, this, &DateField::showCalendar);
}

// Under the mask text() still returns the dots when nothing is typed, so digits are looked for
// instead of an empty string.
bool DateField::isEmpty() const {
    for (QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

QDate DateField::value() const {
    return QDate::fromString(text(), Format);
}

void DateField::setValue(const QDate& date) {
    if (date.isValid())
        setText(date.toString(Format));
    else
        clearValue();
}

void DateField::clearValue() {
    clear();
}

void DateField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit exited();
}

void DateField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const int side = height() - 4;
    button_->setGeometry(width() - side - 2, 2, side, side);
}

std::optional<QDate> chooseFromCalendar(QWidget* field, const QDate& selected) {
    QMenu popup(field);
    auto* calendar = new QCalendarWidget(&popup);
    calendar->setGridVisible(true);
    calendar->setSelectedDate(selected.isValid() ? selected : QDate::currentDate());
    auto* holder = new QWidgetAction(&popup);
    holder->setDefaultWidget(calendar);
    popup.addAction(holder);
    std::optional<QDate> chosen;
    QObject::connect(calendar, &QCalendarWidget::clicked, &popup, [&](const QDate& date) {
        chosen = date;
        popup.close();
    });
    // Blocks until the popup closes, so the lambda may safely write to the local `chosen`.
    popup.exec(field->mapToGlobal(QPoint(0, field->height())));
    field->setFocus();
    return chosen;
}

void DateField::showCalendar() {
    if (const auto date = chooseFromCalendar(this, value()))
        setValue(*date);
}
