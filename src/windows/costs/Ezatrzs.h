#pragma once

#include "windows/forms/Uabstrspr.h"

#include <QDate>

class DateField;
class GridFooter;

// The cost journal: the expense lines loaded from the accounting workbooks for a period of months, all
// source kinds together (each line says its kind), with the names of their service, article and material,
// and their total under the list. It only reads. Opens on the latest loaded month; leaving either date
// with the period changed reads the list again.
// To a caller picking a line, Continue hands back its service code (Key1), KOSGU code (Key2) and service
// name (Text1).
class Tfmezatrzs : public TfmAbstrSpr {
    Q_OBJECT
public:
    explicit Tfmezatrzs(QWidget* parent = nullptr);

    // The opening step: the period of the latest loaded month (1 January 2018 when nothing is loaded
    // yet), then the list. Throws DbError.
    void loadData() override;
    // Leaving the start or the end date.
    void dt1Exit();
    void dt2Exit();

    DateField* dt1;
    DateField* dt2;
    // "Итого" and the sum of the lines listed.
    GridFooter* footer = nullptr;

protected:
    void fillParams(TListParams& params) const override;

private:
    std::pair<QDate, QDate> period() const;
    void reread();
    void rereadIfChanged();
    // The period the list was last read for.
    std::pair<QDate, QDate> readPeriod_;
};

void ShowCostJournal(TListParams& params);
