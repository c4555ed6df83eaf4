#pragma once

#include "windows/forms/Uabstr.h"

class QLineEdit;
class QSpinBox;

// The small form of the access window: a new user (name, status, password twice), a new status, or a new
// password (twice). It only collects what is typed; the access window checks it and writes it.
class TfmUserDialog : public TfmAbstr {
    Q_OBJECT
public:
    enum class Mode { NewUser, Status, Password };
    TfmUserDialog(Mode mode, const QString& user, qint32 status, QWidget* parent = nullptr);

    QString name() const;
    qint32 status() const;
    QString password() const;
    QString repeated() const;

    QLineEdit* edName = nullptr;
    QSpinBox* edStatus = nullptr;
    QLineEdit* edPass = nullptr;
    QLineEdit* edPass2 = nullptr;
};
