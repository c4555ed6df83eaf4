#pragma once

#include <QDate>
#include <QLineEdit>

#include <optional>

class QCalendarWidget;
class QToolButton;

// A date field typed as dd.mm.yyyy (the dots are in place once the field takes the input focus) that may
// stay empty, with a button that opens a calendar. An empty field shows nothing, not the input mask.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);
    // Nothing typed at all.
    bool isEmpty() const;
    // The typed date; invalid when empty or not a date.
    QDate value() const;
    void setValue(const QDate& date); // an invalid date empties the field
    void clearValue();

signals:
    // The input focus left the field.
    void exited();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCalendar();
    // The input mask while the field is in use or holds a text; none on an empty field at rest.
    void fitMask();
    QToolButton* button_;
};

// Pops a calendar up under the field, opened on `selected` (today when invalid); the day clicked, or
// nothing when the calendar was closed without a choice.
std::optional<QDate> chooseFromCalendar(QWidget* field, const QDate& selected);
