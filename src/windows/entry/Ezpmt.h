#pragma once

#include "windows/forms/Uabstr.h"

#include <QDate>

#include <functional>

class EditableTableModel;
class EmployeeList;
class EntryFilterBar;
class KovGrid;
class MonthField;
class QLineEdit;
class QSqlQueryModel;
class QToolButton;

// "Ввод отработанных часов": for one month, the hours each employee worked on each service, typed into
// the hours grid; beside it the employee's payroll total ("Загружено часов"), which the hours are
// distributed from. Each changed cell is written at once; nothing checks the hours against the total.
class Tfmezpmt : public TfmAbstr {
    Q_OBJECT
public:
    explicit Tfmezpmt(QWidget* parent = nullptr);

    // The opening step: January 2019, no subdivision, the employees read. Throws DbError.
    void load();

    EntryFilterBar* filter;
    MonthField* dt1;
    QLineEdit* lekpn;
    QToolButton* bkpn;
    EmployeeList* employees;
    KovGrid* grZpu;  // employees
    KovGrid* grZpu1; // hours
    QSqlQueryModel* qryZpu;
    EditableTableModel* qryZpu1;
    QLineEdit* ezch; // "Загружено часов"

    // The month the window works on (its first day).
    QDate month() const;

    // The payroll total as shown: the shortest form with the locale's decimal separator ("167,5", "168").
    static QString totalText(double hours);

    // Leaving the month, and a subdivision chosen: the employees are read anew.
    void dt1Exit();
    // Opens the subdivision picker.
    void bkpnClick();
    // The focused employee changed: his hours and payroll total are read.
    void dsImpDataChange();
    // A cell of the hours grid was changed: the hours are written.
    void qryZpu1AfterPost(int row, int column, const QVariant& value);

private:
    void reloadEmployees();
    void reloadHours();
    void entryRefused(const QVariant& entry);
    void afterEdit(std::function<void()> work);
};

// Opens the window from the main menu.
void ShowWorkedHours();
