#pragma once

#include "windows/forms/Uabstr.h"

#include <QDate>
#include <QString>

class EmployeeList;
class EntryFilterBar;
class KovGrid;
class MonthField;
class QLineEdit;
class QSqlQueryModel;
class QToolButton;

// What the data-entry windows have in common: the month and subdivision band over an employee list, the
// list read anew when the month is left or a subdivision chosen, and the focused employee's data read
// anew when the focus moves. Each window names its list statement and what it reads for the employee.
class EntryWindow : public TfmAbstr {
    Q_OBJECT
public:
    explicit EntryWindow(QWidget* parent = nullptr);

    EntryFilterBar* filter;
    MonthField* dt1;
    QLineEdit* lekpn;
    QToolButton* bkpn;
    EmployeeList* employees;
    KovGrid* grZpu; // employees
    QSqlQueryModel* qryZpu;

    // The month the window works on (its first day).
    QDate month() const;

    // Leaving the month, and a subdivision chosen: the employees are read anew.
    void dt1Exit();
    // Opens the subdivision picker.
    void bkpnClick();
    // The focused employee changed: his data are read anew; a failure is shown, not thrown.
    void dsImpDataChange();

protected:
    // The employee list's statement, over the month and subdivision parameters.
    virtual QString employeesSql() const = 0;
    // Reads the focused employee's data. Throws KovError.
    virtual void reloadFocused() = 0;
    // Reads the employee list for the month and subdivision shown. Throws DbError.
    void reloadEmployees();
};
