#pragma once

#include "windows/forms/Uabstr.h"

#include <QDate>

#include <functional>

class MonthField;
class KovGrid;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSqlQueryModel;
class QTimer;

// The cost import: one accounting workbook (its source kind and month are in its file name) replaces
// that month's expense lines of that source kind. The window chooses the file, shows the engine's
// progress and, once the import is done, the summary of what the month now holds. The path in the field
// is the file checked and loaded, also when it was typed by hand.
class TfmImpdol1 : public TfmAbstr {
    Q_OBJECT
public:
    explicit TfmImpdol1(QWidget* parent = nullptr);

    QLineEdit* lep;  // "Путь к файлу"
    QPushButton* bp; // "...": the file dialog
    MonthField* dt1; // "За": the month of the last import, display only
    QPushButton* bi; // "Загрузка данных "
    KovGrid* gr;     // summary of the last import
    QTimer* tm;      // one-shot set-up once the window is shown
    QProgressBar* pb;
    QLabel* sbText;

    // The file dialog: returns the chosen file's full path, or empty text when none was chosen. Tests put
    // their choice here instead of a modal dialog.
    std::function<QString(QWidget* parent, const QString& folder)> OpenDialog;
    // The file dialog's one filter.
    static const QString FileFilter;

    // The source kind of the last completed import (0 before any); `dt1` shows its month.
    int lastKodr() const { return kodr_; }

    void tmTimer();
    void bpClick();
    void biClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    // Closing waits for a running import to end.
    void reject() override;

private:
    QSqlQueryModel* qrySum_;
    bool importing_ = false;
    int kodr_ = 0;
};

void ShowCostImport();
