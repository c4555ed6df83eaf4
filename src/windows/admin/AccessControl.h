#pragma once

#include "windows/forms/Uabstr.h"

class KovGrid;
class QStandardItemModel;

// "Управление доступом": the users of the program (name, status, whether the password is stored as a
// hash); add a user, change a status, set a new password, delete a user. Everything goes through the
// administrator's connection, the only one that may touch the user table. The last user of status 0 can
// be neither deleted nor given another status, and the signed-in user can do neither to themselves.
//
// The handlers open a small form and pass what was typed to the operations below, which check it, write
// it, show what went wrong and re-read the list; they return whether the change was made.
class TfmAccess : public TfmAbstr {
    Q_OBJECT
public:
    explicit TfmAccess(QWidget* parent = nullptr);

    // Reads the users. Throws on database failures.
    void load();

    bool addUser(const QString& name, qint32 status, const QString& password, const QString& repeated);
    bool changeStatus(const QString& name, qint32 status);
    bool changePassword(const QString& name, const QString& password, const QString& repeated);
    // Refuses what the rules forbid (the last user of status 0, oneself) at once, asks only then; false
    // also when the answer is No.
    bool deleteUser(const QString& name);

    QStandardItemModel* model() const { return model_; }
    KovGrid* grid() const { return grid_; }
    // The name of the selected user; empty when the list is empty.
    QString currentUser() const;
    void selectUser(const QString& name);
    QAction* statusAction() const { return acStatus_; }
    QAction* passwordAction() const { return acPassword_; }

private:
    // The signed-in user, whom the rules protect from themselves.
    QString signedIn() const;
    // Checks the two entries of a new password; shows what is wrong.
    bool passwordsAcceptable(const QString& password, const QString& repeated);
    // Re-reads the list and keeps `name` selected; a failure is shown.
    void reload(const QString& name);
    void updateActions();

    void acAddExecute();
    void acStatusExecute();
    void acPasswordExecute();
    void acDelExecute();

    QStandardItemModel* model_;
    KovGrid* grid_;
    QAction* acStatus_;
    QAction* acPassword_;
};

void ShowAccessControl();
