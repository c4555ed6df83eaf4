/*
 * Implements a date field whose input mask comes and goes with focus and content, and a pop-up
 * calendar that works under any widget. Changes of text and focus lead to fitMask, which decides
 * whether the mask is needed; a day picked in the calendar enters through setValue.
 */
#include "windows/forms/DateField.h"

#include <QCalendarWidget>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

namespace {
const QString Format = QStringLiteral("dd.MM.yyyy");
const QString Mask = QStringLiteral("99.99.9999;_");
} // namespace

DateField::DateField(QWidget* parent) : QLineEdit(parent), button_(new QToolButton(this)) {
    // A text set or typed brings the mask back, so that a part of a date shows as one ("01.09.20__").
    connect(this, &QLineEdit::textChanged, this, &DateField::fitMask);
    button_->setArrowType(Qt::DownArrow);
    button_->setCursor(Qt::ArrowCursor);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    // Keeps the text from running under the button.
    setTextMargins(0, 0, 18, 0);
    connect(button_, &QToolButton::clicked, this, &DateField::showCalendar);
}

// Looks for digits rather than an empty text, because the mask's dots remain in text() when
// nothing is typed.
bool DateField::isEmpty() const {
    for (QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

// Blanks of the mask are left out of text(), so "01.09.20__" is read as "01.09.20" and gives an
// invalid date for want of a four-digit year.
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
    fitMask();
}

// Changing the mask or clearing the text can emit textChanged and so call this again; the early
// return ends that, as the mask is already in the wanted state.
void DateField::fitMask() {
    const bool wanted = hasFocus() || !isEmpty();
    if (wanted == !inputMask().isEmpty())
        return;
    if (wanted) {
        setInputMask(Mask);
    } else {
        setInputMask(QString());
        clear(); // the mask leaves its dots behind
    }
}

// The mask goes in first, so that the base class places the cursor by it.
void DateField::focusInEvent(QFocusEvent* event) {
    fitMask();
    QLineEdit::focusInEvent(event);
}

// An empty field has dropped its mask by the time receivers of exited() read it.
void DateField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    fitMask();
    emit exited();
}

void DateField::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // An empty date is typed from its first digit, wherever the click fell.
    if (isEmpty())
        setCursorPosition(0);
}

void DateField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // A field 24 pixels high gets a button of 20, with 2 pixels free above, below and to the
    // right.
    const int side = height() - 4;
    button_->setGeometry(width() - side - 2, 2, side, side);
}

// The menu's exec() blocks until it closes, so the handler may safely write to the local result by
// reference. Focus then returns to the field, whether or not a day was clicked.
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
    popup.exec(field->mapToGlobal(QPoint(0, field->height())));
    field->setFocus();
    return chosen;
}

void DateField::showCalendar() {
    if (const auto date = chooseFromCalendar(this, value()))
        setValue(*date);
}
