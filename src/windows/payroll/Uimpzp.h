#pragma once

#include "windows/payroll/PayrollImportWindow.h"

// The initial payroll import: empties employees, services, positions, accruals, hours and assignments and
// loads them again from the payroll files for the months of the period dt1..dt2. The period opens on the
// year of the payroll base's actuality date, up to that date.
class TfmImpdol : public PayrollImportWindow {
    Q_OBJECT
public:
    explicit TfmImpdol(QWidget* parent = nullptr);

    MonthField* dt2; // "по", as dt1: a month that keeps the actuality date whole

    // Before the window is shown: the settings, then the period from the actuality date (both fields
    // stay 1 January 2018 when the base cannot be opened, after the message). Throws KovError when the
    // settings file cannot be read or the stored date is no date.
    void load();

protected:
    PayrollImportSummary runImport(PayrollBaseAdapter& adapter, const PayrollSources& sources,
                                   MessageSink& sink, Progress& progress) override;
    bool mayImport() override;
    QString summarySql() const override;
    QVariantMap summaryParams() const override;
};

// Opens the initial import window modally; a failure while it is prepared is shown in a plain box and
// the window is not shown.
void ShowPayrollInitialImport();
