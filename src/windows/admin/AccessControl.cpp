/*
 * Shows the accounts of the system database in a grid and lets the user add one, change its status
 * or password, or delete it. A toolbar action takes the name from the current row and asks through
 * a dialog or a question; a method returning bool then calls UserAccounts and reloads the grid.
 * That bool drives the dialog loops: false opens the same dialog again. The grid's model is the
 * shared state, and it is refilled from the database after each successful change.
 */
#include "windows/admin/AccessControl.h"

#include "engine/core/Connections.h"
#include "engine/core/Ucompar.h"
#include "engine/core/UserAccounts.h"
#include "windows/admin/UserDialog.h"
#include "windows/forms/Icons.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/Launchers.h"

#include <QAction>
#include <QStandardItemModel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The order must match the header labels, the relative widths and the items load() appends to a
// row.
enum Column { NameColumn, StatusColumn, PasswordColumn };
} // namespace

TfmAccess::TfmAccess(QWidget* parent)
    : TfmAbstr(parent), model_(new QStandardItemModel(0, 3, this)), grid_(new KovGrid(this)),
      acStatus_(new QAction(commonIcon(1), QStringLiteral("Статус"), this)),
      acPassword_(new QAction(commonIcon(CommonIcon::Key), QStringLiteral("Пароль"), this)) {
    setWindowTitle(QStringLiteral("Управление доступом"));
    setDesignedSize(600, 400);
    QToolBar* bar = addToolBar({CommonAction::Add, CommonAction::Del});
    acStatus_->setToolTip(QStringLiteral("Изменить статус пользователя"));
    acPassword_->setToolTip(QStringLiteral("Задать новый пароль пользователя"));
    // Both actions go in before Del, so the bar reads Add, status, password, Del.
    bar->insertAction(action(CommonAction::Del), acStatus_);
    bar->insertAction(action(CommonAction::Del), acPassword_);
    setHandler(CommonAction::Add, [this] { acAddExecute(); });
    setHandler(CommonAction::Del, [this] { acDelExecute(); });
    setHandler(CommonAction::Cancel, [this] { reject(); });
    connect(acStatus_, &QAction::triggered, this, &TfmAccess::acStatusExecute);
    connect(acPassword_, &QAction::triggered, this, &TfmAccess::acPasswordExecute);
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("Пользователь"), QStringLiteral("Статус"), QStringLiteral("Пароль")});
    grid_->setModel(model_);
    // "0 — администратор" on one line.
    grid_->setRelativeWidths({250, 170, 180});
    layoutMain()->addWidget(grid_, 1);
    connect(grid_, &KovGrid::doubleClickedAnywhere, this, &TfmAccess::acStatusExecute);
    // The model has no rows yet, so status, password and Del start disabled until load() brings
    // some.
    updateActions();
}

// Empty when there is no c_p. The name goes to UserAccounts with status changes and deletions, so
// its rules can take into account who is asking.
QString TfmAccess::signedIn() const {
    return c_p ? c_p->UserName : QString();
}

void TfmAccess::load() {
    // Read before the rows are removed: if the query throws, the grid keeps its earlier contents.
    const QVector<UserAccount> users = UserAccounts::list(Connections::connSYS());
    model_->removeRows(0, model_->rowCount());
    for (const UserAccount& user : users) {
        auto* name = new QStandardItem(user.name);
        // The status in words: only status 0 administers, every other is an ordinary user.
        auto* status = new QStandardItem(
            QStringLiteral("%1 — %2")
                .arg(user.status)
                .arg(user.status == 0 ? QStringLiteral("администратор") : QStringLiteral("пользователь")));
        // The number is kept beside the words, so acStatusExecute() needs no parsing: the row "0 —
        // администратор" gives back 0.
        status->setData(user.status, Qt::UserRole);
        auto* password =
            new QStandardItem(user.hashed ? QStringLiteral("зашифрован") : QStringLiteral("не зашифрован"));
        for (QStandardItem* item : {name, status, password})
            item->setEditable(false);
        model_->appendRow({name, status, password});
    }
    // Makes the first row current, so the actions have a user to work on; reload() may then move
    // to another row.
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
    updateActions();
}

// Catches a failed read itself, because the change before it is already stored: addUser() still
// returns true and its dialog does not open again to add the same user twice.
void TfmAccess::reload(const QString& name) {
    try {
        load();
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
    selectUser(name);
}

// Add is left alone, so a user can be added to an empty list.
void TfmAccess::updateActions() {
    const bool any = model_->rowCount() > 0;
    setActionAvailable(CommonAction::Del, any);
    acStatus_->setEnabled(any);
    acPassword_->setEnabled(any);
}

// Takes the name from the current row whichever column is current; empty when no row is.
QString TfmAccess::currentUser() const {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return {};
    return model_->item(current.row(), NameColumn)->text();
}

void TfmAccess::selectUser(const QString& name) {
    // Only the name passed in is trimmed and put in upper case, so " ivan " finds the row "IVAN".
    // Without a match the current row stays as it was.
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->item(row, NameColumn)->text() == name.trimmed().toUpper()) {
            grid_->setCurrentIndex(model_->index(row, NameColumn));
            return;
        }
}

