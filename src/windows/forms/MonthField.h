#pragma once

#include <QDate>
#include <QLineEdit>

#include <optional>

class QToolButton;

// A month, shown by its name and year ("март 2019") and held as the first day of the month. The month
// is typed ("март 2019", "мар 2019", "03.2019", or any date of the month, "15.03.2019"), stepped with the
// Up and Down keys, or picked in a calendar (any day picks its month). A typed text is taken when the
// field is left or Enter is pressed; a text that names no month is refused and the field shows its month
// again. Until a month is given the field is empty.
class MonthField : public QLineEdit {
    Q_OBJECT
public:
    explicit MonthField(QWidget* parent = nullptr);

    // The first day of the month shown (or the date given, when the field keeps the day); invalid while
    // the field is empty.
    QDate value() const { return value_; }
    // Shows the month of the date (any day of it); an invalid date is ignored.
    void setValue(const QDate& date);
    // No month: the field shows nothing.
    void clearValue();
    bool isEmpty() const { return !value_.isValid(); }
    // A field that stands for a date the program keeps whole (a payroll base's actuality date) shows its
    // month but gives the date set through setValue() back as it was set, day included; a month the user
    // types, steps to or picks is its first day.
    void setKeepsDay(bool keeps) { keepsDay_ = keeps; }

    // "март 2019" in the current locale.
    static QString format(const QDate& month);
    // The first day of the month a text names; nothing for a text that names no month.
    static std::optional<QDate> parse(const QString& text);
    // What the user is told of a typed text that names no month.
    static QString refusalText(const QString& typed);
    // From now on each refused text is told in an error message box (called once).
    void tellRefusals();

signals:
    // The input focus moved on to another control of the window (after the typed text was taken).
    void exited();
    // A typed text named no month; the field shows its previous month again.
    void entryRefused(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void takeText();
    void step(int months);
    void showCalendar();
    // Holds and shows `date` as it is.
    void hold(const QDate& date);

    QDate value_;
    bool keepsDay_ = false;
    QToolButton* button_;
};
