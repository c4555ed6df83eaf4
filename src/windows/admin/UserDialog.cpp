/*
 * Builds one of three small input forms, chosen by the mode, and hands back what was typed through
 * getters. The mode decides which fields exist: the name only for a new user, the status except in
 * Password mode, the two password fields except in Status mode. A field that is not built keeps
 * its null pointer, which the getters turn into an empty string or 0. Nothing is compared or
 * checked on accepting, not even whether the two passwords match.
 */
#include "windows/admin/UserDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

TfmUserDialog::TfmUserDialog(Mode mode, const QString& user, qint32 status, QWidget* parent)
    : TfmAbstr(parent) {
    switch (mode) {
    case Mode::NewUser:
        setWindowTitle(QStringLiteral("Новый пользователь"));
        break;
    case Mode::Status:
        setWindowTitle(QStringLiteral("Статус пользователя %1").arg(user));
        break;
    case Mode::Password:
        setWindowTitle(QStringLiteral("Пароль пользователя %1").arg(user));
        break;
    }
    setDesignedSize(380, 160);
    auto* form = new QFormLayout;
    form->setContentsMargins(9, 9, 9, 0);
    if (mode == Mode::NewUser) {
        edName = new QLineEdit(this);
        edName->setMaxLength(30);
        // Names are stored as the sign-in window reads them: in upper case.
        connect(edName, &QLineEdit::textEdited, this, [this](const QString& text) {
            // setText() moves the cursor to the end, so its place is put back: a letter typed
            // third in a longer name leaves the cursor at 3. textEdited is not emitted by
            // setText(), so this does not call itself again.
            const int cursor = edName->cursorPosition();
            edName->setText(text.toUpper());
            edName->setCursorPosition(cursor);
        });
        form->addRow(QStringLiteral("Пользователь"), edName);
    }
    if (mode != Mode::Password) {
        edStatus = new QSpinBox(this);
        // Set before the value, because a spin box clamps to its range: with the default 0 to 99,
        // a status of 150 would become 99.
        edStatus->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        edStatus->setValue(status);
        edStatus->setToolTip(QStringLiteral("0 — администратор"));
        form->addRow(QStringLiteral("Статус (0 — администратор)"), edStatus);
    }
    if (mode != Mode::Status) {
        edPass = new QLineEdit(this);
        edPass->setEchoMode(QLineEdit::Password);
        edPass2 = new QLineEdit(this);
        edPass2->setEchoMode(QLineEdit::Password);
        form->addRow(QStringLiteral("Пароль"), edPass);
        form->addRow(QStringLiteral("Пароль еще раз"), edPass2);
    }
    layoutMain()->addLayout(form);
    layoutMain()->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(9, 0, 9, 9);
    buttons->addStretch();
    auto* ok =
        new QPushButton(action(CommonAction::Enter)->icon(), action(CommonAction::Enter)->text(), this);
    auto* cancel =
        new QPushButton(action(CommonAction::Cancel)->icon(), action(CommonAction::Cancel)->text(), this);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layoutMain()->addLayout(buttons);
    setHandler(CommonAction::Enter, [this] { accept(); });
    setHandler(CommonAction::Cancel, [this] { reject(); });
    // The buttons trigger the actions instead of closing the form themselves, so the handlers
    // above decide the outcome for both.
    connect(ok, &QPushButton::clicked, this, [this] { trigger(CommonAction::Enter); });
    connect(cancel, &QPushButton::clicked, this, [this] { trigger(CommonAction::Cancel); });
}

QString TfmUserDialog::name() const {
    return edName ? edName->text() : QString();
}

// In Password mode the 0 is only a filler, although 0 is also the administrator's status; use the
// result only in the other two modes.
qint32 TfmUserDialog::status() const {
    return edStatus ? edStatus->value() : 0;
}

QString TfmUserDialog::password() const {
    return edPass ? edPass->text() : QString();
}

QString TfmUserDialog::repeated() const {
    return edPass2 ? edPass2->text() : QString();
}
