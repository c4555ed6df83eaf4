#pragma once

#include "engine/norm/NormativeVolumes.h"
#include "windows/forms/Uabstr.h"

#include <functional>

class KovGrid;
class QLabel;
class QPushButton;
class QStandardItemModel;

// "Показатели объема": per calculation service of a calculation its unit, OKEI code, registry number,
// actual and planned volume, fee per unit and the two correction coefficients, typed into the grid, copied
// from the previous calculation or loaded from a workbook. "Сохранить" writes every row with something
// in it through the engine's one write path (all or nothing) and closes; "Отмена" keeps nothing. The
// volumes of an approved calculation are shown read-only, with the reason above the grid.
class VolumeWindow : public TfmAbstr {
    Q_OBJECT
public:
    explicit VolumeWindow(int npp, QWidget* parent = nullptr);

    enum Column { Usl, Name, Registry, Unit, Okei, Actual, Planned, Fee, KSector, KTerritory, ColumnCount };

    // Reads the calculation's volumes. Throws on database failures.
    void load();
    // Checks every row and writes them; false (with the message shown) when refused, nothing written.
    bool save();
    // Copies the previous calculation's volumes into the services without any, and re-reads.
    void copyFromPrevious();
    // Loads the workbook's volumes (README's layout), and re-reads; a refusal is shown, nothing written.
    void importFile(const QString& path);

    int npp() const { return npp_; }
    bool saved() const { return saved_; }
    QStandardItemModel* model;
    KovGrid* grid;
    QPushButton* bnCopy;
    QPushButton* bnImport;
    QLabel* lbApproved; // why the volumes cannot be changed (hidden for a draft)

    // Whether the volumes can be changed here (false for an approved calculation).
    bool editable() const { return editable_; }

    // Asks for the workbook to load; the tests answer it.
    std::function<QString()> chooseWorkbook;

private:
    void fill(const std::vector<NormativeVolumes::VolumeLine>& lines);
    // The rows as volumes; a cell that is not a number is refused with its service and column.
    std::vector<ServiceVolume> rows() const;

    int npp_;
    bool saved_ = false;
    bool modified_ = false; // edited since loaded or saved
    bool editable_ = true;
    // Shows the calculation's state: an approved one is read-only, a draft editable.
    void showApproval();
};

// Opens the volumes of calculation `npp`; true when they were saved.
bool ShowVolumeWindow(int npp);
