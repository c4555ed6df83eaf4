#pragma once

#include "engine/calc/PreRunCheck.h"
#include "windows/forms/Uabstr.h"

class QLabel;
class QTableWidget;

// The list of what a calculation run over the period would leave out, with the hours and amounts,
// shown before the run ("Проверить" in the calculation window). Read-only.
class PreRunCheckDialog : public TfmAbstr {
    Q_OBJECT
public:
    explicit PreRunCheckDialog(QWidget* parent = nullptr);

    void showResult(const PreRunCheck::Result& result);

    QTableWidget* list; // columns: what, hours, amount; notes in grey
    QLabel* summary;
};

// Checks the period on the work connection and shows the list; a refused period or a database failure
// is shown as an error.
void ShowPreRunCheck(const QDate& fd1, const QDate& fd2);
