#pragma once

#include "windows/forms/Uabstr.h"

class KovGrid;
class MappingFilter;
class MappingModel;
class QCheckBox;
class QLabel;
class QTabWidget;

// "Настройки отчетности": which calculation service the hours of each payroll service and the costs of each
// cost service count to. Beside every service, what the latest loaded month holds under it; unmapped
// services carrying hours or money are highlighted and can be shown alone. Save writes every change in
// one transaction and closes; Cancel closes and keeps nothing.
class TfmReportSettings : public TfmAbstr {
    Q_OBJECT
public:
    explicit TfmReportSettings(QWidget* parent = nullptr);

    // Reads both mappings through the work connection. Throws on database failures.
    void load();
    bool saved() const { return saved_; }

    MappingModel* payrollModel() const { return payroll_; }
    MappingModel* costModel() const { return cost_; }
    QTabWidget* tabs() const { return tabs_; }
    // Per tab: the grid, its filter and the box that shows only the rows at stake.
    KovGrid* grid(int tab) const;
    MappingFilter* filter(int tab) const;
    QCheckBox* onlyAtStake(int tab) const;

private:
    struct Page {
        MappingModel* model;
        MappingFilter* filter;
        KovGrid* grid;
        QCheckBox* onlyAtStake;
        QLabel* note;
    };
    Page addPage(MappingModel* model, const QString& caption);
    void refreshNotes();
    bool saveChanges();
    void acSaveExecute();
    void acCancelExecute();

    QTabWidget* tabs_;
    MappingModel* payroll_;
    MappingModel* cost_;
    QList<Page> pages_;
    bool saved_ = false;
};

void ShowReportSettings();
