#pragma once

#include "engine/norm/CostGroups.h"
#include "windows/forms/Uabstr.h"

#include <vector>

class KovGrid;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

// "Группы затрат" (Administrator menu): the cost group of the direct and of the common lines of each
// budget code (КОСГУ), optionally of one article of it, and the settings of the normative form — who
// approves it and the permitted deviation of the volumes. "Сохранить" writes the rules and the settings
// together (all or nothing) and closes; "Отмена" keeps nothing.
class CostGroupWindow : public TfmAbstr {
    Q_OBJECT
public:
    explicit CostGroupWindow(QWidget* parent = nullptr);

    enum Column { Kosg, Kodst, Direct, Common, ColumnCount };

    // Reads the mapping and the settings. Throws on database failures.
    void load();
    // Checks and writes; false (with the message shown) when refused.
    bool save();
    void addRule();
    void removeCurrentRule();

    bool saved() const { return saved_; }
    QStandardItemModel* model;
    KovGrid* grid;
    QPushButton* bnAdd;
    QPushButton* bnDelete;
    QLineEdit* edPosition;
    QLineEdit* edName;
    QDoubleSpinBox* edDeviation;

private:
    void appendRule(const CostGroups::Rule& rule);
    std::vector<CostGroups::Rule> rules() const;
    bool saved_ = false;
    bool modified_ = false; // edited since loaded or saved
};

void ShowCostGroups();
