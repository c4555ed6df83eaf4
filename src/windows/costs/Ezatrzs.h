#pragma once

#include "windows/forms/Uabstrspr.h"

#include <QDate>

class DateField;

// The cost journal: the expense lines loaded from the accounting workbooks for a period of months, all
// source kinds together, with the names of their service, article and material. It only reads. Opens on
// the latest loaded month; leaving the start date re-reads the list with both dates as they stand.
// Continue hands back the line's service code (Key1), KOSGU code (Key2) and service name (Text1).
class Tfmezatrzs : public TfmAbstrSpr {
    Q_OBJECT
public:
    explicit Tfmezatrzs(QWidget* parent = nullptr);

    // The opening step: the period of the latest loaded month (1 January 2018 when nothing is loaded
    // yet), then the list. Throws DbError.
    void loadData() override;
    // Leaving the start date.
    void dt1Exit();

    DateField* dt1;
    DateField* dt2;

protected:
    void fillParams(TListParams& params) const override;
    // Add, Edit and Delete are on the tool bar but do nothing here.
    void acAddExecute() override {}
    void acEditExecute() override {}
    void acDelExecute() override {}

private:
    void reread();
};

void ShowCostJournal(TListParams& params);
