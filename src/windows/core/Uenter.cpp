/*
 * Runs the sign-in window and reports whether someone signed in. RunLogin shows the window; its
 * buttons trigger the common Enter and Cancel actions, whose handlers check the name and password
 * or give up. Only a successful check changes the session record, and only it closes the window
 * with loggedIn() true. The settings file and the system connection must be ready before the
 * window is created and used.
 */
#include "windows/core/Uenter.h"

#include "engine/core/Connections.h"
#include "engine/core/IniFile.h"
#include "engine/core/LoginCheck.h"
#include "engine/core/Ucompar.h"
#include "windows/forms/Launchers.h"
#include "windows/service/Messages.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString WrongLogin = QStringLiteral("Неправильные имя пользователя или пароль!");
}

TfmEnter::TfmEnter(QWidget* parent)
    : TfmAbstr(parent), edLogin(new QLineEdit(this)), edPass(new QLineEdit(this)),
      bnOk(new QPushButton(QStringLiteral("Продолжить"), this)),
      bnCancel(new QPushButton(QStringLiteral("Отмена"), this)) {
    setWindowTitle(QStringLiteral("Вход в программу"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(413, 145);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(14, 10, 14, 12);
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(12);
    auto* loginLabel = new QLabel(QStringLiteral("Логин"), this);
    auto* passLabel = new QLabel(QStringLiteral("Пароль"), this);
    loginLabel->setBuddy(edLogin);
    passLabel->setBuddy(edPass);
    grid->addWidget(loginLabel, 0, 0);
    grid->addWidget(edLogin, 1, 0);
    grid->addWidget(passLabel, 2, 0);
    grid->addWidget(edPass, 3, 0);
    grid->setRowMinimumHeight(4, 8);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    grid->addLayout(buttons, 5, 0);
    layoutMain()->addLayout(grid);

    edLogin->setMaxLength(30);
    edPass->setEchoMode(QLineEdit::Password);
    edPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // A dialog's auto-default button would be pressed by the Enter key typed in a field.
    bnOk->setAutoDefault(false);
    bnCancel->setAutoDefault(false);
    bnOk->setIcon(action(CommonAction::Enter)->icon());
    bnCancel->setIcon(action(CommonAction::Cancel)->icon());

    // Every typed letter becomes a capital, as the user table keeps the names.
    connect(edLogin, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end, so its place is put back: "x" typed after the
            // "A" of "ABC" gives "AXBC" with the cursor at 2, not 4. setText does not emit
            // textEdited, so the handler does not call itself.
            const int cursor = edLogin->cursorPosition();
            edLogin->setText(upper);
            edLogin->setCursorPosition(cursor);
        }
    });
    setHandler(CommonAction::Enter, [this] { acEnterExecute(); });
    setHandler(CommonAction::Cancel, [this] { acCancelExecute(); });
    connect(bnOk, &QPushButton::clicked, this, [this] { trigger(CommonAction::Enter); });
    connect(bnCancel, &QPushButton::clicked, this, [this] { trigger(CommonAction::Cancel); });

    edLogin->setText(IniFile::read(c_p->IniFileName, c_p->IniSection, QStringLiteral("LastUser")));
    edLogin->setFocus();
}

bool TfmEnter::event(QEvent* event) {
    // Activation also comes when the user returns from another window, so a filled name sends the
    // focus to the password then too.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return TfmAbstr::event(event);
}

void TfmEnter::FormActivate() {
    if (!edLogin->text().isEmpty())
        edPass->setFocus();
}

// An exception means the check could not be made, an empty outcome that it found no match. Both
// leave the window open for another try.
void TfmEnter::acEnterExecute() {
    std::optional<LoginOutcome> outcome;
    try {
        outcome = checkLogin(Connections::connSYS(), edLogin->text(), edPass->text());
    } catch (const KovError& e) {
        Msg::error(e.text());
        return;
    }
    if (!outcome) {
        Msg::error(WrongLogin);
        FormActivate();
        return;
    }
    // Nothing is stored before this point: when users are switched, a failed or cancelled attempt
    // keeps the earlier user's status and name.
    c_p->UserStatus = outcome->status;
    c_p->UserName = edLogin->text();
    try {
        IniFile::write(c_p->IniFileName, c_p->IniSection, QStringLiteral("LastUser"), edLogin->text());
    } catch (const KovError& e) {
        Msg::error(e.text()); // the user is signed in all the same; only the remembered name is lost
    }
    result_ = true;
    accept();
}

void TfmEnter::acCancelExecute() {
    result_ = false;
    reject();
}

bool RunLogin() {
    // Declared outside the try so that the delete below serves both ways out; if the constructor
    // throws, the pointer is still null and deleting it does nothing.
    TfmEnter* window = nullptr;
    bool result = false;
    try {
        window = new TfmEnter;
        window->exec();
        result = window->loggedIn();
    } catch (const std::exception& e) {
        Msg::error(Launchers::failureText(e));
        result = false;
    }
    delete window;
    return result;
}
