#pragma once

#include "windows/entry/EntryWindow.h"

#include <functional>

class EditableTableModel;
class KovGrid;
class QLineEdit;

// "Ввод отработанных часов": for one month, the hours each employee worked on each service, typed into
// the hours grid; beside it the employee's payroll total ("Загружено часов"), which the hours are
// distributed from, and the running total of his hours per service ("По услугам"). Each changed cell is
// written at once; leaving an employee whose hours were typed and whose hours per service then differ from
// the total warns, and refuses nothing.
class Tfmezpmt : public EntryWindow {
    Q_OBJECT
public:
    explicit Tfmezpmt(QWidget* parent = nullptr);

    // The opening step: January 2019, no subdivision, the employees read. Throws DbError.
    void load();

    KovGrid* grZpu1; // hours
    EditableTableModel* qryZpu1;
    QLineEdit* ezch;  // "Загружено часов"
    QLineEdit* ezchu; // "По услугам": the hours of the services below 100 in the grid

    // The warning on leaving an employee whose hours per service differ from his payroll total; empty when
    // they agree, when he has no hours per service or no total.
    static QString mismatchText(const QString& name, double perService, double total);

    // Hours as the window shows them, like the grid: "167,50", "1 234,75".
    static QString totalText(double hours);

    // A cell of the hours grid was changed: the hours are written.
    void qryZpu1AfterPost(int row, int column, const QVariant& value);

protected:
    QString employeesSql() const override;
    // The focused employee's hours and payroll total.
    void reloadFocused() override;

private:
    // The grid's hours of the services below 100.
    double hoursPerService() const;
    void showPerService();
    // Warns when the employee shown until now, whose hours were typed, leaves with hours per service that
    // differ from his total.
    void warnOnLeaving(std::optional<int> next);
    std::optional<int> shownKp_;
    QString shownName_;
    std::optional<double> shownTotal_;
    bool shownEdited_ = false; // hours of the employee shown were written
    void entryRefused(const QVariant& entry);
    void afterEdit(std::function<void()> work);
};

// Opens the window from the main menu.
void ShowWorkedHours();