// Two empty entries pass the first test as equal, so emptiness needs its own; "abc" against "" is
// reported as a mismatch.
bool TfmAccess::passwordsAcceptable(const QString& password, const QString& repeated) {
    if (password != repeated) {
        Msg::error(QStringLiteral("Пароли не совпадают"));
        return false;
    }
    if (password.isEmpty()) {
        Msg::error(QStringLiteral("Пароль не может быть пустым"));
        return false;
    }
    return true;
}

bool TfmAccess::addUser(const QString& name, qint32 status, const QString& password,
                        const QString& repeated) {
    if (!passwordsAcceptable(password, repeated))
        return false;
    try {
        UserAccounts::add(Connections::connSYS(), name, status, password);
    } catch (const KovError& e) {
        Msg::error(e.text());
        return false;
    }
    reload(name);
    return true;
}

bool TfmAccess::changeStatus(const QString& name, qint32 status) {
    try {
        UserAccounts::setStatus(Connections::connSYS(), name, status, signedIn());
    } catch (const KovError& e) {
        Msg::error(e.text());
        return false;
    }
    reload(name);
    return true;
}

bool TfmAccess::changePassword(const QString& name, const QString& password, const QString& repeated) {
    if (!passwordsAcceptable(password, repeated))
        return false;
    try {
        UserAccounts::setPassword(Connections::connSYS(), name, password);
    } catch (const KovError& e) {
        Msg::error(e.text());
        return false;
    }
    reload(name);
    Msg::information(QStringLiteral("Пароль пользователя %1 изменен").arg(name));
    return true;
}

bool TfmAccess::deleteUser(const QString& name) {
    // A deletion the rules refuse is refused before the question, not after a Yes.
    try {
        if (const QString refusal = UserAccounts::removalRefusal(Connections::connSYS(), name, signedIn());
            !refusal.isEmpty()) {
            Msg::error(refusal);
            return false;
        }
    } catch (const KovError& e) {
        Msg::error(e.text());
        return false;
    }
    if (!Msg::askYesNo(QStringLiteral("Удалить пользователя %1?").arg(name)))
        return false;
    try {
        // The earlier check does not replace this catch: the call can still throw, for instance if
        // the database fails while the question is open.
        UserAccounts::remove(Connections::connSYS(), name, signedIn());
    } catch (const KovError& e) {
        Msg::error(e.text());
        return false;
    }
    // The deleted name is gone, so none is passed and the first row load() chose stays current.
    reload(QString());
    return true;
}

void TfmAccess::acAddExecute() {
    // A new user is offered status 1, an ordinary user; 0 would be an administrator.
    TfmUserDialog dialog(TfmUserDialog::Mode::NewUser, QString(), 1, this);
    // A form that was filled in wrongly opens again with what was typed.
    while (dialog.exec() == QDialog::Accepted)
        if (addUser(dialog.name(), dialog.status(), dialog.password(), dialog.repeated()))
            return;
}

void TfmAccess::acStatusExecute() {
    const QString name = currentUser();
    if (name.isEmpty()) {
        Msg::error(Texts::NothingSelected);
        return;
    }
    // A name that is not empty means the current index is valid, so the row can be read without
    // another check.
    const qint32 status = model_->item(grid_->currentIndex().row(), StatusColumn)->data(Qt::UserRole).toInt();
    TfmUserDialog dialog(TfmUserDialog::Mode::Status, name, status, this);
    // Cancelling ends the loop with nothing changed.
    while (dialog.exec() == QDialog::Accepted)
        if (changeStatus(name, dialog.status()))
            return;
}

void TfmAccess::acPasswordExecute() {
    const QString name = currentUser();
    if (name.isEmpty()) {
        Msg::error(Texts::NothingSelected);
        return;
    }
    TfmUserDialog dialog(TfmUserDialog::Mode::Password, name, 0, this);
    while (dialog.exec() == QDialog::Accepted)
        if (changePassword(name, dialog.password(), dialog.repeated()))
            return;
}

void TfmAccess::acDelExecute() {
    const QString name = currentUser();
    if (name.isEmpty()) {
        Msg::error(Texts::NothingSelected);
        return;
    }
    // The result is not needed: there is no form to open again, and deleteUser() has already shown
    // any error.
    deleteUser(name);
}

void ShowAccessControl() {
    Launchers::showWindow<TfmAccess>();
}
