#pragma once

#include "windows/payroll/PayrollImportWindow.h"

class QTimer;

// The monthly payroll import: one month of the payroll files added to what users entered. The month is
// refused when it lies after the payroll base's actuality date, read 200 ms after the window is shown and
// read again before an import when it was never read or the payroll base's path or mode changed since.
class TfmImpdolm : public PayrollImportWindow {
    Q_OBJECT
public:
    explicit TfmImpdolm(QWidget* parent = nullptr);

    QTimer* tm; // one-shot reading of the actuality date once the window is shown

    // Before the window is shown: the settings. Throws KovError when the settings file cannot be read.
    void load();
    // The actuality date read: dt1 takes it and the window keeps it. When the base cannot be opened
    // (after the message) dt1 and the kept date stay as they were.
    void tmTimer();

    // The payroll base's actuality date as the window keeps it; 30 December 1899 until one was read.
    QDate actualityDate() const { return actuality_; }
    static QDate unreadActuality() { return QDate(1899, 12, 30); }

protected:
    void showEvent(QShowEvent* event) override;
    PayrollImportSummary runImport(PayrollBaseAdapter& adapter, const PayrollSources& sources,
                                   MessageSink& sink, Progress& progress) override;
    bool mayImport() override;
    QString summarySql() const override;
    QVariantMap summaryParams() const override;

private:
    // The payroll base the actuality date was read from (path and mode).
    QString sourcesKey() const;
    // Reads the date again when needed; false (after the message) when it cannot be read.
    bool actualityCurrent();
    QDate actuality_ = unreadActuality();
    QString actualityPaths_;
};

// Opens the monthly import window modally; a failure while it is prepared is shown in a plain box and
// the window is not shown.
void ShowPayrollMonthImport();
