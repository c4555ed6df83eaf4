#pragma once

#include "windows/forms/Uabstr.h"

#include <QDate>

#include <optional>

class EmployeeList;
class EntryFilterBar;
class KovGrid;
class MonthField;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QToolButton;

// "Ввод услуг": for one month, the services each employee works on. The employees listed are those the
// payroll import gave a position in the month; their services are added one by one or all at once from
// the dictionary, removed, or copied from the month before.
class Tfmezpls : public TfmAbstr {
    Q_OBJECT
public:
    explicit Tfmezpls(QWidget* parent = nullptr);

    // The opening step: the month is 1 January of the latest year with compositions (January 2018 when
    // there are none), no subdivision; the employees and the dictionary are read. Throws DbError.
    void load();

    EntryFilterBar* filter;
    MonthField* dt1;
    QLineEdit* lekpn;
    QToolButton* bkpn;
    EmployeeList* employees;
    KovGrid* grZpu;  // "Сотрудники"
    KovGrid* grZpu1; // "Состав услуг"
    KovGrid* grZpu2; // "Справочник услуг"
    QSqlQueryModel* qryZpu;
    QSqlQueryModel* qryZpu1;
    QSqlQueryModel* qryZpu2;
    QPushButton* badd;
    QPushButton* baddall;
    QPushButton* bdel;
    QPushButton* bper;

    // The month the window works on (its first day).
    QDate month() const;

    // Leaving the month, and a subdivision chosen: the employees are read anew.
    void dt1Exit();
    // Opens the subdivision picker.
    void bkpnClick();
    void dsImpDataChange();
    void baddClick();
    void baddallClick();
    void bdelClick();
    void bper_Click();

private:
    void reloadEmployees();
    void reloadServices();
    std::optional<int> focusedCode(const KovGrid* grid, const QSqlQueryModel* model) const;
};

// Opens the window from the main menu.
void ShowServiceComposition();
