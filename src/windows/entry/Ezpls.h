#pragma once

#include "windows/entry/EntryWindow.h"

#include <optional>

class KovGrid;
class QPushButton;
class QSqlQueryModel;

// "Ввод услуг": for one month, the services each employee works on. The employees listed are those the
// payroll import gave a position in the month; their services are added one by one or all at once from
// the dictionary, removed, or copied from the month before.
class Tfmezpls : public EntryWindow {
    Q_OBJECT
public:
    explicit Tfmezpls(QWidget* parent = nullptr);

    // The opening step: the month is 1 January of the latest year with compositions (January 2018 when
    // there are none), no subdivision; the employees and the dictionary are read. Throws DbError.
    void load();

    KovGrid* grZpu1; // "Состав услуг"
    KovGrid* grZpu2; // "Справочник услуг"
    QSqlQueryModel* qryZpu1;
    QSqlQueryModel* qryZpu2;
    QPushButton* badd;
    QPushButton* baddall;
    QPushButton* bdel;
    QPushButton* bper;

    void baddClick();
    void baddallClick();
    void bdelClick();
    void bper_Click();

protected:
    QString employeesSql() const override;
    // The focused employee's services.
    void reloadFocused() override;

private:
    std::optional<int> focusedCode(const KovGrid* grid, const QSqlQueryModel* model) const;
};

// Opens the window from the main menu.
void ShowServiceComposition();
