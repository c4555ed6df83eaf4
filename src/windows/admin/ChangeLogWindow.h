#pragma once

#include "windows/forms/Uabstr.h"

class DateField;
class KovGrid;
class QComboBox;
class QLineEdit;
class QStandardItemModel;

// "Журнал изменений": the change log, read through the administrator's connection, filtered by a period,
// a user and a kind of change. Read-only: nothing in the program changes the log.
class TfmChangeLog : public TfmAbstr {
    Q_OBJECT
public:
    explicit TfmChangeLog(QWidget* parent = nullptr);

    // Reads the entries that pass the filter. Throws on database failures.
    void load();

    QStandardItemModel* model() const { return model_; }
    DateField* fromField() const { return from_; }
    DateField* toField() const { return to_; }
    QLineEdit* userField() const { return user_; }
    QComboBox* kindField() const { return kind_; }

private:
    void reload();

    QStandardItemModel* model_;
    KovGrid* grid_;
    DateField* from_;
    DateField* to_;
    QLineEdit* user_;
    QComboBox* kind_;
};

void ShowChangeLog();
