#pragma once

#include "engine/payroll/PayrollFileAdapter.h"
#include "engine/payroll/PayrollImport.h"
#include "engine/payroll/PayrollSettings.h"
#include "windows/forms/Uabstr.h"

#include <QDate>
#include <QVariantMap>

class MonthField;
class IntegerField;
class KovGrid;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSqlQueryModel;

// What both payroll import windows share: the two bases' paths and modes from the settings file, the
// month fields, the import button, the summary grid of the accruals per service and the progress of the
// import. A derived window says what its import does and how its summary is bound.
class PayrollImportWindow : public TfmAbstr {
    Q_OBJECT
public:
    PayrollImportWindow(PayrollImportKind kind, QWidget* parent = nullptr);

    QLineEdit* edPathZP;     // "Путь к базе зарплаты"
    IntegerField* edModeZP;  // "Режим"
    QLineEdit* edPathNSI;    // "Путь к базе НСИ"
    IntegerField* edModeNSI; // "Режим"
    MonthField* dt1;         // a month; set from the actuality date, it keeps that date whole
    QPushButton* bnImpUch;   // "Загрузка данных DAT"
    KovGrid* lv;             // the summary of the last import
    QProgressBar* pb;
    QLabel* sbText;

    // The settings file the four keys are read from and written back to (c_p.IniFileName).
    QString IniFileName;

    // Fills the four fields from the settings file; missing keys give this window's defaults. Throws
    // KovError when the file exists but cannot be read.
    void readSettings();
    // The fields as settings, paths as typed; an empty mode counts as 0.
    PayrollSettings fieldSettings() const;
    // The fields' paths resolved against the program's folder, as the bases are opened.
    PayrollSources sources() const;

    // Opens the payroll base named in the fields and reads its actuality date; when the base or "spuu"
    // will not open, shows the message and gives an invalid date. A stored date that is no date is thrown
    // (PayrollDateError).
    QDate readActuality();

    // The import, as the button runs it.
    void bnImpUchClick();

protected:
    // The derived window's import, run with the window's adapter; throws what the engine throws.
    virtual PayrollImportSummary runImport(PayrollBaseAdapter& adapter, const PayrollSources& sources,
                                           MessageSink& sink, Progress& progress) = 0;
    // Checks the window's own conditions before anything is opened; false (after telling the user)
    // stops the import.
    virtual bool mayImport() { return true; }
    // The statement of the summary grid and its parameters.
    virtual QString summarySql() const = 0;
    virtual QVariantMap summaryParams() const = 0;

    // The row under the path fields where the date fields go, left of the button.
    QHBoxLayout* dateRow() const { return dateRow_; }

    void closeEvent(QCloseEvent* event) override;

public slots:
    // Closing waits for a running import to end.
    void reject() override;

private:
    void showDone(const PayrollImportSummary& summary);

    PayrollImportKind kind_;
    QHBoxLayout* dateRow_;
    QSqlQueryModel* qryZpu_;
    PayrollFileAdapter adapter_;
    bool importing_ = false;
};
