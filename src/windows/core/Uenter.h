#pragma once

#include "windows/forms/Uabstr.h"

class QLineEdit;
class QPushButton;

// The sign-in window: checks the typed name and password against the user table through the system
// connection, stores the user's status in the session and remembers the name per workstation.
class TfmEnter : public TfmAbstr {
    Q_OBJECT
public:
    explicit TfmEnter(QWidget* parent = nullptr);

    bool loggedIn() const { return result_; }
    // Moves the focus to the password when a name is already there (each time the window is activated).
    void FormActivate();

    QLineEdit* edLogin;
    QLineEdit* edPass;
    QPushButton* bnOk;
    QPushButton* bnCancel;

    void acEnterExecute();
    void acCancelExecute();

protected:
    bool event(QEvent* event) override;

private:
    bool result_ = false;
};

// Shows the sign-in window; true when a user signed in.
bool RunLogin();
