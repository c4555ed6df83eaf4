#pragma once

#include "windows/entry/EntryWindow.h"

#include <functional>

class EditableTableModel;
class KovGrid;
class QLineEdit;

// "Ввод отработанных часов": for one month, the hours each employee worked on each service, typed into
// the hours grid; beside it the employee's payroll total ("Загружено часов"), which the hours are
// distributed from. Each changed cell is written at once; nothing checks the hours against the total.
class Tfmezpmt : public EntryWindow {
    Q_OBJECT
public:
    explicit Tfmezpmt(QWidget* parent = nullptr);

    // The opening step: January 2019, no subdivision, the employees read. Throws DbError.
    void load();

    KovGrid* grZpu1; // hours
    EditableTableModel* qryZpu1;
    QLineEdit* ezch; // "Загружено часов"

    // The payroll total as shown: the shortest form with the locale's decimal separator ("167,5", "168").
    static QString totalText(double hours);

    // A cell of the hours grid was changed: the hours are written.
    void qryZpu1AfterPost(int row, int column, const QVariant& value);

protected:
    QString employeesSql() const override;
    // The focused employee's hours and payroll total.
    void reloadFocused() override;

private:
    void entryRefused(const QVariant& entry);
    void afterEdit(std::function<void()> work);
};

// Opens the window from the main menu.
void ShowWorkedHours();
