/*
 * Gives the data-entry windows their common cycle: leaving the month or choosing a subdivision
 * rereads the employee list, the list then reports its focus, and the derived window reads that
 * employee's data. Failures reported as KovError on these signal paths end in a message.
 */
#include "windows/entry/EntryWindow.h"

#include "engine/core/Connections.h"
#include "engine/core/Db.h"
#include "engine/entry/EntryMonth.h"
#include "windows/entry/EntryPanel.h"
#include "windows/forms/MonthField.h"
#include "windows/service/Messages.h"

#include <QVBoxLayout>

// filter and employees must stay declared before the members that borrow their widgets, as members
// are initialised in declaration order. Nothing is read here, because the pure virtual methods
// cannot be called from this constructor.
EntryWindow::EntryWindow(QWidget* parent)
    : TfmAbstr(parent), filter(new EntryFilterBar(this)), dt1(filter->dt1), lekpn(filter->lekpn),
      bkpn(filter->bkpn), employees(new EmployeeList(this)), grZpu(employees->grid()),
      qryZpu(employees->model()) {
    layoutMain()->addWidget(filter);
    connect(dt1, &MonthField::exited, this, &EntryWindow::dt1Exit);
    connect(filter, &EntryFilterBar::subdivisionChosen, this, &EntryWindow::dt1Exit);
    connect(employees, &EmployeeList::focusChanged, this, &EntryWindow::dsImpDataChange);
    setHandler(CommonAction::Cancel, [this] { reject(); });
}

QDate EntryWindow::month() const {
    return filter->month();
}

void EntryWindow::reloadEmployees() {
    employees->open(Connections::conn(), employeesSql(),
                    EntryFilter::employeeParams(month(), filter->subdivision()));
}

void EntryWindow::dt1Exit() {
    try {
        reloadEmployees();
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
}

void EntryWindow::bkpnClick() {
    filter->bkpnClick();
}

// Catches here so that a failure to read one employee does not pass back through the signal into
// the list's open().
void EntryWindow::dsImpDataChange() {
    try {
        reloadFocused();
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
}
